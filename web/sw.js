// Keeps the site in the browser, so that the game loads and plays with the network off. One cache per
// version of the site, named by a hash of all its files (the site's assembly writes CACHE and FILES):
// every file but the page itself carries its content's hash in its name, so a version never mixes with
// another. The page is asked from the network first, so a new version runs at the next visit; offline,
// the kept one does.
'use strict';
const CACHE = 'zarvola-@SITE_HASH@';
const FILES = @SITE_FILES@;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
                      .then(function() { return self.skipWaiting(); }));
});

// The older versions' caches go once this one is ready.
self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.startsWith('zarvola-') && name !== CACHE; })
                           .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function() {
      return caches.open(CACHE).then(function(cache) { return cache.match('./', {ignoreSearch: true}); })
          .then(function(kept) { return kept || Response.error(); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request).then(function(kept) { return kept || fetch(request); });
  }));
});
