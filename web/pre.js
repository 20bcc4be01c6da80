// Runs inside the game's module before the game starts: keeps the save folder in IndexedDB and
// starts the game only once it is loaded. Module.linkloopSaves tells the game how that went.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // #software: SDL's software renderer into a 2D canvas instead of WebGL, for comparing the two.
  if (location.hash === "#software") ENV.SDL_RENDER_DRIVER = "software";
  var saves = { loaded: false, fault: "", writing: false, again: false, written: 0 };
  Module.linkloopSaves = saves;
  // Writes the folder back; a write asked for while one runs follows it, so none overlap and the
  // last state always lands.
  saves.persist = function () {
    if (!saves.loaded) return;
    if (saves.writing) { saves.again = true; return; }
    saves.writing = true;
    FS.syncfs(false, function (err) {
      saves.writing = false;
      if (err) console.log("settings: could not write the saves to the browser's storage: " + err);
      else saves.written++;
      if (saves.again) { saves.again = false; saves.persist(); }
    });
  };
  saves.busy = function () { return saves.writing || saves.again; };
  FS.mkdir("/saves");
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
    FS.mount(IDBFS, {}, "/saves");
  } catch (e) {
    saves.fault = String(e && e.message || e);
    return;
  }
  addRunDependency("linkloop-saves");
  FS.syncfs(true, function (err) {
    if (err) saves.fault = String(err && err.message || err);
    else saves.loaded = true;
    removeRunDependency("linkloop-saves");
  });
});
