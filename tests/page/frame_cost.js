// `make bench`: what one whole-panel frame of the page costs at zoom 2 in headless Chromium,
// beside one putImageData of the same canvas, with the panel standing still and with a lever
// moving every frame; whether a held lever keeps the display's rate; and the same frames over a
// 1920 x 1200 background at zoom 1/2. A figure is printed only if every
// frame it timed ran: the frame counter advanced once per frame and nothing was logged as an
// error.
//   node frame_cost.js panel.html
'use strict';
const fs = require('fs');
const path = require('path');
const { openPage } = require('./chromium.js');
const { bitmap, framesBesideDisplay, pick, writeFolder } = require('./page_driver.js');

// The page's frames timed, the page paused: { frame, moving, lever, put } in ms, and what a
// figure needs to be printed.
const timeFrames = (page) => page.evaluate(() => {
  const canvas = document.getElementById('panel');
  const context = canvas.getContext('2d');
  const step = document.getElementById('step');
  const counter = document.getElementById('frame');
  const picture = context.getImageData(0, 0, canvas.width, canvas.height);
  const frame = () => step.click();  // the page's own frame: engine, picture, log, controls
  const put = () => context.putImageData(picture, 0, 0);
  // The left lever's control from one end to the other, then the frame that shows it; and
  // that frame alone, the control moved before it untimed.
  const lever = document.getElementById('token-128');
  const moveLever = () => {
    lever.value = lever.value === lever.min ? lever.max : lever.min;
    lever.dispatchEvent(new Event('input'));
  };
  const moving = () => {
    moveLever();
    step.click();
  };
  let frames = 0;
  const each = (f, n) => {
    const start = performance.now();
    for (let i = 0; i < n; ++i) f();
    if (f !== put) frames += n;
    return (performance.now() - start) / n;
  };
  const leverFrames = (n) => {
    let took = 0;
    for (let i = 0; i < n; ++i) {
      moveLever();
      const start = performance.now();
      step.click();
      took += performance.now() - start;
    }
    frames += n;
    return took / n;
  };
  const first = Number(counter.value);
  each(frame, 30);
  each(moving, 30);
  each(put, 30);
  let best = { frame: Infinity, moving: Infinity, lever: Infinity, put: Infinity };
  for (let round = 0; round < 5; ++round) {
    best = { frame: Math.min(best.frame, each(frame, 100)),
      moving: Math.min(best.moving, each(moving, 100)), lever: Math.min(best.lever, leverFrames(100)),
      put: Math.min(best.put, each(put, 100)) };
  }
  const ran = Number(counter.value) - first;
  const error = document.getElementById('error').textContent;
  return { ...best, width: canvas.width, height: canvas.height, frames, ran, error };
});

(async () => {
  const file = process.argv[2];
  const opened = await openPage(file);
  const { page } = opened;
  const folder = writeFolder({});
  // Whether the figures may be printed: else why not, on stderr.
  const timedWell = (cost) => {
    const faults = [
      cost.ran !== cost.frames && `it ran ${cost.ran} of the ${cost.frames} frames timed`,
      cost.error !== '' && `it shows: ${cost.error}`,
      opened.consoleErrors.length > 0 && `its console: ${opened.consoleErrors[0]}`,
    ].filter(Boolean);
    if (faults.length === 0) return true;
    console.error(`frame_cost: ${file}: no figure, ${faults.join('; ')}`);
    process.exitCode = 1;
    return false;
  };
  try {
    await page.click('#pause');
    await page.select('#zoom', '2');
    const cost = await timeFrames(page);
    if (!timedWell(cost)) return;
    // The left lever's up area held while the page runs at the display's rate.
    await page.click('#pause');
    const box = await (await page.$('#panel')).boundingBox();
    await page.mouse.move(box.x + (108 + 133) * 2, box.y + (190 + 150) * 2);
    await page.mouse.down();
    const held = await framesBesideDisplay(page);
    await page.mouse.up();
    console.log(`== The panel page in headless Chromium, zoom 2 (${cost.width} x ${cost.height}), goal: a frame in which a lever moves within 2x ==`);
    const us = (ms) => `${(ms * 1000).toFixed(0)} us`;
    console.log(`one whole-panel frame ${us(cost.frame)}, one putImageData ${us(cost.put)}: ` +
      `${(cost.frame / cost.put).toFixed(2)}x`);
    console.log(`a frame in which the left lever moves end to end (only what changed drawn and put): ` +
      `${us(cost.lever)}, ${(cost.lever / cost.put).toFixed(2)}x; with its control's input handled before it ` +
      `${us(cost.moving)}, ${(cost.moving / cost.put).toFixed(2)}x`);
    console.log(`left lever held: ${held.frames} frames drawn in ${held.seconds.toFixed(2)} s, ` +
      `${held.ticks} display frames (${(held.ticks / held.seconds).toFixed(1)} per second)`);
    console.log(`page size: ${fs.statSync(file).size} bytes (${file})`);

    // The sample's gauges over a 1920 x 1200 background, at zoom 1/2.
    const sample = fs.readFileSync(path.join(__dirname, '..', '..', 'gauges', 'sample_panel.cfg'), 'utf8');
    fs.writeFileSync(path.join(folder, 'wide.cfg'),
      sample.replace('size_mm=560,600\n', '').replace(/^file=.*$/m, 'file=wide.bmp'));
    fs.writeFileSync(path.join(folder, 'wide.bmp'), bitmap(1920, 1200, (x, y) => [x % 256, y % 256, (x + y) % 256]));
    const refused = await pick(page, '#panel-file', ['wide.cfg', 'wide.bmp'].map((n) => path.join(folder, n)));
    if (refused !== '') throw new Error(`the 1920 x 1200 panel is refused: ${refused}`);
    const half = '1/2';
    await page.click('#pause');
    await page.select('#zoom', half);
    const wide = await timeFrames(page);
    if (!timedWell(wide)) return;
    console.log(`== A 1920 x 1200 background, the sample's gauges on it, at zoom ${half} (${wide.width} x ${wide.height}), ` +
      'goal: within 2x ==');
    console.log(`a frame standing still ${us(wide.frame)}, in which the left lever moves ${us(wide.lever)}, ` +
      `one putImageData ${us(wide.put)}: ${(wide.frame / wide.put).toFixed(2)}x, ${(wide.lever / wide.put).toFixed(2)}x`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    await opened.close();
  }
})();
