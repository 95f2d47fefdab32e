// The Service Worker: keeps every file of the site it has seen, so that the course works
// offline after one visit and installs as an app. The page and its program are asked of
// the network first (a new build shows at once when online); the content pack's files are
// served from the copy when there is one: the page asks for them as path?v=HASH, so a
// changed file has a new address.
'use strict';
const CACHE = 'pelliwink-2';  // the page (pelliwink-page.js) keeps late files in it too
// The rest (the program, the manifest, the pack, the PNG icons) is kept as the page or
// the browser fetches it through the worker, so the first visit downloads nothing twice
// and the worker takes the page over after a few small files.
const PAGE = ['./', 'index.html', 'pelliwink-page.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

async function keep(request, response) {
  if (response.ok && response.type === 'basic') {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

async function networkFirst(request) {
  try {
    return await keep(request, await fetch(request));
  } catch (error) {
    const kept = await caches.match(request, {ignoreSearch: true});
    if (kept) return kept;
    throw error;
  }
}

async function cacheFirst(request) {
  const kept = await caches.match(request);
  return kept || keep(request, await fetch(request));
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  const content = path.startsWith('content/') && path !== 'content/manifest.json';
  event.respondWith(content ? cacheFirst(event.request) : networkFirst(event.request));
});

// The page names the pack's current files; older copies go.
self.addEventListener('message', (event) => {
  const data = event.data;
  if (!data || data.type !== 'pack' || !Array.isArray(data.urls)) return;
  const current = new Set(data.urls.map((u) => new URL(u, self.registration.scope).href));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const request of await cache.keys()) {
      const url = new URL(request.url);
      const path = url.pathname.slice(new URL(self.registration.scope).pathname.length);
      if (path.startsWith('content/') && path !== 'content/manifest.json' && !current.has(url.href)) {
        await cache.delete(request);
      }
    }
  }));
});
