// Gathers Debian's JSZip (node-jszip, CommonJS under /usr/share/nodejs) and
// the modules it requires into one script for the page, which defines
// window.JSZip. Debian ships no browser build; this only wraps its files.
//
//   node bundle_jszip.js OUTPUT [MODULES_ROOT]
'use strict';
const fs = require('fs');
const path = require('path');

const out = process.argv[2];
const root = process.argv[3] || '/usr/share/nodejs';
// Node's streams have no place in a page; JSZip tests for them and goes on.
const missing = new Set(['stream', 'readable-stream']);

const modules = new Map(); // file -> index
const sources = [];

function packageOf(file) {
  for (let dir = path.dirname(file); dir.startsWith(root) && dir !== root; dir = path.dirname(dir)) {
    const manifest = path.join(dir, 'package.json');
    if (fs.existsSync(manifest)) return { dir, json: JSON.parse(fs.readFileSync(manifest, 'utf8')) };
  }
  return null;
}

// The package's "browser" field: another file, or false for nothing.
function browserMapped(file) {
  const pkg = packageOf(file);
  if (!pkg || typeof pkg.json.browser !== 'object' || pkg.json.browser === null) return file;
  for (const [from, to] of Object.entries(pkg.json.browser)) {
    const target = path.resolve(pkg.dir, from);
    if (target !== file && target + '.js' !== file) continue;
    if (to === false) return false;
    // Debian leaves out prebuilt bundles (jszip's dist/): the sources serve.
    const mapped = path.resolve(pkg.dir, to);
    if (fs.existsSync(mapped) || fs.existsSync(mapped + '.js')) return asFile(mapped);
  }
  return file;
}

function asFile(p) {
  for (const candidate of [p, p + '.js', path.join(p, 'index.js')]) {
    if (fs.existsSync(candidate) && fs.statSync(candidate).isFile()) return candidate;
  }
  throw new Error('bundle_jszip: cannot find ' + p);
}

function resolve(request, from) {
  if (missing.has(request)) return null;
  if (request.startsWith('.')) return browserMapped(asFile(path.resolve(path.dirname(from), request)));
  const dir = path.join(root, request);
  // Named in a comment only (jszip's "require('package.json')").
  if (!fs.existsSync(path.join(dir, 'package.json'))) return null;
  const json = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
  const main = typeof json.browser === 'string' ? json.browser : json.main || 'index.js';
  return browserMapped(asFile(path.resolve(dir, main)));
}

function add(file) {
  if (file === null) return -1;
  if (file === false) return -2;
  if (modules.has(file)) return modules.get(file);
  const index = sources.length;
  modules.set(file, index);
  sources.push(null);
  const text = fs.readFileSync(file, 'utf8');
  const table = {};
  for (const m of text.matchAll(/require\(\s*["']([^"']+)["']\s*\)/g)) {
    table[m[1]] = add(resolve(m[1], file));
  }
  sources[index] = '[function (module, exports, require) {\n' + text + '\n}, ' +
    JSON.stringify(table) + ']';
  return index;
}

const entry = add(resolve('jszip', root));
const loader = `(function () {
var defs = [${sources.join(',\n')}];
var done = [];
function load(i) {
  if (i === -2) return {};
  if (i === -1) throw new Error('not in the browser');
  if (done[i]) return done[i].exports;
  var module = (done[i] = { exports: {} });
  defs[i][0].call(module.exports, module, module.exports, function (request) {
    return load(defs[i][1][request]);
  });
  return module.exports;
}
window.JSZip = load(${entry});
})();
`;
fs.writeFileSync(out, loader);
