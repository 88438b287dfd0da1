// moxtool in the page: the same program as on the desktop (moxtool.js and
// .wasm, one fresh instance per command), run on a copy of the working
// directory. What the command changed there is written back as one change
// of the directory (window.moxStorage): between two steps of a running
// editor, or under the directory's lock, so the two never write one file
// at once and the editor sees the result at its next load or browse.
// Files written under /out are the command's downloads, not kept.
'use strict';

(function () {
  const storage = window.moxStorage;
  const DIR = storage.DIR;
  const OUT = '/out';
  const { isTemporary } = window.moxFormats;

  let loaded = null;
  let wasm = null;
  function load() {
    if (!loaded) {
      loaded = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'moxtool.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('cannot load moxtool.js'));
        document.body.appendChild(script);
      }).then(() => fetch('moxtool.wasm')).then((r) => {
        if (!r.ok) throw new Error('cannot load moxtool.wasm');
        return r.arrayBuffer();
      }).then((b) => WebAssembly.compile(b)).then((m) => {
        wasm = m;
      });
      loaded.catch(() => {
        loaded = null;
      });
    }
    return loaded;
  }

  // Every file under `dir` of a file system, by its name below `dir`.
  function files(fs, dir) {
    const out = new Map();
    const walk = (d) => {
      for (const entry of fs.readdir(d)) {
        if (entry === '.' || entry === '..') continue;
        const full = d + '/' + entry;
        const stat = fs.stat(full);
        if (fs.isDir(stat.mode)) walk(full);
        else if (fs.isFile(stat.mode) && !isTemporary(entry)) out.set(full.slice(dir.length + 1), fs.readFile(full));
      }
    };
    if (fs.analyzePath(dir).exists) walk(dir);
    return out;
  }
  function put(fs, dir, name, bytes) {
    const parts = name.split('/');
    let d = dir;
    for (const part of parts.slice(0, -1)) {
      d += '/' + part;
      if (!fs.analyzePath(d).exists) fs.mkdir(d);
    }
    fs.writeFile(dir + '/' + name, bytes);
  }
  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  // Runs `moxtool ARGS` on the directory. Resolves to {code, out, err,
  // downloads: [{name, bytes}], changed: names, kept}: kept is false when the storage did
  // not take what the command changed (it is then taken back).
  async function run(args) {
    await load();
    const out = [];
    const err = [];
    // Compiled once; each command gets a fresh instance of it.
    const tool = await createMoxtool({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      },
      noInitialRun: true,
      print: (t) => out.push(t),
      printErr: (t) => err.push(t),
    });
    // The first start copies the default library in; a command before it
    // does the same.
    const library = FS.analyzePath(DIR + '/palettes.dat').exists ? null :
      await fetch('palettes.dat').then((r) => (r.ok ? r.arrayBuffer() : null), () => null);
    let code = 0;
    let downloads = [];
    let changed = [];
    const outcome = await storage.change((j) => {
      if (library && !FS.analyzePath(DIR + '/palettes.dat').exists) {
        j.write('palettes.dat', new Uint8Array(library));
      }
      const before = files(FS, DIR);
      tool.FS.mkdir(DIR);
      tool.FS.mkdir(OUT);
      for (const [name, bytes] of before) put(tool.FS, DIR, name, bytes);
      tool.FS.chdir(DIR);
      try {
        code = tool.callMain(args);
      } catch (e) {
        code = e && e.name === 'ExitStatus' ? e.status : 70;
        if (code === 70) err.push(String(e));
      }
      const after = files(tool.FS, DIR);
      changed = [...after.keys()].filter((n) => !before.has(n) || !same(before.get(n), after.get(n)));
      for (const name of changed) j.write(name, after.get(name));
      for (const name of before.keys()) if (!after.has(name)) j.remove(name);
      downloads = [...files(tool.FS, OUT)].map(([name, bytes]) => ({ name, bytes }));
    }, window.moxFiles.journal);
    if (changed.length) window.moxFiles.refresh();
    return { code, out: out.join('\n'), err: err.join('\n'), downloads, changed,
      kept: outcome.answer === MoxAnswers.commit.committed, answer: outcome.answer };
  }

  // A command line as typed: words apart by blanks, "..." or '...' keep
  // blanks inside.
  function words(line) {
    const out = [];
    const re = /"([^"]*)"|'([^']*)'|(\S+)/g;
    let m;
    while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1] : m[2] !== undefined ? m[2] : m[3]);
    return out;
  }

  window.moxTool = { run, words, OUT, prepare: load };
})();
