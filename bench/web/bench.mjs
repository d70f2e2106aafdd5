// The browser version's figures, measured side by side in one run (bench/web/run):
//   - time from navigation to the first presented frame, the game's first launch against
//     the empty SDL2 page built with the same toolchain (medians of interleaved cold starts,
//     each in a new browser profile);
//   - the .wasm's size, plain and gzipped;
//   - the bytes fetched before the first frame (as sent: gzipped where the server gzips);
//   - the CPU of the page's renderer process on the home page (and on the empty page), in % of
//     one core: sampled each second, over all seconds and over the still ones (those in which
//     no frame was drawn; the home page's buttons wiggle for a moment every few seconds).
// Prints a table; no figure is a pass or fail here.
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { buildDir, openProfile, startServer, waitForDump, clickObject } from '../../tests/web/harness.mjs';
import { craftStore, putStore } from '../../tests/web/store.mjs';

const runs = Number(process.env.FENNICK_BENCH_RUNS || 7);
const cpuSeconds = Number(process.env.FENNICK_BENCH_CPU_SECONDS || 20);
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

// The page's CPU while it sits on a screen, sampled each second for `cpuSeconds`: over all of
// them, and over the still ones alone (no frame drawn in that second: the home page's buttons
// wiggle now and then, and those seconds draw at the display's rate).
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
    const sample = async () => {
      const m = (await session.send('Performance.getMetrics')).metrics;
      let cpu = null;
      try {
        cpu = await rendererCpu(p.context);
      } catch {}
      return {
        at: Date.now() / 1000,
        task: m.find((x) => x.name === 'TaskDuration').value,
        cpu,
        draws: await page.evaluate(() => (window.fennick ? window.fennick.draws : 0)),
      };
    };
    const all = { wall: 0, task: 0, cpu: 0 };
    const still = { wall: 0, task: 0, cpu: 0, seconds: 0 };
    let last = await sample();
    for (let i = 0; i < cpuSeconds; ++i) {
      await page.waitForTimeout(1000);
      const now = await sample();
      const d = { wall: now.at - last.at, task: now.task - last.task, cpu: now.cpu === null ? 0 : now.cpu - last.cpu };
      for (const k of ['wall', 'task', 'cpu']) all[k] += d[k];
      if (now.draws === last.draws) {
        for (const k of ['wall', 'task', 'cpu']) still[k] += d[k];
        still.seconds++;
      }
      last = now;
    }
    const pct = (x, wall) => (wall > 0 ? (100 * x) / wall : null);
    const hasCpu = last.cpu !== null;
    return {
      mainThread: pct(all.task, all.wall),
      process: hasCpu ? pct(all.cpu, all.wall) : null,
      stillMainThread: pct(still.task, still.wall),
      stillProcess: hasCpu ? pct(still.cpu, still.wall) : null,
      stillSeconds: still.seconds,
    };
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
// A returning player whose settings have the music off.
const quietCpu = await idleCpu('', (page) => waitForDump(page, (d) => d.page === 'HomePage'),
  craftStore({ settings: { IsMusic: 'false' } }));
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
  ...cpuRows('home page, music on', homeCpu),
  ...cpuRows('home page, music off', quietCpu),
  ...cpuRows('empty page', emptyCpu),
];
function cpuRows(what, c) {
  return [
    [`renderer CPU, ${what}, all ${cpuSeconds} s`, pct(c.process) + ' (main thread ' + pct(c.mainThread) + ')'],
    [`renderer CPU, ${what}, its still seconds (target <= 2 %)`, pct(c.stillProcess) +
      ' (main thread ' + pct(c.stillMainThread) + `; ${c.stillSeconds} of ${cpuSeconds} s drew nothing)`],
  ];
}
const width = Math.max(...rows.map((r) => r[0].length));
for (const [k, v] of rows) console.log(k.padEnd(width + 2) + v);
