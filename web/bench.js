// Runs tavrin-uci in the page with the command line of the address (bench when it has none) and
// shows what it prints; the page is cross-origin isolated by the site's service worker.
'use strict';
(function () {
  const output = document.getElementById('output');
  const show = (text) => { output.textContent += text + '\n'; };
  const words = decodeURIComponent(location.search.slice(1)).split('+').filter((w) => /^[\w.=-]+$/.test(w));
  if (!words.length) words.push('bench');
  document.getElementById('command').textContent = words.join(' ');
  async function isolated() {
    if (self.crossOriginIsolated) return true;
    if (!('serviceWorker' in navigator)) return false;
    await navigator.serviceWorker.register('sw.js');
    await navigator.serviceWorker.ready;
    if (sessionStorage.getItem('tavrin-bench-reloaded')) return false;
    sessionStorage.setItem('tavrin-bench-reloaded', '1');
    location.reload();
    return null;
  }
  isolated().then((ok) => {
    if (ok === null) return;
    if (!ok) {
      show('This browser cannot give the page shared memory (cross-origin isolation).');
      return;
    }
    sessionStorage.removeItem('tavrin-bench-reloaded');
    window.Module = {
      arguments: words,
      print: show,
      printErr: show,
      onExit: (code) => { document.body.dataset.exit = String(code); },
    };
    const script = document.createElement('script');
    script.src = 'tavrin-uci.js';
    document.body.appendChild(script);
  });
})();
