// The C++ side's calls into the page (platform/web/page.h). The page itself
// (web/mox.js) provides Module.moxPage; these only pass the calls on, and
// the two that wait set the program's stack aside while the browser runs.
// Their answers are named in web/codes.js (MoxAnswers), which the page
// loads first.
mergeInto(LibraryManager.library, {
  // fsync. Emscripten's own stores the whole mounted directory in the
  // browser's storage, at once and past the page: in the middle of a
  // replacement that stored its temporary file, and from a tab that no
  // longer holds the directory. The page stores it after every completed
  // write instead (mox_page_commit), so a sync has nothing to do.
  fd_sync: function (fd) {
    var noError = 0;
    return noError;
  },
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
        wakeUp(MoxAnswers.commit.storageFailed); // a failure the page could not name
      });
    });
  },
  mox_page_present: function (pixels, pitch, width, height, rects, count) {
    var canvas = Module.canvas;
    var p = Module.moxPresent || (Module.moxPresent = {});
    if (p.canvas !== canvas) {
      p.canvas = canvas;
      p.ctx = canvas.getContext('2d');
      p.image = null;
      // Setting a canvas's size (SDL does at a resize, even to the size it
      // has) clears it, and only changed rectangles come after: the whole
      // picture, kept in p.image, is put back at once.
      new MutationObserver(function () {
        if (p.image && canvas.width === p.image.width && canvas.height === p.image.height) {
          p.ctx.putImageData(p.image, 0, 0);
        }
      }).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
    }
    if (!p.image || p.image.width !== width || p.image.height !== height) {
      p.image = p.ctx.createImageData(width, height);
    }
    var data = p.image.data;
    for (var i = 0; i < count; i++) {
      var r = (rects >> 2) + 4 * i;
      var x = Math.max(0, HEAP32[r]);
      var y = Math.max(0, HEAP32[r + 1]);
      var w = Math.min(width, HEAP32[r] + HEAP32[r + 2]) - x;
      var h = Math.min(height, HEAP32[r + 1] + HEAP32[r + 3]) - y;
      if (w <= 0 || h <= 0) continue;
      for (var row = y; row < y + h; row++) {
        var src = pixels + row * pitch + x * 4;
        var dst = (row * width + x) * 4;
        data.set(HEAPU8.subarray(src, src + w * 4), dst);
        for (var a = dst + 3; a < dst + w * 4; a += 4) data[a] = 255;
      }
      p.ctx.putImageData(p.image, 0, 0, x, y, w, h);
    }
    if (Module.moxPage.presented) Module.moxPage.presented();
  },
  mox_page_commit_later: function (path, delay_ms) {
    Module.moxPage.commitLater(UTF8ToString(path), delay_ms);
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
