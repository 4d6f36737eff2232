// The browser build in the system's Chromium, headless, against the real zintora-server serving
// it at /play (tests/web/run.sh starts both). The game's own script steps come in the page's
// address, as they come on the desktop command line; screenshots go to ZINTORA_WEB_SHOTS.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const base = process.env.ZINTORA_WEB_URL;
const shots = process.env.ZINTORA_WEB_SHOTS;
const chromium = process.env.ZINTORA_CHROMIUM || 'chromium';
fs.mkdirSync(shots, {recursive: true});

const ACCEPT = 'tap Loading/LoaderController/safeArea/accept_/card/acceptButton';
const TO_FIRST_QUESTION = [
  'frames 10', ACCEPT, 'idle', 'wait 0.8', 'tap Loading/PopUpManager/PopUpLanguages/window/okButton',
  'wait 5', 'idle', 'tap Main/Screens/LevelsScreen/fingerHolder/Cell0', 'wait 0.8',
  'tap Main/Screens/CelebScreen/scroll/content/Cell0', 'wait 1'];

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zintora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
                `--user-data-dir=${profile}`];
  // Chromium will not start as root without it; it turns the sandbox off, so only then.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, pipe: true});
  browser.profile = profile;
  return browser;
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, {recursive: true, force: true});
}

// Opens the game with `steps` and waits until the script has quit (or failed) and every change
// is in the browser's storage. Returns the page and what it said.
async function play(context, {steps, width = 540, height = 960, lang = 'en', offline = false, frameTime = 0,
                              onResponse = null, seconds = 90}) {
  const page = await context.newPage();
  if (onResponse) page.on('response', onResponse);
  await page.setViewport({width, height});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (offline) {
    // The game's server is gone: only the page's own files still come.
    await page.setRequestInterception(true);
    page.on('request', (r) => (new URL(r.url()).pathname.startsWith('/play/') ? r.continue() : r.abort()));
  }
  // The steps in the fragment, which is not sent: a whole level's script is too long for a request line.
  const url = `${base}/play/?lang=${lang}${frameTime ? `&frame-time=${frameTime}` : ''}` +
              `#script=${encodeURIComponent(steps.join('\n'))}`;
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => ['ended', 'failed'].includes(document.body.dataset.zintora), {timeout: seconds * 1000});
  await page.waitForFunction(() => !Module.zintoraSavePending(), {timeout: 10000});
  const state = await page.evaluate(() => ({state: document.body.dataset.zintora, detail: document.body.dataset.detail}));
  return {page, state, errors};
}

test('a fresh player solves the first question and finds it kept after a reload', async () => {
  const browser = await launch();
  try {
    const context = browser.defaultBrowserContext();
    const first = await play(context, {steps: [...TO_FIRST_QUESTION, 'type $answer', 'wait 4.5', 'quit']});
    assert.deepStrictEqual(first.state, {state: 'ended', detail: ''});
    assert.deepStrictEqual(first.errors, []);
    await first.page.screenshot({path: path.join(shots, 'web-en-540x960-solved.png')});
    const saved = await first.page.evaluate(() => Module.FS.readdir('/data/persistent/SaveFiles'));
    assert.ok(saved.some((name) => !name.startsWith('.')), 'nothing was saved in the browser storage');
    await first.page.close();

    // A returning player skips the terms and lands on the levels: the list is there to tap,
    // which it is not on a first start.
    const again = await play(context, {steps: ['frames 10', 'idle', 'wait 4', 'idle',
      'tap Main/Screens/LevelsScreen/LevelsScrollRect/content/Cell0', 'wait 1', 'quit']});
    assert.deepStrictEqual(again.state, {state: 'ended', detail: ''});
    await again.page.screenshot({path: path.join(shots, 'web-en-540x960-after-reload.png')});
  } finally {
    await close(browser);
  }
});

// The script taps the level-completed card's button and the next question's, so the run fails if
// the card is not shown or the second level's question is not solved (its picture is fetched from
// the page's server: were it not, the no-internet window would cover the letters). The script is
// made from the packaged content, so only the page's own files come.
test('a fresh player completes the first level and solves the next one\'s first question', async (t) => {
  const script = process.env.ZINTORA_WEB_LEVEL_SCRIPT;
  if (!script) return t.skip('no level script: the build has no bench_sdl_play_memory (ZINTORA_BENCH=OFF)');
  const lines = fs.readFileSync(script, 'utf8').split('\n');
  const completed = lines.findIndex((line) => line.startsWith('tap Main/PopUpManager/PopUpLevelCompleted/'));
  const next = lines.findIndex((line, i) => i > completed && line.endsWith('/nextButtons/nextButton'));
  assert.ok(completed > 0 && next > completed, 'the level script does not reach the second level');
  const browser = await launch();
  try {
    const context = browser.defaultBrowserContext();
    const pictures = [];
    const run = await play(context, {steps: [...lines.slice(0, next + 1), 'wait 1', 'quit'], offline: true,
                                     frameTime: 0.05, seconds: 300, onResponse: (r) => {
                                       if (new URL(r.url()).pathname.startsWith('/play/assets/')) pictures.push(r.status());
                                     }});
    assert.deepStrictEqual(run.state, {state: 'ended', detail: ''});
    assert.deepStrictEqual(run.errors, []);
    assert.ok(pictures.length > 0 && pictures.every((status) => status === 200), `pictures fetched: ${pictures}`);
    await run.page.screenshot({path: path.join(shots, 'web-en-540x960-second-level.png')});
  } finally {
    await close(browser);
  }
});

test('without its server the game plays from the packaged content', async () => {
  const browser = await launch();
  try {
    const run = await play(browser.defaultBrowserContext(), {offline: true,
      steps: [...TO_FIRST_QUESTION, 'type $answer', 'wait 4.5', 'quit']});
    assert.deepStrictEqual(run.state, {state: 'ended', detail: ''});
    await run.page.screenshot({path: path.join(shots, 'web-en-540x960-offline.png')});
  } finally {
    await close(browser);
  }
});

test('every language and size draws its first question', async () => {
  const browser = await launch();
  try {
    for (const lang of ['en', 'he', 'ar', 'ja']) {
      for (const [width, height] of [[540, 960], [360, 640]]) {
        // A fresh player each time: a context of its own has its own storage.
        const context = await browser.createBrowserContext();
        const run = await play(context, {lang, width, height, steps: [...TO_FIRST_QUESTION, 'quit']});
        assert.deepStrictEqual(run.state, {state: 'ended', detail: ''}, `${lang} ${width}x${height}`);
        await run.page.screenshot({path: path.join(shots, `web-${lang}-${width}x${height}-round.png`)});
        await context.close();
      }
    }
  } finally {
    await close(browser);
  }
});
