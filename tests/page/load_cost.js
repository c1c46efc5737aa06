// `make bench`: what opening costs the panel page in headless Chromium. The first frame's time
// after navigation, over five navigations; then the memory, at each step of: the sample; a panel
// file of 10,000 gauge lines, made here (drawn up to the most a window may hold, the rest noted);
// the most a window may hold, each placement a throttle drawn at 600 x 600; and the sample again.
// Memory is the engine's WebAssembly memory, the page's JavaScript heap after a collection, and
// the renderer process's resident set; each file with its time from being chosen to being taken,
// and the longest task from its choice to the page's second frame after it (the browser reports
// tasks over 50 ms).
//   node load_cost.js panel.html
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openPage } = require('./chromium.js');

// Runs in the page before its own script: when its first frame is put on the canvas, when a
// panel file is chosen and taken, the longest task.
function watch() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.firstFrameAt = null;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.firstFrameAt === null) window.firstFrameAt = performance.now();
    return put.apply(this, args);
  };
  window.longestTask = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longestTask = Math.max(window.longestTask, e.duration);
  }).observe({ type: 'longtask', buffered: true });
  document.addEventListener('change', (e) => {
    if (e.target.id === 'panel-file') window.chosenAt = performance.now();
  }, true);
  new MutationObserver(() => { window.openedAt = performance.now(); })
    .observe(document, { subtree: true, attributeFilter: ['data-opened'] });
}

const MB = (bytes) => `${(bytes / 1048576).toFixed(1)} MB`;
const ms = (t) => `${t.toFixed(0)} ms`;

(async () => {
  const file = process.argv[2];
  const opened = await openPage(file);
  const { page } = opened;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'load-cost-'));
  try {
    await page.evaluateOnNewDocument(watch);
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
      await page.waitForFunction(() => window.firstFrameAt !== null);
      firsts.push(await page.evaluate(() => window.firstFrameAt));
    }
    firsts.sort((a, b) => a - b);

    const cdp = await page.target().createCDPSession();
    const browserCdp = await page.browser().target().createCDPSession();
    // The renderer that runs the page: of the browser's renderers, the one whose resident set is
    // largest (a spare one holds next to nothing).
    const rendererBytes = async () => {
      const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
      let most = 0;
      for (const p of processInfo.filter((info) => info.type === 'renderer')) {
        const status = fs.readFileSync(`/proc/${p.id}/status`, 'utf8');
        most = Math.max(most, Number(/^VmRSS:\s+(\d+) kB/m.exec(status)[1]) * 1024);
      }
      return most;
    };
    const memory = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const metrics = await page.metrics();
      return { wasm: await page.evaluate(() => Module.HEAPU8.length), heap: metrics.JSHeapUsedSize,
        renderer: await rendererBytes() };
    };
    const shown = (m) => `wasm memory ${MB(m.wasm)}, JS heap ${MB(m.heap)}, renderer ${MB(m.renderer)}`;
    // Chosen as a user chooses one; the page's answer on its error line.
    const open = async (name, text) => {
      const at = path.join(folder, name);
      fs.writeFileSync(at, text);
      const before = await page.$eval('body', (b) => Number(b.dataset.opened));
      await page.evaluate(() => { window.longestTask = 0; });
      await (await page.$('#panel-file')).uploadFile(at);
      await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, { timeout: 120000 }, before);
      for (let i = 0; i < 2; ++i) {
        await page.waitForFunction((n) => Number(document.getElementById('frame').value) !== n,
          { timeout: 120000 }, await page.$eval('#frame', (f) => Number(f.value)));
      }
      // The page's answer: its error line, else its notes.
      const { took, longest, error } = await page.evaluate(() => ({ took: window.openedAt - window.chosenAt,
        longest: window.longestTask, error: document.getElementById('error').textContent ||
          document.getElementById('notes-list').textContent }));
      return { took, longest, error, bytes: Buffer.byteLength(text) };
    };
    const task = (t) => (t > 0 ? `longest task ${ms(t)}` : 'no task over 50 ms');

    const lines = [];
    lines.push(`the sample: ${shown(await memory())}`);
    let many = '[Window00]\nsize_mm=600,600\n';
    for (let i = 0; i < 10000; ++i) many += `gauge${i}=zep_k_throttle!zep_k_throttle, 0, 0, 600, 600\n`;
    const refused = await open('many.cfg', many);
    lines.push(`10,000 gauge lines (${(refused.bytes / 1024).toFixed(0)} KB), answered in ${ms(refused.took)}, ` +
      `${task(refused.longest)}: "${refused.error}"; ${shown(await memory())}`);
    const most = /holds at most (\d+)/.exec(refused.error);
    if (most === null) throw new Error(`no limit in the answer to 10,000 gauge lines: "${refused.error}"`);
    const limit = Number(most[1]);
    const full = many.split('\n').slice(0, 2 + limit).join('\n') + '\n';
    const taken = await open('most.cfg', full);
    if (taken.error !== '') throw new Error(`the most a window may hold is refused: ${taken.error}`);
    // Its frame, the page's own, as frame_cost.js times one: standing still, and with the left
    // lever's control moved end to end before each (untimed).
    await page.click('#pause');
    const frame = await page.evaluate(() => {
      const step = document.getElementById('step');
      const lever = document.getElementById('token-128');
      const time = (before) => {
        let took = 0;
        for (let i = 0; i < 10; ++i) {
          before();
          const start = performance.now();
          step.click();
          took += performance.now() - start;
        }
        return took / 10;
      };
      step.click();
      const still = time(() => {});
      const moving = time(() => {
        lever.value = lever.value === lever.min ? lever.max : lever.min;
        lever.dispatchEvent(new Event('input'));
      });
      return { still, moving };
    });
    await page.click('#pause');
    lines.push(`${limit} throttles at 600 x 600, the most a window may hold, opened in ${ms(taken.took)}, ` +
      `${task(taken.longest)}, a frame ${frame.still.toFixed(1)} ms, with the left lever moving ${frame.moving.toFixed(1)} ms ` +
      `(goal: within a display frame, 16.7 ms): ${shown(await memory())}`);
    const before = await page.$eval('body', (b) => Number(b.dataset.opened));
    await page.click('#sample');
    await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
    lines.push(`the sample again: ${shown(await memory())}`);

    const errors = opened.consoleErrors;
    if (errors.length > 0) {
      console.error(`load_cost: ${file}: no figure, its console: ${errors[0]}`);
      process.exitCode = 1;
      return;
    }
    console.log('== The panel page opening in headless Chromium ==');
    console.log(`first frame after navigation, 5 navigations: ${ms(firsts[0])} to ${ms(firsts[4])}, ` +
      `median ${ms(firsts[2])}`);
    for (const line of lines) console.log(line);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    await opened.close();
  }
})();
