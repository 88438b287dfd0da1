// The moxtool part of the files panel: a command line for any command, the
// tileset for Tiled, and the actions a tile offers through moxtool (its
// PNG, seams picture, animation, versions). Downloads are moxtool's own
// files, byte for byte what the desktop moxtool writes.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const tool = window.moxTool;
  const OUT = tool.OUT;

  const { save, zipOf } = window.moxFiles;
  // One file as itself, several as one zip named `zipName`.
  async function offer(entries, zipName) {
    if (entries.length === 1) save(new Blob([entries[0].bytes]), entries[0].name.split('/').pop());
    else if (entries.length > 1) save(await zipOf(entries), zipName);
  }

  function show(line, result) {
    const text = ['$ moxtool ' + line, result.out, result.err].filter(Boolean).join('\n');
    $('tool-output').textContent = text;
    if (!result.kept && result.answer !== MoxAnswers.commit.committed) {
      $('tool-output').textContent += '\n(not kept: the directory could not take the change)';
    }
  }
  // A picture moxtool wrote, shown below what it said.
  function showPicture(file) {
    if (!file) return;
    const img = document.createElement('img');
    img.src = URL.createObjectURL(new Blob([file.bytes], { type: 'image/png' }));
    img.alt = file.name;
    img.className = 'tool-picture';
    $('tool-output').append('\n', img);
  }

  // Runs the words, shows what it said, offers what it wrote under /out;
  // resolves to its result.
  async function run(args, { zipName = 'moxtool.zip', offer: offering = true } = {}) {
    $('tool-output').textContent = '$ moxtool ' + args.join(' ') + '\n...';
    let result;
    try {
      result = await tool.run(args);
    } catch (e) {
      $('tool-output').textContent = 'moxtool could not run: ' + e.message;
      return null;
    }
    show(args.join(' '), result);
    if (offering) await offer(result.downloads, zipName);
    return result;
  }

  // The tile actions that go through moxtool.
  const actions = {
    png: (tile) => run(['export', tile.name, '-o', `${OUT}/${tile.name}.png`]),
    seams: (tile) => run(['seams', tile.name, '--png', `${OUT}/${tile.name}-seams.png`]),
    gif: (tile) => run(['animate', tile.name, '-o', `${OUT}/${tile.name}.gif`]),
    async versions(tile) {
      const picture = `${OUT}/${tile.name}-versions.png`;
      const listed = await run(['versions', tile.name, '--png', picture], { offer: false });
      if (!listed || listed.code !== 0) return;
      showPicture(listed.downloads[0]);
      const typed = window.prompt(`${listed.out}\nRestore which version of ${tile.name}? (a number; ` +
        'empty: none)', '');
      if (typed && /^\s*\d+\s*$/.test(typed)) await run(['versions', tile.name, '--restore', typed.trim()]);
    },
  };

  // What a file of the directory offers: a picture comes in as a tile or
  // as the tiles of an edited sheet, a palette file into a palette.
  function ask(question, fallback) {
    const typed = window.prompt(question, fallback);
    return typed === null ? null : typed.trim();
  }
  function fileActions(name) {
    const out = [];
    if (/\.png$/i.test(name)) {
      out.push(['Import as a tile', () => {
        const tile = ask(`Import ${name} as the tile named (1 to 8 characters):`,
          name.replace(/\.png$/i, '').slice(0, 8).toUpperCase());
        if (tile) run(['import', name, tile]);
      }]);
      out.push(['Unsheet', () => {
        const tsx = name.replace(/\.png$/i, '.tsx');
        const names = window.moxFiles.list().some((f) => f.name === tsx) ? null :
          ask(`No ${tsx} here: the names of the sheet's cells in order (A,B,...):`, '');
        if (names === '') return;
        run(['unsheet', name, ...(names === null ? ['--tsx', tsx] : ['--names', names]), '--force']);
      }]);
    }
    if (/\.(gpl|pal|hex)$/i.test(name)) {
      out.push(['Palette import', () => {
        const n = ask(`Read ${name} into palette number (1 to 100):`, '');
        if (n) run(['palette', 'import', name, n, '--force']);
      }]);
    }
    return out;
  }

  async function tileset() {
    const result = await run(['sheet', '-o', 'tiles.png', '--tsx', 'tiles.tsx', '--force']);
    if (!result || result.code !== 0) return;
    const files = ['tiles.png', 'tiles.tsx'].map((name) => ({ name, bytes: window.moxFiles.bytes(name) }));
    save(await zipOf(files), 'tiles-for-tiled.zip');
  }

  $('tool-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const args = tool.words($('tool-line').value);
    if (args.length) run(args);
  });
  $('tool-tileset').addEventListener('click', tileset);

  window.moxToolPanel = { run, actions, tileset, fileActions };
})();
