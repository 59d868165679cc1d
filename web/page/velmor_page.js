// The page around the program: xterm.js for its screen and keyboard, the
// browser's storage for its settings file, Web Audio for its tones.
(function () {
  'use strict';

  const SettingsName = 'velmor33.opt';  // the storage key and the file's name
  const SettingsPath = '/' + SettingsName;
  const Cols = 80;
  const Rows = 25;

  // Keys that go to the program, never to the browser (F5 must not reload).
  const ProgramKeys = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'Tab', 'Escape']);
  const Modifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);
  // What xterm.js sends for each key, for the buttons of keyboards without them.
  const Buttons = [
    ['F1 Help', '\x1bOP'], ['F2 Style', '\x1bOQ'], ['F3 Options', '\x1bOR'],
    ['F4 Check', '\x1bOS'], ['F5 Quit', '\x1b[15~'], ['Esc', '\x1b'], ['Tab', '\t'],
    ['Enter', '\r'],
  ];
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

  function showProblem(text) {
    problemBox.textContent = text;
    problemBox.hidden = false;
    screenBox.hidden = true;
    keysBar.hidden = true;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('Velmor runs as WebAssembly, which this browser does not offer (or has ' +
                'turned off). A current Firefox, Chrome, Edge or Safari runs it.');
    return;
  }

  const encoder = new TextEncoder();

  // The settings file's seven lines as stored text, byte for byte.
  const storage = {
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
  function useWebgl() {
    if (webglLoaded || !wantWebgl || typeof WebglAddon !== 'object') return;
    webglLoaded = true;
    try {
      const webgl = new WebglAddon.WebglAddon();
      webgl.onContextLoss(() => webgl.dispose());
      term.loadAddon(webgl);
      fit();
    } catch (e) { /* no WebGL2 here: the DOM renderer stays */ }
  }
  term.attachCustomKeyEventHandler((event) => {
    if (ProgramKeys.has(event.key)) event.preventDefault();
    return true;
  });
  // A click anywhere on the running page gives the screen the focus back, so
  // that F5 after a click beside the screen still reaches the program and
  // does not reload the page. Beside the screen the click takes no focus.
  document.addEventListener('mousedown', (event) => {
    if (screenBox.hidden || event.target.closest('button, a')) return;
    if (!screenBox.contains(event.target)) event.preventDefault();
    term.focus();
  });

  // The largest whole font size at which the 80x25 screen, the buttons and
  // the line under them fit the window.
  function fits() {
    const screen = screenBox.getBoundingClientRect();
    return screen.left >= 0 && screen.right <= window.innerWidth && screen.top >= 0 &&
           aboutLine.getBoundingClientRect().bottom <= window.innerHeight;
  }
  function fit() {
    const estimate = Math.floor(Math.min(window.innerWidth / (Cols * 0.6),
                                         window.innerHeight / (Rows * 1.2)));
    let size = Math.max(6, estimate + 2);
    for (term.options.fontSize = size; size > 6 && !fits(); --size)
      term.options.fontSize = size - 1;
  }
  window.addEventListener('resize', fit);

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
          showProblem('Velmor could not start: ' + error);
        });
    return {};
  }

  function start() {
    endedBox.hidden = true;
    screenBox.hidden = false;
    keysBar.hidden = false;
    term.reset();
    const host = makeHost();
    run = host;
    const exited = new Promise((resolve) => { host.resolveExit = resolve; });
    window.velmor = { terminal: term, exited };
    fit();
    term.focus();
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

  for (const [label, bytes] of Buttons) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    // Pressed without taking the focus from the terminal.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (run) run.push(encoder.encode(bytes));
      term.focus();
    });
    keysBar.appendChild(button);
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
