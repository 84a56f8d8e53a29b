// Keeps every file of the game in the browser, so that after the first visit the game starts and
// plays with the network off. The cache is named after the version of the files (made from the
// packaged assets' MANIFEST and the program when the page is built), filled whole before this
// worker takes over, and an old version's cache is removed only once no page uses it: a page
// never mixes the files of two versions.
const version = "kolirama-@KOLIRAMA_WEB_VERSION@";
const files = ["./", "index.html", "kolirama.js", "kolirama.wasm", "kolirama.data", "kolirama.data.js",
  "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith("kolirama-") && name !== version).map((name) => caches.delete(name)))));
});

// The game's own files from the cache (whatever the address's options); anything else as usual.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(version).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request))));
});
