// What the browser tests share: the built page served on 127.0.0.1, Debian's Chromium driven
// by Playwright, the game's own hooks (window.fennick) and real pointer events on the canvas
// at the game's design points (800 units across, origin at the centre, y up).
import { chromium } from 'playwright-core';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const buildDir = resolve(process.env.FENNICK_WEB_BUILD || join(here, '../../build-web'));
export const shotsDir = resolve(process.env.FENNICK_WEB_SHOTS || join(buildDir, 'test-shots'));
mkdirSync(shotsDir, { recursive: true });

// /usr/bin/chromium is a shell wrapper; Playwright wants the browser itself.
const executablePath = process.env.FENNICK_CHROMIUM || '/usr/lib/chromium/chromium';
const args = [
  // No GPU here: WebGL through SwiftShader.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // The machine reaches no network but its own: no background connections.
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-default-apps',
];

export async function startServer() {
  const server = await serve(buildDir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A browser profile of its own (its IndexedDB survives reloads and new tabs, as a player's
// does); `close()` ends it and removes the profile.
export async function openProfile(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'fennick-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    args,
    viewport: options.viewport || { width: 1280, height: 720 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    ...options.context,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the game in `page` (or, with navigate false, waits for the one loading there) and
// waits for its first frame.
export async function openGame(page, url, query = '', { navigate = true } = {}) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (navigate) await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction(() => window.fennick && (window.fennick.firstFrameMs !== null ||
    window.fennick.state === 'stopped'), null, { timeout: 30000 });
  const state = await page.evaluate(() => window.fennick.state);
  if (state !== 'running') throw new Error('the game did not start: ' + (await page.textContent('#message')) + errors.join('\n'));
  return errors;
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.fennick.dump()));
}

export async function run(page, lines) {
  await page.evaluate((l) => window.fennick.run(l), lines);
}

// Lets the game run on its own clock (real frames) for `seconds`.
export async function idle(page, seconds) {
  await run(page, `idle ${seconds}`);
}

// Where a design point lies on the page, in CSS pixels.
export async function pagePoint(page, x, y) {
  const d = await dump(page);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, ratio: window.devicePixelRatio };
  });
  // The game draws in the canvas's middle when the page is wider than its layout.
  const contentW = d.screen.width / box.ratio;
  const contentH = d.screen.height / box.ratio;
  const left = box.left + (box.width - contentW) / 2;
  const top = box.top + (box.height - contentH) / 2;
  return {
    x: left + (x / 800 + 0.5) * contentW,
    y: top + (0.5 - y / d.screen.designHeight) * contentH,
  };
}

// Waits until the dump satisfies `pred`; returns that dump.
export async function waitForDump(page, pred, timeout = 5000) {
  const end = Date.now() + timeout;
  let d;
  for (;;) {
    d = await dump(page);
    if (pred(d)) return d;
    if (Date.now() > end) throw new Error('waited in vain; the dump shows page ' + d.page + ', pops ' + JSON.stringify(d.pops) + (d.game ? ', game ' + JSON.stringify({ state: d.game.state, busy: d.game.busy, steps: d.game.steps, stock: d.game.stock.length }) : ''));
    await page.waitForTimeout(50);
  }
}

// A mouse click at a design point.
export async function clickAt(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// A mouse click in the middle of the one shown object whose path matches.
export async function clickObject(page, pattern) {
  const d = await dump(page);
  const found = d.objects.filter((o) => pattern.test(o.path) && o.rect);
  if (found.length !== 1)
    throw new Error(`${found.length} objects match ${pattern}: ${found.map((o) => o.path).join(', ')}`);
  const [x0, y0, x1, y1] = found[0].rect;
  await clickAt(page, (x0 + x1) / 2, (y0 + y1) / 2);
}

export async function doubleClick(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
  await page.waitForTimeout(100);
  await page.mouse.click(p.x, p.y);
}

export async function dragMouse(page, from, to, steps = 12) {
  const a = await pagePoint(page, from[0], from[1]);
  const b = await pagePoint(page, to[0], to[1]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

export async function shot(page, name) {
  await page.screenshot({ path: join(shotsDir, name + '.png') });
}

// The dump's objects by path.
export function objects(d) {
  return new Map(d.objects.map((o) => [o.path, o]));
}
