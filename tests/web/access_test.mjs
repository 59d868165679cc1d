// Velmor for every hand: taps on a phone in both orientations, the keys that
// follow the program, screen readers (axe-core, the live region), the way out
// for a keyboard, copy, print and links, and the pages that say what failed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, press, screenText, serve, siteDir, waitForText, where } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const axePath = path.resolve(here, '..', '..', 'node_modules', 'axe-core', 'axe.min.js');
// The settings a first run answered Y leaves: YellowOnBlue, 1%, Pi.
const Saved = '30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n';

const Portrait = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const Landscape = { width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };

const buttonLabels = (page) =>
  page.$$eval('#keys button', (buttons) => buttons.map((b) => b.textContent));
const focusedId = (page) =>
  page.evaluate(() => document.activeElement.id || document.activeElement.className);
const waitingFor = (page, what) =>
  page.waitForFunction((w) => window.velmor && window.velmor.waiting === w, { timeout: 5000 }, what);
const spoken = (page) => page.evaluate(() => window.velmor.spoken());

async function freshPage(browser, url, { viewport, storage = Saved, beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  if (storage !== null) {
    await page.evaluateOnNewDocument((text) => {
      if (!sessionStorage.getItem('velmor-test-seeded')) {
        sessionStorage.setItem('velmor-test-seeded', '1');
        try { localStorage.setItem('velmor33.opt', text); } catch (e) { /* storage off */ }
      }
    }, storage);
  }
  await page.goto(url);
  return { context, page };
}

// The middle of a screen cell (columns and rows from 1) in the viewport,
// scrolled into view first: on a phone the keys stand over the screen's foot.
async function cellPoint(page, col, row) {
  return page.evaluate((c, r) => {
    const rect = () => document.querySelector('.xterm-screen').getBoundingClientRect();
    const first = rect();
    const y = first.top + (r - 0.5) * first.height / 25;
    window.scrollBy(0, y - window.innerHeight / 3);
    const box = rect();
    return { x: box.left + (c - 0.5) * box.width / 80, y: box.top + (r - 0.5) * box.height / 25 };
  }, col, row);
}

async function tapCell(page, col, row) {
  const at = await cellPoint(page, col, row);
  await page.touchscreen.tap(at.x, at.y);
}

async function tapButton(page, label) {
  const buttons = await page.$$('#keys button');
  for (const button of buttons) {
    if (await button.evaluate((b) => b.textContent) !== label) continue;
    const box = await button.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    return;
  }
  assert.fail(`no button "${label}": ${(await buttonLabels(page)).join(', ')}`);
}

const cursorRow = (page) => page.evaluate(() => window.velmor.terminal.buffer.active.cursorY + 1);

// The walk of a phone user by taps alone: a button, a field, menu items.
async function phoneWalk(page, viewport) {
  await waitForText(page, ' Pi Attenuator ');
  await waitingFor(page, 'worksheet');
  // The keys a thumb can hit, in at most two rows.
  const boxes = await page.$$eval('#keys button', (bs) => bs.map((b) => b.getBoundingClientRect())
      .map((r) => ({ top: Math.round(r.top), height: r.height, width: r.width })));
  for (const box of boxes) assert.ok(box.height >= 44 && box.width >= 44, JSON.stringify(box));
  assert.ok(new Set(boxes.map((b) => b.top)).size <= 2, 'more than two rows of keys');
  // The screen as wide as the phone allows.
  const screen = await page.$eval('.xterm-screen', (e) => e.getBoundingClientRect().width);
  assert.ok(screen <= viewport.width && screen > viewport.width * 0.75, `${screen} px wide`);

  // A tap on the Ri field moves there and raises digits and the point.
  const ri = await where(page, '<-- Ri');
  await tapCell(page, ri.col + 10, ri.row);
  await page.waitForFunction((r) => window.velmor.terminal.buffer.active.cursorY + 1 === r,
                             { timeout: 5000 }, ri.row);
  assert.equal(await page.$eval('.xterm-helper-textarea', (t) => t.getAttribute('inputmode')),
               'decimal');

  // A tap on a button sends its key and leaves the focus where it was.
  await page.evaluate(() => document.activeElement.blur());
  await tapButton(page, 'Tab');
  await page.waitForFunction((r) => window.velmor.terminal.buffer.active.cursorY + 1 === r + 1,
                             { timeout: 5000 }, ri.row);
  assert.notEqual(await focusedId(page), 'xterm-helper-textarea');

  // Options, Tolerance, and each tolerance the keys could not reach again.
  for (const tolerance of ['0.1%', '0.2%', '1%']) {
    const options = await where(page, 'F3-Options');
    await tapCell(page, options.col + 2, options.row);
    await waitingFor(page, 'menu');
    await waitForText(page, ' Options ');
    const item = await where(page, 'Tolerance ');
    await tapCell(page, item.col + 2, item.row);
    await waitForText(page, ' Tolerance ');
    const lines = await screenText(page);
    const row = lines.findIndex((l) => l.slice(55, 69).trim() === tolerance) + 1;
    assert.ok(row > 0, tolerance);
    await tapCell(page, 60, row);
    await waitForText(page, `Tolerance: ${tolerance}`);
    // In a menu a tap raises no keyboard, and a button never gives the focus.
    assert.equal(await page.$eval('.xterm-helper-textarea', (t) => t.getAttribute('inputmode')),
                 'none');
    await page.evaluate(() => document.activeElement.blur());
    await tapButton(page, 'Esc');
    await waitingFor(page, 'worksheet');
    assert.notEqual(await focusedId(page), 'xterm-helper-textarea');
  }
}

describe('Velmor for every hand', () => {
  let browser, server;
  before(async () => {
    server = await serve();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('a phone upright: Y by a tap, the hint to turn it, the walk by taps', async () => {
    const { context, page } = await freshPage(browser, server.url, { viewport: Portrait,
                                                                       storage: null });
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    await waitingFor(page, 'question');
    assert.deepEqual(await buttonLabels(page), ['Y', 'N', 'F1 Help', 'F5 Quit']);
    assert.equal(await page.$eval('#turn', (e) => e.hidden), false);
    // A tap on the question's text answers nothing.
    const question = await where(page, 'color monitor');
    await tapCell(page, question.col, question.row);
    await new Promise((r) => setTimeout(r, 200));
    assert.equal(await page.evaluate(() => window.velmor.waiting), 'question');
    await tapButton(page, 'Y');
    await phoneWalk(page, Portrait);
    if (process.env.VELMOR_SHOTS) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(process.env.VELMOR_SHOTS, 'phone-portrait.png') });
    }
    await context.close();
  });

  test('a phone on its side: N by a tap, the screen across the width, the walk by taps', async () => {
    const { context, page } = await freshPage(browser, server.url, { viewport: Landscape,
                                                                       storage: null });
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    assert.equal(await page.$eval('#turn', (e) => e.hidden), true);
    await tapButton(page, 'N');
    await phoneWalk(page, Landscape);
    if (process.env.VELMOR_SHOTS) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(process.env.VELMOR_SHOTS, 'phone-landscape.png') });
    }
    // Quit and start again by taps: the new run raises no keyboard either.
    await tapButton(page, 'F5 Quit');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
    const again = await (await page.$('#again')).boundingBox();
    await page.touchscreen.tap(again.x + again.width / 2, again.y + again.height / 2);
    await waitingFor(page, 'worksheet');
    assert.notEqual(await focusedId(page), 'xterm-helper-textarea');
    await context.close();
  });

  test('the buttons follow what the program waits for', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await waitingFor(page, 'worksheet');
    assert.deepEqual(await buttonLabels(page), ['F2 Style', 'F3 Options', 'F4 Check', 'Enter',
      'Tab', 'Shift-Tab', 'Backspace', 'F1 Help', 'F5 Quit', 'Copy', 'Link']);
    await press(page, 'F3');
    await waitingFor(page, 'menu');
    assert.deepEqual(await buttonLabels(page), ['Up', 'Down', 'Enter', 'Esc', 'F1 Help', 'F5 Quit']);
    await press(page, 'Enter');  // Rcalc
    await waitingFor(page, 'calculator');
    assert.deepEqual(await buttonLabels(page), ['Enter', 'Backspace', 'Esc', 'F1 Help', 'F5 Quit']);
    await press(page, 'Escape');
    await waitingFor(page, 'menu');
    await press(page, 'Escape');
    await waitingFor(page, 'worksheet');
    // The check window's two pages, turned by its buttons.
    await press(page, 'F4');
    await waitingFor(page, 'pages');
    assert.deepEqual(await buttonLabels(page), ['PgUp', 'PgDn', 'Esc', 'F1 Help', 'F5 Quit']);
    const pressButton = (label) => page.click(`xpath/.//nav[@id="keys"]/button[text()="${label}"]`);
    await pressButton('PgDn');
    await waitForText(page, 'PgUp: built from the shown values');
    await pressButton('PgUp');
    await waitForText(page, 'PgDn: built from pairs');
    await pressButton('Esc');
    await waitingFor(page, 'worksheet');
    // Help is one page: the keys that close it.
    await press(page, 'F1');
    await waitingFor(page, 'window');
    assert.deepEqual(await buttonLabels(page), ['Esc', 'Enter', 'F1 Help', 'F5 Quit']);
    await context.close();
  });

  test('a click on a field, a menu item and the command bar, as with a mouse', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await waitingFor(page, 'worksheet');
    const ri = await where(page, '<-- Ri');
    const click = async (col, row) => {
      const at = await cellPoint(page, col, row);
      await page.mouse.click(at.x, at.y);
    };
    await click(ri.col + 10, ri.row);
    await page.waitForFunction((r) => window.velmor.terminal.buffer.active.cursorY + 1 === r,
                               { timeout: 5000 }, ri.row);
    const style = await where(page, 'F2-Style');
    await click(style.col + 1, style.row);
    await waitForText(page, ' T Attenuator ');
    await context.close();
  });

  test('axe finds nothing on the running and the ended page', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await waitingFor(page, 'worksheet');
    const check = async (when) => {
      await page.addScriptTag({ path: axePath });
      const result = await page.evaluate(() => window.axe.run(document));
      const brief = (items) => items.map((v) => `${v.id}: ${v.nodes.length} (${v.help})`);
      assert.deepEqual(brief(result.violations), [], when);
      if (process.env.VELMOR_AXE_LOG)
        fs.appendFileSync(process.env.VELMOR_AXE_LOG, `${when}\n  ${brief(result.incomplete)
            .join('\n  ')}\n`);
    };
    await check('running');
    await press(page, 'F5');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
    await check('ended');
    await context.close();
  });

  test('the live region says each worksheet after Enter, menus and windows as they open', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await waitingFor(page, 'worksheet');
    const sentences = [
      /^Pi Attenuator\. Ri 50 ohm, Ro 50 ohm, Loss 3\.0 dB\. R1 294 ohm, exact 292\.4 ohm\. R2 294 ohm, exact 292\.4 ohm\. R3 17\.4 ohm, exact 17\.61 ohm\. Tolerance 1%\.$/,
      /^T Attenuator\. Ri 50 ohm, Ro 50 ohm, Loss 3\.0 dB\. R1 .* R2 .* R3 .* Tolerance 1%\.$/,
      /^Minimum Loss Pad\. Ri 75 ohm, Ro 50 ohm\. Loss [0-9.]+ dB\. R1 .* R3 .* Tolerance 1%\.$/,
      /^O Attenuator\. Ri 50 ohm, Ro 50 ohm, Loss 3\.0 dB\. R1 .* R2 .* R3 .* Tolerance 1%\.$/,
      /^H Attenuator\. Ri 50 ohm, Ro 50 ohm, Loss 3\.0 dB\. R1 .* R2 .* R3 .* Tolerance 1%\.$/,
      /^Resistor Divider\. Loss 3\.0 dB, Rs 1 kohm\. R1 .* R3 .* Tolerance 1%\.$/,
      /^Voltage Divider\. V\+ 15 V, V- 0 V, Vo 5 V, Ibias 10 mA\. R1 .* R3 .* Tolerance 1%\.$/,
    ];
    const heard = [];
    for (const sentence of sentences) {
      await page.evaluate(() => { document.getElementById('spoken').dataset.text = ''; });
      await press(page, 'Enter');
      await page.waitForFunction(() => window.velmor.spoken() !== '', { timeout: 5000 });
      const text = await spoken(page);
      heard.push(text);
      assert.match(text, sentence);
      // What the region holds is what it says.
      await page.waitForFunction((t) => document.getElementById('spoken').textContent === t,
                                 { timeout: 5000 }, text);
      await press(page, 'F2');
      await page.waitForFunction((t) => window.velmor.spoken() !== t, { timeout: 5000 }, text);
    }
    if (process.env.VELMOR_SPOKEN_LOG) fs.writeFileSync(process.env.VELMOR_SPOKEN_LOG,
                                                        heard.join('\n') + '\n');
    await press(page, 'F3');
    await page.waitForFunction(() => window.velmor.spoken() === 'Options: Rcalc', { timeout: 5000 });
    await press(page, 'ArrowDown');
    await page.waitForFunction(() => window.velmor.spoken() === 'Options: Tolerance',
                               { timeout: 5000 });
    await press(page, 'Escape');
    await waitingFor(page, 'worksheet');  // Esc and a key at once would be Alt and that key
    await press(page, 'F1');
    await page.waitForFunction(() => window.velmor.spoken().startsWith('Velmor Help\n'),
                               { timeout: 5000 });
    assert.match(await spoken(page), /Esc, Enter or F1 closes the help$/);
    // The screen itself is named, and xterm.js keeps its rows for a reader.
    assert.equal(await page.$eval('#screen', (e) => e.getAttribute('aria-label')), 'Velmor screen');
    assert.ok(await page.$('.xterm-accessibility-tree'));
    await context.close();
  });

  test('F8 leaves the screen for the buttons; the program never sees it', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await waitingFor(page, 'worksheet');
    assert.equal(await focusedId(page), 'xterm-helper-textarea');
    const before = await screenText(page);
    await press(page, 'F8');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'F2 Style');
    await press(page, 'Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'F3 Options');
    assert.deepEqual(await screenText(page), before);
    // Said before the screen.
    const order = await page.evaluate(() => document.getElementById('howto')
        .compareDocumentPosition(document.getElementById('screen')));
    assert.ok(order & 4, 'the hint stands before the screen');
    assert.match(await page.$eval('#howto', (e) => e.textContent), /F8 leaves it/);
    await context.close();
  });

  test('Copy, Ctrl-Shift-C and Link put the worksheet and its address on the clipboard', async () => {
    const { context, page } = await freshPage(browser, server.url);
    await context.overridePermissions(server.url.replace(/\/$/, ''),
                                      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await waitingFor(page, 'worksheet');
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    const copyByKeys = async () => {
      await page.keyboard.down('Control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Shift');
      await page.keyboard.up('Control');
      await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '',
                                 { timeout: 5000 });
    };
    const Text = 'Pi Attenuator\nRi         50 ohm\nRo         50 ohm\nLoss       3.0 dB\n' +
                 'Tolerance  1%\nR1         exact 292.4 ohm, shown 294 ohm\n' +
                 'R2         exact 292.4 ohm, shown 294 ohm\nR3         exact 17.61 ohm, shown 17.4 ohm\n';
    await page.click('xpath/.//nav[@id="keys"]/button[text()="Copy"]');
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 });
    assert.equal(await clipboard(), Text);
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.focus('.xterm-helper-textarea');
    await copyByKeys();
    assert.equal(await clipboard(), Text);
    // The same from the buttons, after F8 has left the screen.
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.focus('.xterm-helper-textarea');
    await press(page, 'F8');
    await copyByKeys();
    assert.equal(await clipboard(), Text);
    await page.click('xpath/.//nav[@id="keys"]/button[text()="Link"]');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()).includes('#'),
                               { timeout: 5000 });
    assert.equal(await clipboard(), `${server.url}#pi&ri=50&ro=50&loss=3.0&tol=1%25`);
    await context.close();
  });

  test('a link opens its design as typed, kept as any choice is', async () => {
    const { context, page } = await freshPage(browser,
                                              `${server.url}#t&ri=600&ro=50&loss=10&tol=0.1%25`);
    await waitForText(page, ' T Attenuator ');
    await waitForText(page, 'Tolerance: 0.1%');
    const ri = await where(page, '<-- Ri');
    assert.match((await screenText(page))[ri.row - 1], /<-- Ri\s+600/);
    assert.match((await screenText(page)).join('\n'), /Loss \(dB\) 10\.0/);
    assert.equal(await page.$eval('#notice', (e) => e.hidden), true);
    await press(page, 'F5');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
    assert.equal(await page.evaluate(() => localStorage.getItem('velmor33.opt')),
                 Saved.replace('1%', '0.1%').replace('Pi', 'T'));
    await context.close();
  });

  test('a bad link opens the usual worksheet and says why', async () => {
    for (const [fragment, why] of [['#pi&loss=500', /loss=500: Illegal character entered\./],
                                   ['#pi&ri=abc', /ri=abc: Illegal character entered\./],
                                   ['#x', /no worksheet "x"/],
                                   ['#vdiv&vout=5000', /vout=5000: Number is out of range\./]]) {
      const { context, page } = await freshPage(browser, server.url + fragment);
      await waitForText(page, ' Pi Attenuator ');
      await waitForText(page, 'Tolerance: 1%');
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 });
      const text = await page.$eval('#notice', (e) => e.textContent);
      assert.match(text, why, fragment);
      assert.match(text, /could not be opened/);
      assert.match((await screenText(page)).join('\n'), /Loss \(dB\)\s+3\.0/);
      await context.close();
    }
  });

  test('printing gives the screen and the worksheet as text', async () => {
    // A wide window, whose screen is wider than paper.
    const { context, page } = await freshPage(browser, server.url,
                                              { viewport: { width: 1280, height: 800 } });
    await waitingFor(page, 'worksheet');
    await page.waitForSelector('.xterm-screen canvas', { timeout: 5000 }).catch(() => {});
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const pdf = await page.pdf({ printBackground: true });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmor-print-'));
    const file = path.join(dir, 'velmor.pdf');
    fs.writeFileSync(file, pdf);
    const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
    // The whole screen on the paper: its title row's right end is there, and
    // no word runs past the page's edge.
    const boxes = execFileSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' });
    fs.rmSync(dir, { recursive: true, force: true });
    const pageWidth = Number(/<page width="([0-9.]+)"/.exec(boxes)[1]);
    const beyond = [...boxes.matchAll(/<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</g)]
        .filter((m) => Number(m[1]) > pageWidth).map((m) => m[2]);
    assert.deepEqual(beyond, [], 'words cut at the edge of the page');
    assert.match(text, /the Velmor developers/, 'the right end of the screen');
    assert.match(text, /F2-Style\s+F3-Options\s+F5-Quit/, 'the screen');
    assert.match(text, /R1\s+exact 292\.4 ohm, shown 294 ohm/, 'the worksheet as text');
    // WebGL is back for the screen afterwards.
    await page.waitForSelector('.xterm-screen canvas', { timeout: 5000 }).catch(() => {});
    await context.close();
  });

  test('each missing part is named, with what still works', async () => {
    const cases = [
      ['xterm.js', /xterm\.js\) could not be loaded/],
      ['velmor.js', /velmor\.js\) could not be loaded/],
      ['velmor.wasm', /velmor\.wasm\) could not be loaded or started/],
    ];
    for (const [file, message] of cases) {
      const { context, page } = await freshPage(browser, server.url, {
        beforeLoad: async (p) => {
          await p.setRequestInterception(true);
          p.on('request', (r) => (r.url().endsWith('/' + file) ? r.abort() : r.continue()));
        },
      });
      await page.waitForSelector('#problem:not([hidden])', { timeout: 10000 });
      assert.match(await page.$eval('#problem', (e) => e.textContent), message, file);
      assert.equal(await page.$eval('#screen', (e) => e.getBoundingClientRect().height), 0, file);
      await context.close();
    }
    // Storage turned off: it runs, and says the settings will not be kept.
    const { context, page } = await freshPage(browser, server.url, {
      storage: null,
      beforeLoad: (p) => p.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'localStorage', {
          get() { throw new DOMException('turned off', 'SecurityError'); },
        });
      }),
    });
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    assert.match(await page.$eval('#notice', (e) => e.textContent),
                 /storage is turned off.*last for this visit only.*Everything else works/);
    await press(page, 'y');
    await waitForText(page, ' Pi Attenuator ');
    await context.close();
  });

  test('a favicon of its own, no file named that is not shipped, no seams, small windows scroll', async () => {
    const refused = [];
    const { context, page } = await freshPage(browser, `${server.url}?renderer=dom`, {
      beforeLoad: (p) => p.on('response', (r) => {
        if (r.status() >= 400) refused.push(`${r.status()} ${r.url()}`);
      }),
    });
    await waitingFor(page, 'worksheet');
    assert.match(await page.$eval('link[rel="icon"]', (e) => e.href), /^data:image\/svg\+xml,/);
    assert.deepEqual(refused, []);
    for (const name of fs.readdirSync(siteDir).filter((n) => /\.(js|css|html)$/.test(n)))
      assert.ok(!fs.readFileSync(path.join(siteDir, name), 'utf8').includes('sourceMappingURL'), name);
    // The series resistor of the Pi worksheet: one run of background, no glyph.
    const body = await where(page, '17.4');
    const run = await page.evaluate((r) => {
      const b = window.velmor.terminal.buffer.active.getLine(r);
      const cells = [];
      for (let x = 0; x < 80; ++x) cells.push(b.getCell(x));
      return cells.filter((c) => c.getBgColor() === 0xffff55).map((c) => c.getChars() || ' ');
    }, body.row);
    assert.equal(run.join(''), '     ');
    // Below the screen's size the page scrolls, its top still on the page.
    await page.setViewport({ width: 280, height: 180 });
    await page.waitForFunction(() => window.innerWidth === 280);
    await new Promise((r) => setTimeout(r, 100));
    const m = await page.evaluate(() => {
      window.scrollTo(0, 0);
      const root = document.scrollingElement;
      return { top: document.getElementById('howto').getBoundingClientRect().top,
               screenLeft: document.querySelector('.xterm-screen').getBoundingClientRect().left,
               scrolls: root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth };
    });
    assert.ok(m.top >= 0 && m.screenLeft >= 0 && m.scrolls, JSON.stringify(m));
    // Narrower still, where the keys take three rows: they must not stand
    // over the screen, which then could only be seen through a slit.
    await page.setViewport({ width: 250, height: 180 });
    await page.waitForFunction(() => window.innerWidth === 250);
    await new Promise((r) => setTimeout(r, 100));
    const covered = await page.evaluate(() => {
      window.scrollTo(0, 0);
      const box = document.querySelector('.xterm-screen').getBoundingClientRect();
      const rows = [];
      for (let r = 1; r <= 25; ++r) {
        const y = box.top + (r - 0.5) * box.height / 25;
        const hit = y < window.innerHeight && document.elementFromPoint(box.left + box.width / 2, y);
        if (hit && !document.getElementById('screen').contains(hit)) rows.push(r);
      }
      return rows;
    });
    assert.deepEqual(covered, [], 'screen rows hidden under the keys');
    await context.close();
  });
});
