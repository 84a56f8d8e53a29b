// The browser row of the benchmarks: the main thread's busy share over 10 s (Chromium's own task
// time from the DevTools protocol's performance metrics, over the wall time between two
// readings), for the game's animated main menu, for a question waiting for a tap, and for the SDL
// yardstick built for the browser the same way (60 sprites drawn every frame), in a 1280 x 720 page.
// Also the sizes of what the page downloads, raw and gzipped.
//   node bench/web/busy.mjs [BUILD_WEB]      (default build-web/; scripts/web --build-only makes it)
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { launch, openGame, serve } from "../../tests/web/browser.mjs";

const build = resolve(process.argv[2] || join(dirname(fileURLToPath(import.meta.url)), "../../build-web"));
const kSpanMs = 10000;
const viewport = { width: 1280, height: 720 };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The share of the span the page's main thread spent in tasks.
async function busyShare(context, page) {
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const read = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value("TaskDuration"), at: value("Timestamp") };
  };
  const a = await read();
  await sleep(kSpanMs);
  const b = await read();
  return (b.task - a.task) / (b.at - a.at);
}

const percent = (share) => `${(100 * share).toFixed(1)} %`;
const browser = await launch();
const rows = [];
try {
  const game = await serve(join(build, "web"));
  // Only "paint the letter" on, the sound on, as a parent left it.
  const query = ["setup_7=true", "options_sound=true", ...Array.from({ length: 18 }, (_, i) => `options_${i + 1}=${i === 0}`)]
    .map((s) => `set=${encodeURIComponent(s)}`).join("&") + "&seed=3";
  let g = await openGame(browser, game.url, { viewport, hasTouch: false, query });
  if (!(await g.scene("MainMenu", 30000))) throw new Error("the game did not reach its main menu");
  await sleep(1000);
  rows.push(["game: animated main menu", await busyShare(g.context, g.page)]);
  await g.page.mouse.click(...Object.values(await g.at(409, 320)));
  if (!(await g.scene("GameLayer", 5000))) throw new Error("play started no question");
  // The question is asked (its voice, the letters' names), then it waits for a tap.
  await sleep(6000);
  rows.push(["game: question waiting for a tap", await busyShare(g.context, g.page)]);
  await g.close();
  await game.close();

  const yardstick = await serve(join(build, "bench"));
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(`${yardstick.url}yardstick.html`);
  await sleep(2000);
  rows.push(["SDL yardstick: 60 sprites every frame", await busyShare(context, page)]);
  await context.close();
  await yardstick.close();
} finally {
  await browser.close();
}

console.log(`Main thread busy over ${kSpanMs / 1000} s in Chromium (headless, WebGL on SwiftShader), ${viewport.width} x ${viewport.height}:`);
for (const [what, share] of rows) console.log(`  ${what.padEnd(40)} ${percent(share)}`);
const menu = rows[0][1], waiting = rows[1][1], stick = rows[2][1];
console.log(`  menu / yardstick ${(menu / stick).toFixed(2)} (goal: at most 1); waiting question ${percent(waiting)} (goal: under 3 %)`);
console.log("What the page downloads:");
for (const file of ["kolirama.wasm", "kolirama.js", "start.pack", "core.pack", "dense.pack", "lang-fr.pack", "index.html"]) {
  const bytes = readFileSync(join(build, "web", file));
  console.log(`  ${file.padEnd(18)} ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gzipSync(bytes, { level: 9 }).length / 1e6).toFixed(2)} MB`);
}
