// The browser edition in headless chromium, beside an empty page measured in
// the same run: the processor time of all the browser's processes at rest
// and while colour cycling at the fastest delay, the time from the page load
// to the editor's first frame, and the compressed size of the .wasm. Beside
// the cycling figure a page that only puts the same changed strip (the
// rectangle the editor sends most while it cycles) into a 640x480 canvas
// shown at the same size, once a frame: what the browser itself takes for
// that (with --disable-gpu, all in software).
// Also the files panel of 1,000 tiles, a tile's PNG through moxtool, and
// the size of all the page's files.
//
//   node bench/web_bench.js SITE_DIRECTORY [SECONDS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require(path.join(__dirname, '..', 'tests', 'web', 'harness.js'));

const site = path.resolve(process.argv[2] || 'build/web/site');
const seconds = Number(process.argv[3] || 10);
const ticks = 100; // clock ticks a second (USER_HZ)
// The cycling figure and its reference are measured in turns, `seconds` each
// in all.
const rounds = 4;

// The processor time (ticks) of process `pid` and all its descendants.
function treeTicks(pid) {
  const children = new Map();
  const own = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
    } catch (e) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ppid = Number(fields[1]);
    own.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(entry));
  }
  let total = 0;
  const todo = [pid];
  while (todo.length) {
    const p = todo.pop();
    total += own.get(p) || 0;
    todo.push(...(children.get(p) || []));
  }
  return total;
}

// Per cent of one core the browser used over `secs` seconds.
async function cpu(browser, secs) {
  const pid = browser.process().pid;
  const t0 = treeTicks(pid);
  const start = Date.now();
  await new Promise((r) => setTimeout(r, secs * 1000));
  const used = (treeTicks(pid) - t0) / ticks;
  return (100 * used) / ((Date.now() - start) / 1000);
}

// A canvas as large as the editor's on the page, scaled the same way
// (?w=&h= its shown size), whose strip ?sx=&sy=&sw=&sh= changes every frame
// while it runs (stripRun) and goes to it as the editor's present sends it:
// one image of the whole canvas, of which only the strip is put.
const STRIP_PAGE = `<!doctype html><title>strip</title>
<body style="margin:0;background:#000">
<canvas id="c" width="640" height="480" style="image-rendering:pixelated"></canvas><script>
const q = new URLSearchParams(location.search);
const [sx, sy, sw, sh] = ['sx', 'sy', 'sw', 'sh'].map((k) => Number(q.get(k)));
const canvas = document.getElementById('c');
canvas.style.width = q.get('w') + 'px';
canvas.style.height = q.get('h') + 'px';
const ctx = canvas.getContext('2d');
const image = ctx.createImageData(640, 480);
let n = 0;
let run = 0;
function frame(turn) {
  if (turn !== run) return;
  n++;
  for (let y = sy; y < sy + sh; y++) {
    for (let i = (y * 640 + sx) * 4; i < (y * 640 + sx + sw) * 4; i += 4) {
      image.data[i] = (n + i) & 255;
      image.data[i + 3] = 255;
    }
  }
  ctx.putImageData(image, 0, 0, sx, sy, sw, sh);
  requestAnimationFrame(() => frame(turn));
}
// Runs (true) or stops (false) the frames.
window.stripRun = (on) => {
  const turn = ++run;
  if (on) requestAnimationFrame(() => frame(turn));
};
</script>
`;

// Counts what goes to the page's canvases, by rectangle.
function countPuts() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.moxBenchPuts = new Map();
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const key = args.slice(3).join(',');
    window.moxBenchPuts.set(key, (window.moxBenchPuts.get(key) || 0) + 1);
    return put.apply(this, args);
  };
}

// Per cent of a core over `secs` seconds, and the puts a second by rectangle.
async function cpuAndPuts(browser, page, secs) {
  await page.evaluate(() => window.moxBenchPuts.clear());
  const start = Date.now();
  const used = await cpu(browser, secs);
  const puts = await page.evaluate(() => [...window.moxBenchPuts.entries()]);
  const elapsed = (Date.now() - start) / 1000;
  puts.sort((a, b) => b[1] - a[1]);
  const rate = puts.length ? puts[0][1] / elapsed : 0;
  return { used, rect: puts.length ? puts[0][0].split(',').map(Number) : null, rate };
}

function record(name, value, unit, target, met, reference) {
  const line = [name, value < 1000 ? value.toPrecision(3) : value.toFixed(0), unit, target,
    met === null ? '-' : met ? 'met' : 'MISSED', reference].join('\t');
  console.log(line.replace(/\t/g, '  '));
  if (process.env.MOX_BENCH_FIGURES) fs.appendFileSync(process.env.MOX_BENCH_FIGURES, line + '\n');
}

async function measure(url, program) {
  const browser = await h.launch();
  try {
    const empty = await browser.newPage();
    await empty.goto(url + 'empty.html');
    await new Promise((r) => setTimeout(r, 2000));
    const emptyCpu = await cpu(browser, seconds);
    await empty.close();

    const page = await browser.newPage();
    await page.evaluateOnNewDocument(countPuts);
    await page.goto(url + program + '.html');
    await page.click('#start');
    await h.until(page, () => window.moxPage.state === 'running');
    await new Promise((r) => setTimeout(r, 2000));
    const restCpu = await cpu(browser, seconds);
    record(program + ' at rest, browser processor use', restCpu, '% of a core',
      '<= empty + 0.5', restCpu <= emptyCpu + 0.5, 'empty page ' + emptyCpu.toFixed(2));

    // Cycling at the fastest delay, and the same strip put by a page that
    // does nothing else, in turns: the machine's other work falls on both.
    const toggleCycling = async () => {
      await page.bringToFront();
      await h.move(page, 100, 100);
      await h.key(page, 'p');
    };
    await toggleCycling();
    for (let i = 0; i < 40; i++) await page.keyboard.press('<');
    const shown = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return [c.clientWidth, c.clientHeight];
    });
    let strip = null;
    let rect = null;
    const cycling = { used: 0, rate: 0 };
    const reference = { used: 0, rate: 0 };
    const add = (sum, one) => {
      sum.used += one.used / rounds;
      sum.rate += one.rate / rounds;
    };
    for (let round = 0; round < rounds; round++) {
      if (round > 0) await toggleCycling();
      await new Promise((r) => setTimeout(r, 1500));
      const one = await cpuAndPuts(browser, page, seconds / rounds);
      rect = rect || one.rect || [0, 460, 640, 20];
      add(cycling, one);
      await toggleCycling();
      if (!strip) {
        strip = await browser.newPage();
        await strip.evaluateOnNewDocument(countPuts);
        await strip.goto(url + 'strip.html?w=' + shown[0] + '&h=' + shown[1] + '&sx=' + rect[0] +
          '&sy=' + rect[1] + '&sw=' + rect[2] + '&sh=' + rect[3]);
      }
      await strip.bringToFront();
      await strip.evaluate(() => window.stripRun(true));
      await new Promise((r) => setTimeout(r, 1500));
      add(reference, await cpuAndPuts(browser, strip, seconds / rounds));
      await strip.evaluate(() => window.stripRun(false));
    }
    await strip.close();
    await page.close();
    const ratio = cycling.used / reference.used;
    record(program + ' cycling at the fastest delay, processor use over the strip page\'s', ratio,
      'x', '<= 1.1', ratio <= 1.1, 'cycling ' + cycling.used.toFixed(1) + '% of a core, ' +
      cycling.rate.toFixed(0) + ' strips of ' + rect[2] + 'x' + rect[3] + ' a second; the strip ' +
      'page ' + reference.used.toFixed(1) + '%, ' + reference.rate.toFixed(0) + ' a second; ' +
      'empty page ' + emptyCpu.toFixed(2) + '%');

    // The first frame: the click follows the load at once.
    const fresh = await browser.newPage();
    await fresh.goto(url + program + '.html', { waitUntil: 'domcontentloaded' });
    await fresh.click('#start');
    await h.until(fresh, () => window.moxPage.firstFrameMs !== null);
    const first = await fresh.evaluate(() => window.moxPage.firstFrameMs);
    const loaded = await fresh.evaluate(() => performance.timing.domContentLoadedEventEnd -
      performance.timing.navigationStart);
    record(program + ' first frame after the page load', first, 'ms', '<= 1000', first <= 1000,
      'document loaded after ' + loaded + ' ms');
  } finally {
    await browser.close();
  }
}

// The files panel: 1,000 catalogued tiles drawn after a click on Files,
// beside the same panel with one tile; a tile's PNG from the click to its
// download (moxtool loaded on that first use), beside a second one.
async function filesPanel(url) {
  const browser = await h.launch();
  try {
    const page = await browser.newPage();
    await page.goto(url + 'moxedit.html');
    await h.until(page, () => window.moxStorage && window.moxStorage.ready, undefined, 20000);
    const fill = (count) => page.evaluate((count) => new Promise((resolve) => {
      const F = window.moxFormats;
      const records = [];
      for (let i = 0; i < count; i++) {
        const name = 'T' + String(i).padStart(4, '0');
        const bytes = new Uint8Array(1611).fill(i % 200 + 20);
        bytes.set([0xfd, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0]);
        FS.writeFile('/tiles/' + name + '.mox', bytes);
        records.push({ name, palette: i % 100 + 1 });
      }
      FS.writeFile('/tiles/moxidx.dat', F.writeCatalogue(records));
      FS.syncfs(false, resolve);
    }), count);
    const open = async (count) => {
      await page.reload();
      await h.until(page, () => window.moxStorage && window.moxStorage.ready, undefined, 20000);
      const t0 = Date.now();
      await page.click('#files-toggle');
      await h.until(page, (n) => document.querySelectorAll('#gallery figure').length === n, count, 30000);
      return Date.now() - t0;
    };
    await fill(1);
    const one = await open(1);
    await fill(1000);
    const many = await open(1000);
    record('files panel of 1,000 tiles drawn', many, 'ms', '<= 1000', many <= 1000,
      'the panel of one tile ' + one + ' ms');

    const saved = [];
    await page.exposeFunction('moxBenchSaved', (ms) => saved.push(ms));
    await page.evaluate(() => {
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (this.download) window.moxBenchSaved(performance.now() - window.moxBenchClick);
        else click.call(this);
      };
    });
    const png = async () => {
      const n = saved.length;
      await page.evaluate(() => {
        window.moxBenchClick = performance.now();
        document.querySelector('#gallery figure[data-name="T0001"] button[data-action="PNG"]').click();
      });
      await h.until(page, () => true);
      for (let i = 0; i < 300 && saved.length === n; i++) await new Promise((r) => setTimeout(r, 20));
      return saved[n];
    };
    const first = await png();
    const again = await png();
    if (first === undefined || again === undefined) {
      throw new Error('no PNG came: ' + await page.$eval('#tool-output', (o) => o.textContent));
    }
    record('a tile\'s PNG from the click (first use of moxtool)', first, 'ms', '<= 100', first <= 100,
      'a second PNG ' + again.toFixed(0) + ' ms');
  } finally {
    await browser.close();
  }
}

// What an editor's page loads at its start, and what it loads on first use.
function pageSizes() {
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const html = fs.readFileSync(path.join(site, 'moxedit.html'), 'utf8');
  const scripts = [...html.matchAll(/<script src="([^"]+)"/g)].map((m) => m[1]);
  const start = ['moxedit.html', 'mox.css', 'palettes.dat', 'moxedit.js', 'moxedit.wasm', ...scripts];
  const later = ['moxtool.js', 'moxtool.wasm', 'jszip.js'];
  const total = (list) => list.reduce((sum, f) => sum + gz(f), 0);
  const atStart = total(start);
  const all = atStart + total(later);
  record('moxedit page\'s files, compressed (gzip -9), all', all / 1024, 'KB', '<= 600', all <= 600 * 1024,
    'at the start ' + (atStart / 1024).toFixed(0) + ' KB; moxtool and JSZip on first use');
}

(async () => {
  fs.writeFileSync(path.join(site, 'empty.html'), '<!doctype html><title>empty</title>\n');
  fs.writeFileSync(path.join(site, 'strip.html'), STRIP_PAGE);
  const { server, url } = await h.serve(site);
  try {
    pageSizes();
    await filesPanel(url);
    for (const program of ['moxedit', 'moxsolo']) {
      const wasm = fs.readFileSync(path.join(site, program + '.wasm'));
      const packed = zlib.gzipSync(wasm, { level: 9 }).length;
      record(program + '.wasm compressed (gzip -9)', packed / 1024, 'KB', '< 400', packed < 400 * 1024,
        'uncompressed ' + (wasm.length / 1024).toFixed(0) + ' KB');
      await measure(url, program);
    }
  } finally {
    server.close();
    fs.rmSync(path.join(site, 'empty.html'), { force: true });
    fs.rmSync(path.join(site, 'strip.html'), { force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
