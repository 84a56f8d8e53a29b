// The browser side of the web tests and the browser benchmark: Debian's Chromium driven by npm's
// playwright-core, a small static server for the built page, and the game's console trace.
import { spawn } from "node:child_process";
import { accessSync, constants, createReadStream, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize, sep } from "node:path";
import { chromium } from "playwright-core";

// KOLIRAMA_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.KOLIRAMA_CHROMIUM) return process.env.KOLIRAMA_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set KOLIRAMA_CHROMIUM)");
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

// Serves `folder` on a free loopback port; resolves to { url, close, holds, sent }: a file named in
// `holds` (its path, as "lang-fr.pack.gz") is sent that many milliseconds late, as a slow link
// would (the network emulation of a page does not reach its service worker's fetches); `sent.bytes`
// counts the bytes of the files sent.
export function serve(folder) {
  const holds = new Map();
  const sent = { bytes: 0 };
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const path = normalize(join(folder, name));
    const file = path.endsWith(sep) ? join(path, "index.html") : path;
    if (!file.startsWith(folder)) return response.writeHead(403).end();
    try {
      const size = statSync(file).size;
      setTimeout(() => {
        response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Content-Length": size });
        sent.bytes += size;
        createReadStream(file).pipe(response);
      }, holds.get(name.slice(1)) || 0);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) =>
    server.listen(0, "127.0.0.1", () =>
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((d) => server.close(d)), holds, sent })));
}

// The flags this closed network needs (no background connections), WebGL on SwiftShader, and sound
// only after a gesture, as a person's browser has it.
const kFlags = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required"];
// Chromium's sandbox cannot start as root.
const asRoot = () => process.getuid?.() === 0;

// Chromium headless, with our flags and any the caller adds. Its sandbox stays on unless we run as root.
export function launch(extra = []) {
  return chromium.launch({ executablePath: findChromium(), headless: true, chromiumSandbox: !asRoot(), args: [...kFlags, ...extra] });
}

// Chromium headless as a person's browser, its tabs in one window of 1280 x 720: a tab brought to
// the front hides the others, which hear "visibilitychange" from the browser itself. (The pages
// Playwright opens itself are kept focused, and so visible, whatever is in front; so this Chromium
// is started apart and Playwright only attaches to it, leaving its pages as they are.) Resolves to
// { context, close }: new pages of `context` are new tabs.
export async function launchWithTabs() {
  const profile = mkdtempSync(join(tmpdir(), "kolirama-tabs-"));
  const child = spawn(findChromium(), ["--headless", ...(asRoot() ? ["--no-sandbox"] : []), "--remote-debugging-port=0",
                                       `--user-data-dir=${profile}`, "--window-size=1280,720", ...kFlags, "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const exited = new Promise((done) => child.on("exit", done));
  // Chromium's helper processes outlive the browser and keep writing into the profile, so the
  // whole process group it leads is ended before the profile is removed.
  const group = (signal) => {
    try {
      process.kill(-child.pid, signal);
      return true;
    } catch {
      return false;  // the group is gone
    }
  };
  const ended = async () => {
    group("SIGTERM");
    await exited;
    // A helper that ignores the request is killed after 5 s; one left unreaped (a container
    // whose first process reaps nothing) still answers, so the wait ends after 10 s.
    for (let waited = 0; waited < 10000 && group(0); waited += 50) {
      if (waited === 5000) group("SIGKILL");
      await sleep(50);
    }
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  try {
    const endpoint = await new Promise((done, fail) => {
      let said = "";
      child.stderr.on("data", (data) => {
        said += data;
        const found = /DevTools listening on (ws:\S+)/.exec(said);
        if (found) done(found[1]);
      });
      child.on("exit", () => fail(new Error(`chromium ended before it listened: ${said.trim()}`)));
    });
    const browser = await chromium.connectOverCDP(endpoint, { noDefaults: true });
    return {
      context: browser.contexts()[0],
      async close() {
        await browser.close();
        await ended();
      },
    };
  } catch (error) {
    await ended();
    throw error;
  }
}

// The game in a new page with its trace on: `events` fills with the trace's objects as they come.
// `languages`: the browser's list of languages, most preferred first.
export async function openGame(browser, url, { viewport, deviceScaleFactor = 1, hasTouch = true, query = "", locale, languages }) {
  const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch, isMobile: hasTouch, locale });
  if (languages) await setLanguages(context, languages);
  return openPage(context, url, query);
}

// The pages of `context` find `list` as the browser's languages (navigator.languages).
export function setLanguages(context, list) {
  return context.addInitScript((list) => {
    Object.defineProperty(Navigator.prototype, "languages", { configurable: true, get: () => list });
    Object.defineProperty(Navigator.prototype, "language", { configurable: true, get: () => list[0] });
  }, list);
}

// The game in another page of the same browser context (the same origin's storage, as another tab).
export async function openPage(context, url, query = "") {
  const page = await context.newPage();
  const events = [];
  const problems = [];
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith('{"t":')) events.push(JSON.parse(text));
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(`${url}?trace=1${query ? "&" + query : ""}`);
  return new Game(context, page, events, problems);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// What every browser test knows of the game: the real time a boot to the main menu may take, and
// the main menu's play and parents' buttons as design points.
export const kBootMs = 20000;
export const kPlay = [409, 320];
export const kParents = [579, 120];

export class Game {
  constructor(context, page, events, problems) {
    Object.assign(this, { context, page, events, problems });
  }

  async close() {
    await this.context.close();
  }

  // The first event from `from` on that `match` accepts, waiting up to `ms` of real time; null if none.
  async waitFor(match, ms = 15000, from = 0) {
    const until = Date.now() + ms;
    for (;;) {
      const found = this.events.slice(from).find(match);
      if (found) return found;
      if (Date.now() > until) return null;
      await sleep(50);
    }
  }

  async scene(name, ms, from) {
    return this.waitFor((e) => e.ev === "scene" && e.name === name, ms, from);
  }

  // A point in the game's design units (1024 x 640, origin bottom-left) as page pixels, in the
  // window the game last said it has.
  async at(x, y) {
    const start = this.events.filter((e) => e.ev === "start" || e.ev === "window").pop();
    const box = await this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const [w, h] = start.window;
    const px = start.origin[0] + start.scale * x, py = start.origin[1] + start.scale * y;
    return { x: box.left + (px * box.width) / w, y: box.top + ((h - py) * box.height) / h };
  }

  async cdp() {
    if (!this.session) this.session = await this.context.newCDPSession(this.page);
    return this.session;
  }

  async touch(type, points) {
    const session = await this.cdp();
    await session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }

  // One finger down at a design point, held for `ms` of real time, lifted.
  async hold(x, y, ms) {
    const p = await this.at(x, y);
    await this.touch("touchStart", [{ ...p, id: 1 }]);
    await sleep(ms);
    await this.touch("touchEnd", []);
  }

  // One finger down at a design point, lifted once the scene `name` came (at most `ms` later), as
  // a parent holds a button until it opens, on a machine as slow as it may be; resolves to
  // whether it came.
  async holdUntil(x, y, name, ms = 5000) {
    const from = this.events.length;
    const p = await this.at(x, y);
    await this.touch("touchStart", [{ ...p, id: 1 }]);
    const came = await this.scene(name, ms, from);
    await this.touch("touchEnd", []);
    return !!came;
  }

  async tap(x, y) {
    const p = await this.at(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // One finger from one design point to another in `steps` moves.
  async drag(from, to, steps = 12) {
    const a = await this.at(...from), b = await this.at(...to);
    await this.touch("touchStart", [{ ...a, id: 1 }]);
    for (let i = 1; i <= steps; i++) {
      await sleep(30);
      await this.touch("touchMove", [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps, id: 1 }]);
    }
    await sleep(30);
    await this.touch("touchEnd", []);
  }
}
