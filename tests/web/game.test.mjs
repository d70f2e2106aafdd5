// The game in Chromium, played through real mouse events on the canvas and read through
// window.fennick.dump(): the screens, the moves, the records across a reload, a second tab.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  clickAt, clickObject, doubleClick, dragMouse, dump, idle, openGame, openProfile, shot,
  startServer, waitForDump,
} from './harness.mjs';
import { craftStore, putStore } from './store.mjs';

let server;
let url;
before(async () => ({ server, url } = await startServer()));
after(() => server.close());

const count = (cols) => cols.reduce((n, c) => n + c.length, 0);
const cards = (list) => list.map((c) => `${c.suit[0]}${c.rank}${c.back ? 'b' : ''}`).join(' ');
// What a player sees of the board: every card's place and face, the counters.
const board = (g) => ({
  stock: cards(g.stock), columns: g.columns.map(cards), foundation: cards(g.foundation),
  score: g.score, steps: g.steps, playMode: g.playMode,
});

// The bottom face-up cards of two columns where the first may go onto the second.
function findMove(g, skip = []) {
  for (let a = 0; a < 10; ++a) {
    const from = g.columns[a].at(-1);
    if (!from || from.back) continue;
    for (let b = 0; b < 10; ++b) {
      const to = g.columns[b].at(-1);
      if (a === b || !to || to.back || skip.includes(`${a}-${b}`)) continue;
      if (to.rank === from.rank + 1) return { a, b, from, to };
    }
  }
  return null;
}

async function startGame(page, button) {
  await clickObject(page, /^HomePage\/bg\/btnNewGame\/_buttonGo$/);
  await waitForDump(page, (d) => d.pops.includes('ModeSelectPop'));
  await clickObject(page, new RegExp(`^ModeSelectPop/bg/${button}/_buttonGo$`));
  // The first game shows a tip over the table; a tap anywhere takes it away.
  const d = await waitForDump(page, (x) => x.page === 'GamePage');
  if (d.objects.some((o) => /FirstGameTip|Tip/.test(o.path))) await clickAt(page, 0, 0);
  return waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
}

// A first launch's help put away, then a one-suit game on the table.
async function firstGame(page, query) {
  await openGame(page, url, query);
  await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
  await waitForDump(page, (x) => x.page === 'HomePage');
  return startGame(page, 'btnScoreModeNoScore');
}

async function backHome(page) {
  await clickObject(page, /^GamePage\/BackContainer\/bg\/btnPause\/_buttonGo$/);
  await waitForDump(page, (d) => d.pops.includes('PausePop'));
  await clickObject(page, /^PausePop\/.*btnSaveAndExit\/_buttonGo$/);
  return waitForDump(page, (d) => d.page === 'HomePage' && d.pops.length === 0);
}

test('first launch: the help, then home; each variant deals 54 cards and keeps 50', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=5');
    let d = await dump(page);
    assert.deepEqual(d.pops, ['HelpPop'], 'a first launch opens the help');
    await shot(page, 'desktop-first-launch-help');
    await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.page === 'HomePage' && x.pops.length === 0);
    await shot(page, 'desktop-home');
    const variants = { btnScoreModeNoScore: 1, btnScoreModeStandard: 2, btnScoreModeVegas: 3 };
    for (const [button, mode] of Object.entries(variants)) {
      d = await startGame(page, button);
      assert.equal(d.game.playMode, mode);
      assert.equal(count(d.game.columns), 54, 'dealt');
      assert.equal(d.game.stock.length, 50, 'in the stock');
      assert.ok(d.game.columns.every((c) => !c.at(-1).back), 'each column ends face up');
      const suits = new Set([...d.game.stock, ...d.game.columns.flat()].map((c) => c.suit));
      assert.equal(suits.size, [0, 1, 2, 4][mode], 'the variant\'s suits');
      await shot(page, `desktop-table-${mode}`);
      await backHome(page);
    }
  } finally {
    await p.close();
  }
});

test('moves by two taps, a drag and a double tap; a deal, undo and hint; the board survives a reload', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    let d = await firstGame(page, 'seed=7');

    // Two taps, a drag, a double tap: each a move the rules allow, each by its own gesture.
    const gestures = ['taps', 'drag', 'doubletap'];
    for (let i = 0; i < gestures.length; ++i) {
      let m = findMove(d.game);
      while (!m) {
        // Nothing to move: a row from the stock brings new cards up.
        const before = d.game.stock.length;
        await clickAt(page, 275, 163);
        d = await waitForDump(page, (x) => x.game.stock.length === before - 10 && !x.game.busy);
        m = findMove(d.game);
      }
      const score = d.game.score;
      const steps = d.game.steps;
      const length = d.game.columns[m.b].length;
      if (gestures[i] === 'taps') {
        await clickAt(page, m.from.x, m.from.y);
        await clickAt(page, m.to.x, m.to.y);
      } else if (gestures[i] === 'drag') {
        await dragMouse(page, [m.from.x, m.from.y], [m.to.x, m.to.y - 20]);
      } else {
        await doubleClick(page, m.from.x, m.from.y);
      }
      d = await waitForDump(page, (x) => x.game.steps === steps + 1 && !x.game.busy, 5000);
      assert.equal(d.game.score, score - 1, `${gestures[i]}: a move costs a point`);
      if (gestures[i] !== 'doubletap')
        assert.equal(d.game.columns[m.b].length, length + 1, `${gestures[i]}: the card went onto column ${m.b}`);
      await idle(page, 0.4);
      d = await dump(page);
    }
    await shot(page, 'desktop-after-moves');

    // A row from the stock, then undo takes it back.
    const stock = d.game.stock.length;
    const before = board(d.game);
    await clickAt(page, 275, 163);
    d = await waitForDump(page, (x) => x.game.stock.length === stock - 10 && !x.game.busy);
    assert.equal(count(d.game.columns), count(before.columns.map((c) => c.split(' ').filter(Boolean))) + 10);
    await idle(page, 1);
    await clickObject(page, /^GamePage\/BackContainer\/bg\/btnPopStep\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game.stock.length === stock && !x.game.busy);
    assert.deepEqual(board(d.game).columns, before.columns, 'undo puts the row back');

    // A hint dims the table and lifts a suggested move.
    await clickObject(page, /^GamePage\/BackContainer\/bg\/btnHint\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game.hint && (x.game.selection || []).length > 0);
    await shot(page, 'desktop-hint');
    // A tap on the table below its own column puts the lifted run back.
    await idle(page, 0.5);
    await clickAt(page, d.game.selection[0].x, -200);

    // Save & Exit, then a reload: Continue gives the same board.
    d = await waitForDump(page, (x) => !x.game.hint && !(x.game.selection || []).length && !x.game.busy, 10000);
    const saved = board(d.game);
    await backHome(page);
    await page.waitForFunction(() => window.fennick.lastSync > 0);
    await page.reload();
    await openGame(page, url, '', { navigate: false });
    d = await dump(page);
    assert.equal(d.page, 'HomePage');
    await shot(page, 'desktop-home-continue');
    await clickObject(page, /^HomePage\/bg\/btnContinue[^/]*\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
    assert.deepEqual(board(d.game), saved, 'the same board after the reload');

    // A second tab of the same browser refuses to start, and says why.
    const second = await p.context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => window.fennick && window.fennick.refused);
    assert.match(await second.textContent('#message'), /already open in another tab/);
    await shot(second, 'desktop-second-tab');
    d = await dump(page);
    assert.equal(d.game.state, 'Playing', 'the first tab plays on');
  } finally {
    await p.close();
  }
});

test('the keyboard: digits move, Space deals, Ctrl+Z undoes, H hints, P pauses and resumes, F1 helps', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    let d = await firstGame(page, 'seed=7');
    const digit = (c) => String((c + 1) % 10);

    let m = findMove(d.game);
    while (!m) {
      const before = d.game.stock.length;
      await page.keyboard.press('Space');
      d = await waitForDump(page, (x) => x.game.stock.length === before - 10 && !x.game.busy);
      await idle(page, 1);
      m = findMove(d.game);
    }
    const steps = d.game.steps;
    const length = d.game.columns[m.b].length;
    await page.keyboard.press(digit(m.a));
    d = await waitForDump(page, (x) => x.game.selection.length > 0);
    await page.keyboard.press(digit(m.b));
    d = await waitForDump(page, (x) => x.game.steps === steps + 1 && !x.game.busy);
    assert.ok(d.game.columns[m.b].length > length, 'the digits moved the run');
    await idle(page, 0.4);
    await page.keyboard.press('Control+z');
    d = await waitForDump(page, (x) => x.game.steps === steps + 2 && !x.game.busy);
    assert.equal(d.game.columns[m.b].length, length, 'Ctrl+Z took it back');

    await page.keyboard.press('h');
    await waitForDump(page, (x) => x.game.hint);
    await idle(page, 0.5);
    await page.keyboard.press('p');
    await waitForDump(page, (x) => x.pops.includes('PausePop'));
    await page.keyboard.press('p');
    await waitForDump(page, (x) => x.pops.length === 0 && x.page === 'GamePage');
    await page.keyboard.press('F1');
    await waitForDump(page, (x) => x.pops.includes('HelpPop'));
    await shot(page, 'desktop-help-by-key');
    await page.keyboard.press('Escape');
    d = await waitForDump(page, (x) => x.pops.length === 0 && x.page === 'GamePage');
    assert.equal(d.game.state, 'Playing', 'the help closed back to the game');
  } finally {
    await p.close();
  }
});

test('the Winnable deal switch proves deals without threads and the game deals one; its number is in the pause menu', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    await openGame(page, url, 'seed=7');
    await clickObject(page, /^HelpPop\/bg\/btnMenu\/_buttonGo$/);
    await waitForDump(page, (x) => x.page === 'HomePage');
    await clickObject(page, /^HomePage\/bg\/btnNewGame\/_buttonGo$/);
    await waitForDump(page, (d) => d.pops.includes('ModeSelectPop'));
    await clickObject(page, /^ModeSelectPop\/bg\/btnWinnableDeal\/_buttonGo$/);
    // The browser build has no threads: the proving runs in slices of the frames.
    await idle(page, 1);
    await clickObject(page, /^ModeSelectPop\/bg\/btnScoreModeNoScore\/_buttonGo$/);
    const table = await waitForDump(page, (x) => x.page === 'GamePage');
    if (table.objects.some((o) => /FirstGameTip|Tip/.test(o.path))) await clickAt(page, 0, 0);
    const d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
    assert.ok(d.game.deal > 0, 'a numbered deal');
    const texts = d.objects.filter((o) => typeof o.text === 'string').map((o) => o.text);
    assert.ok(!texts.some((t) => t.startsWith('No winnable deal')), 'a proved deal, no word of a random one');
    await clickObject(page, /^GamePage\/BackContainer\/bg\/btnPause\/_buttonGo$/);
    const paused = await waitForDump(page, (x) => x.pops.includes('PausePop'));
    const label = paused.objects.find((o) => o.path === 'PausePop/bg/dealLabel');
    assert.equal(label && label.text, `One suit, deal ${d.game.deal}`);
    await shot(page, 'desktop-pause-deal-number');
  } finally {
    await p.close();
  }
});

test('a won game counts in the statistics', async () => {
  const p = await openProfile();
  try {
    const page = await p.context.newPage();
    await putStore(page, url, await craftStore({ nearWon: true, played: 3, won: 1 }));
    await openGame(page, url, 'seed=3', { navigate: true });
    let d = await dump(page);
    assert.equal(d.page, 'HomePage');
    await clickObject(page, /^HomePage\/bg\/btnContinue[^/]*\/_buttonGo$/);
    d = await waitForDump(page, (x) => x.game && x.game.state === 'Playing' && !x.game.busy, 15000);
    const ace = d.game.columns[1].at(-1);
    const two = d.game.columns[0].at(-1);
    assert.equal(ace.rank, 1);
    await clickAt(page, ace.x, ace.y);
    await clickAt(page, two.x, two.y);
    d = await waitForDump(page, (x) => x.page === 'WinPop', 15000);
    await idle(page, 1.5);
    await shot(page, 'desktop-win');
    const texts = d.objects.filter((o) => o.path.startsWith('WinPop') && o.text).map((o) => o.text);
    assert.ok(texts.length > 0, 'the win screen shows its figures');
    await page.waitForFunction(() => window.fennick.lastSync > 0);
    // The statistics on the home page count the win.
    await page.reload();
    await openGame(page, url, '', { navigate: false });
    d = await dump(page);
    await shot(page, 'desktop-home-after-win');
    const won = d.objects.find((o) => o.path.endsWith('statisticsBoard/contentGameWonCountUILabel'));
    assert.equal(won && won.text, '2', 'the crafted win and this one');
  } finally {
    await p.close();
  }
});
