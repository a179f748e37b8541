// The web backend's calls into the page (an emscripten JS library, linked with --js-library). The page's
// own side (loading screen, saves folder, first tap) is app/web/pre.js and app/web/index.html.
mergeInto(LibraryManager.library, {
  // SDL's sound resumes the page's audio context at the first tap and calls back through dynCall.
  tf_web_in_page__deps: ['$autoResumeAudioContext', '$dynCall'],
  tf_web_in_page: function () {
    return typeof window !== 'undefined' && typeof document !== 'undefined' ? 1 : 0;
  },
  tf_web_show_game: function () {
    if (Module['tfShowGame']) Module['tfShowGame']();
  },
  tf_web_stopped: function (message) {
    if (Module['tfStopped']) Module['tfStopped'](UTF8ToString(message));
  },
  tf_web_download: function (path, name) {
    try {
      var bytes = FS.readFile(UTF8ToString(path));
      var url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      var a = document.createElement('a');
      a.href = url;
      a.download = UTF8ToString(name);
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
      return 1;
    } catch (e) {
      err('download of ' + UTF8ToString(path) + ' failed: ' + e);
      return 0;
    }
  },
  tf_web_write_back: function () {
    if (Module['tfWriteBack']) Module['tfWriteBack']();
  },
});
