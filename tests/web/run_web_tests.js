// The browser edition as a person uses it: Debian's chromium, driven by
// puppeteer-core, on the served site; checks read the canvas's pixels, the
// page's text screen and the files of the working directory.
//
//   node run_web_tests.js SITE_DIRECTORY [--desktop-tile FILE] [--desktop-moxtool PATH]
//                         [SCENARIO...]
//
// Each scenarios_*.js exports functions scenario_NAME(t), run as NAME, each
// in a fresh browser profile (a fresh IndexedDB). --desktop-tile names the
// tile file the desktop editor saved for the strokes of the download
// scenario (tests/web/desktop_reference.py); --desktop-moxtool the desktop
// moxtool that moxtool in the page is compared with. Prints PASS, FAIL or SKIP per
// check; exits 1 when a check failed.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./harness.js');

const args = process.argv.slice(2);
const site = path.resolve(args.shift() || '');
const options = { desktopTile: null, desktopMoxtool: null };
const wanted = [];
while (args.length) {
  const a = args.shift();
  if (a === '--desktop-tile') options.desktopTile = args.shift();
  else if (a === '--desktop-moxtool') options.desktopMoxtool = path.resolve(args.shift());
  else wanted.push(a);
}
if (!fs.existsSync(path.join(site, 'moxedit.html'))) {
  console.error('run_web_tests: no site in ' + site);
  process.exit(2);
}

const scenarios = [];
for (const file of fs.readdirSync(__dirname).filter((f) => /^scenarios_.*\.js$/.test(f)).sort()) {
  for (const [name, fn] of Object.entries(require('./' + file))) {
    if (name.startsWith('scenario_')) scenarios.push([name.slice(9), fn]);
  }
}

(async () => {
  const { server, url } = await h.serve(site);
  let failures = 0;
  for (const [name, fn] of scenarios) {
    if (wanted.length && !wanted.includes(name)) continue;
    console.log('== ' + name);
    const browser = await h.launch();
    const t = new h.Checks(browser, url, site, options);
    try {
      await fn(t);
    } catch (e) {
      t.fail('the scenario ran to its end', e.stack || String(e));
    } finally {
      await browser.close().catch(() => {});
    }
    failures += t.failures;
  }
  server.close();
  console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
