// Debian's Chromium, headless, at a phone's viewport with touch and motion sensors emulated,
// driven over its debugging protocol; shared by the end-to-end run and the web bench.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export const phone = { width: 390, height: 844, deviceScaleFactor: 3 };

// CHROMIUM names the browser; else the one on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  for (const path of ['/usr/bin/chromium', '/usr/lib/chromium/chromium'])
    if (existsSync(path)) return path;
  throw new Error('no chromium found: apt-get install chromium, or set CHROMIUM');
}

// Starts the browser on a fresh profile and opens one page at the phone's viewport.
export async function openPhone({ log = () => {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'lighter-web-profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', `--window-size=${phone.width},${phone.height}`,
    // A microphone that plays the browser's own test beeps, granted without a prompt.
    '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium gave no debugging address in 20 s:\n' + text)), 20000);
    proc.stderr.on('data', (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    proc.on('exit', (code) => reject(new Error(`chromium ended (${code}) before it listened:\n${text}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { ...phone, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // Motion events and the wake lock need permissions a phone's browser grants the page by
  // default; the microphone one a player grants at the prompt. One call: each grant rejects
  // whatever it does not name.
  await cdp.send('Browser.grantPermissions', { permissions: ['sensors', 'wakeLockScreen', 'audioCapture'] })
    .catch((e) => log(`no sensor, wake lock or microphone permission: ${e.message}`));
  const phoneSession = new Phone(browser, context, page, cdp, proc, profile, log);
  await phoneSession.enableMotion();
  return phoneSession;
}

export class Phone {
  constructor(browser, context, page, cdp, proc, profile, log) {
    Object.assign(this, { browser, context, page, cdp, proc, profile, log });
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => this.hear(m.text()));
    page.on('pageerror', (e) => this.hear('page error: ' + e.message));
  }

  hear(text) {
    this.lines.push(text);
    this.log(text);
    this.waiters = this.waiters.filter((w) => !(w.test(text) && (w.resolve(text), true)));
  }

  // The first console line from now on (or since `from`, an index into lines) that matches.
  waitForLine(pattern, { timeout = 20000, from = this.lines.length } = {}) {
    const test = (t) => (pattern instanceof RegExp ? pattern.test(t) : t.includes(pattern));
    const seen = this.lines.slice(from).find(test);
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const w = { test, resolve: (t) => { clearTimeout(timer); resolve(t); } };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((x) => x !== w);
        reject(new Error(`no console line like ${pattern} in ${timeout} ms; last lines:\n  ` +
          this.lines.slice(-15).join('\n  ')));
      }, timeout);
      this.waiters.push(w);
    });
  }

  // The phone's sensors, virtual: device-motion events carry what setGravity says.
  async enableMotion() {
    for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope', 'gravity'])
      await this.cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
    await this.setGravity(0, 9.80665, 0);
  }

  // The ground's push in m/s² along the device's axes (upright: 0, 9.8, 0).
  async setGravity(x, y, z) {
    const zero = { x: 0, y: 0, z: 0 };
    await this.cdp.send('Emulation.setSensorOverrideReadings', { type: 'accelerometer', reading: { xyz: { x, y, z } } });
    await this.cdp.send('Emulation.setSensorOverrideReadings', { type: 'gravity', reading: { xyz: { x, y, z } } });
    await this.cdp.send('Emulation.setSensorOverrideReadings', { type: 'linear-acceleration', reading: { xyz: zero } });
    await this.cdp.send('Emulation.setSensorOverrideReadings', { type: 'gyroscope', reading: { xyz: zero } });
  }

  // A finger from `from` to `to` (CSS pixels), in `steps` moves `stepMs` apart.
  async drag(from, to, { steps = 12, stepMs = 16, holdMs = 60 } = {}) {
    const touch = (type, p) =>
      this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch('touchStart', from);
    await this.page.waitForTimeout(holdMs);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await touch('touchMove', { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
      await this.page.waitForTimeout(stepMs);
    }
    await touch('touchEnd');
  }

  async tap(p, holdMs = 60) {
    await this.drag(p, p, { steps: 1, stepMs: 0, holdMs });
  }

  async close() {
    try {
      await this.browser.close();
    } catch {}
    if (this.proc.exitCode === null) {
      const gone = new Promise((r) => this.proc.once('exit', r));
      this.proc.kill();
      await Promise.race([gone, new Promise((r) => setTimeout(r, 5000))]);
    }
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch (err) {
      this.log(`the profile ${this.profile} stays: ${err.message}`);
    }
  }
}

// The canvas's point (1080x1920, y down) in the page's CSS pixels, letterboxed as the app draws.
export function canvasPoint(x, y, viewport = phone) {
  const scale = Math.min(viewport.width / 1080, viewport.height / 1920);
  const left = (viewport.width - 1080 * scale) / 2;
  const top = (viewport.height - 1920 * scale) / 2;
  return { x: left + x * scale, y: top + y * scale };
}
