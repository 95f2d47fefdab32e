// How fast the page comes on a school network: a benchmark, not a test.
//   node tests/web/load_bench.js BUILD_WEB [--mbit 20] [--latency-ms 20] [--settle-ms 0] [--out FILE]
// Serves BUILD_WEB as serve.py does (gzip for text and the program), counting the bytes
// sent, and drives headless Chromium (Debian's chromium, playwright-core from
// build-web/npm) over a line of MBIT and LATENCY-MS a request. The line is the server's:
// it sends each response at the line's rate, one after the other, as a school's shared
// line would. (The DevTools protocol's network conditions throttle the page's own
// requests, but not the Service Worker's fetches, and they slow the page's requests that
// the worker answers from its copy as if they came from the network.)
// Measures, each on a fresh profile (a first visit) and then after a reload (cached):
//   first frame    navigation to the app's first frame
//   each scene     from its request (as its button asks) to the scene's first frame
//                  drawn, for every scene and every lesson with files of its own; asked
//                  SETTLE-MS after the first frame (0: at once, the worst case, while
//                  the first scene's other pictures and the rest of the course arrive)
//   whole course   bytes sent until the page has fetched the whole course
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const buildWeb = args[0] && path.resolve(args[0]);
function option(name, fallback) {
  const at = args.indexOf(name);
  return at > 0 ? args[at + 1] : fallback;
}
if (!buildWeb) {
  console.error('usage: load_bench.js BUILD_WEB [--mbit 20] [--latency-ms 20] [--settle-ms 0] [--out FILE]');
  process.exit(2);
}
const MBIT = Number(option('--mbit', '20'));
const LATENCY_MS = Number(option('--latency-ms', '20'));
const SETTLE_MS = Number(option('--settle-ms', '0'));
const OUT = option('--out', path.join(buildWeb, 'tests', 'load_bench.json'));
const BYTES_PER_MS = MBIT * 1e6 / 8 / 1000;
const {chromium} = require(path.join(buildWeb, 'npm', 'node_modules', 'playwright-core'));

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.opus': 'audio/ogg', '.ttf': 'font/ttf'};
const GZIP = new Set(['.html', '.js', '.wasm', '.json', '.svg', '.webmanifest', '.txt', '.ttf', '.mesh']);
const manifest = JSON.parse(fs.readFileSync(path.join(buildWeb, 'content', 'manifest.json'), 'utf8'));
const site = new Set(['index.html', 'pelliwink-page.js', 'pelliwink.js', 'pelliwink.wasm', 'sw.js',
  'manifest.webmanifest', 'icon.svg', 'content/manifest.json',
  ...fs.readdirSync(buildWeb).filter((f) => /^icon-[a-z0-9-]+\.png$/.test(f)),
  ...manifest.files.map((f) => 'content/' + f.path)]);

let sent = 0;
// One line for everyone: each response waits its turn at the line's rate.
let lineFreeAt = 0;
const bodies = new Map();
function body(file) {
  if (!bodies.has(file)) {
    const raw = fs.readFileSync(path.join(buildWeb, file));
    bodies.set(file, GZIP.has(path.extname(file)) ? zlib.gzipSync(raw, {level: 6}) : raw);
  }
  return bodies.get(file);
}
const server = http.createServer((request, response) => {
  const file = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  if (!site.has(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  const bytes = body(file);
  const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache', 'Content-Length': bytes.length};
  if (GZIP.has(path.extname(file))) headers['Content-Encoding'] = 'gzip';
  const now = Date.now();
  const start = Math.max(now + LATENCY_MS, lineFreeAt);
  lineFreeAt = start + bytes.length / BYTES_PER_MS;
  setTimeout(() => {
    sent += bytes.length;
    response.writeHead(200, headers);
    response.end(bytes);
  }, lineFreeAt - now);
});

async function firstFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.pelliwinkFirstFrame, null, {timeout: 120000});
  return page.evaluate(() => window.pelliwinkFirstFrame);
}

async function openScene(page, target) {
  return page.evaluate(async ([scene, unit, lesson]) => {
    const asked = performance.now();
    Module.ccall('pw_open_scene', null, ['string', 'number', 'number'], [scene, unit, lesson]);
    for (;;) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const came = window.pelliwinkScene;
      if (came && came.at > asked && (scene === '' || came.name === scene)) {
        // Shown: the frame after the load has been drawn (with any picture it had to wait for).
        await new Promise((resolve) => requestAnimationFrame(resolve));
        await new Promise((resolve) => requestAnimationFrame(resolve));
        return [performance.now() - asked, came.name];
      }
    }
  }, [target.scene, target.unit, target.lesson]);
}

function targets() {
  const list = [];
  for (const scene of Object.keys(manifest.scenes)) {
    if (scene !== '1_Loading') list.push({label: scene, scene, unit: 0, lesson: 0});
  }
  for (const key of Object.keys(manifest.lessons || {})) {
    const [unit, lesson] = key.split('/').map(Number);
    list.push({label: `lesson ${key}`, scene: '', unit, lesson});
  }
  return list;
}

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = 'http://127.0.0.1:' + server.address().port;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  const results = {mbit: MBIT, latencyMs: LATENCY_MS, settleMs: SETTLE_MS, scenes: []};

  // The whole course on one first visit.
  {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    sent = 0;
    results.firstFrameMs = await firstFrame(page, origin + '/index.html?prefs=fresh');
    results.firstFrameBytes = sent;
    await page.waitForFunction(() => window.pelliwinkPackComplete, null, {timeout: 600000, polling: 500});
    results.wholeCourseMs = await page.evaluate(() => performance.now());
    results.wholeCourseBytes = sent;
    results.lateFiles = await page.evaluate(() => window.pelliwinkPack.late);
    await page.reload();
    results.cachedFirstFrameMs = await page.evaluate(async () => {
      while (!window.pelliwinkFirstFrame) await new Promise((resolve) => setTimeout(resolve, 20));
      return window.pelliwinkFirstFrame;
    });
    await context.close();
  }
  console.log(`first frame ${results.firstFrameMs.toFixed(0)} ms (${(results.firstFrameBytes / 1e6).toFixed(2)} MB), ` +
      `cached ${results.cachedFirstFrameMs.toFixed(0)} ms; whole course ${(results.wholeCourseBytes / 1e6).toFixed(2)} MB ` +
      `in ${(results.wholeCourseMs / 1000).toFixed(1)} s, ${results.lateFiles} fetched late`);

  for (const target of targets()) {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    const late = [];
    page.on('console', (m) => m.text().startsWith('fetched late') && late.push(m.text().slice('fetched late: content/'.length)));
    await firstFrame(page, origin + '/index.html?prefs=fresh');
    await page.waitForTimeout(SETTLE_MS);
    const before = sent;
    const [firstMs, name] = await openScene(page, target);
    const bytes = sent - before;
    await page.reload();
    await page.waitForFunction(() => window.pelliwinkFirstFrame, null, {timeout: 120000});
    await page.waitForTimeout(SETTLE_MS);
    const [cachedMs] = await openScene(page, target);
    await context.close();
    const row = {label: target.label, scene: name, firstMs, cachedMs, bytes, late};
    results.scenes.push(row);
    console.log(`${target.label.padEnd(24)} ${name.padEnd(22)} first ${firstMs.toFixed(0).padStart(5)} ms, ` +
        `cached ${cachedMs.toFixed(0).padStart(4)} ms, ${(bytes / 1e6).toFixed(2)} MB${late.length ? ', late: ' + late.join(' ') : ''}`);
  }
  const worst = (key) => Math.max(...results.scenes.map((r) => r[key]));
  console.log(`slowest scene: first visit ${worst('firstMs').toFixed(0)} ms, cached ${worst('cachedMs').toFixed(0)} ms`);
  fs.mkdirSync(path.dirname(OUT), {recursive: true});
  fs.writeFileSync(OUT, JSON.stringify(results, null, 1) + '\n');
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
