// Files in the browser: saved tiles kept across page loads, loading and
// browsing them back, a GIF picture uploaded and imported, downloads of one
// file and of the whole directory, and a full storage reported.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./harness.js');
const { pick, paint, park } = require('./scenarios_editor.js');

const PROMPT = [102, 448]; // on the first letter of a dialog's question

async function save(page, name) {
  await h.key(page, 's');
  await h.type(page, name);
  await h.key(page, 'Enter');
  await h.settle(page, 300);
}

async function reloadAndStart(page) {
  await page.reload();
  await h.startEditor(page);
  await park(page);
}

// Lets downloads of `page` land in a fresh folder; returns it.
async function downloadsTo(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  return dir;
}

async function downloaded(dir, name, timeout = 10000) {
  const file = path.join(dir, name);
  for (let waited = 0; waited < timeout; waited += 100) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
    await new Promise((r) => setTimeout(r, 100));
  }
  return null;
}

async function promptShown(page) {
  const pixels = await h.region(page, 100, 445, 240, 14);
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) return true;
  return false;
}

exports.scenario_save_reload_load_browse = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  const spot = t.colour(1, 40);
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  await save(page, 'brick');
  t.check('S, brick, Enter: BRICK.mox is in the directory, 1611 bytes',
    (await h.fileBytes(page, 'BRICK.mox')).length === 1611);
  t.check('the save dialog has ended', !(await promptShown(page)));
  await reloadAndStart(page);
  t.check('after a reload the start-up finds BRICK', (await h.textScreen(page)).includes('BRICK'),
    await h.textScreen(page));
  await t.pixel(page, 'the grid starts blank', 53, 73, [0, 0, 0]);
  await h.key(page, 'l');
  await h.key(page, 'n');
  await h.type(page, 'brick');
  await h.key(page, 'Enter');
  await park(page);
  await t.pixel(page, 'L, N, brick, Enter: the grid shows the saved tile', 53, 73, spot);
  await h.key(page, '8');
  await t.pixel(page, '8: slot 8 is current, its grid blank', 53, 73, [0, 0, 0]);
  await h.key(page, 'l');
  await h.key(page, 'n');
  await h.key(page, 'ArrowDown');
  await h.settle(page, 300);
  const slot8 = [451 + 5, 151 + 7]; // slot 8's pixel (5,7)
  await t.pixel(page, 'L, N, Down: browsing brings BRICK into slot 8', ...slot8, spot);
  await h.key(page, 'Enter');
  await t.pixel(page, 'Enter: the grid shows it', 53, 73, spot);
};

exports.scenario_gif_import_from_upload = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await park(page);
  // 120x120, three bands of colour indexes, written by Pillow.
  const gif = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-gif-')), 'bands.gif');
  execFileSync('/usr/bin/python3', ['-c', `
from PIL import Image
im = Image.new("P", (120, 120))
im.putpalette([v for i in range(256) for v in (i, 255 - i, i // 2)])
im.putdata([100 if y < 40 else 40 if y < 80 else 130 for y in range(120) for x in range(120)])
im.save(${JSON.stringify(gif)}, optimize=False)
`]);
  const input = await page.$('#upload');
  await input.uploadFile(gif);
  await t.holds(page, 'the picture is uploaded into the directory',
    () => FS.analyzePath('/tiles/bands.gif').exists);
  t.check('the upload is named in the status line',
    (await page.$eval('#status', (s) => s.textContent)).includes('bands.gif'));
  await page.focus('#canvas');
  await h.key(page, 'l');
  await h.key(page, 'y');
  await h.type(page, 'bands');
  await h.key(page, 'Enter');
  await h.settle(page, 500);
  await park(page);
  // Slots 7 8 9 on top take the first band, 1 2 3 at the bottom the last.
  await t.pixel(page, 'slot 7 shows the first band', 411 + 10, 151 + 10, t.colour(1, 100));
  await t.pixel(page, 'slot 5 the second', 451 + 10, 191 + 10, t.colour(1, 40));
  await t.pixel(page, 'slot 3 the third', 491 + 10, 231 + 10, t.colour(1, 130));
  await t.pixel(page, 'the grid shows slot 7', 55, 55, t.colour(1, 100));
};

exports.scenario_downloads = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  const dir = await downloadsTo(page);
  const strokes = JSON.parse(fs.readFileSync(path.join(__dirname, 'strokes.json'), 'utf8'));
  await pick(page, strokes.ground);
  await h.move(page, 200, 200);
  await h.key(page, 'f');
  await pick(page, strokes.spot);
  for (const [c, r] of strokes.cells) await paint(page, c, r);
  await park(page);
  await save(page, strokes.name);
  const name = strokes.name.toUpperCase() + '.mox';
  await page.click('#files-toggle');
  const links = await page.$$eval('#file-list a', (as) => as.map((a) => a.textContent));
  const tiles = await page.$$eval('#gallery figure', (fs) => fs.map((f) => f.dataset.name));
  t.check('the files panel shows the tile in the gallery, the catalogue and the library below',
    tiles.includes(strokes.name.toUpperCase()) &&
    ['moxidx.dat', 'palettes.dat'].every((n) => links.includes(n)), JSON.stringify([tiles, links]));
  await page.click(`#gallery figure[data-name="${strokes.name.toUpperCase()}"] button[data-action=".mox"]`);
  const bytes = await downloaded(dir, name);
  t.check('the tile downloads, 1611 bytes', bytes !== null && bytes.length === 1611);
  if (t.options.desktopTile) {
    const desktop = fs.readFileSync(t.options.desktopTile);
    t.check('the download is byte for byte what the desktop editor saved for the same strokes',
      bytes !== null && bytes.equals(desktop));
  } else {
    t.skip('the download against the desktop editor\'s file', 'no --desktop-tile given');
  }
  await page.click('#zip');
  const zipped = await downloaded(dir, 'mox-tiles.zip');
  t.check('Download all gives mox-tiles.zip', zipped !== null);
  if (zipped) {
    const JSZip = h.debianModule('jszip');
    const zip = await JSZip.loadAsync(zipped);
    const names = Object.keys(zip.files);
    let whole = true;
    for (const n of names) {
      const inZip = Buffer.from(await zip.file(n).async('uint8array'));
      if (!inZip.equals(await h.fileBytes(page, n))) whole = false;
    }
    t.check('the zip holds every file of the directory as it is',
      whole && [name, 'moxidx.dat', 'palettes.dat'].every((n) => names.includes(n)),
      JSON.stringify(names));
  }
  fs.rmSync(dir, { recursive: true, force: true });
};

// A full storage as the browser reports it: the transaction that would
// store the change is aborted with a QuotaExceededError. (Chromium's quota
// override through the DevTools protocol took effect only now and then, so
// the abort is brought about here, in the page, on request.)
async function storageFullOnRequest(page) {
  await page.evaluateOnNewDocument(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (window.moxTestStorageFull) {
        const tx = this.transaction;
        Object.defineProperty(tx, 'error', {
          value: new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
        });
        tx.abort();
      }
      return request;
    };
  });
}

exports.scenario_full_storage = async (t) => {
  const page = await t.browser.newPage();
  await storageFullOnRequest(page);
  await page.goto(t.url + 'moxedit.html');
  await h.startEditor(page);
  const full = () => page.$eval('#status', (s) => /storage .*full/.test(s.textContent));
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  await page.evaluate(() => {
    window.moxTestStorageFull = true;
  });
  await save(page, 'full');
  t.check('the page says the storage is full', await full(),
    await page.$eval('#status', (s) => s.textContent));
  // The prompt line says why until a key; then the dialog asks again.
  await h.key(page, ' ');
  t.check('a save into full storage fails: the dialog asks again', await promptShown(page));
  await page.evaluate(() => {
    window.moxTestStorageFull = false;
  });
  await h.type(page, 'full');
  await h.key(page, 'Enter');
  await h.settle(page, 300);
  t.check('with room again the same save goes through, and the page says so',
    /takes the changes again/.test(await page.$eval('#status', (s) => s.textContent)));
  await h.key(page, 'Escape');
  await t.holds(page, 'the editor ends as usual', () => window.moxPage.state === 'ended');
  await page.reload();
  await h.startEditor(page);
  t.check('and the tile is kept across a reload',
    (await h.fileBytes(page, 'FULL.mox')).length === 1611);
};

exports.save = save;
exports.reloadAndStart = reloadAndStart;
exports.downloadsTo = downloadsTo;
exports.downloaded = downloaded;
