// Figures for the bench, not a test: the download, how soon the game shows and reaches its
// menu, what a frame of play costs the page's main thread, and the most JS heap it held.
//
//   node measure.mjs [BUILD_DIR] [--json FILE] [--play-seconds N]
//
// Headless Chromium as a phone, software GL. Visits: a first one (nothing cached, the tutorial
// marked done through a preference so that it ends at the menu too), a second one (the service
// worker's copies and the saved files in place), and one that starts in the play scene with the
// autopilot flying.
import {existsSync} from 'node:fs';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {Guard, launch, openPhone} from './lib/phone.mjs';
import {serve} from './lib/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  const value = argv[i + 1];
  argv.splice(i, 2);
  return value;
};
const jsonFile = option('--json', null);
const playSeconds = Number(option('--play-seconds', '10'));
const buildDir = path.resolve(argv[0] ?? path.join(repo, 'build/web'));
const GOALS = {downloadMB: 8, firstFrameMs: 1000, menuMs: 2000, frameCpuMs: 4};

const FILES = ['quorvel.wasm', 'quorvel.js', 'quorvel.data'];
for (const file of ['index.html', ...FILES]) {
  if (!existsSync(path.join(buildDir, file))) {
    console.error(`measure: ${path.join(buildDir, file)} is missing; build the browser target first`);
    process.exit(2);
  }
}

// Runs in the page before anything else. Times are the page's own (milliseconds from the start
// of navigation). The first frame is the first animation frame after the game's canvas got its
// WebGL context and drew on it; each animation frame's callbacks are timed, which is the
// game's whole frame on the main thread (the GL work itself runs in the GPU process).
function instrument() {
  const m = {lines: [], context: null, firstDraw: null, firstFrame: null, frames: [], glWait: 0};
  window.__measure = m;
  for (const level of ['log', 'warn', 'error', 'info']) {
    const original = console[level];
    console[level] = function (...args) {
      m.lines.push([performance.now(), args.map(String).join(' ')]);
      return original.apply(this, args);
    };
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const gl = getContext.call(this, type, ...rest);
    if (gl && type === 'webgl2' && this.id === 'canvas' && m.context === null) {
      m.context = performance.now();
      const drawn = () => {
        if (m.firstDraw !== null) return;
        m.firstDraw = performance.now();
        for (const name of ['clear', 'drawArrays', 'drawElements']) delete gl[name];
        requestAnimationFrame(() => { m.firstFrame = performance.now(); });
      };
      for (const name of ['clear', 'drawArrays', 'drawElements']) {
        const call = gl[name];
        gl[name] = function (...args) {
          drawn();
          return call.apply(this, args);
        };
      }
      // The calls that wait for the GPU process to catch up: with software GL such a wait is
      // the drawing itself, not the game's work, and is told apart.
      for (const name of ['getError', 'finish', 'readPixels', 'clientWaitSync', 'getBufferSubData',
                          'getQueryParameter', 'getProgramParameter', 'getShaderParameter', 'checkFramebufferStatus']) {
        const call = WebGL2RenderingContext.prototype[name];
        const timed = function (...args) {
          const start = performance.now();
          try {
            return call.apply(this, args);
          } finally {
            m.glWait += performance.now() - start;
          }
        };
        Object.defineProperty(gl, name, {value: timed, writable: true, configurable: true});
      }
    }
    return gl;
  };
  const raf = window.requestAnimationFrame.bind(window);
  let current = null;  // [timestamp, cpu ms, of which waiting for GL] of the frame being run
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const start = performance.now();
    const waited = m.glWait;
    try {
      callback(stamp);
    } finally {
      const spent = performance.now() - start;
      const wait = m.glWait - waited;
      if (current && current[0] === stamp) {
        current[1] += spent;
        current[2] += wait;
      } else {
        m.frames.push(current = [stamp, spent, wait]);
      }
      if (m.frames.length > 20000) m.frames.splice(0, 10000);
    }
  });
}

const guard = new Guard();
const server = await serve(buildDir);
const chromium = await launch({extraArgs: ['--enable-precise-memory-info']});
const results = {build: buildDir, download: {}, visits: {}, play: null, heap: null};
let peakHeap = 0;

async function heapWatch(phone) {
  const sample = async () => {
    try {
      const {usedSize} = await phone.cdp.send('Runtime.getHeapUsage');
      peakHeap = Math.max(peakHeap, usedSize);
    } catch {
      // between documents
    }
  };
  const timer = setInterval(sample, 200);
  return () => clearInterval(timer);
}

async function visit(phone, name, query) {
  const from = phone.console.mark();
  await phone.goto(server.url + query);
  await phone.console.waitFor('Scene loaded: Menu', {from, timeout: 90_000, what: `${name}: the menu`});
  // The first frame's own line from the game when it logs one, else the page's instrumentation.
  const m = await phone.page.evaluate(() => window.__measure);
  const own = m.lines.find(([, text]) => /first frame/i.test(text));
  const menu = m.lines.find(([, text]) => text.includes('Scene loaded: Menu'));
  const v = {
    firstFrameMs: own ? own[0] : m.firstFrame,
    firstFrameFrom: own ? `the game's line "${own[1]}"` : 'the first animation frame after the first draw',
    contextMs: m.context,
    firstDrawnFrameMs: m.firstFrame,
    menuMs: menu[0],
    memory: await phone.page.evaluate(() => (typeof wasmMemory === 'object' ? wasmMemory.buffer.byteLength : null)),
  };
  results.visits[name] = v;
  return v;
}

async function play(phone) {
  const from = phone.console.mark();
  await phone.goto(server.url + '?autopilot&scene=Gameplay2.0&seed=7');
  await phone.console.waitFor('Scene loaded: Gameplay2.0', {from, timeout: 90_000, what: 'the play scene'});
  await phone.frames(60);  // the level builds and the shaders warm
  const before = await phone.page.evaluate(() => window.__measure.frames.length);
  const metricsBefore = await phone.cdp.send('Performance.getMetrics');
  const ended = phone.console.waitFor(/Level (Cleared|Failed)!/, {from, timeout: playSeconds * 1000}).then(() => true, () => false);
  await ended;
  const metricsAfter = await phone.cdp.send('Performance.getMetrics');
  const frames = await phone.page.evaluate((n) => window.__measure.frames.slice(n), before);
  const sorted = (values) => values.sort((a, b) => a - b);
  const cpu = sorted(frames.map(([, ms]) => ms));
  const own = sorted(frames.map(([, ms, wait]) => ms - wait));
  const waits = sorted(frames.map(([, , wait]) => wait));
  if (cpu.length < 10) throw new Error(`only ${cpu.length} frames of play were seen`);
  const quantile = (list, q) => list[Math.min(list.length - 1, Math.floor(q * list.length))];
  const at = (q) => quantile(cpu, q);
  const metric = (list, name) => list.metrics.find((x) => x.name === name)?.value ?? 0;
  const wall = frames.length > 1 ? (frames[frames.length - 1][0] - frames[0][0]) / (frames.length - 1) : 0;
  results.play = {
    frames: cpu.length,
    medianMs: at(0.5),
    p95Ms: at(0.95),
    maxMs: cpu[cpu.length - 1],
    withoutGlWaitMedianMs: quantile(own, 0.5),
    withoutGlWaitP95Ms: quantile(own, 0.95),
    glWaitMedianMs: quantile(waits, 0.5),
    frameIntervalMs: wall,
    // Everything the main thread ran (tasks, styles, GC), spread over the frames.
    taskMsPerFrame: ((metric(metricsAfter, 'TaskDuration') - metric(metricsBefore, 'TaskDuration')) * 1000) / cpu.length,
  };
}

try {
  for (const file of FILES) {
    const bytes = await readFile(path.join(buildDir, file));
    results.download[file] = {bytes: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
  }
  const phone = await openPhone(chromium.browser, guard, {intercept: false});
  await phone.page.evaluateOnNewDocument(instrument);
  await phone.cdp.send('Performance.enable');
  const stopHeap = await heapWatch(phone);
  await guard.race((async () => {
    await visit(phone, 'first', '?pref-string=Tutorial=false');
    // The second visit should find the service worker's copies and the saved files in place.
    await phone.page.waitForFunction(() => navigator.serviceWorker?.controller, {timeout: 30_000}).catch(() => {});
    await visit(phone, 'second', '');
    await play(phone);
  })());
  stopHeap();
  results.heap = {peakBytes: peakHeap};
} catch (e) {
  console.error(`measure: ${e.message}`);
  for (const f of guard.failures) if (f !== e.message) console.error(`  - ${f}`);
  await chromium.close();
  await server.close();
  process.exit(1);
}
await chromium.close();
await server.close();

const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
const ms = (n) => (n === null || n === undefined ? 'n/a' : n.toFixed(n < 10 ? 2 : 0) + ' ms');
const mark = (ok) => (ok ? 'ok' : 'OVER');
const rows = [];
const total = Object.values(results.download).reduce((sum, d) => sum + d.gzip, 0);
for (const [file, d] of Object.entries(results.download)) rows.push([`download ${file}`, `${mb(d.gzip)} gzipped`, `${mb(d.bytes)} as built`, '']);
rows.push(['download in all', `${mb(total)} gzipped`, `goal ${GOALS.downloadMB} MB`, mark(total <= GOALS.downloadMB * 1048576)]);
for (const [name, v] of Object.entries(results.visits)) {
  rows.push([`${name} visit: first frame`, ms(v.firstFrameMs), `context at ${ms(v.contextMs)}`, mark(v.firstFrameMs !== null && v.firstFrameMs < GOALS.firstFrameMs)]);
  rows.push([`${name} visit: menu`, ms(v.menuMs), `wasm memory ${v.memory ? mb(v.memory) : 'n/a'}`, mark(v.menuMs < GOALS.menuMs)]);
}
const p = results.play;
rows.push([`play frame CPU, median (${p.frames} frames)`, ms(p.medianMs), `p95 ${ms(p.p95Ms)}, max ${ms(p.maxMs)}`, mark(p.medianMs < GOALS.frameCpuMs)]);
rows.push(['  of it waiting on GL (getError & co.)', ms(p.glWaitMedianMs), 'median', '']);
rows.push(['  the rest: the game\'s own work', ms(p.withoutGlWaitMedianMs), `p95 ${ms(p.withoutGlWaitP95Ms)}`, mark(p.withoutGlWaitMedianMs < GOALS.frameCpuMs)]);
rows.push(['play: main thread per frame', ms(p.taskMsPerFrame), `a frame every ${ms(p.frameIntervalMs)}`, '']);
rows.push(['peak JS heap', mb(results.heap.peakBytes), '', '']);
const widths = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length)));
console.log(`Quorvel in headless Chromium (software GL), ${buildDir}`);
for (const r of rows) console.log(`  ${r[0].padEnd(widths[0])}  ${r[1].padStart(widths[1])}  ${r[2].padEnd(widths[2])}  ${r[3]}`);
console.log(`  (first frame from ${results.visits.second?.firstFrameFrom})`);
if (jsonFile) await writeFile(jsonFile, JSON.stringify(results, null, 2) + '\n');
process.exit(0);
