// The browser build in Debian's Chromium (headless, driven by playwright-core, no browser of its
// own): the page served by a plain static server (python3 -m http.server) must load cleanly, show
// the desktop program's frames pixel for pixel, play by keys and by taps with the computer
// answering, stay live while the computer thinks, keep its game over a reload, refuse a second
// tab, play offline, and its engine must give the bench signature.
//   node web_test.js <site folder> <desktop frames folder> <promotion position file>
//   node web_test.js --desktop-keys     the keys for the desktop frames (desktop_frames.sh)
// Prints one line per check and a line of figures; exits 1 when a check failed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { chromium } = require('playwright-core');

const [site, framesFolder, promotionFile] = process.argv.slice(2);
const Width = 240, Height = 320;
// The keys the desktop program and the page are given, by their xdotool names; "answer" waits for the
// computer's answer.
const DesktopKeys = ['F2', 'Down', 'Right', 'Down', 'Return', 'Down', 'Left', 'Left', 'Left', 'Left', 'Left', 'F1',
  'F1', 'Return', 'Return', 'Up', 'Up', 'Return', 'answer'];
const PageKeys = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Return: 'Enter', F1: 'F1', F2: 'F2' };
if (process.argv[2] === '--desktop-keys') {
  console.log(DesktopKeys.join(' '));
  process.exit(0);
}
const SavedKey = 'tavrin:.config/tavrin/registry/HKEY_CURRENT_USER/Software/Tavrin/Chess/1.0/~LastPosition';
const Board = { left: 10, top: 38, square: 16 };  // on the screen: the client area starts at y 26
// The clocks tick in real time, and the two programs are given their keys at other moments: their
// line is left out of the comparisons.
const ClockLine = { top: 166, bottom: 180 };
const NewPiece = { next: { x: 99, y: 72 }, done: { x: 20, y: 307 } };  // the dialog's controls
const SoftKeyLeft = { x: 20, y: 307 };  // New, Done
const SoftKeyRight = { x: 65, y: 307 };  // Menu
const BoxYes = { x: 86, y: 189 };  // the Yes button of the New game box
let failures = 0;
const figures = {};

function check(ok, name, detail) {
  console.log((ok ? 'ok - ' : 'FAILED - ') + name + (ok || !detail ? '' : ': ' + detail));
  if (!ok) failures++;
  return ok;
}

// ---- The static server: python's, which sends no special headers. Every server ends with the test.
const servers = [], profiles = [];
process.on('exit', () => {
  servers.forEach((s) => s.exitCode === null && s.kill());
  profiles.forEach((d) => fs.rmSync(d, { recursive: true, force: true }));
});
function startServer(port) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1',
      '--directory', site], { stdio: ['ignore', 'pipe', 'ignore'] });
    servers.push(server);
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({ server, port: Number(m[1]) });
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
}

async function browserContext(dir, options = {}) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(dir, { executablePath: '/usr/bin/chromium', headless: true, args,
    viewport: { width: 640, height: 720 }, ...options });
}

// Console errors, failed requests and page errors of every page of a context.
function watch(context, problems) {
  const page = (p) => {
    p.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
    p.on('pageerror', (e) => problems.push('page error: ' + e.message));
    p.on('requestfailed', (r) => problems.push('failed request: ' + r.url() + ' ' + (r.failure() || {}).errorText));
  };
  context.pages().forEach(page);
  context.on('page', page);
}

async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(() => window.tavrinPage && window.tavrinPage.firstFrame() !== null &&
    self.crossOriginIsolated, null, { timeout });
}

// The canvas as RGB bytes.
async function frame(page) {
  const text = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4) s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(s);
  });
  return Buffer.from(text, 'base64');
}
const frameCount = (page) => page.evaluate(() => Number(document.getElementById('screen').dataset.frames || 0));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Waits until the program has shown a new frame and nothing more follows for a moment.
async function settle(page, before) {
  const end = Date.now() + 10000;
  while (Date.now() < end && (await frameCount(page)) === before) await pause(20);
  await pause(250);
}

// Differing pixels outside the clock line; with a region, only inside it.
function differences(a, b, { region = null } = {}) {
  let n = 0;
  for (let y = 0; y < Height; ++y) {
    if (y >= ClockLine.top && y < ClockLine.bottom) continue;
    for (let x = 0; x < Width; ++x) {
      if (region && (x < region.left || x >= region.right || y < region.top || y >= region.bottom)) continue;
      const i = 3 * (y * Width + x);
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
    }
  }
  return n;
}
const squareRegion = (name, inset = 0) => {
  const left = Board.left + (name.charCodeAt(0) - 97) * Board.square + inset;
  const top = Board.top + (56 - name.charCodeAt(1)) * Board.square + inset;
  return { left, top, right: left + Board.square - 2 * inset, bottom: top + Board.square - 2 * inset };
};
const boardRegion = { left: Board.left, top: Board.top, right: Board.left + 8 * Board.square, bottom: Board.top + 8 * Board.square };
const sameSquares = (fa, a, fb, b) => {
  const ra = squareRegion(a, 2), rb = squareRegion(b, 2);
  for (let y = 0; y < ra.bottom - ra.top; ++y)
    for (let x = 0; x < ra.right - ra.left; ++x)
      for (let c = 0; c < 3; ++c)
        if (fa[3 * ((ra.top + y) * Width + ra.left + x) + c] !== fb[3 * ((rb.top + y) * Width + rb.left + x) + c]) return false;
  return true;
};

async function press(page, key) {
  const before = await frameCount(page);
  await page.keyboard.down(key);
  await page.keyboard.up(key);
  await settle(page, before);
}
// Where a point of the 240 x 320 screen is on the page.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x + 0.5) * r.width / Width, y: r.top + (y + 0.5) * r.height / Height };
}
async function tap(page, x, y, { wait = true } = {}) {
  const before = await frameCount(page);
  const p = await pagePoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
  if (wait) await settle(page, before);
}
const tapSquare = (page, name, options) => {
  const r = squareRegion(name);
  return tap(page, r.left + 8, r.top + 8, options);
};
const saved = (page) => page.evaluate((key) => localStorage.getItem(key), SavedKey);
async function waitForAnswer(page, before, timeout = 90000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const now = await saved(page);
    if (now && now !== before) {
      await pause(300);
      return true;
    }
    await pause(50);
  }
  return false;
}
// Arrow keys from one square to another.
function arrows(from, to) {
  const keys = [];
  const dx = to.charCodeAt(0) - from.charCodeAt(0), dy = to.charCodeAt(1) - from.charCodeAt(1);
  for (let i = 0; i < Math.abs(dx); ++i) keys.push(dx > 0 ? 'ArrowRight' : 'ArrowLeft');
  for (let i = 0; i < Math.abs(dy); ++i) keys.push(dy > 0 ? 'ArrowUp' : 'ArrowDown');
  return keys;
}
async function keyMove(page, cursor, move, { last = true } = {}) {
  for (const k of arrows(cursor, move.slice(0, 2))) await press(page, k);
  await press(page, 'Enter');
  for (const k of arrows(move.slice(0, 2), move.slice(2, 4))) await press(page, k);
  const before = await saved(page);
  if (last) await press(page, 'Enter');
  return before;
}
async function waitFor(test, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await test()) return true;
    await pause(20);
  }
  return false;
}
// The cursor's red frame on a square.
function isCursor(f, name) {
  const r = squareRegion(name);
  const i = 3 * ((r.top + 8) * Width + r.left + 1);
  return f[i] > 200 && f[i + 1] < 80 && f[i + 2] < 80;
}

async function main() {
  const desktop = (n) => fs.readFileSync(path.join(framesFolder, n + '.rgb'));
  const freshDir = () => { const d = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrin-chromium-')); profiles.push(d); return d; };
  let { server, port } = await startServer(0);
  const url = `http://127.0.0.1:${port}/`;
  const problems = [];
  const context = await browserContext(freshDir(), { hasTouch: true });
  watch(context, problems);
  try {
    // ---- Loading: the first visit installs the service worker and reloads once, isolated.
    const page = context.pages()[0] || await context.newPage();
    const started = Date.now();
    await page.goto(url);
    await waitForGame(page);
    figures.firstVisitMs = Date.now() - started;
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.tavrinPage.firstFrame()));
    check(problems.length === 0, 'the page loads without console errors or failed requests', problems.join('; '));

    // ---- The frames equal the desktop program's after the same keys: the Game settings dialog
    // (depth 3, so that both answer alike, before their time runs out), New and Yes (the depth
    // applies to the next game), e2-e4 and the computer's answer.
    await pause(300);
    let f = await frame(page);
    check(differences(f, desktop(0)) === 0, 'the initial frame equals the desktop program\'s',
      differences(f, desktop(0)) + ' pixels differ');
    let before = await saved(page);
    for (let i = 0; i < DesktopKeys.length; ++i) {
      const key = DesktopKeys[i];
      if (key === 'answer') {
        check(await waitForAnswer(page, before), 'keys: e2-e4 and the computer answers');
      } else {
        before = await saved(page);
        await press(page, PageKeys[key]);
      }
      if (DesktopKeys[i + 1] === 'answer') continue;  // the computer may or may not have answered yet
      f = await frame(page);
      const d = differences(f, desktop(i + 1));
      check(d === 0, `the frame after ${DesktopKeys.slice(0, i + 1).join(' ')} equals the desktop program's`, d + ' pixels differ');
    }
    // ---- A game by keys at depth 8 and 5 s a move (the computer thinks for seconds), set in the
    // same dialog, in a new game: e2-e4, g1-f3.
    for (const key of ['F2', 'Down', 'Right', 'Down', 'Return', 'Left', 'Left', 'Down', 'Right', 'Right', 'Right', 'Right',
      'Right', 'F1', 'F1', 'Return'])
      await press(page, PageKeys[key]);
    before = await keyMove(page, 'e4', 'e2e4');  // a new game leaves the cursor where it was
    check(await waitForAnswer(page, before), 'keys: e2-e4 in a new game and the computer answers');
    // The last Enter starts the computer's search; a tap on a3 while it thinks moves the cursor.
    before = await keyMove(page, 'e4', 'g1f3', { last: false });
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    await tapSquare(page, 'a3', { wait: false });
    const cursorShown = await waitFor(async () => isCursor(await frame(page), 'a3'));
    check(cursorShown && await saved(page) === before, 'a tap while the computer thinks moves the cursor at once',
      cursorShown ? 'the computer had answered first' : 'the cursor did not move');
    check(await waitForAnswer(page, before), 'keys: g1-f3 and the computer answers');
    const played = await frame(page);
    check(differences(played, desktop(0), { region: boardRegion }) > 0, 'keys: the board shows the game');

    // ---- Reload: the game comes back.
    const keptGame = await saved(page);
    await page.reload();
    await waitForGame(page);
    await pause(500);
    f = await frame(page);
    const cursorFree = (a, b) => {  // differing pixels outside the squares the cursor may be on
      let n = differences(a, b, { region: boardRegion });
      for (const s of ['a3', 'e2']) n -= differences(a, b, { region: squareRegion(s) });
      return n;
    };
    check(await saved(page) === keptGame && cursorFree(f, played) === 0, 'a reload restores the game',
      cursorFree(f, played) + ' board pixels differ');

    // ---- The picture: the largest whole-number scale that fits beside the page's bar, centred.
    const layouts = [
      { width: 640, height: 720, scale: 2 },    // the bar below
      { width: 1000, height: 1000, scale: 3 },  // beside: 3 fits there, only 2 with the bar below
      { width: 1920, height: 1080, scale: 3 },  // landscape
      { width: 390, height: 844, scale: 1 },    // a phone, upright
      { width: 200, height: 200, scale: 1 },    // too small: the picture at its own size
    ];
    for (const l of layouts) {
      await page.setViewportSize({ width: l.width, height: l.height });
      await pause(200);
      const r = await page.evaluate(() => {
        const c = document.getElementById('screen'), b = c.getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height, rendering: getComputedStyle(c).imageRendering };
      });
      const fits = l.scale === 1 || (r.left >= 0 && r.top >= 0 && r.left + r.width <= l.width && r.top + r.height <= l.height);
      check(r.width === 240 * l.scale && r.height === 320 * l.scale && fits && r.rendering === 'pixelated' &&
        (l.scale === 1 || Math.abs((r.top + r.height / 2) - l.height / 2) <= 30 || Math.abs((r.left + r.width / 2) - l.width / 2) <= 60),
        `a ${l.width} x ${l.height} window shows the picture at scale ${l.scale}`, JSON.stringify(r));
    }
    await page.setViewportSize({ width: 640, height: 720 });

    // ---- A second tab says that the game is open in the first.
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => document.body.dataset.notice === 'open-elsewhere', null, { timeout: 30000 })
      .then(() => true, () => false)
      .then(async (ok) => check(ok && await second.evaluate(() => document.getElementById('screen').hidden &&
        /open in another tab/.test(document.getElementById('message').textContent)), 'a second tab shows the notice'));
    await second.close();

    // ---- Offline: the server stops, a reload still plays.
    server.kill();
    await new Promise((r) => server.once('exit', r));
    const problemsBefore = problems.length;
    await page.reload();
    await waitForGame(page).then(() => true, () => false);
    await pause(500);
    before = await keyMove(page, 'e2', 'f1e2');  // a reload puts the cursor back on e2
    check(await waitForAnswer(page, before), 'offline: the reloaded page plays f1-e2 and the computer answers');
    problems.splice(problemsBefore);  // the failed revalidations of the stopped server
    await page.close();
  } finally {
    await context.close();
  }

  // ---- A game by taps, in a fresh browser profile that starts from a stored promotion position.
  ({ server, port } = await startServer(0));
  const tapUrl = `http://127.0.0.1:${port}/`;
  const tapProblems = [];
  const tapContext = await browserContext(freshDir(), { hasTouch: true });
  watch(tapContext, tapProblems);
  try {
    const stored = fs.readFileSync(promotionFile).toString('base64');
    await tapContext.addInitScript(({ key, value }) => {
      try {
        if (!localStorage.getItem('tavrin-test-seeded')) {
          localStorage.setItem(key, value);
          localStorage.setItem('tavrin-test-seeded', '1');
        }
      } catch (e) {
        // documents without storage of their own (a download's)
      }
    }, { key: SavedKey, value: stored });
    const page = await tapContext.newPage();
    await page.goto(tapUrl);
    await waitForGame(page);
    await pause(500);
    await tapSquare(page, 'b7');
    let before = await saved(page);
    await tapSquare(page, 'b8');
    // The New piece dialog: the spinner's next arrow three times (Queen, Rock, Bishop, Knight), Done.
    for (let i = 0; i < 3; ++i) await tap(page, NewPiece.next.x, NewPiece.next.y);
    await tap(page, NewPiece.done.x, NewPiece.done.y);
    check(await waitForAnswer(page, before), 'taps: b7-b8 promotes and the computer answers');
    const f = await frame(page);
    check(sameSquares(f, 'b8', desktop(0), 'g1'), 'taps: the new piece is the knight chosen in the dialog');
    // Menu (the right soft key) opens its menu; the page's Back control closes it again.
    const beforeMenu = await frame(page);
    await tap(page, SoftKeyRight.x, SoftKeyRight.y);
    const menuOpen = differences(await frame(page), beforeMenu) > 0;
    let count = await frameCount(page);
    await page.click('#back');
    await settle(page, count);
    check(menuOpen && differences(await frame(page), beforeMenu) === 0, 'taps: Menu opens the menu, the Back control closes it');
    // New (the soft key), Yes in the box: the given-up game goes to the record, which the page's
    // link downloads as PGN.
    await tap(page, SoftKeyLeft.x, SoftKeyLeft.y);
    await tap(page, BoxYes.x, BoxYes.y);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#games')]);
    const pgn = fs.readFileSync(await download.path(), 'utf8');
    check(/\[Result "\*"\]/.test(pgn) && /b8=N/.test(pgn), 'taps: New, Yes: the game is in the downloaded PGN', pgn);
    check(tapProblems.length === 0, 'the tapped game runs without console errors or failed requests', tapProblems.join('; '));
  } finally {
    await tapContext.close();
  }
  // ---- The engine of the page: bench.html runs tavrin-uci's bench.
  const benchContext = await browserContext(freshDir());
  const benchProblems = [];
  watch(benchContext, benchProblems);
  try {
    const page = await benchContext.newPage();
    await page.goto(`http://127.0.0.1:${port}/bench.html`);
    await page.waitForFunction(() => document.body.dataset.exit !== undefined, null, { timeout: 240000 });
    const text = await page.evaluate(() => document.getElementById('output').textContent);
    const nodes = /Nodes searched: (\d+)/.exec(text);
    const nps = /Nodes\/second: (\d+)/.exec(text);
    check(nodes && nodes[1] === '17738008', 'the engine in the page gives the bench signature', nodes ? nodes[1] : text);
    if (nps) figures.pageNodesPerSecond = Number(nps[1]);
    check(benchProblems.length === 0, 'the engine page runs without console errors or failed requests', benchProblems.join('; '));
  } finally {
    await benchContext.close();
  }
  server.kill();
  console.log('figures: ' + JSON.stringify(figures));
}

main().then(() => process.exit(failures ? 1 : 0), (e) => {
  console.log('FAILED - ' + (e && e.stack || e));
  process.exit(1);
});
