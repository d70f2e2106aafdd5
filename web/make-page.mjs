// Lays out the browser build (run by the build, cmake/Web.cmake): node make-page.mjs SRC OUT.
// Copies web/page/ and assets/ into OUT and writes OUT/files.json, the list the page works
// from: every asset with its size (and a picture's width and height, which the game reads
// from the file's head long before it draws it), the ones the game opens before its first
// frame can be drawn, and the build's version. Text files also get a gzipped twin for the
// server.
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
// Licence texts and the desktop's icons are not the game's to read.
const shipped = (path) => !path.endsWith('LICENSE-LiberationSans.txt') && !path.startsWith('Icons/');

const compressible = /\.(html|js|mjs|json|wasm|ttf|txt|webmanifest|css)$/;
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
for (const name of readdirSync(pageDir).sort()) {
  const bytes = readFileSync(join(pageDir, name));
  version.update(name).update(bytes);
  put(join(out, name), bytes);
}

const list = {
  version: version.digest('hex').slice(0, 16),
  wasmSize: statSync(join(out, 'fennick-solitaire.wasm')).size,
  files,
};
put(join(out, 'files.json'), Buffer.from(JSON.stringify(list)));
if (!existsSync(join(out, 'index.html'))) throw new Error('web/page has no index.html');
