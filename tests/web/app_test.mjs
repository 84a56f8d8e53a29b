// The page as an app a parent keeps on a tablet, in Debian's Chromium: after the first visit it
// plays with the network off, a language's voices are fetched only when it is chosen and are then
// kept for offline play, a setting changed by touch is still there after a reload, the browser's
// language (fr-FR) gives French, the canvas draws at its CSS size times the device's pixel ratio,
// and of two tabs only the first keeps what it changes.
//   node tests/web/app_test.mjs [WEB_FOLDER]
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openGame, openPage, serve, sleep, kBootMs, kParents, kPlay } from "./browser.mjs";

const folder = resolve(process.argv[2] || resolve(dirname(fileURLToPath(import.meta.url)), "../../build-web/web"));
const tablet = { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 };

// Design points: the language button on the main menu, the French and Russian flags in the
// language choice, the music switch and the store button in the settings.
const kLanguage = [872, 148];
const kFrench = [830, 525];
const kRussian = [830, 245];
const kMusic = [923, 474];
const kStore = [923, 78];

// The settings file as the page holds it (read from the game's own file system), or null.
const storedSettings = (game) =>
  game.page.evaluate(() => {
    try {
      return JSON.parse(FS.readFile("/data/settings.json", { encoding: "utf8" }));
    } catch {
      return null;
    }
  });

// From the main menu: the parents' hold, then the music switch; resolves to the stored value.
async function switchMusic(game) {
  await sleep(1500);  // the menu's buttons come in
  if (!(await game.holdUntil(...kParents, "Settings"))) return "the parents' hold did not open the settings";
  await sleep(800);
  const from = game.events.length;
  await game.tap(...kMusic);
  const written = await game.waitFor((e) => e.ev === "store" && e.key === "options_sound", 2000, from);
  if (!written) return "the music switch wrote no setting";
  if (!(await game.waitFor((e) => e.ev === "flush", 2000, from))) return "the music switch was not saved";
  return written.value;
}

const cases = [
  {
    name: "after the first visit the game starts and plays with the network off",
    async run(browser, url) {
      const game = await openGame(browser, url, tablet);
      try {
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        // The service worker has taken over once its cache holds the data package.
        const kept = await game.page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          for (let tries = 0; tries < 100; tries++) {
            for (const name of await caches.keys())
              if (await (await caches.open(name)).match("core.pack.gz")) return name;
            await new Promise((done) => setTimeout(done, 100));
          }
          return null;
        });
        if (!kept) return "the service worker kept no core package";
        await game.context.setOffline(true);
        let from = game.events.length;
        await game.page.reload();
        if (!(await game.scene("MainMenu", kBootMs, from))) return "with the network off the game did not start";
        await sleep(1500);
        from = game.events.length;
        await game.tap(...kPlay);
        if (!(await game.scene("GameLayer", 5000, from))) return "with the network off a tap on play started no question";
        if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
      } finally {
        await game.close();
      }
    },
  },
  {
    name: "a language's voices come when it is chosen, its flag waiting for them, and then play offline too",
    async run(browser, url, server) {
      const game = await openGame(browser, url, tablet);
      const fetched = [];
      game.page.on("request", (request) => fetched.push(new URL(request.url()).pathname.slice(1)));
      try {
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        const languages = () => fetched.filter((name) => name.startsWith("lang-"));
        if (languages().length) return `an English game fetched ${languages().join(", ")}`;
        await sleep(1500);
        await game.tap(...kLanguage);
        if (!(await game.scene("Language", 3000))) return "the language button opened no language choice";
        await sleep(500);
        // A slow link, so that the voices are seen coming.
        server.holds.set("lang-fr.pack.gz", 3000);
        let from = game.events.length;
        await game.tap(...kFrench);
        await sleep(1000);
        if (!languages().includes("lang-fr.pack.gz")) return `the French flag fetched ${languages().join(", ") || "nothing"}`;
        if (game.events.slice(from).some((e) => e.ev === "store" && e.key === "last_language"))
          return "the game switched to French before its voices came";
        const chosen = await game.waitFor((e) => e.ev === "store" && e.key === "last_language", 20000, from);
        if (chosen?.value !== "fr") return `the French flag chose ${chosen?.value}`;
        if (languages().some((name) => !name.startsWith("lang-fr.")))
          return `choosing French also fetched ${languages().join(", ")}`;
        const cached = await game.page.evaluate(async () => {
          const names = [];
          for (const name of await caches.keys())
            for (const request of await (await caches.open(name)).keys()) names.push(new URL(request.url).pathname.slice(1));
          return names.filter((name) => name.startsWith("lang-"));
        });
        if (cached.some((name) => !name.startsWith("lang-fr."))) return `the browser keeps ${cached.join(", ")}`;
        server.holds.clear();
        await sleep(1000);  // the settings reach the browser's storage

        await game.context.setOffline(true);
        from = game.events.length;
        await game.page.reload();
        if (!(await game.scene("MainMenu", kBootMs, from))) return "with the network off the game did not start";
        await sleep(1500);
        from = game.events.length;
        await game.tap(...kPlay);
        const voice = await game.waitFor((e) => e.ev === "effect" && /^fr_/.test(e.name || ""), 8000, from);
        if (!voice) return "with the network off the question spoke no French";
        // A language never fetched cannot come now: the choice stays French.
        from = game.events.length;
        await game.page.reload();
        if (!(await game.scene("MainMenu", kBootMs, from))) return "the game did not start again";
        await sleep(1500);
        await game.tap(...kLanguage);
        if (!(await game.scene("Language", 3000, from))) return "the language button opened no language choice offline";
        await sleep(500);
        from = game.events.length;
        await game.tap(...kRussian);
        await sleep(2000);
        const switched = game.events.slice(from).find((e) => e.ev === "store" && e.key === "last_language");
        if (switched) return `offline, the Russian flag switched to ${switched.value}`;
        if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
      } finally {
        await game.close();
      }
    },
  },
  {
    name: "French from the browser's fr-FR, a canvas at CSS size times the pixel ratio, a setting kept over a reload",
    async run(browser, url) {
      const game = await openGame(browser, url, { ...tablet, locale: "fr-FR" });
      try {
        if (!(await game.scene("MainMenu", kBootMs))) return "the game did not boot to the main menu";
        if (!game.events.some((e) => e.ev === "store" && e.key === "EN" && e.value === false))
          return "the game did not start in French";
        const canvas = await game.page.evaluate(() => {
          const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
          return { width: c.width, height: c.height, css: [r.width, r.height], ratio: devicePixelRatio };
        });
        if (canvas.width !== Math.round(canvas.css[0] * canvas.ratio) || canvas.height !== Math.round(canvas.css[1] * canvas.ratio))
          return `the canvas draws ${canvas.width} x ${canvas.height} for ${canvas.css.join(" x ")} CSS pixels at ratio ${canvas.ratio}`;

        const music = await switchMusic(game);
        if (music !== false) return typeof music === "string" ? music : "the music switch did not switch the music off";
        await sleep(1000);
        const from = game.events.length;
        await game.page.reload();
        if (!(await game.scene("MainMenu", kBootMs, from))) return "the game did not boot again after the reload";
        const settings = await storedSettings(game);
        if (!settings || settings.options_sound !== false) return `after the reload the music is ${settings?.options_sound}`;
        if (game.problems.length) return `the page failed: ${game.problems.join("; ")}`;
      } finally {
        await game.close();
      }
    },
  },
  {
    name: "two tabs: the second says it keeps nothing and what it changes is not kept; the store link opens its web page",
    async run(browser, url) {
      const first = await openGame(browser, url, tablet);
      try {
        if (!(await first.scene("MainMenu", kBootMs))) return "the first tab did not boot";
        const second = await openPage(first.context, url);
        if (!(await second.scene("MainMenu", kBootMs))) return "the second tab did not boot";
        const note = await second.page.evaluate(() => document.getElementById("note")?.textContent || "");
        if (!/another tab/.test(note)) return `the second tab says "${note}"`;
        if (await first.page.evaluate(() => !!document.getElementById("note"))) return "the first tab says it keeps nothing";
        const music = await switchMusic(second);
        if (music !== false) return typeof music === "string" ? music : "the music switch did not switch the music off";
        // The settings' store button: the market: link opens the store's web page in a new tab.
        const opened = [];
        first.context.on("request", (request) => opened.push(request.url()));
        await second.tap(...kStore);
        if (!(await second.waitFor((e) => e.ev === "url", 2000))) return "the store button opened nothing";
        await sleep(1000);
        if (!opened.some((u) => u.startsWith("https://store.quillmoss.example/store/apps/details?id=")))
          return `the store button opened ${opened.join(", ") || "no page"}`;
        await sleep(1000);
        await second.page.close();
        await first.page.close();
        const third = await openPage(first.context, url);
        if (!(await third.waitFor((e) => e.ev === "start", kBootMs))) return "a new tab did not start";
        const settings = await storedSettings(third);
        if (!settings || settings.options_sound !== true) return `the second tab's music switch was kept (${settings?.options_sound})`;
      } finally {
        await first.close();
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
      problem = await c.run(browser, server.url, server);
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
