// The first visit over a slow link: Chromium's network emulation at 10 Mbit/s both ways with 40 ms
// of latency and a cold cache opens the page, and the row tells the bytes that came over the wire
// (as the test server sends them: no compression), when the game's first screen (the maker's
// splash) began, and how much later than the game's own intro the main menu came (the intro's
// virtual time, which a local page keeps).
//   node bench/web/first_visit.mjs [WEB_FOLDER]      (default build-web/web; scripts/web --build-only)
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, serve } from "../../tests/web/browser.mjs";

const folder = resolve(process.argv[2] || resolve(dirname(fileURLToPath(import.meta.url)), "../../build-web/web"));
const kBitsPerSecond = 10e6;
const kLatencyMs = 40;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serve(folder);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: kLatencyMs, downloadThroughput: kBitsPerSecond / 8, uploadThroughput: kBitsPerSecond / 8,
  });
  let bytes = 0;
  session.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  const scenes = [];
  let opened = 0;
  page.on("console", (message) => {
    const text = message.text();
    if (!text.startsWith('{"t":')) return;
    const event = JSON.parse(text);
    if (event.ev === "scene") scenes.push({ name: event.name, t: event.t, at: (Date.now() - opened) / 1000 });
  });
  opened = Date.now();
  await page.goto(`${server.url}?trace=1`);
  for (let waited = 0; !scenes.some((s) => s.name === "MainMenu") && waited < 120000; waited += 100) await sleep(100);
  const first = scenes[0], menu = scenes.find((s) => s.name === "MainMenu");
  if (!first || !menu) throw new Error(`the game did not reach its main menu (${JSON.stringify(scenes)})`);
  console.log(`first visit at ${kBitsPerSecond / 1e6} Mbit/s, ${kLatencyMs} ms: ${(bytes / 1e6).toFixed(2)} MB over the wire, ` +
    `first screen (${first.name}) after ${first.at.toFixed(2)} s, main menu after ${menu.at.toFixed(2)} s, ` +
    `${(menu.at - first.at - (menu.t - first.t)).toFixed(2)} s later than the intro's own ${(menu.t - first.t).toFixed(2)} s`);
} finally {
  await browser.close();
  await server.close();
}
