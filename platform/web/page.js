// The C++ side's calls into the page (platform/web/page.h). The page itself
// (web/mox.js) provides Module.moxPage; these only pass the calls on, and
// the two that wait set the program's stack aside while the browser runs.
mergeInto(LibraryManager.library, {
  // SDL's browser audio calls these two, which nothing else names: the
  // wait, there in every program, keeps them.
  mox_page_wait__deps: ['$autoResumeAudioContext', '$dynCall'],
  mox_page_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.moxPage.wait(timeout_ms, wakeUp);
    });
  },
  mox_page_commit: function (path) {
    var dir = UTF8ToString(path);
    return Asyncify.handleSleep(function (wakeUp) {
      Module.moxPage.commit(dir).then(wakeUp, function () {
        wakeUp(3); // a failure the page could not name
      });
    });
  },
  mox_page_graphics: function (on) {
    Module.moxPage.graphics(on !== 0);
  },
  mox_page_text_clear: function () {
    Module.moxPage.textClear();
  },
  mox_page_text: function (text, line_end) {
    Module.moxPage.text(UTF8ToString(text), line_end !== 0);
  },
  mox_page_text_column_one: function () {
    Module.moxPage.textColumnOne();
  },
});
