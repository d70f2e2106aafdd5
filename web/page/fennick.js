// The page around the game: checks what the browser can do, keeps one tab per browser
// profile, loads the game with a progress bar, keeps its records in IndexedDB, fetches its
// assets as they are wanted, and offers the automation hooks window.fennick.dump() and
// window.fennick.run(lines).
'use strict';
(function () {
  const cover = document.getElementById('cover');
  const bar = document.querySelector('#bar > div');
  const message = document.getElementById('message');
  const note = document.getElementById('note');
  const canvas = document.getElementById('canvas');
  const DATA = '/data';
  const ASSETS = '/assets';
  const LOCK = 'fennick-solitaire-records';
  // Every file is asked for with the build's version, so that the service worker answers with
  // the files of this page's build and no other.
  const VERSION = document.documentElement.dataset.version || 'dev';
  const versioned = (path) => path.split('/').map(encodeURIComponent).join('/') + '?v=' + VERSION;
  const query = new URLSearchParams(location.search);
  // A phone or tablet: a touch screen is its pointer.
  const isPhone = matchMedia('(pointer: coarse)').matches;

  function argumentsFromAddress() {
    const args = [];
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    if (query.has('fps')) args.push('--fps', query.get('fps'));
    return args;
  }

  const errors = []; // the game's last lines on its error output
  const Module = (window.Module = {
    canvas,
    arguments: argumentsFromAddress(),
    preRun: [],
    postRun: [],
    print: (t) => console.log(t),
    printErr: (t) => {
      console.warn(t);
      errors.push(t);
      if (errors.length > 20) errors.shift();
    },
    onAbort: (what) => showMessage('Fennick Solitaire stopped: ' + what, 'Start again'),
  });

  function showMessage(text, button) {
    bar.parentElement.classList.add('hidden');
    message.classList.remove('hidden');
    message.textContent = text;
    if (button) {
      const b = document.createElement('button');
      b.textContent = button;
      b.onclick = () => location.reload();
      message.appendChild(document.createElement('br'));
      message.appendChild(b);
    }
    cover.classList.remove('hidden');
    canvas.classList.remove('shown');
    window.fennick.state = 'stopped';
  }

  function showNote(text) {
    note.textContent = text;
    const b = document.createElement('button');
    b.textContent = 'OK';
    b.onclick = () => { note.style.display = 'none'; canvas.focus(); };
    note.appendChild(document.createElement('br'));
    note.appendChild(b);
    note.style.display = 'block';
  }

  // --- automation ---------------------------------------------------------------------
  const scripts = new Map();
  window.fennick = {
    state: 'loading', // then 'running', 'stopped'
    storage: null, // 'indexeddb' or 'none' once known
    // The JSON text of the automation dump, as the script command dump writes it.
    dump() {
      if (window.fennick.state !== 'running') return Promise.reject(new Error('the game is not running'));
      return Promise.resolve(Module.ccall('fennick_dump', 'string', [], []));
    },
    // Runs lines of the script language (text or a list of lines); resolves when they are done.
    run(lines) {
      if (window.fennick.state !== 'running') return Promise.reject(new Error('the game is not running'));
      const text = Array.isArray(lines) ? lines.join('\n') : String(lines);
      return new Promise((resolve, reject) => {
        const id = Module.ccall('fennick_run', 'number', ['string'], [text]);
        if (answered.has(id)) {
          // A script that could not start is answered at once.
          const error = answered.get(id);
          answered.delete(id);
          return error ? reject(new Error(error)) : resolve();
        }
        scripts.set(id, { resolve, reject });
      }).then(() => undefined);
    },
    // Frames the game stepped, and those of them it drew (a still screen draws none).
    steps: 0,
    draws: 0,
    // The first frame was on the screen this many milliseconds after navigation.
    firstFrameMs: null,
    // Bytes of files the page fetched before its first frame (as the server sent them).
    fetchedAssets: [],
  };
  const answered = new Map();
  function scriptDone(id, error) {
    const s = scripts.get(id);
    if (!s) {
      answered.set(id, error);
      return;
    }
    scripts.delete(id);
    if (error) s.reject(new Error(error));
    else s.resolve();
  }

  // --- what the browser must have -------------------------------------------------------
  // A browser that has WebGL turned off (or no graphics for it) still names it: that shows
  // when the game cannot open its window (fennickFailed). Creating a context here to find out
  // would cost as much as the game's own.
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'WebAssembly';
    if (typeof WebGLRenderingContext !== 'function') return 'WebGL';
    return null;
  }
  function needs(feature) {
    showMessage('Fennick Solitaire needs ' + feature + ', which this browser does not offer ' +
      '(or has turned off). Try a current Chrome, Firefox, Safari or Edge.');
  }

  // --- one tab at a time ----------------------------------------------------------------
  // Two tabs would each write their own stale view of the records over the other's.
  function holdTheRecords(start) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) return waitForTheRecords(start);
        start();
        return new Promise(() => {}); // held until the page goes away
      }).catch(() => start());
      return;
    }
    // Without Web Locks: ask the other tabs whether one of them plays.
    if (typeof BroadcastChannel !== 'function') return start();
    const channel = new BroadcastChannel(LOCK);
    let taken = false;
    channel.onmessage = (e) => { if (e.data === 'here') taken = true; };
    channel.postMessage('who');
    setTimeout(() => {
      if (taken) return refuseSecondTab();
      channel.onmessage = (e) => { if (e.data === 'who') channel.postMessage('here'); };
      start();
    }, 300);
  }

  // A page on its way out (a reload, a page the browser discarded) lets go of the lock a
  // moment after the new one first asks: only a lock still held after that is another tab.
  function waitForTheRecords(start) {
    const giveUp = new AbortController();
    const timer = setTimeout(() => giveUp.abort(), 2000);
    navigator.locks.request(LOCK, { signal: giveUp.signal }, () => {
      clearTimeout(timer);
      start();
      return new Promise(() => {});
    }).catch((e) => (e && e.name === 'AbortError' ? refuseSecondTab() : start()));
  }

  function refuseSecondTab() {
    window.fennick.refused = true;
    showMessage('Fennick Solitaire is already open in another tab or window of this browser. ' +
      'Play it there, or close it and try again here: two copies would overwrite each ' +
      "other's saved game and statistics.", 'Try again');
  }

  // --- records in IndexedDB -------------------------------------------------------------
  let storageOk = false;
  let lastStamp = '';

  // What the data folder holds, as IDBFS keeps it in IndexedDB: path -> entry.
  function dataEntries() {
    const entries = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          entries.set(path, { timestamp: st.mtime, mode: st.mode });
          walk(path);
        } else if (FS.isFile(st.mode)) {
          entries.set(path, { timestamp: st.mtime, mode: st.mode, size: st.size });
        }
      }
    };
    try {
      walk(DATA);
    } catch (e) {}
    return entries;
  }
  const stampOf = (entries) =>
    [...entries].map(([p, e]) => p + ':' + (e.size || 0) + ':' + e.timestamp.getTime()).join(';');
  function dataStamp() {
    return stampOf(dataEntries());
  }

  // Writes what changed in the data folder through to IndexedDB in one transaction, issued
  // at once: a page being hidden or closed may not run another task, so nothing here waits
  // for an answer before writing (IDBFS's own syncfs reads the database first).
  let written = new Map(); // path -> stamp, as IndexedDB holds them
  function persist() {
    if (!storageOk) return;
    const db = IDBFS.dbs[DATA];
    if (!db) return;
    const entries = dataEntries();
    lastStamp = stampOf(entries);
    let tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      console.warn('Fennick Solitaire: the records could not be written to IndexedDB', e);
      return;
    }
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const now = new Map();
    for (const [path, e] of entries) {
      const stamp = (e.size || 0) + ':' + e.timestamp.getTime();
      now.set(path, stamp);
      if (written.get(path) === stamp) continue;
      const value = { timestamp: e.timestamp, mode: e.mode };
      if (FS.isFile(e.mode)) value.contents = FS.readFile(path);
      store.put(value, path);
    }
    for (const path of written.keys()) if (!now.has(path)) store.delete(path);
    const pending = ++writes;
    tx.oncomplete = () => {
      written = now;
      if (pending === writes) window.fennick.lastSync = Date.now();
    };
    tx.onerror = (e) => {
      lastStamp = ''; // written again after the next frame
      console.warn('Fennick Solitaire: the records could not be written to IndexedDB', e);
    };
    if (tx.commit) tx.commit();
  }
  let writes = 0;

  function mountData() {
    FS.mkdir(DATA);
    const fallBack = (why) => {
      storageOk = false;
      window.fennick.storage = 'none';
      console.warn('Fennick Solitaire: no storage:', why);
      try { FS.unmount(DATA); } catch (e) {}
      showNoteOnce = true;
    };
    let db = null;
    try {
      db = window.indexedDB;
    } catch (e) {}
    if (!db) return fallBack('no IndexedDB');
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      return fallBack(e);
    }
    addRunDependency('fennick-records');
    FS.syncfs(true, (err) => {
      if (err) fallBack(err);
      else {
        storageOk = true;
        window.fennick.storage = 'indexeddb';
        const entries = dataEntries();
        lastStamp = stampOf(entries);
        for (const [path, e] of entries) written.set(path, (e.size || 0) + ':' + e.timestamp.getTime());
      }
      removeRunDependency('fennick-records');
    });
  }
  let showNoteOnce = false;

  // --- assets ---------------------------------------------------------------------------
  // Every asset file exists from the start; a picture holds its head (the game reads its
  // size long before it draws it) until the whole file is fetched: at once when the game
  // wants it, otherwise in the background after the first frame.
  const assets = new Map(); // path under /assets -> {entry, state: 'waiting'|'fetching'|'ready'}
  let wanted = 0; // fetches the game is waiting for
  let arrivedScheduled = false;
  let firstFrameShown = false;

  function fetchAsset(path, urgent) {
    const a = assets.get(path);
    if (!a || a.state !== 'waiting') return a ? a.promise : Promise.resolve();
    a.state = 'fetching';
    if (urgent) wanted++;
    a.promise = fetch(versioned('assets/' + path))
      .then((r) => {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      })
      .then((buf) => {
        FS.writeFile(ASSETS + '/' + path, new Uint8Array(buf));
        a.state = 'ready';
        if (!firstFrameShown) window.fennick.fetchedAssets.push(path);
      })
      .catch((e) => {
        // Left to the game, which logs it and carries on without it.
        console.warn('Fennick Solitaire: cannot fetch', path, e);
        a.state = 'ready';
      })
      .finally(() => {
        if (!urgent) return; // nothing waited for it
        wanted--;
        if (!arrivedScheduled && Module._fennick_assets_arrived) {
          arrivedScheduled = true;
          setTimeout(() => { arrivedScheduled = false; Module._fennick_assets_arrived(); }, 0);
        }
      });
    return a.promise;
  }

  Module.fennickAssetReady = function (fullPath) {
    if (!fullPath.startsWith(ASSETS + '/')) return true;
    const a = assets.get(fullPath.slice(ASSETS.length + 1));
    if (!a || a.state === 'ready') return true;
    if (a.state === 'waiting') fetchAsset(a.entry.path, true);
    return false;
  };

  function prefetchTheRest() {
    const queue = [...assets.values()].filter((a) => a.state === 'waiting').map((a) => a.entry.path);
    const next = () => {
      const path = queue.shift();
      if (path !== undefined) fetchAsset(path, false).then(next);
    };
    for (let i = 0; i < 4; ++i) next();
  }

  function layOutAssets(list, startFiles) {
    for (const entry of list.files) {
      const dir = (ASSETS + '/' + entry.path).split('/').slice(0, -1).join('/');
      FS.mkdirTree(dir);
      if (entry.start) {
        FS.writeFile(ASSETS + '/' + entry.path, startFiles.get(entry.path));
        assets.set(entry.path, { entry, state: 'ready' });
      } else {
        const head = entry.head ? Uint8Array.from(atob(entry.head), (c) => c.charCodeAt(0)) : new Uint8Array(0);
        FS.writeFile(ASSETS + '/' + entry.path, head);
        assets.set(entry.path, { entry, state: 'waiting' });
      }
    }
  }

  // After the first frame the rest is fetched: by the service worker, which keeps every file
  // of the build for playing offline (the page then fetches an asset only when the game wants
  // it, from the worker's cache), or by the page itself where there is none.
  function afterFirstFrame() {
    const sw = navigator.serviceWorker;
    if (!sw || query.get('sw') === 'off') return prefetchTheRest();
    sw.register('sw.js').then((reg) => {
      window.fennick.serviceWorker = reg;
    }, (e) => {
      console.warn('Fennick Solitaire: no service worker', e);
      prefetchTheRest();
    });
  }

  // --- the first frame, and after every frame --------------------------------------------
  Module.fennickAfterStep = function (drew) {
    window.fennick.steps++;
    if (drew) window.fennick.draws++;
    if (!firstFrameShown && wanted === 0) {
      firstFrameShown = true;
      canvas.classList.add('shown');
      cover.classList.add('hidden');
      window.fennick.firstFrameMs = performance.now();
      performance.mark('fennick-first-frame');
      canvas.focus();
      if (showNoteOnce)
        showNote('This browser keeps no data for this page (storage is blocked or private): ' +
          'you can play, but your game and statistics will not be kept.');
      setTimeout(afterFirstFrame, 0);
    }
    if (storageOk && dataStamp() !== lastStamp) persist();
  };
  Module.fennickScriptDone = scriptDone;
  // The game could not start (main's status): without a window, WebGL is what is missing.
  Module.fennickFailed = function (status) {
    const said = errors.join('\n');
    if (/cannot open a window/.test(said)) return needs('WebGL');
    showMessage('Fennick Solitaire could not start (' + status + '): ' + (errors.at(-1) || ''), 'Try again');
  };
  Module.fennickQuit = function () {
    persist();
    showMessage('Thanks for playing Fennick Solitaire.', 'Play again');
    // The quit pop-up's answer leaves the page, past the entry kept for the back gesture.
    if (entry) {
      entry = false;
      history.go(-2);
    }
  };

  // The page hidden is the application's pause: the records are saved and written to
  // IndexedDB at once, since a hidden page may be frozen or discarded without another word.
  function hidden(isHidden) {
    if (window.fennick.state !== 'running') return;
    Module._fennick_page_hidden(isHidden ? 1 : 0);
    if (isHidden) persist();
  }
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => hidden(true));
  window.addEventListener('pageshow', (e) => { if (e.persisted) hidden(false); });

  // --- on a phone -----------------------------------------------------------------------
  // The safe area: ?insets=l,t,r,b (CSS pixels) stands in for the device's own insets.
  if (query.has('insets')) {
    const [l, t, r, b] = query.get('insets').split(',').map((x) => Math.max(0, Number(x) || 0));
    const root = document.documentElement.style;
    root.setProperty('--inset-left', l + 'px');
    root.setProperty('--inset-top', t + 'px');
    root.setProperty('--inset-right', (r || 0) + 'px');
    root.setProperty('--inset-bottom', (b || 0) + 'px');
  }
  // The game is drawn inside the safe area; it learns the insets (in pixels) for its dump.
  function reportInsets() {
    if (window.fennick.state !== 'running') return;
    const r = canvas.getBoundingClientRect();
    const px = (v) => Math.round(Math.max(0, v) * devicePixelRatio);
    Module._fennick_set_insets(px(r.left), px(r.top), px(innerWidth - r.right), px(innerHeight - r.bottom));
  }

  // Landscape only: upright, a prompt over the dimmed game, which stands still (its clock
  // stopped, its records saved, its sound paused) until the phone is turned back.
  let upright = false;
  function followOrientation() {
    const now = isPhone && innerHeight > innerWidth;
    document.body.classList.toggle('portrait', now);
    if (window.fennick.state !== 'running' || now === upright) return;
    upright = now;
    window.fennick.upright = now;
    Module._fennick_hold(now ? 1 : 0);
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) (now ? audio.suspend() : audio.resume()).catch(() => {});
  }
  // After the game's own resize handling (registered later), so that the game draws itself
  // at the new size once before it is held.
  addEventListener('resize', () => setTimeout(() => {
    followOrientation();
    reportInsets();
  }, 0));

  // Full screen at the first tap on a phone (a setting, kept by the browser; ?fullscreen=on
  // or off sets it), then the orientation locked to landscape where the browser allows it.
  const FULLSCREEN = 'fennick-solitaire-fullscreen';
  if (query.has('fullscreen')) {
    try { localStorage.setItem(FULLSCREEN, query.get('fullscreen') === 'on' ? 'on' : 'off'); } catch (e) {}
  }
  function fullScreenWanted() {
    let v = null;
    try { v = localStorage.getItem(FULLSCREEN); } catch (e) {}
    return v ? v === 'on' : isPhone;
  }
  let firstTap = true;
  function onFirstTap() {
    if (!firstTap) return;
    firstTap = false;
    keepHistoryEntry();
    const el = document.documentElement;
    if (!fullScreenWanted() || document.fullscreenElement || !el.requestFullscreen) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(() => {});
  }
  document.addEventListener('pointerdown', onFirstTap, true);
  document.addEventListener('touchend', onFirstTap, true);

  // The system's back (the browser's history back) is the game's back key: it closes the top
  // pop-up, opens the pause menu in a game, asks to quit on the home page. The page keeps a
  // history entry of its own for it; leaving happens only through the quit pop-up's answer.
  let entry = false;
  function keepHistoryEntry() {
    if (!isPhone || entry) return;
    history.pushState({ fennick: true }, '');
    entry = true;
  }
  addEventListener('popstate', () => {
    if (!entry) return;
    entry = false;
    if (window.fennick.state !== 'running' || upright) return keepHistoryEntry();
    Module._fennick_back();
    keepHistoryEntry();
  });

  // --- loading ------------------------------------------------------------------------

  let expected = 1;
  let received = 0;
  function progress(n) {
    received += n;
    bar.style.width = Math.min(100, (100 * received) / expected).toFixed(1) + '%';
  }

  // A fetch whose body is counted for the progress bar as it arrives.
  function countedFetch(url) {
    return fetch(url).then((r) => {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      if (!r.body || !r.body.getReader) return r;
      const reader = r.body.getReader();
      const stream = new ReadableStream({
        pull(controller) {
          return reader.read().then(({ done, value }) => {
            if (done) controller.close();
            else {
              progress(value.length);
              controller.enqueue(value);
            }
          });
        },
      });
      return new Response(stream, { headers: r.headers });
    });
  }

  function start() {
    fetch(versioned('files.json'))
      .then((r) => {
        if (!r.ok) throw new Error('files.json: ' + r.status);
        return r.json();
      })
      .then((list) => {
        const startFiles = list.files.filter((f) => f.start);
        expected = list.wasmSize + startFiles.reduce((n, f) => n + f.size, 0);
        const loads = startFiles.map((f) =>
          countedFetch(versioned('assets/' + f.path))
            .then((r) => r.arrayBuffer())
            .then((b) => [f.path, new Uint8Array(b)]));
        Module.instantiateWasm = (imports, receive) => {
          const wasm = countedFetch(versioned('fennick-solitaire.wasm'));
          const done = (result) => receive(result.instance);
          const fail = (e) => showMessage('Fennick Solitaire could not be loaded: ' + e, 'Try again');
          if (WebAssembly.instantiateStreaming)
            WebAssembly.instantiateStreaming(wasm, imports).then(done, fail);
          else wasm.then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, imports)).then(done, fail);
          return {};
        };
        Module.preRun.push(() => {
          addRunDependency('fennick-assets');
          Promise.all(loads).then((files) => {
            layOutAssets(list, new Map(files));
            removeRunDependency('fennick-assets');
          }, (e) => showMessage('Fennick Solitaire could not be loaded: ' + e, 'Try again'));
          mountData();
        });
        Module.onRuntimeInitialized = () => {
          performance.mark('fennick-runtime');
          window.fennick.state = 'running';
          window.fennick.version = VERSION;
        };
        // After main has set the game up: the insets, and a phone already upright.
        Module.postRun.push(() => {
          if (window.fennick.state !== 'running') return;
          reportInsets();
          followOrientation();
        });
        const script = document.createElement('script');
        script.src = versioned('fennick-solitaire.js');
        script.onerror = () => showMessage('Fennick Solitaire could not be loaded.', 'Try again');
        document.body.appendChild(script);
      })
      .catch((e) => showMessage('Fennick Solitaire could not be loaded: ' + e.message, 'Try again'));
  }

  const missing = missingFeature();
  if (missing) {
    needs(missing);
  } else {
    holdTheRecords(start);
  }
})();
