// The browser build's checks: serves the page folder on 127.0.0.1, drives Debian's Chromium
// headless (software WebGL 2 through SwiftShader) over the DevTools protocol, plays the page
// as a phone player would (taps, a held finger, motion readings, the back gesture, a reload)
// and reads the game's state dump after each step.
//
//   node --experimental-websocket scripts/test-web.mjs build-web
//
// TS_WEB_SHOTS=folder keeps the screenshots. Prints one line per check, the figures (sizes, start-up time, frame times) and a closing
// "N passed, N failed"; exits 1 when a check failed.

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";

const site = process.argv[2] || "build-web";
const width = 1280, height = 720;
const stepTimeoutMs = 60000;

// --- the page's server: the folder, plus the update address the game is pointed at ---

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};
const updateRequests = [];
const server = createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname === "/tiltstrike/launchUpdate.php") {
    updateRequests.push(url.search);
    res.writeHead(200, { "Content-Type": "text/plain" });
    return res.end("UPDATE");
  }
  if (url.pathname === "/big") { // over the client's 64 KiB cap
    res.writeHead(200, { "Content-Type": "text/plain" });
    return res.end("UPDATE" + " ".repeat(70 * 1024));
  }
  if (url.pathname === "/redirect") { // to plain http: the client follows redirects to https only
    res.writeHead(302, { Location: "/tiltstrike/launchUpdate.php" });
    return res.end();
  }
  const path = normalize(join(site, url.pathname === "/" ? "index.html" : url.pathname));
  try {
    const body = readFileSync(path);
    res.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream" });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const origin = `http://127.0.0.1:${server.address().port}`;
const pageUrl = `${origin}/index.html?updateUrl=${encodeURIComponent(origin)}`;

// --- Chromium and a small DevTools client ---

const profile = mkdtempSync(join(tmpdir(), "tiltstrike-web-"));
const chromium = spawn("chromium", [
  "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
  `--user-data-dir=${profile}`, `--window-size=${width},${height}`, "--no-first-run",
  "--mute-audio", "about:blank",
], { stdio: ["ignore", "ignore", "pipe"] });
const browserUrl = await new Promise((ok, fail) => {
  let text = "";
  const timer = setTimeout(() => fail(new Error("chromium did not start")), stepTimeoutMs);
  chromium.stderr.on("data", (chunk) => {
    text += chunk;
    const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) {
      clearTimeout(timer);
      ok(m[1]);
    }
  });
  chromium.on("exit", () => fail(new Error("chromium exited:\n" + text)));
});

const socket = new WebSocket(browserUrl);
await new Promise((ok) => socket.addEventListener("open", ok));
let nextId = 1;
const pending = new Map();
const listeners = [];
socket.addEventListener("message", (event) => {
  const m = JSON.parse(event.data);
  if (m.id && pending.has(m.id)) {
    const { ok, fail } = pending.get(m.id);
    pending.delete(m.id);
    m.error ? fail(new Error(m.error.message)) : ok(m.result);
  } else if (m.method) {
    for (const l of listeners) l(m);
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((ok, fail) => pending.set(id, { ok, fail }));
}

const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);

const consoleErrors = [];
listeners.push((m) => {
  if (m.sessionId !== sessionId) return;
  if (m.method === "Runtime.consoleAPICalled") {
    const text = m.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
    // The game's own log says "[error]" on its error lines (written to standard output).
    if (m.params.type === "error" || m.params.type === "assert" || /\[error\]/.test(text))
      consoleErrors.push(text);
  } else if (m.method === "Runtime.exceptionThrown") {
    consoleErrors.push(m.params.exceptionDetails.exception?.description ??
                       m.params.exceptionDetails.text);
  } else if (m.method === "Log.entryAdded" && m.params.entry.level === "error") {
    consoleErrors.push(m.params.entry.text + (process.env.TS_WEB_DEBUG ? JSON.stringify(m.params.entry) : ""));
  }
});
await page("Runtime.enable");
await page("Log.enable");
await page("Page.enable");
await page("Emulation.setDeviceMetricsOverride",
           { width, height, deviceScaleFactor: 1, mobile: false });
await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

async function evaluate(expression) {
  const r = await page("Runtime.evaluate",
                       { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails)
    throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}`);
  return r.result.value;
}
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
async function until(what, test) {
  const end = Date.now() + stepTimeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// --- the game through its page ---

const dump = async () =>
  JSON.parse(await evaluate("Module.UTF8ToString(Module._ts_web_state_dump())"));
const findObject = (d, path) => d.objects.find((o) => o.path === path);
const component = (o, type) => o && o.components.find((c) => c.type === type);

// The centre of an object or touch zone, in CSS pixels of the page.
async function locate(what) {
  const text = await evaluate(
    `(() => { const r = Module.UTF8ToString(Module.ccall("ts_web_locate", "number",
       ["string"], [${JSON.stringify(what)}]));
       return r && [r, canvas.clientWidth / canvas.width]; })()`);
  if (!text) return null;
  const [x, y, w, h] = text[0].split(" ").map(Number);
  return { x: (x + w / 2) * text[1], y: (y + h / 2) * text[1] };
}

let touchId = 1;
async function touch(type, at, id) {
  await page("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x: at.x, y: at.y, id }],
  });
}
async function tap(what) {
  const at = typeof what === "string" ? await until(`${what} on screen`, () => locate(what)) : what;
  const id = touchId++;
  await touch("touchStart", at, id);
  await sleep(120); // a few frames: the press and the release land on different frames
  await touch("touchEnd", at, id);
  await sleep(120);
}
async function click(what) {
  const at = await until(`${what} on screen`, () => locate(what));
  await sleep(1100); // past the time a tap's mouse copies may come
  for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
    await page("Input.dispatchMouseEvent",
               { type, x: at.x, y: at.y, button: "left", buttons: type === "mousePressed" ? 1 : 0,
                 clickCount: 1 });
    await sleep(60);
  }
  await sleep(120);
}
async function key(name, code, keyCode) {
  for (const type of ["keyDown", "keyUp"]) {
    await page("Input.dispatchKeyEvent",
               { type, key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
    await sleep(120);
  }
}
async function motion(x, y, z) {
  await evaluate(`window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
    accelerationIncludingGravity: {x: ${x}, y: ${y}, z: ${z}}, interval: 16}))`);
}
// Sends one motion reading per animation frame for `ms` of page time.
async function holdTilt(x, y, z, ms) {
  await evaluate(`new Promise((done) => {
    const end = performance.now() + ${ms};
    const step = () => {
      window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
        accelerationIncludingGravity: {x: ${x}, y: ${y}, z: ${z}}, interval: 16}));
      performance.now() < end ? requestAnimationFrame(step) : done();
    };
    step();
  })`);
}

async function load(url = pageUrl) {
  const started = Date.now();
  await page("Page.navigate", { url });
  await until("the game's first frame", () => evaluate(
    "typeof Module !== 'undefined' && Module.calledRun === true && " +
    "JSON.parse(Module.UTF8ToString(Module._ts_web_state_dump())).frames >= 1"));
  const firstFrameMs = Date.now() - started;
  await until("the Tap to start cover",
              () => evaluate("document.getElementById('cover').textContent === 'Tap to start'"));
  return firstFrameMs;
}

// Loads the page, taps the cover and waits out the update check, whose notice (the test's
// server always offers an update) is dismissed with "Later".
async function startGame() {
  const firstFrameMs = await load();
  await tap({ x: width / 2, y: height / 2 });
  await until("the update check", async () =>
    component(findObject(await dump(), "Canvas"), "UpdateSc").checked);
  await tap("Canvas/UpdatePanel/Box/Later");
  return firstFrameMs;
}

// Escape on a paused mission resumes it.
async function resume() {
  await key("Escape", "Escape", 27);
  await until("the mission to resume", async () => (await dump()).timeScale === 1);
}

// TS_WEB_SHOTS=folder keeps each screenshot there as <name>.png, to look at.
async function screenshot(name) {
  const { data } = await page("Page.captureScreenshot", { format: "png" });
  const png = Buffer.from(data, "base64");
  if (process.env.TS_WEB_SHOTS) writeFileSync(join(process.env.TS_WEB_SHOTS, `${name}.png`), png);
  return decodePng(png);
}

// --- a PNG reader (8-bit RGB or RGBA, not interlaced: what Chromium writes) ---

function decodePng(png) {
  let at = 8, w = 0, h = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG format");
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = w * channels, out = Buffer.alloc(w * h * 3);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c];
      line[i] = (line[i] + predictor[filter]) & 255;
    }
    line.copy(prev);
    for (let x = 0; x < w; ++x)
      for (let k = 0; k < 3; ++k) out[(y * w + x) * 3 + k] = line[x * channels + k];
  }
  return { w, h, at: (x, y) => [...out.subarray((y * w + x) * 3, (y * w + x) * 3 + 3)] };
}

// --- the checks, in the order a player meets them ---

const figures = {};
let menuFirstFrameMs = 0;
const heading = (d) => findObject(d, "Player").euler[1];
const turned = (from, to) => Math.abs(((to - from + 540) % 360) - 180);

const checks = [
  ["the page shows Tap to start over the main menu", async () => {
    menuFirstFrameMs = await load();
    figures["start-up to the first menu frame"] = `${menuFirstFrameMs} ms`;
    const d = await dump();
    if (d.scene !== "main menu") throw new Error(`scene is '${d.scene}'`);
  }],
  ["a tap on the cover starts the game", async () => {
    await tap({ x: width / 2, y: height / 2 });
    const shown = await evaluate("getComputedStyle(document.getElementById('cover')).display");
    if (shown !== "none") throw new Error(`the cover is still shown (${shown})`);
  }],
  ["the update check goes out through fetch and shows the update notice", async () => {
    const d = await until("the update check", async () => {
      const d = await dump();
      return component(findObject(d, "Canvas"), "UpdateSc").checked && d;
    });
    if (updateRequests.length === 0) throw new Error("the server saw no update request");
    if (!findObject(d, "Canvas/UpdatePanel").activeInHierarchy)
      throw new Error("the update notice is not shown");
    await tap("Canvas/UpdatePanel/Box/Later");
    if (findObject(await dump(), "Canvas/UpdatePanel").activeInHierarchy)
      throw new Error("a tap on Later left the update notice shown");
  }],
  ["the main menu draws its title, buttons and dark sky", async () => {
    await sleep(300);
    const image = await screenshot("main-menu");
    if (image.w !== width || image.h !== height) throw new Error(`${image.w} x ${image.h}`);
    // The title's orange letters fill part of the band above the buttons.
    let orange = 0;
    for (let y = 130; y < 240; y += 2)
      for (let x = 260; x < 1020; x += 2) {
        const [r, g, b] = image.at(x, y);
        if (r > 120 && r > b + 60 && g > b) ++orange;
      }
    if (orange < 1000) throw new Error(`only ${orange} orange title pixels`);
    const play = await locate("Canvas/MainMenu/Play");
    const [r, g, b] = image.at(Math.round(play.x - 140), Math.round(play.y));
    if (!(b > r + 15 && b > 40)) throw new Error(`the Play button reads ${r} ${g} ${b}`);
    // The night-blue backdrop.
    const [sr, sg, sb] = image.at(40, 300);
    if (!(Math.max(sr, sg, sb) < 70 && sb > sr + 10)) throw new Error(`the backdrop reads ${sr} ${sg} ${sb}`);
  }],
  ["the store keeps Sound across a reload", async () => {
    const before = (await dump()).prefs.Sound;
    await tap(findObject(await dump(), "Canvas/MainMenu/SoundOn").activeInHierarchy
                ? "Canvas/MainMenu/SoundOn" : "Canvas/MainMenu/SoundOff");
    const after = (await dump()).prefs.Sound;
    if (after === undefined || after === before) throw new Error(`Sound ${before} -> ${after}`);
    await startGame();
    const reloaded = (await dump()).prefs.Sound;
    if (reloaded !== after) throw new Error(`Sound ${after} before the reload, ${reloaded} after`);
  }],
  ["a mouse click switches the music as a tap does", async () => {
    const music = () => findObject(d, "Canvas/MainMenu/MusicOn").activeInHierarchy;
    let d = await dump();
    const before = music();
    await click(before ? "Canvas/MainMenu/MusicOn" : "Canvas/MainMenu/MusicOff");
    d = await dump();
    if (music() === before) throw new Error("the music switch did not change");
    await click(music() ? "Canvas/MainMenu/MusicOn" : "Canvas/MainMenu/MusicOff");
  }],
  ["taps on Play, the first map and Mission 1 start mission 1", async () => {
    await tap("Canvas/MainMenu/Play");
    await tap("Canvas/MapSelect/Sea");
    await tap("Canvas/MapPanel1/Mission1");
    const d = await until("mission 1", async () => {
      const d = await dump();
      return findObject(d, "Player") && d;
    });
    figures["mission 1 scene"] = d.scene;
  }],
  ["a finger held on the gun zone fires", async () => {
    const at = await until("the gun zone", () => locate("zone:gun"));
    const count = (d) => d.objects.length;
    const before = count(await dump());
    const id = touchId++;
    await touch("touchStart", at, id);
    await sleep(600);
    const d = await dump();
    await touch("touchEnd", at, id);
    const zone = component(findObject(d, "_Touch Controller"), "TouchControls").zones
      .find((z) => z.name === "gun");
    if (zone.fingers !== 1 || !zone.pressed) throw new Error(`gun zone ${JSON.stringify(zone)}`);
    if (count(d) <= before) throw new Error(`objects ${before} -> ${count(d)}: nothing fired`);
  }],
  ["a devicemotion tilt turns the helicopter, a level phone does not", async () => {
    // The phone lying flat (the browser reads +9.8 on z): the helicopter holds its heading.
    await holdTilt(0, 0, 9.81, 300);
    let d = await dump();
    const flat = heading(d);
    await holdTilt(0, 0, 9.81, 1000);
    d = await dump();
    if (!d.records) throw new Error("no records in the dump");
    const drift = turned(flat, heading(d));
    if (drift > 3) throw new Error(`level phone turned ${drift.toFixed(1)} degrees`);
    // Tilted to the right: the pull of gravity along the screen's x.
    await holdTilt(-5, 0, 8.4, 1500);
    const tilted = turned(heading(d), heading(await dump()));
    if (tilted < 10) throw new Error(`tilted phone turned only ${tilted.toFixed(1)} degrees`);
  }],
  ["mission 1 frame times in headless Chromium", async () => {
    const times = await evaluate(`new Promise((done) => {
      const out = [];
      let last = performance.now();
      const end = last + 5000;
      const step = (now) => {
        out.push(now - last);
        last = now;
        now < end ? requestAnimationFrame(step) : done(out);
      };
      requestAnimationFrame(step);
    })`);
    await screenshot("mission-1");
    times.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    figures["mission 1 frame time (mean / median / 95th)"] =
      `${mean.toFixed(1)} / ${times[times.length >> 1].toFixed(1)} / ` +
      `${times[Math.floor(times.length * 0.95)].toFixed(1)} ms over ${times.length} frames`;
  }],
  ["a phone held upright is asked to turn, and the mission pauses", async () => {
    const metrics = (w, h) => page("Emulation.setDeviceMetricsOverride",
                                   { width: w, height: h, deviceScaleFactor: 1, mobile: false });
    const notice = () => evaluate("getComputedStyle(document.getElementById('turn')).display");
    // Chromium's own resize blurs the page too: what the page tells the game is read by a spy.
    // An export's first call puts the wasm function in place of emcc's stub, and the spy with
    // it: an uncovering call first, which changes nothing in a focused page.
    await evaluate(`(() => { Module._ts_web_covered(0); window.covers = [];
      const tell = Module._ts_web_covered;
      Module._ts_web_covered = (c) => { window.covers.push(c); tell(c); }; })()`);
    await metrics(height, width);
    await until("the turn notice", async () => (await notice()) === "flex");
    await until("the pause", async () => (await dump()).timeScale === 0);
    await screenshot("upright");
    await metrics(width, height);
    await until("the turn notice to go", async () => (await notice()) === "none");
    await until("the page to tell the game of the cover and its end",
                async () => (await evaluate("window.covers.join(' ')")) === "1 0");
    await resume();
    // The game's side alone: a cover pauses a mission in a focused page.
    await evaluate("Module._ts_web_covered(1)");
    await until("the pause", async () => (await dump()).timeScale === 0);
    await evaluate("Module._ts_web_covered(0)");
    await resume();
  }],
  ["Escape pauses the mission and Escape again resumes it", async () => {
    await key("Escape", "Escape", 27);
    await until("the pause", async () => (await dump()).timeScale === 0);
    await resume();
  }],
  ["the back gesture pauses the mission", async () => {
    await evaluate("history.back()");
    await until("the pause", async () => (await dump()).timeScale === 0);
    await resume();
  }],
  ["losing the focus pauses the mission", async () => {
    await evaluate("window.dispatchEvent(new FocusEvent('blur'))");
    await until("the pause", async () => (await dump()).timeScale === 0);
  }],
  ["the update check refuses an answer over 64 KiB and a redirect to plain http", async () => {
    for (const [path, why] of [["/big", "larger than 64 KiB"], ["/redirect", "not https"]]) {
      await load(`${origin}/index.html?updateUrl=${encodeURIComponent(origin + path)}`);
      await tap({ x: width / 2, y: height / 2 });
      const d = await until("the update check", async () => {
        const d = await dump();
        return component(findObject(d, "Canvas"), "UpdateSc").checked && d;
      });
      if (findObject(d, "Canvas/UpdatePanel").activeInHierarchy)
        throw new Error(`${path}: the update notice is shown`);
      if (!d.log.some((l) => JSON.stringify(l).includes(why)))
        throw new Error(`${path}: no log line says '${why}'`);
    }
  }],
  ["no console error", async () => {
    if (consoleErrors.length) throw new Error(consoleErrors.join("\n  "));
  }],
];

let passed = 0, failed = 0;
for (const [name, check] of checks) {
  try {
    await check();
    ++passed;
    console.log(`ok      ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAILED  ${name}: ${e.message}`);
  }
}

for (const file of ["tiltstrike.wasm", "tiltstrike.js", "tiltstrike.data"])
  figures[file] = `${(statSync(join(site, file)).size / 1024).toFixed(0)} KiB`;
for (const [what, value] of Object.entries(figures)) console.log(`  ${what}: ${value}`);

socket.close();
const exited = new Promise((ok) => chromium.on("exit", ok));
chromium.kill();
await exited;
server.close();
// Chromium's helpers may still be writing to the profile for a moment after it exits.
rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
