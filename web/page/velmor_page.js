// The page around the program: xterm.js for its screen, keyboard, clicks and
// taps, the browser's storage for its settings file, Web Audio for its tones;
// the keys that fit what the program waits for as buttons, its sentences in a
// live region for screen readers, the worksheet to copy, print and link to.
(function () {
  'use strict';

  const SettingsName = 'velmor33.opt';  // the storage key and the file's name
  const SettingsPath = '/' + SettingsName;
  const Cols = 80;
  const Rows = 25;

  // Keys that go to the program, never to the browser (F5 must not reload).
  const ProgramKeys = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'Tab', 'Escape']);
  // The key that leaves the screen for the page: one the program never uses
  // and that Chromium and Firefox hand to the page (plain F6 they keep).
  const LeaveKey = 'F8';
  const Modifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);
  // What xterm.js sends for each key, for the buttons of keyboards without them.
  const Keys = {
    F1: ['F1 Help', '\x1bOP'], F2: ['F2 Style', '\x1bOQ'], F3: ['F3 Options', '\x1bOR'],
    F4: ['F4 Check', '\x1bOS'], F5: ['F5 Quit', '\x1b[15~'], Esc: ['Esc', '\x1b'],
    Tab: ['Tab', '\t'], ShiftTab: ['Shift-Tab', '\x1b[Z'], Enter: ['Enter', '\r'],
    Backspace: ['Backspace', '\x7f'], Up: ['Up', '\x1b[A'], Down: ['Down', '\x1b[B'],
    PgUp: ['PgUp', '\x1b[5~'], PgDn: ['PgDn', '\x1b[6~'],
    Yes: ['Y', 'y'], No: ['N', 'n'],
  };
  // The buttons for what the program waits for, in the order of its Waiting
  // values; F1 and F5 always.
  const ButtonsFor = {
    question: ['Yes', 'No'],
    worksheet: ['F2', 'F3', 'F4', 'Enter', 'Tab', 'ShiftTab', 'Backspace'],
    menu: ['Up', 'Down', 'Enter', 'Esc'],
    calculator: ['Enter', 'Backspace', 'Esc'],
    window: ['Esc', 'Enter'],
    pages: ['PgUp', 'PgDn', 'Esc'],
  };
  const Waits = ['question', 'worksheet', 'menu', 'calculator', 'window', 'pages'];
  const Always = ['F1', 'F5'];
  // VGA colours, PC order mapped to the ANSI slots for anything not drawn in
  // true colour. The cursor is white: the fields it stands on are grey in
  // every scheme, where a grey cursor would not show.
  const Theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#ffffff',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
    brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
    brightCyan: '#55ffff', brightWhite: '#ffffff',
  };

  const screenBox = document.getElementById('screen');
  const endedBox = document.getElementById('ended');
  const problemBox = document.getElementById('problem');
  const keysBar = document.getElementById('keys');
  const aboutLine = document.getElementById('about');
  const howtoLine = document.getElementById('howto');
  const turnLine = document.getElementById('turn');
  const noticeLine = document.getElementById('notice');
  const spoken = document.getElementById('spoken');
  const printed = document.getElementById('printed');

  function showProblem(text) {
    problemBox.textContent = text;
    problemBox.hidden = false;
    screenBox.hidden = true;
    keysBar.hidden = true;
    howtoLine.hidden = true;
    turnLine.hidden = true;
  }

  // Said by screen readers; the same text again is said again.
  function say(text) {
    spoken.textContent = '';
    window.setTimeout(() => { spoken.textContent = text; }, 30);
    spoken.dataset.text = text;
  }

  function notice(text) {
    noticeLine.textContent = text;
    noticeLine.hidden = text === '';
    if (text) say(text);
  }

  if (typeof Terminal !== 'function') {
    showProblem('Velmor\'s screen (xterm.js) could not be loaded, so Velmor cannot run in ' +
                'this page. Reload it to try again; the description below still holds.');
    return;
  }
  if (typeof createVelmor !== 'function') {
    showProblem('The Velmor program (velmor.js) could not be loaded, so there is nothing to ' +
                'run. Reload the page to try again; velmor-calc and the terminal program do ' +
                'the same calculations outside the browser.');
    return;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('Velmor runs as WebAssembly, which this browser does not offer (or has ' +
                'turned off). A current Firefox, Chrome, Edge or Safari runs it.');
    return;
  }

  const encoder = new TextEncoder();

  // The settings file's seven lines as stored text, byte for byte.
  const storage = {
    // Whether this browser keeps site data here (turned off, or a private
    // window that refuses it).
    usable() {
      try {
        const probe = SettingsName + '.probe';
        window.localStorage.setItem(probe, '1');
        window.localStorage.removeItem(probe);
        return true;
      } catch (e) { return false; }
    },
    load() {
      try { return window.localStorage.getItem(SettingsName); } catch (e) { return null; }
    },
    save(text) {
      try {
        if (window.localStorage.getItem(SettingsName) !== text)
          window.localStorage.setItem(SettingsName, text);
      } catch (e) { /* storage turned off: settings last for this visit only */ }
    },
  };
  const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);
  const textOf = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');

  // Tones: browsers allow sound only after a gesture, so the context is made
  // on the first key or click.
  const audio = {
    context: null,
    playing: null,
    wake() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.context) this.context = new Context();
      if (this.context.state === 'suspended') this.context.resume();
    },
    tone(hertz, milliseconds) {
      const ctx = this.context;
      // A context made for this very key may still say "suspended" while it
      // starts; what is scheduled on it sounds once it runs.
      if (!ctx || ctx.state === 'closed') return;
      this.stop();
      const osc = ctx.createOscillator();
      const gain = ctx.createGain();
      osc.type = 'square';
      osc.frequency.value = hertz;
      gain.gain.value = 0.08;
      osc.connect(gain).connect(ctx.destination);
      const now = ctx.currentTime;
      osc.start(now);
      osc.stop(now + milliseconds / 1000);
      this.playing = osc;
      osc.onended = () => { if (this.playing === osc) this.playing = null; };
    },
    stop() {
      if (this.playing) {
        try { this.playing.stop(); } catch (e) { /* already ended */ }
        this.playing = null;
      }
    },
  };
  window.addEventListener('keydown', () => audio.wake(), true);
  window.addEventListener('pointerdown', () => audio.wake(), true);

  const term = new Terminal({
    cols: Cols, rows: Rows, scrollback: 0, cursorBlink: true, cursorStyle: 'underline',
    screenReaderMode: true,
    fontFamily: '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Liberation Mono", monospace',
    fontSize: 16, lineHeight: 1, letterSpacing: 0, theme: Theme,
    drawBoldTextInBrightColors: false,
  });
  term.open(screenBox);
  // WebGL draws the line and block characters as shapes, joined without
  // seams, on whole pixels; where it is missing or lost (or ?renderer=dom
  // asks for it) xterm.js's own DOM renderer draws the same cells. It takes
  // over after the first frame, which the DOM renderer shows sooner.
  const wantWebgl = new URLSearchParams(window.location.search).get('renderer') !== 'dom';
  let webglLoaded = false;
  let webgl = null;
  function useWebgl() {
    // A touch screen keeps the DOM renderer: its text stays sharp under
    // pinch-zoom, where a canvas blurs.
    if (webglLoaded || !wantWebgl || typeof WebglAddon !== 'object' || coarseOnly.matches) return;
    webglLoaded = true;
    try {
      const addon = new WebglAddon.WebglAddon();
      addon.onContextLoss(() => {
        addon.dispose();
        if (webgl === addon) webgl = null;
      });
      term.loadAddon(addon);
      webgl = addon;
      fit();
    } catch (e) { /* no WebGL2 here: the DOM renderer stays */ }
  }
  term.attachCustomKeyEventHandler((event) => {
    if (event.type === 'keydown' && event.key === LeaveKey && !event.ctrlKey && !event.altKey &&
        !event.metaKey) {
      event.preventDefault();
      const first = keysBar.querySelector('button');
      if (first) first.focus();
      return false;
    }
    // Copied by the page's own listener below, wherever the focus is.
    if (isCopyKey(event)) return false;
    if (event.key === LeaveKey) return false;
    if (ProgramKeys.has(event.key)) event.preventDefault();
    return true;
  });
  // Ctrl-Shift-C copies the worksheet from the screen and from the buttons
  // alike (the browser's own use of it gives way while Velmor runs).
  function isCopyKey(event) {
    return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey &&
           (event.key === 'C' || event.key === 'c');
  }
  window.addEventListener('keydown', (event) => {
    if (!isCopyKey(event) || screenBox.hidden) return;
    event.preventDefault();
    copyWorksheet();
  }, true);
  // A touch screen raises its keyboard for a focused text box: the last
  // pointer tells whether the focus may move there.
  let touching = false;
  window.addEventListener('pointerdown', (event) => {
    touching = event.pointerType === 'touch';
  }, true);
  // A click anywhere on the running page gives the screen the focus back, so
  // that F5 after a click beside the screen still reaches the program and
  // does not reload the page. Beside the screen the click takes no focus.
  document.addEventListener('mousedown', (event) => {
    if (screenBox.hidden || event.target.closest('button, a')) return;
    if (!screenBox.contains(event.target)) {
      event.preventDefault();
      if (touching) return;
    }
    term.focus();
  });

  // A phone: touch only, or too narrow for the screen beside anything.
  const coarseOnly = window.matchMedia('(pointer: coarse) and (not (any-pointer: fine))');
  const isPhone = () => coarseOnly.matches || window.innerWidth < 480;
  function layOut() {
    const phone = isPhone();
    const portrait = window.innerHeight > window.innerWidth;
    document.body.classList.toggle('phone', phone);
    document.body.classList.toggle('portrait', phone && portrait);
    turnLine.hidden = !(phone && portrait) || screenBox.hidden;
  }

  // The largest whole font size at which the 80x25 screen, the buttons and
  // the line under them fit the window; on a phone the width alone counts
  // (the page scrolls under the keys, and pinch-zoom enlarges).
  function fits() {
    const screen = screenBox.getBoundingClientRect();
    // A phone's layout width: its visual viewport may be zoomed out.
    if (document.body.classList.contains('phone'))
      return screen.width <= document.documentElement.clientWidth;
    const across = screen.left >= 0 && screen.right <= window.innerWidth;
    return across && screen.top >= 0 &&
           aboutLine.getBoundingClientRect().bottom <= window.innerHeight;
  }
  function fit() {
    layOut();
    const wide = document.documentElement.clientWidth / (Cols * 0.6);
    const estimate = Math.floor(document.body.classList.contains('phone') ? wide
      : Math.min(window.innerWidth / (Cols * 0.6), window.innerHeight / (Rows * 1.2)));
    let size = Math.max(6, estimate + 2);
    for (term.options.fontSize = size; size > 6 && !fits(); --size)
      term.options.fontSize = size - 1;
  }
  window.addEventListener('resize', fit);

  // The buttons: those for what the program waits for, and F1 and F5.
  let waiting = 'question';
  let signedField = false;
  function makeButton(label, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    // Pressed without taking the focus from the terminal, and on a touch
    // screen without giving it the focus either (its keyboard would rise).
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      action();
      if (!touching) term.focus();
    });
    return button;
  }
  // One button for each key, kept from one row to the next: a press is never
  // lost to a row rebuilt under the finger.
  const made = new Map();
  function buttonFor(name) {
    if (!made.has(name)) {
      const action = name === 'Copy' ? copyWorksheet : name === 'Link' ? copyLink : () => {
        if (run) run.push(encoder.encode(Keys[name][1]));
      };
      made.set(name, makeButton(Keys[name] ? Keys[name][0] : name, action));
    }
    return made.get(name);
  }
  function showButtons() {
    const names = [...(ButtonsFor[waiting] || []), ...Always];
    if (waiting === 'worksheet') names.push('Copy', 'Link');
    const buttons = names.map(buttonFor);
    const focused = keysBar.contains(document.activeElement) ? document.activeElement : null;
    const rowsMayChange = buttons.length !== keysBar.children.length;
    keysBar.replaceChildren(...buttons);
    if (rowsMayChange && !screenBox.hidden) fit();
    if (focused) (buttons.includes(focused) ? focused : buttons[0]).focus();
    // The keyboard a tap on the screen raises: digits and the point for a
    // field without sign, all keys where a minus or text may be typed, none
    // where only the buttons (or a letter) answer.
    const mode = waiting === 'worksheet' ? (signedField ? 'text' : 'decimal')
      : waiting === 'calculator' ? 'text' : 'none';
    if (term.textarea) term.textarea.setAttribute('inputmode', mode);
    if (window.velmor) window.velmor.waiting = waiting;
  }

  // The worksheet as the program last gave it.
  const decoder = new TextDecoder();
  let design = { text: '', link: '' };
  const linkUrl = () => {
    const here = new URL(window.location.href);
    here.hash = design.link;
    return here.href;
  };
  function toClipboard(text, done) {
    const fallback = () => {
      const box = document.createElement('textarea');
      box.value = text;
      box.setAttribute('readonly', '');
      box.className = 'unseen';
      document.body.appendChild(box);
      box.select();
      let ok = false;
      try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
      box.remove();
      if (!touching) term.focus();
      notice(ok ? done : 'The browser did not allow copying; select the text below instead.');
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(() => notice(done), fallback);
    } else {
      fallback();
    }
  }
  function copyWorksheet() {
    if (design.text) toClipboard(design.text, 'The worksheet is copied as text.');
  }
  function copyLink() {
    if (design.link) toClipboard(linkUrl(), 'A link to this design is copied.');
  }

  // Printing: the DOM renderer's cells print where a WebGL canvas would
  // print black; the worksheet as text follows.
  // The screen keeps the size it has in the window, which may be wider than
  // paper (A4 and Letter give about 700 px inside their margins): the print
  // stylesheet zooms it down to PrintWidth.
  const PrintWidth = 680;
  let printing = false;
  function beforePrint() {
    if (printing) return;
    printing = true;
    const width = screenBox.getBoundingClientRect().width;
    document.documentElement.style.setProperty('--print-zoom',
                                               String(width > PrintWidth ? PrintWidth / width : 1));
    if (webgl) {
      webgl.dispose();
      webgl = null;
    }
  }
  function afterPrint() {
    printing = false;
    webglLoaded = false;
    useWebgl();
  }
  window.addEventListener('beforeprint', beforePrint);
  window.addEventListener('afterprint', afterPrint);

  // One run of the program: its input queue and what it calls in the page.
  let run = null;
  let firstFrameShown = false;

  function makeHost() {
    const host = {
      queue: [],      // Uint8Array pieces typed and not yet read
      waiter: null,   // the program's pending read
      finished: false,  // the program has returned
      module: null,
      push(bytes) {
        if (host.finished || bytes.length === 0) return;
        audio.stop();
        host.queue.push(bytes);
        if (host.waiter) host.waiter();
      },
      take(capacity) {
        const first = host.queue[0];
        if (first.length <= capacity) {
          host.queue.shift();
          return first;
        }
        host.queue[0] = first.subarray(capacity);
        return first.subarray(0, capacity);
      },
      // Called by the program whenever it waits for a key.
      read(capacity, timeout) {
        persist(host);
        if (host.queue.length > 0) return Promise.resolve(host.take(capacity));
        return new Promise((resolve) => {
          let timer = null;
          host.waiter = () => {
            host.waiter = null;
            if (timer !== null) clearTimeout(timer);
            resolve(host.take(capacity));
          };
          if (timeout >= 0) {
            timer = setTimeout(() => {
              host.waiter = null;
              resolve(new Uint8Array(0));
            }, timeout);
          }
        });
      },
      write(bytes) {
        if (!firstFrameShown) {
          // For the figures: navigation to the first whole frame on the screen.
          firstFrameShown = true;
          const shown = term.onRender(() => {
            shown.dispose();
            performance.mark('velmor-first-frame');
            setTimeout(useWebgl, 0);
          });
        }
        term.write(bytes);
      },
      tone(hertz, milliseconds) { audio.tone(hertz, milliseconds); },
      link: linkAsked,
      announce(bytes) { say(decoder.decode(bytes)); },
      waiting(what, signed) {
        const now = Waits[what] || 'worksheet';
        if (now === waiting && signed === signedField) return;
        waiting = now;
        signedField = signed;
        showButtons();
      },
      design(text, link) {
        design = { text: decoder.decode(text), link: decoder.decode(link) };
        printed.textContent = design.text;
      },
      linkRefused(bytes) {
        notice(`This link's design could not be opened (${decoder.decode(bytes)}), so Velmor ` +
               'opened as it was left.');
      },
      ended(status) {
        host.finished = true;
        persist(host);
        showEnded();
        host.resolveExit(status);
      },
    };
    return host;
  }

  function persist(host) {
    if (!host.module) return;
    try {
      storage.save(textOf(host.module.FS.readFile(SettingsPath)));
    } catch (e) { /* no settings file yet: the first-run question is still open */ }
  }

  let endedAt = 0;

  function showEnded() {
    endedAt = performance.now();
    endedBox.hidden = false;
    screenBox.hidden = true;
    keysBar.hidden = true;
    howtoLine.hidden = true;
    turnLine.hidden = true;
    printed.textContent = '';
    document.getElementById('again').focus();
  }

  // The program's WebAssembly, when it is a file beside the page (not inlined
  // as in velmor-single.html): fetched and compiled once, so that a start
  // after F5 needs no network.
  const wasmBeside = document.querySelector('script[src="velmor.js"]') !== null;
  let compiled = null;

  function compileProgram() {
    const url = new URL('velmor.wasm', document.baseURI).href;
    // Streaming needs the server to say application/wasm; not every one does.
    return WebAssembly.compileStreaming(fetch(url)).catch(() => fetch(url).then((response) => {
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      return response.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes)));
  }

  function instantiateWasm(imports, receive) {
    if (!compiled) compiled = compileProgram();
    compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), (error) => {
          compiled = null;  // a later start tries again
          showProblem('The Velmor program (velmor.wasm) could not be loaded or started (' +
                      error + '). Reload the page to try again; velmor-calc and the terminal ' +
                      'program do the same calculations outside the browser.');
        });
    return {};
  }

  // The design in the address's fragment opens at the first start only.
  let linkAsked = window.location.hash.replace(/^#/, '');

  function start() {
    endedBox.hidden = true;
    screenBox.hidden = false;
    keysBar.hidden = false;
    howtoLine.hidden = false;
    term.reset();
    waiting = 'question';
    signedField = false;
    showButtons();
    const host = makeHost();
    linkAsked = '';
    run = host;
    const exited = new Promise((resolve) => { host.resolveExit = resolve; });
    window.velmor = { terminal: term, exited, waiting, spoken: () => spoken.dataset.text || '',
                      design: () => design };
    fit();
    // Not after a tap on Start again: the focus would raise the keyboard.
    if (!touching) term.focus();
    createVelmor({
      velmorHost: host,
      instantiateWasm: wasmBeside ? instantiateWasm : undefined,
      preRun: [(module) => {
        host.module = module;
        const text = storage.load();
        if (text !== null) module.FS.writeFile(SettingsPath, bytesOf(text));
      }],
      // A fault in the program stops it: say so rather than leave a dead screen.
      onAbort: (what) => showProblem('Velmor stopped after an internal error (' + what +
                                     '). Reload the page to start it again.'),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    }).catch((error) => {
      showProblem('Velmor could not start: ' + error);
    });
  }

  term.onData((data) => { if (run) run.push(encoder.encode(data)); });
  term.onBinary((data) => { if (run) run.push(bytesOf(data)); });

  if (!storage.usable()) {
    notice('This browser keeps no data for this page (storage is turned off), so the colours, ' +
           'tolerance and worksheet last for this visit only and the colour question comes ' +
           'every time. Everything else works.');
  }

  document.getElementById('again').addEventListener('click', start);
  window.addEventListener('keydown', (event) => {
    // Not the key that ended the program, and not one the button takes itself.
    if (endedBox.hidden || event.timeStamp <= endedAt) return;
    if (event.target.id === 'again' && (event.key === 'Enter' || event.key === ' ')) return;
    // Shortcuts and modifiers alone stay the browser's.
    if (event.ctrlKey || event.metaKey || event.altKey || Modifiers.has(event.key)) return;
    event.preventDefault();
    start();
  });

  // Closing the tab is this world's hang-up: the settings are saved as the
  // native program saves them when its terminal goes away.
  window.addEventListener('pagehide', () => {
    if (!run || run.finished || !run.module) return;
    run.module._velmor_hang_up();
    persist(run);
  });

  start();
}());
