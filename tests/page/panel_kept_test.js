// Nothing laid out is lost: the layout kept in the browser's storage and offered back after a
// reload (which asks first), opening another panel asking first, Save downloading the file under
// its own name; and a file dropped on the panel watched, opened again when it changes on disk.
//   PANEL_PAGE=panel.html node panel_kept_test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const { downloads, engineJson, openFile, panelAt: at, withPage, writeFolder } = require('./page_driver.js');

const SAMPLE = fs.readFileSync(path.join(__dirname, '..', '..', 'gauges', 'sample_panel.cfg'), 'utf8');
const GEAR = 'gauge04=zepk_gearlights!zepk_gearlights, 252, 100, 56, 78';
const placements = (page) => engineJson(page, '_panel_layout_placements');
const shownName = (page) => page.$eval('#panel-name', (o) => o.value);
const offers = (page) => page.$$eval('#kept .kept-restore', (bs) => bs.map((b) => b.textContent));
// The sample with a second window of one lamp.
const TWO_WINDOWS = SAMPLE + '\n[Window01]\nsize_mm=100,100\ngauge00=zep_k_engwarn1_center!zep_k_engwarn1_center, 10, 10\n';
const windowShown = (page) => page.$eval('#window', (s) => s.value);
async function chooseWindow(page, section) {
  const before = await opens(page);
  await page.select('#window', section);
  await untilOpened(page, before);
}

// A drag in layout mode, from one panel pixel to another; resolves once the page has kept it.
async function drag(page, [x, y], [toX, toY]) {
  const kept = await page.$eval('body', (b) => Number(b.dataset.kept || 0));
  await page.keyboard.down('Alt');  // no snapping: the move as the pointer makes it
  await page.mouse.move(...await at(page, x, y));
  await page.mouse.down();
  await page.mouse.move(...await at(page, toX, toY), { steps: 4 });
  await page.mouse.up();
  await page.keyboard.up('Alt');
  await page.waitForFunction((n) => Number(document.body.dataset.kept || 0) > n, {}, kept);
}
// Each dialog the page opens, answered by `answer(dialog)` (true accepts): `seen` as { type,
// message }, and `after(n)` resolving once more than n were.
function dialogs(page) {
  const seen = [];
  let answer = () => true;
  const waiting = [];
  page.on('dialog', async (d) => {
    seen.push({ type: d.type(), message: d.message() });
    await (answer(d) ? d.accept() : d.dismiss());
    for (const w of waiting.splice(0)) w();
  });
  const after = async (n) => {
    while (seen.length <= n) await new Promise((resolve) => waiting.push(resolve));
  };
  return { seen, after, answer: (f) => { answer = f; } };
}
const opens = (page) => page.$eval('body', (b) => Number(b.dataset.opened));
const untilOpened = (page, before) =>
  page.waitForFunction((n) => Number(document.body.dataset.opened) > n, { timeout: 60000 }, before);

test('a layout not saved is kept through a reload, which asks first, and restored in its window', () =>
  withPage(async (page, opened) => {
    const asked = dialogs(page);
    assert.equal(await openFile(page, 'panel.cfg', TWO_WINDOWS), '');
    await page.click('#layout-mode');
    await drag(page, [280, 139], [290, 144]);
    await drag(page, [290, 144], [295, 154]);
    // Another window of the same file: its changes go with it.
    await chooseWindow(page, 'Window01');
    assert.deepEqual(asked.seen, []);

    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(asked.seen.map((d) => d.type), ['beforeunload']);
    assert.equal(await shownName(page), 'sample_panel.cfg');
    const [offer, ...more] = await offers(page);
    assert.deepEqual(more, []);
    const m = /^restore the layout of panel\.cfg: 2 changes, (\d\d):(\d\d)$/.exec(offer);
    assert.ok(m, offer);
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('panel-layout:panel.cfg')).time);
    const time = new Date(kept);
    assert.deepEqual([Number(m[1]), Number(m[2])], [time.getHours(), time.getMinutes()]);

    const before = await opens(page);
    await page.click('#kept .kept-restore');
    await untilOpened(page, before);
    assert.equal(await shownName(page), 'panel.cfg');
    assert.equal(await windowShown(page), 'Window01');
    await chooseWindow(page, 'Window00');
    assert.deepEqual([(await placements(page))[4].x, (await placements(page))[4].y], [267, 115]);
    await page.click('#layout-mode');
    assert.match(await page.$eval('#layout-section', (t) => t.value),
      /\ngauge04=zepk_gearlights!zepk_gearlights, 267, 115, 56, 78\n/);
    assert.deepEqual(await offers(page), [], 'the layout shown is not offered');
    assert.match(await page.evaluate(() => localStorage.getItem('panel-layout:panel.cfg')), /"changes":2,/);
    assert.deepEqual(opened.consoleErrors, []);
  }));

test('the sample, the README picture\'s state and another file ask first while a layout is not saved', () =>
  withPage(async (page) => {
    const asked = dialogs(page);
    await page.click('#layout-mode');
    await drag(page, [280, 139], [290, 144]);
    const folder = writeFolder({ 'other.cfg': SAMPLE });
    try {
      const ways = [
        ['Open the sample panel', () => page.click('#sample')],
        ['Show the README picture\'s state, on the sample panel', () => page.click('#cockpit')],
        ['Open other.cfg', async () => (await page.$('#panel-file')).uploadFile(path.join(folder, 'other.cfg'))],
      ];
      // Each declined leaves the layout shown; accepted, it opens what was asked for.
      asked.answer(() => false);
      for (const [question, act] of ways) {
        const count = asked.seen.length;
        await act();
        await asked.after(count);
        const { type, message } = asked.seen[count];
        assert.equal(type, 'confirm');
        assert.match(message, /^The layout of sample_panel\.cfg has 1 change not saved; this browser keeps them, to restore\. /);
        assert.ok(message.endsWith(question + '?'), message);
        assert.equal((await placements(page))[4].x, 262);
      }
      asked.answer(() => true);
      const before = await opens(page);
      await (await page.$('#panel-file')).uploadFile(path.join(folder, 'other.cfg'));
      await untilOpened(page, before);
      assert.equal(await shownName(page), 'other.cfg');
      assert.deepEqual(await offers(page), ['restore the layout of sample_panel.cfg: 1 change, ' +
        await page.evaluate(() => new Date(JSON.parse(localStorage.getItem('panel-layout:sample_panel.cfg')).time)
          .toTimeString().slice(0, 5))]);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('Save downloads the file under the name it was opened with, and nothing is kept after', () =>
  withPage(async (page) => {
    const asked = dialogs(page);
    const saved = await downloads(page);
    try {
      assert.equal(await openFile(page, 'left_seat.cfg', SAMPLE), '');
      await page.click('#layout-mode');
      await drag(page, [280, 139], [290, 144]);
      const file = saved.next();
      await page.click('#layout-save');
      const { name, file: at } = await file;
      assert.equal(name, 'left_seat.cfg');
      assert.equal(fs.readFileSync(at, 'utf8'), SAMPLE.replace(GEAR, GEAR.replace('252, 100', '262, 105')));
      assert.equal(await page.$eval('#layout-note', (p) => p.textContent), 'left_seat.cfg is downloaded as laid out.');
      await page.waitForFunction(() => localStorage.getItem('panel-layout:left_seat.cfg') === null);
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('body[data-ready="true"]');
      assert.deepEqual(asked.seen, [], 'nothing asked: the layout is saved');
      assert.deepEqual(await offers(page), []);
    } finally {
      saved.remove();
    }
  }));

test('a file dropped on the panel is watched: opened again as it changes on disk, the view and values kept', () =>
  withPage(async (page) => {
    const asked = dialogs(page);
    const folder = writeFolder({ 'panel.cfg': TWO_WINDOWS });
    const file = path.join(folder, 'panel.cfg');
    try {
      assert.equal(await page.$eval('#watch', (w) => w.disabled), true, 'no file to watch');
      const before = await opens(page);
      const data = { items: [], files: [file], dragOperationsMask: 1 };
      const [x, y] = await at(page, 200, 200);
      await page.mouse.dragEnter({ x, y }, data);
      await page.mouse.dragOver({ x, y }, data);
      await page.mouse.drop({ x, y }, data);
      await untilOpened(page, before);
      assert.equal(await shownName(page), 'panel.cfg');
      await page.click('#watch');
      await page.waitForFunction(() => document.getElementById('watch-state').textContent === 'Watching panel.cfg.');
      await chooseWindow(page, 'Window01');
      await page.select('#zoom', '3');
      const lever = 128;
      await page.$eval(`#value-${lever}`, (box) => {
        box.value = '9000';
        box.dispatchEvent(new Event('input'));
      });

      fs.writeFileSync(file, TWO_WINDOWS.replace(', 10, 10\n', ', 60, 70\n'));
      await page.waitForSelector('body[data-reopened="1"]', { timeout: 60000 });
      assert.equal(await page.$eval('#error', (e) => e.textContent), '');
      assert.equal(await windowShown(page), 'Window01');
      assert.deepEqual([(await placements(page))[0].x, (await placements(page))[0].y], [60, 70]);
      assert.equal(await page.$eval('#zoom', (s) => s.value), '3');
      assert.equal(await page.evaluate((t) => Module._panel_get(t), lever), 9000);
      assert.equal(await page.$eval(`#value-${lever}`, (b) => b.value), '9000');

      // The file held, Save asks before it writes over it; declined, the file is as it was.
      await page.click('#layout-mode');
      asked.answer(() => false);
      await page.click('#layout-save');
      await asked.after(0);
      await page.waitForFunction(() => document.getElementById('layout-note').textContent !== '');
      assert.equal(await page.$eval('#layout-note', (p) => p.textContent), 'panel.cfg is not saved.');
      assert.deepEqual(asked.seen.map((d) => [d.type, d.message]),
        [['confirm', 'Write panel.cfg in place, over the file on disk, as laid out?']]);
      assert.match(fs.readFileSync(file, 'utf8'), /, 60, 70\n$/);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));
