// Lays out the browser build (run by the build, cmake/Web.cmake): node make-page.mjs SRC OUT.
// Copies web/page/ and assets/ into OUT and writes OUT/files.json, the list the page works
// from: every asset with its size (and a picture's head, which holds the size the game
// reads long before it draws it), the ones the game reads at its start, and the build's
// version, which index.html and sw.js also get. Text files and QOI pictures also get a
// gzipped twin for the server.
import { createHash } from 'node:crypto';
import {
  copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';

const [src, out] = process.argv.slice(2);
const assetsSrc = join(src, 'assets');

function walk(dir) {
  const found = [];
  for (const name of readdirSync(dir).sort()) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) found.push(...walk(p));
    else found.push(p);
  }
  return found;
}

// The game reads these whole at start-up, before the page could fetch anything for it.
const atStart = (path) => path.startsWith('Fonts/') || path === 'Packed/index.txt';
// Licence texts and the desktop's icons are not the game's to read, nor the source pictures
// the packed textures are made from, nor the copies scaled ahead for the desktop's software
// drawing (a page draws with WebGL).
const shipped = (path) => !path.endsWith('LICENSE-LiberationSans.txt') && !path.startsWith('Icons/') &&
  !path.startsWith('Textures/') && !/@\d+x\d+[.]/.test(path);

// QOI pictures are stored, not compressed: gzipped they are smaller than PNG.
const compressible = /\.(html|js|mjs|json|wasm|ttf|txt|webmanifest|css|qoi)$/;
function put(file, bytes) {
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, bytes);
  if (compressible.test(file)) {
    const gz = gzipSync(bytes, { level: 9 });
    if (gz.length < bytes.length) writeFileSync(file + '.gz', gz);
    else rmSync(file + '.gz', { force: true });
  }
}

const version = createHash('sha256');
const files = [];
rmSync(join(out, 'assets'), { recursive: true, force: true });
for (const file of walk(assetsSrc)) {
  const path = relative(assetsSrc, file).split('\\').join('/');
  if (!shipped(path)) continue;
  const bytes = readFileSync(file);
  put(join(out, 'assets', path), bytes);
  version.update(path).update(bytes);
  const entry = { path, size: bytes.length };
  if (path.endsWith('.png') && bytes.length >= 24) entry.head = bytes.subarray(0, 24).toString('base64');
  if (atStart(path)) entry.start = true;
  files.push(entry);
}

for (const name of ['fennick-solitaire.js', 'fennick-solitaire.wasm']) {
  const bytes = readFileSync(join(out, name));
  version.update(name).update(bytes);
  if (compressible.test(name)) writeFileSync(join(out, name + '.gz'), gzipSync(bytes, { level: 9 }));
}
const pageDir = join(src, 'web', 'page');
const pageFiles = readdirSync(pageDir).sort();
const pages = new Map();
for (const name of pageFiles) {
  const bytes = readFileSync(join(pageDir, name));
  version.update(name).update(bytes);
  pages.set(name, bytes);
}
const build = version.digest('hex').slice(0, 16);

const list = {
  version: build,
  wasmSize: statSync(join(out, 'fennick-solitaire.wasm')).size,
  files,
};
put(join(out, 'files.json'), Buffer.from(JSON.stringify(list)));
// The page and its service worker carry the build's version; the worker also the list of
// every file it keeps for playing offline.
const offline = ['index.html', 'fennick-solitaire.js', 'fennick-solitaire.wasm', 'files.json',
  ...pageFiles.filter((n) => n !== 'index.html' && n !== 'sw.js'),
  ...files.map((f) => 'assets/' + f.path)];
for (const [name, bytes] of pages) {
  let text = bytes;
  if (name === 'index.html' || name === 'sw.js') {
    text = Buffer.from(bytes.toString('utf8').split('@VERSION@').join(build)
      .split('@FILES@').join(JSON.stringify(offline)));
  }
  put(join(out, name), text);
}
if (!existsSync(join(out, 'index.html'))) throw new Error('web/page has no index.html');
