// The editor's service worker: it keeps every file of the site in a cache
// named after their bytes, so that after one visit the editor opens and
// works with no network, reload included. web/build.sh writes the two lines
// below; a site with any file changed has another name, and installing it
// removes the caches of the old one.
const VERSION = 'unbuilt';
const FILES = [];
const CACHE = `twall-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('twall-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own files from the cache. Every file the site loads is kept
// from the start (web/build.sh lists them); any other file of the site is
// kept the first time it is fetched.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') await cache.put(request, response.clone());
    return response;
  })());
});
