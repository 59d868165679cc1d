// Velmor in a real browser: Debian's chromium, headless, on the site served
// from 127.0.0.1 and on the single-file page opened from disk.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import {
  cellColours, launch, press, scaled, screenText, serve, siteDir, waitForChange, waitForText, where,
} from './harness.mjs';

const Yellow = 0xffff55, Blue = 0x0000aa;
// The settings file the session below leaves: scheme Yel, 10%, the T worksheet.
const SavedSettings = '30\r\n126\r\n112\r\n30\r\nYel\r\n10%\r\nT\r\n';

async function expectColours(page, text, fg, bg) {
  const at = await where(page, text);
  assert.deepEqual(await cellColours(page, at.col, at.row), { fg, bg, rgb: true }, text);
}

// Frequencies of the tones the page starts, recorded from before its scripts run.
async function recordTones(page) {
  await page.evaluateOnNewDocument(() => {
    window.tonesHeard = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      window.tonesHeard.push(this.frequency.value);
      return start.apply(this, args);
    };
  });
}

const focused = (page) => page.evaluate(() => document.activeElement.className);

// How well the cursor shows: the largest difference of one colour channel
// (0-255) between its cell as drawn with the cursor and as drawn without.
async function cursorContrast(page) {
  const cell = await page.evaluate(() => {
    const t = window.velmor.terminal;
    t.options.cursorBlink = false;  // no picture taken between two blinks
    const r = document.querySelector('.xterm-screen').getBoundingClientRect();
    const w = r.width / 80, h = r.height / 25;
    return { x: r.left + t.buffer.active.cursorX * w, y: r.top + t.buffer.active.cursorY * h,
             width: w, height: h };
  });
  const drawn = (sequence) => page.evaluate((s) => new Promise((resolve) => {
    window.velmor.terminal.write(s, () => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  }), sequence).then(() => page.screenshot({ clip: cell, encoding: 'base64' }));
  const withCursor = await drawn('');
  const without = await drawn('\x1b[?25l');
  await drawn('\x1b[?25h');
  return page.evaluate(async (a, b) => {
    const pixels = async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let most = 0;
    for (let i = 0; i < p.length; ++i)
      if (i % 4 !== 3) most = Math.max(most, Math.abs(p[i] - q[i]));
    return most;
  }, withCursor, without);
}

// After F5: exit status 0 and the page saying so.
async function expectEnded(page) {
  assert.equal(await page.evaluate(() => window.velmor.exited), 0);
  await page.waitForSelector('#ended:not([hidden])', { timeout: scaled(5000) });
  assert.match(await page.$eval('#ended', (e) => e.textContent), /Velmor has ended/);
  // Neither the screen nor the program's keys are left on the page.
  for (const id of ['screen', 'keys'])
    assert.equal(await page.$eval(`#${id}`, (e) => e.getBoundingClientRect().height), 0, id);
}

async function clickButton(page, label) {
  const [button] = await page.$$(`xpath/.//nav[@id="keys"]/button[text()="${label}"]`);
  assert.ok(button, label);
  await button.click();
}

// The whole first session and the return, with keys or with the buttons.
async function session(page, url, { buttons }) {
  const requests = [];
  const refused = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('response', (r) => { if (r.status() >= 400) refused.push(`${r.status()} ${r.url()}`); });
  await recordTones(page);
  await page.goto(url);
  await waitForText(page, 'Do you have a color monitor (Y/N)?');
  await press(page, 'y');
  await waitForText(page, ' Pi Attenuator ');
  await expectColours(page, ' Pi Attenuator ', Yellow, Blue);

  // A letter in a number field is refused with the toolkit's tone.
  await press(page, 'x');
  await page.waitForFunction(() => window.tonesHeard.includes(700), { timeout: scaled(5000) });

  await press(page, '1', '0', 'Enter');
  await waitForText(page, '95.3');
  await waitForText(page, '71.5');

  // Tab and Shift-Tab move between the fields and leave the focus in the terminal.
  await press(page, 'Tab');
  assert.equal(await focused(page), 'xterm-helper-textarea');
  await page.keyboard.down('Shift');
  await press(page, 'Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'xterm-helper-textarea');

  if (buttons) await clickButton(page, 'F2 Style');
  else await press(page, 'F2');
  await waitForText(page, ' T Attenuator ');

  if (buttons) await clickButton(page, 'F3 Options');
  else await press(page, 'F3');
  await waitForText(page, ' Options ');
  await press(page, 'T');
  await waitForText(page, ' Tolerance ');
  await press(page, '1');
  await waitForText(page, 'Tolerance: 10%');
  if (buttons) await clickButton(page, 'Esc');
  else await press(page, 'Escape');
  // As a person sees it: an Esc and F5 typed within the Esc wait would be
  // Alt-F5, which is F5, and the Esc is lost.
  await waitForChange(page, ' Options ', ' T Attenuator ');

  if (buttons) await clickButton(page, 'F5 Quit');
  else await press(page, 'F5');
  await expectEnded(page);
  assert.equal(await page.evaluate(() => localStorage.getItem('velmor33.opt')), SavedSettings);

  // Back again: no question, the stored worksheet, colours and tolerance.
  await page.reload();
  await waitForText(page, ' T Attenuator ');
  await waitForText(page, 'Tolerance: 10%');
  await expectColours(page, ' T Attenuator ', Yellow, Blue);
  assert.ok(!(await screenText(page)).join('\n').includes('color monitor'));
  assert.deepEqual(refused, []);
  return requests;
}

// A fresh browser profile's page on the main screen, colour question answered.
async function onWorksheet(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await recordTones(page);
  await page.goto(url);
  await waitForText(page, 'Do you have a color monitor (Y/N)?');
  await press(page, 'y');
  await waitForText(page, ' Pi Attenuator ');
  return { context, page };
}

describe('Velmor in a browser', () => {
  let browser, server;
  before(async () => {
    server = await serve();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('served site: first run, a calculation, the options, F5 and the return', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const requests = await session(page, server.url, { buttons: false });
    assert.ok(requests.some((u) => u.endsWith('/velmor.wasm')));
    await context.close();
  });

  test('single file from disk, with the on-screen keys: no .wasm fetched, no worker', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const url = pathToFileURL(path.join(siteDir, 'velmor-single.html')).href;
    const requests = await session(page, url, { buttons: true });
    // The page itself (loaded twice) and nothing else.
    assert.deepEqual([...new Set(requests.filter((u) => !u.startsWith('data:')))], [url]);
    assert.equal(page.workers().length, 0);
    await context.close();
  });

  test('leaving the page saves what F5 would have saved', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await press(page, 'F2');
    await waitForText(page, ' T Attenuator ');
    // Another address ends this page (pagehide) without F5.
    await page.goto('about:blank');
    await page.goto(server.url);
    await waitForText(page, ' T Attenuator ');
    await context.close();
  });

  test('leaving the page before the colour question is answered keeps nothing', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    await page.goto('about:blank');
    await page.goto(server.url);
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    assert.equal(await page.evaluate(() => localStorage.getItem('velmor33.opt')), null);
    await context.close();
  });

  test('F5 with the program running does not reload the page, F1 stays in it', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    await page.evaluate(() => { window.notReloaded = true; });
    await press(page, 'F1', 'F5', 'n');
    await waitForText(page, ' Pi Attenuator ');
    assert.equal(await page.evaluate(() => window.notReloaded), true);
    await context.close();
  });

  test('the very first key sounds its tone where audio starts a moment after it is made', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await recordTones(page);
    // As the Web Audio standard has it (and Firefox does): a new context says
    // "suspended" until its start has been reported back.
    await page.evaluateOnNewDocument(() => {
      const Made = window.AudioContext;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          this.starting = true;
          setTimeout(() => { this.starting = false; }, 50);
        }
        get state() { return this.starting ? 'suspended' : super.state; }
      };
    });
    await page.goto(server.url);
    await page.evaluate((text) => localStorage.setItem('velmor33.opt', text), SavedSettings);
    await page.reload();
    await waitForText(page, ' T Attenuator ');
    await press(page, 'x');  // refused in the loss field
    await page.waitForFunction(() => window.tonesHeard.includes(700), { timeout: scaled(5000) });
    await context.close();
  });

  test('the calculator window, deepest of the waits, and its rejected entry', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await press(page, 'F3');
    await waitForText(page, ' Options ');
    await press(page, 'R');
    await waitForText(page, 'Resistor Value (ESC to exit)');
    await page.keyboard.type('4.7k');
    await press(page, 'Enter');
    await waitForText(page, '8.67nV');
    await waitForText(page, '1%    4.75k');
    await page.keyboard.type('x');
    await press(page, 'Enter');
    await page.waitForFunction(() => window.tonesHeard.includes(220), { timeout: scaled(5000) });
    await press(page, 'Escape');
    await waitForChange(page, 'Standard Resistor', ' Options ');
    await context.close();
  });

  test('Ctrl-L draws the whole screen again from the program', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await page.evaluate(() => new Promise((r) => window.velmor.terminal.write('\x1b[2J', r)));
    assert.ok(!(await screenText(page)).join('').includes('Pi Attenuator'));
    await page.keyboard.down('Control');
    await page.keyboard.press('l');
    await page.keyboard.up('Control');
    await waitForText(page, ' Pi Attenuator ');
    await waitForText(page, 'F2-Style');
    await context.close();
  });

  test('the screen takes the largest whole font size that fits, without scroll bars', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    for (const [width, height] of [[1024, 640], [1600, 1000], [500, 360]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction((w) => window.innerWidth === w, {}, width);
      await new Promise((r) => setTimeout(r, 100));  // the resize event's fit
      const m = await page.evaluate(() => {
        const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
        const root = document.documentElement;
        return { size: window.velmor.terminal.options.fontSize, right: screen.right,
                 bottom: screen.bottom, left: screen.left, scrollW: root.scrollWidth,
                 scrollH: root.scrollHeight, w: window.innerWidth, h: window.innerHeight };
      });
      assert.ok(Number.isInteger(m.size), `${width}x${height}: ${m.size}`);
      assert.ok(m.left >= 0 && m.right <= m.w && m.bottom <= m.h,
                `${width}x${height}: ${JSON.stringify(m)}`);
      assert.ok(m.scrollW <= m.w && m.scrollH <= m.h, `${width}x${height}: scrolls`);
      assert.ok(Math.abs(m.left - (m.w - m.right)) <= 1, `${width}x${height}: centred`);
      const bigger = await page.evaluate(() => {
        const t = window.velmor.terminal;
        const size = t.options.fontSize;
        t.options.fontSize = size + 1;
        const r = document.querySelector('.xterm-screen').getBoundingClientRect();
        const about = document.getElementById('about').getBoundingClientRect();
        t.options.fontSize = size;
        return r.right > window.innerWidth || r.left < 0 || r.top < 0 ||
               about.bottom > window.innerHeight;
      });
      assert.ok(bigger, `${width}x${height}: size ${m.size} + 1 would fit too`);
    }
    await context.close();
  });

  test('a key on the ended page starts Velmor again, settings kept', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await press(page, 'F2');
    await waitForText(page, ' T Attenuator ');
    await press(page, 'F5');
    await expectEnded(page);
    await press(page, 'Shift');  // a modifier alone is no key
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
    await press(page, 'a');
    await page.waitForSelector('#ended[hidden]', { timeout: scaled(5000) });
    await waitForText(page, ' T Attenuator ');
    assert.ok(!(await screenText(page)).join('\n').includes('color monitor'));
    await context.close();
  });

  test('pasted text is typed, and a pasted line end runs no command', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await page.evaluate(() => window.velmor.terminal.paste('10\r'));
    await waitForText(page, 'Loss (dB) 10');
    assert.ok((await screenText(page)).join('\n').includes('17.4'), 'not recalculated');
    await press(page, 'Enter');
    await waitForText(page, '71.5');
    await context.close();
  });

  test('a paste is its first line, taken whole or refused whole with one tone', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await page.evaluate(() => window.velmor.terminal.paste('10\n20\n'));
    await waitForText(page, 'Loss (dB) 10.');
    await page.waitForFunction(() => window.tonesHeard.includes(700), { timeout: 5000 });
    assert.ok(!(await screenText(page)).join('\n').includes('10.2'), 'line ends ran together');
    await press(page, 'Tab');  // round to Ri
    await page.evaluate(() => { window.tonesHeard.length = 0; });
    await page.evaluate(() => window.velmor.terminal.paste('12.5'));
    await page.waitForFunction(() => window.tonesHeard.includes(700), { timeout: 5000 });
    const rows = (await screenText(page)).join('\n');
    assert.ok(rows.includes('<-- Ri    50 '), 'Ri changed');
    assert.ok(!rows.includes('125'), 'the point was dropped and the digits typed');
    await context.close();
  });

  test('WebGL draws the screen where the browser has it, the DOM renderer on request', async () => {
    for (const [query, canvas] of [['', true], ['?renderer=dom', false]]) {
      const { context, page } = await onWorksheet(browser, server.url + query);
      const hasWebgl = await page.evaluate(
          () => !!document.createElement('canvas').getContext('webgl2'));
      // WebGL takes over once the first frame stands.
      if (canvas && hasWebgl)
        await page.waitForSelector('.xterm-screen canvas', { timeout: scaled(5000) });
      const drawnOnCanvas = await page.evaluate(
          () => document.querySelector('.xterm-screen canvas') !== null);
      assert.equal(drawnOnCanvas, canvas && hasWebgl, query || 'default');
      await context.close();
    }
  });

  test('a click on the screen gives it the focus back', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await page.evaluate(() => document.activeElement.blur());
    assert.notEqual(await focused(page), 'xterm-helper-textarea');
    await page.click('#screen');
    assert.equal(await focused(page), 'xterm-helper-textarea');
    // Beside the screen, on the page's own background, too: F5 then ends the
    // program and does not reload the page.
    await page.mouse.click(2, 2);
    assert.equal(await focused(page), 'xterm-helper-textarea');
    await page.keyboard.press('F5');
    await page.evaluate(() => window.velmor.exited);
    await context.close();
  });

  test('without JavaScript the page says what is missing', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url);
    assert.match(await page.evaluate(() => document.body.innerText), /needs JavaScript/);
    await context.close();
  });

  test('without WebAssembly the page says what is missing', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(server.url);
    await page.waitForSelector('#problem:not([hidden])', { timeout: scaled(5000) });
    assert.match(await page.$eval('#problem', (e) => e.textContent), /WebAssembly/);
    assert.equal(await page.$eval('#screen', (e) => e.getBoundingClientRect().height), 0);
    await context.close();
  });

  test('the cursor stands out from the grey fields, block and underline, in both renderers', async () => {
    for (const query of ['', '?renderer=dom']) {
      const { context, page } = await onWorksheet(browser, server.url + query);
      if (!query) await page.waitForSelector('.xterm-screen canvas', { timeout: scaled(5000) }).catch(() => {});
      // The loss field's blank first cell under the block, then Ri's digit
      // over the underline.
      assert.ok(await cursorContrast(page) >= 64, `block ${query || 'default'}`);
      await press(page, 'Tab');
      assert.ok(await cursorContrast(page) >= 64, `underline ${query || 'default'}`);
      await context.close();
    }
  });

  test('the cursor shows insert (underline) and overwrite (block), Insert switching', async () => {
    // The DOM renderer shows the cursor's shape as a class the test can read.
    const { context, page } = await onWorksheet(browser, `${server.url}?renderer=dom`);
    const shape = (want) => page.waitForFunction((w) => {
      const cursor = document.querySelector('.xterm-rows .xterm-cursor');
      return cursor && cursor.classList.contains(`xterm-cursor-${w}`);
    }, { timeout: scaled(5000) }, want);
    await shape('block');  // the loss field has a fixed point: always overwrite
    await press(page, 'Tab');
    await shape('underline');
    await press(page, 'Insert');
    await shape('block');
    await context.close();
  });

  test('once loaded it runs offline: started again after F5 with the network gone', async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await press(page, 'F5');
    await expectEnded(page);
    await page.setOfflineMode(true);
    await press(page, 'a');
    await waitForText(page, ' Pi Attenuator ');
    await press(page, '1', '0', 'Enter');
    await waitForText(page, '71.5');
    await context.close();
  });

  test("F1 opens the help, whose last lines are the page's own; Esc closes it", async () => {
    const { context, page } = await onWorksheet(browser, server.url);
    await press(page, 'F1');
    await waitForText(page, "Settings     velmor33.opt in this browser's storage (localStorage)");
    await waitForText(page, 'velmor-calc  the same calculations from a shell, in the native build');
    await press(page, 'Escape');
    await waitForChange(page, 'Esc, Enter or F1 closes the help', ' Pi Attenuator ');
    await context.close();
  });
});
