// The real page in headless Chromium (Debian's chromium, driven by playwright-core):
//   node tests/web/page_test.js BUILD_WEB NATIVE_BUILD
// - scripted page runs print what the headless runner prints: end-to-end cases against
//   their expected files, one page load per run, the preferences kept in IndexedDB from
//   one load to the next (a reload keeping preferences);
// - key screens look like the desktop's (the native program on SDL's dummy video);
// - a tap reaches the app running without a script;
// - the app fills the browser window at a tablet's, a wide monitor's and a phone's shape,
//   with a hint to turn a phone held upright;
// - after one visit the page starts with the network cut and has the whole course
//   (the Service Worker).
// Ends with "web-page: N passed, N failed"; exits 1 when any failed.
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');

const [buildWeb, nativeBuild] = process.argv.slice(2).map((p) => path.resolve(p));
if (!buildWeb || !nativeBuild) {
  console.error('usage: page_test.js BUILD_WEB NATIVE_BUILD');
  process.exit(2);
}
const {chromium} = require(path.join(buildWeb, 'npm', 'node_modules', 'playwright-core'));
const source = path.resolve(__dirname, '..', '..');
const e2e = path.join(source, 'tests', 'e2e');
// A run that has not ended by then has hung; the figures are never timed here.
const RUN_LIMIT_MS = 240000;

function startServer() {
  const server = spawn('python3', [path.join(source, 'web', 'serve.py'), buildWeb, '0'],
      {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({server, origin: 'http://127.0.0.1:' + m[1]});
    });
    server.on('exit', (code) => reject(new Error('serve.py ended with ' + code)));
  });
}

// One page load running `script` (a path under tests/ in the site); resolves with the
// lines the runner printed and its exit status.
async function pageRun(context, origin, script, query) {
  const page = await context.newPage();
  const lines = [];
  let ended;
  const done = new Promise((resolve) => (ended = resolve));
  page.on('console', (message) => {
    if (message.type() !== 'log') return;
    if (message.text() === 'end of script') ended();
    else lines.push(message.text());
  });
  page.on('pageerror', (error) => lines.push('pageerror ' + error.message));
  const params = new URLSearchParams({script, ...query});
  await page.goto(origin + '/index.html?' + params);
  const limit = new Promise((_, reject) => setTimeout(() => reject(new Error('no "end of script"')), RUN_LIMIT_MS));
  await Promise.race([done, limit]);
  const status = await page.waitForFunction(() => window.pelliwinkScriptStatus !== undefined)
      .then(() => page.evaluate(() => window.pelliwinkScriptStatus), () => -1);
  return {page, lines, status};
}

// The case's runs as run_case.cmake puts them together.
function caseRuns(name) {
  const single = path.join(e2e, name + '.script');
  if (fs.existsSync(single)) return [single];
  const runs = [];
  for (let n = 1; fs.existsSync(path.join(e2e, `${name}.${n}.script`)); ++n) {
    runs.push(path.join(e2e, `${name}.${n}.script`));
  }
  return runs;
}

function expectedMatches(name, actual) {
  const text = fs.readFileSync(path.join(e2e, name + '.expected'), 'utf8');
  const all = text.split('\n');
  const inOrder = all.some((l) => l.startsWith('# match: in order'));
  const wanted = all.filter((l) => !l.startsWith('#'));
  if (!inOrder) return actual === wanted.join('\n');
  const got = actual.split('\n');
  let at = 0;
  for (const line of wanted.filter((l) => l !== '')) {
    while (at < got.length && got[at] !== line) ++at;
    if (at === got.length) return false;
    ++at;
  }
  return true;
}

async function e2eCase(browser, origin, name) {
  // A new profile per case: its runs share IndexedDB, as the native runs share a file.
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const runs = caseRuns(name);
  let actual = '';
  for (const [i, script] of runs.entries()) {
    const query = {seed: '1'};
    if (i === 0) query.prefs = 'fresh';
    const sceneFile = script.replace(/\.script$/, '.scene');
    if (fs.existsSync(sceneFile)) query.scene = fs.readFileSync(sceneFile, 'utf8').split('\n')[0];
    const {page, lines, status} = await pageRun(context, origin, 'tests/e2e/' + path.basename(script), query);
    await page.close();
    if (runs.length > 1) actual += `== run ${i + 1}\n`;
    actual += lines.map((l) => l + '\n').join('') + `exit ${status}\n`;
  }
  await context.close();
  fs.writeFileSync(path.join(buildWeb, 'tests', name + '.page.actual'), actual);
  return expectedMatches(name, actual) ||
      `output differs from ${name}.expected: diff ${path.join(e2e, name + '.expected')} ${path.join(buildWeb, 'tests', name + '.page.actual')}`;
}

// The mean difference per channel of two PNGs, 0 to 255, measured in the page.
async function pictureDifference(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [pa, pb] = [await pixels(a), await pixels(b)];
    if (pa.width !== pb.width || pa.height !== pb.height) return 255;
    let sum = 0;
    for (let i = 0; i < pa.data.length; ++i) sum += Math.abs(pa.data[i] - pb.data[i]);
    return sum / pa.data.length;
  }, [a.toString('base64'), b.toString('base64')]);
}

const KEY_SCREENS = ['1_Loading', '2_MainMenu', 'ListenAndPractiseMenu', 'Pictionary'];
// Different drawing (WebGL in the page, SDL's software renderer on the desktop) moves
// edges by a level or two; a missing picture or label moves the mean far more.
const MEAN_DIFFERENCE_LIMIT = 4;

async function keyScreen(browser, origin, scene, shots) {
  const scriptText = 'wait 2.5\nscreenshot shot.png\n';
  const scriptFile = path.join(buildWeb, 'tests', 'key_screen.script');
  fs.writeFileSync(scriptFile, scriptText);
  const desktopShot = path.join(shots, `${scene}.desktop.png`);
  execFileSync(path.join(nativeBuild, 'pelliwink'),
      ['--content', path.join(nativeBuild, 'content'), '--prefs', path.join(shots, 'desktop.prefs'),
        '--scene', scene, '--script', scriptFile],
      {cwd: shots, env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
  fs.renameSync(path.join(shots, 'shot.png'), desktopShot);
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const {page} = await pageRun(context, origin, 'tests/key_screen.script', {scene, prefs: 'fresh'});
  const webShot = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/shot.png'))));
  fs.writeFileSync(path.join(shots, `${scene}.web.png`), webShot);
  const difference = await pictureDifference(page, webShot, fs.readFileSync(desktopShot));
  await context.close();
  return difference <= MEAN_DIFFERENCE_LIMIT ||
      `${scene}: the page's screen differs from the desktop's by ${difference.toFixed(2)} a channel (${shots})`;
}

function animationFrames(page, count) {
  return page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count > 0 ? requestAnimationFrame(step) : resolve());
    requestAnimationFrame(step);
  }), count);
}

// The app without a script, as a pupil has it: a tap on the caution's OK closes it.
async function touchReachesTheApp(browser, origin, shots) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, hasTouch: true});
  const page = await context.newPage();
  await page.goto(origin + '/index.html?prefs=fresh');
  await page.waitForFunction(() => window.pelliwinkStarted, null, {timeout: RUN_LIMIT_MS});
  await animationFrames(page, 150);
  const before = await page.screenshot({path: path.join(shots, 'touch-before.png')});
  await page.touchscreen.tap(640, 582);
  await animationFrames(page, 150);
  const after = await page.screenshot({path: path.join(shots, 'touch-after.png')});
  const difference = await pictureDifference(page, before, after);
  await context.close();
  return difference > 10 || `the caution did not close on a tap (the screen changed by ${difference.toFixed(2)})`;
}

// Every icon the web app manifest names is there, at the size it says (an installed app
// takes its launcher picture from them).
async function appIcons(browser, origin) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin + '/manifest.webmanifest');
  const problems = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const found = [];
    if (!manifest.icons.some((i) => i.type === 'image/png' && i.sizes === '512x512' && i.purpose === 'maskable')) {
      found.push('no maskable 512 x 512 PNG');
    }
    for (const icon of manifest.icons) {
      const response = await fetch(icon.src);
      if (!response.ok) { found.push(`${icon.src}: ${response.status}`); continue; }
      if (icon.type !== 'image/png') continue;
      const bitmap = await createImageBitmap(await response.blob());
      if (`${bitmap.width}x${bitmap.height}` !== icon.sizes) found.push(`${icon.src}: ${bitmap.width}x${bitmap.height}, not ${icon.sizes}`);
    }
    return found;
  });
  await context.close();
  return problems.length === 0 || problems.join('; ');
}

// One visit fetches the whole course (after the first frame); then, with the network cut,
// the page starts, opens a lesson and has every file of the pack from the worker's copy.
async function offlineAfterOneVisit(browser, origin, shots) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const page = await context.newPage();
  await page.goto(origin + '/index.html');
  await page.waitForFunction(() => window.pelliwinkPackComplete && navigator.serviceWorker.controller, null,
      {timeout: RUN_LIMIT_MS});
  await context.setOffline(true);
  const errors = [];
  page.on('console', (m) => (m.type() === 'error' || m.text().startsWith('fetched late')) && errors.push(m.text()));
  await page.reload();
  const started = await page.waitForFunction(() => window.pelliwinkStarted, null, {timeout: RUN_LIMIT_MS})
      .then(() => true, () => false);
  if (!started) return `offline reload did not start: ${errors.join('; ')}`;
  const scene = await page.evaluate(async () => {
    const asked = performance.now();
    Module.ccall('pw_open_scene', null, ['string', 'number', 'number'], ['', 8, 6]);
    for (let frame = 0; frame < 6000; ++frame) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      if (window.pelliwinkScene && window.pelliwinkScene.at > asked) return window.pelliwinkScene.name;
    }
    return 'none';
  });
  const complete = await page.waitForFunction(() => window.pelliwinkPackComplete, null, {timeout: RUN_LIMIT_MS})
      .then(() => true, () => false);
  // Two seconds of the app's frames, so that the picture is past the opening fade.
  await animationFrames(page, 120);
  await page.screenshot({path: path.join(shots, 'offline.png')});
  await context.close();
  if (scene !== 'ListenAndSayStory') return `offline, the lesson's scene did not open (${scene}): ${errors.join('; ')}`;
  return (complete && errors.length === 0) || `offline, the pack was not all there: ${errors.join('; ')}`;
}

// The page fills the browser window at any shape: a 4:3 tablet, a 64:27 monitor and a
// phone held sideways show the app to every edge, with no black bar; a phone held upright
// shows it 4:3 across its width, with the turn-sideways hint in the bar below it. At every
// shape a tap on the caution's OK, where that shape puts it, closes it.
const SHAPES = [
  {name: 'tablet 4:3', width: 1024, height: 768},
  {name: 'monitor 64:27', width: 2560, height: 1080},
  {name: 'phone sideways', width: 844, height: 390, touch: true},
  {name: 'phone upright', width: 390, height: 844, touch: true, upright: true},
];

// The reference screen the app lays out for (reference_screen.h), and its scale.
function appScreen(width, height) {
  const aspect = Math.min(Math.max(width / height, 4 / 3), 12 / 5);
  const size = aspect >= 16 / 9 ? [720 * aspect, 720] : [1280, 1280 / aspect];
  return {size, scale: Math.min(width / size[0], height / size[1])};
}

// The colours at the middles of the window's four edges, two pixels in.
async function edgeColours(page, png, width, height) {
  return page.evaluate(async ([base64, width, height]) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const at = (x, y) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3));
    return {left: at(2, height / 2), right: at(width - 3, height / 2), top: at(width / 2, 2),
      bottom: at(width / 2, height - 3)};
  }, [png.toString('base64'), width, height]);
}

async function fillsTheWindow(browser, origin, shots, shape) {
  const {width, height} = shape;
  // The hint's phone stands still, so that only the app changes between two pictures.
  const context = await browser.newContext({viewport: {width, height}, hasTouch: !!shape.touch,
    reducedMotion: 'reduce'});
  const page = await context.newPage();
  await page.goto(origin + '/index.html?prefs=fresh');
  await page.waitForFunction(() => window.pelliwinkStarted, null, {timeout: RUN_LIMIT_MS});
  await animationFrames(page, 150);
  const file = (what) => path.join(shots, `shape-${width}x${height}-${what}.png`);
  const before = await page.screenshot({path: file('caution')});
  const edges = await edgeColours(page, before, width, height);
  const black = (c) => c[0] + c[1] + c[2] < 12;
  const hint = await page.evaluate(() => {
    const turn = document.getElementById('turn');
    return {shown: getComputedStyle(turn).display !== 'none', top: turn.getBoundingClientRect().top};
  });
  const problems = [];
  const {size, scale} = appScreen(width, height);
  if (!shape.upright) {
    for (const [side, colour] of Object.entries(edges)) {
      if (black(colour)) problems.push(`a black bar at the ${side} edge`);
    }
    if (hint.shown) problems.push('the turn-sideways hint shows');
  } else {
    if (black(edges.left) || black(edges.right)) problems.push('a black bar at the side');
    if (!black(edges.top) || !black(edges.bottom)) problems.push('no bars above and below');
    const appBottom = height / 2 + (960 * scale) / 2;
    if (!hint.shown) problems.push('no turn-sideways hint');
    else if (hint.top < appBottom - 1) problems.push(`the hint (top ${hint.top}) covers the app (bottom ${appBottom})`);
  }
  // OK sits 222 reference pixels below the middle of the screen at every shape.
  const ok = [width / 2, height / 2 + 222 * scale];
  if (shape.touch) await page.touchscreen.tap(ok[0], ok[1]);
  else await page.mouse.click(ok[0], ok[1]);
  await animationFrames(page, 150);
  const after = await page.screenshot({path: file('after-ok')});
  // The mean change over the app's part of the window (upright, the bars change nothing).
  const share = Math.min(1, (size[0] * size[1] * scale * scale) / (width * height));
  const difference = (await pictureDifference(page, before, after)) / share;
  if (difference <= 10) problems.push(`a tap on OK at ${ok.map(Math.round)} did not close the caution`);
  if (shape.upright) {
    // Turned sideways, the running app fills the window and the hint goes.
    await page.setViewportSize({width: height, height: width});
    await animationFrames(page, 60);
    const turned = await page.screenshot({path: file('turned')});
    const turnedEdges = await edgeColours(page, turned, height, width);
    for (const [side, colour] of Object.entries(turnedEdges)) {
      if (black(colour)) problems.push(`turned sideways, a black bar at the ${side} edge`);
    }
    const hintGone = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none');
    if (!hintGone) problems.push('turned sideways, the hint still shows');
  }
  await context.close();
  return problems.length === 0 || `${shape.name} (${width} x ${height}): ${problems.join('; ')}`;
}

async function main() {
  fs.mkdirSync(path.join(buildWeb, 'tests', 'e2e'), {recursive: true});
  for (const f of fs.readdirSync(e2e).filter((f) => f.endsWith('.script'))) {
    fs.copyFileSync(path.join(e2e, f), path.join(buildWeb, 'tests', 'e2e', f));
  }
  const shots = path.join(buildWeb, 'tests', 'shots');
  fs.mkdirSync(shots, {recursive: true});
  const {server, origin} = await startServer();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Root in a container has no sandbox to give; the page runs its own code only.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  const tests = [
    // Several runs on one profile: the stored preferences come back after a reload.
    ...['first_and_later_run', 'learn_and_play_trophy', 'back_key_quits', 'activity_buttons'].map(
        (name) => [`e2e ${name}`, () => e2eCase(browser, origin, name)]),
    ...KEY_SCREENS.map((scene) => [`screen ${scene}`, () => keyScreen(browser, origin, scene, shots)]),
    ['a tap reaches the app', () => touchReachesTheApp(browser, origin, shots)],
    ...SHAPES.map((shape) => [`fills the window: ${shape.name}`, () => fillsTheWindow(browser, origin, shots, shape)]),
    ['offline after one visit', () => offlineAfterOneVisit(browser, origin, shots)],
    ['the app\'s icons', () => appIcons(browser, origin)],
  ];
  let passed = 0;
  let failed = 0;
  for (const [name, test] of tests) {
    let result;
    try {
      result = await test();
    } catch (error) {
      result = error.message;
    }
    if (result === true) {
      ++passed;
      console.log(`pass ${name}`);
    } else {
      ++failed;
      console.log(`FAIL ${name}: ${result}`);
    }
  }
  await browser.close();
  server.kill();
  console.log(`web-page: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
