// The page around one editor (moxedit.html, moxsolo.html): the cover that
// starts it on a click, the working directory in IndexedDB, one editing tab
// per directory, the text screen, the keys kept from the browser, and files
// in and out. The program itself is <body data-program>.js and .wasm.
'use strict';

(function () {
  const program = document.body.dataset.program;
  const DIR = '/tiles';
  const LOCK = 'mox-tiles';
  const COLS = 80;
  const ROWS = 25;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const textScreen = $('text');
  const note = $('note');

  // What the tests and the files panel read.
  const page = (window.moxPage = {
    state: 'cover', // cover, waiting, running, ended
    persisted: null,
    firstFrameMs: null,
  });

  // ---- The text screen: 80 columns, 25 rows, a cursor. ----
  let rows = [''];
  let column = 0;
  function showText() {
    textScreen.textContent = rows.join('\n');
  }
  function putText(text) {
    for (const ch of text) {
      let row = rows[rows.length - 1];
      if (column >= COLS) {
        rows.push('');
        row = '';
        column = 0;
      }
      row = row.padEnd(column, ' ');
      rows[rows.length - 1] = row.slice(0, column) + ch + row.slice(column + 1);
      column++;
    }
  }
  function newLine() {
    rows.push('');
    column = 0;
    while (rows.length > ROWS) rows.shift();
  }

  // ---- Whole-factor scaling of the 640x480 screen, crisp. ----
  // The page's bar lies over the top of the editor when giving it its own
  // height would cost a whole step of the scale (a 1080p screen's usual
  // window shows 2x so); it shows while the pointer is over it.
  // The key bar, when shown, takes its own rows below the editor.
  function fit() {
    const bar = document.querySelector('header');
    const keys = $('keybar');
    const height = window.innerHeight - (keys.hidden ? 0 : keys.offsetHeight);
    const scale = (h) => Math.max(1, Math.floor(Math.min(window.innerWidth / 640, h / 480)));
    document.body.classList.toggle('bar-over', scale(height) > scale(height - bar.offsetHeight));
    const k = scale(document.body.classList.contains('bar-over') ? height :
      height - bar.offsetHeight);
    for (const el of [canvas, textScreen, $('cover')]) {
      el.style.width = 640 * k + 'px';
      el.style.height = 480 * k + 'px';
    }
    textScreen.style.fontSize = (480 * k) / ROWS / 1.2 + 'px';
  }
  // The canvas keeps its 640x480 pixels and the page scales it: SDL's
  // browser driver would size it to its shown size at every resize, which
  // clears it (even at the same size) and costs four times the pixels at 2x.
  window.addEventListener('resize', (event) => {
    event.stopImmediatePropagation();
    fit();
  }, { capture: true });
  fit();
  page.fit = fit;

  // ---- Waiting: the program sleeps until input or its time bound. ----
  let wakeUp = null;
  let timer = 0;
  let frame = 0;
  // A wait without a bound means no tone is playing: the sound device
  // (SDL's script processor, fed silence while paused) sleeps with it.
  let audioAsleep = false;
  function audio() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function wake(value) {
    if (!wakeUp) return;
    if (audioAsleep) {
      audioAsleep = false;
      audio().resume();
    }
    const w = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    cancelAnimationFrame(frame);
    w(value);
  }
  // After the page's own handlers (SDL's among them) have run.
  const onInput = () => {
    if (wakeUp) setTimeout(() => wake(MoxAnswers.wait.inputCame), 0);
  };
  // Input the page hands the editor itself (the key bar).
  page.input = onInput;
  for (const type of ['keydown', 'keyup', 'keypress', 'mousemove', 'mousedown', 'mouseup', 'wheel',
    'focus', 'blur', 'resize', 'visibilitychange', 'touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, onInput, { capture: true, passive: true });
  }
  canvas.addEventListener('mouseleave', onInput);
  canvas.addEventListener('mouseenter', onInput);

  // ---- Keys: every key the editor uses reaches it, and not the browser. ----
  const keptKeys = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11',
    'F12', 'Escape', 'Enter', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
    'Home', 'End', 'PageUp', 'PageDown']);
  window.addEventListener('keydown', (event) => {
    if (page.state !== 'running' || !editorHasKeys()) return;
    // Printable keys keep their default, which is what types the text.
    if (keptKeys.has(event.key) || event.ctrlKey || event.altKey || event.metaKey) {
      event.preventDefault();
    }
  }, { capture: true });
  // The space scrolls the page and / and ' open the quick find, each as the
  // default of its keypress: kept from the browser there, so that the key's
  // text (which the keypress carries) still reaches the editor's prompts.
  const keptTexts = new Set([' ', '/', "'"]);
  window.addEventListener('keypress', (event) => {
    if (page.state === 'running' && editorHasKeys() && keptTexts.has(event.key)) {
      event.preventDefault();
    }
  }, { capture: true });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // SDL keeps the keypad's text from the page (it takes those keys for
  // navigation): passed on after SDL has seen the key, so the listener is
  // added once SDL's own are there.
  let keypadTextPassed = false;
  function passKeypadText() {
    if (keypadTextPassed) return;
    keypadTextPassed = true;
    window.addEventListener('keydown', (event) => {
      if (!event.code.startsWith('Numpad') || event.key.length !== 1) return;
      if (event.ctrlKey || event.altKey || event.metaKey || !event.defaultPrevented) return;
      Module._mox_web_text(event.key.charCodeAt(0));
      onInput();
    });
  }
  // The file name boxes of the files panel keep their keys.
  function editorHasKeys() {
    const active = document.activeElement;
    return !active || !['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON'].includes(active.tagName) ||
      active.type === 'file';
  }

  // ---- The directory in IndexedDB. ----
  let lost = false; // this tab no longer holds the directory
  let commits = Promise.resolve();
  let laterTimer = 0;
  let storageTrouble = false; // the last change was refused
  // A transaction that the browser aborts (a full quota aborts it rather
  // than failing a request) never calls IDBFS back: the abort ends the
  // commit instead.
  let abortCommit = null;
  const openTransaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const tx = openTransaction.apply(this, args);
    tx.addEventListener('abort', () => {
      if (abortCommit) abortCommit(tx.error || new Error('the transaction was aborted'));
    });
    return tx;
  };
  // A storage that does not answer at all (seen once the quota was lowered
  // under data already kept) fails the change rather than freezing the editor.
  const STORAGE_PATIENCE_MS = 15000;
  function syncfs(populate) {
    let timer = 0;
    return new Promise((resolve) => {
      abortCommit = resolve;
      timer = setTimeout(() => resolve(new Error('the browser\'s storage did not answer')),
        STORAGE_PATIENCE_MS);
      // A request fails before its transaction's abort tells why (a full
      // quota): the abort, when it comes, gives the answer.
      FS.syncfs(populate, (err) => (err ? setTimeout(() => resolve(err), 200) : resolve(null)));
    }).finally(() => {
      clearTimeout(timer);
      abortCommit = null;
    });
  }
  function answerFor(err) {
    if (!err) return MoxAnswers.commit.committed;
    const text = String((err && (err.name || err.message)) || err);
    console.warn('mox: the browser\'s storage refused a change:', err);
    return /quota/i.test(text) ? MoxAnswers.commit.storageFull : MoxAnswers.commit.storageFailed;
  }
  // One commit at a time, in the order the program made its changes.
  function commit() {
    const next = commits.then(async () => {
      if (lost) return MoxAnswers.commit.takenOver;
      const answer = answerFor(await syncfs(false));
      if (answer === MoxAnswers.commit.committed && storageTrouble) {
        storageTrouble = false;
        $('status').textContent = 'The browser\'s storage takes the changes again.';
      }
      if (answer !== MoxAnswers.commit.committed) storageTrouble = true;
      if (answer === MoxAnswers.commit.storageFull) {
        $('status').textContent = 'The browser\'s storage for this page is full: ' +
          'the last change was not kept. Download your files (Files) and make room.';
      } else if (answer !== MoxAnswers.commit.committed) {
        $('status').textContent = 'The browser\'s storage refused the last change.';
      }
      return answer;
    });
    commits = next.then(() => {}, () => {});
    return next;
  }

  // ---- One editing tab per directory. ----
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(LOCK) : null;
  let releaseLock = null;
  let farewellNote = '';
  if (channel) {
    channel.onmessage = (event) => {
      if (event.data === 'release' && page.state === 'running') {
        farewellNote = 'Another tab has taken these tiles over.';
        quit();
      }
    };
  }
  function quit() {
    if (Module._mox_web_quit) Module._mox_web_quit();
    wake(MoxAnswers.wait.inputCame);
  }
  // Holds the lock until the program has ended and its last change is kept.
  function hold(lock) {
    return new Promise((resolve) => {
      releaseLock = resolve;
    }).then(() => lock);
  }
  function acquire() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) {
          resolve(false);
          return null;
        }
        resolve(true);
        return hold(lock);
      }).catch(stolen);
    });
  }
  // The lock taken from this tab (another one stole it): no more writes.
  function stolen() {
    if (page.state !== 'running') return;
    lost = true;
    farewellNote = 'Another tab has taken these tiles over.';
    quit();
  }
  function takeOver() {
    note.textContent = 'Asking the other tab to end...';
    if (channel) channel.postMessage('release');
    return new Promise((resolve) => {
      let granted = false;
      const grant = (lock) => {
        granted = true;
        resolve();
        return hold(lock);
      };
      navigator.locks.request(LOCK, grant).catch(stolen);
      // A tab that does not answer (frozen, or of an older page) loses it.
      setTimeout(() => {
        if (!granted) navigator.locks.request(LOCK, { steal: true }, grant).catch(stolen);
      }, 10000);
    });
  }
  // A tab whose lock was taken stops writing at once.
  function watchLock() {
    if (!navigator.locks) return;
    const check = () => navigator.locks.query().then((state) => {
      if (page.state !== 'running' || !releaseLock) return;
      const held = state.held.some((l) => l.name === LOCK);
      if (!held) {
        lost = true;
        farewellNote = 'Another tab has taken these tiles over.';
        quit();
      }
    });
    window.addEventListener('focus', check);
    document.addEventListener('visibilitychange', check);
  }

  // ---- Start and end. ----
  const runtimeReady = new Promise((resolve) => {
    window.Module = {
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: resolve,
      moxPage: {
        wait(timeoutMs, w) {
          wakeUp = w;
          if (timeoutMs >= 0 && !document.hidden) {
            // The editor's timed waits last a frame at most (its next
            // frame, or the passes owed meanwhile): the browser's own frame
            // ends them, so the passes and the present run in the frame that
            // shows them, without a task of their own. The first frame at or
            // after the bound, in the whole milliseconds the editor counts:
            // earlier it would find no frame of its own due.
            const due = Math.floor(performance.now()) + timeoutMs;
            const tick = () => {
              if (performance.now() >= due) wake(MoxAnswers.wait.timedOut);
              else frame = requestAnimationFrame(tick);
            };
            frame = requestAnimationFrame(tick);
          } else if (timeoutMs >= 0) {
            // A hidden page has no frames (it wakes when shown again).
            timer = setTimeout(() => wake(MoxAnswers.wait.timedOut), timeoutMs);
          } else if (audio() && audio().state === 'running') {
            audioAsleep = true;
            audio().suspend();
          }
        },
        presented() {
          if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
        },
        commit: (dir) => commit(dir),
        // The first change waiting sets the time; later ones go with it.
        commitLater(dir, delayMs) {
          if (laterTimer) return;
          laterTimer = setTimeout(() => {
            laterTimer = 0;
            commit(dir);
          }, delayMs);
        },
        graphics(on) {
          passKeypadText();
          canvas.hidden = !on;
          textScreen.hidden = on;
          if (on) canvas.focus();
        },
        textClear() {
          rows = [''];
          column = 0;
          showText();
        },
        text(text, lineEnd) {
          putText(text);
          if (lineEnd) newLine();
          showText();
        },
        textColumnOne() {
          column = 0;
        },
      },
      onAbort: (what) => {
        newLine();
        putText('The editor stopped: ' + what);
        ended();
      },
      // The window's size is the canvas's own; the page scales it.
      preRun: [() => {
        ENV.MOX_SCALE = '1';
      }],
    };
    const script = document.createElement('script');
    script.src = program + '.js';
    document.body.appendChild(script);
  });

  async function ended() {
    if (page.state === 'ended') return;
    page.state = 'ended';
    canvas.hidden = true;
    textScreen.hidden = false;
    // What the editor wrote last (the recovery file, a later write) is
    // kept now; after that this tab writes nothing more: a sync from a tab
    // without the lock would take back what the next tab keeps.
    clearTimeout(laterTimer);
    laterTimer = 0;
    await commit();
    lost = true;
    if (releaseLock) releaseLock();
    releaseLock = null;
    if (farewellNote) {
      newLine();
      putText(farewellNote);
      newLine();
      showText();
    }
    $('farewell').hidden = false;
    $('again').focus();
    window.moxFiles.refresh();
  }

  async function start() {
    $('start').disabled = true;
    page.state = 'waiting';
    if (navigator.storage && navigator.storage.persist) {
      page.persisted = await navigator.storage.persist().catch(() => false);
    }
    if (!(await acquire())) {
      note.textContent = 'These tiles are being edited in another tab. ' +
        'Only one tab edits them at a time, so that no save is lost.';
      $('takeover').hidden = false;
      $('start').hidden = true;
      await new Promise((resolve) => {
        $('takeover').onclick = () => {
          $('takeover').disabled = true;
          takeOver().then(resolve);
        };
      });
    }
    note.textContent = '';
    await storage.opened;
    await changing;
    // Read again under the lock: another tab may have written since.
    const err = await syncfs(true);
    if (err) note.textContent = 'The browser\'s storage could not be read: ' + err;
    if (!FS.analyzePath(DIR + '/palettes.dat').exists) {
      const reply = await fetch('palettes.dat');
      FS.writeFile(DIR + '/palettes.dat', new Uint8Array(await reply.arrayBuffer()));
      await commit();
    }
    const tidy = window.moxFiles.tidyBeforeStart();
    if (tidy) {
      tidy(window.moxFiles.journal());
      await commit();
    }
    FS.chdir(DIR);
    if (page.persisted === false) {
      $('status').textContent = 'The browser keeps these tiles only as long as it has room: ' +
        'download them now and then (Files).';
    }
    $('cover').hidden = true;
    page.state = 'running';
    watchLock();
    canvas.focus();
    // main(1, {program}), awaited: it returns when the editor has ended.
    const argv = Module._malloc(8);
    Module.HEAP32[argv >> 2] = Module.allocateUTF8(program);
    Module.HEAP32[(argv >> 2) + 1] = 0;
    Module.ccall('main', 'number', ['number', 'number'], [1, argv], { async: true })
      .then((status) => ended(status), (err) => {
        newLine();
        putText('The editor stopped: ' + err);
        ended(1);
      });
  }

  // A tab closed while the editor runs: what it has written so far (the
  // recovery file of the unsaved slots among it) goes to the storage.
  window.addEventListener('pagehide', () => {
    if (page.state === 'running' && !lost) FS.syncfs(false, () => {});
  });

  // ---- The directory for the files panel, before, during and after a run. ----
  let changing = Promise.resolve();
  const storage = (window.moxStorage = {
    DIR,
    ready: false,
    // The directory mounted and read as it is in the storage.
    opened: runtimeReady.then(async () => {
      FS.mkdir(DIR);
      FS.mount(FS.filesystems.IDBFS, {}, DIR);
      const err = await syncfs(true);
      if (err) $('status').textContent = 'The browser\'s storage could not be read: ' + err;
      storage.ready = true;
      for (const id of ['upload-button', 'zip']) $(id).disabled = false;
      window.moxFiles.refresh();
    }),
    // A tab that does not edit reads the storage again for the newest view.
    async read() {
      await storage.opened;
      if (page.state !== 'running') await changing.then(() => syncfs(true));
    },
    // Runs `make(journal)` on the directory and keeps the change in the
    // storage: while the editor runs, between two of its steps, as its own
    // writes are kept; otherwise under the directory's lock, which a tab
    // that edits holds. A refused change is taken back. Resolves to
    // {answer, result}: answer 0 when kept, a commit's answer or a word.
    async change(make, journal) {
      await storage.opened;
      if (page.state === 'waiting') return { answer: 'starting' };
      if (page.state === 'running') {
        if (lost) return { answer: 'lost' };
        const j = journal();
        const result = make(j);
        if (j.empty()) return { answer: MoxAnswers.commit.committed, result };
        const answer = await commit();
        if (answer !== MoxAnswers.commit.committed) {
          j.undo();
          await commit();
        }
        return { answer, result };
      }
      const run = async () => {
        const err = await syncfs(true);
        if (err) return { answer: answerFor(err) };
        const j = journal();
        const result = make(j);
        if (j.empty()) return { answer: MoxAnswers.commit.committed, result };
        const answer = answerFor(await syncfs(false));
        if (answer !== MoxAnswers.commit.committed) {
          j.undo();
          await syncfs(false);
        }
        return { answer, result };
      };
      const next = changing.then(() => (navigator.locks ? navigator.locks.request(LOCK,
        { ifAvailable: true }, (lock) => (lock ? run() : { answer: 'elsewhere' })) : run()));
      changing = next.catch(() => {});
      return next;
    },
  });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  });
  // The header's buttons hand the keys back to the editor.
  for (const id of ['files-toggle', 'upload-button', 'zip', 'keys-toggle', 'fullscreen']) {
    $(id).addEventListener('click', () => {
      if (page.state === 'running') canvas.focus();
    });
  }

  $('start').addEventListener('click', start);
  $('again').addEventListener('click', () => location.reload());
})();
