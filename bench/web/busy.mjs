// The browser row of the benchmarks: the main thread's busy share over 10 s (Chromium's own task
// time from the DevTools protocol's performance metrics, over the wall time between two
// readings), for the game's animated main menu (before the first touch, when the page may not
// sound yet, and after it, with the menu's music), for a question waiting for a tap, and for the
// SDL yardstick built for the browser the same way (60 sprites drawn every frame), in a
// 1280 x 720 page. Beside each share the animation frames the page had each second and its main
// thread's time per frame: the yardstick is measured at the frame rate the machine gives it.
// Also the sizes of what the page downloads, raw and gzipped.
//   node bench/web/busy.mjs [BUILD_WEB]      (default build-web/; scripts/web --build-only makes it)
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { launch, openPage, serve } from "../../tests/web/browser.mjs";

const build = resolve(process.argv[2] || join(dirname(fileURLToPath(import.meta.url)), "../../build-web"));
const kSpanMs = 10000;
const viewport = { width: 1280, height: 720 };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Counts the animation frames the page asks for and gets (the game's and the yardstick's loops
// ask for one frame at a time).
function countFrames() {
  const ask = window.requestAnimationFrame.bind(window);
  window.benchFrames = 0;
  window.requestAnimationFrame = (callback) => ask((time) => {
    window.benchFrames++;
    callback(time);
  });
}

// The share of the span the page's main thread spent in tasks, and the animation frames it had.
async function busyShare(context, page) {
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const read = async () => {
    const { metrics } = await session.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value("TaskDuration"), at: value("Timestamp"), frames: await page.evaluate(() => window.benchFrames) };
  };
  const a = await read();
  await sleep(kSpanMs);
  const b = await read();
  return { share: (b.task - a.task) / (b.at - a.at), fps: (b.frames - a.frames) / (b.at - a.at), task: b.task - a.task, frames: b.frames - a.frames };
}

const percent = (share) => `${(100 * share).toFixed(1)} %`;
const perFrame = (row) => (row.frames ? (1000 * row.task) / row.frames : 0);
const browser = await launch();
const rows = [];
try {
  const game = await serve(join(build, "web"));
  // Only "paint the letter" on, the sound on, as a parent left it.
  const query = ["setup_7=true", "options_sound=true", ...Array.from({ length: 18 }, (_, i) => `options_${i + 1}=${i === 0}`)]
    .map((s) => `set=${encodeURIComponent(s)}`).join("&") + "&seed=3";
  const context = await browser.newContext({ viewport });
  await context.addInitScript(countFrames);
  const g = await openPage(context, game.url, query);
  if (!(await g.scene("MainMenu", 30000))) throw new Error("the game did not reach its main menu");
  await sleep(1000);
  rows.push(["game: animated main menu", await busyShare(g.context, g.page)]);
  // A key is a first input that does nothing else on the menu: the sound starts, and its music.
  await g.page.keyboard.press("Shift");
  if (!(await g.waitFor((e) => e.ev === "sound", 2000))) throw new Error("a key did not start the sound");
  await sleep(1000);
  rows.push(["game: the menu with its music", await busyShare(g.context, g.page)]);
  await g.page.mouse.click(...Object.values(await g.at(409, 320)));
  if (!(await g.scene("GameLayer", 5000))) throw new Error("play started no question");
  // The question is asked (its voice, the letters' names), then it waits for a tap.
  await sleep(6000);
  rows.push(["game: question waiting for a tap", await busyShare(g.context, g.page)]);
  await g.close();
  await game.close();

  const yardstick = await serve(join(build, "bench"));
  const stickContext = await browser.newContext({ viewport });
  await stickContext.addInitScript(countFrames);
  const page = await stickContext.newPage();
  await page.goto(`${yardstick.url}yardstick.html`);
  await sleep(2000);
  rows.push(["SDL yardstick: 60 sprites every frame", await busyShare(stickContext, page)]);
  await stickContext.close();
  await yardstick.close();
} finally {
  await browser.close();
}

console.log(`Main thread busy over ${kSpanMs / 1000} s in Chromium (headless, WebGL on SwiftShader), ${viewport.width} x ${viewport.height}:`);
for (const [what, row] of rows)
  console.log(`  ${what.padEnd(40)} ${percent(row.share).padStart(6)}, ${row.fps.toFixed(1).padStart(4)} frames/s, ${perFrame(row).toFixed(2)} ms a frame`);
const [menu, , waiting, stick] = rows.map(([, row]) => row);
console.log(`  menu / yardstick ${(menu.share / stick.share).toFixed(2)} (goal: at most 1), per frame ${(perFrame(menu) / perFrame(stick)).toFixed(2)}; ` +
            `waiting question ${percent(waiting.share)} (goal: under 3 %)`);
// SwiftShader draws the yardstick's full window on the CPU: where the machine gives it fewer
// frames than the menu has, its share is that of fewer frames.
if (stick.fps < 0.9 * menu.fps)
  console.log(`  the yardstick had ${stick.fps.toFixed(1)} frames/s to the menu's ${menu.fps.toFixed(1)}: the shares compare fewer frames of it`);
console.log("What the page downloads:");
for (const file of ["kolirama.wasm", "kolirama.js", "start.pack", "core.pack", "dense.pack", "lang-fr.pack", "index.html"]) {
  const bytes = readFileSync(join(build, "web", file));
  console.log(`  ${file.padEnd(18)} ${(bytes.length / 1e6).toFixed(2)} MB, gzipped ${(gzipSync(bytes, { level: 9 }).length / 1e6).toFixed(2)} MB`);
}
