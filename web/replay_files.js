// Runs inside the game's module: Module.linkloopReplayFiles() gives the replays the game keeps in
// the browser (the save folder's replays/), as { name: text }, so that a replay played in the page
// can be taken out of it and checked elsewhere (scripts/web-replays does, with the desktop tool).
Module.linkloopReplayFiles = function () {
  var folder = "/saves/replays", files = {};
  var names = [];
  try { names = FS.readdir(folder); } catch (e) { return files; }
  names.forEach(function (name) {
    if (/\.json$/.test(name)) files[name] = FS.readFile(folder + "/" + name, { encoding: "utf8" });
  });
  return files;
};
