// The picture of the page in README: a calculation on the Pi worksheet,
// taken by headless chromium. Usage (after make web):
//   node scripts/web-screenshot.mjs docs/velmor-web.png
import { launch, press, serve, waitForText } from '../tests/web/harness.mjs';

const out = process.argv[2] || 'docs/velmor-web.png';
const server = await serve();
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 600 });
  await page.goto(server.url);
  await waitForText(page, 'Do you have a color monitor (Y/N)?');
  await press(page, 'y');
  await waitForText(page, ' Pi Attenuator ');
  await press(page, '1', '0', 'Enter');
  await waitForText(page, '95.3');
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  await server.close();
}
