// Debian's Chromium driven as a phone held upright (390 x 844 CSS pixels at 3x, touch, motion
// sensors), with a guard that fails the run on anything the page must never do: reach a host
// other than this machine, log an error, or throw.
import {accessSync, constants} from 'node:fs';
import {mkdtemp, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {colourCount, decodePng} from './png.mjs';

// PHONE_SCALE=1 draws a ninth of the pixels: software GL then keeps up far better, for a slow
// machine's sake; taps and widgets are in CSS pixels either way.
// The game in a test never reaches a host off this machine: every visit it is told to leave the
// analytics collector, the measurement host and the store page empty.
export const NO_OUTSIDE_HOSTS = ['analytics.collector', 'analytics.measurementHost', 'store.pageAddress'];
export function withoutOutsideHosts(url) {
  const address = new URL(url);
  // A test that sets one of them itself (to a host on 127.0.0.1) keeps its own.
  const given = address.searchParams.getAll('setting').map((s) => s.split('=')[0]);
  for (const key of NO_OUTSIDE_HOSTS) {
    if (!given.includes(key)) address.searchParams.append('setting', key + '=');
  }
  return address.toString();
}

export const PHONE = {
  width: 390,
  height: 844,
  deviceScaleFactor: Number(process.env.PHONE_SCALE) || 3,
  isMobile: true,
  hasTouch: true,
  isLandscape: false,
};
const STANDARD_GRAVITY = 9.80665;

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    if (!dir) continue;
    const candidate = path.join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return '/usr/bin/chromium';
}

export async function launch({extraArgs = []} = {}) {
  // One profile for the whole run, so that storage lasts across the reloads of it.
  const profile = await mkdtemp(path.join(os.tmpdir(), 'quorvel-chromium-'));
  const args = [
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
    // Whatever slips past the request checks still cannot leave the machine.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args,
    defaultViewport: null,
    protocolTimeout: 120_000,
  });
  return {
    browser,
    profile,
    async close() {
      await browser.close().catch(() => {});
      await rm(profile, {recursive: true, force: true}).catch(() => {});
    },
  };
}

function isLocal(url) {
  const u = new URL(url);
  if (u.protocol === 'data:' || u.protocol === 'blob:' || u.protocol === 'about:') return true;
  return u.hostname === '127.0.0.1';
}

// Failures seen anywhere; the first one also ends whatever is waiting.
export class Guard {
  constructor() {
    this.failures = [];
    this.stopped = new Promise((_, reject) => { this.reject = reject; });
    this.stopped.catch(() => {});
  }
  fail(message) {
    this.failures.push(message);
    if (this.failures.length === 1) this.reject(new Error(message));
  }
  race(promise) {
    return Promise.race([promise, this.stopped]);
  }
}

// The page's console, kept whole: the game logs what it does ("[info] Scene loaded: Menu"),
// and the test waits for those lines.
export class Console {
  constructor(guard, started) {
    this.guard = guard;
    this.started = started;
    this.lines = [];  // {t, type, text}
    this.waiters = new Set();
  }
  add(type, text) {
    const line = {t: (performance.now() - this.started) / 1000, type, text};
    this.lines.push(line);
    for (const waiter of this.waiters) waiter(line);
  }
  mark() {
    return this.lines.length;
  }
  find(pattern, from = 0) {
    for (let i = from; i < this.lines.length; ++i) {
      if (matches(pattern, this.lines[i].text)) return this.lines[i];
    }
    return null;
  }
  // The first line from `from` on that matches; a line matching `failOn` first is a failure.
  waitFor(pattern, {from = this.mark(), timeout = 30_000, failOn = null, what = String(pattern)} = {}) {
    const check = (line) => {
      if (failOn && matches(failOn, line.text)) throw new Error(`${what}: the game logged "${line.text}" instead`);
      return matches(pattern, line.text);
    };
    for (let i = from; i < this.lines.length; ++i) {
      if (check(this.lines[i])) return Promise.resolve(this.lines[i]);
    }
    let waiter, timer;
    const found = new Promise((resolve, reject) => {
      waiter = (line) => {
        try {
          if (check(line)) resolve(line);
        } catch (e) {
          reject(e);
        }
      };
      this.waiters.add(waiter);
      timer = setTimeout(() => reject(new Error(`${what}: no such line within ${timeout / 1000} s`)), timeout);
    });
    return this.guard.race(found).finally(() => {
      this.waiters.delete(waiter);
      clearTimeout(timer);
    });
  }
}

function matches(pattern, text) {
  return typeof pattern === 'string' ? text.includes(pattern) : pattern.test(text);
}

export async function openPhone(browser, guard, {intercept = true} = {}) {
  const started = performance.now();
  const console_ = new Console(guard, started);
  const page = await browser.newPage();
  await page.emulate({
    viewport: PHONE,
    userAgent: (await browser.userAgent())
      .replace(/\(X11;[^)]*\)/, '(Linux; Android 14; Pixel 8)')
      .replace('HeadlessChrome', 'Chrome')
      .replace(/Safari\/([\d.]+)$/, 'Mobile Safari/$1'),
  });
  page.on('console', (msg) => {
    const text = msg.text();
    console_.add(msg.type(), text);
    if (msg.type() === 'error') guard.fail(`console error: ${text}`);
  });
  page.on('pageerror', (error) => {
    console_.add('pageerror', String(error?.stack ?? error));
    guard.fail(`uncaught error in the page: ${error?.message ?? error}`);
  });
  page.on('requestfailed', (request) => {
    const failure = request.failure()?.errorText ?? 'failed';
    if (isLocal(request.url()) && failure !== 'net::ERR_ABORTED') guard.fail(`request failed: ${request.url()} (${failure})`);
  });
  if (intercept) {
    await page.setRequestInterception(true);
    // Cooperative interception: a check may answer a request itself at a higher priority;
    // a request off this machine is refused whatever else answers it.
    page.on('request', (request) => {
      if (request.isInterceptResolutionHandled()) return;
      if (isLocal(request.url())) return request.continue(request.continueRequestOverrides(), 0);
      guard.fail(`request to another host: ${request.url()}`);
      return request.abort('blockedbyclient', 1000);
    });
  } else {
    page.on('request', (request) => {
      if (!isLocal(request.url())) guard.fail(`request to another host: ${request.url()}`);
    });
  }
  // The service worker fetches on its own, outside the page's requests.
  const watchWorker = async (target) => {
    if (target.type() !== 'service_worker') return;
    try {
      const session = await target.createCDPSession();
      session.on('Fetch.requestPaused', ({requestId, request}) => {
        if (isLocal(request.url)) {
          session.send('Fetch.continueRequest', {requestId}).catch(() => {});
        } else {
          guard.fail(`the service worker requested another host: ${request.url}`);
          session.send('Fetch.failRequest', {requestId, errorReason: 'BlockedByClient'}).catch(() => {});
        }
      });
      await session.send('Fetch.enable', {patterns: [{urlPattern: '*'}]});
    } catch (e) {
      // A worker that stopped before it could be watched made no request.
      if (!/closed|detached|Target/.test(String(e))) throw e;
    }
  };
  browser.on('targetcreated', watchWorker);
  for (const target of browser.targets()) await watchWorker(target);

  const cdp = await page.createCDPSession();
  const phone = new Phone(page, cdp, console_, guard, started);
  await phone.enableMotion();
  return phone;
}

export class Phone {
  constructor(page, cdp, console_, guard, started) {
    this.page = page;
    this.cdp = cdp;
    this.console = console_;
    this.guard = guard;
    this.started = started;
  }

  seconds() {
    return (performance.now() - this.started) / 1000;
  }

  async goto(url) {
    // Navigation waits only for the page itself: the game's own lines say when it is up.
    await this.guard.race(this.page.goto(withoutOutsideHosts(url), {waitUntil: 'domcontentloaded', timeout: 60_000}));
  }

  async enableMotion() {
    for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope']) {
      await this.cdp.send('Emulation.setSensorOverrideEnabled', {enabled: true, type, metadata: {available: true}});
    }
    await this.setReading('linear-acceleration', 0, 0, 0);
    await this.setReading('gyroscope', 0, 0, 0);
    await this.tilt(0);
  }

  async setReading(type, x, y, z) {
    await this.cdp.send('Emulation.setSensorOverrideReadings', {type, reading: {xyz: {x, y, z}}});
  }

  // The phone on its back, rolled so that its right edge is `sideways` g lower (0.5 is 30
  // degrees). The accelerometer reads the push away from the earth, in m/s^2.
  async tilt(sideways) {
    const x = -sideways * STANDARD_GRAVITY;
    const z = Math.sqrt(Math.max(0, 1 - sideways * sideways)) * STANDARD_GRAVITY;
    await this.setReading('accelerometer', x, 0, z);
  }

  async frames(n) {
    await this.guard.race(this.page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const tick = () => (--left <= 0 ? resolve() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }), n));
  }

  // A widget's rectangle in the page's CSS pixels, or null while it is not showing.
  async rect(name) {
    const r = await this.guard.race(this.page.evaluate((widget) => {
      if (typeof Module === 'undefined' || typeof Module.quorvelWidgetRect !== 'function') return 'missing';
      const r = Module.quorvelWidgetRect(widget);
      if (!r) return null;
      const c = Module.canvas.getBoundingClientRect();
      return {x: r.x + c.left, y: r.y + c.top, w: r.w, h: r.h};
    }, name));
    if (r === 'missing') throw new Error('Module.quorvelWidgetRect is not there: was web/js/pre.js passed to emcc with --pre-js?');
    return r;
  }

  // Waits until the widget shows and has stopped moving (panels slide in).
  async widget(name, {timeout = 20_000} = {}) {
    const until = performance.now() + timeout;
    let last = null, still = 0;
    while (performance.now() < until) {
      const r = await this.rect(name);
      if (r && r.w > 0 && r.h > 0) {
        still = last && Math.abs(r.x - last.x) < 0.5 && Math.abs(r.y - last.y) < 0.5 &&
                Math.abs(r.w - last.w) < 0.5 && Math.abs(r.h - last.h) < 0.5 ? still + 1 : 0;
        if (still >= 2) return r;
      } else {
        still = 0;
      }
      last = r;
      await this.frames(2);
    }
    throw new Error(`widget "${name}" did not show (or kept moving) within ${timeout / 1000} s; last seen at ${JSON.stringify(last)}`);
  }

  // A finger on the widget's middle, held over a few frames as a thumb would.
  async tap(name, options) {
    const r = await this.widget(name, options);
    const x = r.x + r.w / 2, y = r.y + r.h / 2;
    if (x < 0 || y < 0 || x > PHONE.width || y > PHONE.height) {
      throw new Error(`widget "${name}" is off the screen at ${JSON.stringify(r)}`);
    }
    await this.tapAt(x, y);
    return {x, y};
  }

  async tapAt(x, y) {
    await this.guard.race(this.page.touchscreen.touchStart(x, y));
    await this.frames(3);
    await this.guard.race(this.page.touchscreen.touchEnd());
  }

  // Saves the screen and fails when it is one colour from edge to edge.
  async screenshot(file) {
    const png = await this.guard.race(this.page.screenshot({type: 'png'}));
    await writeFile(file, png);
    const colours = colourCount(decodePng(Buffer.from(png)));
    if (colours <= 1) this.guard.fail(`blank screenshot: ${file} is a single colour`);
    return colours;
  }
}
