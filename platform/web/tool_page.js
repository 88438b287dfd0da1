// The page's side for moxtool in the browser: the command runs on a copy of
// the directory, and the page keeps what it changed once it has ended, so
// each storage step returns at once.
mergeInto(LibraryManager.library, {
  mox_page_commit: function (path) {
    return 0; // MoxAnswers.commit.committed
  },
  mox_page_commit_later: function (path, delay_ms) {},
});
