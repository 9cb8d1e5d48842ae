// The browser build's numbers beside their goals, in headless Chromium at a phone's viewport:
// page load to first frame, the download gzipped (assets included), and the frame work at
// 60 fps while the flame burns, at the phone's pixel ratio and at 1x.
// Usage: node bench.mjs PAGE_DIR [LOADS]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openPhone, canvasPoint, phone as phoneSize } from '../../tests/web/browser.mjs';
import { decodePng } from '../../tests/web/png.mjs';
import { serve } from '../../tests/web/serve.mjs';

if (!process.argv[2]) {
  console.error('usage: node bench.mjs PAGE_DIR [LOADS]');
  process.exit(2);
}
const pageDir = resolve(process.argv[2]);
const loads = Math.max(1, Number(process.argv[3] ?? 5));
const rows = [];
const row = (what, value, goal, ok) => rows.push({ what, value, goal, ok });
const ms = (v) => `${v.toFixed(0)} ms`;
const mb = (v) => `${(v / 1e6).toFixed(2)} MB`;
const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * q))];

// Times each frame's callback: the app's whole frame (input, update, drawing) runs in one.
const frameProbe = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.lighterFrames = [];
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const begun = performance.now();
      try {
        cb(t);
      } finally {
        window.lighterFrames.push([begun, performance.now() - begun]);
      }
    });
};

// Milliseconds from the page's navigation to the app's "first frame after" line.
async function load(phone, url) {
  const { cdp, page } = phone;
  await cdp.send('Runtime.enable');
  const firstFrame = new Promise((res) => {
    const on = (e) => {
      const text = e.args.map((a) => a.value ?? '').join(' ');
      if (text.includes('first frame after')) {
        cdp.off('Runtime.consoleAPICalled', on);
        res(e.timestamp);
      }
    };
    cdp.on('Runtime.consoleAPICalled', on);
  });
  await page.goto(url);
  const at = await firstFrame;
  return at - (await page.evaluate(() => performance.timeOrigin));
}

async function finger(phone, points, stepMs) {
  const css = points.map(([x, y]) => canvasPoint(x, y));
  const send = (type, p) =>
    phone.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ ...p, id: 1 }] : [] });
  await send('touchStart', css[0]);
  for (const p of css.slice(1)) {
    await phone.page.waitForTimeout(stepMs);
    await send('touchMove', p);
  }
  await phone.page.waitForTimeout(stepMs);
  await send('touchEnd');
}

// On the lighter screen alone: opens the lid and strikes the wheel by touch until a flame shows, then times 5 s of frames.
async function litFrames(phone) {
  const { page } = phone;
  await page.waitForTimeout(500);
  const lid = [];
  for (let x = 320; x >= 40; x -= 20) lid.push([x, 870]);
  for (let i = 0; i < 6; i++) lid.push([40, 870]);
  await finger(phone, lid, 30);
  await page.waitForTimeout(500);
  const wheel = [];
  for (let y = 790; y <= 1000; y += 30) wheel.push([545, y]);
  let hot = 0;
  for (let attempt = 0; attempt < 3 && hot < 40; attempt++) {
    await finger(phone, wheel, 20);
    await page.waitForTimeout(1000);
    const img = decodePng(await page.screenshot({ scale: 'css' }));
    const a = canvasPoint(60, 300), b = canvasPoint(620, 790);
    hot = 0;
    for (let y = Math.round(a.y); y < b.y; y++)
      for (let x = Math.round(a.x); x < b.x; x++) {
        const [r, g, bl] = img.at(x, y);
        if (r > 230 && g > 170 && bl < 200) hot++;
      }
  }
  await page.evaluate(() => (window.lighterFrames = []));
  await page.waitForTimeout(5000);
  return { hot, frames: await page.evaluate(() => window.lighterFrames) };
}

const server = await serve(pageDir);
const phone = await openPhone();
try {
  await phone.page.addInitScript(frameProbe);
  // The app as a player opens it: the policy on the first load, the start screen after.
  const times = [];
  for (let i = 0; i < loads; i++) times.push(await load(phone, server.url));
  const url = server.url + '?scene=lighter';
  await load(phone, url);
  row('page load to first frame, first load', ms(times[0]), 'under 1000 ms', times[0] < 1000);
  row(`page load to first frame, median of ${times.length}`, ms(median(times)), 'under 1000 ms',
    median(times) < 1000);

  // The download: every file of the page that it fetched, gzipped as a server would send it.
  const files = readdirSync(pageDir).filter((f) => statSync(join(pageDir, f)).isFile());
  const fetched = files.filter((f) => server.sent.has('/' + f));
  let raw = 0, gz = 0;
  for (const f of fetched) {
    const bytes = readFileSync(join(pageDir, f));
    raw += bytes.length;
    gz += gzipSync(bytes, { level: 9 }).length;
  }
  row(`download gzipped (${fetched.join(', ')}; ${mb(raw)} raw)`, mb(gz), 'under 3 MB', gz < 3e6);
  for (const f of fetched.filter((f) => /\.(wasm|data)$/.test(f)))
    row(`  of which ${f}`, mb(gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length), '', true);

  // Lit, at the phone's pixel ratio and at 1x: the browser's own drawing (a CPU-only WebGL
  // here) is what tells the two apart, the app's frame work being the same.
  for (const ratio of [phoneSize.deviceScaleFactor, 1]) {
    if (ratio !== phoneSize.deviceScaleFactor) {
      await phone.cdp.send('Emulation.setDeviceMetricsOverride', { ...phoneSize, deviceScaleFactor: ratio, mobile: true });
      await load(phone, url);
    }
    const { hot, frames } = await litFrames(phone);
    const work = frames.map((f) => f[1]);
    const span = frames.length > 1 ? (frames.at(-1)[0] - frames[0][0]) / 1000 : 1;
    const fps = (frames.length - 1) / span;
    const lit = hot >= 40 ? 'lit' : 'NOT LIT: no flame seen';
    row(`${ratio}x: frames per second while ${lit}`, fps.toFixed(1), '60', fps > 57 && hot >= 40);
    row(`${ratio}x: frame work, median`, `${median(work).toFixed(2)} ms`, 'within 16.7 ms', median(work) < 16.7);
    row(`${ratio}x: frame work, 95th percentile`, `${quantile(work, 0.95).toFixed(2)} ms`, 'within 16.7 ms',
      quantile(work, 0.95) < 16.7);
    row(`${ratio}x: frame work, longest`, `${Math.max(...work).toFixed(2)} ms`, '', true);
  }
} finally {
  await phone.close();
  await server.close();
}

const width = Math.max(...rows.map((r) => r.what.length));
console.log('web bench (headless Chromium, 390x844, CPU-only WebGL)');
for (const r of rows) {
  const verdict = r.goal ? `goal ${r.goal}  ${r.ok ? 'ok' : 'MISSED'}` : '';
  console.log(`  ${r.what.padEnd(width)}  ${r.value.padStart(9)}  ${verdict}`);
}
