// A parent's own voice in a real browser: Debian's Chromium plays the built page with its fake
// microphone, which hears a WAV file of a hum (half a second of it, then a pause, again and again).
// The parent opens the recorder behind the settings' hold, records the letter question, keeps the
// take, and the line's listen button then plays the parent's clip (the trace names it).
//   node tests/web/recorder_test.mjs [WEB_FOLDER]
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, openGame, serve, sleep, kParents } from "./browser.mjs";

const folder = resolve(process.argv[2] || resolve(dirname(fileURLToPath(import.meta.url)), "../../build-web/web"));

// 0.5 s of a 220 Hz hum and 0.6 s of silence, mono 16-bit at 44.1 kHz.
function humWave() {
  const rate = 44100, samples = Math.round(rate * 1.1);
  const bytes = Buffer.alloc(44 + samples * 2);
  bytes.write("RIFF", 0); bytes.writeUInt32LE(36 + samples * 2, 4); bytes.write("WAVEfmt ", 8);
  bytes.writeUInt32LE(16, 16); bytes.writeUInt16LE(1, 20); bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(rate, 24); bytes.writeUInt32LE(rate * 2, 28); bytes.writeUInt16LE(2, 32);
  bytes.writeUInt16LE(16, 34); bytes.write("data", 36); bytes.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < rate * 0.5; i++) bytes.writeInt16LE(Math.round(9000 * Math.sin((2 * Math.PI * 220 * i) / rate)), 44 + i * 2);
  return bytes;
}

// Design points: the settings' recorder button, the first line's listen and record buttons, the
// take's stop and keep buttons.
const kRecorder = [361, 490], kListen = [830, 440], kRecord = [886, 440];
const kStop = [610, 210], kKeep = [480, 195];
const kEnglish = ["setup_7=true", "last_language=en", "forced_language=true"].map((s) => `set=${encodeURIComponent(s)}`).join("&");

const work = mkdtempSync(join(tmpdir(), "kolirama-microphone-"));
const microphone = join(work, "hum.wav");
writeFileSync(microphone, humWave());
const server = await serve(folder);
const browser = await launch(["--use-fake-ui-for-media-stream", "--use-fake-device-for-media-stream",
                              `--use-file-for-fake-audio-capture=${microphone}`]);
let problem;
try {
  const game = await openGame(browser, server.url, { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 1, query: kEnglish });
  problem = await (async () => {
    if (!(await game.scene("MainMenu", 20000))) return "the game did not boot to the main menu";
    if (!(await game.holdUntil(...kParents, "Settings"))) return "the hold did not open the settings";
    await game.tap(...kRecorder);
    if (!(await game.scene("Recorder", 3000))) return "the settings' microphone did not open the recorder";
    await game.tap(...kRecord);
    await sleep(3000 + 1300);  // the count-in, then the take
    await game.tap(...kStop);
    const take = await game.waitFor((e) => e.ev === "effect" && e.clip === "take", 3000);
    if (!take) {
      const said = game.events.filter((e) => e.ev === "log" || e.ev === "warn").map((e) => e.text).slice(-3);
      return `no take was played back (${said.join("; ") || "nothing said"})`;
    }
    await game.tap(...kKeep);
    await sleep(500);
    const from = game.events.length;
    await game.tap(...kListen);
    const heard = await game.waitFor((e) => e.ev === "effect" && e.name === "qgame1.mp3", 2000, from);
    if (!heard) return "the listen button played nothing";
    if (heard.recorded !== "voices/en/qgame1.wav") return `the listen button played ${JSON.stringify(heard)}, not the parent's clip`;
  })();
  if (!problem && game.problems.length) problem = `the page failed: ${game.problems.join("; ")}`;
  await game.close();
} catch (error) {
  problem = String(error);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${problem ? "FAIL" : "ok  "} the recorder keeps a take from the browser's microphone${problem ? ": " + problem : ""}`);
console.log(problem ? "0 passed, 1 failed" : "1 passed, 0 failed");
process.exit(problem ? 1 : 0);
