// What emscripten's C library leaves out and the shared code calls, for
// the programs built for the browser (and their tests under node): no
// other programs start there (git), and no disk is there to sync (the page
// keeps the directory in the browser's storage at its own steps).
mergeInto(LibraryManager.library, {
  posix_spawnp: function (pid, file, actions, attrs, argv, envp) {
    return {{{ cDefine('ENOSYS') }}};
  },
  syncfs: function (fd) {
    return 0;
  },
});
