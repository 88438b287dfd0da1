// Work comes back where it was made: a tab reloaded with unsaved slots and a
// colour change not yet stored asks at the next start, and Y brings both.
'use strict';
const h = require('./harness.js');

exports.scenario_reload_with_unsaved_work_answered_y = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  const [sx, sy] = h.stripPoint(40);
  await h.click(page, sx, sy);
  const [cx, cy] = h.cellPoint(5, 7);
  await h.click(page, cx, cy);
  // Red of colour 40 one step up: a change of the palette that only Esc
  // would store.
  await h.key(page, 'F2');
  await h.move(page, ...h.PARK);
  const changed = await h.pixelAt(page, 53, 73);
  // The autosave's few seconds, as a kill loses at most those on the
  // desktop: the storage has taken the recovery file by then.
  await h.settle(page, 3500);
  t.check('F2 changed the painted colour', !h.same(changed, t.colour(1, 40)),
    JSON.stringify(changed));
  await page.reload();
  await h.startEditor(page, { keepRecovery: false });
  const text = await h.textScreen(page);
  t.check('the start says what can be recovered', /1 unsaved tile from .* can be recovered/
    .test(text), JSON.stringify(text));
  await h.key(page, 'y');
  await h.move(page, ...h.PARK);
  await t.pixel(page, 'Y: the painted cell is back, in the changed colour', 53, 73, changed);
  await t.pixel(page, 'Y: the slot shows it too', 411 + 5, 151 + 7, changed);
};

// The storage takes a change a few seconds after it: a page that goes
// sooner leaves it for the next start all the same.
const RECOVER = /1 unsaved tile from .* can be recovered/;

async function paintOne(page) {
  await h.click(page, ...h.stripPoint(40));
  await h.click(page, ...h.cellPoint(5, 7));
  await h.move(page, ...h.PARK);
  // Under half a second from the stroke to the page's end.
  await h.settle(page, 100);
}

// Saves the current tile as KEPT and reloads at once; resolves to the
// text screen the new start shows.
async function saveAsKeptThenReload(page) {
  await h.key(page, 's');
  await h.type(page, 'kept');
  await h.key(page, 'Enter');
  await h.settle(page, 100);
  await page.reload();
  await h.startEditor(page, { keepRecovery: false });
  return h.textScreen(page);
}

async function offered(t, page, what) {
  await h.startEditor(page, { keepRecovery: false });
  const text = await h.textScreen(page);
  t.check(what, RECOVER.test(text), JSON.stringify(text));
  await h.key(page, 'y');
  await h.move(page, ...h.PARK);
  await t.pixel(page, 'Y brings the stroke back', 53, 73, t.colour(1, 40));
}

exports.scenario_stroke_then_reload_at_once = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  await paintOne(page);
  await page.reload();
  await offered(t, page, 'a stroke made just before a reload is offered');
};

exports.scenario_stroke_then_close_at_once = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  await paintOne(page);
  await page.close({ runBeforeUnload: true });
  const next = await h.openEditor(t.browser, t.url, 'moxedit', { start: false });
  await offered(t, next, 'a stroke made just before the tab was closed is offered in a new tab');
};

exports.scenario_save_then_reload_at_once = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  await h.click(page, ...h.stripPoint(40));
  await h.click(page, ...h.cellPoint(5, 7));
  await h.move(page, ...h.PARK);
  // The storage holds the recovery file of the stroke by then.
  await h.settle(page, 3500);
  await h.click(page, ...h.cellPoint(6, 7));
  await h.move(page, ...h.PARK);
  const text = await saveAsKeptThenReload(page);
  t.check('a tile saved just before a reload is not offered', !text.includes('can be recovered'),
    JSON.stringify(text));
  t.check('and it is kept', (await h.fileBytes(page, 'KEPT.mox')).length === 1611);
};

exports.scenario_save_one_of_two_then_reload_at_once = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  await paintOne(page);
  await h.key(page, '8');
  await h.click(page, ...h.cellPoint(6, 7));
  await h.move(page, ...h.PARK);
  await h.settle(page, 3500);
  const text = await saveAsKeptThenReload(page);
  t.check('after a save just before a reload only the tile left unsaved is offered',
    RECOVER.test(text), JSON.stringify(text));
};

// What a page left behind goes over the file only as that page saw it in
// the storage: a tab that saw an older version (another tab has written
// since) takes nothing back.
exports.scenario_stale_last_moment_left_alone = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxedit');
  await paintOne(page);
  await h.settle(page, 3500);
  await page.evaluate(() => {
    const name = FS.readdir('/tiles/.mox-recovery').find((n) => n.startsWith('moxedit-'));
    localStorage.setItem('mox-pending-recovery:older-tab', JSON.stringify({ at: 1, changes: [
      { name, over: ['3:0'], bytes: null }] }));
  });
  await page.reload();
  await h.startEditor(page, { keepRecovery: false });
  const text = await h.textScreen(page);
  t.check('a removal from a tab that saw another version is not applied', RECOVER.test(text),
    JSON.stringify(text));
  t.check('and it is cleared', await page.evaluate(() => Object.keys(localStorage).length === 0));
};
