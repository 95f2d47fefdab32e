// The page around the program (pelliwink.js): it fetches the content pack, keeps the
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
    console.error(text);
  }

  // Only files of the pack, named by paths that stay inside it.
  function packPath(path) {
    return typeof path === 'string' && path !== '' && !path.startsWith('/') &&
        !path.split('/').some((part) => part === '' || part === '.' || part === '..');
  }

  async function fetchPack() {
    const list = await (await fetch('content/files.json')).json();
    const files = list.files.filter((f) => packPath(f.path));
    const total = files.reduce((sum, f) => sum + f.size, 0) || 1;
    let done = 0;
    const loaded = [];
    // A few at a time: enough to fill the line, few enough to show progress.
    let next = 0;
    async function worker() {
      while (next < files.length) {
        const f = files[next++];
        // Pack names may hold characters a URL gives a meaning to ("balloon?").
        const response = await fetch('content/' + f.path.split('/').map(encodeURIComponent).join('/'));
        if (!response.ok) throw new Error('content/' + f.path + ': ' + response.status);
        loaded.push([f.path, new Uint8Array(await response.arrayBuffer())]);
        done += f.size;
        bar.value = done / total;
      }
    }
    await Promise.all(Array.from({length: 6}, worker));
    return loaded;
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

  async function start() {
    let pack;
    let script = '';
    try {
      [pack, script] = await Promise.all([fetchPack(), scripted ? fetchScript() : '']);
    } catch (error) {
      fail('Pelliwink could not load: ' + error.message);
      return;
    }
    window.Module = {
      canvas,
      arguments: programArguments(),
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      storePrefs,
      onScriptEnd: (status) => { window.pelliwinkScriptStatus = status; },
      onAppQuit: () => { loadingText.textContent = 'Goodbye!'; loading.classList.remove('done'); },
      preRun: [() => {
        const FS = Module.FS;
        // renderer=software: SDL's own renderer in place of WebGL (for a browser without it,
        // and for long scripted runs, where it redraws only what changed).
        if (params.get('renderer') === 'software') Module.ENV.SDL_RENDER_DRIVER = 'software';
        FS.mkdir('/content');
        for (const [path, bytes] of pack) {
          const parts = path.split('/');
          let dir = '/content';
          for (const part of parts.slice(0, -1)) {
            dir += '/' + part;
            if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
          }
          FS.writeFile('/content/' + path, bytes);
        }
        pack = null;
        if (scripted) FS.writeFile('/script', script);
        FS.mkdir('/data');
        FS.mount(FS.filesystems.IDBFS, {}, "/data");
        Module.addRunDependency('prefs');
        FS.syncfs(true, (error) => {
          if (error) console.error('stored preferences not read: ' + error);
          if (params.get('prefs') === 'fresh' && FS.analyzePath('/data/prefs').exists) {
            FS.unlink('/data/prefs');
            storePrefs();
          }
          Module.removeRunDependency('prefs');
        });
      }],
      onRuntimeInitialized: () => {
        loading.classList.add('done');
        window.pelliwinkStarted = true;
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
