// The editor in the page: start, pointer, painting, picking, the F-keys,
// blend, cycling, undo, keys kept from the browser, the farewell.
'use strict';
const h = require('./harness.js');

const SWATCH = [30, 430]; // inside the current colour's swatch
const FAREWELL = 'Thank You for using Mox by';

async function pick(page, index) {
  const [x, y] = h.stripPoint(index);
  await h.click(page, x, y);
}

async function paint(page, column, row) {
  const [x, y] = h.cellPoint(column, row);
  await h.click(page, x, y);
}

async function park(page) {
  await h.move(page, ...h.PARK);
}

exports.scenario_start_and_pointer = async (t) => {
  const page = await t.browser.newPage();
  await page.goto(t.url + 'moxedit.html');
  t.check('the cover asks for a click', await page.$eval('#cover', (c) => !c.hidden &&
    c.textContent.includes('Click to start')));
  await h.startEditor(page);
  // Headless chromium refuses lasting storage to a page of no standing.
  const persisted = await page.evaluate(() => window.moxPage.persisted);
  const status = await page.$eval('#status', (s) => s.textContent);
  t.check('the page asked for lasting storage and says what the answer means',
    persisted === true ? status === '' : /only as long as it has room/.test(status),
    `persisted ${persisted}: ${JSON.stringify(status)}`);
  const text = await h.textScreen(page);
  t.check('the start-up lines went to the page\'s text screen', text.includes('Rebuilding Index'),
    JSON.stringify(text));
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { w: r.width, h: r.height };
  });
  t.check('the canvas is scaled by a whole factor', box.w % 640 === 0 && box.w / 640 === box.h / 480,
    JSON.stringify(box));
  t.check('the system pointer is hidden over the canvas',
    (await page.$eval('#canvas', (c) => getComputedStyle(c).cursor)) === 'none');
  t.check('the canvas is drawn crisp', /pixelated|crisp/.test(
    await page.$eval('#canvas', (c) => getComputedStyle(c).imageRendering)));
  // The first move already moves the editor's own pointer.
  const ui = t.colour(1, 24);
  await h.move(page, 100, 100);
  const near = await h.region(page, 90, 90, 21, 21);
  let drawn = 0;
  for (let i = 0; i < near.length; i += 4) {
    if (h.same([near[i], near[i + 1], near[i + 2]], ui)) drawn++;
  }
  t.check('the first move draws the pointer there', drawn > 4, drawn + ' pointer pixels');
  // Confinement to the grid while painting, although the system pointer
  // goes on: a press on the grid and a drag far right paints only up to the
  // grid's edge.
  await pick(page, 40);
  const [x, y] = h.cellPoint(20, 20);
  await h.move(page, x, y);
  await page.mouse.down();
  await h.settle(page, 60);
  const [far] = await h.toPage(page, 620, 200);
  const [, py] = await h.toPage(page, 0, 205);
  await page.mouse.move(far, py, { steps: 10 });
  await h.settle(page, 100);
  await page.mouse.up();
  await park(page);
  await t.pixel(page, 'the drag paints up to the grid\'s last column', 395, 205, t.colour(1, 40));
  await t.pixel(page, 'and nothing beside the grid', 450, 205, [0, 0, 0]);
};

exports.scenario_paint_pick_fkeys_undo = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await pick(page, 100);
  await t.pixel(page, 'a left click on the strip picks colour 100', ...SWATCH, t.colour(1, 100));
  await paint(page, 5, 7);
  await park(page);
  await t.pixel(page, 'a left click paints cell (5,7)', 53, 73, t.colour(1, 100));
  // The right button picks anywhere: the black ground of the grid.
  await h.click(page, ...h.cellPoint(20, 20), 'right');
  await park(page);
  await t.pixel(page, 'a right click on the grid picks its black', ...SWATCH, [0, 0, 0]);
  await pick(page, 100);
  const [r, g, b] = await h.pixelAt(page, ...SWATCH);
  const prevented = await page.evaluate(() => {
    window.moxPrevented = [];
    window.addEventListener('keydown', (e) => window.moxPrevented.push(e.key + ':' + e.defaultPrevented));
  });
  void prevented;
  await h.key(page, 'F2');
  const up = await h.pixelAt(page, ...SWATCH);
  t.check('F2 raises the red of the current colour', up[0] > r && up[1] === g && up[2] === b,
    `${[r, g, b]} -> ${up}`);
  await h.key(page, 'F1');
  await t.pixel(page, 'F1 lowers it again', ...SWATCH, [r, g, b]);
  await h.key(page, 'F4');
  const green = await h.pixelAt(page, ...SWATCH);
  t.check('F4 raises the green', green[1] > g, `${g} -> ${green[1]}`);
  await h.key(page, 'F3');
  await h.key(page, 'F6');
  const blue = await h.pixelAt(page, ...SWATCH);
  t.check('F6 raises the blue', blue[2] > b, `${b} -> ${blue[2]}`);
  await h.key(page, 'F5');
  await t.pixel(page, 'F3 and F5 take them back', ...SWATCH, [r, g, b]);
  const keys = await page.evaluate(() => window.moxPrevented);
  t.check('the F-keys never reach the browser', keys.length >= 6 &&
    keys.every((k) => k.endsWith(':true')), JSON.stringify(keys));
  t.check('F1 opened nothing', (await t.browser.pages()).length === 2 &&
    page.url().endsWith('moxedit.html'));
  // Undo and redo of the painting stroke.
  await paint(page, 8, 8);
  await park(page);
  await t.pixel(page, 'cell (8,8) painted', 83, 83, t.colour(1, 100));
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await t.pixel(page, 'Ctrl+Z takes the stroke back', 83, 83, [0, 0, 0]);
  await page.keyboard.down('Control');
  await page.keyboard.press('y');
  await page.keyboard.up('Control');
  await t.pixel(page, 'Ctrl+Y brings it again', 83, 83, t.colour(1, 100));
  // + shows the next palette on the strip.
  await h.key(page, '+');
  await t.pixel(page, '+ shows palette 2 on the strip', ...h.stripPoint(200), t.colour(2, 200));
};

exports.scenario_blend_and_cycling = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await park(page);
  const [from, to] = [130, 140];
  const before = await h.pixelAt(page, ...h.stripPoint(135));
  await h.key(page, 'b');
  await pick(page, from);
  await pick(page, to);
  await park(page);
  await h.settle(page, 300);
  const a = t.colour(1, from);
  const z = t.colour(1, to);
  const mid = await h.pixelAt(page, ...h.stripPoint(135));
  const between = [0, 1, 2].every((c) => mid[c] >= Math.min(a[c], z[c]) - 4 &&
    mid[c] <= Math.max(a[c], z[c]) + 4);
  t.check('B blends the colours between the two clicked', between && !h.same(mid, before),
    `${a} .. ${z}: ${before} -> ${mid}`);
  await t.pixel(page, 'the last colour stays', ...h.stripPoint(to), z);

  const spot = h.stripPoint(110);
  const still = await h.pixelAt(page, ...spot);
  await h.settle(page, 500);
  t.check('before P the cycling colours stand still', h.same(still, await h.pixelAt(page, ...spot)));
  await h.key(page, 'p');
  const seen = new Set();
  for (let i = 0; i < 20; i++) {
    seen.add(String(await h.pixelAt(page, ...spot)));
    await h.settle(page, 100);
  }
  t.check('P: colours 102 to 127 cycle', seen.size > 2, seen.size + ' colours seen');
  await h.key(page, 'p');
  await h.settle(page, 200);
  const stopped = await h.pixelAt(page, ...spot);
  await h.settle(page, 800);
  t.check('P again stops them', h.same(stopped, await h.pixelAt(page, ...spot)));
};

exports.scenario_farewell_and_start_again = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  await h.key(page, 'Escape');
  await t.holds(page, 'Esc ends the editor, the page says so',
    () => window.moxPage.state === 'ended');
  const text = await h.textScreen(page);
  t.check('the farewell is on the page\'s text screen', text.includes(FAREWELL), JSON.stringify(text));
  t.check('the text screen shows, the canvas does not', await page.evaluate(() =>
    !document.getElementById('text').hidden && document.getElementById('canvas').hidden));
  t.check('a button starts again', await page.$eval('#farewell', (f) => !f.hidden));
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  await h.startEditor(page);
  t.check('started again', await page.evaluate(() => window.moxPage.state === 'running'));
};

exports.FAREWELL = FAREWELL;
exports.pick = pick;
exports.paint = paint;
exports.park = park;
