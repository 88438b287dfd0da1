// moxtool in the page: each command run from the page on the browser's
// directory writes what the desktop moxtool writes for the same command on
// the same files, byte for byte, while the editor runs; the tileset from
// the page is also drawn by Tiled's tmxrasterizer on a map.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const h = require('./harness.js');
const { tileBytes, filesOnDisk, answering } = require('./scenarios_faults.js');
const { downloadsTo, downloaded } = require('./scenarios_files.js');

// A tile of many colours, the cycling ones among them, from a seed.
function patternTile(seed) {
  const bytes = tileBytes(0);
  let v = seed;
  for (let i = 0; i < 1600; i++) {
    v = (v * 1103515245 + 12345) & 0x7fffffff;
    bytes[11 + i] = i % 7 === 0 ? 102 + (v % 26) : (v >> 8) % 90 + 20;
  }
  return bytes;
}

// The page's directory (complete files), as a map of name to bytes.
async function directory(page) {
  const list = await page.evaluate(() => window.moxFiles.list().map((f) =>
    [f.name, Array.from(window.moxFiles.bytes(f.name))]));
  return new Map(list.map(([n, b]) => [n, Buffer.from(b)]));
}

function writeTree(dir, files) {
  for (const [name, bytes] of files) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), bytes);
  }
}

function readTree(dir) {
  const out = new Map();
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, e.name);
      if (e.isDirectory()) walk(full);
      else if (e.isFile()) out.set(path.relative(dir, full), fs.readFileSync(full));
    }
  };
  walk(dir);
  return out;
}

// Kept versions are named by the time they were made: their contents count.
const timeless = (name) => name.replace(/\/\d{8}T\d{6}\.\d{6}Z(-\d+)?$/, '/VERSION');

function changedFiles(before, after) {
  const out = new Map();
  for (const [n, b] of after) if (!before.has(n) || !before.get(n).equals(b)) out.set(timeless(n), b);
  return out;
}

// The same command in the page and on the desktop, from the same files.
async function compare(t, page, moxtool, args, { sameText = true } = {}) {
  const name = 'moxtool ' + args.join(' ');
  const before = await directory(page);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-tool-'));
  const desk = path.join(work, 'dir');
  const out = path.join(work, 'out');
  fs.mkdirSync(out);
  writeTree(desk, before);
  const web = await page.evaluate(async (args) => {
    const r = await window.moxTool.run(args);
    return { code: r.code, out: r.out, err: r.err, kept: r.kept,
      downloads: r.downloads.map((d) => [d.name, Array.from(d.bytes)]) };
  }, args);
  const desktop = spawnSync(moxtool, args.map((a) => a.replace(/^\/out(?=\/|$)/, out)),
    { cwd: desk, encoding: 'latin1' });
  const after = await directory(page);
  const pageChanged = changedFiles(before, after);
  const deskChanged = changedFiles(before, readTree(desk));
  const pageOut = new Map(web.downloads.map(([n, b]) => [n, Buffer.from(b)]));
  const deskOut = readTree(out);
  const sameFiles = (a, b) => a.size === b.size && [...a].every(([n, v]) => b.has(n) && b.get(n).equals(v));
  const text = (s) => s.trim().split(out).join('/out').split(desk).join('/tiles');
  const ok = web.kept && web.code === desktop.status && sameFiles(pageChanged, deskChanged) &&
    sameFiles(pageOut, deskOut) && (!sameText || text(web.out) === text(desktop.stdout));
  t.check(`${name}: the same files, byte for byte, as the desktop moxtool's`, ok,
    JSON.stringify({ code: [web.code, desktop.status], page: [...pageChanged.keys(), ...pageOut.keys()],
      desktop: [...deskChanged.keys(), ...deskOut.keys()], out: [web.out, desktop.stdout],
      err: [web.err, desktop.stderr] }).slice(0, 1500));
  fs.rmSync(work, { recursive: true, force: true });
  return { web, pageOut, pageChanged, after };
}

exports.scenario_moxtool_in_the_page = async (t) => {
  const moxtool = t.options.desktopMoxtool;
  if (!moxtool || !fs.existsSync(moxtool)) {
    t.skip('moxtool in the page against the desktop moxtool', 'no --desktop-moxtool given');
    return;
  }
  const page = await h.openEditor(t.browser, t.url);
  answering(page, '3');
  const pics = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-pic-'));
  const png = path.join(pics, 'photo.png');
  execFileSync('/usr/bin/python3', ['-c', `
from PIL import Image
im = Image.new("RGB", (40, 40))
im.putdata([(x * 6, y * 6, (x * y) % 256) for y in range(40) for x in range(40)])
im.save(${JSON.stringify(png)})
`]);
  const gpl = path.join(pics, 'warm.gpl');
  fs.writeFileSync(gpl, 'GIMP Palette\nName: warm\n#\n255 0 0 red\n0 255 0 green\n0 0 255 blue\n');
  await (await page.$('#upload')).uploadFile(...filesOnDisk([['ROCK.mox', patternTile(7)],
    ['SAND.mox', patternTile(11)]]), png, gpl);
  await t.holds(page, 'the tiles and the pictures are in the directory', () =>
    ['ROCK.mox', 'SAND.mox', 'photo.png', 'warm.gpl'].every((n) => FS.analyzePath('/tiles/' + n).exists));
  // A second ROCK, so that a version is kept.
  await (await page.$('#upload')).uploadFile(...filesOnDisk([['ROCK.mox', patternTile(8)]]));
  await t.holds(page, 'ROCK replaced, the old one kept', () =>
    FS.analyzePath('/tiles/.mox-versions/ROCK.mox').exists);
  await page.evaluate(() => FS.writeFile('/tiles/LOOSE.mox', FS.readFile('/tiles/SAND.mox')));

  const cases = [
    [['export', 'ROCK', '-o', '/out/ROCK.png']],
    [['export', 'ROCK', 'SAND', '-o', '/out', '--scale', '3', '--repeat', '3']],
    [['sheet', '-o', 'tiles.png', '--tsx', 'tiles.tsx']],
    [['seams', 'ROCK', '--png', '/out/seams.png']],
    [['animate', 'ROCK', '-o', '/out/rock.gif']],
    [['terrain', 'ROCK', 'SAND', '-o', 'T', '--seed', '4']],
    [['palette', 'export', '3', '-o', '/out/p.gpl']],
    [['palette', 'export', '3', '-o', '/out/p.pal']],
    [['palette', 'export', '3', '-o', '/out/p.hex']],
    [['palette', 'export', '3', '-o', '/out/p.png']],
    [['palette', 'import', 'warm.gpl', '5', '--force']],
    [['add', 'LOOSE', '--palette', '2']],
    [['import', 'photo.png', 'PHOTO']],
    [['versions', 'ROCK', '--restore', '1'], { sameText: false }],
    [['unsheet', 'tiles.png', '--tsx', 'tiles.tsx', '--force']],
    [['recover']],
  ];
  let tileset = null;
  for (const [args, options] of cases) {
    const r = await compare(t, page, moxtool, args, options);
    if (args[0] === 'sheet') tileset = r.after;
  }
  // The gallery's buttons give moxtool's files.
  const got = await downloadsTo(page);
  await page.click('#files-toggle');
  await page.click('#gallery figure[data-name="ROCK"] button[data-action="PNG"]');
  const picture = await downloaded(got, 'ROCK.png');
  const desk = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-tool-'));
  writeTree(desk, await directory(page));
  spawnSync(moxtool, ['export', 'ROCK', '-o', 'ROCK.png'], { cwd: desk });
  t.check('the PNG button gives the desktop moxtool\'s export, byte for byte', picture !== null &&
    picture.equals(fs.readFileSync(path.join(desk, 'ROCK.png'))));
  await page.click('#tool-tileset');
  const zipped = await downloaded(got, 'tiles-for-tiled.zip');
  spawnSync(moxtool, ['sheet', '-o', 'tiles.png', '--tsx', 'tiles.tsx', '--force'], { cwd: desk });
  let same = false;
  if (zipped) {
    const zip = await h.debianModule('jszip').loadAsync(zipped);
    const part = async (n) => Buffer.from(await zip.file(n).async('uint8array'));
    same = (await part('tiles.png')).equals(fs.readFileSync(path.join(desk, 'tiles.png'))) &&
      (await part('tiles.tsx')).equals(fs.readFileSync(path.join(desk, 'tiles.tsx')));
  }
  t.check('the tileset button gives the sheet and its .tsx in one zip, as the desktop writes them', same);
  fs.rmSync(desk, { recursive: true, force: true });
  fs.rmSync(got, { recursive: true, force: true });

  // A picture of the directory comes in as a tile; a tile's versions show.
  page.removeAllListeners('dialog');
  answering(page, 'snap');
  await page.evaluate(() => window.moxFiles.refresh());
  const [importButton] = await page.$$('xpath/.//ul[@id="file-list"]//li[a[text()="photo.png"]]' +
    '//button[text()="Import as a tile"]');
  await importButton.click();
  await t.holds(page, 'Import as a tile makes the picture a catalogued tile', () =>
    FS.analyzePath('/tiles/SNAP.mox').exists &&
    window.moxFormats.readCatalogue(FS.readFile('/tiles/moxidx.dat')).some((r) => r.name === 'SNAP') &&
    !!document.querySelector('#gallery figure[data-name="SNAP"]'));
  page.removeAllListeners('dialog');
  answering(page, '');
  await page.click('#gallery figure[data-name="ROCK"] button[data-action="Versions"]');
  await t.holds(page, 'Versions shows the kept versions as a picture', () =>
    !!document.querySelector('#tool-output img.tool-picture'));

  // What the editor sees: the terrain's tiles at its next load.
  await page.focus('#canvas');
  t.check('the editor sees the tiles moxtool made', await page.evaluate(() =>
    FS.analyzePath('/tiles/T00.mox').exists && FS.analyzePath('/tiles/PHOTO.mox').exists));

  // The tileset on a map, as Tiled draws it.
  const rasterizer = '/usr/bin/tmxrasterizer';
  if (!tileset || !fs.existsSync(rasterizer)) {
    t.skip('the tileset drawn by Tiled', 'no tmxrasterizer');
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-tiled-'));
  fs.writeFileSync(path.join(dir, 'tiles.png'), tileset.get('tiles.png'));
  fs.writeFileSync(path.join(dir, 'tiles.tsx'), tileset.get('tiles.tsx'));
  fs.writeFileSync(path.join(dir, 'map.tmx'), `<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="2" height="1"
 tilewidth="40" tileheight="40" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" source="tiles.tsx"/>
 <layer id="1" name="ground" width="2" height="1"><data encoding="csv">1,2</data></layer>
</map>
`);
  const drawn = spawnSync(rasterizer, [path.join(dir, 'map.tmx'), path.join(dir, 'map.png')],
    { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  t.check('Tiled draws a map of the page\'s tileset', drawn.status === 0 &&
    fs.existsSync(path.join(dir, 'map.png')) && fs.statSync(path.join(dir, 'map.png')).size > 0,
    String(drawn.stderr));
  fs.rmSync(dir, { recursive: true, force: true });
};
