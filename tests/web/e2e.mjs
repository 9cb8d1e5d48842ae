// The browser build end to end, as a player meets it on a phone: first launch (policy, splash,
// start), the black finish chosen and the screen allowed to sleep on the chooser, the lid opened
// and the wheel struck by touch drags (the phone buzzes), the flame leaning with the phone's
// tilt, the phone's back button, a reload that keeps the settings (no policy again, the sleep
// switch still on, no wake lock), and quitting from the start screen, which leaves a page that
// still answers. Screenshots of each step go to OUTDIR.
// Usage: node e2e.mjs PAGE_DIR OUTDIR
import { mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openPhone, canvasPoint } from './browser.mjs';
import { decodePng } from './png.mjs';
import { serve } from './serve.mjs';

const [pageDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!pageDir || !outDir) {
  console.error('usage: node e2e.mjs PAGE_DIR OUTDIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
// A run's screenshots replace the last run's, all of them.
for (const f of readdirSync(outDir)) if (/^(\d\d_.*|failure)\.png$/.test(f)) rmSync(join(outDir, f));
const verbose = !!process.env.VERBOSE;
const started = Date.now();
const say = (t) => console.log(`e2e: ${((Date.now() - started) / 1000).toFixed(1)} s  ${t}`);

const server = await serve(pageDir);
const phone = await openPhone({ log: (t) => verbose && console.log('  [page] ' + t) });
const { page } = phone;
// Headless Chromium has no motor: each buzz the page asks for is logged instead.
await page.addInitScript(() => {
  navigator.vibrate = (pattern) => {
    console.log('test: vibrate ' + JSON.stringify(pattern));
    return true;
  };
});

let failed = false;
const fail = (text) => {
  throw new Error(text);
};

const grab = async () => decodePng(await page.screenshot({ scale: 'css' }));
const pixelAt = (img, cx, cy) => {
  const p = canvasPoint(cx, cy);
  return img.at(p.x, p.y);
};
const shot = async (name) => {
  const png = await page.screenshot({ scale: 'css' });
  writeFileSync(`${outDir}/${name}.png`, png);
  return decodePng(png);
};
const isAccent = ([r, g, b]) => r > 220 && g > 120 && g < 190 && b < 90;
// Waits until the canvas point shows the accent orange of a main button: the splash lifting,
// a screen standing, which log nothing of their own.
async function waitAccent(cx, cy, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let seen;
  while (Date.now() < end) {
    seen = pixelAt(await grab(), cx, cy);
    if (isAccent(seen)) return;
    await page.waitForTimeout(150);
  }
  fail(`${what}: the pixel at canvas (${cx},${cy}) is (${seen}), not the accent orange`);
}
const tap = (cx, cy) => phone.tap(canvasPoint(cx, cy));
// A finger along canvas points.
async function drag(points, stepMs) {
  const css = points.map(([x, y]) => canvasPoint(x, y));
  const send = (type, p) =>
    phone.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  await send('touchStart', css[0]);
  for (const p of css.slice(1)) {
    await page.waitForTimeout(stepMs);
    await send('touchMove', p);
  }
  await page.waitForTimeout(stepMs);
  await send('touchEnd');
}

// Moves between screens are logged; one that brings an interstitial also waits it out and
// closes it with the back key, as the desktop's run does.
let moves = 0, interstitials = 0;
async function moved(from, to) {
  const since = phone.moveMark ?? 0;
  const line = await phone.waitForLine(/screen: [A-Za-z]+ -> /, { from: since });
  phone.moveMark = phone.lines.findIndex((t, i) => i >= since && t === line) + 1;
  moves++;
  if (!line.includes(`screen: ${from} -> ${to}`)) fail(`the move ${from} -> ${to} expected; the log has "${line}"`);
  await page.waitForTimeout(450);
  const shown = phone.lines.filter((t) => /ads: the .*[Ii]nterstitial.* on screen/.test(t)).length;
  if (shown <= interstitials) return;
  interstitials = shown;
  say(`an interstitial came with ${from} -> ${to}: closing it with the back key once it may close`);
  const end = Date.now() + 15000;
  while (Date.now() < end) {
    const closed = phone.lines.filter((t) => /ads: the .*[Ii]nterstitial.* (closed at its end|skipped)/.test(t)).length;
    if (closed >= interstitials) break;
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(200);
}

// The accent-orange pixels in a box of the canvas: how a switch shows it is on.
function accentIn(img, cx, cy, halfW, halfH) {
  const a = canvasPoint(cx - halfW, cy - halfH), b = canvasPoint(cx + halfW, cy + halfH);
  let n = 0, all = 0;
  for (let y = Math.round(a.y); y < b.y; y++)
    for (let x = Math.round(a.x); x < b.x; x++, all++) if (isAccent(img.at(x, y))) n++;
  return n / all;
}
const sleepSwitch = [540, 1140];
const blowSwitch = [171, 1362];

// The flame: the hot pixels above the chimney, their count and their middle across (CSS px).
function flame(img) {
  const a = canvasPoint(60, 300), b = canvasPoint(620, 790);
  let n = 0, sx = 0;
  for (let y = Math.round(a.y); y < b.y; y++)
    for (let x = Math.round(a.x); x < b.x; x++) {
      const [r, g, bl] = img.at(x, y);
      if (r > 230 && g > 170 && bl < 200) {
        n++;
        sx += x;
      }
    }
  return { n, x: n ? sx / n : NaN };
}

const g = 9.80665;
const lidDrag = [];
for (let x = 320; x >= 40; x -= 20) lidDrag.push([x, 870]);
for (let i = 0; i < 6; i++) lidDrag.push([40, 870]);  // held at the end, as a thumb does
const wheelDrag = [];
for (let y = 790; y <= 1000; y += 30) wheelDrag.push([545, y]);

try {
  // ---- first launch on a fresh profile
  say(`page ${server.url}`);
  const loadStart = Date.now();
  await page.goto(server.url);
  await phone.waitForLine('first frame after', { timeout: 60000 });
  say(`first frame ${Date.now() - loadStart} ms after the page was asked for`);
  await page.waitForTimeout(300);
  await shot('01_policy');
  // The policy's link opens the shipped document in a tab of its own.
  const opened = phone.context.waitForEvent('page', { timeout: 10000 });
  await tap(540, 941);  // "Read the privacy policy"
  const tab = await opened;
  await tab.waitForURL(/^blob:/, { timeout: 10000 });
  await tab.waitForLoadState();
  const heading = await tab.evaluate(() => document.body.innerText.slice(0, 200));
  say(`the policy's tab: ${tab.url().slice(0, 40)}... "${heading.split('\n')[0]}"`);
  if (!/privacy/i.test(heading)) fail(`the policy's tab shows no policy: "${heading}"`);
  await tab.screenshot({ path: `${outDir}/01_policy_tab.png`, scale: 'css' });
  await tab.close();
  await page.bringToFront();
  await tap(234, 1110);  // the switch: Continue takes the hint's place
  await waitAccent(540, 1380, "the policy panel's Continue button");
  await tap(540, 1380);
  await page.waitForTimeout(150);
  await shot('02_splash');
  await waitAccent(540, 1350, "the start screen's play button, once the splash lifts");
  await shot('03_start');
  await tap(540, 1350);
  await moved('startScreen', 'chooseScreen');
  await waitAccent(540, 1520, "the chooser's Light it button");
  await tap(412, 415);  // black, free
  await page.waitForTimeout(400);
  const sleepOff = accentIn(await grab(), ...sleepSwitch, 80, 35);
  if (!phone.lines.some((t) => t.includes('web: the screen stays awake'))) fail('the page held no wake lock');
  const sleepMark = phone.lines.length;
  await tap(...sleepSwitch);  // the screen may sleep
  await phone.waitForLine('web: the screen may sleep', { from: sleepMark });
  await page.waitForTimeout(400);
  const sleepOn = accentIn(await shot('04_chooser_black_sleep_on'), ...sleepSwitch, 80, 35);
  say(`the sleep switch: ${(sleepOff * 100).toFixed(0)}% accent off, ${(sleepOn * 100).toFixed(0)}% on`);
  if (!(sleepOn > sleepOff + 0.1)) fail('the sleep switch does not show it is on');
  // "Blow it out" on: the lit flame opens the microphone, whose beeps must not blow it out.
  await tap(...blowSwitch);
  await page.waitForTimeout(400);
  await tap(540, 1520);
  await moved('chooseScreen', 'lighterScreen');
  await page.waitForTimeout(300);
  await shot('05_lighter');

  // ---- the lid by a slow drag leftwards, the wheel by a quick stroke down
  await drag(lidDrag, 30);
  await page.waitForTimeout(500);
  await shot('06_open');
  const micMark = phone.lines.length;
  await drag(wheelDrag, 20);
  await page.waitForTimeout(900);
  const lit = await shot('07_lit');
  const upright = flame(lit);
  if (upright.n < 40) fail(`no flame over the open lighter (${upright.n} hot pixels)`);
  if (!phone.lines.some((t) => t.startsWith('test: vibrate'))) fail('the phone did not buzz as the lighter was struck');
  say(`lit: the flame has ${upright.n} hot pixels, its middle at x=${upright.x.toFixed(1)}`);
  const listening = await phone.waitForLine('breath: listening', { timeout: 10000, from: micMark });
  say(`${listening.replace(/^.*breath: /, 'breath: ')}; the browser's test beeps play into it`);

  // ---- hidden (headless Chromium hides no tab of its own, so the page is told so) and shown
  // again: the app loses the focus and has it back, and the flame burns on
  const hideMark = phone.lines.length;
  const visibility = (state) =>
    page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { get: () => s, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  await visibility('hidden');
  await phone.waitForLine('web: page hidden', { from: hideMark });
  await page.waitForTimeout(500);
  await visibility('visible');
  await phone.waitForLine('web: page shown', { from: hideMark });
  await page.waitForTimeout(500);
  if (flame(await grab()).n < 40) fail('the flame is out after the page was hidden and shown');

  // ---- the phone tilted well to its right, then to its left: the flame leans each way
  await phone.setGravity(-g * Math.sin(0.6), g * Math.cos(0.6), 0);
  await page.waitForTimeout(1200);
  const right = flame(await shot('08_tilted_right'));
  await phone.setGravity(g * Math.sin(0.6), g * Math.cos(0.6), 0);
  await page.waitForTimeout(1200);
  const left = flame(await shot('09_tilted_left'));
  await phone.setGravity(0, g, 0);
  say(`tilted: the flame's middle at x=${right.x.toFixed(1)} (right) and ${left.x.toFixed(1)} (left)`);
  if (!(right.n > 20 && left.n > 20)) fail('the flame went out while the phone tilted');
  if (!(Math.abs(right.x - left.x) > 4)) fail(`the flame does not lean with the tilt (${right.x} vs ${left.x})`);
  if (!phone.lines.some((t) => t.includes('web: motion sensor speaks'))) fail('the page heard no motion event');

  // ---- the torch: no camera here, so the lit screen stands in for it
  const torchMark = phone.lines.length;
  await tap(964, 112);
  await phone.waitForLine('the torch is the lit screen', { from: torchMark });
  await page.waitForTimeout(400);
  const [tr, tg, tb] = pixelAt(await shot('10_torch'), 540, 1500);
  if (!(tr > 180 && tg > 180 && tb > 180)) fail(`the torch does not light the screen (${tr},${tg},${tb})`);
  await tap(964, 112);
  await page.waitForTimeout(400);

  // ---- the phone's back button: history back, the app's back key
  await page.evaluate(() => history.back());
  await moved('lighterScreen', 'chooseScreen');
  await waitAccent(540, 1520, 'the chooser, back from the lighter');
  await shot('11_back');

  // ---- reload: the policy is not asked again, the screen may still sleep
  phone.moveMark = phone.lines.length;
  const mark = phone.lines.length;
  await page.reload();
  await phone.waitForLine('first frame after', { timeout: 60000, from: mark });
  await waitAccent(540, 1350, 'the start screen after a reload (no policy panel before it)');
  await shot('12_reloaded_start');
  await tap(540, 1350);
  await moved('startScreen', 'chooseScreen');
  await waitAccent(540, 1520, "the chooser's Light it button after the reload");
  const sleepAgain = accentIn(await shot('13_reloaded_chooser'), ...sleepSwitch, 80, 35);
  if (!(sleepAgain > sleepOff + 0.1)) fail('the sleep switch is off again after the reload');
  if (phone.lines.slice(mark).some((t) => t.includes('web: the screen stays awake')))
    fail('the reloaded page holds a wake lock though the screen may sleep');
  await tap(540, 1520);
  await moved('chooseScreen', 'lighterScreen');
  // ---- back to the start screen and quit there: the page shows its own "play again" state,
  // and the app under it still answers
  await page.evaluate(() => history.back());
  await moved('lighterScreen', 'chooseScreen');
  // From the second launch on, the way back from the lighter may ask for a rating.
  await page.waitForTimeout(600);
  if (!isAccent(pixelAt(await shot('14_back_rate_us'), 540, 1520))) await tap(318, 1259);  // Not now
  await waitAccent(540, 1520, 'the chooser, back from the lighter after the reload');
  await page.evaluate(() => history.back());
  await moved('chooseScreen', 'startScreen');
  await waitAccent(540, 1350, 'the start screen, back from the chooser');
  const quitMark = phone.lines.length;
  await page.evaluate(() => history.back());
  await phone.waitForLine('the page takes over', { from: quitMark });
  await page.waitForTimeout(300);
  await shot('15_quit_play_again');
  const overlay = await page.evaluate(() => {
    const o = document.getElementById('lighter-play-again');
    return o && getComputedStyle(o).display !== 'none' ? o.textContent : null;
  });
  if (overlay !== 'Tap to play again') fail(`no "Tap to play again" over the page after quitting (${overlay})`);
  await phone.tap({ x: 195, y: 422 });
  await phone.waitForLine('web: playing again', { from: quitMark });
  await waitAccent(540, 1350, 'the start screen under the page after playing again');
  await tap(540, 1350);
  await moved('startScreen', 'chooseScreen');
  await shot('16_played_again');
  say('passed: policy and its page, splash, start, chooser and a setting, lid, strike, buzz, hidden and shown, lean, torch, back, reload, quit and play again');
} catch (err) {
  failed = true;
  console.error('e2e: FAIL: ' + err.message);
  try {
    await page.screenshot({ path: `${outDir}/failure.png`, scale: 'css' });
    console.error(`e2e: the page as it was: ${outDir}/failure.png; its last lines:\n  ` + phone.lines.slice(-25).join('\n  '));
  } catch {}
} finally {
  await phone.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
