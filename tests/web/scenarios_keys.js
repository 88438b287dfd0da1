// Keys without a keyboard: the key bar drives a save and a load, and the
// F-keys by eight; a 1080p screen's usual window shows the editor at 2x.
'use strict';
const h = require('./harness.js');
const { pick, paint, park } = require('./scenarios_editor.js');

async function bar(page, label) {
  await page.click(`#keybar button[data-key="${label}"]`);
  await h.settle(page, 120);
}

exports.scenario_key_bar_saves_and_loads = async (t) => {
  const page = await h.openEditor(t.browser, t.url);
  t.check('the key bar is hidden where there is a mouse', await page.$eval('#keybar', (b) => b.hidden));
  await page.click('#keys-toggle');
  t.check('Keys shows it', !(await page.$eval('#keybar', (b) => b.hidden)));
  await pick(page, 40);
  await paint(page, 5, 7);
  await park(page);
  for (const k of ['S', '4', '2', 'Enter']) await bar(page, k);
  await h.settle(page, 300);
  await t.holds(page, 'S, 4, 2, Enter on the bar save 42.mox', () =>
    FS.analyzePath('/tiles/42.mox').exists);
  await bar(page, 'C');
  await park(page);
  await t.pixel(page, 'C on the bar clears the grid', 53, 73, [0, 0, 0]);
  for (const k of ['L', 'N', '4', '2', 'Enter']) await bar(page, k);
  await park(page);
  await t.pixel(page, 'L, N, 4, 2, Enter on the bar load it again', 53, 73, t.colour(1, 40));
  await bar(page, 'Undo');
  await park(page);
  await t.pixel(page, 'Undo on the bar takes the load back', 53, 73, [0, 0, 0]);
  await pick(page, 100);
  const [r] = await h.pixelAt(page, 30, 430);
  await bar(page, 'x8');
  await bar(page, 'F2');
  const [up] = await h.pixelAt(page, 30, 430);
  t.check('x8 and F2 raise the red by eight steps', up > r, `${r} -> ${up}`);
};

exports.scenario_a_1080p_window_shows_2x = async (t) => {
  const page = await t.browser.newPage();
  await page.setViewport({ width: 1920, height: 975 });
  await page.goto(t.url + 'moxedit.html');
  await h.startEditor(page);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { width: r.width, top: r.top, bottom: r.bottom };
  });
  t.check('a 1920x975 window shows the editor at 2x, whole', box.width === 1280 && box.top >= 0 &&
    box.bottom <= 975, JSON.stringify(box));
};

exports.scenario_a_touch_screen_shows_the_key_bar = async (t) => {
  const page = await t.browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await page.goto(t.url + 'moxsolo.html');
  await h.startEditor(page);
  t.check('on a touch screen the key bar shows by itself', !(await page.$eval('#keybar', (b) => b.hidden)));
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const k = document.getElementById('keybar').getBoundingClientRect();
    return { canvasBottom: c.bottom, barTop: k.top, width: c.width };
  });
  t.check('below the editor, which keeps a whole scale', box.canvasBottom <= box.barTop + 0.5 &&
    box.width % 640 === 0, JSON.stringify(box));
  const [before] = await h.pixelAt(page, 30, 430);
  await page.tap('#keybar button[data-key="F2"]');
  await h.settle(page, 200);
  const [after] = await h.pixelAt(page, 30, 430);
  t.check('a tap on F2 raises the red of the current colour', after > before, `${before} -> ${after}`);
};
