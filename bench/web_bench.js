// The browser edition in headless chromium, beside an empty page measured in
// the same run: the processor time of all the browser's processes at rest
// and while colour cycling at the fastest delay, the time from the page load
// to the editor's first frame, and the compressed size of the .wasm. Beside
// the cycling figure also a page that only redraws a strip of its canvas 60
// times a second, as cycling at the fastest delay makes the editor do: what
// the browser itself takes for that (with --disable-gpu, all in software).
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

// A canvas as large as the editor's on the page, scaled the same way, whose
// palette-strip rows change every frame.
const STRIP_PAGE = `<!doctype html><title>strip</title>
<body style="margin:0;background:#000">
<canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated">
</canvas><script>
const ctx = document.getElementById('c').getContext('2d');
const image = ctx.createImageData(640, 20);
let n = 0;
function frame() {
  n++;
  for (let i = 0; i < image.data.length; i += 4) {
    image.data[i] = (n + i) & 255;
    image.data[i + 3] = 255;
  }
  ctx.putImageData(image, 0, 460);
  setTimeout(frame, 16);
}
frame();
</script>
`;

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
    await empty.goto(url + 'strip.html');
    await new Promise((r) => setTimeout(r, 2000));
    const stripCpu = await cpu(browser, seconds);
    await empty.close();

    const page = await browser.newPage();
    await page.goto(url + program + '.html');
    await page.click('#start');
    await h.until(page, () => window.moxPage.state === 'running');
    await new Promise((r) => setTimeout(r, 2000));
    const restCpu = await cpu(browser, seconds);
    record(program + ' at rest, browser processor use', restCpu, '% of a core',
      '<= empty + 0.5', restCpu <= emptyCpu + 0.5, 'empty page ' + emptyCpu.toFixed(2));

    // Cycling on, at the fastest delay.
    await h.move(page, 100, 100);
    await h.key(page, 'p');
    for (let i = 0; i < 40; i++) await page.keyboard.press('<');
    await new Promise((r) => setTimeout(r, 2000));
    const cycleCpu = await cpu(browser, seconds);
    record(program + ' cycling at the fastest delay, processor use', cycleCpu, '% of a core',
      '<= empty + 2', cycleCpu <= emptyCpu + 2, 'empty page ' + emptyCpu.toFixed(2) +
      ', a page redrawing a canvas strip 60 times a second ' + stripCpu.toFixed(1));
    await page.close();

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

(async () => {
  fs.writeFileSync(path.join(site, 'empty.html'), '<!doctype html><title>empty</title>\n');
  fs.writeFileSync(path.join(site, 'strip.html'), STRIP_PAGE);
  const { server, url } = await h.serve(site);
  try {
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
