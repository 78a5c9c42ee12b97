// The service worker of the game's site: it keeps every file of the site for offline play, and
// adds the headers that make the pages cross-origin isolated (a plain static host sends none),
// which their threads' shared memory needs.
'use strict';
const Version = '@VERSION@';
const Files = [@FILES@];
const Cache = 'tavrin-chess-' + Version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tavrin-chess-') && n !== Cache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The network first, so a new version is seen at once; the kept copy when the network fails.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(Cache).then((cache) => cache.put(request, copy));
    }
    return isolated(response);
  }, () => caches.open(Cache).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => isolated(kept) || Response.error())));
});
