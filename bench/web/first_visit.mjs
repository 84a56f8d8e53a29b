// The first visit over a slow link: Chromium's network emulation at 10 Mbit/s both ways with 40 ms
// of latency and a cold cache opens the page in a language (its voices are a package of their own)
// at a device pixel ratio (2 fetches the pictures at twice the size too), and the row tells the
// bytes that came over the wire by the main menu and once the service worker keeps the game (as
// the test server sends them: the page asks for the gzip copies), when the game's first screen
// (the maker's splash) began, and how much later than the game's own intro the main menu came (the
// intro's virtual time, which a local page keeps).
//   node bench/web/first_visit.mjs [WEB_FOLDER] [--lang CODE] [--ratio R] [--mbit N]
//                                  (default build-web/web, fr, 1, 10; scripts/web --build-only)
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { launch, serve } from "../../tests/web/browser.mjs";

const { values: options, positionals } = parseArgs({
  allowPositionals: true, options: { lang: { type: "string", default: "fr" }, ratio: { type: "string", default: "1" },
             mbit: { type: "string", default: "10" } },
});
const folder = resolve(positionals[0] || resolve(dirname(fileURLToPath(import.meta.url)), "../../build-web/web"));
const kBitsPerSecond = Number(options.mbit) * 1e6;
const kLatencyMs = 40;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serve(folder);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: Number(options.ratio) });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: kLatencyMs, downloadThroughput: kBitsPerSecond / 8, uploadThroughput: kBitsPerSecond / 8,
  });
  const scenes = [];
  let opened = 0;
  page.on("console", (message) => {
    const text = message.text();
    if (!text.startsWith('{"t":')) return;
    const event = JSON.parse(text);
    if (event.ev === "scene") scenes.push({ name: event.name, t: event.t, at: (Date.now() - opened) / 1000 });
  });
  opened = Date.now();
  await page.goto(`${server.url}?trace=1&lang=${options.lang}`);
  for (let waited = 0; !scenes.some((s) => s.name === "MainMenu") && waited < 120000; waited += 100) await sleep(100);
  const first = scenes[0], menu = scenes.find((s) => s.name === "MainMenu");
  if (!first || !menu) throw new Error(`the game did not reach its main menu (${JSON.stringify(scenes)})`);
  const byMenu = server.sent.bytes;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1000);
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  console.log(`first visit at ${kBitsPerSecond / 1e6} Mbit/s, ${kLatencyMs} ms, ${options.lang}, pixel ratio ${options.ratio}: ` +
    `${mb(byMenu)} MB over the wire by the main menu (${mb(server.sent.bytes)} MB once the service worker keeps the game), ` +
    `first screen (${first.name}) after ${first.at.toFixed(2)} s, main menu after ${menu.at.toFixed(2)} s, ` +
    `${(menu.at - first.at - (menu.t - first.t)).toFixed(2)} s later than the intro's own ${(menu.t - first.t).toFixed(2)} s`);
} finally {
  await browser.close();
  await server.close();
}
