// The page in headless Chromium, served from 127.0.0.1 and driven over the DevTools
// protocol: its frame against the capture tool's, its keys and drag, a model by address
// and by drop, F12's download, and never an exception. Run by tools/ci/web.sh:
//   node --test tests/web/page_test.js
// QUORVEL_PAGE_DIR (build-web) holds the built page, QUORVEL_CAPTURE the desktop's
// capture tool (build/quorvel-capture). When the browser cannot start here, or has no
// WebGL, the tests are skipped with the reason; whatever happens once the page loads
// counts.
"use strict";

const assert = require("node:assert");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");
const zlib = require("node:zlib");

const { BrowserUnavailable, decodePng, launch, serve } = require("../../tools/web/browser.js");

const root = path.resolve(__dirname, "../..");
const pageDir = path.resolve(process.env.QUORVEL_PAGE_DIR || path.join(root, "build-web"));
const captureTool = path.resolve(process.env.QUORVEL_CAPTURE || path.join(root, "build/quorvel-capture"));

const kWidth = 1024;
const kHeight = 768;

// A PNG of `width` x `height` RGB pixels from `colourAt(x, y)`.
function encodePng(width, height, colourAt) {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) rows.set(colourAt(x, y), y * (width * 3 + 1) + 1 + x * 3);
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32 ? zlib.crc32(Buffer.concat([head.subarray(4), data])) : crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([Buffer.from("89504e470d0a1a0a", "hex"), chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// A cube of one's own, red and yellow checked, with its MTL library and its image, whose
// sides are not powers of two (which WebGL 1 would sample as black).
function writeCube(dir) {
  const v = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];
  const faces = [[1, 2, 3, 4], [8, 7, 6, 5], [1, 5, 6, 2], [2, 6, 7, 3], [3, 7, 8, 4], [5, 1, 4, 8]];
  const lines = ["mtllib cube.mtl", ...v.map((p) => "v " + p.join(" ")),
                 "vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1", "usemtl checked"];
  for (const f of faces) lines.push("f " + f.map((i, k) => `${i}/${k + 1}`).join(" "));
  fs.writeFileSync(path.join(dir, "cube.obj"), lines.join("\n") + "\n");
  fs.writeFileSync(path.join(dir, "cube.mtl"), "newmtl checked\nKd 1 1 1\nmap_Kd cube.png\n");
  fs.writeFileSync(path.join(dir, "cube.png"),
                   encodePng(6, 10, (x, y) => ((x + y) & 1 ? [255, 0, 0] : [255, 220, 0])));
}

// The pixels of a frame that read as the cube's red: red strong, green and blue weak.
function redPixels(frame) {
  let count = 0;
  for (let i = 0; i < frame.rgb.length; i += 3)
    count += frame.rgb[i] > 120 && frame.rgb[i + 1] < 0.45 * frame.rgb[i] && frame.rgb[i + 2] < 0.45 * frame.rgb[i];
  return count;
}

// Per channel: the mean absolute difference and the share of pixels of the rectangle
// [x0, x1) x [y0, y1) (top row 0) that differ by more than `by` in any channel.
function compare(a, b, by, x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight) {
  let sum = 0, over = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(a.rgb[(y * kWidth + x) * 3 + k] - b.rgb[(y * kWidth + x) * 3 + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      over += worst > by;
    }
  const n = (x1 - x0) * (y1 - y0);
  return { mean: sum / (3 * n), share: over / n };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe("the page in a browser", () => {
  let browser = null, site = null, modelDir = null, unavailable = null;

  before(async () => {
    assert.ok(fs.existsSync(path.join(pageDir, "quorvel.html")), `no page in ${pageDir}: run tools/web.sh`);
    modelDir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-page-models-"));
    writeCube(modelDir);
    site = await serve({ "/": pageDir, "/models/": modelDir });
    try {
      browser = await launch();
      const probe = await browser.newPage();
      const webgl = await probe.evaluate("!!document.createElement('canvas').getContext('webgl')");
      await probe.send("Page.close");
      if (!webgl) unavailable = "the browser has no WebGL on this machine";
    } catch (error) {
      if (!(error instanceof BrowserUnavailable)) throw error;
      unavailable = error.message;
    }
    if (unavailable) console.log("# skipped: " + unavailable);
  });

  after(async () => {
    if (browser) await browser.close();
    if (site) site.server.close();
    if (modelDir) fs.rmSync(modelDir, { recursive: true, force: true });
  });

  // A page at `query`, with its exceptions and console errors checked once the test is done.
  async function open(t, query) {
    const page = await browser.newPage();
    t.after(async () => {
      assert.deepStrictEqual(page.exceptions, [], "exceptions on the page");
      const errors = page.console.filter((c) => c.level === "error");
      assert.deepStrictEqual(errors, [], "errors on the console");
      await page.send("Page.close");
    });
    await page.navigate(site.origin + "/quorvel.html" + query);
    await page.waitFor("window.quorvelState === 'running' || window.quorvelState === 'stopped'", 60,
                       "the program started");
    return page;
  }

  // Draws `frames` more frames.
  async function frames(page, count) {
    const now = await page.evaluate("window.quorvelFrames");
    await page.waitFor(`window.quorvelFrames >= ${now + count}`, 60, `${count} more frames`);
  }

  async function tap(page, key, code, keyCode) {
    await page.key("keyDown", key, code, keyCode);
    await frames(page, 2);
    await page.key("keyUp", key, code, keyCode);
    await frames(page, 2);
  }

  test("frame 30 at 33 ms a frame is the capture tool's frame 30", async (t) => {
    if (unavailable) return t.skip(unavailable);
    const out = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-page-frame-"));
    t.after(() => fs.rmSync(out, { recursive: true, force: true }));
    const capture = childProcess.spawnSync(
        captureTool, ["--frame-ms", "33", "--frames", "30", "--shoot-every", "30", "--out", out],
        { cwd: root, encoding: "utf8", timeout: 120000 });
    assert.strictEqual(capture.status, 0, "the capture tool: " + capture.stdout + capture.stderr);
    const desktop = decodePng(fs.readFileSync(path.join(out, "frame-000030.png")));

    const page = await open(t, "?frame-ms=33&frames=30");
    await page.waitFor("window.quorvelState === 'stopped'", 60, "stopped after frame 30");
    assert.strictEqual(await page.evaluate("window.quorvelFrames"), 30);
    const shown = await page.canvasPixels();
    assert.strictEqual(shown.width, kWidth);
    // The two rasterisers (SwiftShader here, llvmpipe there) part at the edges of thin
    // and alpha-tested shapes and in the shafts' last bit: the frame may differ by a mean of
    // 2 levels, and in more than 24 levels at 1 % of its pixels; the overlay's lines, drawn
    // from the same glyphs, at 1 % of their corner. A frame one step of the drift off, or
    // without its shafts, is far outside that.
    const whole = compare(shown, desktop, 24);
    assert.ok(whole.mean <= 2 && whole.share <= 0.01, `the frames differ: ${JSON.stringify(whole)}`);
    const overlay = compare(shown, desktop, 24, 770, kHeight - 80, kWidth, kHeight - 10);
    assert.ok(overlay.share <= 0.01, `the overlays differ: ${JSON.stringify(overlay)}`);
  });

  test("a held key moves its parameter, every frame it is down", async (t) => {
    if (unavailable) return t.skip(unavailable);
    const page = await open(t, "?frame-ms=33");
    await frames(page, 3);
    await page.key("keyDown", "r", "KeyR", 82);
    await frames(page, 20);
    await page.key("keyUp", "r", "KeyR", 82);
    await frames(page, 3);
    const weights = page.console.map((c) => /uniformWeight=([0-9.]+)/.exec(c.text)).filter(Boolean)
                        .map((m) => Number(m[1]));
    assert.ok(weights.length >= 15, "weight lines: " + weights.length);
    for (let i = 1; i < weights.length; ++i) assert.ok(weights[i] > weights[i - 1], "the weight rises");
    assert.ok(weights[0] > 5.65 && weights.at(-1) < 5.8, "from 5.65 by 0.1 a second: " + weights);
  });

  test("space pauses, a drag turns the view, F1 shows the panel and F12 downloads the frame", async (t) => {
    if (unavailable) return t.skip(unavailable);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-page-downloads-"));
    t.after(() => fs.rmSync(downloads, { recursive: true, force: true }));
    await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    const page = await open(t, "?frame-ms=33");
    await frames(page, 3);
    await tap(page, " ", "Space", 32);
    const paused = await page.canvasPixels();
    await frames(page, 3);
    const stillPaused = await page.canvasPixels();
    assert.ok(compare(paused, stillPaused, 0).share < 0.001, "paused frames stay the same");

    await tap(page, "F1", "F1", 112);
    const panel = await page.canvasPixels();
    const corner = compare(panel, paused, 24, 8, 8, 400, 360);
    assert.ok(corner.share > 0.3, "the panel covers the upper-left corner: " + JSON.stringify(corner));
    assert.ok(compare(panel, paused, 24, 500, 0, kWidth, 500).share < 0.001, "and nothing else");
    await tap(page, "F1", "F1", 112);

    await tap(page, "F12", "F12", 123);
    let files = [];
    for (let tries = 0; tries < 100 && files.length === 0; ++tries) {
      await sleep(100);
      files = fs.readdirSync(downloads).filter((f) => /^quorvel-\d{8}-\d{6}\.png$/.test(f));
    }
    assert.strictEqual(files.length, 1, "one screenshot downloaded: " + fs.readdirSync(downloads));
    const saved = decodePng(fs.readFileSync(path.join(downloads, files[0])));
    assert.strictEqual(saved.width, kWidth);
    assert.strictEqual(saved.height, kHeight);
    assert.ok(compare(saved, paused, 8).share < 0.001, "the download is the frame shown");

    const box = await page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return {x: r.left, y: r.top}; })()");
    const at = (dx, dy) => ({ x: box.x + 512 + dx, y: box.y + 384 + dy });
    await page.send("Input.dispatchMouseEvent", { type: "mousePressed", ...at(0, 0), button: "left", buttons: 1, clickCount: 1 });
    for (let step = 1; step <= 5; ++step) {
      await page.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...at(-30 * step, 10 * step), button: "left", buttons: 1 });
      await frames(page, 1);
    }
    await page.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...at(-150, 50), button: "left", buttons: 0, clickCount: 1 });
    await frames(page, 2);
    const turned = await page.canvasPixels();
    assert.ok(compare(turned, paused, 24).share > 0.2, "the drag turned the view");
  });

  async function expectCube(t, page) {
    await page.waitFor("window.quorvelFrames >= 5", 60, "frames of the model");
    const lines = page.console.map((c) => c.text);
    assert.ok(lines.some((l) => /'cube\.obj' is shown at/.test(l)), "the model placed:\n" + lines.join("\n"));
    assert.ok(!lines.some((l) => /Could not locate|not loaded/.test(l)), "every file found:\n" + lines.join("\n"));
    const red = redPixels(await page.canvasPixels());
    assert.ok(red > 5000, "the cube's red shows: " + red + " pixels");
  }

  test("?model= shows a model of one's own, with its library and image fetched beside it, and the wheel zooms", async (t) => {
    if (unavailable) return t.skip(unavailable);
    const page = await open(t, "?frame-ms=33&model=models/cube.obj");
    await expectCube(t, page);
    for (const file of ["/models/cube.obj", "/models/cube.mtl", "/models/cube.png"])
      assert.ok(site.requests.includes(file), file + " fetched");
    // Paused, the wheel alone moves the view: it zooms towards the model.
    await tap(page, " ", "Space", 32);
    const before = await page.canvasPixels();
    const box = await page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return {x: r.left + 512, y: r.top + 384}; })()");
    for (let notch = 0; notch < 3; ++notch) {
      await page.send("Input.dispatchMouseEvent", { type: "mouseWheel", ...box, deltaX: 0, deltaY: -120 });
      await frames(page, 1);
    }
    await frames(page, 2);
    const zoomed = await page.canvasPixels();
    assert.ok(redPixels(zoomed) > redPixels(before) * 1.1,
              `the wheel zooms in: ${redPixels(before)} red pixels, then ${redPixels(zoomed)}`);
  });

  test("a model dropped on the page is shown", async (t) => {
    if (unavailable) return t.skip(unavailable);
    const page = await open(t, "?frame-ms=33");
    await frames(page, 3);
    assert.strictEqual(redPixels(await page.canvasPixels()) < 1000, true, "no cube before the drop");
    await page.evaluate(`(async () => {
      const transfer = new DataTransfer();
      for (const name of ["cube.obj", "cube.mtl", "cube.png"]) {
        const bytes = await (await fetch("models/" + name)).blob();
        transfer.items.add(new File([bytes], name));
      }
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    })()`);
    await page.waitFor("window.quorvelFrames >= 5 && performance.now() > 0", 60, "frames");
    await sleep(500);
    await frames(page, 5);
    await expectCube(t, page);
  });
});
