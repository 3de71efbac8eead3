// Keeps the game so it starts and plays offline after the first visit. The build fills in the
// page's own files and a version made from the contents of everything; the page hands over the
// files it downloaded for this screen (the script, the wasm, its packs) once it has them all,
// and they are kept from the browser's cache, not downloaded again. A new build keeps its files
// under a new name and drops the old ones.
"use strict";
var VERSION = "@QUARROX_SITE_VERSION@";
var SHELL = [@QUARROX_SHELL_FILES@];
var CACHE = "quarrox-" + VERSION;

// The page was fetched a moment ago by the visit that registers this worker. Its copy in the
// browser's cache is kept when it is this build's page (it carries this version), so it does
// not come over the network a second time; any other copy is fetched anew.
function keepPage(cache) {
  function fresh() { return fetch("index.html", { cache: "no-cache" }); }
  return fetch("index.html", { cache: "force-cache" }).then(function (response) {
    if (!response.ok) return fresh();
    return response.clone().text().then(function (text) {
      return text.indexOf('"version":"' + VERSION + '"') >= 0 ? response : fresh();
    });
  }, fresh).then(function (response) {
    if (!response.ok) throw new Error("index.html: " + response.status);
    return cache.put("index.html", response);
  });
}

// The other files of the shell have their contents in their names: the cached copy is theirs.
self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return Promise.all([keepPage(cache), cache.addAll(SHELL.filter(function (f) {
        return f !== "index.html";
      }))]);
    }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) {
        return n.indexOf("quarrox-") === 0 && n !== CACHE;
      }).map(function (n) { return caches.delete(n); }));
    }).then(function () { return self.clients.claim(); }));
});

// Only names of this site's own folder are taken, nothing else.
self.addEventListener("message", function (event) {
  var files = event.data && event.data.keep;
  if (!Array.isArray(files)) return;
  var scope = new URL(self.registration.scope);
  var own = files.filter(function (f) {
    if (typeof f !== "string") return false;
    var url = new URL(f, scope);
    return url.origin === scope.origin && url.pathname.indexOf(scope.pathname) === 0;
  });
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(own.map(function (f) {
      return cache.match(f).then(function (hit) { return hit || cache.add(f); });
    }));
  }).catch(function (e) { console.warn("offline copy incomplete: " + e); }));
});

// The game's own files come from the cache when it holds them; anything else (adverts, store
// pages) and whatever it does not hold goes to the network as usual. The page itself is asked
// of the network first, so a new build is seen at once when online.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match("index.html").then(function (hit) { return hit || cache.match("./"); });
      });
    }));
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        return hit || fetch(request);
      });
    }));
});
