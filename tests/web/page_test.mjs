// The page around the game, in Debian's Chromium: the canvas follows the window when it is resized
// or the phone is turned, and the game answers a tap where it now shows its buttons; the game
// speaks the first of the browser's languages it has, and a language chosen by hand wins; the
// page's own words come in that language; full screen from the page.
//   node tests/web/page_test.mjs [WEB_FOLDER]
import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openGame, openPage, serve, setLanguages, sleep, kBootMs, kParents, kPlay } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const folder = resolve(process.argv[2] || resolve(here, "../../build-web/web"));
// The page's own words, as the page has them.
const texts = new Function(readFileSync(resolve(here, "../../host/web/page_texts.js"), "utf8") + "\nreturn pageTexts;")();
const kLanguages = ["en", "jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar"];
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 };

// Design points: the flag in the settings, Russian's flag in the language choice.
const kFlag = [923, 573];
const kRussian = [830, 245];

// The canvas's drawing size, its size on the page and the pixel ratio.
const canvasOf = (game) =>
  game.page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, css: [r.width, r.height], ratio: devicePixelRatio };
  });

// Empty when the canvas fills the window at the screen's resolution (its CSS size times the pixel ratio).
async function sharpAndWhole(game, viewport) {
  const c = await canvasOf(game);
  if (c.css[0] !== viewport.width || c.css[1] !== viewport.height)
    return `the canvas stands ${c.css.join(" x ")} in a window of ${viewport.width} x ${viewport.height}`;
  if (c.width !== Math.round(c.css[0] * c.ratio) || c.height !== Math.round(c.css[1] * c.ratio))
    return `the canvas draws ${c.width} x ${c.height} for ${c.css.join(" x ")} CSS pixels at ratio ${c.ratio}`;
  return "";
}

const cases = [
  {
    name: "a phone turned from landscape to portrait and back: the canvas follows, the menu is laid out again and answers a tap on play",
    async run(browser, url) {
      const game = await openGame(browser, url, phone);
      try {
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        let problem = await sharpAndWhole(game, phone.viewport);
        if (problem) return problem;
        const portrait = { width: 390, height: 844 };
        let from = game.events.length;
        await game.page.setViewportSize(portrait);
        const turned = await game.waitFor((e) => e.ev === "window", 3000, from);
        if (!turned) return "the game heard of no new window size";
        if (turned.window.join("x") !== "1170x2532") return `the turned window is ${turned.window.join(" x ")}`;
        problem = await sharpAndWhole(game, portrait);
        if (problem) return problem;
        if (!(await game.scene("MainMenu", 2000, from))) return "the menu was not laid out again";
        await sleep(1500);  // its buttons come in again
        from = game.events.length;
        await game.tap(...kPlay);
        if (!(await game.scene("GameLayer", 5000, from))) return "in portrait a tap on play started no question";
        from = game.events.length;
        await game.page.setViewportSize(phone.viewport);
        if (!(await game.waitFor((e) => e.ev === "window", 3000, from))) return "the game heard of no window turned back";
        problem = await sharpAndWhole(game, phone.viewport);
        if (problem) return problem;
        await sleep(500);
        if (game.events.slice(from).some((e) => e.ev === "scene")) return "turning the phone during a question replaced it";
        if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
      } finally {
        await game.close();
      }
    },
  },
  {
    name: "of the browser's languages nl-NL, ko-KR, en-US the game speaks Korean; Russian chosen by hand is kept over them after a reload",
    async run(browser, url) {
      const game = await openGame(browser, url, { ...phone, languages: ["nl-NL", "ko-KR", "en-US"] });
      try {
        const spoken = await game.waitFor((e) => e.ev === "language", kBootMs);
        if (spoken?.code !== "ko") return `the game speaks ${spoken?.code}`;
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        await sleep(1500);
        let from = game.events.length;
        if (!(await game.holdUntil(...kParents, "Settings"))) return "the parents' hold did not open the settings";
        await sleep(800);
        await game.tap(...kFlag);
        if (!(await game.scene("Language", 3000, from))) return "the flag did not open the language choice";
        await sleep(800);
        from = game.events.length;
        await game.tap(...kRussian);
        // The game switches once the Russian voices came (fetched on this first use).
        const chosen = await game.waitFor((e) => e.ev === "store" && e.key === "last_language", 10000, from);
        if (chosen?.value !== "ru") return `the Russian flag chose ${chosen?.value}`;
        if (!(await game.waitFor((e) => e.ev === "flush", 2000, from))) return "the choice was not saved";
        await sleep(1000);
        from = game.events.length;
        await game.page.reload();
        if (!(await game.scene("MainMenu", kBootMs, from))) return "the game did not boot again after the reload";
        await sleep(1500);
        from = game.events.length;
        await game.tap(...kPlay);
        const voice = await game.waitFor((e) => e.ev === "effect" && /^ru_/.test(e.name), 5000, from);
        if (!voice) return "after the reload the question was not asked in Russian";
        // A second tab says that it keeps nothing in the language chosen, too.
        const second = await openPage(game.context, url);
        if (!(await second.waitFor((e) => e.ev === "start", kBootMs))) return "a second tab did not start";
        const note = await second.page.evaluate(() => document.getElementById("note")?.textContent);
        if (note !== texts.otherTab.ru) return `the second tab says "${note}"`;
        if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
      } finally {
        await game.close();
      }
    },
  },
  {
    name: "the page's own words in all twelve languages, in the browser's: no WebAssembly in German, no WebGL in Arabic from right to left",
    async run(browser, url) {
      const cases = [
        { languages: ["it-IT", "de-AT"], code: "ge", html: "de", dir: "ltr", key: "noWebAssembly", without: () => delete window.WebAssembly },
        { languages: ["ar-EG"], code: "ar", html: "ar", dir: "rtl", key: "noWebGL", without: () => (HTMLCanvasElement.prototype.getContext = () => null) },
      ];
      for (const key of Object.keys(texts)) {
        const missing = kLanguages.filter((code) => !texts[key][code]);
        if (missing.length || Object.keys(texts[key]).length !== kLanguages.length) return `the page's "${key}" lacks ${missing.join(" ") || "nothing but has others"}`;
      }
      for (const c of cases) {
        const context = await browser.newContext({ viewport: phone.viewport });
        try {
          await setLanguages(context, c.languages);
          await context.addInitScript(c.without);
          const page = await openPage(context, url);
          const shown = await page.page.evaluate(() => {
            const m = document.getElementById("message");
            return { text: m.textContent, lang: m.lang, dir: m.dir, visible: getComputedStyle(m).display !== "none" };
          });
          if (!shown.visible) return `without ${c.key} the page shows no message`;
          if (shown.text !== texts[c.key][c.code]) return `the ${c.languages.join(", ")} browser reads "${shown.text}"`;
          if (shown.lang !== c.html || shown.dir !== c.dir) return `the message is marked ${shown.lang}, ${shown.dir}`;
        } finally {
          await context.close();
        }
      }
    },
  },
  {
    name: "full screen from the page: a button over the game's corner that the game never hears, gone in full screen; none without the API; a home-screen app asks at its first touch",
    async run(browser, url) {
      const game = await openGame(browser, url, { ...phone, languages: ["fr-FR"] });
      try {
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        const button = game.page.locator("#fullscreen");
        if (!(await button.isVisible())) return "the page shows no full-screen button";
        const label = await button.getAttribute("aria-label");
        if (label !== texts.fullScreen.fr) return `the button is called "${label}"`;
        const box = await button.boundingBox();
        if (box.width > 48 || box.x + box.width < phone.viewport.width - 12 || box.y + box.height < phone.viewport.height - 12)
          return `the button stands at ${JSON.stringify(box)}`;
        await sleep(1500);
        const from = game.events.length;
        await button.tap();
        await sleep(500);
        if (!(await game.page.evaluate(() => document.fullscreenElement === document.documentElement)))
          return "the button did not make the page full screen";
        if (await button.isVisible()) return "the button stays in full screen";
        if (game.events.slice(from).some((e) => e.ev === "touch")) return "the game heard the tap on the button";
        await game.page.evaluate(() => document.exitFullscreen());
        await sleep(300);
        if (!(await button.isVisible())) return "the button did not come back after full screen";
      } finally {
        await game.close();
      }
      const kinds = [
        { name: "without the Fullscreen API", script: () => delete Element.prototype.requestFullscreen, asks: false },
        { name: "opened from the home screen", asks: true,
          script: () => {
            const own = window.matchMedia.bind(window);
            window.matchMedia = (query) => (query === "(display-mode: standalone)" ? { matches: true } : own(query));
          } },
      ];
      for (const kind of kinds) {
        const context = await browser.newContext({ viewport: phone.viewport, hasTouch: true, isMobile: true });
        try {
          await context.addInitScript(kind.script);
          const page = await openPage(context, url);
          if (!(await page.scene("MainMenu", kBootMs))) return `${kind.name} the game did not boot`;
          if (await page.page.locator("#fullscreen").isVisible()) return `${kind.name} the page shows the button`;
          await sleep(1500);
          const from = page.events.length;
          await page.tap(...kPlay);
          if (!(await page.scene("GameLayer", 5000, from))) return `${kind.name} the first tap did not reach the game`;
          const full = await page.page.evaluate(() => !!document.fullscreenElement);
          if (full !== kind.asks) return `${kind.name} the first tap ${full ? "made" : "did not make"} the page full screen`;
        } finally {
          await context.close();
        }
      }
    },
  },
];

const server = await serve(folder);
const browser = await launch();
let passed = 0, failed = 0;
try {
  for (const c of cases) {
    let problem;
    try {
      problem = await c.run(browser, server.url);
    } catch (error) {
      problem = String(error);
    }
    if (problem) failed++;
    else passed++;
    console.log(`${problem ? "FAIL" : "ok  "} ${c.name}${problem ? ": " + problem : ""}`);
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
