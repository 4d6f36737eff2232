// The browser build's budgets, measured in the system's Chromium (headless) against a local
// zintora-server: first visit to the first frame with a cold cache, a repeat visit, the bytes
// the first visit transfers (as sent, compressed), the tab's memory after the first question,
// the CPU a static screen costs, and the tab's peak memory through ten levels played by the
// script of bench_sdl_play_memory (the packaged content, pictures fetched from the page's server
// when a level shows them; its tall window shows every row without scrolling, so the figure is an
// upper bound). Prints one line per figure; asserts nothing.
// Usage: node bench/web/budgets.js BASE_URL [TEN_LEVELS_SCRIPT]   (bench/web/run.sh starts the server)
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const base = process.argv[2];
const tenLevels = process.argv[3];
const chromium = process.env.ZINTORA_CHROMIUM || 'chromium';

async function visit(page, query = '') {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  let bytes = 0;
  client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const started = Date.now();
  await page.goto(`${base}/play/${query}`, {waitUntil: 'load'});
  await page.waitForFunction(() => document.body.dataset.zintora === 'running', {timeout: 60000, polling: 10});
  const ms = Date.now() - started;
  await client.detach();
  return {ms, bytes};
}

// Ten levels from a fresh install, sampling the tab's memory every half second.
async function playTenLevels(browser, script) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 540, height: 3000});
  // Only the page's own files come (the pictures among them): the content is the packaged one the
  // script was made from.
  await page.setRequestInterception(true);
  page.on('request', (r) => (new URL(r.url()).pathname.startsWith('/play/') ? r.continue() : r.abort()));
  const started = Date.now();
  // In the fragment: the server takes no request line this long.
  await page.goto(`${base}/play/?lang=en&frame-time=0.05#script=${encodeURIComponent(script)}`, {waitUntil: 'load'});
  let wasm = 0, js = 0, state = '';
  // About 19 minutes on a machine busy with a full test run: room to spare.
  while (Date.now() - started < 40 * 60000) {
    const now = await page.evaluate(() => ({
      state: document.body.dataset.zintora || '', detail: document.body.dataset.detail || '',
      wasm: window.Module && Module.HEAPU8 ? Module.HEAPU8.length : 0, js: performance.memory.usedJSHeapSize}));
    wasm = Math.max(wasm, now.wasm);
    js = Math.max(js, now.js);
    state = now.state + (now.detail ? ` (${now.detail})` : '');
    if (now.state === 'ended' || now.state === 'failed') break;
    await new Promise((r) => setTimeout(r, 500));
  }
  const mib = (n) => (n / 1048576).toFixed(0);
  console.log(`ten levels: ${state || 'not finished'} after ${((Date.now() - started) / 1000).toFixed(0)} s; ` +
              `peak wasm heap ${mib(wasm)} MiB + peak JS heap ${mib(js)} MiB = ${mib(wasm + js)} MiB`);
  await context.close();
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zintora-bench-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                '--enable-precise-memory-info', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, pipe: true});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960});
    const cold = await visit(page);
    console.log(`first visit, cold cache: ${cold.ms} ms to the first frame, ${(cold.bytes / 1048576).toFixed(2)} MiB transferred`);
    const warm = await visit(page);
    console.log(`repeat visit: ${warm.ms} ms to the first frame, ${(warm.bytes / 1048576).toFixed(2)} MiB transferred`);

    // The first question, then the tab's memory: the wasm heap plus the page's JS heap.
    const steps = ['frames 10', 'tap Loading/LoaderController/safeArea/accept_/card/acceptButton', 'idle', 'wait 0.8',
                   'tap Loading/PopUpManager/PopUpLanguages/window/okButton', 'wait 5', 'idle',
                   'tap Main/Screens/LevelsScreen/fingerHolder/Cell0', 'wait 0.8',
                   'tap Main/Screens/CelebScreen/scroll/content/Cell0', 'wait 1', 'type $answer', 'wait 5'];
    await visit(page, `?script=${encodeURIComponent(steps.join('\n'))}`);
    await new Promise((r) => setTimeout(r, 15000));
    const memory = await page.evaluate(() => ({wasm: Module.HEAPU8.length, js: performance.memory.usedJSHeapSize}));
    console.log(`memory after the first question: wasm heap ${(memory.wasm / 1048576).toFixed(0)} MiB, JS heap ${(memory.js / 1048576).toFixed(0)} MiB`);

    // A static screen: the main thread's busy time over five seconds.
    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    const busy = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    await new Promise((r) => setTimeout(r, 5000));
    const after = await busy();
    console.log(`static screen: ${((after - before) / 5 * 100).toFixed(1)} % of one core on the page's main thread`);
    await client.detach();
    await page.close();
    if (tenLevels) await playTenLevels(browser, fs.readFileSync(tenLevels, 'utf8'));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})();
