// The browser version's figures, measured side by side in one run (bench/web/run):
//   - time from navigation to the first presented frame, the game's first launch against
//     the empty SDL2 page built with the same toolchain (medians of interleaved cold starts,
//     each in a new browser profile);
//   - the .wasm's size, plain and gzipped;
//   - the bytes fetched before the first frame (as sent: gzipped where the server gzips);
//   - the CPU of the page's renderer process on a still home page (and on the empty page),
//     in % of one core.
// Prints a table; no figure is a pass or fail here.
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { buildDir, openProfile, startServer, waitForDump, clickObject } from '../../tests/web/harness.mjs';
import { craftStore, putStore } from '../../tests/web/store.mjs';

const runs = Number(process.env.FENNICK_BENCH_RUNS || 7);
const cpuSeconds = Number(process.env.FENNICK_BENCH_CPU_SECONDS || 10);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const { server, url } = await startServer();

async function firstFrame(path, options) {
  const p = await openProfile(options);
  try {
    const page = await p.context.newPage();
    await page.goto(url + path);
    await page.waitForFunction(() => performance.getEntriesByName('fennick-first-frame').length > 0,
      null, { timeout: 60000 });
    return await page.evaluate(() => {
      const first = performance.getEntriesByName('fennick-first-frame')[0].startTime;
      const nav = performance.getEntriesByType('navigation')[0];
      const before = performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first);
      return {
        ms: first,
        bytes: before.reduce((n, r) => n + r.transferSize, nav.transferSize),
        files: before.length + 1,
      };
    });
  } finally {
    await p.close();
  }
}

// CPU seconds of the renderer processes, from the browser's own process list.
async function rendererCpu(context) {
  const browser = context.browser();
  const session = browser ? await browser.newBrowserCDPSession() : await context.newCDPSession(context.pages()[0]);
  const info = await session.send('SystemInfo.getProcessInfo');
  return info.processInfo.filter((p) => p.type === 'renderer').reduce((n, p) => n + p.cpuTime, 0);
}

async function idleCpu(path, prepare, store) {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    if (store) await putStore(page, url, store);
    await page.goto(url + path);
    await page.waitForFunction(() => performance.getEntriesByName('fennick-first-frame').length > 0,
      null, { timeout: 60000 });
    if (prepare) await prepare(page);
    await page.waitForTimeout(3000);
    const session = await p.context.newCDPSession(page);
    await session.send('Performance.enable');
    const metric = async () => {
      const m = (await session.send('Performance.getMetrics')).metrics;
      return m.find((x) => x.name === 'TaskDuration').value;
    };
    let cpu0 = null;
    try {
      cpu0 = await rendererCpu(p.context);
    } catch {}
    const task0 = await metric();
    const t0 = Date.now();
    await page.waitForTimeout(cpuSeconds * 1000);
    const wall = (Date.now() - t0) / 1000;
    const task = (await metric()) - task0;
    let cpu = null;
    if (cpu0 !== null) cpu = (await rendererCpu(p.context)) - cpu0;
    return { mainThread: (100 * task) / wall, process: cpu === null ? null : (100 * cpu) / wall };
  } finally {
    await p.close();
  }
}

const empty = [];
const game = [];
for (let i = 0; i < runs; ++i) {
  empty.push(await firstFrame('bench/empty.html'));
  game.push(await firstFrame(''));
}
// On a phone (Chromium's emulation, ratio 3, 800x360): the first visit, then a later one
// started from the service worker's cache (bytes the network sent for it).
const phoneOptions = { viewport: { width: 800, height: 360 }, deviceScaleFactor: 3, context: { isMobile: true, hasTouch: true } };
const phoneFirst = await firstFrame('?fullscreen=off', phoneOptions);
const phoneLater = await (async () => {
  const p = await openProfile(phoneOptions);
  try {
    const page = await p.context.newPage();
    await page.goto(url + '?fullscreen=off');
    await page.waitForFunction(() => performance.getEntriesByName('fennick-first-frame').length > 0, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const k = (await caches.keys()).find((n) => n === 'fennick-' + window.fennick.version);
      return k && (await (await caches.open(k)).keys()).length > 100;
    }, null, { timeout: 60000, polling: 250 });
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('fennick-first-frame').length > 0, null, { timeout: 60000 });
    return await page.evaluate(() => {
      const first = performance.getEntriesByName('fennick-first-frame')[0].startTime;
      const nav = performance.getEntriesByType('navigation')[0];
      const all = performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first);
      return { ms: first, bytes: all.reduce((n, r) => n + r.transferSize, nav.transferSize) };
    });
  } finally {
    await p.close();
  }
})();
const wasm = statSync(join(buildDir, 'fennick-solitaire.wasm')).size;
const wasmGz = statSync(join(buildDir, 'fennick-solitaire.wasm.gz')).size;
const toHome = async (page) => {
  await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
  await waitForDump(page, (d) => d.page === 'HomePage');
};
const homeCpu = await idleCpu('', toHome);
// A returning player whose settings have the music off (the crafted store's settings).
const quietCpu = await idleCpu('', (page) => waitForDump(page, (d) => d.page === 'HomePage'), craftStore({}));
const emptyCpu = await idleCpu('bench/empty.html');
server.close();

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const ms = (xs) => median(xs.map((r) => r.ms)).toFixed(0) + ' ms';
const pct = (x) => (x === null ? 'n/a' : x.toFixed(2) + ' %');
const rows = [
  ['first frame, empty SDL2 page (median of ' + runs + ')', ms(empty)],
  ['first frame, the game (first launch, median of ' + runs + ')', ms(game)],
  ['ratio game / empty (target <= 1.5)', (median(game.map((r) => r.ms)) / median(empty.map((r) => r.ms))).toFixed(2)],
  ['.wasm', mb(wasm)],
  ['.wasm gzipped (target <= 2.0 MB)', mb(wasmGz)],
  ['bytes fetched before the first frame (target <= 3 MB)', mb(median(game.map((r) => r.bytes))) +
    ` in ${median(game.map((r) => r.files))} files`],
  ['bytes fetched before the first frame, empty page', mb(median(empty.map((r) => r.bytes)))],
  ['phone, first visit: first frame / bytes before it', `${phoneFirst.ms.toFixed(0)} ms / ${mb(phoneFirst.bytes)}`],
  ['phone, later visit (from the cache): first frame / network bytes', `${phoneLater.ms.toFixed(0)} ms / ${mb(phoneLater.bytes)}`],
  ['renderer CPU, still home page (target <= 2 %)', pct(homeCpu.process) + ' (main thread ' + pct(homeCpu.mainThread) + ')'],
  ['renderer CPU, still home page, music off', pct(quietCpu.process) + ' (main thread ' + pct(quietCpu.mainThread) + ')'],
  ['renderer CPU, empty page', pct(emptyCpu.process) + ' (main thread ' + pct(emptyCpu.mainThread) + ')'],
];
const width = Math.max(...rows.map((r) => r[0].length));
for (const [k, v] of rows) console.log(k.padEnd(width + 2) + v);
