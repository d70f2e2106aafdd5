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
    // The asset files the page had fetched by its first frame, and those of them it fetched
    // only once the game asked for them (the rest were asked for with the code).
    fetchedAssets: [],
    lateAssets: [],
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
    // The database was opened while the code loaded; IDBFS reads the records through it.
    recordsOpened.then((opened) => {
      if (opened && !IDBFS.dbs[DATA]) IDBFS.dbs[DATA] = opened;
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
    });
  }
  let showNoteOnce = false;

  // Opens the records' database as IDBFS would (its name, version and layout), beside the
  // code's download: the game then starts with its records already at hand. Null when it
  // cannot be opened; the mount then tries itself, and falls back the same way.
  function openRecordsEarly() {
    return new Promise((resolve) => {
      let req;
      try {
        req = window.indexedDB.open(DATA, 21);
      } catch (e) {
        return resolve(null);
      }
      if (!req) return resolve(null);
      req.onupgradeneeded = (e) => {
        const db = e.target.result;
        const store = db.objectStoreNames.contains('FILE_DATA')
          ? e.target.transaction.objectStore('FILE_DATA') : db.createObjectStore('FILE_DATA');
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    });
  }
  let recordsOpened = Promise.resolve(null);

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
    if (!a) return Promise.resolve();
    // The game waits for it from now on, even when it was already on its way.
    if (urgent && a.state !== 'ready' && !a.urgent) {
      a.urgent = true;
      wanted++;
      if (!firstFrameShown && a.state === 'waiting') window.fennick.lateAssets.push(path);
    }
    if (a.state !== 'waiting') return a.promise || Promise.resolve();
    a.state = 'fetching';
    const bytes = a.early || fetch(versioned('assets/' + path)).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    });
    a.early = null;
    a.promise = bytes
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
        if (!a.urgent) return; // nothing waited for it
        a.urgent = false;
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
    fetchAsset(a.entry.path, true); // (already on its way: the game now waits for it)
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

  // `early`: path -> the bytes of a file fetched with the code, still on their way.
  function layOutAssets(list, startFiles, early) {
    for (const entry of list.files) {
      const dir = (ASSETS + '/' + entry.path).split('/').slice(0, -1).join('/');
      FS.mkdirTree(dir);
      if (entry.start) {
        FS.writeFile(ASSETS + '/' + entry.path, startFiles.get(entry.path));
        assets.set(entry.path, { entry, state: 'ready' });
      } else {
        const head = entry.head ? Uint8Array.from(atob(entry.head), (c) => c.charCodeAt(0)) : new Uint8Array(0);
        FS.writeFile(ASSETS + '/' + entry.path, head);
        assets.set(entry.path, { entry, state: 'waiting', early: early.get(entry.path) || null });
        if (early.has(entry.path)) fetchAsset(entry.path, false);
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

  // --- sound ----------------------------------------------------------------------------
  // The game's sound, played here (src/engine/backend/web/WebAudio): the music in an audio
  // element, which the browser decodes itself away from this thread, and the short clips from
  // Web Audio buffers. The AudioContext is made at the first clip and suspended a moment after
  // the last one ends, so a page without a clip sounding does no audio work. Nothing sounds
  // before the first frame (what was asked for by then starts after it), nor before the first
  // tap or key where the browser wants one (its autoplay rule): the music then starts, clips
  // asked for before it are dropped (they would have been unheard).
  const sound = (function () {
    let ready = false; // after the first frame
    let allowed = navigator.userActivation ? navigator.userActivation.hasBeenActive : false;
    let held = false;
    let ctx = null;
    let sounding = 0; // clips playing
    let quietTimer = 0;
    let music = null; // {source, path, el, playing}
    const voices = new Map(); // source -> {path, node, offset, startedAt, playing}
    const buffers = new Map(); // path -> Promise of an AudioBuffer, or of null
    const early = []; // what was asked for before the first frame
    const earlyWanted = new Map(); // source -> whether it was asked to play by then

    const assetPath = (full) => (full.startsWith(ASSETS + '/') ? full.slice(ASSETS.length + 1) : null);
    function context() {
      if (!ctx) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return null;
        try {
          ctx = new Ctx();
        } catch (e) {
          return null;
        }
      }
      return ctx;
    }
    function buffer(full) {
      if (buffers.has(full)) return buffers.get(full);
      const path = assetPath(full);
      const c = context();
      const p = !path || !c ? Promise.resolve(null) : fetchAsset(path, false)
        .then(() => c.decodeAudioData(FS.readFile(full).slice().buffer))
        .catch((e) => {
          console.warn('Fennick Solitaire: cannot play', path, e);
          return null;
        });
      buffers.set(full, p);
      return p;
    }
    // The context runs while a clip sounds, and for a moment after (the next clip often follows).
    function wake() {
      clearTimeout(quietTimer);
      if (ctx && ctx.state === 'suspended' && allowed && !held) ctx.resume().catch(() => {});
    }
    function settle() {
      clearTimeout(quietTimer);
      if (!ctx || sounding > 0) return;
      quietTimer = setTimeout(() => {
        if (sounding === 0 && ctx.state === 'running') ctx.suspend().catch(() => {});
      }, 1000);
    }
    function startClip(full, offset, onEnd) {
      if (held || !context()) return null;
      if (ctx.state === 'running') allowed = true;
      if (!allowed) return null;
      const voice = { node: null, ended: false };
      buffer(full).then((b) => {
        if (!b || voice.ended) return;
        const node = ctx.createBufferSource();
        node.buffer = b;
        node.connect(ctx.destination);
        node.onended = () => {
          sounding--;
          settle();
          if (!voice.ended) {
            voice.ended = true;
            if (onEnd) onEnd();
          }
        };
        sounding++;
        wake();
        voice.node = node;
        voice.startedAt = ctx.currentTime;
        node.start(0, Math.min(offset, b.duration));
      });
      return voice;
    }
    function stopClip(voice) {
      if (!voice || voice.ended) return;
      voice.ended = true;
      if (voice.node) voice.node.stop();
    }
    function musicUrl(full) {
      const path = assetPath(full);
      if (!path) return Promise.resolve(null);
      return fetchAsset(path, false).then(() => URL.createObjectURL(new Blob([FS.readFile(full)])));
    }
    function playMusic() {
      if (!music || !music.playing || held) return;
      const m = music;
      if (!m.el) {
        m.el = new Audio();
        m.el.loop = true;
        m.loading = musicUrl(m.path).then((url) => {
          if (url) m.el.src = url;
          return url;
        });
      }
      m.loading.then((url) => {
        // Before the first tap or key the browser may refuse: it is tried again then.
        if (url && music === m && m.playing && !held && m.el.paused)
          m.el.play().then(() => (allowed = true), () => {});
      });
    }
    function pauseMusic() {
      if (music && music.el && !music.el.paused) music.el.pause();
    }
    function dropMusic() {
      if (!music) return;
      pauseMusic();
      if (music.el) {
        const el = music.el;
        music.loading.then((url) => { if (url) URL.revokeObjectURL(url); el.removeAttribute('src'); });
      }
      music = null;
    }

    const api = {
      play(source, full, loop) {
        if (!ready) {
          earlyWanted.set(source, true);
          return early.push(() => api.play(source, full, loop));
        }
        if (loop) {
          if (music && music.source === source && music.path === full) {
            music.playing = true;
            return playMusic();
          }
          api.stop(source);
          dropMusic();
          music = { source, path: full, el: null, playing: true };
          return playMusic();
        }
        const v = voices.get(source);
        if (v && !v.playing) {
          v.playing = true;
          v.clip = startClip(full, v.offset, () => (v.playing = false));
          return;
        }
        api.stop(source);
        const voice = { path: full, offset: 0, playing: true, clip: null };
        voice.clip = startClip(full, 0, () => (voice.playing = false));
        if (voice.clip) voices.set(source, voice);
      },
      pause(source) {
        if (!ready) {
          earlyWanted.set(source, false);
          return early.push(() => api.pause(source));
        }
        if (music && music.source === source) {
          music.playing = false;
          pauseMusic();
        }
        const v = voices.get(source);
        if (v && v.playing) {
          v.playing = false;
          if (v.clip && v.clip.node) v.offset += ctx.currentTime - v.clip.startedAt;
          stopClip(v.clip);
        }
      },
      stop(source) {
        if (!ready) {
          earlyWanted.set(source, false);
          return early.push(() => api.stop(source));
        }
        if (music && music.source === source) dropMusic();
        const v = voices.get(source);
        if (v) {
          stopClip(v.clip);
          voices.delete(source);
        }
      },
      // What the game asked for: music that waits for a tap counts as playing.
      playing(source) {
        if (!ready) return !!earlyWanted.get(source);
        if (music && music.source === source) return music.playing;
        const v = voices.get(source);
        return !!v && v.playing;
      },
      oneShot(full) {
        if (ready) startClip(full, 0, null);
      },
      stopAll() {
        for (const source of [...voices.keys()]) api.stop(source);
        dropMusic();
      },
      // After the first frame: what was asked for until then.
      start() {
        ready = true;
        for (const f of early.splice(0)) f();
      },
      // The first tap or key: the browser lets the page sound from now on.
      allow() {
        if (allowed) return;
        allowed = true;
        wake();
        settle();
        playMusic();
      },
      // A phone held upright: all sound stands still until it is turned back.
      hold(on) {
        held = on;
        if (on) {
          pauseMusic();
          if (ctx && ctx.state === 'running') ctx.suspend().catch(() => {});
        } else {
          playMusic();
          if (sounding > 0) wake();
        }
      },
      // For the tests: the context's state ('none' before the first clip) and the music's.
      state() {
        return {
          context: ctx ? ctx.state : 'none',
          music: music ? { path: music.path, wanted: music.playing, paused: !music.el || music.el.paused } : null,
          sounding,
        };
      },
    };
    return api;
  })();
  Module.fennickSound = sound;
  window.fennick.sound = () => sound.state();
  for (const type of ['pointerdown', 'keydown', 'touchend'])
    document.addEventListener(type, () => sound.allow(), true);

  // --- the first frame, and after every frame --------------------------------------------
  Module.fennickAfterStep = function (drew) {
    window.fennick.steps++;
    if (drew) window.fennick.draws++;
    if (!firstFrameShown && wanted === 0) {
      firstFrameShown = true;
      canvas.classList.add('shown');
      cover.classList.add('hidden');
      window.fennick.firstFrameMs = performance.now();
      try { localStorage.setItem(LAUNCHED, '1'); } catch (e) {}
      performance.mark('fennick-first-frame');
      canvas.focus();
      if (showNoteOnce)
        showNote('This browser keeps no data for this page (storage is blocked or private): ' +
          'you can play, but your game and statistics will not be kept.');
      setTimeout(afterFirstFrame, 0);
      setTimeout(() => sound.start(), 0);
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
    sound.hold(now);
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

  // Everything the first frame needs is asked for at once, side by side: the code (compiled
  // as it streams in), the list of files, the files the game reads at its start and, on a
  // first launch, the files of its first screen (the help), which the game would otherwise ask
  // for only when it first draws. The game itself starts once this tab holds the records.
  const LAUNCHED = 'fennick-solitaire-launched';
  function load() {
    const list = fetch(versioned('files.json')).then((r) => {
      if (!r.ok) throw new Error('files.json: ' + r.status);
      return r.json();
    });
    const wasm = countedFetch(versioned('fennick-solitaire.wasm'));
    const compiled = WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(wasm)
      : wasm.then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    let launched = false;
    try { launched = !!localStorage.getItem(LAUNCHED); } catch (e) {}
    const files = list.then((l) => {
      expected = l.wasmSize + l.files.filter((f) => f.start || f.first).reduce((n, f) => n + f.size, 0);
      const get = (f) => countedFetch(versioned('assets/' + f.path)).then((r) => r.arrayBuffer());
      const atStart = Promise.all(l.files.filter((f) => f.start)
        .map((f) => get(f).then((b) => [f.path, new Uint8Array(b)])));
      const early = new Map(launched ? [] : l.files.filter((f) => f.first).map((f) => [f.path, get(f)]));
      return atStart.then((startFiles) => ({ list: l, startFiles: new Map(startFiles), early }));
    });
    compiled.catch(() => {});
    files.catch(() => {});
    return { compiled, files };
  }

  function start(loading) {
    const fail = (e) => showMessage('Fennick Solitaire could not be loaded: ' + (e && e.message ? e.message : e), 'Try again');
    Module.instantiateWasm = (imports, receive) => {
      loading.compiled.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module))).catch(fail);
      return {};
    };
    Module.preRun.push(() => {
      addRunDependency('fennick-assets');
      loading.files.then(({ list, startFiles, early }) => {
        layOutAssets(list, startFiles, early);
        removeRunDependency('fennick-assets');
      }, fail);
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
  }

  const missing = missingFeature();
  if (missing) {
    needs(missing);
  } else {
    const loading = load();
    recordsOpened = openRecordsEarly();
    holdTheRecords(() => start(loading));
  }
})();
