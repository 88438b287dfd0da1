// What the browser edition's tests share: the site served on 127.0.0.1,
// Debian's chromium driven by puppeteer-core, and the canvas read back.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.dat': 'application/octet-stream',
};

// A static server of `dir`, as any web host would be.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') ||
      'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: 'http://127.0.0.1:' + server.address().port + '/' });
    });
  });
}

const CHROMIUM = process.env.MOX_CHROMIUM || '/usr/bin/chromium';

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mox-web-profile-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
    '--autoplay-policy=no-user-gesture-required', '--window-size=1400,1100'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true,
    defaultViewport: { width: 1400, height: 1100 } });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens an editor's page and starts it; resolves when its window shows.
async function openEditor(browser, url, program = 'moxedit', { start = true } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (err) => console.log('page error:', err.message));
  await page.goto(url + program + '.html');
  if (start) await startEditor(page);
  return page;
}

async function startEditor(page, { keepRecovery = true } = {}) {
  await page.click('#start');
  await page.waitForFunction(() => window.moxPage.state === 'running' &&
    !document.getElementById('canvas').hidden, { timeout: 20000 });
  await settle(page);
  if (keepRecovery) await leaveRecovery(page);
}

// Work of a run that a reload or a take-over ended is offered back at the
// start: Esc leaves it for later.
async function leaveRecovery(page) {
  if ((await textScreen(page)).includes('can be recovered')) {
    await page.keyboard.press('Escape');
    await settle(page);
  }
}

// Lets the editor take what was sent and draw it.
async function settle(page, ms = 150) {
  await new Promise((r) => setTimeout(r, ms));
}

// The canvas as rows of [r, g, b] at screen pixels (640x480).
async function pixelAt(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, x, y);
}

async function region(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(x, y, w, h).data);
  }, x, y, w, h);
}

// Where screen pixel (x, y) is on the page: the canvas is scaled by a whole
// factor.
async function toPage(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / 640 };
  });
  return [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
}

async function move(page, x, y) {
  const [px, py] = await toPage(page, x, y);
  await page.mouse.move(px, py, { steps: 2 });
  await settle(page, 60);
}

async function click(page, x, y, button = 'left') {
  await move(page, x, y);
  await page.mouse.down({ button });
  await settle(page, 60);
  await page.mouse.up({ button });
  await settle(page, 60);
}

async function key(page, name) {
  await page.keyboard.press(name);
  await settle(page, 80);
}

async function type(page, text) {
  for (const ch of text) {
    await page.keyboard.press(ch === '\n' ? 'Enter' : ch);
    await settle(page, 40);
  }
}

function textScreen(page) {
  return page.evaluate(() => document.getElementById('text').textContent);
}

// A file of the working directory, as the page's download gives it.
async function fileBytes(page, name) {
  const list = await page.evaluate((name) => Array.from(window.moxFiles.bytes(name)), name);
  return Buffer.from(list);
}

// Waits until `test` (evaluated in the page) holds.
function until(page, test, arg, timeout = 10000) {
  return page.waitForFunction(test, { timeout, polling: 50 }, arg);
}

module.exports = { serve, launch, openEditor, startEditor, leaveRecovery, settle, pixelAt, region,
  toPage, move,
  click, key, type, textScreen, fileBytes, until };

// ---- The checks of one scenario. ----

// The default palette library's colour `index` of palette `record`, as the
// canvas shows it.
function paletteColour(site, record, index) {
  const lib = fs.readFileSync(path.join(site, 'palettes.dat'));
  const at = (record - 1) * 768 + 3 * index;
  return [0, 1, 2].map((c) => ((lib[at + c] & 63) << 2) | ((lib[at + c] & 63) >> 4));
}

const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

class Checks {
  constructor(browser, url, site, options) {
    this.browser = browser;
    this.url = url;
    this.site = site;
    this.options = options;
    this.failures = 0;
  }
  colour(record, index) {
    return paletteColour(this.site, record, index);
  }
  pass(name) {
    console.log('PASS: ' + name);
  }
  fail(name, why) {
    console.log('FAIL: ' + name + (why ? ' -- ' + why : ''));
    this.failures++;
  }
  skip(name, why) {
    console.log('SKIP: ' + name + ' -- ' + why);
  }
  check(name, ok, why) {
    if (ok) this.pass(name);
    else this.fail(name, why);
    return ok;
  }
  // Waits up to 5 s for the pixel at (x, y) to show `rgb`.
  async pixel(page, name, x, y, rgb) {
    let got;
    for (let i = 0; i < 50; i++) {
      got = await pixelAt(page, x, y);
      if (same(got, rgb)) return this.check(name, true);
      await settle(page, 100);
    }
    return this.check(name, false, `(${x},${y}) shows ${got}, not ${rgb}`);
  }
  // Waits for `test` in the page, for up to `timeout` ms.
  async holds(page, name, test, arg, timeout = 5000) {
    try {
      await until(page, test, arg, timeout);
      return this.check(name, true);
    } catch (e) {
      return this.check(name, false, 'did not hold within ' + timeout + ' ms');
    }
  }
}

// The colour strip: where a click picks colour `index`.
function stripPoint(index) {
  return index < 128 ? [5 * index + 2, 465] : [5 * (index - 128) + 2, 475];
}

// The centre of grid cell (column, row).
function cellPoint(column, row) {
  return [5 + 10 * column, 5 + 10 * row];
}

// Out of the way of everything the checks read.
const PARK = [600, 300];

// One of Debian's JS modules (/usr/share/nodejs), with what it requires.
function debianModule(name) {
  const Module = require('module');
  const dirs = (process.env.NODE_PATH || '').split(':').filter(Boolean);
  if (!dirs.includes('/usr/share/nodejs')) {
    process.env.NODE_PATH = [...dirs, '/usr/share/nodejs'].join(':');
    Module._initPaths();
  }
  return require(name);
}

module.exports.Checks = Checks;
module.exports.debianModule = debianModule;
module.exports.paletteColour = paletteColour;
module.exports.stripPoint = stripPoint;
module.exports.cellPoint = cellPoint;
module.exports.PARK = PARK;
module.exports.same = same;
