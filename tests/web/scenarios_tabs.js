// Two tabs on one directory: the second says the tiles are being edited and
// offers to take over; the first then ends in order, keeping its work, and
// nothing either saved is lost. Also moxsolo in the browser.
'use strict';
const h = require('./harness.js');
const { pick, paint, park, FAREWELL } = require('./scenarios_editor.js');
const { save } = require('./scenarios_files.js');

exports.scenario_two_tabs_lose_nothing = async (t) => {
  const first = await h.openEditor(t.browser, t.url);
  await pick(first, 40);
  await paint(first, 5, 7);
  await park(first);
  await save(first, 'first');
  // Changed but not saved: the palette on display, which the end stores,
  // and a stroke, which the recovery file keeps a little later.
  await pick(first, 100);
  await h.key(first, 'F2');
  await paint(first, 9, 9);
  await park(first);

  const second = await t.browser.newPage();
  await second.goto(t.url + 'moxsolo.html');
  await second.click('#start');
  await t.holds(second, 'a second tab says the tiles are being edited in another tab', () =>
    !document.getElementById('takeover').hidden &&
    document.getElementById('note').textContent.includes('another tab'));
  t.check('and does not start', await second.evaluate(() => window.moxPage.state === 'waiting'));
  await second.click('#takeover');
  await t.holds(first, 'taking over ends the first tab', () => window.moxPage.state === 'ended',
    undefined, 15000);
  const farewell = await h.textScreen(first);
  t.check('the first tab ends in order and says why', farewell.includes(FAREWELL) &&
    farewell.includes('Another tab has taken these tiles over'), JSON.stringify(farewell));
  await t.holds(second, 'the second tab starts', () => window.moxPage.state === 'running' &&
    !document.getElementById('canvas').hidden, undefined, 15000);
  t.check('it sees the first tab\'s tile', (await h.fileBytes(second, 'FIRST.mox')).length === 1611);
  const library = await h.fileBytes(second, 'palettes.dat');
  const original = require('fs').readFileSync(require('path').join(t.site, 'palettes.dat'));
  t.check('and the palette the first tab changed and stored on its way out',
    !library.equals(original) && library.length === original.length);
  await second.bringToFront();
  await h.settle(second, 300);
  await h.leaveRecovery(second);
  await pick(second, 40);
  await paint(second, 3, 3);
  await park(second);
  await save(second, 'second');
  t.check('the second tab saved its tile', (await h.fileBytes(second, 'SECOND.mox').catch(() => [])).length === 1611);
  // Long enough for any late write of the first tab to have come.
  await h.settle(second, 6000);
  // The first tab started again waits its turn and then sees both.
  await first.bringToFront();
  await Promise.all([first.waitForNavigation(), first.click('#again')]);
  await first.click('#start');
  await t.holds(first, 'the first tab, started again, waits for the second',
    () => !document.getElementById('takeover').hidden);
  await first.click('#takeover');
  await t.holds(first, 'and takes over in turn', () => window.moxPage.state === 'running',
    undefined, 15000);
  const both = await first.evaluate(() => ['FIRST', 'SECOND'].map((n) =>
    FS.analyzePath('/tiles/' + n + '.mox').exists));
  t.check('both tiles are kept', both.every(Boolean), JSON.stringify(both));
  t.check('the second tab has ended', await second.evaluate(() => window.moxPage.state === 'ended'));
};

exports.scenario_solo_paint_save_reload = async (t) => {
  const page = await h.openEditor(t.browser, t.url, 'moxsolo');
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  await t.pixel(page, 'moxsolo paints cell (5,7)', 53, 73, t.colour(1, 40));
  // The tiled preview repeats the tile three by three.
  for (const [dx, dy] of [[0, 0], [40, 0], [80, 80]]) {
    await t.pixel(page, `the preview shows it at +${dx},+${dy}`, 411 + 5 + dx, 151 + 7 + dy,
      t.colour(1, 40));
  }
  await save(page, 'solo');
  await page.reload();
  await h.startEditor(page);
  await park(page);
  await t.pixel(page, 'after a reload the grid starts blank', 53, 73, [0, 0, 0]);
  await h.key(page, 'l');
  await h.type(page, 'solo');
  await h.key(page, 'Enter');
  await park(page);
  await t.pixel(page, 'L, solo, Enter: the saved tile is back', 53, 73, t.colour(1, 40));
};
