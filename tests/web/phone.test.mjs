// The game on a phone's browser, in Chromium's phone emulation (touch, a device pixel ratio
// of 3, 800x360 landscape and 360x800 upright): touches with finger drift, a drag and a
// double tap by finger, the help flicked, the upright prompt, the back gesture, the safe
// area, the web app manifest and service worker, offline play, and a new build.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync, mkdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  buildDir, dump, openGame, openProfile, pagePoint, shot, startServer, waitForDump,
} from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server.close());

const phone = (width = 800, height = 360) => openProfile({
  viewport: { width, height }, deviceScaleFactor: 3, context: { isMobile: true, hasTouch: true },
});

// A finger on the canvas: down at the first design point, through the others, up at the
// last; `drift` adds CSS pixels of wobble between down and up.
async function finger(page, points, { drift = 0, stepMs = 16 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const at = [];
  for (const [x, y] of points) at.push(await pagePoint(page, x, y));
  const send = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
  });
  await send('touchStart', at[0]);
  let last = at[0];
  if (drift) {
    for (const k of [0.5, 1]) {
      last = { x: at[0].x + drift * k, y: at[0].y };
      await page.waitForTimeout(stepMs);
      await send('touchMove', last);
    }
  }
  for (const p of at.slice(1)) {
    const steps = 8;
    for (let i = 1; i <= steps; ++i) {
      last = { x: last.x + (p.x - last.x) / (steps - i + 1), y: last.y + (p.y - last.y) / (steps - i + 1) };
      await page.waitForTimeout(stepMs);
      await send('touchMove', last);
    }
  }
  await page.waitForTimeout(stepMs);
  await send('touchEnd');
  await cdp.detach();
}

function centre(d, pattern) {
  const found = d.objects.filter((o) => pattern.test(o.path) && o.rect);
  assert.equal(found.length, 1, `one object matches ${pattern}: ${found.map((o) => o.path)}`);
  const [x0, y0, x1, y1] = found[0].rect;
  return [(x0 + x1) / 2, (y0 + y1) / 2];
}

async function tapObject(page, pattern, options) {
  await finger(page, [centre(await dump(page), pattern)], options);
}

// Waits until the service worker holds the whole build `version`.
async function waitForCache(page, version) {
  const end = Date.now() + 60000;
  for (;;) {
    const n = await page.evaluate(async (v) => {
      if (!(await caches.keys()).includes('fennick-' + v)) return 0;
      return (await (await caches.open('fennick-' + v)).keys()).length;
    }, version);
    if (n > 100) return n;
    if (Date.now() > end) throw new Error(`the worker's cache of ${version} holds ${n} files`);
    await page.waitForTimeout(200);
  }
}

async function toHome(page) {
  await tapObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
  return waitForDump(page, (d) => d.page === 'HomePage' && d.pops.length === 0);
}

async function newGame(page) {
  await tapObject(page, /^HomePage\/bg\/btnNewGame\/_buttonGo$/);
  await waitForDump(page, (d) => d.pops.includes('ModeSelectPop'));
  await tapObject(page, /^ModeSelectPop\/bg\/btnScoreModeNoScore\/_buttonGo$/);
  await waitForDump(page, (d) => d.page === 'GamePage');
  await finger(page, [[0, 0]]); // the first game's tip
  return waitForDump(page, (d) => d.game && d.game.state === 'Playing' && !d.game.busy, 15000);
}

test('touch: 5 and 15 px of finger drift are taps (8 dp at a ratio of 3), 90 px is not; a drag and a double tap by finger', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=4&fullscreen=off');
    let d = await dump(page);
    assert.equal(d.screen.dpi, 480);
    assert.deepEqual([d.screen.width, d.screen.height], [2400, 1080]);
    await shot(page, 'phone-first-launch');
    await toHome(page);
    await shot(page, 'phone-home');
    d = await newGame(page);
    // A tap on a face-up card lifts its run; the finger may drift within 8 dp (24 pixels at
    // a ratio of 3) and it stays a tap. Farther, it is a drag, and the run goes home.
    const card = d.game.columns.map((c) => c.at(-1)).find((c) => c && !c.back);
    for (const [cssDrift, tap] of [[5 / 3, true], [15 / 3, true], [30, false]]) {
      await finger(page, [[card.x, card.y]], { drift: cssDrift });
      await page.waitForTimeout(500);
      d = await dump(page);
      assert.equal((d.game.selection || []).length > 0, tap,
        `${Math.round(cssDrift * 3)} px of drift ${tap ? 'is' : 'is not'} a tap`);
      if (tap) {
        // A tap on the table below its own column puts the run back.
        await finger(page, [[card.x, -150]]);
        d = await waitForDump(page, (x) => !(x.game.selection || []).length && !x.game.busy);
      }
    }
    const move = (g, skip) => {
      for (let a = 0; a < 10; ++a) for (let b = 0; b < 10; ++b) {
        const from = g.columns[a].at(-1);
        const to = g.columns[b].at(-1);
        if (a !== b && from && to && !from.back && !to.back && to.rank === from.rank + 1 && !skip.includes(a))
          return { a, b, from, to };
      }
      return null;
    };
    for (const gesture of ['drag', 'double tap']) {
      let m = move(d.game, []);
      while (!m) {
        const stock = d.game.stock.length;
        await finger(page, [[275, 163]]);
        d = await waitForDump(page, (x) => x.game.stock.length === stock - 10 && !x.game.busy);
        m = move(d.game, []);
      }
      const steps = d.game.steps;
      if (gesture === 'drag') {
        await finger(page, [[m.from.x, m.from.y], [m.to.x, m.to.y - 20]]);
      } else {
        await finger(page, [[m.from.x, m.from.y]]);
        await page.waitForTimeout(90);
        await finger(page, [[m.from.x, m.from.y]]);
      }
      d = await waitForDump(page, (x) => x.game.steps === steps + 1 && !x.game.busy, 5000);
      if (gesture === 'drag') assert.equal(d.game.columns[m.b].at(-1).rank, m.from.rank, 'the card went onto the target');
      await page.waitForTimeout(400);
      d = await dump(page);
    }
    await shot(page, 'phone-table');
    // A phone offers no keyboard shortcuts: a key (say of a keyboard paired to it) does
    // nothing.
    for (const key of ['p', 'h', 'Space', '1']) await page.keyboard.press(key);
    await page.waitForTimeout(400);
    d = await dump(page);
    assert.deepEqual(d.pops, [], 'no key opened the pause');
    assert.ok(!d.game.hint && !(d.game.selection || []).length, 'no key hinted or lifted a run');
  } finally {
    await p.close();
  }
});

test('the help scrolls by a flick', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'fullscreen=off');
    const d = await dump(page);
    const tops = (x) => x.objects.filter((o) => /^HelpPop\/.*PartOnetext$/.test(o.path) && o.rect).map((o) => o.rect[3]);
    const before = Math.max(...tops(d));
    assert.ok(!d.objects.some((o) => /PartTwotext$/.test(o.path)), 'the rules list no keys');
    await finger(page, [[0, 10], [0, 140]], { stepMs: 8 });
    await page.waitForTimeout(1200);
    const after = Math.max(...tops(await dump(page)));
    assert.ok(after > before + 40, `the help's content moved up: ${before} -> ${after}`);
    await shot(page, 'phone-help-flicked');
  } finally {
    await p.close();
  }
});

test('upright: a prompt over the dimmed game, whose clock stops; turned back, it goes on', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=6&fullscreen=off');
    await toHome(page);
    let d = await newGame(page);
    await page.waitForTimeout(1500);
    await page.setViewportSize({ width: 360, height: 800 });
    await page.waitForFunction(() => document.body.classList.contains('portrait'));
    assert.equal(await page.isVisible('#turn'), true);
    assert.match(await page.textContent('#turn'), /Turn your phone/);
    await page.waitForTimeout(300);
    const held = (await dump(page)).game.clock;
    await shot(page, 'phone-upright-prompt');
    await page.waitForTimeout(2200);
    d = await dump(page);
    assert.equal(d.game.clock, held, 'the clock stands still');
    await page.setViewportSize({ width: 800, height: 360 });
    await page.waitForFunction(() => !document.body.classList.contains('portrait'));
    d = await waitForDump(page, (x) => x.game.clock !== held, 4000);
    assert.equal(d.game.state, 'Playing');
    assert.equal(await page.isVisible('#turn'), false);
    await shot(page, 'phone-turned-back');
  } finally {
    await p.close();
  }
});

test('the back gesture closes a pop-up, then opens the pause menu; the page stays', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=2&fullscreen=off');
    await toHome(page);
    const address = page.url();
    await tapObject(page, /^HomePage\/bg\/btnSetting\/_buttonGo$/);
    let d = await waitForDump(page, (x) => x.pops.length === 1);
    const pop = d.pops[0];
    await page.goBack();
    d = await waitForDump(page, (x) => !x.pops.includes(pop));
    assert.equal(page.url(), address);
    await newGame(page);
    await page.goBack();
    d = await waitForDump(page, (x) => x.pops.includes('PausePop'));
    await page.goBack();
    d = await waitForDump(page, (x) => !x.pops.includes('PausePop'));
    assert.equal(page.url(), address, 'still the game\'s page');
    assert.equal(await page.evaluate(() => window.fennick.state), 'running');
  } finally {
    await p.close();
  }
});

test('safe-area insets keep every button clear, and the dump reports them', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=3&fullscreen=off&insets=44,0,44,21');
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    });
    assert.deepEqual(box, [44, 0, 756, 339]);
    let d = await dump(page);
    assert.deepEqual(d.screen.insets, { left: 132, top: 0, right: 132, bottom: 63 });
    const clear = async (x) => {
      for (const o of x.objects.filter((k) => /_buttonGo$/.test(k.path) && k.rect)) {
        const a = await pagePoint(page, o.rect[0], o.rect[3]);
        const b = await pagePoint(page, o.rect[2], o.rect[1]);
        assert.ok(a.x >= 44 - 0.5 && b.x <= 756 + 0.5 && a.y >= -0.5 && b.y <= 339 + 0.5,
          `${o.path} lies in the safe area: ${[a.x, a.y, b.x, b.y]}`);
      }
    };
    await toHome(page);
    await clear(await dump(page));
    await shot(page, 'phone-insets-home');
    d = await newGame(page);
    await clear(d);
    await shot(page, 'phone-insets-table');
  } finally {
    await p.close();
  }
});

test('installable: the manifest, a service worker that serves offline, a reload offline continues the game', async () => {
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=8&fullscreen=off');
    const manifest = JSON.parse(readFileSync(join(buildDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Fennick Solitaire');
    assert.equal(manifest.short_name, 'Fennick');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(manifest.theme_color && manifest.background_color);
    const sizes = manifest.icons.map((i) => `${i.sizes}:${i.purpose}`);
    assert.deepEqual(sizes.sort(), ['192x192:any', '512x512:any', '512x512:maskable']);
    const cdp = await p.context.newCDPSession(page);
    const parsed = await cdp.send('Page.getAppManifest');
    assert.deepEqual(parsed.errors, [], 'the manifest parses');
    // The worker caches the whole build after the first frame.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitForCache(page, await page.evaluate(() => window.fennick.version));
    await toHome(page);
    let d = await newGame(page);
    await tapObject(page, /^GamePage\/BackContainer\/bg\/btnPause\/_buttonGo$/);
    await waitForDump(page, (x) => x.pops.includes('PausePop'));
    await tapObject(page, /^PausePop\/.*btnSaveAndExit\/_buttonGo$/);
    await waitForDump(page, (x) => x.page === 'HomePage');
    const saved = JSON.stringify(d.game.columns);
    await page.waitForFunction(() => window.fennick.lastSync > 0);
    let installable = null;
    try {
      installable = await cdp.send('Page.getInstallabilityErrors');
    } catch {}
    if (installable) assert.deepEqual(installable.installabilityErrors, [], 'Chromium would install it');

    await p.context.setOffline(true);
    await page.reload();
    await openGame(page, url, '', { navigate: false });
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served by the worker');
    d = await dump(page);
    assert.equal(d.page, 'HomePage');
    await shot(page, 'phone-offline-home');
    await tapObject(page, /^HomePage\/bg\/btnContinue\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
    assert.equal(JSON.stringify(d.game.columns.map((c) => c.map((k) => [k.suit, k.rank, k.back]))),
      JSON.stringify(JSON.parse(saved).map((c) => c.map((k) => [k.suit, k.rank, k.back]))), 'the saved board, offline');
    await shot(page, 'phone-offline-table');
    await p.context.setOffline(false);
  } finally {
    await p.close();
  }
});

test('a later visit starts from the cache; a new build replaces the old one at the next reload', async () => {
  // A build of our own, so that it can be rebuilt.
  const work = mkdtempSync(join(tmpdir(), 'fennick-build-'));
  const copy = join(work, 'build');
  cpSync(buildDir, copy, { recursive: true, filter: (s) => !s.includes('test-shots') && !s.includes('CMakeFiles') });
  const requests = [];
  const own = await serve(copy, 0, '127.0.0.1', (r) => requests.push(r));
  const ownUrl = `http://127.0.0.1:${own.address().port}/`;
  const p = await phone();
  try {
    const page = await p.context.newPage();
    await openGame(page, ownUrl, 'fullscreen=off');
    const first = await page.evaluate(() => window.fennick.version);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitForCache(page, first);

    // A later visit: only the page itself comes from the network.
    requests.length = 0;
    await page.reload();
    await openGame(page, ownUrl, '', { navigate: false });
    await waitForDump(page, (d) => d.page === 'HomePage');
    const fetched = requests.map((r) => r.split('?')[0]).filter((r) => r !== '/sw.js');
    assert.deepEqual(fetched, ['/'], `from the network: ${fetched.join(' ')}`);

    // A new build (another page script, so another version).
    const src = join(work, 'src');
    mkdirSync(join(src, 'web', 'page'), { recursive: true });
    symlinkSync(resolve(here, '../../assets'), join(src, 'assets'));
    cpSync(resolve(here, '../../web/page'), join(src, 'web', 'page'), { recursive: true });
    writeFileSync(join(src, 'web', 'page', 'fennick.js'),
      readFileSync(join(src, 'web', 'page', 'fennick.js'), 'utf8') + '\n// the next build\n');
    execFileSync('node', [resolve(here, '../../web/make-page.mjs'), src, copy]);
    const second = JSON.parse(readFileSync(join(copy, 'files.json'), 'utf8')).version;
    assert.notEqual(second, first);

    await page.reload();
    await openGame(page, ownUrl, '', { navigate: false });
    assert.equal(await page.evaluate(() => window.fennick.version), second, 'the new build runs');
    const versions = await page.evaluate(() => [...new Set(performance.getEntriesByType('resource')
      .map((r) => new URL(r.name).searchParams.get('v')).filter(Boolean))]);
    assert.deepEqual(versions, [second], 'no file of the old build');
    // Its worker takes over and keeps its own cache and the one before, nothing older.
    await waitForCache(page, second);
    const caches = await page.evaluate(() => caches.keys());
    assert.ok(caches.every((k) => [`fennick-${first}`, `fennick-${second}`, 'fennick-meta'].includes(k)), caches.join(' '));
  } finally {
    await p.close();
    own.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test('the first tap on a phone enters full screen (a setting, off on the desktop)', async () => {
  for (const [open, expected] of [[() => phone(), true], [() => openProfile(), false]]) {
    const p = await open();
    try {
      const page = await p.context.newPage();
      await openGame(page, url);
      assert.equal(await page.evaluate(() => !!document.fullscreenElement), false);
      if (expected) await finger(page, [[0, -150]]);
      else await page.mouse.click(640, 600);
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => !!document.fullscreenElement), expected);
    } finally {
      await p.close();
    }
  }
});

test('a page hidden and then discarded continues its game when it is opened again', async () => {
  const p = await phone();
  try {
    let page = await p.context.newPage();
    await openGame(page, url, 'seed=11&fullscreen=off');
    await toHome(page);
    let d = await newGame(page);
    const board = JSON.stringify(d.game.columns.map((c) => c.map((k) => [k.suit, k.rank, k.back])));
    // Hidden (the phone's home button): the game saves and writes it through at once.
    const before = await page.evaluate(() => window.fennick.lastSync || 0);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((t) => (window.fennick.lastSync || 0) > t, before);
    // Then the browser discards it, as it ends a page in the background: without another
    // word to the game (its page handlers are told it is gone already).
    await page.evaluate(() => { window.fennick.state = 'stopped'; });
    await page.close();
    page = await p.context.newPage();
    // The closed tab lets go of the records' lock a moment after it has gone (on a loaded
    // machine, after the new tab asked): a player coming back finds it free.
    await page.goto(url + 'manifest.webmanifest');
    await page.waitForFunction(async () => (await navigator.locks.query()).held.length === 0);
    await openGame(page, url, 'fullscreen=off');
    d = await dump(page);
    assert.equal(d.page, 'HomePage');
    await tapObject(page, /^HomePage\/bg\/btnContinue\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
    assert.equal(JSON.stringify(d.game.columns.map((c) => c.map((k) => [k.suit, k.rank, k.back]))), board);
  } finally {
    await p.close();
  }
});
