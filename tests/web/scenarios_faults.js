// Faults of the page met in real use: the picture after a resize, the space
// in the prompts, several files at once, abandoned temporary files, and the
// files panel before the editor starts and after it ends.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness.js');
const { pick, paint, park } = require('./scenarios_editor.js');

const SWATCH = [30, 430];
const six = (v) => ((v & 63) << 2) | ((v & 63) >> 4);

// A whole tile file whose pixels are all `index`, with `spot` at (5, 7).
function tileBytes(index, spot = index) {
  const bytes = Buffer.alloc(1611, index);
  Buffer.from([0xfd, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]).copy(bytes);
  bytes[11 + 7 * 40 + 5] = spot;
  return bytes;
}

// Files of those names and bytes in a fresh folder; returns their paths.
function filesOnDisk(entries) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-upload-'));
  return entries.map(([name, bytes]) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  });
}

// Answers the page's questions: prompts with `answer`, confirms with yes.
function answering(page, answer) {
  const asked = [];
  page.on('dialog', (d) => {
    asked.push(d.message());
    d.accept(d.type() === 'prompt' ? answer : undefined);
  });
  return asked;
}

// Loads the tile of that name through the editor's l, n.
async function loadByName(page, name) {
  await page.focus('#canvas');
  await h.key(page, 'l');
  await h.key(page, 'n');
  await h.type(page, name);
  await h.key(page, 'Enter');
  await park(page);
}

function catalogue(page) {
  return page.evaluate(() => {
    const b = FS.analyzePath('/tiles/moxidx.dat').exists ? FS.readFile('/tiles/moxidx.dat') : [];
    return window.moxFormats.readCatalogue(b);
  });
}

// The storage itself, read in the page without the editor's file system.
function stored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/tiles');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readonly');
      const keys = tx.objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map((k) => String(k).replace(/^\/tiles\/?/, '')));
    };
  }));
}

async function waitForStorage(page) {
  await h.until(page, () => window.moxStorage && window.moxStorage.ready, undefined, 20000);
}

exports.scenario_resize_keeps_the_picture = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  const frame = await h.pixelAt(page, 0, 200);
  await t.pixel(page, 'cell (5,7) painted', 53, 73, t.colour(1, 40));
  // Smaller, but the same whole scale.
  await page.setViewport({ width: 1300, height: 1000 });
  await h.settle(page, 400);
  await t.pixel(page, 'a resize at the same scale keeps the painted cell', 53, 73, t.colour(1, 40));
  t.check('and the grid\'s frame', h.same(await h.pixelAt(page, 0, 200), frame));
  await page.setViewport({ width: 700, height: 560 });
  await h.settle(page, 400);
  await t.pixel(page, 'a change of the scale keeps it', 53, 73, t.colour(1, 40));
  await page.evaluate(() => {
    const c = document.getElementById('canvas');
    c.width = c.width; // eslint-disable-line no-self-assign
  });
  await t.pixel(page, 'setting the canvas to its own size keeps it', 53, 73, t.colour(1, 40));
  await page.$('#canvas').then((c) => c.screenshot());
  await t.pixel(page, 'an element screenshot keeps it', 53, 73, t.colour(1, 40));
};

exports.scenario_space_in_prompts = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await page.setViewport({ width: 1000, height: 700 });
  await page.evaluate(() => {
    const tall = document.createElement('div');
    tall.style.height = '3000px';
    document.body.appendChild(tall);
    document.body.style.height = 'auto';
    document.documentElement.style.height = 'auto';
  });
  await page.focus('#canvas');
  await pick(page, 100);
  await park(page);
  await h.key(page, '=');
  await h.type(page, '6 20 4');
  await h.key(page, 'Enter');
  await park(page);
  await t.pixel(page, '=, "6 20 4", Enter: the current colour takes R 6, G 20, B 4', ...SWATCH,
    [six(6), six(20), six(4)]);
  await h.key(page, ' ');
  await h.key(page, ' ');
  t.check('the space keys did not scroll the page', (await page.evaluate(() => window.scrollY)) === 0);
};

exports.scenario_three_files_at_once = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  const asked = answering(page, '3');
  const paths = filesOnDisk([['one.mox', tileBytes(0, 40)], ['TWO.mox', tileBytes(0, 41)],
    ['three.mox', tileBytes(0, 42)]]);
  await (await page.$('#upload')).uploadFile(...paths);
  await t.holds(page, 'all three tiles are in the directory', () =>
    ['ONE', 'TWO', 'THREE'].every((n) => FS.analyzePath('/tiles/' + n + '.mox').exists));
  t.check('the palette was asked for once, for the three', asked.length === 1 &&
    /ONE, TWO, THREE/.test(asked[0]), JSON.stringify(asked));
  const records = await catalogue(page);
  t.check('each is catalogued in palette 3', ['ONE', 'TWO', 'THREE'].every((n) =>
    records.some((r) => r.name === n && r.palette === 3)), JSON.stringify(records));
  await loadByName(page, 'three');
  await t.pixel(page, 'an uploaded tile loads by its name', 53, 73, t.colour(1, 42));
  await h.key(page, '8');
  await h.key(page, 'l');
  await h.key(page, 'n');
  await h.key(page, 'ArrowDown');
  await h.settle(page, 300);
  await h.key(page, 'Enter');
  await park(page);
  await t.pixel(page, 'and the browser shows the uploaded tiles, in their palette', 53, 73,
    t.colour(3, 40));
};

exports.scenario_no_temporary_file_after_a_reload = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  // The recovery file is written through a temporary file: none of those
  // may reach the storage, whatever the editor's fsync does.
  await h.settle(page, 4500);
  const kept = await stored(page);
  t.check('the recovery file reaches the storage, its temporary file never',
    kept.some((n) => /^\.mox-recovery\/moxedit-/.test(n)) &&
    !kept.some((n) => /(^|\/)\.[^/]+\.[A-Za-z0-9]{6}$/.test(n)), JSON.stringify(kept));
  // As a reload in the middle of a replacement leaves them.
  await page.evaluate(() => new Promise((resolve) => {
    FS.mkdirTree('/tiles/.mox-recovery');
    FS.writeFile('/tiles/.mox-recovery/.moxedit-1.rec.Ab12Cd', new Uint8Array(10));
    FS.writeFile('/tiles/.BRICK.mox.Zz9Yx8', new Uint8Array(1611));
    FS.syncfs(false, resolve);
  }));
  await h.settle(page, 1500);
  await page.reload();
  await waitForStorage(page);
  const before = await page.evaluate(() => window.moxFiles.list().map((f) => f.name));
  t.check('the files panel lists no temporary file', !before.some((n) => /\.[A-Za-z0-9]{6}$/.test(n) &&
    /(^|\/)\./.test(n.split('/').pop())), JSON.stringify(before));
  await h.startEditor(page);
  const names = await stored(page);
  t.check('after the start the storage holds none', names.length > 0 &&
    !names.some((n) => /Ab12Cd|Zz9Yx8/.test(n)), JSON.stringify(names));
};

exports.scenario_files_before_the_start_and_after_the_end = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit', { start: false });
  const asked = answering(page, '');
  await waitForStorage(page);
  t.check('the buttons work before the start', await page.evaluate(() =>
    !document.getElementById('upload-button').disabled && !document.getElementById('zip').disabled));
  const [early] = filesOnDisk([['early.mox', tileBytes(0, 40)]]);
  await (await page.$('#upload')).uploadFile(early);
  await t.holds(page, 'a tile uploaded before the start is in the directory', () =>
    FS.analyzePath('/tiles/EARLY.mox').exists);
  t.check('the palette was asked for', asked.length === 1);
  const kept = await stored(page);
  t.check('the storage itself has it and its catalogue', ['EARLY.mox', 'moxidx.dat'].every((n) =>
    kept.includes(n)), JSON.stringify(kept));
  await page.click('#files-toggle');
  await t.holds(page, 'the gallery before the start shows it', () =>
    !!document.querySelector('#gallery figure[data-name="EARLY"]'));
  await h.startEditor(page);
  await loadByName(page, 'early');
  await t.pixel(page, 'the editor loads it', 53, 73, t.colour(1, 40));
  await h.key(page, 'Escape');
  await t.holds(page, 'the editor ends', () => window.moxPage.state === 'ended');
  const [late] = filesOnDisk([['late.mox', tileBytes(0, 41)]]);
  await (await page.$('#upload')).uploadFile(late);
  await t.holds(page, 'a tile uploaded after the end is in the gallery', () =>
    !!document.querySelector('#gallery figure[data-name="LATE"]'));
  t.check('and in the storage', (await stored(page)).includes('LATE.mox'));
};

exports.tileBytes = tileBytes;
exports.filesOnDisk = filesOnDisk;
exports.answering = answering;
exports.catalogue = catalogue;
exports.stored = stored;
exports.waitForStorage = waitForStorage;
