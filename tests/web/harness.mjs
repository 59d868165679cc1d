// What the browser test and the browser figures share: the site served from
// 127.0.0.1 by a small server of their own, Debian's chromium headless, and
// the screen read through xterm.js's buffer.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = path.resolve(here, '..', '..', process.env.VELMOR_SITE || 'build-web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png',
};

// A plain static server: no special headers, as any host would serve the site.
export async function serve(dir = siteDir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// How many times longer than on a quick machine a wait may take: the one time
// factor of all the tests, the positive number in $VELMOR_TEST_TIME_FACTOR
// (below 1000), else 1; the end-to-end tests read the same variable.
export const timeFactor = (() => {
  const text = process.env.VELMOR_TEST_TIME_FACTOR;
  const value = text === undefined || text.trim() === '' ? NaN : Number(text);
  return Number.isFinite(value) && value > 0 && value < 1000 ? value : 1;
})();

// A deadline of ms milliseconds on a quick machine, stretched by the factor.
export function scaled(ms) {
  return Math.round(ms * timeFactor);
}

export async function launch() {
  const args = ['--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 1024, height: 640 },
  });
}

// The screen as 25 lines of text.
export function screenText(page) {
  return page.evaluate(() => {
    const buffer = window.velmor.terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < 25; ++y) lines.push(buffer.getLine(y).translateToString(true));
    return lines;
  });
}

// Where a text stands on the screen, columns and rows from 1.
export async function where(page, text) {
  const lines = await screenText(page);
  for (let row = 0; row < lines.length; ++row) {
    const col = lines[row].indexOf(text);
    if (col >= 0) return { col: col + 1, row: row + 1 };
  }
  assert.fail(`"${text}" is not on the screen:\n${lines.join('\n')}`);
}

// The colours of one cell as 0xRRGGBB numbers.
export function cellColours(page, col, row) {
  return page.evaluate((x, y) => {
    const cell = window.velmor.terminal.buffer.active.getLine(y - 1).getCell(x - 1);
    return { fg: cell.getFgColor(), bg: cell.getBgColor(), rgb: cell.isFgRGB() && cell.isBgRGB() };
  }, col, row);
}

// Waits until the screen holds the text, failing after the deadline with the
// screen as it stood.
export async function waitForText(page, text, timeout = scaled(10000)) {
  try {
    await page.waitForFunction((t) => {
      const v = window.velmor && window.velmor.terminal;
      if (!v) return false;
      const buffer = v.buffer.active;
      for (let y = 0; y < 25; ++y)
        if (buffer.getLine(y).translateToString(true).includes(t)) return true;
      return false;
    }, { timeout, polling: 'raf' }, text);
  } catch (e) {
    const lines = await screenText(page).catch(() => ['(no screen)']);
    throw new Error(`"${text}" not on the screen within ${timeout} ms:\n${lines.join('\n')}`);
  }
}

// Waits until one text has left the screen and another stands on it.
export async function waitForChange(page, gone, shown, timeout = scaled(10000)) {
  await page.waitForFunction((g, t) => {
    const b = window.velmor.terminal.buffer.active;
    const text = Array.from({ length: 25 }, (_, y) => b.getLine(y).translateToString()).join('\n');
    return !text.includes(g) && text.includes(t);
  }, { timeout, polling: 'raf' }, gone, shown);
}

// Types into the terminal as a user would (puppeteer key names).
export async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}
