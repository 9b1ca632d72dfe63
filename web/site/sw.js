// Keeps one build of the game on the phone so that a second visit, or one without the network,
// starts at once. The build writes a hash of its outputs into BUILD: a new build is a new
// cache, and the old one goes when the new worker takes over.
'use strict';

const BUILD = '__BUILD_ID__';
const CACHE = 'quorvel-' + BUILD;
const FILES = [
  'index.html',
  'quorvel.js',
  'quorvel.wasm',
  'quorvel.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];
// Straight from the source tree the id was never written in: caching would pin whatever
// happened to be fetched first, so such a worker leaves everything to the network.
const STAMPED = !/^__[A-Z_]+__$/.test(BUILD);

const scope = new URL(self.registration.scope);
const cachedPaths = new Set(FILES.map((f) => new URL(f, scope).pathname));
const pagePaths = new Set([scope.pathname, new URL('index.html', scope).pathname]);

self.addEventListener('install', (event) => {
  if (!STAMPED) return;
  // Revalidated against the server, so the cache holds this build and not an older copy that
  // the browser's own cache still had.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(new URL(f, scope), {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('quorvel-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (!STAMPED || request.method !== 'GET') return;
  const url = new URL(request.url);
  // Other origins are never answered from or put in the cache.
  if (url.origin !== scope.origin) return;
  let key = null;
  // The page comes with test or edition parameters (?autopilot, ?classic): they choose what
  // the game does, not which page it is.
  if (request.mode === 'navigate' && pagePaths.has(url.pathname)) key = new URL('index.html', scope).href;
  else if (cachedPaths.has(url.pathname)) key = new URL(url.pathname, scope).href;
  if (!key) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key))
      .then((hit) => hit || fetch(request)));
});
