// Keeps the game's files in the browser, so that after the first visit the game starts and plays
// with the network off. The cache is named after the version of the files (made from the packaged
// assets' MANIFEST and the program when the page is built) and holds what the game needs to start
// before this worker takes over; an old version's cache is removed only once no page uses it, so a
// page never mixes the files of two versions. The page itself keeps what its first visit fetched
// (packages.js); a package fetched later (another language) is kept here as it comes.
const version = "kolirama-@KOLIRAMA_WEB_VERSION@";
// The page fetches gzip copies where the browser can unpack them (as this worker's browser can).
const gzip = typeof DecompressionStream === "function" ? ".gz" : "";
const files = ["./", "index.html", "packages.js", "packages.json", "manifest.webmanifest", "icon-192.png",
  "icon-512.png", "icon.svg", ...["kolirama.js", "kolirama.wasm", "start.pack", "core.pack"].map((name) => name + gzip)];
const isPackage = (url) => /\.pack(\.gz)?$/.test(new URL(url).pathname);
// Asked of the server itself, never of the browser's own HTTP cache, which may still hold a file of
// the version before.
const fresh = (url) => new Request(url, { cache: "no-cache" });

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(version);
    const missing = [];
    for (const file of files) if (!(await cache.match(file))) missing.push(file);
    await cache.addAll(missing.map(fresh));
    // The packages an older version kept (a language, the pictures at twice the size) in this
    // version too, where it still has them.
    for (const name of await caches.keys()) {
      if (!name.startsWith("kolirama-") || name === version) continue;
      for (const request of await (await caches.open(name)).keys())
        if (isPackage(request.url) && !(await cache.match(request))) await cache.add(fresh(request.url)).catch(() => {});
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith("kolirama-") && name !== version).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache (whatever the address's options); a package not kept yet
// from the network, then kept; anything else as usual.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(version).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(isPackage(event.request.url) ? fresh(event.request.url) : event.request);
    if (response.ok && isPackage(event.request.url)) event.waitUntil(cache.put(event.request, response.clone()));
    return response;
  }));
});
