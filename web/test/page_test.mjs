// Plays the page in headless Chromium as a new player would, through the DevTools protocol
// (playwright-core driving the installed Chromium): the splash, then the home screen; Play opens
// level 1; a chain tapped spends a move; a level won is still reached after a reload; and a
// browser without IndexedDB still plays. Screenshots of each step and each browser's console go to OUT.
//
//   node page_test.mjs URL OUT [measure | delivery | play | densities | budget | addresses | faults | sound | saves | editor | closed | update | offline]
// A group's name runs that group alone.
// With "measure" it only measures: time to the home screen and frames a second over 20 s of
// autoplay at 540 x 960 (density 1) and 390 x 844 (density 3), with screenshots of both screens.
import { spawn } from "child_process";
import { createRequire } from "module";
import fs from "fs";
import http from "http";
import os from "os";
import path from "path";

const [url, out, mode] = process.argv.slice(2);
const require = createRequire(path.join(process.env.LINKLOOP_WEB_NODE || ".", "node_modules", "x.js"));
const { chromium } = require("playwright-core");
fs.mkdirSync(out, { recursive: true });
// The server of the page (scripts/web's, or one this test started in its place) and its folder.
let serverPid = Number(process.env.LINKLOOP_WEB_SERVER_PID || 0);
const webRoot = process.env.LINKLOOP_WEB_ROOT || "";
const ownServers = [];
process.on("exit", () => ownServers.forEach((child) => child.kill()));

const failures = [];
function check(ok, what) {
  console.log((ok ? "ok    " : "FAIL  ") + what);
  if (!ok) failures.push(what);
  return ok;
}

async function probe(page) {
  return page.evaluate(() => (window.linkloopProbe ? window.linkloopProbe() : null));
}

// Waits (polling the page) until `want` holds for the probe; the probe, or null after `seconds`.
async function waitFor(page, want, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && want(p)) return p;
    await page.waitForTimeout(100);
  }
  return null;
}

// A drawn picture has many colours and light that varies; a blank one has one colour.
async function pictureStats(page, file) {
  const data = fs.readFileSync(file).toString("base64");
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0, n = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      const l = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
      sum += l; sum2 += l * l; n++;
    }
    const mean = sum / n;
    return { width: c.width, height: c.height, colours: colours.size, spread: Math.sqrt(sum2 / n - mean * mean) };
  }, data);
}

async function shot(page, name, what) {
  const file = path.join(out, name);
  await page.screenshot({ path: file });
  const s = await pictureStats(page, file);
  check(s.colours >= 40 && s.spread >= 10,
        `${what} is drawn (${name}: ${s.width}x${s.height}, ${s.colours} colours, spread ${s.spread.toFixed(1)})`);
  return s;
}

// A browser over `profile`; closing it writes its console to OUT/console-NAME.txt.
// `strictSound`: the browser's own rule for sound (only after a touch or a key) instead of sound
// allowed at once.
async function newBrowser(name, profile, width, height, scale, touch = false, strictSound = false) {
  const context = await chromium.launchPersistentContext(profile, {
    hasTouch: touch,
    isMobile: false,
    executablePath: process.env.LINKLOOP_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", ...(strictSound ? [] : ["--autoplay-policy=no-user-gesture-required"])],
    viewport: { width, height },
    deviceScaleFactor: scale,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.linkloopTouch = touch;
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  const close = async () => {
    fs.writeFileSync(path.join(out, `console-${name}.txt`), log.join("\n") + "\n");
    await context.close();
  };
  return { context: { close, context }, page, log };
}

function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "linkloop-web-"));
}

// A press where a player would put the mouse or (on a page opened for touch) a finger.
async function press(page, point) {
  if (page.linkloopTouch) await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
}

// Plays the level on screen as a player would (closing what covers the board, pressing popup
// buttons, tapping the chain the bot picks) until `done` holds.
async function playUntil(page, done, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && done(p)) return p;
    const target = p && (p.tutorialClose || p.popupButton || (p.screen === "home" && p.ready && !p.fading && p.play) ||
                         (p.screen === "play" && p.ready && p.chain));
    if (target) {
      await press(page, target);
      await page.waitForTimeout(400);
    } else {
      await page.waitForTimeout(100);
    }
  }
  return null;
}

// Waits until the board is ready to take a tap and stays so (the first level's tutorial opens a
// moment after the board is ready: it is closed as a player would).
async function readyBoard(page, seconds) {
  const end = Date.now() + seconds * 1000;
  let since = 0;
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && p.tutorialClose) {
      await press(page, p.tutorialClose);
      since = 0;
    } else if (p && p.screen === "play" && p.ready && p.chain && !p.popupButton) {
      if (!since) since = Date.now();
      else if (Date.now() - since >= 1000) return p;
    } else {
      since = 0;
    }
    await page.waitForTimeout(100);
  }
  return null;
}

async function test() {
  const profile = tempProfile();
  let { context, page, log } = await newBrowser("first-visit", profile, 540, 960, 1);
  const t0 = Date.now();
  await page.goto(url);
  const splash = await waitFor(page, (p) => p.screen === "splash" && p.frames > 30, 30);
  check(splash !== null, "the splash screen shows");
  const splashStats = splash && (await shot(page, "1-splash.png", "the splash screen"));
  const home = await waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready, 30);
  check(home !== null, `the home screen follows (${((Date.now() - t0) / 1000).toFixed(1)} s after the page was asked for)`);
  if (!home) return context.close();
  const homeStats = await shot(page, "2-home.png", "the home screen");
  check(splashStats && (splashStats.colours !== homeStats.colours || splashStats.spread !== homeStats.spread),
        "the home screen is not the splash screen");
  await page.mouse.click(home.play.x, home.play.y);
  const level1 = await readyBoard(page, 30);
  check(level1 !== null && level1.level === 1, `a click on Play opens level 1 (${level1 ? "level " + level1.level : "no board"})`);
  if (!level1) return context.close();
  await shot(page, "3-level-1.png", "level 1");
  await page.mouse.click(level1.chain.x, level1.chain.y);
  const moved = await waitFor(page, (p) => p.screen === "play" && p.moves !== level1.moves, 10);
  check(moved !== null && moved.moves === level1.moves - 1,
        `a click on a chain spends a move (moves ${level1.moves} -> ${moved ? moved.moves : "unchanged"})`);
  await page.waitForTimeout(1500);
  await shot(page, "4-after-move.png", "the board after the move");

  // Win level 1 (faster: the address gives the game speed), then come back: level 2 is reached.
  await page.goto(url + "?speed=4");
  const won = await playUntil(page, (p) => p.savedLevel === 2, 150);
  check(won !== null, "level 1 played to the end and continued: the saved level is 2");
  await waitFor(page, () => true, 1);
  await page.waitForFunction(() => !Module.linkloopSaves.busy(), null, { timeout: 10000 });
  await page.reload();
  const back = await waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready, 30);
  check(back !== null && back.savedLevel === 2, `a reload keeps the level reached (saved level ${back && back.savedLevel})`);
  if (back) {
    await shot(page, "5-home-after-reload.png", "the home screen after the reload");
    await page.mouse.click(back.play.x, back.play.y);
    const level2 = await readyBoard(page, 30);
    check(level2 !== null && level2.level === 2, `Play then opens level 2 (${level2 ? "level " + level2.level : "no board"})`);
    if (level2) await shot(page, "6-level-2.png", "level 2");
  }
  // The window turned: the canvas follows at once, and the home screen is laid out for it.
  await page.goto(url + "?speed=4");
  await waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready, 30);
  await page.setViewportSize({ width: 960, height: 540 });
  const turned = await waitFor(page, (p) => p.canvas[0] === 960 && p.canvas[1] === 540 && p.screen === "home" && !p.fading, 10);
  check(turned !== null, `a turned window gets a canvas of its size (${turned ? turned.canvas.join("x") : "not resized"})`);
  if (turned) await shot(page, "7-home-turned.png", "the home screen in the turned window");
  await context.close();

  // A closed browser keeps it too: a new run over the same profile.
  ({ context, page, log } = await newBrowser("reopened", profile, 540, 960, 1));
  await page.goto(url + "?speed=4");
  const again = await waitFor(page, (p) => p.screen === "home", 30);
  check(again !== null && again.savedLevel === 2, `a closed and reopened browser keeps it (saved level ${again && again.savedLevel})`);
  // A link to an earlier level does not take the progress back.
  await page.goto(url + "?level=1");
  const kept = await homeReady(page);
  check(kept !== null && kept.savedLevel === 2 && log.some((l) => l.includes("level=1 is not above")),
        `?level=1 keeps the level reached (saved level ${kept && kept.savedLevel})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });

  // No IndexedDB at all: one clear line, and the game plays on.
  const bare = tempProfile();
  ({ context, page, log } = await newBrowser("no-indexeddb", bare, 540, 960, 1));
  await page.addInitScript(() => { delete window.indexedDB; });
  await page.goto(url + "?speed=4");
  const plain = await waitFor(page, (p) => p.screen === "home" && !p.fading, 30);
  const line = log.find((l) => l.startsWith("settings: the browser's storage (IndexedDB) cannot be opened"));
  check(plain !== null && line !== undefined && plain.notSaving,
        `without IndexedDB the game says so, in the console and on the home screen, and plays on (${line || "no line"})`);
  await context.close();
  fs.rmSync(bare, { recursive: true, force: true });
}

// The home screen, drawn and ready for a press.
async function homeReady(page, seconds = 30) {
  return waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready, seconds);
}

// Presses land where they are drawn at every density and with either renderer: Play opens level 1
// and the tutorial's close button closes it. The drawing fills the whole canvas (a picture drawn
// into a corner leaves the far corner black).
async function densities() {
  const cases = [
    { scale: 1, hash: "" }, { scale: 1.25, hash: "" }, { scale: 2, hash: "" }, { scale: 3, hash: "" },
    { scale: 3, hash: "", touch: true },
    { scale: 1, hash: "#software" }, { scale: 2, hash: "#software" }, { scale: 3, hash: "#software", touch: true },
  ];
  for (const c of cases) {
    const what = `${c.touch ? "touch" : "mouse"} at density ${c.scale}${c.hash ? " (software renderer)" : ""}`;
    const name = `density-${c.scale}${c.touch ? "-touch" : ""}${c.hash ? "-software" : ""}`;
    const profile = tempProfile();
    const { context, page } = await newBrowser(name, profile, 390, 844, c.scale, c.touch);
    await page.goto(url + "?speed=4" + c.hash);
    const home = await homeReady(page);
    if (check(home !== null, `${what}: the home screen shows`)) {
      const drawing = await page.evaluate(() => window.linkloopDrawing());
      const corner = path.join(out, `${name}-corner.png`);
      await page.screenshot({ path: corner, clip: { x: 195, y: 600, width: 195, height: 244 } });
      const s = await pictureStats(page, corner);
      check(s.colours >= 20 && s.spread >= 5,
            `${what}: the bottom-right of the page is drawn (canvas ${home.canvas.join("x")}, ` +
            `${drawing.ratio.toFixed(2)} pixels a CSS pixel, ${s.colours} colours)`);
      await page.screenshot({ path: path.join(out, `${name}-home.png`) });
      await press(page, home.play);
      const board = await readyBoard(page, 40);
      check(board !== null && board.level === 1, `${what}: Play opens level 1 and the tutorial closes`);
      if (board) await page.screenshot({ path: path.join(out, `${name}-level-1.png`) });
    }
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Links carry words of others, and words of ours can be wrong: each address draws the game, and
// the console says what was left alone.
async function addresses() {
  const profile = tempProfile();
  const { context, page, log } = await newBrowser("addresses", profile, 540, 960, 1);
  const cases = [
    ["?utm_source=newsletter&fbclid=IwAR0abc", /utm_source, fbclid are not the game's/],
    ["?autoplay=1", /'autoplay=1' is ignored/],
    ["?seed=-1", /'seed=-1' is ignored/],
    ["?level=abc", /'level=abc' is ignored/],
    ["?speed=4&level=", /'level' is ignored/],
    ["?help", /--frame-report/],
    ["?open=list", /home/],
    ["?open=nowhere", /'open=nowhere' is ignored/],
    ["?renderer=fast", /'renderer=fast' is ignored/],
  ];
  for (const [query, said] of cases) {
    const from = log.length;
    await page.goto(url + query);
    const home = await homeReady(page);
    const lines = log.slice(from);
    const line = lines.find((l) => said.test(l));
    check(home !== null && line !== undefined,
          `${query} draws the game and says so in the console (${line ? line.split("\n")[0] : "not said"})`);
  }
  const from = log.length;
  await page.goto(url + "?utm_source=a&utm_source=b&gclid=c");
  await homeReady(page);
  const named = log.slice(from).filter((l) => l.includes("utm_source"));
  check(named.length === 1, `words of others are named once (${named.length} lines)`);
  // A fault in the frames used to follow a frame report asked for from the address.
  await page.goto(url + "?frame-report=/r.json");
  const reported = await homeReady(page);
  await page.waitForTimeout(1000);
  const stopped = await page.evaluate(() => window.linkloopFailed || "");
  check(reported !== null && stopped === "", `?frame-report=/r.json plays on (${stopped || "no failure"})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// A fault inside a frame takes the canvas's place with the failure and a reload button.
async function faults() {
  const profile = tempProfile();
  const { context, page } = await newBrowser("fault", profile, 540, 960, 1);
  await page.goto(url);
  check((await homeReady(page)) !== null, "the home screen shows before the fault");
  await page.evaluate(() => Module.ccall("linkloop_test_fault_next_frame", null, [], []));
  const shown = await page.waitForFunction(() => {
    const f = document.getElementById("failed");
    return getComputedStyle(f).display !== "none" && document.getElementById("canvas").style.display === "none"
      ? document.getElementById("failed-text").textContent : null;
  }, null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(() => null);
  check(shown !== null && /stopped/.test(shown), `a trap inside a frame shows on the page (${shown || "nothing shown"})`);
  await page.screenshot({ path: path.join(out, "fault.png") });
  if (shown) {
    await page.click("#reload");
    check((await homeReady(page)) !== null, "its reload button starts the game again");
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Saves kept or said lost: a full quota, storage that cannot be opened, a second tab, a page
// closed right after a change.
async function saveFaults() {
  // The quota full: the write fails, the console says so, the home screen says progress cannot be
  // saved; once there is room again the write is tried again and lands.
  let profile = tempProfile();
  let { context, page, log } = await newBrowser("quota", profile, 540, 960, 1);
  const origin = new URL(url).origin;
  const cdp = await context.context.newCDPSession(page);
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  await page.goto(url + "?level=3");
  const full = await homeReady(page);
  const failedLine = log.find((l) => l.startsWith("settings: could not write the saves"));
  check(full !== null && full.notSaving && failedLine !== undefined,
        `a full quota: the home screen says progress can't be saved (${failedLine || "nothing said"})`);
  await page.screenshot({ path: path.join(out, "quota-home.png") });
  await cdp.send("Storage.overrideQuotaForOrigin", { origin });
  const landed = await page.waitForFunction(() => Module.linkloopSaves.written > 0 && !Module.linkloopSaves.busy(),
                                            null, { timeout: 40000 }).then(() => true).catch(() => false);
  check(landed && log.some((l) => l.includes("written to the browser's storage again")),
        "room again: the write is tried again and lands");
  await context.close();
  ({ context, page, log } = await newBrowser("quota-after", profile, 540, 960, 1));
  await page.goto(url);
  const after = await homeReady(page);
  check(after !== null && after.savedLevel === 3 && !after.notSaving,
        `the write that failed is kept after a restart (saved level ${after && after.savedLevel})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });

  // Two tabs: the second says the game is open in another one and never writes, so what it does
  // cannot overwrite the first tab's progress.
  profile = tempProfile();
  ({ context, page, log } = await newBrowser("first-tab", profile, 540, 960, 1));
  await page.goto(url);
  await homeReady(page);
  const second = await context.context.newPage();
  const secondLog = [];
  second.on("console", (m) => secondLog.push(m.text()));
  await second.goto(url + "?level=5");
  const other = await homeReady(second);
  const notice = await second.evaluate(() => getComputedStyle(document.getElementById("notice")).display !== "none" &&
                                             document.getElementById("notice").textContent);
  await second.screenshot({ path: path.join(out, "second-tab.png") });
  const written = await second.evaluate(() => Module.linkloopSaves.written + (Module.linkloopSaves.writing ? 1 : 0));
  check(other !== null && other.notSaving && /another tab/.test(notice || "") && written === 0 &&
        secondLog.some((l) => l.includes("open in another tab")),
        `a second tab says the game is open in another tab and writes nothing (${notice || "no notice"}, ${written} writes)`);
  fs.writeFileSync(path.join(out, "console-second-tab.txt"), secondLog.join("\n") + "\n");
  await context.close();
  ({ context, page, log } = await newBrowser("after-tabs", profile, 540, 960, 1));
  await page.goto(url);
  const kept = await homeReady(page);
  check(kept !== null && kept.savedLevel === 1, `the second tab did not overwrite the save (saved level ${kept && kept.savedLevel})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });

  // A hidden page writes at once.
  profile = tempProfile();
  ({ context, page, log } = await newBrowser("hidden", profile, 540, 960, 1));
  await page.goto(url);
  await homeReady(page);
  await page.waitForFunction(() => !Module.linkloopSaves.busy(), null, { timeout: 10000 });
  const before = await page.evaluate(() => Module.linkloopSaves.written);
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  const wrote = await page.waitForFunction((n) => Module.linkloopSaves.written > n, before, { timeout: 10000 })
    .then(() => true).catch(() => false);
  check(wrote, "a page being closed writes the saves at once");
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// A browser closed right after a win keeps it: the copy in local storage is written in the same
// turn as the win, so the next start has it even when IndexedDB's write never landed. Here the
// storage takes no write from the home screen on (as if each were still under way when the browser
// closed), so the test sees that on a fast machine too. Then copies that must not be used:
// damaged, another program's, newer but with a lower level.
const kCopy = "linkloop-saves-copy";
async function closedAtWin() {
  const profile = tempProfile();
  for (let round = 1; round <= 3; round++) {
    let { context, page } = await newBrowser(`closed-at-win-${round}`, profile, 540, 960, 1);
    await page.goto(url + "?speed=4");
    await homeReady(page);
    const start = (await probe(page)).savedLevel;
    await page.evaluate(() => {
      const sync = FS.syncfs;
      FS.syncfs = function (populate, done) {
        if (populate) sync.call(FS, populate, done);
      };
    });
    const won = await playUntil(page, (p) => p.savedLevel === start + 1, 150);
    await context.close();
    ({ context, page } = await newBrowser(`closed-at-win-${round}-reopened`, profile, 540, 960, 1));
    await page.goto(url);
    const back = await homeReady(page);
    check(won !== null && back !== null && back.savedLevel === start + 1,
          `round ${round}: the browser closed right after winning level ${start} still has it when opened again (saved level ${back && back.savedLevel})`);
    await context.close();
  }
  const reached = 4;
  const copy = (flushes, values) => JSON.stringify({ format: "linkloop saves copy", version: 1, flushes, values });
  let n = 0;
  for (const [what, text, said, coins] of [
    ["a damaged copy", '{"format": "linkloop saves copy", "version": 1, "flu', "is damaged (not JSON)", null],
    ["another program's", JSON.stringify({ format: "notes", flushes: 1e9, values: {} }), "is not this game's", null],
    ["a newer version's", JSON.stringify({ format: "linkloop saves copy", version: 2, flushes: 1e9 }), "is not this game's", null],
    ["a value of the wrong type", copy(1e9, { LevelNumber: { string: "9" } }), "is damaged (LevelNumber has another type", null],
    ["a newer copy with a lower level", copy(1e10, { LevelNumber: { int: 1 }, TotalCoins: { int: 777 } }), "taken from the copy", 777],
  ]) {
    const { context, page, log } = await newBrowser(`copy-${++n}`, profile, 540, 960, 1);
    await page.addInitScript(([key, value]) => localStorage.setItem(key, value), [kCopy, text]);
    await page.goto(url);
    const home = await homeReady(page);
    const line = log.find((l) => l.includes("settings: ") && l.includes(said));
    check(home !== null && home.savedLevel === reached && line !== undefined && (coins === null || home.savedCoins === coins),
          `${what} never lowers the level reached (saved level ${home && home.savedLevel}; ${line || "nothing said"})`);
    await context.close();
  }
  fs.rmSync(profile, { recursive: true, force: true });
}

// What the server sends for FILE when the browser accepts `encoding`: its Content-Encoding and size.
function head(file, encoding) {
  return new Promise((resolve, reject) => {
    const req = http.request(new URL(file, url), { method: "HEAD", headers: encoding ? { "Accept-Encoding": encoding } : {} },
                             (res) => resolve({ status: res.statusCode, encoding: res.headers["content-encoding"] || "",
                                                bytes: Number(res.headers["content-length"]), vary: res.headers.vary || "" }));
    req.on("error", reject);
    req.end();
  });
}

// The page's files go out compressed when the browser takes it, each as the copy it asked for.
async function delivery() {
  const files = ["index.html", "linkloop.js", "linkloop.wasm", "linkloop.data"];
  const totals = {};
  for (const [accept, want] of [["", ""], ["gzip, deflate", "gzip"], ["gzip, deflate, br", "br"], ["br;q=0, gzip", "gzip"]]) {
    let total = 0, right = true;
    for (const f of files) {
      const h = await head(f, accept);
      total += h.bytes;
      right = right && h.status === 200 && h.encoding === want && /Accept-Encoding/i.test(h.vary);
    }
    totals[want || "none"] = total;
    check(right, `Accept-Encoding "${accept}": sent as ${want || "plain files"}, ${(total / 1e6).toFixed(2)} MB`);
  }
  check(totals.br < totals.gzip && totals.gzip < totals.none, "brotli is the smallest, then gzip");
  check((await head("../scripts/web", "")).status === 404, "nothing outside the page's folder is served");
}

// A GPU that is slow draws fewer pixels: a software rasteriser known by its name at once (0.6
// million), any other once its frames run long (1.5 million). Presses still land after the canvas
// shrinks.
async function budget() {
  for (const masked of [false, true]) {
    const budgetPixels = (masked ? 1.5e6 : 0.6e6) * 1.01;
    const what = masked ? "a slow GPU that gives no software name" : "a software WebGL";
    const profile = tempProfile();
    const { context, page, log } = await newBrowser(`budget${masked ? "-masked" : ""}`, profile, 390, 844, 3);
    if (masked) {
      await page.addInitScript(() => {
        for (const gl of [WebGLRenderingContext, window.WebGL2RenderingContext]) {
          if (!gl) continue;
          const get = gl.prototype.getParameter;
          gl.prototype.getParameter = function (p) { return p === 0x9246 || p === 0x1F01 ? "Example GPU" : get.call(this, p); };
        }
        // And slow, whatever the machine: each frame takes 30 ms more (a fast machine's software
        // rasteriser can keep up with the full canvas, so the drop would not be seen otherwise).
        const raf = window.requestAnimationFrame.bind(window);
        let slowed = -1;
        window.requestAnimationFrame = (callback) => raf((stamp) => {
          if (stamp !== slowed) {
            slowed = stamp;
            const start = performance.now();
            while (performance.now() - start < 30) {}
          }
          callback(stamp);
        });
      });
    }
    await page.goto(url + "?speed=4");
    let home = await homeReady(page);
    const first = home && home.canvas[0] * home.canvas[1];
    if (masked) {
      check(first > budgetPixels, `${what}: the canvas starts at the screen's density (${home && home.canvas.join("x")})`);
      home = await waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready && p.canvas[0] * p.canvas[1] <= budgetPixels, 40);
    }
    const said = log.find((l) => /budget of pixels/.test(l));
    check(home !== null && home.canvas[0] * home.canvas[1] <= budgetPixels && said !== undefined,
          `${what}: drawn within the budget (${home && home.canvas.join("x")}; ${said || "not said"})`);
    if (home) {
      await page.screenshot({ path: path.join(out, `budget${masked ? "-masked" : ""}-home.png`) });
      await press(page, home.play);
      const board = await readyBoard(page, 40);
      check(board !== null && board.level === 1, `${what}: Play opens level 1 and the tutorial closes`);
    }
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Stops the page's server and serves `folder` on the same address instead (a service worker
// belongs to its origin, so a new build must come from the same one). False when this run was not
// given the server (scripts/web test gives it).
async function serveInstead(folder) {
  if (!serverPid || !webRoot) return false;
  try { process.kill(serverPid, "SIGTERM"); } catch (e) {}
  while (await head("index.html", "").then(() => true).catch(() => false)) await new Promise((r) => setTimeout(r, 100));
  const port = new URL(url).port;
  const script = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "..", "scripts", "web-serve.py");
  const child = spawn("python3", [script, folder, port], { stdio: "ignore" });
  ownServers.push(child);
  serverPid = child.pid;
  for (let i = 0; i < 100 && !(await head("index.html", "").then(() => true).catch(() => false)); i++)
    await new Promise((r) => setTimeout(r, 100));
  return true;
}

// A new build served is taken over on the next visit and the old one's files are dropped. The
// page asks for it before the game starts, so a visit with the game in front (no other tab) finds
// it. The new build here: the same files with another build name for the worker and a mark in the
// page.
async function update() {
  if (!serverPid || !webRoot) {
    console.log("skip  a new build taking over (needs the server and the page's folder from scripts/web test)");
    return;
  }
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "linkloop-web-site-"));
  for (const f of fs.readdirSync(webRoot)) {
    if (fs.statSync(path.join(webRoot, f)).isFile()) fs.copyFileSync(path.join(webRoot, f), path.join(site, f));
  }
  await serveInstead(site);
  const profile = tempProfile();
  const { context, page, log } = await newBrowser("update", profile, 540, 960, 1);
  const cached = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith("linkloop-")).sort().join(" "));
  await page.goto(url);
  await homeReady(page);
  const first = await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return null;
    const names = (await caches.keys()).filter((n) => n.startsWith("linkloop-"));
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 8 ? names[0] : null;
  }, null, { timeout: 30000, polling: 250 }).then((h) => h.jsonValue()).catch(() => null);
  const next = (first || "linkloop-none") + "-next";
  const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  fs.writeFileSync(path.join(site, "sw.js"), worker.replace(/const BUILD = "[^"]*"/, `const BUILD = "${next.slice("linkloop-".length)}"`));
  fs.writeFileSync(path.join(site, "index.html"),
                   fs.readFileSync(path.join(site, "index.html"), "utf8").replace("</body>", "<!-- the next build -->\n</body>"));
  for (const f of ["sw.js", "index.html"]) for (const copy of [".gz", ".br"]) fs.rmSync(path.join(site, f + copy), { force: true });

  // The next visit, the game in front: the old build plays (or the new one, had its worker taken
  // over before the game loaded) and the page's worker fetches the new one.
  await page.goto(url + "?speed=4");
  const played = await homeReady(page);
  const front = await page.evaluate(() => document.visibilityState === "visible" && document.hasFocus());
  const found = await page.evaluate(() => window.linkloopUpdateCheck || null);
  // Had the new worker taken over before the game loaded, the page loaded again as the new build.
  const reloaded = log.some((l) => l.includes("took over while the page loaded")) &&
                   (await page.evaluate(() => document.documentElement.outerHTML.includes("<!-- the next build -->")));
  check(played !== null && front && found !== null && (found.found === "a new build" || reloaded),
        `the visit after it, with the game in front, finds the new build before the game starts ` +
        `(${found ? `${found.found}, the game waited ${found.waitedMs} ms` : "no check"})`);
  const start = Date.now();
  let names = await cached();
  while (Date.now() < start + 30000 && names !== next) {
    await page.waitForTimeout(500);
    names = await cached();
  }
  check(first !== null && played !== null && front && names === next,
        `a new build served: the visit after it, with the game in front, the worker keeps the new build's files and drops the old ` +
        `(${first} -> ${names}, ${((Date.now() - start) / 1000).toFixed(1)} s after the home screen; ` +
        `${reloaded ? "loaded again once it took over" : "played the old build"})`);
  await page.goto(url);
  const marked = await page.evaluate(() => document.documentElement.outerHTML.includes("<!-- the next build -->"));
  const home = await homeReady(page);
  check(marked && home !== null, `the visit after that plays the new build (${marked ? "its page" : "the old page"}, ${home ? "home screen" : "no home screen"})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  await serveInstead(webRoot);
  fs.rmSync(site, { recursive: true, force: true });
}

// The page plays offline after one visit: the server stopped (LINKLOOP_WEB_SERVER_PID, else the
// browser told it is offline), the page loaded again from its service worker. Runs last.
async function offline() {
  const profile = tempProfile();
  const { context, page, log } = await newBrowser("offline", profile, 540, 960, 1);
  await page.goto(url);
  await homeReady(page);
  const kept = await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return null;
    const names = (await caches.keys()).filter((n) => n.startsWith("linkloop-"));
    const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
    return files >= 8 ? `${names[0]}: ${files} files` : null;
  }, null, { timeout: 30000, polling: 250 }).then((h) => h.jsonValue()).catch(() => null);
  check(kept !== null, `after one visit the service worker keeps the page's files (${kept || "not kept"})`);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const m = link && (await (await fetch(link.href)).json());
    return m && `${m.name}, ${m.display}, ${m.orientation}, icons ${m.icons.map((i) => i.sizes).join(" ")}`;
  });
  check(/Linkloop, fullscreen, portrait, icons 192x192 512x512/.test(manifest || ""), `the page has a manifest (${manifest})`);
  const server = serverPid;
  if (server) {
    process.kill(server, "SIGTERM");
    const end = Date.now() + 10000;
    while (Date.now() < end && (await head("index.html", "").then(() => true).catch(() => false))) await page.waitForTimeout(100);
  } else {
    await context.context.setOffline(true);
  }
  const down = await head("index.html", "").then(() => false).catch(() => true);
  await page.goto(url + "?speed=4");
  const home = await homeReady(page);
  // The check for a new build fails at once offline, so the game starts without waiting it out.
  const found = await page.evaluate(() => window.linkloopUpdateCheck || null);
  if (check(home !== null && found !== null && found.found === "an error",
            `with the server ${server ? (down ? "stopped" : "still up") : "out of reach"} the page loads again and plays ` +
            `(the check for a new build: ${found ? `${found.found}, the game waited ${found.waitedMs} ms` : "none"})`)) {
    await press(page, home.play);
    const board = await readyBoard(page, 40);
    check(board !== null && board.level === 1, "offline, Play opens level 1");
    await page.screenshot({ path: path.join(out, "offline-level-1.png") });
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Sound under the browser's own rule: nothing is opened before the first touch (so the browser
// has nothing to warn about), and the sound runs after it.
async function sound() {
  const profile = tempProfile();
  const { context, page, log } = await newBrowser("sound", profile, 540, 960, 1, false, true);
  await page.goto(url);
  const home = await homeReady(page);
  const before = await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext));
  check(home !== null && !before, `no sound is opened before the first touch (${before ? "opened" : "none"})`);
  if (home) {
    await press(page, home.play);
    const state = await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                   Module.SDL2.audioContext.state === "running" && "running",
                                             null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(() => null);
    await page.waitForTimeout(1000);
    const warned = log.filter((l) => /AudioContext/.test(l));
    check(state === "running" && warned.length === 0,
          `the first touch starts the sound without a warning (${state || "not running"}; ${warned[0] || "no warning"})`);
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// The editor in the page (?edit), driven by touch: a change made and the page asked to close asks
// first; a saved pack is kept in the browser's storage over a reload; Download gives the pack as
// a file; a file chosen in the picker is kept under a name of its own and opened.
async function editorPage() {
  const profile = tempProfile();
  const { context, page } = await newBrowser("editor", profile, 540, 960, 1, true);
  const editing = (want) => (p) => p.screen === "editor" && !p.fading && want(p);
  await page.goto(url + "?edit=spring");
  let p = await waitFor(page, editing((q) => q.packId === "spring"), 40);
  if (!check(p !== null, `?edit=spring opens the editor on a new pack "spring" (${p ? p.packId : "no editor"})`)) {
    return context.close();
  }
  await shot(page, "editor-new.png", "the editor");
  const moves = p.moves;
  await press(page, p.buttons["+"]);
  p = await waitFor(page, editing((q) => q.unsaved), 10);
  check(p !== null && p.moves === moves + 1, `a touch on the moves' + is a change not saved (moves ${p && p.moves})`);

  // Leaving now asks; staying keeps the editor and its change.
  let asked = "";
  page.once("dialog", async (dialog) => { asked = dialog.type(); await dialog.dismiss(); });
  await page.close({ runBeforeUnload: true });
  await page.waitForTimeout(1000);
  p = await probe(page);
  check(asked === "beforeunload" && p && p.unsaved, `leaving with unsaved changes asks first (${asked || "no question"})`);

  await press(page, p.buttons["Save"]);
  p = await waitFor(page, editing((q) => !q.unsaved), 10);
  check(p !== null, "Save takes the question away");
  await page.waitForFunction(() => !Module.linkloopSaves.busy(), null, { timeout: 10000 });
  asked = "";
  page.once("dialog", async (dialog) => { asked = dialog.type(); await dialog.accept(); });
  await page.reload();
  p = await waitFor(page, editing((q) => q.packId === "spring"), 40);
  check(asked === "" && p !== null && p.moves === moves + 1 && !p.unsaved,
        `a saved pack is left without a question and kept in the browser (moves ${p && p.moves} after a reload)`);
  if (!p) return context.close();

  const download = page.waitForEvent("download", { timeout: 10000 });
  await press(page, p.buttons["Download"]);
  const file = await download.catch(() => null);
  let pack = null;
  try { pack = JSON.parse(fs.readFileSync(await file.path(), "utf8")); } catch (e) {}
  check(file && file.suggestedFilename() === "spring.json" && pack && pack.id === "spring" &&
        pack.levels[0].moves === moves + 1,
        `Download gives the pack as spring.json (${file ? file.suggestedFilename() : "no file"}, moves ${pack && pack.levels[0].moves})`);

  // Two files opened from the picker: one of a new name, one of the name already kept.
  const autumn = { format: 1, id: "autumn", name: "Autumn", levels: [
    { level: 1, moves: 25, cols: 7, rows: 8, colours: [0, 1, 2, 3], goals: [[0, 10]] },
    { level: 2, moves: 30, cols: 8, rows: 9, colours: [0, 1, 2, 3, 4], goals: [[6, 2]], balloons: [3, 4] }] };
  const chosen = [["autumn.json", autumn, "autumn", 2], ["spring.json", { ...autumn, id: "other" }, "spring-2", 2]];
  for (const [name, content, keptAs, levels] of chosen) {
    p = await waitFor(page, editing((q) => !q.unsaved && q.buttons["Open a file"]), 10);
    const picker = page.waitForEvent("filechooser", { timeout: 10000 });
    await press(page, p.buttons["Open a file"]);
    const chooser = await picker.catch(() => null);
    if (!check(chooser !== null, `"Open a file" opens the file picker (${name})`)) break;
    await chooser.setFiles({ name, mimeType: "application/json", buffer: Buffer.from(JSON.stringify(content)) });
    p = await waitFor(page, editing((q) => q.packId === content.id && q.levels === levels), 10);
    const address = await page.evaluate(() => location.search);
    check(p !== null && address.includes("edit=" + keptAs),
          `${name} picked opens its pack, kept as ${keptAs} (${p ? p.packId + ", " + p.levels + " levels" : "not opened"}, ${address})`);
  }
  await shot(page, "editor-opened.png", "the editor on a pack opened from a file");
  await page.waitForFunction(() => !Module.linkloopSaves.busy(), null, { timeout: 10000 });
  await page.goto(url + "?edit=spring");
  p = await waitFor(page, editing((q) => q.packId === "spring"), 40);
  check(p !== null && p.moves === moves + 1, `the pack kept before is not written over (spring: moves ${p && p.moves})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

async function measure() {
  const results = [];
  for (const [w, h, scale] of [[540, 960, 1], [390, 844, 3]]) {
    const size = `${w * scale}x${h * scale}`;
    const profile = tempProfile();
    const { context, page } = await newBrowser(`measure-${size}`, profile, w, h, scale);
    const t0 = Date.now();
    await page.goto(url);
    const home = await waitFor(page, (p) => p.screen === "home" && !p.fading && p.ready, 60);
    const toHome = (Date.now() - t0) / 1000;
    await page.screenshot({ path: path.join(out, `home-${size}.png`) });
    await page.goto(url + "?autoplay");
    await waitFor(page, (p) => p.screen === "play" && p.ready, 60);
    await page.screenshot({ path: path.join(out, `play-${size}.png`) });
    // Frames the game drew over 20 s, counted inside the page.
    const fps = await page.evaluate(async () => {
      const a = window.linkloopProbe(), t = performance.now();
      await new Promise((r) => setTimeout(r, 20000));
      const b = window.linkloopProbe();
      return { frames: b.frames - a.frames, seconds: (performance.now() - t) / 1000, canvas: b.canvas };
    });
    await page.screenshot({ path: path.join(out, `play-${size}-later.png`) });
    const drawing = await page.evaluate(() => (window.linkloopDrawing ? JSON.stringify(window.linkloopDrawing()) : "-"));
    const line = `${size} (viewport ${w}x${h} at ${scale}x, canvas ${fps.canvas.join("x")}, drawing ${drawing}): home after ${toHome.toFixed(1)} s` +
                 `, ${(fps.frames / fps.seconds).toFixed(1)} frames/s over ${fps.seconds.toFixed(1)} s of autoplay`;
    console.log(line);
    results.push(line);
    check(home !== null, `home screen reached at ${size}`);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  fs.writeFileSync(path.join(out, "measure.txt"), results.join("\n") + "\n");
}

try {
  // offline stops the server: it comes last.
  const groups = { delivery, play: test, densities, budget, addresses, faults, sound, saves: saveFaults,
                   editor: editorPage, closed: closedAtWin, update, offline };
  if (mode === "measure") await measure();
  else if (mode) await groups[mode]();
  else for (const group of Object.values(groups)) await group();
} catch (e) {
  check(false, "the browser run finished (" + (e && e.stack || e) + ")");
}
console.log(failures.length ? `web test: ${failures.length} check(s) failed` : "web test: all checks passed");
process.exit(failures.length ? 1 : 0);
