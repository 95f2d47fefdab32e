// The page around the program (pelliwink.js): it fetches the content pack a scene at a time, keeps the
// preferences in IndexedDB, turns the URL's parameters into the program's arguments,
// starts sound on the first touch, and makes the browser's back button the app's back key.
//
//   index.html?script=URL&prefs=fresh&scene=NAME&seed=N&dt=SECONDS
// script: a runner script (a URL relative to the page, on the same site) run as --script
// runs it; every line the runner prints goes to console.log, then "end of script".
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const bar = document.getElementById('loading-bar');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const canvas = document.getElementById('canvas');
  const scripted = params.has('script');

  function fail(text) {
    loadingText.textContent = text;
    loading.classList.remove('done');
    console.error(text);
  }

  // Only files of the pack, named by paths that stay inside it.
  function packPath(path) {
    return typeof path === 'string' && path !== '' && !path.startsWith('/') &&
        !path.split('/').some((part) => part === '' || part === '.' || part === '..');
  }

  // The pack, a scene at a time (content/manifest.json, written by web/pack_manifest.py):
  // what the first scene needs comes before the program starts, each later scene's files
  // before its load (the program waits for them, with a progress bar), and the rest of
  // the course quietly after the first frame, so that one visit is enough to work offline.
  const pack = {
    files: [],        // from the manifest: {path, size, hash, start}; bytes once fetched;
                      // tier and order while wanted; abort while fetching
    manifest: null,
    requests: 0,      // orders the files of one tier
    waiters: [],      // {indexes, resolve, reject, progress, total}
    error: null,
    late: 0,          // files the program read before their fetch
  };
  // The Service Worker's cache (sw.js names it too).
  const CACHE = 'pelliwink-2';
  // What a file is wanted for, most pressing first.
  const NEEDED = 0;      // a scene's load waits for it
  const SHOWN_SOON = 1;  // the rest of the scene being loaded
  const LATER = 2;       // the rest of the course
  function fileUrl(f) {
    // Pack names may hold characters a URL gives a meaning to ("balloon?").
    return 'content/' + f.path.split('/').map(encodeURIComponent).join('/') + '?v=' + f.hash;
  }

  async function checked(f, bytes) {
    if (bytes.length !== f.size) throw new Error('content/' + f.path + ': ' + bytes.length + ' bytes, the manifest says ' + f.size);
    if (crypto.subtle) {
      const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      const hex = Array.from(sum.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
      if (hex !== f.hash) throw new Error('content/' + f.path + ': not the file the manifest names (damaged copy?)');
    }
    return bytes;
  }

  function arrived(i, bytes) {
    const f = pack.files[i];
    f.bytes = bytes;
    if (f.node) {  // the program's file system has the file already, still empty
      f.node.contents = bytes;
      f.node.usedBytes = bytes.length;
    }
  }

  function settleWaiters() {
    pack.waiters = pack.waiters.filter((w) => {
      if (pack.error) { w.reject(pack.error); return false; }
      if (w.indexes.every((i) => pack.files[i].bytes)) { w.resolve(); return false; }
      if (w.progress) w.progress(w.indexes.reduce((sum, i) => sum + (pack.files[i].bytes ? pack.files[i].size : 0), 0) / w.total);
      return true;
    });
  }

  // Six at a time fill the line. Only the most pressing tier still missing is fetched:
  // what a waiting scene needs has the whole line, and fetches for later are stopped
  // (and asked again afterwards) when a scene starts to wait.
  function pump() {
    if (pack.error) return;
    let running = 0;
    let best = Infinity;
    for (const f of pack.files) {
      if (f.fetching) running++;
      if (!f.bytes && f.tier < best) best = f.tier;
    }
    while (running < 6 && best !== Infinity) {
      let next = null;
      for (const f of pack.files) {
        if (!f.bytes && !f.fetching && f.tier === best && (!next || f.order < next.order)) next = f;
      }
      if (!next) break;
      fetchFile(next);
      running++;
    }
  }

  function fetchFile(f) {
    const abort = new AbortController();
    f.fetching = abort;
    // A file kept from an earlier visit is read from the worker's copy straight away.
    const kept = self.caches ? caches.match(fileUrl(f)).catch(() => undefined) : Promise.resolve(undefined);
    kept.then((response) => response || fetch(fileUrl(f), {signal: abort.signal}))
        .then((response) => {
          if (!response.ok) throw new Error('content/' + f.path + ': ' + response.status);
          return response.arrayBuffer();
        })
        .then((buffer) => checked(f, new Uint8Array(buffer)))
        .then((bytes) => { if (!f.bytes) arrived(pack.files.indexOf(f), bytes); })
        .catch((error) => { if (!abort.signal.aborted) pack.error = pack.error || error; })
        .finally(() => {
          if (f.fetching === abort) f.fetching = null;
          settleWaiters();
          pump();
        });
  }

  // Resolves once every file of `indexes` is here.
  function want(indexes, tier, progress) {
    const missing = indexes.some((i) => !pack.files[i].bytes);
    for (const i of indexes) {
      const f = pack.files[i];
      if (f.bytes || f.tier <= tier) continue;
      f.tier = tier;
      f.order = pack.requests++;
    }
    if (tier === NEEDED && missing) {
      for (const f of pack.files) {
        if (f.fetching && f.tier > NEEDED) { f.fetching.abort(); f.fetching = null; }
      }
    }
    const total = indexes.reduce((sum, i) => sum + pack.files[i].size, 0) || 1;
    const promise = new Promise((resolve, reject) => pack.waiters.push({indexes, resolve, reject, progress, total}));
    settleWaiters();
    pump();
    return promise;
  }

  async function readManifest() {
    const response = await fetch('content/manifest.json');
    if (!response.ok) throw new Error('content/manifest.json: ' + response.status);
    let manifest;
    try {
      manifest = await response.json();
    } catch (error) {
      throw new Error('content/manifest.json: not JSON (' + error.message + ')');
    }
    if (!manifest || !Array.isArray(manifest.files) || !Array.isArray(manifest.base) || typeof manifest.scenes !== 'object') {
      throw new Error('content/manifest.json: expected files, base and scenes');
    }
    const bad = manifest.files.find((f) => !f || !packPath(f.path) || !Number.isInteger(f.size) || typeof f.hash !== 'string');
    if (bad) throw new Error('content/manifest.json: a file entry without a pack path, size and hash: ' + JSON.stringify(bad));
    pack.manifest = manifest;
    pack.files = manifest.files.map((f) => ({path: f.path, size: f.size, hash: f.hash, start: f.start, tier: Infinity}));
    pack.byPath = new Map(pack.files.map((f) => [f.path, f]));
  }

  function group(list) {
    return Array.isArray(list) ? list.filter((i) => Number.isInteger(i) && i >= 0 && i < pack.files.length) : [];
  }

  // A scene's files: those its load waits for (all but pictures, the pictures of its
  // first screen, its lesson's files) and its other pictures, which follow at once.
  function sceneFiles(scene, unit, lesson, story) {
    const m = pack.manifest;
    const has = (table, key) => table && Object.prototype.hasOwnProperty.call(table, key);
    const own = has(m.scenes, scene) ? group(m.scenes[scene]) : [];
    const first = new Set(has(m.first, scene) ? group(m.first[scene]) : []);
    const key = unit + '/' + lesson;
    const lessonFiles = (has(m.lessons, key) ? group(m.lessons[key]) : [])
        .concat(story && has(m.templates, story) ? group(m.templates[story]) : []);
    const later = (i) => pack.files[i].path.endsWith('.png') && !first.has(i);
    return {needed: own.filter((i) => !later(i)).concat(lessonFiles), rest: own.filter(later)};
  }

  // What the first frame needs: everything for a scripted run (it runs to its end at once).
  function startFiles() {
    if (scripted) return {needed: pack.files.map((_, i) => i), rest: []};
    const first = sceneFiles(params.get('scene') || '1_Loading', 0, 0, '');
    return {needed: group(pack.manifest.base).concat(first.needed), rest: first.rest};
  }

  // Asked by the program before each scene load (web_main.cpp): true once the scene's
  // files are here; until then the load waits and the bar shows them arriving.
  const sceneBar = document.getElementById('scene-loading');
  const sceneBarValue = document.getElementById('scene-loading-bar');
  let sceneWait = null;
  function sceneReady(scene, unit, lesson, story) {
    const key = scene + ' ' + unit + '/' + lesson;
    if (pack.error) { fail('Pelliwink could not load: ' + pack.error.message); return false; }
    const files = sceneFiles(scene, unit, lesson, story);
    if (!sceneWait || sceneWait.key !== key) {
      sceneWait = {key};
      want(files.rest, SHOWN_SOON).catch(() => {});
      if (files.needed.every((i) => pack.files[i].bytes)) return true;
      sceneBarValue.value = 0;
      sceneBar.classList.add('shown');
      // For measuring: what each wait was for (tests/web/load_bench.js).
      sceneWait.files = files.needed.filter((i) => !pack.files[i].bytes).length;
      sceneWait.bytes = files.needed.reduce((sum, i) => sum + (pack.files[i].bytes ? 0 : pack.files[i].size), 0);
      sceneWait.since = performance.now();
      want(files.needed, NEEDED, (done) => { sceneBarValue.value = done; }).catch(() => {});
      return false;
    }
    if (!files.needed.every((i) => pack.files[i].bytes)) return false;
    if (sceneWait.since !== undefined) {
      (window.pelliwinkSceneWaits = window.pelliwinkSceneWaits || []).push(
          {key, files: sceneWait.files, bytes: sceneWait.bytes, ms: performance.now() - sceneWait.since});
    }
    sceneWait = null;
    sceneBar.classList.remove('shown');
    return true;
  }

  // A file the program opens before its fetch has ended (one the manifest files under
  // another scene): fetched at once, synchronously, as the program cannot wait.
  function fetchNow(f) {
    const request = new XMLHttpRequest();
    request.open('GET', fileUrl(f), false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send();
    if (request.status !== 200) return null;
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes.length === f.size ? bytes : null;
  }

  // Asked by the program for the first bytes of a file (a picture's size, for layout):
  // from the manifest while the file itself is still on its way.
  function packFileStart(path, max) {
    const f = pack.byPath && pack.byPath.get(path);
    if (!f || f.bytes || typeof f.start !== 'string') return null;
    const wanted = Math.min(max, f.size);
    let start;
    try {
      start = Uint8Array.from(atob(f.start), (c) => c.charCodeAt(0));
    } catch (error) {
      return null;  // not base64: the file itself is read
    }
    return start.length >= wanted ? start.subarray(0, wanted) : null;
  }

  // The program's /content: every file of the pack, those still on their way as nodes
  // that fill themselves when first opened.
  function mountPack(FS) {
    FS.mkdir('/content');
    const MEMFS = FS.filesystems.MEMFS;
    const lazyOps = Object.assign({}, MEMFS.stream_ops, {
      open(stream) {
        const node = stream.node;
        const f = node.pwFile;
        if (f.bytes) return;
        const bytes = fetchNow(f);
        if (!bytes) {
          console.warn('content/' + f.path + ': cannot be fetched');
          throw new FS.ErrnoError(44);  // ENOENT: the program reports the missing file
        }
        pack.late++;
        console.warn('fetched late: content/' + f.path);
        arrived(pack.files.indexOf(f), bytes);
        // A synchronous request passes the worker by: keep the file for offline use here.
        if (self.caches) {
          caches.open(CACHE).then((cache) => cache.put(fileUrl(f), new Response(bytes))).catch(() => {});
        }
      },
    });
    for (const f of pack.files) {
      const parts = f.path.split('/');
      let dir = '/content';
      for (const part of parts.slice(0, -1)) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      const node = FS.createFile(dir, parts[parts.length - 1], {}, true, false);
      node.pwFile = f;
      node.contents = f.bytes || null;
      node.usedBytes = f.size;
      node.stream_ops = lazyOps;
      f.node = node;
    }
  }

  // The rest of the course, after the first frame, the menus' scenes first.
  function fetchTheRest() {
    const m = pack.manifest;
    const order = [];
    for (const name of Object.keys(m.scenes)) order.push(...group(m.scenes[name]));
    for (const key of Object.keys(m.lessons || {})) order.push(...group(m.lessons[key]));
    order.push(...pack.files.map((_, i) => i));
    const seen = new Set();
    want(order.filter((i) => !seen.has(i) && seen.add(i)), LATER).then(
        () => { window.pelliwinkPackComplete = true; },
        (error) => console.warn('the rest of the course was not fetched: ' + error.message));
  }

  async function fetchScript() {
    const url = new URL(params.get('script'), location.href);
    if (url.origin !== location.origin) throw new Error('script ' + url + ' is not on this site');
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot read script ' + url + ': ' + response.status);
    return response.text();
  }

  function programArguments() {
    const args = ['--content', '/content', '--prefs', '/data/prefs'];
    for (const name of ['scene', 'seed', 'dt']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    if (scripted) args.push('--script', '/script');
    return args;
  }

  // IndexedDB holds /data. Each store writes the whole folder in one transaction, so a
  // tab closed meanwhile keeps the previous file or the new one, never a part.
  let storing = false;
  let storeAgain = false;
  function storePrefs() {
    if (storing) { storeAgain = true; return; }
    storing = true;
    Module.FS.syncfs(false, (error) => {
      storing = false;
      if (error) console.error('preferences not stored: ' + error);
      if (storeAgain) { storeAgain = false; storePrefs(); }
    });
  }

  // Browsers start sound only after a touch, a click or a key.
  function resumeSoundOnTouch() {
    const resume = () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state === 'suspended') context.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) {
      window.addEventListener(type, resume, {capture: true, passive: true});
    }
  }

  // The browser's back button is the app's back key: one history entry stands for the
  // app, and going back from it sends Escape, then puts the entry back.
  function backButtonAsEscape() {
    history.pushState({pelliwink: true}, '');
    window.addEventListener('popstate', () => {
      const key = {key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true};
      window.dispatchEvent(new KeyboardEvent('keydown', key));
      window.dispatchEvent(new KeyboardEvent('keyup', key));
      history.pushState({pelliwink: true}, '');
    });
  }

  // The program loads while the first scene's files arrive; it runs once they are here.
  function start() {
    const ready = readManifest().then(() => {
      const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
      if (worker) worker.postMessage({type: 'pack', urls: pack.files.map(fileUrl)});
      const first = startFiles();
      want(first.rest, SHOWN_SOON).catch(() => {});
      return Promise.all([want(first.needed, NEEDED, (done) => { bar.value = done; }), scripted ? fetchScript() : '']);
    });
    window.pelliwinkPack = pack;
    window.Module = {
      canvas,
      arguments: programArguments(),
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      storePrefs,
      sceneReady,
      packFileStart,
      // For measuring: when the first frame was drawn and each scene came.
      onFirstFrame: () => { window.pelliwinkFirstFrame = performance.now(); },
      onSceneLoaded: (scene) => { window.pelliwinkScene = {name: scene, at: performance.now()}; },
      onScriptEnd: (status) => { window.pelliwinkScriptStatus = status; },
      onAppQuit: () => { loadingText.textContent = 'Goodbye!'; loading.classList.remove('done'); },
      preRun: [() => {
        const FS = Module.FS;
        // renderer=software: SDL's own renderer in place of WebGL (for a browser without it,
        // and for long scripted runs, where it redraws only what changed).
        if (params.get('renderer') === 'software') Module.ENV.SDL_RENDER_DRIVER = 'software';
        Module.addRunDependency('pack');
        ready.then(([, script]) => {
          mountPack(FS);
          if (scripted) FS.writeFile('/script', script);
          FS.mkdir('/data');
          FS.mount(FS.filesystems.IDBFS, {}, "/data");
          FS.syncfs(true, (error) => {
            if (error) console.error('stored preferences not read: ' + error);
            if (params.get('prefs') === 'fresh' && FS.analyzePath('/data/prefs').exists) {
              FS.unlink('/data/prefs');
              storePrefs();
            }
            Module.removeRunDependency('pack');
          });
        }, (error) => fail('Pelliwink could not load: ' + error.message));
      }],
      onRuntimeInitialized: () => {
        loading.classList.add('done');
        window.pelliwinkStarted = true;
        if (!scripted) requestAnimationFrame(() => setTimeout(fetchTheRest, 0));
      },
    };
    resumeSoundOnTouch();
    if (!scripted) backButtonAsEscape();
    const program = document.createElement('script');
    program.src = 'pelliwink.js';
    document.body.appendChild(program);
  }

  // The pack is fetched through the Service Worker, so that it keeps every file: on the
  // first visit the page waits until the worker has taken it over (a few milliseconds).
  async function offlineCopy() {
    if (!('serviceWorker' in navigator) || scripted) return;
    try {
      await navigator.serviceWorker.register('sw.js');
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
          setTimeout(resolve, 3000);
        });
      }
    } catch (error) {
      console.warn('no offline copy: ' + error);
    }
  }
  offlineCopy().then(start);
})();
