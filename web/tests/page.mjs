// The page around the game, checked on its own against a build: the command line it makes
// from the URL, what it says when WebGL 2 or the wasm is missing, that a phone cannot scroll or
// zoom it, what the first touch asks for, how saved files are synced, and that a new build's
// service worker replaces the old one's copies.
//
//   node page.mjs [BUILD_DIR [PATTERN]]     (default build/web; PATTERN picks checks by name)
import {cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {Guard, launch, NO_OUTSIDE_HOSTS, openPhone} from './lib/phone.mjs';
import {serve} from './lib/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] ?? path.join(repo, 'build/web'));

const only = process.argv[3] ? new RegExp(process.argv[3]) : null;
let passed = 0, failed = 0;
async function check(name, body) {
  if (only && !only.test(name)) return;
  const started = performance.now();
  try {
    await body();
    ++passed;
    console.log(`ok    ${name} (${((performance.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// A copy of the build whose service worker can be restamped, as a new build would.
const site = await mkdtemp(path.join(os.tmpdir(), 'quorvel-page-'));
await cp(buildDir, site, {recursive: true});
const workerSource = await readFile(path.join(site, 'sw.js'), 'utf8');
const stamp = (id) => writeFile(path.join(site, 'sw.js'), workerSource.replace(/const BUILD = '[^']*';/, `const BUILD = '${id}';`));
await stamp('build-a');
const server = await serve(site);

// Each check gets a browser of its own: fresh storage, and the expected failures of one
// check stay out of the others.
async function withPhone(body, {intercept = true, expectErrors = false} = {}) {
  const guard = new Guard();
  const chromium = await launch();
  try {
    const phone = await openPhone(chromium.browser, guard, {intercept});
    await body(phone, guard);
    if (!expectErrors && guard.failures.length) throw new Error(guard.failures.join('; '));
  } finally {
    await chromium.close();
  }
}

// Keeps the game's files from arriving, so the page can be looked at without the game.
async function withoutGame(phone, file, respond) {
  phone.page.on('request', (request) => {
    if (request.isInterceptResolutionHandled()) return;
    if (new URL(request.url()).pathname.endsWith('/' + file)) request.respond(respond, 1);
  });
}

await check('the URL becomes the command line: plain option names only, empty values as flags', () => withPhone(async (phone) => {
  await withoutGame(phone, 'quorvel.js', {status: 200, contentType: 'text/javascript', body: '// not the game'});
  await phone.goto(server.url + '?autopilot&fixed-dt=0.0166667&seed=7&classic&Upper=1&under_score=2&sp%20ace=3&pref-string=Tutorial=false&data-dir=');
  const args = await phone.page.evaluate(() => Module.arguments);
  const want = ['--autopilot', '--fixed-dt', '0.0166667', '--seed', '7', '--classic', '--pref-string', 'Tutorial=false', '--data-dir',
    ...NO_OUTSIDE_HOSTS.flatMap((key) => ['--setting', key + '='])];
  expect(JSON.stringify(args) === JSON.stringify(want), `got ${JSON.stringify(args)}`);
}));

await check('analytics reach a collector on 127.0.0.1 through the page\'s own fetch', () => withPhone(async (phone) => {
  const before = server.posts.length;
  await phone.goto(server.url + '?fixed-dt=0.0166667&setting=analytics.collector=' + encodeURIComponent(server.url + 'collect'));
  const until = performance.now() + 60_000;
  while (server.posts.length === before) {
    expect(performance.now() < until, 'nothing was posted to /collect within 60 s');
    await phone.frames(10);
  }
  const post = server.posts[before];
  expect(post.type === 'application/json', `the batch came as ${post.type}`);
  const batch = JSON.parse(post.body);
  expect(Array.isArray(batch.events) && batch.events.length > 0, `the batch holds no events: ${post.body}`);
}));

await check('without WebGL 2 the page says so and does not download the game', () => withPhone(async (phone) => {
  const asked = [];
  phone.page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await phone.page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  await phone.goto(server.url);
  const message = await phone.page.$eval('#message', (m) => (m.hidden ? '' : m.innerText));
  expect(/WebGL 2/.test(message), `the message reads "${message}"`);
  expect(!asked.some((p) => /quorvel\.(js|wasm|data)$/.test(p)), `still requested ${asked.join(', ')}`);
}));

await check('a wasm that does not arrive is named in a message and on the console', () => withPhone(async (phone, guard) => {
  await withoutGame(phone, 'quorvel.wasm', {status: 404, contentType: 'text/plain', body: 'not found'});
  await phone.goto(server.url);
  await phone.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 30_000});
  const message = await phone.page.$eval('#message', (m) => m.innerText);
  expect(/quorvel\.wasm/.test(message) && /404/.test(message), `the message reads "${message}"`);
  expect(guard.failures.some((f) => /console error: .*quorvel\.wasm/.test(f)), `console: ${guard.failures.join('; ')}`);
}, {expectErrors: true}));

await check('the game fills the safe area; the page neither scrolls, zooms nor selects', () => withPhone(async (phone) => {
  await phone.goto(server.url);
  await phone.console.waitFor('Scene loaded:', {timeout: 90_000, what: 'the first scene'});
  const look = await phone.page.evaluate(() => {
    const style = getComputedStyle(document.body);
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return {
      viewport: document.querySelector('meta[name=viewport]').content,
      touchAction: style.touchAction,
      userSelect: style.userSelect || style.webkitUserSelect,
      callout: style.webkitTouchCallout ?? 'none',
      overflow: getComputedStyle(document.documentElement).overflow,
      overscroll: style.overscrollBehaviorY,
      canvas: [canvas.left, canvas.top, canvas.width, canvas.height],
      screen: [innerWidth, innerHeight],
      background: style.backgroundColor,
    };
  });
  expect(/viewport-fit=cover/.test(look.viewport) && /user-scalable=no/.test(look.viewport), `viewport "${look.viewport}"`);
  expect(look.touchAction === 'none', `touch-action ${look.touchAction}`);
  expect(look.userSelect === 'none', `user-select ${look.userSelect}`);
  expect(look.overflow === 'hidden' && look.overscroll === 'none', `overflow ${look.overflow}, overscroll ${look.overscroll}`);
  // No notch here, so the safe area is the whole screen.
  expect(JSON.stringify(look.canvas) === JSON.stringify([0, 0, ...look.screen]), `canvas at ${look.canvas} in ${look.screen}`);
  // A swipe up and a pinch leave the page where it was.
  await phone.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: 195, y: 700}]});
  for (let y = 650; y >= 200; y -= 50) await phone.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: 195, y}]});
  await phone.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await phone.cdp.send('Input.synthesizePinchGesture', {x: 195, y: 422, scaleFactor: 2, gestureSourceType: 'touch'});
  await phone.frames(10);
  const moved = await phone.page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
  expect(JSON.stringify(moved) === '[0,0,1]', `scroll and zoom after a swipe and a pinch: ${moved}`);
}));

await check('the loading screen reaches its end and goes once the game draws', () => withPhone(async (phone) => {
  await phone.goto(server.url);
  await phone.page.waitForFunction(() => document.getElementById('loading').hidden, {timeout: 90_000});
  const value = await phone.page.$eval('#loading', (l) => l.getAttribute('aria-valuenow'));
  expect(value === '100', `the bar stopped at ${value} %`);
}));

for (const [how, wanted] of [['a touch', true], ['a mouse click', false], ['a key', false]]) {
  await check(`the first ${how.replace(/^an? /, '')} ${wanted ? 'takes' : 'does not take'} the full screen`, () => withPhone(async (phone) => {
    await phone.goto(server.url);
    await phone.console.waitFor('Scene loaded:', {timeout: 90_000, what: 'the first scene'});
    if (how === 'a touch') await phone.tapAt(100, 100);
    else if (how === 'a mouse click') await phone.page.mouse.click(100, 100);
    else await phone.page.keyboard.press('KeyA');
    await phone.frames(10);
    const state = await phone.page.evaluate(() => [!!document.fullscreenElement, navigator.userActivation.hasBeenActive]);
    expect(state[1], `${how} did not count as a gesture`);
    expect(state[0] === wanted, `after ${how} the page is ${state[0] ? '' : 'not '}full screen`);
  }));
}

await check('where motion needs the player\'s leave (iOS), the first touch asks for it once', () => withPhone(async (phone) => {
  await phone.page.evaluateOnNewDocument(() => {
    window.__asked = 0;
    DeviceMotionEvent.requestPermission = () => {
      ++window.__asked;
      return navigator.userActivation.isActive ? Promise.resolve('granted') : Promise.reject(new Error('NotAllowedError: no gesture'));
    };
  });
  await phone.goto(server.url);
  await phone.console.waitFor('Scene loaded:', {timeout: 90_000, what: 'the first scene'});
  await phone.tapAt(100, 100);
  await phone.frames(5);
  await phone.tapAt(100, 100);
  await phone.frames(5);
  const asked = await phone.page.evaluate(() => window.__asked);
  expect(asked === 1, `asked ${asked} times`);
}));

await check('touches resume sound until it runs, also when the game makes it after the first one', () => withPhone(async (phone) => {
  await phone.goto(server.url);
  await phone.console.waitFor('Scene loaded:', {timeout: 90_000, what: 'the first scene'});
  await phone.page.waitForFunction(() => !!(Module.SDL2 && Module.SDL2.audioContext), {timeout: 30_000})
    .catch(() => { throw new Error('the game never made an audio context (Module.SDL2.audioContext)'); });
  // The game's context is put aside: first none, as before the game opens sound, then one
  // that counts its resumes.
  await phone.page.evaluate(() => { window.__real = Module.SDL2.audioContext; Module.SDL2.audioContext = undefined; });
  await phone.tapAt(20, 20);
  await phone.page.evaluate(() => {
    Module.SDL2.audioContext = {state: 'suspended', resumed: 0, resume() { ++this.resumed; this.state = 'running'; return Promise.resolve(); }};
  });
  await phone.tapAt(20, 20);
  const after = await phone.page.evaluate(() => [Module.SDL2.audioContext.state, Module.SDL2.audioContext.resumed]);
  await phone.tapAt(20, 20);
  const later = await phone.page.evaluate(() => Module.SDL2.audioContext.resumed);
  await phone.page.evaluate(() => { Module.SDL2.audioContext = window.__real; });
  expect(after[0] === 'running' && after[1] === 1, `after a touch the context is ${after}`);
  expect(later === 1, `a running context was resumed again (${later} times)`);
}));

await check('saves during a sync fold into one more sync', () => withPhone(async (phone) => {
  await phone.goto(server.url);
  await phone.console.waitFor('Scene loaded:', {timeout: 90_000, what: 'the first scene'});
  const result = await phone.page.evaluate(async () => {
    while (Module.quorvelSyncState().busy) await new Promise((r) => setTimeout(r, 20));
    const before = Module.quorvelSyncState().done;
    const calls = [Module.quorvelSync(), Module.quorvelSync(), Module.quorvelSync(), Module.quorvelSync()];
    const answers = await Promise.all(calls);
    return {answers, syncs: Module.quorvelSyncState().done - before, persisting: Module.quorvelSyncState().persisting};
  });
  expect(result.persisting, 'the saved files are not on IndexedDB');
  expect(result.answers.every((a) => a === true), `answers ${result.answers}`);
  expect(result.syncs === 2, `four calls made ${result.syncs} syncs`);
}));

await check('a new build\'s service worker replaces the old copies', () => withPhone(async (phone) => {
  const cachesNow = () => phone.page.evaluate(() => caches.keys());
  await stamp('build-a');
  await phone.goto(server.url);
  await phone.page.waitForFunction(async () => (await caches.keys()).includes('quorvel-build-a') && !!navigator.serviceWorker.controller,
                                   {timeout: 90_000, polling: 200});
  // Frames drawn in software keep this page's main thread so busy that the browser holds the
  // update check back for a minute; the check is about the worker, so the game rests.
  await phone.page.evaluate(() => Module.pauseMainLoop?.());
  await stamp('build-b');
  await phone.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await phone.page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === 'quorvel-build-b';
  }, {timeout: 60_000, polling: 200}).catch(async () => {
    throw new Error(`caches after the new build: ${JSON.stringify(await cachesNow())}`);
  });
}));

await server.close();
await rm(site, {recursive: true, force: true});
console.log(`\n${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
