// Real touch in a real browser: Debian's Chromium plays the built page (build-web/web/) with touch
// on, shaped as a phone and as a tablet, and the game's console trace says what the game did; and
// in tabs of one window, a tab in front hides the game's.
// Holds and drags come as touch events, never as the mouse clicks a browser makes of an unhandled
// tap, so touches that never reach the game fail the test.
//   node tests/web/touch_test.mjs [WEB_FOLDER]
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, launchWithTabs, openGame, openPage, serve, sleep, kBootMs, kParents, kPlay } from "./browser.mjs";
import { decodePng } from "./png.mjs";

const folder = resolve(process.argv[2] || resolve(dirname(fileURLToPath(import.meta.url)), "../../build-web/web"));
const devices = [
  { name: "phone", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  { name: "tablet", viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
];

// Design points: the four letters of a letter question.
const kLetters = [[242, 442], [432, 312], [620, 442], [804, 312]];
// Only "paint the letter" is on, so a question is a letter question.
const kLetterGame = ["setup_7=true", ...Array.from({ length: 18 }, (_, i) => `options_${i + 1}=${i === 0}`)]
  .map((s) => `set=${encodeURIComponent(s)}`).join("&");
const kConnectGame = ["setup_7=true", ...Array.from({ length: 18 }, (_, i) => `options_${i + 1}=${i === 2}`)]
  .map((s) => `set=${encodeURIComponent(s)}`).join("&");

const fingersOf = (game, from, phase) => game.events.slice(from).filter((e) => e.ev === "touch" && e.phase === phase);

// The browser takes the page's WebGL context away and gives it back, as it does when the GPU is
// needed elsewhere: the game must draw its screen again, not leave the canvas black.
async function contextComesBack(game) {
  const from = game.events.length;
  await game.page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  if (!(await game.waitFor((e) => e.ev === "context" && e.state === "lost", 2000, from))) return "the game never heard the context was lost";
  await game.page.evaluate(() => window.loseContext.restoreContext());
  if (!(await game.waitFor((e) => e.ev === "context" && e.state === "restored", 2000, from))) return "the game did not take the context back";
  await sleep(500);
  const shot = decodePng(await game.page.locator("#canvas").screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length; i += 4 * 97) colours.add(shot.rgba.readUInt32BE(i));
  if (colours.size < 50) return `after the context came back the canvas shows ${colours.size} colours`;
}

// True when the browser's sound reaches `state` within a second (it changes asynchronously).
async function soundIs(game, state) {
  for (let waited = 0; waited < 1000; waited += 50) {
    if ((await game.page.evaluate(() => Module.SDL2?.audioContext?.state)) === state) return true;
    await sleep(50);
  }
  return false;
}

// Another tab brought to the front hides the game's tab, as when a child switches tabs or apps: the
// browser's own "visibilitychange" sends the game to the background, where its music pauses, the
// browser's sound stands still and its time too; its tab back in front brings it back.
async function hiddenByAnotherTab(context, url) {
  const game = await openPage(context, url, kLetterGame);
  if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
  let from = game.events.length;
  await game.page.mouse.click(...Object.values(await game.at(...kPlay)));
  if (!(await game.scene("GameLayer", 5000, from))) return "a click on play started no question";
  await sleep(1000);
  if (!(await soundIs(game, "running"))) return "the click on play did not start the browser's sound";
  from = game.events.length;
  const other = await context.newPage();
  const away = await game.waitFor((e) => e.ev === "background", 2000, from);
  if (!away) return "the game never heard its tab was hidden";
  const state = await game.page.evaluate(() => document.visibilityState);
  if (state !== "hidden") return `the game went to the background in a tab the browser calls ${state}`;
  if (!game.events.slice(from).some((e) => e.ev === "music" && e.op === "pause")) return "the music went on in the background";
  if (!(await soundIs(game, "suspended"))) return "the browser's sound went on mixing in the hidden tab";
  await sleep(1500);
  const stood = game.events.slice(from).every((e) => e.t <= away.t);
  await game.page.bringToFront();
  const back = await game.waitFor((e) => e.ev === "foreground", 2000, from);
  if (!back) return "the game never came back to the foreground";
  if (!stood || back.t - away.t > 0.05) return `the game's time went on while it was hidden (${back.t - away.t} s)`;
  if (!(await soundIs(game, "running"))) return "the browser's sound did not come back with the tab";
  if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
  await other.close();
  await game.page.close();
}

// Each case boots the game once in a new page (about seven seconds of intro) and plays on from it.
const cases = [
  {
    name: "the parents' button opens the settings after a hold of a second, not after a 0.3 s press",
    query: kLetterGame,
    async run(game) {
      if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
      let from = game.events.length;
      await game.hold(...kParents, 300);
      if (!fingersOf(game, from, "began").length) return "the press never reached the game";
      if (await game.scene("Settings", 1500, from)) return "a 0.3 s press opened the settings";
      // Held until it opens: on a busy machine the game's time runs behind the clock on the wall,
      // so the hold is measured in the game's own time.
      from = game.events.length;
      if (!(await game.holdUntil(...kParents, "Settings"))) return "a hold did not open the settings";
      const began = fingersOf(game, from, "began")[0], opened = await game.scene("Settings", 0, from);
      if (!began || opened.t - began.t < 0.95) return `the settings opened after a hold of ${began ? (opened.t - began.t).toFixed(2) : "no"} s`;
    },
  },
  {
    name: "a tap on play starts a question, two fingers are two touches, a right tap paints",
    query: kLetterGame,
    async run(game) {
      if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
      let from = game.events.length;
      await game.tap(...kPlay);
      if (!(await game.scene("GameLayer", 5000, from))) return "a tap on play started no question";
      const taps = fingersOf(game, from, "began");
      if (!taps.length || taps[0].id < 1) return `the tap came as ${taps.length ? "the mouse" : "nothing"}, not as a finger`;
      // The mouse events a browser makes of a tap must not count as a second press.
      if (taps.length !== 1) return `one tap came as ${taps.length} presses (ids ${taps.map((e) => e.id)})`;
      if (!(await game.waitFor((e) => e.ev === "sound", 1000, from))) return "the first touch did not start the sound";
      // After the spoken question: two fingers land on two letters together and lift together.
      await sleep(2500);
      from = game.events.length;
      const a = await game.at(...kLetters[0]), b = await game.at(...kLetters[2]);
      await game.touch("touchStart", [{ ...a, id: 1 }, { ...b, id: 2 }]);
      await sleep(200);
      await game.touch("touchEnd", []);
      await sleep(300);
      const touches = game.events.slice(from).filter((e) => e.ev === "touch");
      const order = touches.map((e) => e.phase).join(" ");
      const ids = new Set(touches.map((e) => e.id));
      if (order !== "began began ended ended" || ids.size !== 2) return `two fingers came as ${order || "nothing"} (ids ${[...ids]})`;
      // A wrong letter is named, the right one painted (then the other waits for the next question).
      if (!game.events.slice(from).some((e) => e.ev === "effect" && /^(l|pencil)\d+\.mp3$/.test(e.name)))
        return "the game answered neither finger";
      const painted = (from) => game.waitFor((e) => e.ev === "effect" && /^pencil\d+\.mp3$/.test(e.name), 700, from);
      let right = await painted(from);
      for (const letter of kLetters) {
        if (right) break;
        await sleep(600);
        const at = game.events.length;
        await game.tap(...letter);
        right = await painted(at);
      }
      if (!right) return "no letter painted";
    },
  },
  {
    name: "a touch drag connects a pair, and a lost WebGL context comes back drawn",
    query: kConnectGame,
    async run(game) {
      if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
      await game.tap(...kPlay);
      if (!(await game.scene("GameLayer", 5000))) return "no question";
      await sleep(2500);
      // The three baby animals stand in a row at the top, their parents in a row below; a drag
      // from the first baby to each parent in turn, until one connects (a pop).
      for (const parent of [[263, 267], [524, 267], [761, 267]]) {
        const from = game.events.length;
        await game.drag([257, 468], parent);
        if (await game.waitFor((e) => e.ev === "effect" && e.name === "pop.mp3", 600, from)) return contextComesBack(game);
        await sleep(800);
      }
      return "no drag connected a pair";
    },
  },
];

const server = await serve(folder);
const browser = await launch();
let passed = 0, failed = 0;
try {
  for (const device of devices) {
    for (const c of cases) {
      const game = await openGame(browser, server.url, { ...device, query: c.query });
      let problem;
      try {
        problem = await c.run(game);
      } catch (error) {
        problem = String(error);
      }
      if (!problem && game.problems.length) problem = `the page failed: ${game.problems.join("; ")}`;
      await game.close();
      if (problem) failed++;
      else passed++;
      console.log(`${problem ? "FAIL" : "ok  "} ${device.name}: ${c.name}${problem ? ": " + problem : ""}`);
    }
  }
  const tabs = await launchWithTabs();
  let problem;
  try {
    problem = await hiddenByAnotherTab(tabs.context, server.url);
  } catch (error) {
    problem = String(error);
  } finally {
    await tabs.close();
  }
  if (problem) failed++;
  else passed++;
  console.log(`${problem ? "FAIL" : "ok  "} tabs: another tab in front hides the game's, which pauses; back in front it plays on${problem ? ": " + problem : ""}`);
} finally {
  await browser.close();
  await server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
