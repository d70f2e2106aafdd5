import { startServer, openProfile, openGame, dump, shot, run, click, objects } from './harness.mjs';
const { server, url } = await startServer();
const p = await openProfile();
const page = await p.context.newPage();
page.on('pageerror', (e) => console.log('pageerror:', e.message));
page.on('console', (m) => { if (m.type() !== 'log') console.log('console:', m.text()); });
try {
  await openGame(page, url, 'seed=5');
  let d = await dump(page);
  const o = objects(d);
  console.log([...o.keys()].filter(k => /HelpPop\/[^/]*$/.test(k)).slice(0, 20));
  await run(page, 'tap 0 -134\nwait 0.5');
  d = await dump(page); console.log('after tap', d.page, d.pops);
  await page.waitForTimeout(500);
  await shot(page, 'try-home');
  await run(page, 'tap 0 -81\nwait 0.5\ntap 42 155\nwait 0.5');
  d = await dump(page); console.log('after', d.page, d.pops);
  await shot(page, 'try-select');
} catch (e) { console.log('ERR', e.message); await shot(page, 'try-err'); }
await p.close(); server.close();
