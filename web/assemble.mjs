// Puts the site together: build-web/index.html with its files beside it, and
// build-web/velmor-single.html with everything inlined, for file://.
// Usage: node web/assemble.mjs WASM_BUILD_DIR SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);
const [wasmDir, siteDir] = process.argv.slice(2);
if (!wasmDir || !siteDir) {
  console.error('usage: node web/assemble.mjs WASM_BUILD_DIR SITE_DIR');
  process.exit(2);
}

const xterm = path.join(root, 'node_modules', '@xterm', 'xterm');
const webgl = path.join(root, 'node_modules', '@xterm', 'addon-webgl');
// Name in the site, and where it comes from.
const styles = [
  ['xterm.css', path.join(xterm, 'css', 'xterm.css')],
  ['velmor_page.css', path.join(here, 'page', 'velmor_page.css')],
];
const scripts = (program) => [
  ['xterm.js', path.join(xterm, 'lib', 'xterm.js')],
  ['addon-webgl.js', path.join(webgl, 'lib', 'addon-webgl.js')],
  ['velmor.js', path.join(wasmDir, program)],
  ['velmor_page.js', path.join(here, 'page', 'velmor_page.js')],
];
// The version is the native project's, from its one place.
const version = /^project\(velmor VERSION ([0-9.]+)/m.exec(
    fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8'));
if (!version) {
  console.error('no version in CMakeLists.txt');
  process.exit(1);
}
// The icon, the Pi schematic, inlined so that the single file has it too.
const favicon = 'data:image/svg+xml,' +
    encodeURIComponent(fs.readFileSync(path.join(here, 'page', 'favicon.svg'), 'utf8').trim());
const template = fs.readFileSync(path.join(here, 'page', 'index.html'), 'utf8')
                     .replaceAll('@VELMOR_VERSION@', version[1])
                     .replace('@VELMOR_FAVICON@', favicon);

// The packages' source-map comments name files the site does not ship.
const withoutMaps = (text) => text.replace(/^\/\/# sourceMappingURL=.*$/gm, '');
const readShipped = (from) => withoutMaps(fs.readFileSync(from, 'utf8'));

function page(styleTags, scriptTags) {
  return template.replace('<!-- styles -->', styleTags).replace('<!-- scripts -->', scriptTags);
}

// Inlined text must not end its element early.
const inline = (text, tag) => text.replace(new RegExp('</' + tag, 'gi'), '<\\/' + tag);

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
for (const [name, from] of [...styles, ...scripts('velmor.js')])
  fs.writeFileSync(path.join(siteDir, name), readShipped(from));
fs.copyFileSync(path.join(wasmDir, 'velmor.wasm'), path.join(siteDir, 'velmor.wasm'));
fs.writeFileSync(path.join(siteDir, 'index.html'), page(
  styles.map(([name]) => `<link rel="stylesheet" href="${name}">`).join('\n'),
  scripts('velmor.js').map(([name]) => `<script src="${name}"></script>`).join('\n')));

fs.writeFileSync(path.join(siteDir, 'velmor-single.html'), page(
  styles.map(([, from]) => `<style>\n${inline(readShipped(from), 'style')}</style>`)
      .join('\n'),
  scripts('velmor-single.js')
      .map(([, from]) => `<script>\n${inline(readShipped(from), 'script')}</script>`)
      .join('\n')));
