// The page's service worker: every file of one build in a cache of that build's version, so
// that the game starts with no network at all once it has been loaded.
//   - The page asks for each file with ?v=<version> and gets that build's file, from its
//     cache or else from the network: a page never mixes files of two builds. (The few
//     files a browser asks for by themselves, without a version, are the newest build's.)
//   - The page itself (index.html) comes from the network when there is one, so a reload
//     after a new build runs the new build; offline it comes from the newest cache.
//   - A new build's worker caches its files, takes over at once and drops every cache but
//     its own and the one before (which a page still running may need).
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'fennick-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => f + '?v=' + VERSION));
    // The page at ./ is index.html; offline it is asked for by either name.
    const page = await cache.match('index.html?v=' + VERSION);
    await cache.put('./?v=' + VERSION, page.clone());
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith(PREFIX));
    const keep = new Set([CACHE]);
    // The cache of the build before this one, as the last worker noted it.
    const previous = await caches.open(PREFIX + 'meta').then((c) => c.match('current'))
      .then((r) => (r ? r.text() : null)).catch(() => null);
    if (previous && previous !== VERSION) keep.add(PREFIX + previous);
    keep.add(PREFIX + 'meta');
    await Promise.all(names.filter((n) => !keep.has(n)).map((n) => caches.delete(n)));
    const meta = await caches.open(PREFIX + 'meta');
    await meta.put('current', new Response(VERSION));
    await self.clients.claim();
  })());
});

async function fromCache(version, path) {
  const cache = await caches.open(PREFIX + version);
  return cache.match(path + '?v=' + version);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null) return;
  path = decodeURIComponent(path);
  if (request.mode === 'navigate') {
    event.respondWith((async () => {
      try {
        return await fetch(request);
      } catch (e) {
        const page = await fromCache(VERSION, 'index.html');
        if (page) return page;
        throw e;
      }
    })());
    return;
  }
  // A file without a version (the page's script, its manifest and icons) is this build's.
  const version = url.searchParams.get('v') || VERSION;
  event.respondWith((async () => {
    const hit = await fromCache(version, path || 'index.html');
    return hit || fetch(request);
  })());
});
