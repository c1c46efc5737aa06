// `make bench`: a drag in the page's layout mode over a window of 256 gauges (16 x 16 gear
// lights on 600 x 600) at zoom 2, in headless Chromium: the frames the page draws while the mouse
// drags one across the window, beside the display's frames in that time; and, paused, one move of
// the drag and the frame after it, beside one putImageData of the canvas. Printed only if every
// frame timed ran and nothing was logged as an error.
//   node drag_cost.js panel.html
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openPage } = require('./chromium.js');
const { framesBesideDisplay, panelAt } = require('./page_driver.js');


const SIDE = 16;
const PITCH = 37;
function grid() {
  let text = '[Window00]\nsize_mm=600,600\n';
  for (let i = 0; i < SIDE * SIDE; ++i) {
    const [x, y] = [(i % SIDE) * PITCH, Math.floor(i / SIDE) * PITCH];
    text += `gauge${String(i).padStart(2, '0')}=zepk_gearlights!zepk_gearlights, ${x}, ${y}, 36, 36\n`;
  }
  return text;
}

(async () => {
  const file = process.argv[2];
  const opened = await openPage(file);
  const { page } = opened;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'drag-cost-'));
  try {
    const panel = path.join(folder, 'grid.cfg');
    fs.writeFileSync(panel, grid());
    const before = await page.$eval('body', (b) => Number(b.dataset.opened));
    await (await page.$('#panel-file')).uploadFile(panel);
    await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, { timeout: 60000 }, before);
    await page.select('#zoom', '2');
    await page.click('#layout-mode');
    const middle = (i) => [(i % SIDE) * PITCH + 18, Math.floor(i / SIDE) * PITCH + 18];

    // Running: one gauge dragged across the window and back for two seconds, the mouse moved as
    // fast as the browser takes it.
    const counting = framesBesideDisplay(page);
    const chosen = SIDE * 8 + 8;
    const [fromX, fromY] = middle(chosen);
    const [left, top] = await panelAt(page, 0, 0);
    await page.mouse.move(left + fromX * 2, top + fromY * 2);
    await page.mouse.down();
    let moves = 0;
    const startedAt = Date.now();
    while (Date.now() - startedAt < 2000) {
      const dx = (moves % 200) < 100 ? moves % 100 : 100 - (moves % 100);
      await page.mouse.move(left + (fromX + dx * 2) * 2, top + (fromY + dx) * 2);
      ++moves;
    }
    await page.mouse.up();
    const held = await counting;
    const moved = await page.evaluate((i) => JSON.parse(Module.UTF8ToString(Module._panel_layout_placements()))[i].x, chosen);
    if (moved === (chosen % SIDE) * PITCH) throw new Error('the drag moved no gauge');

    // Paused: a move of the drag (the engine's move, the outlines, the click areas), then the frame
    // after it, each timed apart, beside one putImageData.
    await page.click('#pause');
    const cost = await page.evaluate(async ([x, y]) => {
      const canvas = document.getElementById('panel');
      const stage = document.getElementById('stage');
      const step = document.getElementById('step');
      const counter = document.getElementById('frame');
      const box = canvas.getBoundingClientRect();
      const zoom = 2;
      const event = (type, dx) => new PointerEvent(type, { bubbles: true, button: 0, buttons: 1, pointerId: 1,
        clientX: box.left + (x + dx + 0.5) * zoom, clientY: box.top + (y + 0.5) * zoom });
      canvas.dispatchEvent(event('pointerdown', 0));
      const context = canvas.getContext('2d');
      const picture = context.getImageData(0, 0, canvas.width, canvas.height);
      const first = Number(counter.value);
      let move = 0;
      let frame = 0;
      let put = 0;
      const n = 100;
      for (let i = 0; i < n; ++i) {
        let start = performance.now();
        canvas.dispatchEvent(event('pointermove', (i % 20) + 1));
        move += performance.now() - start;
        start = performance.now();
        step.click();
        frame += performance.now() - start;
        start = performance.now();
        context.putImageData(picture, 0, 0);
        put += performance.now() - start;
      }
      canvas.dispatchEvent(event('pointerup', 0));
      stage.dispatchEvent(event('pointerup', 0));
      return { move: move / n, frame: frame / n, put: put / n, ran: Number(counter.value) - first, n,
        width: canvas.width, height: canvas.height, error: document.getElementById('error').textContent };
    }, [fromX, fromY]);
    const faults = [
      cost.ran !== cost.n && `it ran ${cost.ran} of the ${cost.n} frames timed`,
      cost.error !== '' && `it shows: ${cost.error}`,
      opened.consoleErrors.length > 0 && `its console: ${opened.consoleErrors[0]}`,
    ].filter(Boolean);
    if (faults.length > 0) {
      console.error(`drag_cost: ${file}: no figure, ${faults.join('; ')}`);
      process.exitCode = 1;
      return;
    }
    const us = (t) => `${(t * 1000).toFixed(0)} us`;
    console.log(`== A drag in layout mode over ${SIDE * SIDE} gauges, zoom 2 (${cost.width} x ${cost.height}), ` +
      'goal: the display\'s rate, a frame within 2x ==');
    console.log(`dragged: ${held.frames} frames drawn in ${held.seconds.toFixed(2)} s, ${held.ticks} display frames ` +
      `(${(held.ticks / held.seconds).toFixed(1)} per second), ${moves} mouse moves`);
    console.log(`one move of the drag ${us(cost.move)}, the frame after it ${us(cost.frame)}, one putImageData ` +
      `${us(cost.put)}: the frame ${(cost.frame / cost.put).toFixed(2)}x, move and frame ` +
      `${((cost.move + cost.frame) / cost.put).toFixed(2)}x`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    await opened.close();
  }
})();
