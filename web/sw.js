// The page's files kept in the browser for offline play. scripts/web build writes the build's
// name below (a hash of the files): a new build is a new worker, which fetches the new files into
// a cache of their own before it takes over and drops the old one.
"use strict";
const BUILD = "@LINKLOOP_BUILD@";
const CACHE = "linkloop-" + BUILD;
const FILES = ["./", "index.html", "linkloop.js", "linkloop.wasm", "linkloop.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  // Fetched past the HTTP cache, so the files are this build's.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("linkloop-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's files from the cache (the address's options do not make another page), everything
// else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === "navigate";
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? "index.html" : request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
