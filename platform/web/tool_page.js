// The page's side for moxtool in the browser: the command runs on a copy of
// the directory, and the page keeps what it changed once it has ended, so
// each storage step returns at once. The browser starts no other programs
// (git) and keeps no disk to sync.
mergeInto(LibraryManager.library, {
  mox_page_commit: function (path) {
    return 0; // MoxAnswers.commit.committed
  },
  mox_page_commit_later: function (path, delay_ms) {},
  posix_spawnp: function (pid, file, actions, attrs, argv, envp) {
    return {{{ cDefine('ENOSYS') }}};
  },
  syncfs: function (fd) {
    return 0;
  },
});
