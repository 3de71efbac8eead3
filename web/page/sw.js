// Keeps the game's files so it starts and plays offline after the first visit. The build fills
// in the list of files and a version made from their contents: a new build installs a new cache
// and drops the old one.
"use strict";
var VERSION = "@QUARROX_SITE_VERSION@";
var FILES = [@QUARROX_SITE_FILES@];
var CACHE = "quarrox-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) {
        return n.indexOf("quarrox-") === 0 && n !== CACHE;
      }).map(function (n) { return caches.delete(n); }));
    }).then(function () { return self.clients.claim(); }));
});

// The game's own files come from the cache; anything else (adverts, store pages) goes to the
// network as usual.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var path = url.pathname.substring(scope.pathname.length) || "index.html";
  if (FILES.indexOf(path) < 0) return;
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(path).then(function (hit) { return hit || fetch(request); });
    }));
});
