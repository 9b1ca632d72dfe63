// The browser build played as a new player on a phone: first start on fresh storage, the splash,
// the tutorial answered by a real tap and a real tilt, the menu and level selection; then a
// reload with the autopilot flying the first level to its finish; then a plain reload, which
// must go straight to the menu with the next level unlocked; then one more without the
// network, which the service worker must serve alone.
//
//   node journey.mjs [BUILD_DIR [SCREENSHOT_DIR]]     (defaults: build/web, build/web-journey)
//
// Fails on any request to a host other than 127.0.0.1, any console error, any uncaught error
// in the page and any blank screenshot. Timeouts can be stretched on a slow machine with
// JOURNEY_SLOWDOWN=2 (or more).
import {existsSync} from 'node:fs';
import {mkdir, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {Guard, launch, openPhone} from './lib/phone.mjs';
import {serve} from './lib/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.argv[2] ?? path.join(repo, 'build/web'));
const shotDir = path.resolve(process.argv[3] ?? path.join(repo, 'build/web-journey'));
const slowdown = Number(process.env.JOURNEY_SLOWDOWN) || 1;
const s = (seconds) => seconds * 1000 * slowdown;

// Every frame the same step, so that a tilt held for a number of frames steers the ship by a
// known distance however fast this machine draws.
const STEP = '0.0166667';
const FRAMES_PER_SECOND = 60;
// The tutorial's ship flies at 3 units a second and steers at that speed times the tilt in g.
// Its last platforms lie 2.2 units to the right of where the steering prompt shows; a second
// at half a g moves it 1.5 units, to where the two platforms overlap.
const STEER_TILT = 0.5;
const STEER_SECONDS = 1.0;

for (const file of ['index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel.data']) {
  if (!existsSync(path.join(buildDir, file))) {
    console.error(`journey: ${path.join(buildDir, file)} is missing; build the browser target first`);
    process.exit(2);
  }
}
await mkdir(shotDir, {recursive: true});

const guard = new Guard();
const server = await serve(buildDir);
const chromium = await launch();
let phone;
let shots = 0;
let stepStarted = 0;
const started = performance.now();
const clock = () => ((performance.now() - started) / 1000).toFixed(1).padStart(6) + ' s';

function report(label, detail = '') {
  const took = ((performance.now() - stepStarted) / 1000).toFixed(1);
  console.log(`${clock()}  ${label.padEnd(46)} ${took.padStart(5)} s  ${detail}`);
  stepStarted = performance.now();
}

async function shot(name) {
  const file = path.join(shotDir, `${String(++shots).padStart(2, '0')}-${name}.png`);
  const colours = await phone.screenshot(file);
  return `${path.basename(file)} (${colours >= 4096 ? '4096+' : colours} colours)`;
}

// Lines since the last load of the page.
let since = 0;
const line = (pattern, options = {}) => phone.console.waitFor(pattern, {from: since, ...options});

async function load(query, what) {
  since = phone.console.mark();
  await phone.tilt(0);
  await phone.goto(server.url + query);
  await line('Scene loaded: Start', {timeout: s(90), what: `${what}: the start scene`});
}

// A later visit: with the tutorial done, the splash leads straight to the menu.
async function loadToMenu(query, what) {
  await load(query, what);
  const next = await line(/Scene loaded: (Tutorial|Menu)/, {timeout: s(60), what: 'the scene after the splash'});
  if (!next.text.endsWith('Menu')) throw new Error(`${what}: with the tutorial done the splash must lead to the menu, not: ${next.text}`);
  await phone.widget('PlayButton');
}

// The page's loading screen goes once the game has drawn its first frames.
async function loaded() {
  await phone.guard.race(phone.page.waitForFunction(() => document.getElementById('loading')?.hidden !== false,
                                                     {timeout: s(10), polling: 'raf'}));
}

// The level panel from wherever level selection opens: the ship panel on the way from the
// menu, the galaxy panel on the way back from a level.
async function openLevelPanel() {
  const until = performance.now() + s(60);
  while (performance.now() < until) {
    if (await phone.rect('LevelPanel/Level1')) return phone.widget('LevelPanel/Level1');
    if (await phone.rect('ShipPanel/Select')) {
      const from = phone.console.mark();
      await phone.tap('ShipPanel/Select');
      await phone.console.waitFor(/Ship \d+, color \d+ selected\./, {from, timeout: s(10), what: 'the ship panel\'s Select'});
    } else if (await phone.rect('GalaxyPanel/Choose')) {
      const from = phone.console.mark();
      await phone.tap('GalaxyPanel/Choose');
      await phone.console.waitFor('Level Selection Panel opened.', {from, timeout: s(10), what: 'the galaxy panel\'s Fly here'});
    } else {
      await phone.frames(5);
    }
  }
  throw new Error('level selection never showed its level panel');
}

async function locks() {
  const state = {};
  for (const n of [1, 2, 3]) {
    const open = await phone.rect(`LevelPanel/Level${n}/Open`);
    const locked = await phone.rect(`LevelPanel/Level${n}/Locked`);
    if (!!open === !!locked) throw new Error(`level ${n}'s button shows ${open ? 'both' : 'neither'} open and locked`);
    state[n] = open ? 'open' : 'locked';
  }
  return state;
}

// A result panel waits unseen while the finish plays out, then comes in: 1.1 s and 0.35 s of
// real time in the scene files, which under a fixed step are frames.
async function panelIn(widget) {
  await phone.widget(widget);
  await phone.frames(Math.ceil(1.5 * FRAMES_PER_SECOND));
}

// The saved files' syncs once none is under way; a visit that could not read IndexedDB
// cannot show that progress lasts.
async function syncsSettled(timeout = s(20)) {
  const until = performance.now() + timeout;
  for (;;) {
    const state = await phone.guard.race(phone.page.evaluate(() => Module.quorvelSyncState?.() ?? null));
    if (!state) throw new Error('Module.quorvelSyncState is not there: was web/js/pre.js passed to emcc with --pre-js?');
    if (!state.persisting) throw new Error('the saved files are not on IndexedDB in this visit (see the console\'s warnings)');
    if (!state.busy) return state;
    if (performance.now() > until) throw new Error(`a sync of the saved files was still under way after ${timeout / 1000} s`);
    await phone.frames(5);
  }
}

// Taps until the game answers with the line: a button may show before it takes taps (a
// result panel's buttons wait for its entrance), and a player taps again then.
async function tapAndWait(widget, pattern, what, timeout = s(60)) {
  const from = phone.console.mark();
  const answered = phone.console.waitFor(pattern, {from, timeout, what});
  answered.catch(() => {});  // a failed tap below reports first
  const until = performance.now() + timeout;
  let taps = 0;
  for (;;) {
    await phone.tap(widget, {timeout: Math.max(1000, until - performance.now())});
    ++taps;
    const line = await Promise.race([answered, phone.frames(30).then(() => null)]);
    if (line) return line;
    if (performance.now() > until) return answered;
    if (!(await phone.rect(widget))) return answered;  // gone: the answer is on its way
    if (taps === 1) console.log(`${clock()}    (${widget} took no tap yet; tapping again)`);
  }
}

async function journey() {
  phone = await openPhone(chromium.browser, guard);

  // 1. A new player: nothing stored yet.
  await load(`?fixed-dt=${STEP}&seed=7`, 'first start');
  await loaded();
  report('first start: splash', await shot('splash'));

  const tutorial = await line(/Scene loaded: (Tutorial|Menu)/, {timeout: s(60), what: 'the scene after the splash'});
  if (!tutorial.text.endsWith('Tutorial')) throw new Error(`a first start must go to the tutorial, not: ${tutorial.text}`);
  await phone.frames(10);
  report('first start: tutorial', await shot('tutorial'));

  // The jump prompt: a finger anywhere on it jumps the ship across the gap and answers it.
  await line('Tutorial prompt 1 shown', {timeout: s(120), failOn: 'Level Failed!', what: 'the jump prompt'});
  await phone.frames(10);
  const jumpShot = await shot('jump-prompt');
  const tapped = await phone.tap('JumpPrompt');
  await line('Tutorial prompt 1 answered', {timeout: s(15), failOn: 'Level Failed!', what: 'the tap on the jump prompt'});
  report('tutorial: jump prompt answered by a tap', `at (${tapped.x.toFixed(0)}, ${tapped.y.toFixed(0)}); ${jumpShot}`);

  // The steering prompt: the phone tilted to the right steers the ship onto the next platforms.
  await line('Tutorial prompt 2 shown', {timeout: s(120), failOn: 'Level Failed!', what: 'the steering prompt'});
  await phone.frames(10);
  const steerShot = await shot('steer-prompt');
  await phone.tilt(STEER_TILT);
  await line('Tutorial prompt 2 answered', {timeout: s(15), failOn: 'Level Failed!', what: 'the tilt on the steering prompt'});
  await phone.frames(Math.round(STEER_SECONDS * FRAMES_PER_SECOND));
  await phone.tilt(0);
  report('tutorial: steering prompt answered by a tilt', steerShot);

  await line('Level Cleared!', {timeout: s(120), failOn: 'Level Failed!', what: 'the end of the tutorial'});
  await panelIn('LevelClearedPanel/Card/Menu');
  report('tutorial cleared', await shot('tutorial-cleared'));

  await tapAndWait('LevelClearedPanel/Card/Menu', 'Scene loaded: Menu', 'the tutorial\'s Main Menu button');
  await phone.widget('PlayButton');
  report('menu', await shot('menu'));

  await tapAndWait('PlayButton', 'Scene loaded: LevelSelection', 'the menu\'s Play button');
  await openLevelPanel();
  const before = await locks();
  if (before[1] !== 'open' || before[2] !== 'locked') throw new Error(`a new player's levels: ${JSON.stringify(before)}`);
  report('level selection', `levels ${JSON.stringify(before)}; ${await shot('level-selection')}`);

  // 2. The autopilot flies the first level.
  await loadToMenu(`?autopilot&fixed-dt=${STEP}&seed=7`, 'reload with the autopilot');
  report('reload with ?autopilot: menu', await shot('autopilot-menu'));

  await tapAndWait('PlayButton', 'Scene loaded: LevelSelection', 'the menu\'s Play button');
  await openLevelPanel();
  report('level selection', await shot('autopilot-level-selection'));

  await tapAndWait('LevelPanel/Level1', 'Scene loaded: Gameplay2.0', 'the first level\'s button');
  await phone.frames(30);
  const syncsBefore = (await syncsSettled()).done;
  report('level 1 started', await shot('level-1'));

  const mid = await line('Level Cleared!', {timeout: s(300), failOn: 'Level Failed!', what: 'the autopilot\'s flight'});
  await line(/Unlocked next level: Galaxy 0, Level 1/, {timeout: s(10), what: 'the unlock of level 2'});
  await panelIn('LevelClearedPanel/Card/Levels');
  report('level 1 cleared by the autopilot', `${mid.text}; ${await shot('level-1-cleared')}`);

  await tapAndWait('LevelClearedPanel/Card/Levels', 'Scene loaded: LevelSelection', 'the cleared panel\'s Levels button');
  await openLevelPanel();
  const after = await locks();
  if (after[2] !== 'open') throw new Error(`after clearing level 1, level 2 is still locked: ${JSON.stringify(after)}`);
  report('level selection after the flight', `levels ${JSON.stringify(after)}; ${await shot('level-2-unlocked')}`);

  // What a reload finds is what reached IndexedDB: the game must have synced since the unlock
  // on its own (after the store's commit), and that sync must have landed.
  const synced = await syncsSettled();
  if (synced.done <= syncsBefore) {
    throw new Error('the game did not sync /data to IndexedDB after the level was cleared (Module.quorvelSync after the store\'s commit)');
  }

  // 3. A plain reload: the tutorial is not shown again and the unlock is still there.
  await loadToMenu('', 'plain reload');
  report('plain reload: straight to the menu', await shot('reload-menu'));

  await tapAndWait('PlayButton', 'Scene loaded: LevelSelection', 'the menu\'s Play button');
  await openLevelPanel();
  const kept = await locks();
  if (kept[1] !== 'open' || kept[2] !== 'open' || kept[3] !== 'locked') {
    throw new Error(`after a reload the levels read ${JSON.stringify(kept)}: the unlock of level 2 was lost`);
  }
  report('the unlock lasted the reload', `levels ${JSON.stringify(kept)}; ${await shot('reload-level-selection')}`);

  // 4. Without the network: the service worker alone starts the game. Any request it does not
  // answer fails, and the guard reports which.
  const worker = await phone.page.evaluate(() => !!navigator.serviceWorker?.controller);
  if (!worker) throw new Error('no service worker controls the page after three visits (is __BUILD_ID__ in sw.js stamped by the build?)');
  const cached = await phone.page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('quorvel-'));
    const files = [];
    for (const n of names) files.push(...(await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname));
    return {names, files};
  });
  if (cached.names.length !== 1) {
    throw new Error(`the service worker should keep exactly one build, it keeps ${JSON.stringify(cached.names)} ` +
                    '(an empty list: was __BUILD_ID__ in sw.js stamped by the build?)');
  }
  const servedBefore = server.served.length;
  await phone.page.setOfflineMode(true);
  await loadToMenu('', 'offline reload');
  const reached = server.served.slice(servedBefore).map(([status, url]) => `${status} ${url}`);
  if (reached.length) throw new Error(`offline, the page still reached the server: ${reached.join(', ')}`);
  report('offline reload: the service worker starts the game', `${cached.files.length} files in ${cached.names[0]}; ${await shot('offline-menu')}`);
  await phone.page.setOfflineMode(false);
}

let status = 0;
try {
  stepStarted = performance.now();
  console.log(`journey: ${buildDir} served at ${server.url}; screenshots in ${shotDir}`);
  await guard.race(journey());
} catch (e) {
  status = 1;
  if (!guard.failures.includes(e.message)) guard.failures.unshift(e.message);
  if (phone) await phone.screenshot(path.join(shotDir, 'failure.png')).catch(() => {});
} finally {
  if (phone) {
    const log = phone.console.lines.map((l) => `${l.t.toFixed(2).padStart(8)} ${l.type.padEnd(9)} ${l.text}`).join('\n');
    await writeFile(path.join(shotDir, 'console.log'), log + '\n');
  }
  await chromium.close();
  await server.close();
}
if (guard.failures.length) {
  status = 1;
  console.error(`\njourney FAILED after ${clock().trim()}:`);
  for (const f of [...new Set(guard.failures)]) console.error(`  - ${f}`);
  console.error(`the page's console is in ${path.join(shotDir, 'console.log')}`);
  if (phone) {
    console.error('its last lines:');
    for (const l of phone.console.lines.slice(-25)) console.error(`  ${l.type.padEnd(9)} ${l.text}`);
  }
} else {
  console.log(`\njourney passed in ${clock().trim()}`);
}
process.exit(status);
