// The files panel as a gallery: tiles drawn in their own palette, a file
// replaced only when asked with the old one kept, rename and delete with
// the catalogue and the kept versions, and a save cut off before its
// catalogue record taken in at the start.
'use strict';
const h = require('./harness.js');
const { tileBytes, filesOnDisk, answering, catalogue, waitForStorage } = require('./scenarios_faults.js');

function versionsOf(page, file) {
  return page.evaluate((file) => {
    const dir = '/tiles/.mox-versions/' + file;
    if (!FS.analyzePath(dir).exists) return [];
    return FS.readdir(dir).filter((n) => n !== '.' && n !== '..').map((n) =>
      Array.from(FS.readFile(dir + '/' + n)));
  }, file);
}

// The gallery picture's pixel (x, y) of the tile `name`.
function galleryPixel(page, name, x, y) {
  return page.evaluate((name, x, y) => {
    const c = document.querySelector(`#gallery figure[data-name="${name}"] canvas`);
    return Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
  }, name, x, y);
}

exports.scenario_gallery_replace_rename_delete = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit', { start: false });
  await waitForStorage(page);
  const asked = answering(page, '5');
  await (await page.$('#upload')).uploadFile(...filesOnDisk([['rock.mox', tileBytes(7, 40)]]));
  await page.click('#files-toggle');
  await t.holds(page, 'the uploaded tile is in the gallery', () =>
    !!document.querySelector('#gallery figure[data-name="ROCK"]'));
  t.check('with its name and palette number', (await page.$eval('#gallery figure[data-name="ROCK"]',
    (f) => f.textContent)).includes('palette 5'));
  t.check('drawn in its own palette', h.same(await galleryPixel(page, 'ROCK', 5, 7), t.colour(5, 40)) &&
    h.same(await galleryPixel(page, 'ROCK', 0, 0), t.colour(5, 7)));
  t.check('no hidden file is listed', !(await page.$eval('#files', (f) => f.textContent)).includes('.mox'
    + 'idx.lock') && !(await page.$eval('#file-list', (f) => f.textContent)).includes('.mox-'));

  // The same name again: asked, and the old one kept as a version.
  asked.length = 0;
  await (await page.$('#upload')).uploadFile(...filesOnDisk([['ROCK.mox', tileBytes(9, 41)]]));
  await t.holds(page, 'a tile that is there already is replaced once confirmed', () =>
    FS.readFile('/tiles/ROCK.mox')[11] === 9);
  t.check('the replacement was asked about', asked.some((q) => /there already/.test(q)),
    JSON.stringify(asked));
  const kept = await versionsOf(page, 'ROCK.mox');
  t.check('the old tile is kept as a version', kept.length === 1 && kept[0][11] === 7);
  t.check('its catalogue record stays', (await catalogue(page)).filter((r) => r.name === 'ROCK')
    .map((r) => r.palette).join() === '5');

  // Versions: the kept ones drawn by moxtool, and one put back.
  page.removeAllListeners('dialog');
  answering(page, '1');
  await page.click('#gallery figure[data-name="ROCK"] button[data-action="Versions"]');
  await t.holds(page, 'Versions, then 1: the kept version is back', () =>
    FS.readFile('/tiles/ROCK.mox')[11] === 7 &&
    /is back/.test(document.getElementById('tool-output').textContent), undefined, 15000);
  t.check('and what it replaced is kept in turn', (await versionsOf(page, 'ROCK.mox')).some((v) =>
    v[11] === 9));

  // Rename: the file and the record.
  page.removeAllListeners('dialog');
  answering(page, 'stone');
  await page.click('#gallery figure[data-name="ROCK"] button[data-action="Rename"]');
  await t.holds(page, 'Rename gives the file the new name', () =>
    FS.analyzePath('/tiles/STONE.mox').exists && !FS.analyzePath('/tiles/ROCK.mox').exists);
  const records = await catalogue(page);
  t.check('and the catalogue record, with its palette', records.length === 1 &&
    records[0].name === 'STONE' && records[0].palette === 5, JSON.stringify(records));

  // Delete: gone, the old file kept.
  await page.click('#gallery figure[data-name="STONE"] button[data-action="Delete"]');
  await t.holds(page, 'Delete takes the tile away', () => !FS.analyzePath('/tiles/STONE.mox').exists &&
    !document.querySelector('#gallery figure[data-name="STONE"]'));
  const deleted = await versionsOf(page, 'STONE.mox');
  t.check('and keeps it as a version', deleted.length === 1 && deleted[0].length === 1611 &&
    deleted[0][11] === 7);
  t.check('its record is gone', (await catalogue(page)).length === 0);

  // While the editor runs: a library from the desktop replaces the
  // default one when confirmed.
  await h.startEditor(page);
  const library = Buffer.alloc(768 * 3, 1);
  await (await page.$('#upload')).uploadFile(...filesOnDisk([['palettes.dat', library]]));
  await t.holds(page, 'an uploaded palettes.dat replaces the library once confirmed', () =>
    FS.readFile('/tiles/palettes.dat').length === 768 * 3);
  t.check('the old library is kept as a version', (await versionsOf(page, 'palettes.dat')).length === 1);

  // Typing in the moxtool line does not reach the editor.
  await page.click('#tool-line');
  await page.keyboard.type('s');
  await h.settle(page, 300);
  const prompt = await h.region(page, 100, 445, 240, 14);
  t.check('keys typed in the panel stay there (no save dialog opened)',
    prompt.every((v, i) => i % 4 === 3 || v === 0) &&
    (await page.$eval('#tool-line', (i) => i.value)) === 's');
};

exports.scenario_a_cut_off_save_is_catalogued_at_the_start = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit', { start: false });
  await waitForStorage(page);
  // A tile file whose catalogue record never came.
  const bytes = Array.from(tileBytes(0, 40));
  await page.evaluate((bytes) => new Promise((resolve) => {
    FS.writeFile('/tiles/CUT.mox', new Uint8Array(bytes));
    FS.syncfs(false, resolve);
  }), bytes);
  await page.reload();
  await h.startEditor(page);
  t.check('the start takes it into the catalogue', (await catalogue(page)).some((r) => r.name === 'CUT'),
    JSON.stringify(await catalogue(page)));
  await page.focus('#canvas');
  await h.key(page, 'l');
  await h.key(page, 'n');
  await h.key(page, 'ArrowDown');
  await h.settle(page, 300);
  await h.key(page, 'Enter');
  await h.move(page, ...h.PARK);
  await t.pixel(page, 'and the browser shows it', 53, 73, t.colour(1, 40));
};
