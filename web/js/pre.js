// Runs inside quorvel.js before the runtime starts. The game keeps its saved files (preference
// store, records, the analytics outbox) under /data; in the browser that folder is IndexedDB,
// copied into memory before main() runs and copied back whenever the game says it committed.

Module.preRun = [].concat(Module.preRun || []);

// False until /data has been read back: writing it out before then would wipe what is stored.
var quorvelPersisting = false;

Module.preRun.push(function () {
  FS.mkdirTree('/data');
  if (typeof indexedDB === 'undefined' || !indexedDB || typeof IDBFS === 'undefined') {
    console.warn('Quorvel: IndexedDB is unavailable; progress lasts only until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('quorvel-saved-files');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('Quorvel: saved progress could not be read (' + err + '); this visit keeps it in memory only');
    } else {
      quorvelPersisting = true;
    }
    removeRunDependency('quorvel-saved-files');
  });
});

// Persists /data. Calls during a sync fold into one more sync after it. The promise says
// whether the files as they were at the call reached IndexedDB.
var quorvelSyncing = false;
var quorvelNextSync = null;
var quorvelSyncsDone = 0;
function quorvelStartSync() {
  quorvelSyncing = true;
  return new Promise(function (resolve) {
    FS.syncfs(false, function (err) {
      if (err) console.warn('Quorvel: progress could not be saved (' + err + ')');
      quorvelSyncing = false;
      ++quorvelSyncsDone;
      resolve(!err);
      var next = quorvelNextSync;
      quorvelNextSync = null;
      if (next) quorvelStartSync().then(next.resolve);
    });
  });
}
Module.quorvelSync = function () {
  if (!quorvelPersisting) return Promise.resolve(false);
  if (!quorvelSyncing) return quorvelStartSync();
  if (!quorvelNextSync) {
    var next = {};
    next.promise = new Promise(function (resolve) { next.resolve = resolve; });
    quorvelNextSync = next;
  }
  return quorvelNextSync.promise;
};
// For tests: how many syncs have finished, and whether one is under way or waiting.
Module.quorvelSyncState = function () {
  return {done: quorvelSyncsDone, busy: quorvelSyncing || !!quorvelNextSync, persisting: quorvelPersisting};
};

// A hidden page may never come back (a phone drops it without another event): the game
// commits what it holds, which syncs; before the game runs there is nothing of its to commit.
function quorvelPageHidden() {
  if (runtimeInitialized && !ABORT && Module._quorvel_page_hidden) Module._quorvel_page_hidden();
  else Module.quorvelSync();
}
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') quorvelPageHidden();
});
window.addEventListener('pagehide', quorvelPageHidden);

// Where a widget (an object name or a path such as "LevelPanel/Level2/Locked") is on the
// canvas, in CSS pixels from its top-left corner; null when no such widget is showing.
Module.quorvelWidgetRect = function (name) {
  if (!runtimeInitialized || ABORT) return null;
  var p = Module.ccall('quorvel_widget_rect', 'number', ['string'], [name]);
  if (!p) return null;
  return {x: HEAPF32[p >> 2], y: HEAPF32[(p >> 2) + 1], w: HEAPF32[(p >> 2) + 2], h: HEAPF32[(p >> 2) + 3]};
};
