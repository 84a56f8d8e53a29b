// The same game in wasm: the headless program linked for Node.js plays every tour of
// docs/screenshots/ beside the native program, with the same options and assets. Each tour's trace
// must be the same byte for byte; its screenshots the same, or apart only by text anti-aliasing
// (a few pixels, each channel within 5 %). Says how many pixels differed.
//   node tests/web/node_tours.mjs NATIVE_PROGRAM WASM_PROGRAM.js ASSETS_DIR [JOBS]
import { spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { comparePictures, readPng } from "./png.mjs";

const [native, wasm, assets] = process.argv.slice(2, 5).map((p) => p && resolve(p));
const jobsArg = process.argv[5];
if (!native || !wasm || !assets) {
  console.error("usage: node_tours.mjs NATIVE_PROGRAM WASM_PROGRAM.js ASSETS_DIR [JOBS]");
  process.exit(2);
}
const jobs = Number(jobsArg) || cpus().length;
const shots = resolve(dirname(fileURLToPath(import.meta.url)), "../../docs/screenshots");
// Text anti-aliasing differs a little between the two builds' font rasterisers.
const kMostPixels = 20;
const kLargestDifference = Math.floor(0.05 * 255);

// The runs the tours' own headers (and activities.sh) give.
const sets = (...pairs) => pairs.flatMap((p) => ["--set", p]);
const readme = sets("setup_7=true", "options_sound=true", "options_1=true", "options_7=true");
const only = (n) => Array.from({ length: 18 }, (_, i) => `options_${i + 1}=${i + 1 === n}`);
const runs = [
  { name: "tour", script: "tour.txt", args: ["--seed", "3", "--window", "960x540", ...readme] },
  { name: "tour_fr", script: "tour_fr.txt", args: ["--seed", "2", "--lang", "fr", "--window", "960x540", ...readme] },
  {
    name: "symbols",
    script: "tour_symbols.txt",
    args: ["--lang", "en", "--window", "1280x720", ...sets("setup_7=true", "options_1=true", "crayon_symbols=true")],
  },
  {
    name: "symbols_pattern",
    script: "tour_symbols_pattern.txt",
    args: ["--seed", "3", "--lang", "en", "--window", "1280x720", ...sets("setup_7=true", "crayon_symbols=true", ...only(12))],
  },
];
for (const lang of ["en", "ar", "jp", "ge"])
  for (const window of ["1280x720", "1024x768"])
    runs.push({ name: `parents_${lang}_${window}`, script: "tour_parents.txt", args: ["--lang", lang, "--window", window] });
for (const lang of ["en", "ar", "jp"])
  runs.push({
    name: `progress_${lang}`,
    script: "tour_progress.txt",
    args: ["--lang", lang, "--window", "1280x720", "--store", "store"],
    store: join(shots, "helps/progress.json"),
  });
for (const lang of ["en", "ar", "jp"])
  runs.push({
    name: `recorder_${lang}`,
    script: "tour_recorder.txt",
    args: ["--lang", lang, "--store", "store", "--microphone", "hum.wav"],
    hum: true,
  });
for (let n = 1; n <= 18; n++)
  runs.push({
    name: `activity_${n}`,
    text: "wait 6\ntap 409 320\nwait 7.5\nscreenshot activity.png\n",
    args: ["--seed", "3", "--window", "960x540", ...sets("setup_7=true", ...only(n))],
  });

// What the recorder's microphone hears in its tour: 0.3 s of silence, then a 220 Hz hum for 0.9 s
// (44.1 kHz, 16 bits, mono), as the tour's header makes it with sox.
function hum() {
  const rate = 44100, silent = Math.round(0.3 * rate), sounding = Math.round(0.9 * rate);
  const samples = Buffer.alloc(2 * (silent + sounding));
  for (let i = 0; i < sounding; i++)
    samples.writeInt16LE(Math.round(0.3 * 32767 * Math.sin((2 * Math.PI * 220 * i) / rate)), 2 * (silent + i));
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(36 + samples.length, 4);
  header.write("WAVEfmt ", 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(2 * rate, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36);
  header.writeUInt32LE(samples.length, 40);
  return Buffer.concat([header, samples]);
}

function play(program, folder, run) {
  mkdirSync(folder, { recursive: true });
  if (run.store) {
    mkdirSync(join(folder, "store/progress"), { recursive: true });
    copyFileSync(run.store, join(folder, "store/progress/progress.json"));
  }
  if (run.hum) writeFileSync(join(folder, "hum.wav"), hum());
  const script = run.script ? join(shots, run.script) : join(folder, "script.txt");
  if (run.text) writeFileSync(script, run.text);
  const args = ["--headless", "--assets", assets, ...run.args, "--script", script, "--trace", "trace.jsonl"];
  // This emscripten's runtime trips over the fetch of Node 18 and later.
  const [command, argv] = program.endsWith(".js") ? ["node", ["--no-experimental-fetch", program, ...args]] : [program, args];
  return new Promise((done) => {
    const child = spawn(command, argv, { cwd: folder, env: { ...process.env, SDL_VIDEODRIVER: "dummy" }, stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    child.stderr.on("data", (d) => (errors += d));
    child.on("error", (error) => done({ status: -1, errors: String(error) }));
    child.on("close", (status) => done({ status, errors }));
  });
}

function pictures(folder) {
  return readdirSync(folder).filter((f) => f.endsWith(".png")).sort();
}

async function check(run, work) {
  const [a, b] = await Promise.all([play(native, join(work, run.name, "native"), run), play(wasm, join(work, run.name, "wasm"), run)]);
  if (a.status !== 0) return `the native program ended with ${a.status}: ${a.errors.trim()}`;
  if (b.status !== 0) return `the wasm program ended with ${b.status}: ${b.errors.trim()}`;
  const traceA = readFileSync(join(work, run.name, "native/trace.jsonl"), "utf8");
  const traceB = readFileSync(join(work, run.name, "wasm/trace.jsonl"), "utf8");
  if (traceA !== traceB) {
    const la = traceA.split("\n"), lb = traceB.split("\n");
    const at = la.findIndex((line, i) => line !== lb[i]);
    return `the traces part at line ${at + 1}:\n  native: ${la[at]}\n  wasm:   ${lb[at]}`;
  }
  const shotsA = pictures(join(work, run.name, "native"));
  const shotsB = pictures(join(work, run.name, "wasm"));
  if (shotsA.join() !== shotsB.join()) return `the screenshots are not the same files: ${shotsA} / ${shotsB}`;
  if (shotsA.length === 0) return "no screenshot taken";
  const notes = [];
  for (const shot of shotsA) {
    const d = comparePictures(readPng(join(work, run.name, "native", shot)), readPng(join(work, run.name, "wasm", shot)));
    if (!d.sameSize) return `${shot}: not the same size`;
    if (d.pixels > kMostPixels || d.largest > kLargestDifference)
      return `${shot}: ${d.pixels} pixels differ, by up to ${d.largest} in a channel`;
    if (d.pixels) notes.push(`${shot} ${d.pixels} pixels (up to ${d.largest})`);
  }
  return { shots: shotsA.length, notes };
}

const work = mkdtempSync(join(tmpdir(), "kolirama-node-tours-"));
let passed = 0, failed = 0, pictureCount = 0, differing = 0;
const queue = [...runs];
async function worker() {
  for (let run = queue.shift(); run; run = queue.shift()) {
    const result = await check(run, work);
    if (typeof result === "string") {
      failed++;
      console.log(`FAIL ${run.name}: ${result}`);
    } else {
      passed++;
      pictureCount += result.shots;
      differing += result.notes.length;
      console.log(`ok   ${run.name}: same trace, ${result.shots} screenshots` +
                  (result.notes.length ? `, differing by text anti-aliasing: ${result.notes.join(", ")}` : ", identical"));
    }
  }
}
await Promise.all(Array.from({ length: Math.min(jobs, runs.length) }, worker));
if (failed === 0) rmSync(work, { recursive: true, force: true });
else console.log(`the runs are kept in ${work}`);
console.log(`${pictureCount} screenshots compared, ${pictureCount - differing} identical, ${differing} differing only by text anti-aliasing`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
