// `make bench`: what one whole-panel frame of the page costs at zoom 2 in headless Chromium,
// beside one putImageData of the same canvas; and whether a held lever keeps the display's rate.
//   node frame_cost.js panel.html
'use strict';
const fs = require('fs');
const { openPage } = require('./chromium.js');

(async () => {
  const file = process.argv[2];
  const opened = await openPage(file);
  const { page } = opened;
  try {
    await page.click('#pause');
    await page.select('#zoom', '2');
    const cost = await page.evaluate(() => {
      const canvas = document.getElementById('panel');
      const context = canvas.getContext('2d');
      const step = document.getElementById('step');
      const picture = context.getImageData(0, 0, canvas.width, canvas.height);
      const frame = () => step.click();  // the page's own frame: engine, picture, log, controls
      const put = () => context.putImageData(picture, 0, 0);
      const each = (f, n) => {
        const start = performance.now();
        for (let i = 0; i < n; ++i) f();
        return (performance.now() - start) / n;
      };
      each(frame, 30);
      each(put, 30);
      let best = { frame: Infinity, put: Infinity };
      for (let round = 0; round < 5; ++round) {
        best = { frame: Math.min(best.frame, each(frame, 100)), put: Math.min(best.put, each(put, 100)) };
      }
      return { ...best, width: canvas.width, height: canvas.height };
    });
    // The left lever's up area held while the page runs at the display's rate.
    await page.click('#pause');
    const box = await (await page.$('#panel')).boundingBox();
    await page.mouse.move(box.x + (108 + 133) * 2, box.y + (190 + 150) * 2);
    await page.mouse.down();
    const held = await page.evaluate(() => new Promise((done) => {
      const frameNumber = () => Number(document.getElementById('frame').value);
      const first = frameNumber();
      let ticks = 0;
      const start = performance.now();
      const tick = () => {
        ++ticks;
        if (performance.now() - start < 2000) return requestAnimationFrame(tick);
        return done({ frames: frameNumber() - first, ticks, seconds: (performance.now() - start) / 1000 });
      };
      requestAnimationFrame(tick);
    }));
    await page.mouse.up();
    console.log(`== The panel page in headless Chromium, zoom 2 (${cost.width} x ${cost.height}), goal: within 3x ==`);
    console.log(`one whole-panel frame ${(cost.frame * 1000).toFixed(0)} us, one putImageData ` +
      `${(cost.put * 1000).toFixed(0)} us: ${(cost.frame / cost.put).toFixed(2)}x`);
    console.log(`left lever held: ${held.frames} frames drawn in ${held.seconds.toFixed(2)} s, ` +
      `${held.ticks} display frames (${(held.ticks / held.seconds).toFixed(1)} per second)`);
    console.log(`page size: ${fs.statSync(file).size} bytes (${file})`);
  } finally {
    await opened.close();
  }
})();
