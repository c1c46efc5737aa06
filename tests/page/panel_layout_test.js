// The panel laid out by hand on the page: placements dragged, sized by their corner, moved by the
// keys and the boxes, added and removed while the gauges run, undone; and the file saved, which
// the page and `panel_host panel` then draw to the same pixels.
//   PANEL_PAGE=panel.html PANEL_HOST=dist/panel_host/panel_host GAUGES=dist RUNS_I386=scripts/runs-i386
//   SAMPLE_BACKGROUND=build/wasm/modules/sample_panel_background.bmp node panel_layout_test.js
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const driver = require('./page_driver.js');

const { bitmap, canvasPicture, downloads, engineJson, panelHost, pick, withPage, writeFolder } = driver;
const { decodePng, firstDifference } = require('./png.js');

const placements = (page) => engineJson(page, '_panel_layout_placements');
const frameCount = (page) => page.$eval('#frame', (f) => Number(f.value));
const boxes = (page) => page.$$eval(['#layout-x', '#layout-y', '#layout-width', '#layout-height'].join(','),
  (inputs) => inputs.map((i) => Number(i.value)));
const where = (p) => [p.x, p.y, p.width, p.height];
const section = (page) => page.$eval('#layout-section', (t) => t.value);

const at = driver.panelAt;
// A drag with the left button from one panel pixel to another; `held` (say 'Alt') down meanwhile.
// `before(page)` runs with the button still down.
async function drag(page, [x, y], [toX, toY], { held = null, before = null } = {}) {
  if (held !== null) await page.keyboard.down(held);
  await page.mouse.move(...await at(page, x, y));
  await page.mouse.down();
  await page.mouse.move(...await at(page, toX, toY), { steps: 4 });
  if (before !== null) await before(page);
  await page.mouse.up();
  if (held !== null) await page.keyboard.up(held);
}
// A click on a panel pixel, with Shift held for `shift`.
async function clickAt(page, x, y, shift = false) {
  if (shift) await page.keyboard.down('Shift');
  await page.mouse.click(...await at(page, x, y));
  if (shift) await page.keyboard.up('Shift');
}
// A key with Ctrl (and Shift) held, as the editing commands of a browser take it: `command` the
// editing command it runs, as a real key press would.
async function ctrl(page, key, { shift = false, command = null } = {}) {
  await page.keyboard.down('Control');
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.down(key, command === null ? {} : { commands: [command] });
  await page.keyboard.up(key);
  if (shift) await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}
const chosenOnes = (page) => page.$eval('#layout-count', (o) => o.value);
const chosenFirst = (page) => page.$eval('#layout-chosen', (s) => s.value);
async function type(page, box, value) {
  await page.$eval(box, (input, v) => {
    input.focus();
    input.value = String(v);
    input.dispatchEvent(new Event('input'));
    input.dispatchEvent(new Event('change'));
    input.blur();
  }, value);
}
async function pause(page) {
  await page.click('#pause');
  await page.waitForSelector('#step:not([disabled])');
}
async function step(page, frames = 1) {
  for (let i = 0; i < frames; ++i) await page.click('#step');
}
// The token a control of the page reads, by the control's name.
const tokenNamed = async (page, label) =>
  (await engineJson(page, '_panel_controls')).find((c) => c.label === label).token;
async function setToken(page, token, value) {
  await page.$eval(`#value-${token}`, (box, v) => {
    box.value = String(v);
    box.dispatchEvent(new Event('input'));
  }, value);
}
// Whether a gauge is drawn over the sample's background in a rectangle of the panel at zoom 1.
const backdrop = driver.decodeBmp(fs.readFileSync(process.env.SAMPLE_BACKGROUND));
const drawnOn = (picture, x, y, width, height) =>
  firstDifference(driver.region(picture, x, y, width, height),
    driver.region(backdrop, x, y, width, height)) !== null;

const SAMPLE = fs.readFileSync(path.join(__dirname, '..', '..', 'gauges', 'sample_panel.cfg'), 'utf8');
const SAMPLE_SECTION = SAMPLE.slice(SAMPLE.indexOf('[Window00]'));

test('a placement is dragged, sized by its corner, moved by the keys and the boxes, and undone, the gauges running', () =>
  withPage(async (page, opened) => {
    await page.click('#layout-mode');
    assert.equal(await section(page), SAMPLE_SECTION);
    const gear = (await placements(page))[4];
    assert.equal(gear.module, 'zepk_gearlights');
    const [ownWidth, ownHeight] = [gear.ownWidth, gear.ownHeight];
    const before = await frameCount(page);

    // Dragged from its middle by 10 across and 5 down; a press in layout mode clicks no gauge.
    await drag(page, [280, 139], [290, 144]);
    assert.deepEqual(where((await placements(page))[4]), [262, 105, 56, 78]);
    assert.deepEqual(await boxes(page), [262, 105, 56, 78]);
    assert.equal(await page.$eval('#layout-chosen', (s) => s.value), '4');
    await drag(page, [38, 25], [38, 25]);  // on the left fire handle, which a click would pull
    assert.equal(await page.$$eval('#log tr', (rows) => rows.length), 0);
    assert.equal(await page.$eval('#layout-chosen', (s) => s.value), '0');
    await drag(page, [280, 139], [280, 139]);

    // The keys, the panel focused: an arrow is a pixel, with Shift ten.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Shift');
    assert.deepEqual(where((await placements(page))[4]), [263, 115, 56, 78]);

    // Its corner: the gauge's aspect kept from the side that went further; with Shift, free.
    await drag(page, [263 + 56 - 1, 115 + 78 - 1], [263 + 84 - 1, 115 + 88 - 1]);
    const kept = Math.round(84 * ownHeight / ownWidth);
    assert.deepEqual(where((await placements(page))[4]), [263, 115, 84, kept]);
    await page.keyboard.down('Shift');
    await drag(page, [263 + 84 - 1, 115 + kept - 1], [263 + 64 - 1, 115 + 120 - 1]);
    await page.keyboard.up('Shift');
    assert.deepEqual(where((await placements(page))[4]), [263, 115, 64, 120]);
    assert.match(await section(page), /\ngauge04=zepk_gearlights!zepk_gearlights, 263, 115, 64, 120\n/);

    // The boxes, as typed; then its own size.
    await type(page, '#layout-width', 70);
    await type(page, '#layout-x', -5);
    assert.deepEqual(where((await placements(page))[4]), [-5, 115, 70, 120]);
    await page.click('#layout-own-size');
    assert.deepEqual(where((await placements(page))[4]), [-5, 115, ownWidth, ownHeight]);
    assert.match(await section(page), /\ngauge04=zepk_gearlights!zepk_gearlights, -5, 115\n/);
    assert.ok(await frameCount(page) > before + 5, 'the gauges ran while laid out');

    // Each step back, to the file as opened.
    const undone = [[-5, 115, 70, 120], [263, 115, 70, 120], [263, 115, 64, 120],
      [263, 115, 84, kept], [263, 115, 56, 78], [263, 105, 56, 78], [262, 105, 56, 78],
      [252, 100, 56, 78]];
    assert.equal(await page.$eval('#layout-undo', (b) => b.textContent), `Undo (${undone.length})`);
    for (const place of undone) {
      await page.click('#layout-undo');
      assert.deepEqual(where((await placements(page))[4]), place);
    }
    assert.equal(await page.$eval('#layout-undo', (b) => b.disabled), true);
    assert.equal(await section(page), SAMPLE_SECTION);
    assert.deepEqual(opened.consoleErrors, []);
  }));

test('an added placement begins its life on top, a removed one ends its own, and undo brings it back', () =>
  withPage(async (page) => {
    await pause(page);
    await page.click('#layout-mode');
    const names = await page.$$eval('#layout-module option', (os) => os.map((o) => JSON.parse(o.value).module));
    assert.deepEqual(names.sort(), ['zep_k_engfire1', 'zep_k_engfire2', 'zep_k_engwarn1_center',
      'zep_k_engwarn2_center', 'zep_k_throttle', 'zepk_gearlights']);
    await page.$eval('#layout-module', (s) => {
      s.value = [...s.options].find((o) => o.value.includes('zep_k_engwarn1_center')).value;
    });
    await page.click('#layout-add');
    assert.equal((await placements(page)).length, 7);
    assert.equal(await page.$eval('#layout-chosen', (s) => s.value), '6');
    await type(page, '#layout-x', 10);
    await type(page, '#layout-y', 500);
    assert.deepEqual(where((await placements(page))[6]), [10, 500, 13, 13]);
    assert.match(await section(page), /\ngauge06=zep_k_engwarn1_center!zep_k_engwarn1_center, 10, 500\n$/);
    await setToken(page, await tokenNamed(page, 'engine 1 warning'), 1);
    await step(page);
    await page.select('#zoom', '1');
    assert.ok(drawnOn(await canvasPicture(page), 10, 500, 13, 13), 'the lamp added is drawn');

    await page.select('#layout-chosen', '5');  // the throttle
    await page.click('#layout-remove');
    assert.deepEqual((await placements(page)).map((p) => p.module).slice(4),
      ['zepk_gearlights', 'zep_k_engwarn1_center']);
    await step(page);
    const throttle = (picture) => drawnOn(picture, 108, 190, 344, 300);
    assert.equal(throttle(await canvasPicture(page)), false);
    assert.equal(await page.$eval('fieldset[data-gauge="zep_k_throttle"]', (f) => f.hidden), true);
    assert.doesNotMatch(await section(page), /throttle/);

    await page.click('#layout-undo');
    assert.equal((await placements(page))[5].module, 'zep_k_throttle');
    await step(page);
    assert.ok(throttle(await canvasPicture(page)), 'the throttle is back');
    assert.equal(await page.$eval('fieldset[data-gauge="zep_k_throttle"]', (f) => f.hidden), false);
    assert.match(await section(page), /\ngauge05=zep_k_throttle!zep_k_throttle, 108, 190, 344, 400\n/);
  }));

test('in layout mode the tools, the chosen gauge\'s numbers and name and the pointer\'s panel point are in view with the panel at 1400 x 1000, each outline named', () =>
  withPage(async (page) => {
    await driver.viewport(page, 1400, 1000);
    await page.click('#layout-mode');
    await page.select('#layout-chosen', '4');
    // What must be seen with the panel: the stage, the tools, the numbers, the section.
    const outside = () => page.evaluate(() => {
      window.scrollTo(0, 0);
      const [width, height] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
      return [...document.querySelectorAll('#stage, #layout-tools :is(input, select, button, textarea, output)')]
        .filter((e) => {
          const r = e.getBoundingClientRect();
          return r.left < 0 || r.top < 0 || r.right > width || r.bottom > height;
        }).map((e) => e.id || e.outerHTML.slice(0, 40));
    });
    for (const zoom of ['1', 'fit']) {
      await driver.zoomTo(page, zoom);
      assert.deepEqual(await outside(), [], `zoom ${zoom}`);
    }
    if (process.env.SCREENSHOT) {
      // The README's picture: the lit cockpit laid out, the gear lights and a lamp chosen.
      const before = await page.$eval('body', (b) => Number(b.dataset.opened));
      await page.click('#cockpit');
      await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
      await driver.zoomTo(page, '1');
      await clickAt(page, 280, 139);
      await clickAt(page, 80, 45, true);
      await page.mouse.move(...await at(page, 300, 300));
      await page.screenshot({ path: process.env.SCREENSHOT });
      await page.select('#layout-chosen', '4');
      await driver.zoomTo(page, 'fit');
    }
    assert.equal(await page.$eval('#layout-name', (o) => o.value), 'zepk_gearlights!zepk_gearlights');
    await page.mouse.move(...await at(page, 100, 50));
    assert.equal(await page.$eval('#layout-pointer', (o) => o.value), 'pointer at 100, 50');
    // Each outline's name on a dark ground at its top left corner.
    for (const p of await placements(page)) {
      const alpha = await page.$eval('#layout-overlay', (c, [x, y]) =>
        c.getContext('2d').getImageData(x + 2, y + 12, 1, 1).data[3], [p.x, p.y]);
      assert.ok(alpha > 150, `${p.module}'s name at (${p.x}, ${p.y})`);
    }

    // A designer's panel larger than the window: fit goes below 1, and all is still in view.
    const big = '[Window00]\nsize_mm=1920,1200\n' +
      'gauge00=zep_k_throttle!zep_k_throttle, 1500, 700\ngauge01=zepk_gearlights!zepk_gearlights, 40, 40\n';
    const folder = writeFolder({ 'big.cfg': big });
    try {
      assert.equal(await pick(page, '#panel-file', [path.join(folder, 'big.cfg')]), '');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    await driver.laidOut(page, 'fit');
    assert.ok(await page.$eval('#panel', (c) => c.width) < 1920, 'fit is below 1');
    assert.deepEqual(await outside(), [], 'the large panel at fit');
    // A drag lands where the pointer went, below 1x too.
    await drag(page, [1600, 800], [1500, 900]);
    assert.deepEqual(where((await placements(page))[0]).slice(0, 2), [1400, 800]);
  }));

test('several chosen by Shift+click and by a box are moved, nudged, lined up, sized alike and removed together; undo and redo by the keys', () =>
  withPage(async (page) => {
    await page.click('#layout-mode');
    await page.click('#layout-snap');  // moves by the pointer's own steps
    await drag(page, [280, 139], [310, 139]);  // the gear lights alone, 30 to the right
    // The two fire handles and the gear lights: Shift+click adds, and takes away.
    await clickAt(page, 38, 25);
    await clickAt(page, 521, 40, true);
    await clickAt(page, 300, 139, true);
    await clickAt(page, 521, 40, true);
    await clickAt(page, 521, 40, true);
    assert.equal(await chosenOnes(page), '3 chosen, the others follow gauge00');
    // Dragged by one of them, all go.
    const before = (await placements(page)).map(where);
    await drag(page, [300, 139], [305, 149]);
    const moved = (await placements(page)).map(where);
    const by = (place, dx, dy) => [place[0] + dx, place[1] + dy, place[2], place[3]];
    for (const i of [0, 3, 4]) assert.deepEqual(moved[i], by(before[i], 5, 10), `placement ${i}`);
    assert.deepEqual(moved[5], before[5]);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.up('Shift');
    for (const i of [0, 3, 4]) assert.deepEqual(where((await placements(page))[i]), by(before[i], 4, 0));

    // Lined up and spaced by the buttons, the first chosen staying: the fire handles at 24 and
    // 507, 37 wide, leave 195 on each side of the gear lights, 56 wide.
    const xy = async (indexes) => (await placements(page)).filter((p, i) => indexes.includes(i)).map((p) => [p.x, p.y]);
    await page.click('#layout-arrange [data-align="2"]');  // top
    assert.deepEqual(await xy([0, 3, 4]), [[24, 10], [507, 10], [286, 10]]);
    await page.click('#layout-arrange [data-distribute="1"]');  // across
    assert.deepEqual(await xy([0, 3, 4]), [[24, 10], [507, 10], [256, 10]]);
    await page.click('#layout-match');
    assert.deepEqual((await placements(page)).filter((p, i) => [3, 4].includes(i)).map((p) => [p.width, p.height]), [[37, 78], [37, 78]]);

    // Undone step by step by Ctrl+Z, redone by Ctrl+Shift+Z and Ctrl+Y.
    await page.focus('#panel');
    const steps = [];
    for (let n = 0; n < 3; ++n) {
      steps.push((await placements(page)).map(where));
      await ctrl(page, 'z');
    }
    await ctrl(page, 'z', { shift: true });
    assert.deepEqual((await placements(page)).map(where), steps[2]);
    await ctrl(page, 'y');
    assert.deepEqual((await placements(page)).map(where), steps[1]);
    assert.equal(await page.$eval('#layout-redo', (r) => r.textContent), 'Redo (1)');

    // A box on the empty panel chooses what it touches; Delete removes them together.
    await clickAt(page, 550, 5);  // on no gauge
    assert.equal(await chosenOnes(page), '');
    await drag(page, [2, 2], [100, 60]);
    assert.equal(await chosenOnes(page), '2 chosen, the others follow gauge00');
    await page.keyboard.press('Delete');
    assert.deepEqual((await placements(page)).map((p) => p.module),
      ['zep_k_engwarn2_center', 'zep_k_engfire2', 'zepk_gearlights', 'zep_k_throttle']);
    assert.doesNotMatch(await section(page), /engwarn1|engfire1/);
  }));

test('a drag snaps to the grid and to other gauges\' edges with a guide line, and not with Alt held; Tab goes from gauge to gauge and Ctrl+arrows size', () =>
  withPage(async (page) => {
    await page.click('#layout-mode');
    await page.select('#layout-grid', '10');
    // The grid shown over the panel: a mark every 10 panel units (20 pixels at zoom 2), none between.
    const gridMark = (x, y) => page.$eval('#layout-overlay', (c, [px, py]) =>
      c.getContext('2d').getImageData(px, py, 1, 1).data[3], [x, y]);
    assert.ok(await gridMark(200, 1000) > 0 && await gridMark(220, 1000) > 0, 'the grid is drawn');
    assert.equal(await gridMark(210, 1000), 0);
    // The gear lights (252, 100) dragged by 7 and 4: onto the grid, 260, 100.
    await drag(page, [280, 139], [287, 143]);
    assert.deepEqual(where((await placements(page))[4]).slice(0, 2), [260, 100]);
    await drag(page, [288, 139], [295, 143], { held: 'Alt' });
    assert.deepEqual(where((await placements(page))[4]).slice(0, 2), [267, 104]);
    // Near the throttle's left edge (108): its own left onto it, a guide shown while dragging.
    await page.select('#layout-grid', '0');
    const guideInk = (p) => p.$eval('#layout-overlay', (c) => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 0xff && d[i + 1] === 0x3f && d[i + 2] === 0xb4) ++n;
      return n;
    });
    let during = 0;
    await drag(page, [290, 139], [290 - 267 + 111, 139], { before: async (p) => { during = await guideInk(p); } });
    assert.equal((await placements(page))[4].x, 108);
    assert.ok(during > 100, `a guide line while dragging (${during} pixels)`);
    assert.equal(await guideInk(page), 0, 'no guide after');

    // Tab and Shift+Tab in drawing order, from the one chosen.
    await page.focus('#panel');
    await page.keyboard.press('Tab');
    assert.equal(await chosenFirst(page), '5');
    await page.keyboard.down('Shift');
    for (const expected of ['4', '3', '2']) {
      await page.keyboard.press('Tab');
      assert.equal(await chosenFirst(page), expected);
    }
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'panel');
    // Ctrl+arrows size the chosen, with Shift by ten.
    const lamp = where((await placements(page))[2]);
    await page.keyboard.down('Control');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    assert.deepEqual(where((await placements(page))[2]), [lamp[0], lamp[1], lamp[2] + 1, lamp[3] + 10]);
  }));

test('gauge lines go through the clipboard: duplicated, copied to another window of the page, pasted from a text editor, and typed into the section', () =>
  withPage(async (page) => {
    await page.click('#layout-mode');
    await clickAt(page, 38, 25);  // the left fire handle, 20, 10
    await ctrl(page, 'd');
    assert.deepEqual(where((await placements(page))[6]), [30, 20, 37, 78]);
    assert.equal(await chosenFirst(page), '6');
    assert.match(await section(page), /\ngauge06=zep_k_engfire1!zep_k_engfire1, 30, 20, 37, 78\n/);

    // Copied here, pasted into a second window of the page.
    await clickAt(page, 280, 139);  // the gear lights
    await ctrl(page, 'c', { command: 'copy' });
    assert.match(await page.$eval('#layout-note', (n) => n.textContent), /1 gauge line copied/);
    const other = await page.browser().newPage();
    try {
      await other.goto(page.url(), { waitUntil: 'load' });
      await other.waitForSelector('body[data-ready="true"]');
      await other.click('#layout-mode');
      await other.focus('#panel');
      await ctrl(other, 'v', { command: 'paste' });
      const there = await engineJson(other, '_panel_layout_placements');
      assert.equal(there.length, 7);
      assert.deepEqual([there[6].module, there[6].x, there[6].y], ['zepk_gearlights', 262, 110]);
    } finally {
      await other.close();
    }

    // Lines from a text editor (a text box of another page here), one of them wrong.
    const editor = await page.browser().newPage();
    try {
      await editor.goto('data:text/html,<textarea id=t></textarea>');
      await editor.$eval('#t', (t) => {
        t.value = '[Window00]\ngauge00=zep_k_engwarn2_center!zep_k_engwarn2_center, 5, 500\n' +
          'gauge01=zep_k_engwarn1_center, 9\ngauge02=zep_k_engwarn1_center!zep_k_engwarn1_center, 30, 500, 20, 20\n';
        t.focus();
        t.select();
      });
      await ctrl(editor, 'c', { command: 'copy' });
    } finally {
      await editor.close();
    }
    await page.bringToFront();
    await page.focus('#panel');
    await ctrl(page, 'v', { command: 'paste' });
    const pasted = (await placements(page)).slice(7);
    assert.deepEqual(pasted.map((p) => [p.module, ...where(p)]), [
      ['zep_k_engwarn2_center', 5, 500, 13, 13], ['zep_k_engwarn1_center', 30, 500, 20, 20]]);
    assert.deepEqual(await page.$$eval('#layout-errors li', (li) => li.map((l) => l.textContent)),
      ['line 3: expected module!gauge, x, y[, w[, h]]']);
    assert.equal(await chosenOnes(page), '2 chosen, the others follow gauge07');

    // Typed into the section: a line placed as soon as it parses, an error shown meanwhile.
    await page.click('#layout-section');
    await page.keyboard.press('End');
    await page.evaluate(() => {
      const t = document.getElementById('layout-section');
      t.setSelectionRange(t.value.length, t.value.length);
    });
    const lines = (await placements(page)).length;
    await page.keyboard.type('gauge09=zepk_gearlights!zepk_gear');
    assert.match(await page.$eval('#layout-errors', (e) => e.textContent), /^line \d+: expected module!gauge, x, y/);
    assert.equal((await placements(page)).length, lines);
    await page.keyboard.type('lights, 400, 300');
    assert.equal(await page.$eval('#layout-errors', (e) => e.textContent), '');
    assert.deepEqual(where((await placements(page))[lines]), [400, 300, 56, 78]);
    await page.keyboard.type('0');  // 3000: kept a pixel on the window
    assert.deepEqual(where((await placements(page))[lines]).slice(0, 2), [400, 599]);
    await page.focus('#panel');
    assert.match(await section(page), /\ngauge09=zepk_gearlights!zepk_gearlights, 400, 599\n/);
    await ctrl(page, 'z');  // the typing was one step
    assert.equal((await placements(page)).length, lines);
  }));

test('Reset opens the panel again where it was laid out, not as first opened', () =>
  withPage(async (page) => {
    await page.click('#layout-mode');
    await page.select('#layout-chosen', '0');
    await type(page, '#layout-x', 60);
    const laid = await section(page);
    assert.notEqual(laid, SAMPLE_SECTION);
    const before = await page.$eval('body', (b) => Number(b.dataset.opened));
    await page.click('#reset');
    await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
    assert.equal(await page.$eval('#error', (e) => e.textContent), '');
    assert.equal((await placements(page))[0].x, 60);
    assert.equal(await section(page), laid);
    assert.equal(await page.$eval('#panel-name', (o) => o.value), 'sample_panel.cfg');
  }));

const HOST = panelHost();

// The lit cockpit's values, as the engine gives them from the gauges' facts: every lamp and
// lever showing something.
const readmeValues = async (page) => (await engineJson(page, '_panel_readme_state')).values;
let VALUES = null;
const FRAMES = 3;

test('the file saved after edits of one and of several opens on the page to the same pixels as panel_host panel draws for it',
  { skip: HOST.skip }, async () => {
    const lines = ['; the designer\'s panel', '[Window Titles]', 'Window00=Main', '',
      '[Window00]', 'size_mm=560,600', 'file=back.bmp', 'visible=1', 'ident=MAIN_PANEL',
      ...SAMPLE_SECTION.split('\n').filter((l) => l.startsWith('gauge'))
        .map((l, i) => (i === 2 ? l + '   // right lamp' : l)),
      '', '// the overhead, not laid out here', '[Window01]', 'size_mm=100,100',
      'gauge00=zep_k_engwarn2_center!zep_k_engwarn2_center, 5, 5', ''];
    const folder = writeFolder({ 'designer.cfg': lines.join('\r\n'), 'back.bmp': bitmap(140, 150, (x, y) => [x, y, 90]) });
    try {
      let saved;
      await withPage(async (page) => {
        const files = await downloads(page);
        try {
          VALUES = await readmeValues(page);
          assert.equal(await pick(page, '#panel-file', ['designer.cfg', 'back.bmp'].map((n) => path.join(folder, n))), '');
          await pause(page);
          await page.click('#layout-mode');
          await drag(page, [38, 50], [30, 70]);  // the left fire handle
          await page.select('#layout-chosen', '5');  // the throttle, sized freely
          await type(page, '#layout-width', 300);
          await type(page, '#layout-height', 350);
          await page.select('#layout-chosen', '2');  // the right lamp, its own size
          await page.click('#layout-own-size');
          await page.select('#layout-chosen', '4');  // the gear lights, gone
          await page.click('#layout-remove');
          await page.$eval('#layout-module', (s) => {
            s.value = [...s.options].find((o) => o.value.includes('zep_k_engfire2')).value;
          });
          await page.click('#layout-add');
          await type(page, '#layout-x', 480);
          await type(page, '#layout-y', 470);
          // Several at once: the left fire handle and lamp nudged, the lamp lined up on the
          // handle's left, and both duplicated.
          await clickAt(page, 30, 60);
          await clickAt(page, 80, 45, true);
          await page.keyboard.press('ArrowDown');
          await page.keyboard.press('ArrowDown');
          await page.click('#layout-arrange [data-align="0"]');
          await page.focus('#panel');
          await ctrl(page, 'd');
          const done = files.next();
          await page.click('#layout-save');
          const { name, file } = await done;
          assert.equal(name, 'designer.cfg');
          saved = fs.readFileSync(file, 'latin1');
        } finally {
          files.remove();
        }
      });
      // Every line but the window's gauge lines as it was, the line endings too.
      const gaugeLine = /^gauge\d\d=.*!/;
      const written = saved.split('\r\n');
      assert.doesNotMatch(saved, /[^\r]\n/);
      assert.deepEqual(written.filter((l, i) => !gaugeLine.test(l) || i > written.indexOf('[Window01]')),
        lines.filter((l, i) => !gaugeLine.test(l) || i > lines.indexOf('[Window01]')));
      assert.deepEqual(written.filter((l, i) => gaugeLine.test(l) && i < written.indexOf('[Window01]')), [
        'gauge00=zep_k_engfire1!zep_k_engfire1, 12, 32, 37, 78',
        'gauge01=zep_k_engwarn1_center!zep_k_engwarn1_center, 12, 38, 26, 26',
        'gauge02=zep_k_engwarn2_center!zep_k_engwarn2_center, 464, 36   // right lamp',
        'gauge03=zep_k_engfire2!zep_k_engfire2, 503, 10, 37, 78',
        'gauge04=zep_k_throttle!zep_k_throttle, 108, 190, 300, 350',
        'gauge05=zep_k_engfire2!zep_k_engfire2, 480, 470',
        'gauge06=zep_k_engfire1!zep_k_engfire1, 22, 42, 37, 78',
        'gauge07=zep_k_engwarn1_center!zep_k_engwarn1_center, 22, 48, 26, 26',
      ]);

      fs.writeFileSync(path.join(folder, 'saved.cfg'), saved, 'latin1');
      const png = path.join(folder, 'host.png');
      const [command, ...start] = HOST.run;
      execFileSync(command, [...start, 'panel', 'saved.cfg', '--gauges', path.resolve(process.env.GAUGES),
        ...VALUES.flatMap(([t, v]) => ['--set', `${t}=${v}`]), '--frames', String(FRAMES), '-o', png],
      { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
      const drawn = decodePng(fs.readFileSync(png), png);

      await withPage(async (page) => {
        await pause(page);
        await page.click('#responses');  // the host answers no event
        await page.select('#zoom', '1');
        for (const [token, value] of VALUES) await setToken(page, token, value);
        assert.equal(await pick(page, '#panel-file', ['saved.cfg', 'back.bmp'].map((n) => path.join(folder, n))), '');
        assert.equal(await frameCount(page), 0);
        await step(page, FRAMES);
        assert.equal(await frameCount(page), FRAMES);
        assert.equal(firstDifference(await canvasPicture(page), drawn), null);
      });
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
