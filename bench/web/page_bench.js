// The page beside the desktop program on this machine: frames a second of each along
// the start of the drift, in interleaved rounds (the page in headless Chromium, the
// desktop program through the capture tool's real-clock loop under its own X server),
// the size of the page's files gzipped, and the time from navigation to its first
// frame on 127.0.0.1. Prints a table with the goals beside the figures.
//   node bench/web/page_bench.js [--rounds N] [--seconds S]    (5 rounds of 10 s by default)
// Needs the page built (tools/web.sh) and the desktop build (build/quorvel-capture).
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");

const { launch, serve } = require("../../tools/web/browser.js");

const root = path.resolve(__dirname, "../..");
const pageDir = path.resolve(process.env.QUORVEL_PAGE_DIR || path.join(root, "build-web"));
const captureTool = path.resolve(process.env.QUORVEL_CAPTURE || path.join(root, "build/quorvel-capture"));

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(process.argv[at + 1]);
  if (!(value > 0)) throw new Error(`${name} takes a positive number`);
  return value;
}
const rounds = option("--rounds", 5);
const seconds = option("--seconds", 10);
// The first frames carry the start-up (textures uploaded, buffers built): left out.
const warmUp = 2;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function pageRound(browser, origin) {
  const page = await browser.newPage();
  await page.navigate(origin + "/quorvel.html");
  await page.waitFor("window.quorvelFrames >= 1", 60, "the first frame");
  const firstFrameMs = await page.evaluate("window.quorvelFirstFrameMs");
  await sleep(warmUp * 1000);
  const start = { frames: await page.evaluate("window.quorvelFrames"), at: Date.now() };
  await sleep((seconds - warmUp) * 1000);
  const frames = (await page.evaluate("window.quorvelFrames")) - start.frames;
  const fps = frames / ((Date.now() - start.at) / 1000);
  if (page.exceptions.length) throw new Error("the page threw: " + page.exceptions.join("\n"));
  await page.send("Page.close");
  return { fps, firstFrameMs };
}

function desktopRound() {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-bench-"));
  try {
    const run = childProcess.spawnSync(
        captureTool, ["--realtime", "--seconds", String(seconds), "--report-seconds", String(warmUp), "--out", out],
        { cwd: root, encoding: "utf8", timeout: (seconds + 60) * 1000 });
    if (run.status !== 0) throw new Error("the capture tool failed: " + run.stdout + run.stderr);
    const reports = [...run.stdout.matchAll(/after (\d+) s: (\d+) frames/g)].map((m) => [Number(m[1]), Number(m[2])]);
    if (reports.length < 2) throw new Error("too few reports from the capture tool:\n" + run.stdout);
    const [t0, f0] = reports[0], [t1, f1] = reports.at(-1);
    return { fps: (f1 - f0) / (t1 - t0) };
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

function gzippedBytes() {
  let total = 0;
  const files = {};
  for (const name of ["quorvel.html", "quorvel.js", "quorvel.wasm", "quorvel.data"]) {
    const bytes = zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), { level: 9 }).length;
    files[name] = bytes;
    total += bytes;
  }
  return { files, total };
}

(async () => {
  const site = await serve({ "/": pageDir });
  const browser = await launch();
  const results = [];
  try {
    for (let round = 1; round <= rounds; ++round) {
      const page = await pageRound(browser, site.origin);
      const desktop = desktopRound();
      results.push({ round, page, desktop });
      console.log(`round ${round}: page ${page.fps.toFixed(1)} fps, desktop ${desktop.fps.toFixed(1)} fps, ` +
                  `${(page.fps / desktop.fps).toFixed(2)}x, first frame ${page.firstFrameMs.toFixed(0)} ms`);
    }
  } finally {
    await browser.close();
    site.server.close();
  }
  const pageFps = median(results.map((r) => r.page.fps));
  const desktopFps = median(results.map((r) => r.desktop.fps));
  // Each round's two runs follow each other closely: their ratio holds up better against
  // the machine's other load than the ratio of the two medians.
  const ratio = median(results.map((r) => r.page.fps / r.desktop.fps));
  const firstFrame = median(results.map((r) => r.page.firstFrameMs));
  const sizes = gzippedBytes();
  const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";
  console.log("");
  console.log(`                         measured     goal`);
  console.log(`page, frames a second    ${pageFps.toFixed(1).padStart(8)}`);
  console.log(`desktop, frames a second ${desktopFps.toFixed(1).padStart(8)}`);
  console.log(`page / desktop           ${ratio.toFixed(2).padStart(8)}x    >= 0.5x   (median of the rounds' ratios)`);
  console.log(`first frame              ${(firstFrame.toFixed(0) + " ms").padStart(8)}     <= 1000 ms`);
  console.log(`files gzipped            ${mb(sizes.total).padStart(8)}     <= 2.6 MB`);
  for (const [name, bytes] of Object.entries(sizes.files)) console.log(`  ${name.padEnd(22)} ${mb(bytes).padStart(8)}`);
  console.log(`(medians of ${rounds} interleaved rounds of ${seconds} s, the first ${warmUp} s of each left out)`);
})().catch((error) => {
  console.error("bench/web/page_bench.js: " + error.message);
  process.exit(1);
});
