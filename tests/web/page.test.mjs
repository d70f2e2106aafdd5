// The page around the game: what a browser without WebAssembly, WebGL or storage sees, what
// is fetched before the first frame, sound after the first click, and a resized window.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { clickAt, clickObject, dump, openGame, openProfile, shot, startServer, waitForDump } from './harness.mjs';

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server.close());

for (const [name, script] of [
  ['WebAssembly', () => { delete window.WebAssembly; }],
  ['WebGL', () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
    };
  }],
]) {
  test(`without ${name} the page says what is missing`, async () => {
    const p = await openProfile();
    try {
      await p.context.addInitScript(script);
      const page = await p.context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.fennick && window.fennick.state === 'stopped');
      assert.match(await page.textContent('#message'), new RegExp(`needs ${name}`));
      assert.equal(await page.evaluate(() => window.fennick.firstFrameMs), null, 'no game on the page');
    } finally {
      await p.close();
    }
  });
}

for (const [name, script] of [
  ['IndexedDB refused', () => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });
  }],
  ['IndexedDB failing to open', () => {
    const real = window.indexedDB;
    real.open = function () {
      const req = {};
      setTimeout(() => req.onerror && req.onerror({ preventDefault() {} }), 0);
      return req;
    };
  }],
]) {
  test(`with ${name} the game plays on defaults and says once that nothing is kept`, async () => {
    const p = await openProfile();
    try {
      await p.context.addInitScript(script);
      const page = await p.context.newPage();
      await openGame(page, url);
      assert.equal(await page.evaluate(() => window.fennick.storage), 'none');
      assert.match(await page.textContent('#note'), /will not be kept/);
      assert.equal(await page.isVisible('#note'), true);
      await shot(page, `desktop-no-storage-${name.split(' ').pop()}`);
      const d = await dump(page);
      assert.deepEqual(d.pops, ['HelpPop'], 'a first launch, on defaults');
      await page.click('#note button');
      assert.equal(await page.isVisible('#note'), false);
      await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
      await waitForDump(page, (x) => x.page === 'HomePage');
    } finally {
      await p.close();
    }
  });
}

test('before the first frame only the first screen is fetched; sound plays after a click', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    await openGame(page, url);
    const fetched = await page.evaluate(() => window.fennick.fetchedAssets);
    assert.ok(fetched.some((f) => f.startsWith('Packed/HelpScreen/')), fetched.join(' '));
    assert.ok(!fetched.some((f) => /Packed\/table|GameScreen|MenuScreen\/bg_homepage/.test(f)),
      `nothing of the table or the home page: ${fetched.join(' ')}`);
    const bytes = await page.evaluate(() => {
      const first = performance.getEntriesByName('fennick-first-frame')[0].startTime;
      const nav = performance.getEntriesByType('navigation')[0];
      return performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first)
        .reduce((n, r) => n + r.transferSize, nav.transferSize);
    });
    assert.ok(bytes > 0 && bytes <= 3e6, `${bytes} bytes before the first frame`);
    // Browsers start sound only after a gesture on the page: the audio resumes at the first
    // click. (Headless Chromium lets it run before, so only the resumed state is checked.)
    await clickAt(page, 0, 200);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  } finally {
    await p.close();
  }
});

test('the canvas follows the window: the game lays itself out for each shape, as on the desktop', async () => {
  const p = await openProfile({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await p.context.newPage();
    await openGame(page, url);
    await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
    await waitForDump(page, (x) => x.page === 'HomePage');
    // Wider: the game's screen is the whole canvas, laid out for the wider shape.
    await page.setViewportSize({ width: 1600, height: 720 });
    await page.waitForFunction(() => canvas.width === 1600 && canvas.height === 720);
    let d = await waitForDump(page, (x) => x.screen.width === 1600 && x.screen.height === 720);
    assert.equal(d.screen.designHeight, 360);
    await shot(page, 'desktop-resized-wider');
    // Taller and narrower: the whole width, more table below.
    await page.setViewportSize({ width: 1000, height: 700 });
    d = await waitForDump(page, (x) => x.screen.width === 1000 && x.screen.height === 700);
    assert.equal(d.page, 'HomePage');
    await shot(page, 'desktop-resized-narrower');
    // A click still lands where the layout puts the button.
    await clickObject(page, /^HomePage\/bg\/btnNewGame\/_buttonGo$/);
    await waitForDump(page, (x) => x.pops.includes('ModeSelectPop'));
  } finally {
    await p.close();
  }
});

test('window.fennick.run runs script lines, refuses bad ones, and ?seed= fixes the deal', async () => {
  const deals = [];
  for (let i = 0; i < 2; ++i) {
    const p = await openProfile();
    try {
      const page = await p.context.newPage();
      await openGame(page, url, 'seed=9');
      await assert.rejects(page.evaluate(() => window.fennick.run('tap 1')), /line 1/);
      await page.evaluate(() => window.fennick.run(['tap 0 -134', 'wait 0.5', 'back', 'wait 0.3']));
      let d = await dump(page);
      assert.deepEqual(d.pops, ['QuitPop'], 'back on the home page asks to quit');
      await page.evaluate(() => window.fennick.run('back\nwait 0.3\nidle 0.3\npause\nresume'));
      d = await dump(page);
      assert.deepEqual(d.pops, []);
      await page.evaluate(() => window.fennick.run('tap 0 -81\nwait 0.5\ntap 42 155\nwait 0.5\ntap 0 0\nwait 5'));
      d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing');
      deals.push(JSON.stringify([d.game.deal, d.game.columns.map((c) => c.map((k) => k.rank))]));
    } finally {
      await p.close();
    }
  }
  assert.equal(deals[0], deals[1], 'the same seed, the same deal');
});
