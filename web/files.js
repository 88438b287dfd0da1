// The files panel: the working directory as a gallery of its tiles, each
// in its own palette, then the other files; files in (upload, drop) and out
// (downloads, the zip), and a tile's actions. It reads the directory
// through window.moxStorage (mox.js), before, during and after a run.
'use strict';

(function () {
  const F = window.moxFormats;
  const storage = window.moxStorage;
  const DIR = storage.DIR;
  const CATALOGUE = 'moxidx.dat';
  const LIBRARY = 'palettes.dat';
  const VERSIONS = '.mox-versions';
  const $ = (id) => document.getElementById(id);
  const status = (text) => {
    $('status').textContent = text;
  };

  // ---- The directory in the page's memory (emscripten's FS). ----
  const path = (name) => DIR + '/' + name;
  const exists = (name) => FS.analyzePath(path(name)).exists;
  const read = (name) => FS.readFile(path(name));
  function readOr(name, fallback) {
    return exists(name) ? read(name) : fallback;
  }
  // Every file under `dir`, its name relative to the directory.
  function walk(dir = DIR) {
    const out = [];
    for (const entry of FS.readdir(dir)) {
      if (entry === '.' || entry === '..') continue;
      const full = dir + '/' + entry;
      const stat = FS.stat(full);
      if (FS.isDir(stat.mode)) out.push(...walk(full));
      else if (FS.isFile(stat.mode)) out.push({ name: full.slice(DIR.length + 1), size: stat.size });
    }
    return out;
  }
  // A complete file: no part of a replacement in progress.
  const complete = (f) => !f.name.split('/').some(F.isTemporary);

  function catalogue() {
    return F.readCatalogue(readOr(CATALOGUE, new Uint8Array(0)));
  }
  // The file of a tile name in any case of its ".mox", as the editors find it.
  function tileFile(name) {
    return tileFileFinder()(name);
  }

  // The tile file of any name from one look at the directory: the first
  // entry whose name matches ignoring case.
  function tileFileFinder() {
    const byName = new Map();
    for (const f of FS.readdir(DIR)) {
      const key = f.toLowerCase();
      if (!byName.has(key)) byName.set(key, f);
    }
    return (name) => byName.get((name + '.mox').toLowerCase()) || null;
  }

  // What the directory holds, for the panel.
  // Until the first start copies it in, tiles are drawn in the default library.
  let defaultLibrary = new Uint8Array(0);
  fetch(LIBRARY).then((r) => (r.ok ? r.arrayBuffer() : null)).then((b) => {
    if (b) defaultLibrary = new Uint8Array(b);
    refresh();
  }, () => {});

  function survey() {
    const records = catalogue();
    const library = readOr(LIBRARY, defaultLibrary);
    const listed = new Set(records.map((r) => r.name));
    const top = walk().filter((f) => !f.name.includes('/') && !f.name.startsWith('.'));
    const tiles = [];
    const seen = new Set();
    const fileOf = tileFileFinder();
    for (const r of records) {
      const file = fileOf(r.name);
      if (!file || seen.has(r.name)) continue;
      seen.add(r.name);
      tiles.push({ name: r.name, file, palette: r.palette });
    }
    const loose = [];
    const pictures = [];
    const others = [];
    for (const f of top) {
      const name = F.tileNameOfFile(f.name);
      if (name && !listed.has(name)) loose.push({ name, file: f.name, palette: 1 });
      else if (name) continue;
      else if (/\.gif$/i.test(f.name)) pictures.push(f);
      else others.push(f);
    }
    return { tiles, loose, pictures, others, library };
  }

  // ---- Changes, each kept in the storage (or taken back) as a whole. ----
  // A change records what it does, so that a change the storage refused
  // can be taken back in the page's memory too.
  function journal() {
    const before = [];
    const remember = (name) => {
      if (!before.some((b) => b.name === name)) before.push({ name, bytes: readOr(name, null) });
    };
    const makeFolders = (name) => {
      let dir = DIR;
      for (const part of name.split('/').slice(0, -1)) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
    };
    return {
      write(name, bytes) {
        remember(name);
        makeFolders(name);
        FS.writeFile(path(name), bytes);
      },
      remove(name) {
        remember(name);
        if (exists(name)) FS.unlink(path(name));
      },
      empty: () => before.length === 0,
      undo() {
        for (const b of before.reverse()) {
          if (b.bytes) FS.writeFile(path(b.name), b.bytes);
          else if (exists(b.name)) FS.unlink(path(b.name));
        }
      },
    };
  }
  const REFUSED = {
    elsewhere: 'These tiles are being edited in another tab: make the change there.',
    starting: 'The editor is starting: try again in a moment.',
    lost: 'Another tab has taken these tiles over: make the change there.',
  };
  // Runs `make(journal)`; returns whether the change is kept.
  async function change(make, done) {
    const outcome = await storage.change(make, journal);
    if (outcome.answer === MoxAnswers.commit.committed) {
      if (done) status(done(outcome.result));
    } else {
      status(REFUSED[outcome.answer] || (outcome.answer === MoxAnswers.commit.storageFull ?
        'Not kept: the browser\'s storage is full.' : 'Not kept: the browser\'s storage refused it.'));
    }
    files.refresh();
    return outcome.answer === MoxAnswers.commit.committed;
  }

  // The old file goes into the versions folder, as every replacement keeps it.
  let lastStamp = '';
  function keepVersion(j, file) {
    if (!exists(file)) return;
    let stamp = F.versionStamp(new Date());
    for (let n = 2; stamp <= lastStamp || exists(`${VERSIONS}/${file}/${stamp}`); n++) {
      stamp = F.versionStamp(new Date(), n);
    }
    lastStamp = stamp;
    j.write(`${VERSIONS}/${file}/${stamp}`, read(file));
  }
  // The catalogue with `name` set to `palette` (in place when listed), or
  // without it (palette null).
  function setRecord(j, name, palette, newName) {
    let records = catalogue();
    const at = records.findIndex((r) => r.name === name);
    if (palette === null) records = records.filter((r) => r.name !== name);
    else if (at >= 0) records[at] = { name: newName || name, palette };
    else records.push({ name, palette });
    j.write(CATALOGUE, F.writeCatalogue(records));
  }

  // ---- Files in. ----
  // The palette of new tiles, as `moxtool add --palette` takes it: 1 when
  // the answer is left empty, null when the question is cancelled.
  function askPalette(names) {
    let question = `The palette ${names.join(', ')} ${names.length === 1 ? 'was' : 'were'} ` +
      'drawn in (1 to 100):';
    for (;;) {
      const answer = window.prompt(question, '1');
      if (answer === null) return null;
      if (answer.trim() === '') return 1;
      const n = F.paletteNumber(answer);
      if (n !== null) return n;
      question = `"${answer}" is no palette number. ` + question;
    }
  }

  // Each file read whole before anything is written: the caller's list
  // may be emptied meanwhile.
  async function upload(fileList) {
    const given = [];
    for (const file of Array.from(fileList)) given.push({ name: file.name, bytes: file });
    for (const g of given) g.bytes = new Uint8Array(await g.bytes.arrayBuffer());
    await storage.read();
    const plan = [];
    const report = [];
    for (const g of given) {
      const tile = F.tileNameOfFile(g.name);
      if (!/^[^/\\.][^/\\]*$/.test(g.name) || g.name.length > 255) {
        report.push(g.name + ' (not a plain file name: left out)');
      } else if (/\.mox$/i.test(g.name) && (!tile || !F.tilePixels(g.bytes))) {
        report.push(g.name + (tile ? ' (holds no whole tile: left out)' :
          ' (no tile name: 1 to 8 letters, digits, spaces or !"#$%&\'()*+,-: left out)'));
      } else {
        const file = tile ? (tileFile(tile) || tile + '.mox') : g.name;
        plan.push({ file, tile, bytes: g.bytes, replaces: exists(file) });
      }
    }
    const kept = plan.filter((p) => !p.replaces || window.confirm(
      `${p.file} is there already. Replace it? (The old one is kept as a version.)`));
    for (const p of plan) if (!kept.includes(p)) report.push(p.file + ' (there already: left as it was)');
    const newTiles = kept.filter((p) => p.tile && !catalogue().some((r) => r.name === p.tile));
    const palette = newTiles.length ? askPalette(newTiles.map((p) => p.tile)) : 1;
    if (palette === null) {
      status('Nothing added.');
      return false;
    }
    if (!kept.length) {
      status(report.join(', '));
      return false;
    }
    return change((j) => {
      for (const p of kept) {
        if (p.replaces) keepVersion(j, p.file);
        j.write(p.file, p.bytes);
        if (newTiles.includes(p)) setRecord(j, p.tile, palette);
      }
    }, () => 'Added: ' + kept.map((p) => p.file + (newTiles.includes(p) ?
      ' (palette ' + palette + ')' : /\.png$/i.test(p.file) ? ' (Files: import or unsheet)' : ''))
      .concat(report).join(', '));
  }

  // ---- Files out. ----
  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  function download(name) {
    save(new Blob([read(name)]), name.replace(/\//g, '_'));
  }
  function tileCanvas(tile, library) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = F.TILE;
    const pixels = F.tilePixels(read(tile.file));
    if (pixels) {
      const rgba = F.tileRGBA(pixels, F.paletteColours(library, tile.palette));
      canvas.getContext('2d').putImageData(new ImageData(rgba, F.TILE, F.TILE), 0, 0);
    }
    return canvas;
  }
  // JSZip is large and needed only for zips: loaded on the first use.
  async function zipOf(entries) {
    if (!window.JSZip) {
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'jszip.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('cannot load jszip.js'));
        document.body.appendChild(script);
      });
    }
    const z = new JSZip();
    for (const e of entries) z.file(e.name, e.bytes);
    return z.generateAsync({ type: 'blob', compression: 'DEFLATE' });
  }
  async function zip() {
    await storage.read();
    const entries = walk().filter(complete).map((f) => ({ name: f.name, bytes: read(f.name) }));
    save(await zipOf(entries), 'mox-tiles.zip');
  }

  // ---- A tile's actions. ----
  function rename(tile) {
    const typed = window.prompt(`New name for ${tile.name} (1 to 8 letters, digits, spaces or ` +
      '!"#$%&\'()*+,-):', tile.name);
    if (typed === null) return false;
    const name = F.tileName(typed);
    if (!name) {
      status(`"${typed}" is no tile name: ${tile.name} keeps its name.`);
      return false;
    }
    if (name === tile.name) return false;
    if (tileFile(name) || catalogue().some((r) => r.name === name)) {
      status(`${name} is there already: ${tile.name} keeps its name.`);
      return false;
    }
    return change((j) => {
      j.write(name + '.mox', read(tile.file));
      j.remove(tile.file);
      if (catalogue().some((r) => r.name === tile.name)) setRecord(j, tile.name, tile.palette, name);
    }, () => `${tile.name} is now ${name}.`);
  }
  function remove(tile) {
    if (!window.confirm(`Delete ${tile.file}? (It is kept as a version.)`)) return false;
    return change((j) => {
      keepVersion(j, tile.file);
      j.remove(tile.file);
      setRecord(j, tile.name, null);
    }, () => `${tile.file} deleted; the old file is kept in ${VERSIONS}/${tile.file}/.`);
  }
  function addToCatalogue(tile) {
    const palette = askPalette([tile.name]);
    if (palette === null) return false;
    return change((j) => setRecord(j, tile.name, palette), () => `${tile.name} catalogued in palette ${palette}.`);
  }

  // ---- The panel. ----
  function button(label, action) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.action = label;
    b.onclick = action;
    return b;
  }
  function figure(tile, library, actions) {
    const fig = document.createElement('figure');
    fig.className = 'tile';
    fig.dataset.name = tile.name;
    const caption = document.createElement('figcaption');
    caption.textContent = tile.name;
    const palette = document.createElement('small');
    palette.textContent = actions.catalogued ? 'palette ' + tile.palette : 'not catalogued';
    caption.append(document.createElement('br'), palette);
    const bar = document.createElement('div');
    bar.className = 'actions';
    if (!actions.catalogued) bar.append(button('Catalogue', () => addToCatalogue(tile)));
    const tool = (what) => () => window.moxToolPanel.actions[what](tile);
    bar.append(button('.mox', () => download(tile.file)));
    if (actions.catalogued) {
      bar.append(button('PNG', tool('png')), button('Seams', tool('seams')), button('GIF', tool('gif')),
        button('Versions', tool('versions')));
    }
    bar.append(button('Rename', () => rename(tile)), button('Delete', () => remove(tile)));
    fig.append(tileCanvas(tile, library), caption, bar);
    return fig;
  }
  function fileItem(f) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = '#';
    a.textContent = f.name;
    a.onclick = (event) => {
      event.preventDefault();
      download(f.name);
    };
    li.append(a, ' ' + f.size + ' bytes');
    const offers = window.moxToolPanel ? window.moxToolPanel.fileActions(f.name) : [];
    for (const [label, action] of offers) li.append(' ', button(label, action));
    return li;
  }
  function fill(id, items) {
    const el = $(id);
    el.textContent = '';
    el.append(...items);
    el.parentElement.hidden = items.length === 0;
  }
  function refresh() {
    if (!storage.ready || $('files').hidden) return;
    const s = survey();
    fill('gallery', s.tiles.map((t) => figure(t, s.library, { catalogued: true })));
    fill('loose', s.loose.map((t) => figure(t, s.library, { catalogued: false })));
    fill('pictures', s.pictures.map(fileItem));
    fill('file-list', s.others.map(fileItem));
  }

  // ---- Before the editor starts, under the directory's lock: what a
  // cut-off run left. No other program writes here, so a temporary file is
  // always abandoned, and a whole tile outside the catalogue is a save cut
  // off before its record: it comes in as `moxtool add` takes it.
  function tidyBeforeStart() {
    const temporary = walk().filter((f) => !complete(f)).map((f) => f.name);
    const listed = new Set(catalogue().map((r) => r.name));
    const cutOff = walk().filter((f) => !f.name.includes('/')).map((f) => F.tileNameOfFile(f.name))
      .filter((name, i, all) => name && !listed.has(name) && all.indexOf(name) === i)
      .filter((name) => F.tilePixels(read(tileFile(name))));
    if (!temporary.length && !cutOff.length) return null;
    return (j) => {
      for (const name of temporary) j.remove(name);
      for (const name of cutOff) setRecord(j, name, 1);
    };
  }

  const files = (window.moxFiles = {
    refresh,
    upload,
    zip,
    tidyBeforeStart,
    journal,
    list: () => walk().filter(complete),
    bytes: read,
    save,
    zipOf,
  });

  $('upload-button').addEventListener('click', () => $('upload').click());
  $('upload').addEventListener('change', (event) => {
    const given = Array.from(event.target.files);
    event.target.value = '';
    upload(given);
  });
  $('zip').addEventListener('click', () => zip());
  $('files-toggle').addEventListener('click', async () => {
    $('files').hidden = !$('files').hidden;
    if (!$('files').hidden) await storage.read();
    refresh();
    // moxtool is loaded while the panel is looked at, so that its first
    // command does not wait for it.
    if (!$('files').hidden && window.moxTool) window.moxTool.prepare().catch(() => {});
  });
  // What is typed in the panel (the moxtool line, a name) stays there:
  // the editor takes its keys from the window.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    $('files').addEventListener(type, (event) => {
      if (event.target.tagName === 'INPUT') event.stopPropagation();
    });
  }
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) upload(event.dataTransfer.files);
  });
})();
