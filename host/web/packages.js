// The game's files for the page, fetched in stages so that the first picture comes soon over a slow
// link: the program and the "start" package (what the game reads before its first picture) before
// the game starts, then "core" and the pictures ("plain", or "dense" at twice the size where the
// game shows those) while its intro plays, and the voices of a language ("lang-XX") when the game
// first asks for them. Every file is fetched as its gzip copy and unpacked here (any static server
// can send that), or as itself where the browser cannot unpack one. What a first visit fetches is
// kept at once in the cache of the page's version, which the service worker (registered once the
// game has its files) then serves: nothing is fetched twice, and the next visit plays offline.
"use strict";

// Starts the game of the page's `Module`; `failed` is told when the game's own files do not come.
function loadGame(Module, failed) {
  const gzip = typeof DecompressionStream === "function";
  const kept = [];  // the first visit's writes into the cache
  let got = 0, total = 0;

  // The bytes of a file; kept in the cache unless the service worker served it. Asked of the
  // server, never of the browser's HTTP cache, which may hold a file of the version before.
  async function fetchFile(name, compressed = gzip) {
    const served = "serviceWorker" in navigator && !!navigator.serviceWorker.controller;
    let url = compressed ? name + ".gz" : name;
    let response = await fetch(url, { cache: "no-cache" });
    if (!response.ok && compressed) response = await fetch((url = name), { cache: "no-cache" });
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const started = !Module.calledRun;
    if (started) total += Number(response.headers.get("Content-Length")) || 0;
    const parts = [], reader = response.body.getReader();
    for (let part; !(part = await reader.read()).done; ) {
      parts.push(part.value);
      if (started) {
        got += part.value.length;
        Module.setStatus(`Downloading (${got}/${total})`);
      }
    }
    let bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
    if (!served && "caches" in window)
      kept.push(listed.then(({ version }) => caches.open(version))
        .then((cache) => cache.put(url, new Response(bytes)))
        .catch((error) => console.warn(`kolirama: ${url} not kept for offline play (${error})`)));
    // A server that sent the copy already unpacked (as Content-Encoding) leaves nothing to unpack.
    if (url.endsWith(".gz") && bytes[0] === 0x1f && bytes[1] === 0x8b)
      bytes = new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer());
    return bytes;
  }

  // A package's files into the game's file system under /assets (see packages.py for its form).
  function unpack(bytes) {
    const length = new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true);
    let at = 4 + length;
    for (const [path, size] of JSON.parse(new TextDecoder().decode(bytes.subarray(4, at)))) {
      if (path.startsWith("/") || path.split("/").includes("..")) throw new Error(`a package names ${path}`);
      const file = "/assets/" + path;
      FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
      FS.writeFile(file, bytes.subarray(at, at + size));
      at += size;
    }
  }

  const listed = fetchFile("packages.json", false).then((bytes) => JSON.parse(new TextDecoder().decode(bytes)));
  const wasm = fetchFile("kolirama.wasm");
  const start = fetchFile("start.pack");
  const program = fetchFile("kolirama.js");

  // A package's state as the game asks for it: 0 here, 1 coming, 2 missing. The first ask starts
  // the fetch; a package that could not come is fetched again when asked for 5 s after.
  const packages = new Map();
  async function load(name) {
    try {
      const { packages: names } = await listed;
      if (names.includes(name)) unpack(await fetchFile(name + ".pack"));
      packages.set(name, { state: 0 });
    } catch (error) {
      console.warn(`kolirama: the game's files "${name}" did not come (${error})`);
      packages.set(name, { state: 2, at: Date.now() });
    }
  }
  Module.packages = {
    files(name) {
      const known = packages.get(name);
      if (known && !(known.state === 2 && Date.now() - known.at >= 5000)) return known.state;
      packages.set(name, { state: 1 });
      load(name);
      return 1;
    },
  };

  Module.instantiateWasm = (imports, done) => {
    wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => done(made.instance, made.module), failed);
    return {};
  };
  Module.preRun = [].concat(Module.preRun || [], () => {
    addRunDependency("kolirama-start");
    start.then((bytes) => {
      unpack(bytes);
      removeRunDependency("kolirama-start");
    }, failed);
  });
  // Once the game runs: the rest of its files, and then the service worker.
  Module.postRun = [].concat(Module.postRun || [], () => {
    Module.packages.files("core");
    const whole = setInterval(() => {
      if (Module.packages.files("core") === 1) return;
      clearInterval(whole);
      Promise.all(kept).then(() => {
        if ("serviceWorker" in navigator)
          navigator.serviceWorker.register("sw.js").catch((error) => console.warn("kolirama: no offline play: " + error));
      });
    }, 100);
  });

  program.then((bytes) => {
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([bytes], { type: "text/javascript" }));
    script.onerror = failed;
    document.body.appendChild(script);
  }, failed);
}
