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
