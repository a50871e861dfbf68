// Runs before the game in the page (emcc --pre-js): the game's data folder, where it keeps the
// best distance, lives in the browser's storage for the page (IndexedDB, through emscripten's
// IDBFS). It is mounted and filled before main runs, so the game reads it as a desktop game reads
// its folder; the game hands its writes back to the storage itself (persistUserData). Without
// that storage (a browser may refuse it) the folder is empty, and a save says it is not kept.
Module.preRun = [].concat(Module.preRun || [], function () {
  var folder = "/cliffhop-data";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("cliffhop-data");
  FS.syncfs(true, function (error) {
    if (error) console.warn("CliffHop: the browser's storage could not be read (" + error + ")");
    removeRunDependency("cliffhop-data");
  });
});
