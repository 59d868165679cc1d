// `make bench`, the browser side: what the site costs to fetch, how soon the
// first frame stands, and how soon a typed key shows. Fails only when a
// figure cannot be taken.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, press, scaled, serve, siteDir, waitForText } from './harness.mjs';

const Starts = 7;
const Keys = 50;
const KeyPauseMs = 50;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const gzipSize = (file) => zlib.gzipSync(fs.readFileSync(path.join(siteDir, file))).length;

// What index.html fetches, by name in the site.
const siteFiles = ['index.html', 'xterm.css', 'velmor_page.css', 'xterm.js', 'addon-webgl.js',
                   'velmor.js', 'velmor_page.js', 'velmor.wasm'];

const rows = [];
function row(figure, measured, goal = '', pass = null) {
  rows.push([figure, measured, goal, pass === null ? '' : pass ? 'PASS' : 'FAIL']);
}

const site = siteFiles.reduce((sum, f) => sum + gzipSize(f), 0);
row('Web: site transfer size (gzip)', `${(site / 1024).toFixed(1)} KB`, '<= 600 KB',
    site <= 600 * 1024);
row('  of which velmor.wasm', `${(gzipSize('velmor.wasm') / 1024).toFixed(1)} KB`);
row('  of which xterm.js', `${(gzipSize('xterm.js') / 1024).toFixed(1)} KB`);
row('  of which its WebGL renderer', `${(gzipSize('addon-webgl.js') / 1024).toFixed(1)} KB`);
row('Web: velmor-single.html (gzip)', `${(gzipSize('velmor-single.html') / 1024).toFixed(1)} KB`);

const server = await serve();
const browser = await launch();
try {
  const firstFrames = [];
  for (let i = 0; i < Starts; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForText(page, 'Do you have a color monitor (Y/N)?');
    firstFrames.push(await page.evaluate(
        () => performance.getEntriesByName('velmor-first-frame')[0].startTime));
    if (i === Starts - 1) {
      await press(page, 'y');
      await waitForText(page, ' Pi Attenuator ');
      // From the key's event to xterm.js's rendering of the frame it caused.
      // Also to the frame's bytes parsed by xterm.js: the program's own share,
      // the rest is the wait for the browser's next animation frame.
      await page.evaluate(() => {
        window.keyFrames = [];
        window.keyParsed = [];
        let typedAt = null;
        let parsed = false;
        window.addEventListener('keydown', (e) => {
          typedAt = e.timeStamp;
          parsed = false;
        }, true);
        window.velmor.terminal.onWriteParsed(() => {
          if (typedAt === null || parsed) return;
          window.keyParsed.push(performance.now() - typedAt);
          parsed = true;
        });
        window.velmor.terminal.onRender(() => {
          if (typedAt === null) return;
          window.keyFrames.push(performance.now() - typedAt);
          typedAt = null;
        });
      });
      for (let k = 0; k < Keys; ++k) {
        // At a fast typist's pace (20 keys a second), not one on the heels of
        // the last frame, whose drawing may still hold the page.
        await new Promise((resolve) => setTimeout(resolve, KeyPauseMs));
        await press(page, k % 2 === 0 ? '5' : 'Backspace');
        await page.waitForFunction((n) => window.keyFrames.length === n, { timeout: scaled(5000) },
                                   k + 1);
      }
      const keyFrames = await page.evaluate(() => window.keyFrames);
      const keyParsed = await page.evaluate(() => window.keyParsed);
      const first = median(firstFrames);
      row('Web: navigation to first full frame', `${first.toFixed(0)} ms ` +
          `(${Math.min(...firstFrames).toFixed(0)}-${Math.max(...firstFrames).toFixed(0)})`,
          '<= 1000 ms', first <= 1000);
      const key = median(keyFrames);
      row('Web: typed key to its frame', `${key.toFixed(1)} ms ` +
          `(${Math.min(...keyFrames).toFixed(1)}-${Math.max(...keyFrames).toFixed(1)})`,
          '<= 16 ms', key <= 16);
      row('  of which until the frame is parsed', `${median(keyParsed).toFixed(1)} ms ` +
          `(${Math.min(...keyParsed).toFixed(1)}-${Math.max(...keyParsed).toFixed(1)})`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const widths = [40, 26, 22, 6];
console.log();
for (const r of rows) console.log(r.map((c, i) => String(c).padEnd(widths[i])).join(' ').trimEnd());
console.log(`(web: headless chromium; first frame median of ${Starts} fresh starts, ` +
            `key to frame median of ${Keys} keys ${KeyPauseMs} ms apart)`);
