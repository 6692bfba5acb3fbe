// What the page's tests and benchmark share: a static file server on 127.0.0.1, Debian's
// headless Chromium driven over the DevTools protocol (with Debian's node-ws), and a PNG
// reader for the frames they compare.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

// node-ws from Debian's packages.
const WebSocket = require(process.env.QUORVEL_NODE_WS || "/usr/share/nodejs/ws");

const kContentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".obj": "text/plain",
  ".mtl": "text/plain",
};

// Serves each folder of `roots` ({"/": dir, "/models/": dir2}) on 127.0.0.1 at `port`
// (0, the default: a free one); resolves to {server, origin, requests}, the paths asked
// for so far. Only files inside the folders are served.
function serve(roots, port = 0) {
  const requests = [];
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    requests.push(decodeURIComponent(url.pathname));
    const prefix = prefixes.find((p) => url.pathname.startsWith(p));
    const root = prefix && path.resolve(roots[prefix]);
    const file = root && path.resolve(root, "." + decodeURIComponent(url.pathname.slice(prefix.length - 1)));
    if (!file || (file !== root && !file.startsWith(root + path.sep))) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": kContentTypes[path.extname(file).toLowerCase()] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, "127.0.0.1", () =>
      resolve({ server, origin: "http://127.0.0.1:" + server.address().port, requests }));
  });
}

// The chromium on PATH, or QUORVEL_CHROMIUM.
function chromiumPath() {
  if (process.env.QUORVEL_CHROMIUM) return process.env.QUORVEL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (_) {}
  }
  return null;
}

// The flags of a headless run with WebGL on SwiftShader, the CPU rasteriser, and nothing
// that reaches for the network.
function chromiumFlags(userDataDir) {
  const flags = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-quic",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--window-size=1200,1000",
    "--remote-debugging-port=0",
    "--user-data-dir=" + userDataDir,
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return flags;
}

// A browser that could not be had: the tests skip rather than fail, since nothing of
// the page has run yet.
class BrowserUnavailable extends Error {}

// Starts Chromium and connects to it; resolves to a Browser.
async function launch() {
  const executable = chromiumPath();
  if (!executable) throw new BrowserUnavailable("no chromium on PATH");
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-chromium-"));
  // In a process group of its own, which its helper processes join, so that closing
  // ends them all.
  const child = childProcess.spawn(executable, [...chromiumFlags(userDataDir), "about:blank"], {
    stdio: ["ignore", "ignore", "pipe"],
    detached: true,
  });
  let stderr = "";
  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new BrowserUnavailable(
        "chromium gave no DevTools address within 30 s:\n" + stderr.slice(-2000))), 30000);
    child.stderr.on("data", (chunk) => {
      stderr += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on("error", (error) => {
      clearTimeout(timer);
      reject(new BrowserUnavailable("chromium did not start: " + error.message));
    });
    child.on("exit", (code, signal) => {
      clearTimeout(timer);
      reject(new BrowserUnavailable(`chromium ended at once (${signal || code}):\n` + stderr.slice(-2000)));
    });
  });
  child.stderr.removeAllListeners("data");
  child.stderr.resume();
  const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 512 << 20 });
  await new Promise((resolve, reject) => {
    socket.once("open", resolve);
    socket.once("error", (error) => reject(new BrowserUnavailable("no DevTools connection: " + error.message)));
  });
  return new Browser(child, socket, userDataDir);
}

class Browser {
  constructor(child, socket, userDataDir) {
    this.child = child;
    this.socket = socket;
    this.userDataDir = userDataDir;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Map();
    socket.on("message", (text) => {
      const message = JSON.parse(text);
      if (message.id !== undefined) {
        const waiter = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (!waiter) return;
        if (message.error) waiter.reject(new Error(waiter.method + ": " + message.error.message));
        else waiter.resolve(message.result);
        return;
      }
      for (const listener of this.listeners.get(message.sessionId || "") || [])
        listener(message.method, message.params);
    });
    socket.on("close", () => {
      for (const waiter of this.waiting.values()) waiter.reject(new Error("the browser went away"));
      this.waiting.clear();
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify(message));
    });
  }

  on(sessionId, listener) {
    if (!this.listeners.has(sessionId)) this.listeners.set(sessionId, []);
    this.listeners.get(sessionId).push(listener);
  }

  // A new tab of 1024 x 768 CSS pixels at one device pixel each.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Log.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width: 1200, height: 1000, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
    } catch (_) {}
    this.socket.terminate();
    const running = () => this.child.exitCode === null && this.child.signalCode === null;
    for (const signal of ["SIGTERM", "SIGKILL"]) {
      if (!running()) break;
      const ended = new Promise((resolve) => this.child.once("exit", resolve));
      this.child.kill(signal);
      await Promise.race([ended, new Promise((r) => setTimeout(r, 5000))]);
    }
    // Helpers that outlive the browser itself.
    try {
      process.kill(-this.child.pid, "SIGKILL");
    } catch (_) {}
    try {
      fs.rmSync(this.userDataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.warn("cannot remove " + this.userDataDir + ": " + error.message);
    }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    // Uncaught exceptions and console lines of level error, as the page reported them.
    this.exceptions = [];
    this.console = [];
    browser.on(sessionId, (method, params) => {
      if (method === "Runtime.exceptionThrown") {
        const details = params.exceptionDetails;
        this.exceptions.push((details.exception && details.exception.description) || details.text);
      } else if (method === "Runtime.consoleAPICalled") {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description)).join(" ");
        this.console.push({ level: params.type, text });
      } else if (method === "Log.entryAdded") {
        this.console.push({ level: params.entry.level, text: params.entry.text, source: params.entry.source });
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
      throw new Error("evaluating " + expression + ": " + result.exceptionDetails.text);
    return result.result.value;
  }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const listener = (method) => { if (method === "Page.loadEventFired") resolve(); };
      this.browser.on(this.sessionId, listener);
    });
    await this.send("Page.navigate", { url });
    await loaded;
  }

  // Polls `expression` until it is true; rejects after `seconds` with `what`.
  async waitFor(expression, seconds, what) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > deadline)
        throw new Error(`${what}: not so after ${seconds} s (${expression}); console:\n` +
                        this.console.map((c) => c.level + ": " + c.text).join("\n"));
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // The page's canvas as the screen shows it: RGBA pixels, top row first.
  async canvasPixels() {
    const box = await this.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();" +
        " return {x: r.left + window.scrollX, y: r.top + window.scrollY}; })()");
    const shot = await this.send("Page.captureScreenshot", {
      format: "png",
      clip: { x: box.x, y: box.y, width: 1024, height: 768, scale: 1 },
      captureBeyondViewport: false,
    });
    return decodePng(Buffer.from(shot.data, "base64"));
  }

  async key(type, key, code, keyCode, modifiers = 0) {
    await this.send("Input.dispatchKeyEvent", {
      type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers,
    });
  }
}

// An 8-bit, non-interlaced PNG (grey, RGB or RGBA, as Chromium and our frames write them)
// as {width, height, rgb}: three bytes a pixel, top row first.
function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG file");
  let at = 8, width = 0, height = 0, colourType = 0, bitDepth = 0, interlace = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      bitDepth = data[8];
      colourType = data[9];
      interlace = data[12];
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (bitDepth !== 8 || !channels || interlace) throw new Error("a PNG form this reader does not take");
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = value & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k)
      rgb[i * 3 + k] = rows[i * channels + (channels >= 3 ? k : 0)];
  }
  return { width, height, rgb };
}

module.exports = { serve, launch, decodePng, BrowserUnavailable, chromiumPath };
