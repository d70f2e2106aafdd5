// Records crafted as the game stores them (XML, scrambled with AES-128-CBC and the key
// inserted into the Base64 text, in prefs.sqlite3), and put into a browser profile's
// IndexedDB where the page keeps the game's data folder.
import { execFileSync } from 'node:child_process';
import { createCipheriv, randomInt } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

export function scramble(text) {
  let key = '';
  for (let i = 0; i < 16; ++i) key += alphabet[randomInt(64)];
  const cipher = createCipheriv('aes-128-cbc', Buffer.from(key), Buffer.from(key));
  const b = Buffer.concat([cipher.update(text, 'utf8'), cipher.final()]).toString('base64');
  const p = b.length % 16;
  return b.slice(0, p) + key + b.slice(p);
}

function record(name, members) {
  const body = Object.entries(members).map(([k, v]) => `  <${k}>${v}</${k}>`).join('\n');
  return `<?xml version="1.0" encoding="utf-8"?>\n<${name}>\n${body}\n</${name}>`;
}

// One suit, seven runs home, column 0 holding King to Two and column 1 the Ace: one move
// from the win.
function nearWonGame() {
  const card = (id, rank, column, x, y) => `${id}_0_${rank}_${column}_False_${x}_${y}_0`;
  const lists = [[]];
  const col0 = [];
  for (let r = 13, i = 0; r >= 2; --r, ++i) col0.push(card(i, r, 0, -353, 49 - 18 * i));
  lists.push(col0, [card(0, 1, 1, -274.5, 49)]);
  for (let c = 2; c < 10; ++c) lists.push([]);
  const home = [];
  for (let run = 0; run < 7; ++run)
    for (let r = 13; r >= 1; --r) home.push(card(home.length, r, 11, 352, 163));
  lists.push(home);
  const deck = ['1'];
  for (let i = 0; i < 104; ++i) deck.push(`Spade_${(i % 13) + 1}`);
  return record('GameData', {
    PokerCardsForRestartStringList: deck.join('|'),
    IsContinue: 'true',
    IsRestart: 'false',
    PokerCardOptionsStringList: lists.map((l) => l.join('|')).join('&') + '&',
    state: 'Playing',
    steps: 120,
    playMode: 1,
    score: 1100,
    playTimeShow: '00:05:00',
    playTotalTime: 300,
    background: 'Green',
    cardback: 'Yellow',
  });
}

// The bytes of a prefs.sqlite3 holding the crafted records.
export function craftStore({ nearWon = false, played = 0, won = 0, launches = 3, settings = {} } = {}) {
  const rows = {
    CommonSetting: record('CommonSetting', { LaunchCount: launches, NotNeedRestoreFromOldVersion: 'true', ...settings }),
    PlayerData: record('PlayerData', { OnePairPlayCounts: played, OnePairWonCounts: won, NotFirstGame: 'true' }),
  };
  if (nearWon) rows.GameData = nearWonGame();
  const dir = mkdtempSync(join(tmpdir(), 'fennick-store-'));
  try {
    const file = join(dir, 'prefs.sqlite3');
    const sql = ['CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);'];
    for (const [k, v] of Object.entries(rows)) sql.push(`INSERT INTO prefs VALUES('${k}', '${scramble(v)}');`);
    execFileSync('sqlite3', [file], { input: sql.join('\n') });
    return readFileSync(file);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Puts `bytes` as the data folder's prefs.sqlite3 into the profile's IndexedDB, as the
// page's IDBFS keeps it (database "/data", store "FILE_DATA", keyed by path).
export async function putStore(page, url, bytes) {
  await page.goto(url + 'files.json');
  await page.evaluate(async (data) => {
    const db = await new Promise((ok, fail) => {
      const req = indexedDB.open('/data', 21);
      req.onupgradeneeded = () => {
        const store = req.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    await new Promise((ok, fail) => {
      const tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put(
        { timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(data) },
        '/data/prefs.sqlite3');
      tx.oncomplete = ok;
      tx.onerror = () => fail(tx.error);
    });
    db.close();
  }, [...bytes]);
}
