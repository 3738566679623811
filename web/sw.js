// SPDX-License-Identifier: MIT
// Keeps the page's files, so that it opens and makes tables offline: each
// file is fetched afresh while there is a network, and the kept copy is used
// when there is none. The fields of a link are its query, which every copy
// of the page reads alike.
const KEPT = 'sinetab-page';
const FILES = ['./', 'sinetab.js', 'worker.js', 'sinetab.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(KEPT);
    const key = new URL(request.url);
    key.search = '';
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(key, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(key);
      if (kept) return kept;
      throw error;
    }
  })());
});
