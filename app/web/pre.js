// Runs before the program, in the page and under node. In the page: the saves folder from the browser's
// storage, the command line from the address's query, the write-back of saves. Under node: the host's
// folders at their own paths, so the command line's paths mean what they mean natively.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['TF_DATA_DIR'] = '/trenchfront/data';
  if (ENVIRONMENT_IS_NODE) {
    var fs = require('fs');
    // /usr stays the program's own: the fonts are packed there.
    var skip = ['dev', 'proc', 'sys', 'usr', 'trenchfront'];
    fs.readdirSync('/').forEach(function (name) {
      if (skip.indexOf(name) >= 0) return;
      var path = '/' + name;
      try {
        if (!fs.statSync(path).isDirectory()) return;
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
        FS.mount(NODEFS, { root: path }, path);
      } catch (e) {
        // a folder node cannot read stays out
      }
    });
    ['HOME', 'XDG_DATA_HOME', 'TMPDIR', 'TF_DATA_DIR'].forEach(function (v) {
      if (process.env[v]) ENV[v] = process.env[v];
    });
    FS.chdir(process.cwd());
    return;
  }
  // The saves: IndexedDB behind /saves, loaded before the program opens its store.
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  ENV['XDG_DATA_HOME'] = '/saves';
  addRunDependency('tf-saves');
  FS.syncfs(true, function (e) {
    if (e) Module['printErr']('the saved games could not be loaded from the browser: ' + e);
    removeRunDependency('tf-saves');
  });
});

// Writes the saves folder back to IndexedDB; one write-back at a time, one more if asked while it ran.
(function () {
  var running = false, again = false;
  function writeBack() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (e) {
      running = false;
      Module['tfWriteBacks'] = (Module['tfWriteBacks'] || 0) + 1;
      if (e) Module['printErr']('the game could not be saved in the browser: ' + e);
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  Module['tfWriteBack'] = writeBack;
  Module['tfWriteBackIdle'] = function () { return !running && !again; };
})();
