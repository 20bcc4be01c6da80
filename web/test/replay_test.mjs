// Plays a level in the page in headless Chromium (the game's own autoplay, at four times the
// speed) and takes out the replay the page kept of it, for the desktop tool to check.
//
//   node replay_test.mjs URL OUT
// Writes OUT/browser-replay.json, the first replay of a level played to its end (won or lost),
// and exits 0; 1 when none was kept within two minutes.
import { createRequire } from "module";
import fs from "fs";
import os from "os";
import path from "path";

const [url, out] = process.argv.slice(2);
const require = createRequire(path.join(process.env.LINKLOOP_WEB_NODE || ".", "node_modules", "x.js"));
const { chromium } = require("playwright-core");
fs.mkdirSync(out, { recursive: true });

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "linkloop-web-replay-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.LINKLOOP_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  viewport: { width: 540, height: 960 },
});
const page = context.pages()[0] || (await context.newPage());
const log = [];
page.on("console", (m) => log.push(m.text()));
page.on("pageerror", (e) => log.push("page error: " + e.message));

let kept = null;
try {
  await page.goto(url + "?autoplay&level=2&seed=7&speed=4");
  const end = Date.now() + 120 * 1000;
  while (!kept && Date.now() < end) {
    await page.waitForTimeout(500);
    const files = await page.evaluate(() => (window.Module && Module.linkloopReplayFiles ? Module.linkloopReplayFiles() : {}));
    for (const name of Object.keys(files).sort()) {
      let replay = null;
      try { replay = JSON.parse(files[name]); } catch (e) { continue; }
      if (replay.end && (replay.end.result === "won" || replay.end.result === "lost")) {
        kept = { name, text: files[name], replay };
        break;
      }
    }
  }
} catch (e) {
  log.push("test error: " + (e && e.stack || e));
}
fs.writeFileSync(path.join(out, "console-replay.txt"), log.join("\n") + "\n");
await context.close();
fs.rmSync(profile, { recursive: true, force: true });
if (!kept) {
  console.log("FAIL  the page kept no replay of a level played to its end (console in " + out + ")");
  process.exit(1);
}
fs.writeFileSync(path.join(out, "browser-replay.json"), kept.text);
console.log(`ok    the page kept ${kept.name}: level ${kept.replay.level}, ${kept.replay.end.result}, ` +
            `${kept.replay.inputs.length} inputs`);
