// The page's service worker: keeps one build in the cache so the game starts offline, and takes a new build
// in the background for the next start. tools/web/site.py fills in the version and the file list.
"use strict";
const VERSION = "built version";
const PRECACHED = [] /* precached files */;
const CACHE = "tileloop-" + VERSION;
const scope = new URL(self.registration.scope);
const precachedPaths = new Set(PRECACHED.map((name) => new URL(name, scope).pathname));

// A new build is fetched whole before it replaces the old one. Through the HTTP cache: at a first visit the
// page has just downloaded these files (the page registers this worker after its first frame), and the
// content-hashed ones never change; the others are revalidated (no-cache).
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(PRECACHED))
    .then(() => self.skipWaiting()));
});

// An open page has the old build in memory and asks for nothing more of it: the next start takes this one.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith("tileloop-") && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The build's files come from the cache; everything else (the score API, the leaderboard) from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !precachedPaths.has(url.pathname)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(url.pathname, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
