// Runs inside the game's module before the game starts: keeps the save folder in IndexedDB and
// starts the game only once it is loaded. Module.linkloopSaves tells the game how that went.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var saves = {
    loaded: false,    // the folder came from IndexedDB: writes go back to it
    fault: "",        // why the folder could not be loaded
    otherTab: false,  // another tab of this browser holds the game: this one never writes
    failed: "",       // why the last write did not land ("" once one has)
    failures: 0,      // writes failed in a row
    writing: false, again: false, written: 0,
  };
  Module.linkloopSaves = saves;
  var kFolder = "/saves";
  var current = null;  // the write under way: { error, finish }
  var retry = 0;

  function describe(err) {
    return String(err && (err.name && err.message ? err.name + ": " + err.message : err.message || err) || "unknown");
  }
  // Writes the folder back; a write asked for while one runs follows it, so none overlap and the
  // last state always lands. A write that fails (the storage full, the transaction aborted, the
  // storage gone) is said in the console and tried again, the whole folder each time.
  saves.persist = function () {
    if (!saves.loaded || saves.otherTab) return;
    if (saves.writing) { saves.again = true; return; }
    if (retry) { clearTimeout(retry); retry = 0; }
    saves.writing = true;
    var write = { error: null, done: false };
    // A write that never ends (an abort the storage does not report to the writer) counts as failed.
    var watchdog = setTimeout(function () { finish(new Error("the write did not finish within 10 s")); }, 10000);
    function finish(err) {
      if (write.done) return;
      write.done = true;
      clearTimeout(watchdog);
      if (current === write) current = null;
      saves.writing = false;
      err = err || write.error;
      if (err) {
        saves.failed = describe(err);
        saves.failures++;
        var wait = Math.min(30, Math.pow(2, saves.failures - 1));
        console.log("settings: could not write the saves to the browser's storage (" + saves.failed +
                    "); trying again in " + wait + " s");
        saves.again = false;
        retry = setTimeout(function () { retry = 0; saves.persist(); }, wait * 1000);
        return;
      }
      if (saves.failed) console.log("settings: the saves are written to the browser's storage again");
      saves.failed = "";
      saves.failures = 0;
      saves.written++;
      if (saves.again) { saves.again = false; saves.persist(); }
    }
    write.finish = finish;
    current = write;
    try {
      FS.syncfs(false, finish);
    } catch (e) {
      finish(e);
    }
  };
  // The quick copy: everything the store holds, written to local storage in the same turn as each
  // flush. A browser closed at once keeps it even when IndexedDB's write had no time to land; the
  // next start takes it when it is newer than the folder.
  var kCopy = "linkloop-saves-copy";
  var copyFault = "";
  saves.writes = function () { return saves.loaded && !saves.otherTab; };
  saves.writeCopy = function (text) {
    if (!saves.writes()) return;
    try {
      localStorage.setItem(kCopy, text);
      copyFault = "";
    } catch (e) {
      if (copyFault) return;
      copyFault = describe(e);
      console.log("settings: the quick copy of the saves cannot be kept in the browser's local storage (" +
                  copyFault + "); a browser closed right after a change may lose it");
    }
  };
  saves.readCopy = function () {
    try {
      return localStorage.getItem(kCopy);
    } catch (e) {
      return null;
    }
  };
  saves.busy = function () { return saves.writing || saves.again || retry !== 0; };
  // True while what is set reaches the browser's storage.
  saves.keeping = function () { return saves.loaded && !saves.otherTab && !saves.failed; };

  // The storage reports some failures only to the database: an error of one of the write's
  // requests (seen first, before the writer's own handler takes it as done) and an abort of the
  // transaction as a whole (a full quota). A closed database is opened again by the next write.
  function watch(db) {
    if (!db || db.linkloopWatched) return;
    db.linkloopWatched = true;
    db.addEventListener("error", function (e) {
      if (current) current.error = e.target && e.target.error || new Error("a write failed");
    }, true);
    db.addEventListener("abort", function (e) {
      if (current) current.finish(e.target && e.target.error || new Error("the write was aborted"));
    });
    db.addEventListener("close", function () {
      console.log("settings: the browser closed its storage; the next write opens it again");
      if (IDBFS.dbs[kFolder] === db) delete IDBFS.dbs[kFolder];
      if (current) current.finish(new Error("the storage was closed"));
    });
  }
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (err, db) {
      if (!err) watch(db);
      callback(err, db);
    });
  };

  FS.mkdir(kFolder);
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
    FS.mount(IDBFS, {}, kFolder);
  } catch (e) {
    saves.fault = String(e && e.message || e);
    return;
  }
  addRunDependency("linkloop-saves");
  var loading = false;
  function load() {
    if (loading) return;
    loading = true;
    FS.syncfs(true, function (err) {
      if (err) saves.fault = String(err && err.message || err);
      else saves.loaded = true;
      removeRunDependency("linkloop-saves");
    });
  }
  // One game per browser: the first tab holds the lock as long as it lives; a later tab reads the
  // saves but never writes them, so the two never overwrite each other's progress.
  if (!navigator.locks) return load();
  navigator.locks.request("linkloop-game", { ifAvailable: true }, function (lock) {
    if (!lock) {
      saves.otherTab = true;
      console.log("settings: the game is open in another tab; progress made in this tab is not saved");
    }
    load();
    return lock ? new Promise(function () {}) : null;
  }).catch(function (e) {
    console.log("settings: cannot tell whether the game is open in another tab (" + describe(e) + ")");
    load();
  });
});
