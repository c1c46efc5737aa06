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
// A drag with the left button from one panel pixel to another.
async function drag(page, [x, y], [toX, toY]) {
  await page.mouse.move(...await at(page, x, y));
  await page.mouse.down();
  await page.mouse.move(...await at(page, toX, toY), { steps: 4 });
  await page.mouse.up();
}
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

test('the file saved opens on the page to the same pixels as panel_host panel draws for it',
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
        'gauge00=zep_k_engfire1!zep_k_engfire1, 12, 30, 37, 78',
        'gauge01=zep_k_engwarn1_center!zep_k_engwarn1_center, 70, 36, 26, 26',
        'gauge02=zep_k_engwarn2_center!zep_k_engwarn2_center, 464, 36   // right lamp',
        'gauge03=zep_k_engfire2!zep_k_engfire2, 503, 10, 37, 78',
        'gauge04=zep_k_throttle!zep_k_throttle, 108, 190, 300, 350',
        'gauge05=zep_k_engfire2!zep_k_engfire2, 480, 470',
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
