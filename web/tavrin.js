// The page of the game: makes the page cross-origin isolated (its threads share memory), keeps one
// running copy per browser, starts the WebAssembly program on a worker thread, shows its frames
// on the canvas at the largest whole-number scale that fits, hands it keys, clicks and taps, and
// keeps its files (the saved game, the record of the games) in the browser's storage.
'use strict';
(function () {
  const Width = 240, Height = 320;
  const Home = '/home/web_user';
  const Kept = [Home + '/.config/tavrin', Home + '/.local/share/tavrin'];  // folders kept
  const StorePrefix = 'tavrin:';  // + the path under the home folder
  const Fonts = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf', 'DejaVuSans-Oblique.ttf',
    'DejaVuSans-BoldOblique.ttf', 'DejaVuSans-ExtraLight.ttf'];
  const Input = { keyDown: 0, keyUp: 1, buttonDown: 2, buttonUp: 3, focusGained: 4, focusLost: 5 };

  const canvas = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const message = document.getElementById('message');
  const say = (text) => { message.textContent = text; message.hidden = !text; };

  // ---- Cross-origin isolation: a plain static host sends no COOP/COEP headers, so the service
  // worker adds them; the first visit reloads once when the worker has taken the page over.
  async function isolated() {
    let registration = null;
    if ('serviceWorker' in navigator) {
      try {
        registration = await navigator.serviceWorker.register('sw.js');
      } catch (e) {
        console.warn('Tavrin Chess: no service worker: ' + e);
      }
    }
    if (self.crossOriginIsolated) {
      sessionStorage.removeItem('tavrin-reloaded');
      return true;
    }
    if (registration && !sessionStorage.getItem('tavrin-reloaded')) {
      await navigator.serviceWorker.ready;
      sessionStorage.setItem('tavrin-reloaded', '1');
      location.reload();
      return false;
    }
    say('This browser cannot give the page the shared memory the game needs ' +
        '(cross-origin isolation through a service worker, on https or localhost).');
    return false;
  }

  // ---- The browser's storage: every file of the kept folders under its path.
  const FS = () => Module.FS;
  const storedNames = () => Object.keys(localStorage).filter((k) => k.startsWith(StorePrefix));
  const encode = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  let stored = new Map();  // name -> text, as last written

  function restoreFiles() {
    for (const name of storedNames()) {
      const path = Home + '/' + name.slice(StorePrefix.length);
      if (!Kept.some((folder) => path.startsWith(folder + '/')) || path.includes('/../')) continue;
      try {
        const bytes = decode(localStorage.getItem(name));
        FS().mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS().writeFile(path, bytes);
        stored.set(name, localStorage.getItem(name));
      } catch (e) {
        console.warn('Tavrin Chess: stored file ' + name + ' not restored: ' + e);
      }
    }
  }

  function filesUnder(folder, out) {
    let names;
    try {
      names = FS().readdir(folder);
    } catch (e) {
      return out;
    }
    for (const n of names) {
      if (n === '.' || n === '..' || n.endsWith('.tmp')) continue;
      const path = folder + '/' + n;
      const mode = FS().stat(path).mode;
      if (FS().isDir(mode)) filesUnder(path, out);
      else if (FS().isFile(mode)) out.push(path);
    }
    return out;
  }

  function keepFiles() {
    if (!running) return;
    const seen = new Set();
    for (const folder of Kept) {
      for (const path of filesUnder(folder, [])) {
        const name = StorePrefix + path.slice(Home.length + 1);
        seen.add(name);
        const text = encode(FS().readFile(path));
        if (stored.get(name) === text) continue;
        try {
          localStorage.setItem(name, text);
          stored.set(name, text);
        } catch (e) {
          console.warn('Tavrin Chess: cannot keep ' + path + ': ' + e);
        }
      }
    }
    for (const name of stored.keys()) {
      if (!seen.has(name)) {
        localStorage.removeItem(name);
        stored.delete(name);
      }
    }
  }

  // ---- The fonts, fetched before the program starts.
  function loadFonts() {
    Module.addRunDependency('fonts');
    FS().mkdir('/fonts');
    Promise.all(Fonts.map((f) => fetch('fonts/' + f).then((r) => {
      if (!r.ok) throw new Error(f + ': ' + r.status);
      return r.arrayBuffer();
    }).then((b) => FS().writeFile('/fonts/' + f, new Uint8Array(b))))).then(
      () => Module.removeRunDependency('fonts'),
      (e) => say('The fonts could not be loaded (' + e.message + ').'));
  }

  // ---- The picture: the largest whole-number scale of device pixels that fits, centred, with
  // the bar below (portrait) or beside it (landscape), whichever leaves the larger picture.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = window.innerWidth, h = window.innerHeight;
    const fit = (width, height) => Math.max(1, Math.floor(Math.min(width * ratio / Width, height * ratio / Height)));
    const below = fit(w, h - 44), beside = fit(w - 96, h);
    const scale = Math.max(below, beside);
    document.body.className = beside > below ? 'beside' : 'below';
    canvas.style.width = (Width * scale / ratio) + 'px';
    canvas.style.height = (Height * scale / ratio) + 'px';
  }

  // ---- Frames: the program leaves each one in shared memory with a sequence number that is odd
  // while it writes.
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(Width, Height);
  const imageWords = new Uint32Array(image.data.buffer);
  let sequenceAt = 0, pixelsAt = 0, shown = -1, running = false, firstFrame = null;

  function draw() {
    requestAnimationFrame(draw);
    const heap = Module.HEAPU32;
    const sequence = Atomics.load(heap, sequenceAt);
    if (sequence === 0 || sequence & 1 || sequence === shown) return;
    for (let i = 0; i < Width * Height; ++i) {
      const p = heap[pixelsAt + i];
      imageWords[i] = 0xff000000 | (p & 0xff) << 16 | (p & 0xff00) | (p >>> 16 & 0xff);
    }
    if (Atomics.load(heap, sequenceAt) !== sequence) return;
    context.putImageData(image, 0, 0);
    shown = sequence;
    if (firstFrame === null) {
      firstFrame = performance.now();
      canvas.hidden = false;
      bar.hidden = false;
      say('');
      canvas.focus();
    }
    canvas.dataset.frames = String(sequence / 2);
  }

  // ---- Input: the same keys as the desktop, the mouse or a finger as the stylus.
  const Keys = {
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Enter: 0x0d, Escape: 0x1b,
    F1: 0x70, F2: 0x71, Backspace: 0x08, Tab: 0x09, ' ': 0x20, Delete: 0x2e, Home: 0x24, End: 0x23,
    Shift: 0x10, Control: 0x11, Alt: 0x12, '-': 0xbd, '.': 0xbe, ',': 0xbc,
  };
  function keyCode(e) {
    if (e.code === 'NumpadEnter') return 0x0d;
    if (Keys[e.key] !== undefined) return Keys[e.key];
    if (/^[a-zA-Z0-9]$/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    return 0;
  }
  const send = (kind, key, x, y) => { if (running) Module._tavrin_web_input(kind, key, x | 0, y | 0); };
  function onKey(e) {
    if (e.ctrlKey && e.key !== 'Control' || e.metaKey) return;  // the browser's own shortcuts
    const key = keyCode(e);
    if (!key) return;
    e.preventDefault();
    send(e.type === 'keydown' ? Input.keyDown : Input.keyUp, key, 0, 0);
  }
  function screenPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * Width / r.width), Math.floor((e.clientY - r.top) * Height / r.height)];
  }
  function onPointer(e) {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    const [x, y] = screenPoint(e);
    if (e.type === 'pointerdown') {
      canvas.setPointerCapture(e.pointerId);
      send(Input.buttonDown, 0, x, y);
    } else {
      send(Input.buttonUp, 0, x, y);
    }
  }
  function pressBack(e) {
    e.preventDefault();
    send(Input.keyDown, 0x1b, 0, 0);
    send(Input.keyUp, 0x1b, 0, 0);
  }
  function downloadGames(e) {
    const path = Kept[1] + '/games.pgn';
    let bytes = new Uint8Array(0);
    try {
      if (running) bytes = FS().readFile(path);
    } catch (err) {
      // no game recorded yet: an empty file
    }
    const link = e.currentTarget;
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/x-chess-pgn' }));
  }

  function start() {
    layout();
    window.addEventListener('resize', layout);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    canvas.addEventListener('pointerdown', onPointer);
    canvas.addEventListener('pointerup', onPointer);
    canvas.addEventListener('pointercancel', onPointer);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.getElementById('back').addEventListener('click', pressBack);
    document.getElementById('games').addEventListener('click', downloadGames);
    window.addEventListener('focus', () => send(Input.focusGained, 0, 0, 0));
    window.addEventListener('blur', () => send(Input.focusLost, 0, 0, 0));
    document.addEventListener('visibilitychange', keepFiles);
    window.addEventListener('pagehide', keepFiles);
    window.Module = {
      preRun: [restoreFiles, loadFonts],
      onRuntimeInitialized() {
        running = true;
        setInterval(keepFiles, 500);
      },
      tavrinFrameAt(sequence, pixels) {
        sequenceAt = sequence >> 2;
        pixelsAt = pixels >> 2;
        requestAnimationFrame(draw);
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => say('Tavrin Chess stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'tavrin-chess.js';
    script.onerror = () => say('The game could not be loaded.');
    document.body.appendChild(script);
  }

  // For tests and measurements: the time from navigation to the first frame shown.
  window.tavrinPage = { firstFrame: () => firstFrame, keepFiles };

  // ---- One running copy per browser: the first tab holds a lock as long as it is open; a
  // second one says so and starts when the first closes.
  function notice() {
    say('Tavrin Chess is already open in another tab or window of this browser. ' +
        'It starts here when that one is closed.');
    document.body.dataset.notice = 'open-elsewhere';
    navigator.locks.request('tavrin-chess', () => location.reload());
  }

  isolated().then((ok) => {
    if (!ok) return;
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request('tavrin-chess', { ifAvailable: true }, (lock) => {
      if (!lock) {
        notice();
        return;
      }
      start();
      return new Promise(() => {});  // held until the tab closes
    });
  });
})();
