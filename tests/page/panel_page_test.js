// The panel page in headless Chromium, opened from the file system as a designer opens it.
//   PANEL_PAGE=panel.html WINE_PREVIEWS=dir SCREENSHOT=out.png node panel_page_test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { openPage } = require('./chromium.js');
const driver = require('./page_driver.js');

const { canvasPicture, downloads, engineJson, openFile, region } = driver;
const { decodePng, firstDifference } = require('./png.js');

const PREVIEWS = process.env.WINE_PREVIEWS;
const preview = (name) => decodePng(fs.readFileSync(path.join(PREVIEWS, name)), name);

// Each pixel repeated `factor` times across and down.
function zoomed(picture, factor) {
  const width = picture.width * factor;
  const height = picture.height * factor;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = rgba.subarray(y * width * 4, (y + 1) * width * 4);
    if (y % factor !== 0) {
      rgba.copy(row, 0, (y - 1) * width * 4, y * width * 4);
      continue;
    }
    for (let x = 0; x < width; ++x) {
      const from = ((y / factor) * picture.width + Math.floor(x / factor)) * 4;
      picture.rgba.copy(row, x * 4, from, from + 4);
    }
  }
  return { width, height, rgba };
}

// Below 1x: each pixel the mean of the `d` x `d` pixels it covers (fewer at the right and bottom
// edges), their colours weighted by their alpha; rounded to nearest.
function shrunk(picture, d) {
  const width = Math.ceil(picture.width / d);
  const height = Math.ceil(picture.height / d);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const sums = [0, 0, 0, 0];
      let n = 0;
      for (let v = y * d; v < Math.min((y + 1) * d, picture.height); ++v) {
        for (let u = x * d; u < Math.min((x + 1) * d, picture.width); ++u, ++n) {
          const at = (v * picture.width + u) * 4;
          const alpha = picture.rgba[at + 3];
          for (let c = 0; c < 3; ++c) sums[c] += picture.rgba[at + c] * alpha;
          sums[3] += alpha;
        }
      }
      const out = (y * width + x) * 4;
      const a = sums[3];
      for (let c = 0; c < 3; ++c) rgba[out + c] = a === 0 ? 0 : Math.floor((sums[c] + Math.floor(a / 2)) / a);
      rgba[out + 3] = Math.floor((a + Math.floor(n / 2)) / n);
    }
  }
  return { width, height, rgba };
}
const ZOOMS = ['1/4', '1/3', '1/2', '1', '2', '3', '4'];
const zoomValue = (name) => (name.includes('/') ? 1 / Number(name.slice(2)) : Number(name));

const ui = (page) => ({
  zoom: (z) => driver.zoomTo(page, z),
  view: (width, height) => driver.viewport(page, width, height),
  async pause() {
    await page.click('#pause');
    await page.waitForSelector('#step:not([disabled])');
  },
  // From the keyboard, so that a mouse button can stay held on the panel.
  async step(frames = 1) {
    await page.focus('#step');
    for (let i = 0; i < frames; ++i) await page.keyboard.press('Enter');
  },
  // A slider to a value, or for a slider of positions, to the position holding the value.
  async set(token, value) {
    await page.$eval(`#token-${token}`, (input, v) => {
      const positions = input.dataset.positions ? JSON.parse(input.dataset.positions) : null;
      input.value = positions ? positions.indexOf(v) : v;
      input.dispatchEvent(new Event('input'));
    }, value);
  },
  async token(token) {
    return page.$eval(`#token-${token} + output`, (o) => o.value);
  },
  // The viewport point of a panel point at the page's zoom, the panel scrolled in its stage to
  // show it.
  async at(x, y) {
    await page.evaluate(() => window.scrollTo(0, 0));  // the controls may lie below the panel
    return page.evaluate((px, py) => {
      const canvas = document.getElementById('panel');
      const stage = document.getElementById('stage');
      const name = document.getElementById('zoom').value;
      const zoom = name.includes('/') ? 1 / Number(name.slice(2)) : Number(name);
      const [cx, cy] = [px * zoom + zoom / 2, py * zoom + zoom / 2];
      if (cx < stage.scrollLeft || cx >= stage.scrollLeft + stage.clientWidth) {
        stage.scrollLeft = cx - stage.clientWidth / 2;
      }
      if (cy < stage.scrollTop || cy >= stage.scrollTop + stage.clientHeight) {
        stage.scrollTop = cy - stage.clientHeight / 2;
      }
      const box = canvas.getBoundingClientRect();
      return [box.left + cx, box.top + cy];
    }, x, y);
  },
  async click(x, y) {
    const [vx, vy] = await this.at(x, y);
    await page.mouse.click(vx, vy);
  },
  async queue(event, result) {
    await page.$eval('#script-event', (i, v) => { i.value = v; }, event);
    await page.$eval('#script-result', (i, v) => { i.value = v; }, result);
    await page.click('#script-form button[type=submit]');
  },
  // The event log as the table shows it, oldest first: [frame, event, name, value, result].
  async log() {
    return page.$$eval('#log tr', (trs) => trs.map((tr) =>
      [...tr.cells].slice(0, 5).map((c) => c.textContent)));
  },
});
// The page's controls and the README picture's values and clicks, as its engine gives them from the
// gauges' facts: a token is found here by its control's name, never written as a number.
let controls = null;
let readmeState = null;  // { values: [[token, value]], clicks: [[x, y]] }
const T = new Proxy({}, {
  get(_, name) {
    const c = controls.find((control) => control.label === name);
    if (c === undefined) throw new Error(`the page has no control named '${String(name)}'`);
    return c.token;
  },
});

const withPage = (body) => driver.withPage(async (page, opened) => {
  controls ??= await engineJson(page, '_panel_controls');
  readmeState ??= await engineJson(page, '_panel_readme_state');
  await body(page, ui(page), opened);
});



test('opens from file:// and runs, with no console error and no network request', () =>
  withPage(async (page, _, opened) => {
    await page.waitForFunction(() => Number(document.getElementById('frame').value) > 10);
    const text = await page.$eval('header p', (p) => p.textContent);
    assert.match(text, /gauges' own code compiled for the browser.*simulator takes the \.gau files/);
    assert.ok(text.endsWith(`Version ${process.env.PROJECT_VERSION}.`), text);
    assert.equal(await page.$eval('#error', (e) => e.textContent), '');
    assert.deepEqual(opened.consoleErrors, []);
    assert.deepEqual(opened.networkRequests, []);
  }));

test('the lit cockpit is dist/preview/cockpit.png at zoom 1, each pixel repeated at zooms 2 to 4', () =>
  withPage(async (page, u) => {
    await u.pause();
    await page.click('#responses');  // the preview's host answers and nothing more
    for (const [token, value] of readmeState.values) await u.set(token, value);
    await u.step();
    for (const [x, y] of readmeState.clicks) await u.click(x, y);  // a fire handle, a bottle
    await u.step();
    const cockpit = preview('cockpit.png');
    for (const zoom of [1, 2, 3, 4]) {
      await u.zoom(zoom);
      await u.step();
      assert.equal(firstDifference(await canvasPicture(page), zoomed(cockpit, zoom)), null,
        `zoom ${zoom}`);
      if (zoom === 2 && process.env.SCREENSHOT) {
        await page.screenshot({ path: process.env.SCREENSHOT });
      }
    }
  }));

test('below 1x each screen pixel is the mean of the panel pixels it covers, and a click lands on the point under the pointer', () =>
  withPage(async (page, u) => {
    // A panel 250 x 131 (no multiple of 2, 3 or 4) on a background of black and white columns,
    // its lamps lit, and a left fire handle to click.
    const cfg = '[Window00]\nfile=back.bmp\n' +
      'gauge00=zep_k_engwarn1_center!zep_k_engwarn1_center, 101, 7\n' +
      'gauge01=zep_k_engfire1!zep_k_engfire1, 20, 40\n';
    const folder = driver.writeFolder({ 'small.cfg': cfg,
      'back.bmp': driver.bitmap(250, 131, (x, y) => (x % 2 === 0 ? [0, 0, 0] : [255, 255, y])) });
    try {
      assert.equal(await driver.pick(page, '#panel-file', ['small.cfg', 'back.bmp'].map((n) => path.join(folder, n))), '');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    await u.pause();
    await page.click('#responses');
    await u.set(T['engine 1 warning'], 1);
    await u.zoom(1);
    await u.step();
    const whole = await canvasPicture(page);
    for (const [name, d] of [['1/2', 2], ['1/3', 3], ['1/4', 4], ['1/2', 2]]) {
      await u.zoom(name);
      const shown = await canvasPicture(page);
      assert.deepEqual([shown.width, shown.height], [Math.ceil(250 / d), Math.ceil(131 / d)], name);
      assert.equal(firstDifference(shown, shrunk(whole, d)), null, name);
      if (d === 2) assert.deepEqual([...shown.rgba.subarray(0, 4)], [128, 128, 0, 255], 'black and white');
      await u.step();  // a frame drawn at the zoom, only its changes written
      assert.equal(firstDifference(await canvasPicture(page), shrunk(whole, d)), null, `${name}, a frame on`);
    }
    // The fire handle's pull, clicked at 1/3 where a screen pixel covers three panel points.
    const handle = (await areasOf(page)).find((a) => a.events.length > 0);
    await u.click(handle.x + Math.floor(handle.width / 2), handle.y + Math.floor(handle.height / 2));
    const sent = await u.log();
    assert.deepEqual(sent.map((row) => row[1]), handle.events.map((e) => String(e.id)));
    // And the pointer's own panel point, at each zoom: the cursor of the area's edge inside, not out.
    for (const name of ZOOMS) {
      await u.zoom(name);
      for (const [x, y, inside] of [[handle.x, handle.y, true], [handle.x - 1, handle.y, false]]) {
        await page.mouse.move(...await u.at(x, y));
        const cursor = await page.$eval('#panel', (c) => c.style.cursor);
        assert.equal(cursor !== 'default', inside, `zoom ${name}: (${x}, ${y}) is ${cursor}`);
      }
    }
  }));

test('a panel whose width is no multiple of four draws its last columns as the others', () =>
  withPage(async (page, u) => {
    // One warning lamp at 0 and the same at 29 on a panel 42 wide: the second one's last two
    // columns are the two past the last whole four.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-files-'));
    const file = path.join(folder, 'edge.cfg');
    fs.writeFileSync(file, '[Window00]\nsize_mm=42,13\n' +
      'gauge00=zep_k_engwarn1_center!zep_k_engwarn1_center, 0, 0\n' +
      'gauge01=zep_k_engwarn1_center!zep_k_engwarn1_center, 29, 0\n');
    try {
      await (await page.$('#panel-file')).uploadFile(file);
      await page.waitForFunction(() => document.getElementById('panel').width === 42 * 2);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    await u.pause();
    await u.set(T['engine 1 warning'], 1);
    for (const zoom of [1, 2, 3, 4]) {
      await u.zoom(zoom);
      await u.step();
      const shown = await canvasPicture(page);
      const lamp = (x) => region(shown, x * zoom, 0, 13 * zoom, 13 * zoom);
      const lastColumn = region(shown, (13 - 1) * zoom, 0, 1, 13 * zoom).rgba;
      assert.ok(lastColumn.some((v, i) => i % 4 === 3 && v === 255), `zoom ${zoom}: the lamp's edge is drawn`);
      assert.equal(firstDifference(lamp(29), lamp(0)), null, `zoom ${zoom}`);
    }
  }));

// The click areas as the engine lists them, in panel units.
const areasOf = (page) => engineJson(page, '_panel_areas');
const holding = (a, x, y) => x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;
// What the click area label says; null while none is shown.
const areaLabel = (page) => page.$eval('#area-label', (l) => (l.hidden ? null : l.textContent));
// The overlay's pixels whose alpha is not 0, as [x, y].
const overlayInk = (page) => page.$eval('#overlay', (c) => {
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const inked = [];
  for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) inked.push([((i - 3) / 4) % c.width, Math.floor((i - 3) / 4 / c.width)]);
  return inked;
});

test('each click area is named with its events, marked when it repeats while held, a bottle by its next click', () =>
  withPage(async (page, u) => {
    await u.pause();
    await page.mouse.move(...await u.at(108 + 133, 190 + 150));
    assert.deepEqual(await overlayInk(page), [], 'no outline until asked for');
    assert.equal(await areaLabel(page), null, 'no label until asked for');
    await page.click('#show-areas');
    // [a panel point, the label there, whether the area repeats]
    const cases = [
      [[108 + 133, 190 + 150], '65964 left lever up; repeats while held', true],
      [[108 + 133, 190 + 300], '65966 left lever down; repeats while held', true],
      [[108 + 183, 190 + 150], '65609 centre up; repeats while held', true],
      [[108 + 235, 190 + 300], '65971 right lever down; repeats while held', true],
      [[108 + 20, 190 + 125], '66065 speed-brake top mark', false],
      [[108 + 320, 190 + 130], '65759 flaps UP', false],
      [[108 + 320, 190 + 320], '65758 flaps DN', false],
      [[20 + 18, 10 + 15], '66494 left bottle, 66313 left fire handle', false],
      [[503 + 18, 10 + 15], '66495 right bottle, 66314 right fire handle', false],
      [[20 + 15, 10 + 60], 'next click: arm, sends nothing', false],
      [[280, 112], null, null],  // the gear lights take no click
    ];
    const areas = await areasOf(page);
    const zoom = 2;
    const ink = new Set((await overlayInk(page)).map(([x, y]) => x + ',' + y));
    for (const [[x, y], label, repeats] of cases) {
      const [vx, vy] = await u.at(x, y);
      await page.mouse.move(vx, vy);
      assert.equal(await areaLabel(page), label, `(${x}, ${y})`);
      const hit = areas.filter((a) => holding(a, x, y));
      assert.deepEqual(hit.map((a) => a.repeats), repeats === null ? [] : [repeats], `(${x}, ${y})`);
      if (repeats === null) continue;
      // The mark: a repeating area's outline is dashed, its top edge has gaps; a click's has none.
      const [a] = hit;
      let gaps = 0;
      for (let px = a.x * zoom + 2; px < (a.x + a.width) * zoom - 2; ++px) gaps += ink.has(px + ',' + a.y * zoom) ? 0 : 1;
      assert.equal(gaps > 0, repeats, `(${x}, ${y}): ${gaps} gaps in its top edge`);
    }
    assert.match(await page.$eval('#areas-key', (k) => (k.hidden ? '' : k.textContent)), /dashed: repeats while held/);
  }));

test('at zoom 1 the overlay covers no artwork; a label shows on hover, beside its area, whole in the window', () =>
  withPage(async (page, u) => {
    await u.pause();
    await page.click('#show-areas');
    const areas = await areasOf(page);
    await u.zoom(1);
    await page.mouse.move(1, 1);
    assert.equal(await areaLabel(page), null, 'no label without the pointer on an area');
    // Ink only on the areas' edges: the outlines.
    const ink = await overlayInk(page);
    assert.ok(ink.length > 0);
    const onEdge = ([x, y]) => areas.some((a) => holding(a, x, y) &&
      (x === a.x || y === a.y || x === a.x + a.width - 1 || y === a.y + a.height - 1));
    assert.deepEqual(ink.filter((p) => !onEdge(p)).slice(0, 5), []);
    // [zoom, the window]: a narrow one leaves no room beside the middle areas, only above or below.
    for (const [zoom, width, height] of [[1, 1800, 1400], [4, 1800, 1400], [1, 600, 1000]]) {
      await u.view(width, height);
      await u.zoom(zoom);
      for (const a of areas) {
        const what = `zoom ${zoom} at ${width} x ${height}, the area at (${a.x}, ${a.y})`;
        const [vx, vy] = await u.at(a.x + Math.floor(a.width / 2), a.y + Math.floor(a.height / 2));
        await page.mouse.move(vx, vy);
        assert.notEqual(await areaLabel(page), null, what);
        const [label, area, view] = await page.evaluate((b) => {
          const c = document.getElementById('panel').getBoundingClientRect();
          const z = c.width / Module._panel_width();
          const l = document.getElementById('area-label').getBoundingClientRect();
          return [[l.left, l.top, l.right, l.bottom],
            [c.left + b.x * z, c.top + b.y * z, c.left + (b.x + b.width) * z, c.top + (b.y + b.height) * z],
            [document.documentElement.clientWidth, document.documentElement.clientHeight]];
        }, a);
        assert.ok(label[0] >= 0 && label[1] >= 0 && label[2] <= view[0] && label[3] <= view[1],
          `${what}: the label at ${label} lies outside the window ${view}`);
        const overlaps = label[0] < area[2] && area[0] < label[2] && label[1] < area[3] && area[1] < label[3];
        assert.equal(overlaps, false, `${what}: the label at ${label} covers the area at ${area}`);
      }
    }
  }));

test('a fire bottle\'s label says what its next click does, as its state moves, frame or none', () =>
  withPage(async (page, u) => {
    await u.pause();
    await page.click('#show-areas');
    const bottle = [20 + 15, 10 + 60];
    const handle = [20 + 18, 10 + 15];
    const arm = 'next click: arm, sends nothing';
    const discharge = 'next click: discharge, sends 66494 left bottle';
    const bottleEvent = (result) => ['66494', 'left bottle', '0', result];
    // [what is done, what it sent, the bottle's label after it]
    const steps = [
      [async () => {}, [], arm],
      [() => u.click(...bottle), [], discharge],
      [() => u.click(...bottle), [bottleEvent('0')], arm],
      [() => u.click(...handle), [bottleEvent('0'), ['66313', 'left fire handle', '1', '0']], discharge],
      [async () => { await u.queue(66494, -1); await u.click(...bottle); }, [bottleEvent('-1')], arm],
      [() => u.click(...bottle), [], discharge],
    ];
    let logged = 0;
    for (const [act, sent, label] of steps) {
      await act();
      const log = await u.log();
      assert.deepEqual(log.slice(logged).map((row) => row.slice(1)), sent, label);
      logged = log.length;
      for (const frame of ['before a frame', 'after one']) {
        await page.mouse.move(...await u.at(...bottle));
        assert.equal(await areaLabel(page), label, `${label}, ${frame}`);
        await u.step();
      }
    }
    await u.click(503 + 15, 10 + 60);
    await page.mouse.move(...await u.at(503 + 15, 10 + 60));
    assert.equal(await areaLabel(page), 'next click: discharge, sends 66495 right bottle');
  }));

// Which click areas wear the keyboard's focus mark: the overlay's blue at their left edge.
const focusMarked = (page, areas) => page.evaluate((list) => {
  const c = document.getElementById('overlay');
  const z = c.width / Module._panel_width();
  const context = c.getContext('2d');
  return list.map((a, i) => {
    const [r, g, b, alpha] = context.getImageData(a.x * z + 1, Math.floor((a.y + a.height / 2) * z), 1, 1).data;
    return r === 11 && g === 99 && b === 197 && alpha === 255 ? i : -1;
  }).filter((i) => i >= 0);
}, areas);

test('the keyboard reaches every click area: Tab and the arrows move a marked focus, Enter or Space presses and holds', () =>
  withPage(async (page, u) => {
    await u.pause();
    const areas = await areasOf(page);
    const active = () => page.evaluate(() => document.activeElement.id);
    // A frame without the focus moving: the key stays held on the panel.
    const step = () => page.$eval('#step', (b) => b.click());
    // From what Tab reaches just before the panel, whichever control that is.
    await page.evaluate(() => {
      const reached = [...document.querySelectorAll('button, input, select, textarea, [tabindex]')]
        .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0);
      reached[reached.indexOf(document.getElementById('panel')) - 1].focus();
    });
    for (let i = 0; i < areas.length; ++i) {
      await page.keyboard.press('Tab');
      assert.equal(await active(), 'panel', `Tab ${i + 1}`);
      assert.deepEqual(await focusMarked(page, areas), [i], `Tab ${i + 1}`);
      assert.notEqual(await areaLabel(page), null, `Tab ${i + 1}`);
    }
    assert.equal(await areaLabel(page), '65758 flaps DN');
    await page.keyboard.press('Tab');  // past the last area, out of the panel to what follows it
    assert.equal(await page.evaluate(() => document.activeElement !== document.getElementById('panel') &&
      (document.getElementById('panel').compareDocumentPosition(document.activeElement) &
        Node.DOCUMENT_POSITION_FOLLOWING) !== 0), true, `Tab past the last area: ${await active()}`);
    assert.deepEqual(await focusMarked(page, areas), []);
    assert.equal(await areaLabel(page), null);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.deepEqual(await focusMarked(page, areas), [areas.length - 1], 'back by Shift+Tab: the last');

    // [key, a panel point of the area it moves the focus to]
    const moves = [
      ['ArrowUp', [108 + 320, 190 + 130]],  // flaps UP
      ['ArrowLeft', [108 + 235, 190 + 150]],  // right lever up
      ['ArrowLeft', [108 + 183, 190 + 150]],  // centre up
      ['ArrowLeft', [108 + 133, 190 + 150]],  // left lever up
      ['ArrowDown', [108 + 133, 190 + 300]],  // left lever down
      ['ArrowUp', [108 + 133, 190 + 150]],
      ['ArrowLeft', [108 + 20, 190 + 125]],  // speed-brake top mark
      ['ArrowUp', [20 + 15, 10 + 60]],  // left bottle
      ['ArrowUp', [20 + 18, 10 + 15]],  // left fire handle
      ['ArrowUp', [20 + 18, 10 + 15]],  // nothing above: it stays
      ['ArrowDown', [20 + 15, 10 + 60]],
    ];
    for (const [key, [x, y]] of moves) {
      await page.keyboard.press(key);
      const marked = await focusMarked(page, areas);
      assert.deepEqual(marked.map((i) => holding(areas[i], x, y)), [true], `${key} to (${x}, ${y})`);
    }

    // The bottle, by Enter and by Space: armed, then discharged.
    const logged = async () => (await u.log()).map((row) => row[1]);
    await page.keyboard.press('Enter');
    assert.deepEqual(await logged(), []);
    assert.equal(await areaLabel(page), 'next click: discharge, sends 66494 left bottle');
    await page.keyboard.press(' ');
    assert.deepEqual(await logged(), ['66494']);
    assert.equal(await areaLabel(page), 'next click: arm, sends nothing');

    // Held on the left lever's up area: the press, then one a frame until the key is let go.
    await page.keyboard.press('ArrowDown');  // the speed-brake top mark
    await page.keyboard.press('ArrowRight');  // the left lever up
    const lever = T['left thrust lever'];
    for (const key of ['Enter', ' ']) {
      const before = (await logged()).length;
      const value = await engineValue(page, lever);
      await page.keyboard.down(key);
      await step();
      await step();
      await page.keyboard.down(key);  // the key's own repeat is no new press
      await step();
      await page.keyboard.up(key);
      await step();
      assert.deepEqual((await logged()).slice(before), ['65964', '65964', '65964', '65964'], `${key} held`);
      assert.equal(await engineValue(page, lever), value + 4 * 2048, `${key} held`);
    }
    // A key held on a single click area sends once.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowDown');  // the speed-brake letters
    const before = (await logged()).length;
    await page.keyboard.down('Enter');
    await step();
    await step();
    await page.keyboard.up('Enter');
    assert.deepEqual((await logged()).slice(before), ['65853']);
    // The focus gone, the press is let go with it.
    await page.keyboard.press('ArrowRight');  // the left lever up
    await page.keyboard.press('ArrowDown');  // the left lever down
    const downs = (await logged()).length;
    await page.keyboard.down('Enter');
    await page.focus('#pause');
    await step();
    await step();
    await page.keyboard.up('Enter');
    assert.deepEqual((await logged()).slice(downs), ['65966']);
  }));

test('a thrust lever\'s arrow keys move a useful step, even from a typed value between steps', () =>
  withPage(async (page, u) => {
    await u.pause();
    const lever = T['left thrust lever'];
    const { low, high } = controls.find((c) => c.token === lever);
    await page.focus(`#token-${lever}`);
    await page.keyboard.press('ArrowUp');
    const step = await engineValue(page, lever);
    let presses = 1;
    while (await engineValue(page, lever) < high && presses < 1000) {
      await page.keyboard.press('ArrowRight');
      ++presses;
      assert.equal(await engineValue(page, lever), Math.min(high, low + presses * step));
    }
    assert.ok(presses >= 16 && presses <= 128, `${presses} presses from ${low} to ${high}`);
    await page.keyboard.press('ArrowUp');
    assert.equal(await engineValue(page, lever), high, 'it stays at the end');
    await page.keyboard.press('ArrowDown');
    assert.equal(await engineValue(page, lever), high - step);
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.up('Shift');
    assert.ok(high - step - await engineValue(page, lever) > step, 'Shift moves more');
    await page.click(`#value-${lever}`, { clickCount: 3 });
    await page.keyboard.type('100.5');
    await page.focus(`#token-${lever}`);
    await page.keyboard.press('ArrowUp');
    assert.equal(await engineValue(page, lever), low + step, 'from 100.5 to the next step up');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await engineValue(page, lever), low);
    assert.equal(await page.$eval(`#value-${lever}`, (b) => b.value), String(low));
  }));

test('the panel and its controls are in view together: zoom 2 at 1400 x 1000, zoom 4 at 2560 x 1600; "fit" follows the window', () =>
  withPage(async (page, u) => {
    // The elements of the stage, the bars and the controls that lie outside the window.
    // A window too small for the panel at 1x leaves the controls below it, the panel whole.
    const outside = (what = '#stage, #page > .bar :is(input, select, button), #controls input') => page.evaluate((seen) => {
      window.scrollTo(0, 0);
      const [width, height] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
      return [...document.querySelectorAll(seen)]
        .filter((e) => {
          const r = e.getBoundingClientRect();
          return r.left < 0 || r.top < 0 || r.right > width || r.bottom > height;
        }).map((e) => e.id || e.outerHTML.slice(0, 40));
    }, what);
    const stage = () => page.$eval('#stage', (s) => ({ width: s.clientWidth, height: s.clientHeight,
      scrolls: s.scrollWidth > s.clientWidth || s.scrollHeight > s.clientHeight }));
    const canvas = () => page.$eval('#panel', (c) => ({ width: c.width, height: c.height }));
    for (const [width, height, zoom] of [[1400, 1000, 2], [2560, 1600, 4]]) {
      const what = `zoom ${zoom} at ${width} x ${height}`;
      await u.view(width, height);
      await u.zoom(zoom);
      assert.deepEqual(await outside(), [], what);
      const [shown, panel] = [await stage(), await canvas()];
      assert.equal(panel.width, 560 * zoom, what);
      assert.ok(shown.width >= panel.width / 2 && shown.height >= panel.height / 2,
        `${what}: the stage shows ${shown.width} x ${shown.height} of ${panel.width} x ${panel.height}`);
    }
    // The largest zoom whose panel the stage shows whole: one more would scroll. Below 1 where
    // the window is smaller than the panel.
    await u.zoom('fit');
    await page.waitForFunction(() => /zoom=fit/.test(location.hash));
    for (const [width, height, zoom] of [[1400, 1000, '1'], [2560, 1600, '2'], [3840, 2160, '3'],
      [3200, 2900, '4'], [1100, 660, '1/2'], [1400, 540, '1/3'], [1400, 1000, '1']]) {
      const what = `fit at ${width} x ${height}`;
      await u.view(width, height);
      assert.equal((await canvas()).width, Math.ceil(560 * zoomValue(zoom)), `${what}: the zoom`);
      assert.equal((await stage()).scrolls, false, what);
      assert.deepEqual(await outside(zoomValue(zoom) < 1 ? '#stage' : undefined), [], what);
      if (zoom !== '4') {
        const more = ZOOMS[ZOOMS.indexOf(zoom) + 1];
        await u.zoom(more);
        assert.equal((await stage()).scrolls, true, `${what}: zoom ${more} fits too`);
        await u.zoom('fit');
      }
    }
    await openAt(page, '#zoom=fit');  // a bookmark keeps it
    assert.equal(await page.$eval('#zoom', (s) => s.value), 'fit');
    assert.equal((await canvas()).width, 560);
  }));

test('a press held on the left lever\'s up area raises it frame by frame', () =>
  withPage(async (page, u) => {
    await u.pause();
    const [x, y] = await u.at(108 + 133, 190 + 150);
    await page.mouse.move(x, y);
    assert.equal(await page.$eval('#panel', (c) => c.style.cursor), 'n-resize');
    await page.mouse.down();
    let before = await canvasPicture(page);
    for (let frame = 1; frame <= 6; ++frame) {
      await u.step();
      // the press, then one a frame
      assert.equal(await u.token(T['left thrust lever']), String(2048 * (frame + 1)));
      const now = await canvasPicture(page);
      assert.notEqual(firstDifference(now, before), null, `frame ${frame} shows the lever moved`);
      before = now;
    }
    await page.mouse.up();
    await u.step();
    assert.equal(await u.token(T['left thrust lever']), String(2048 * 7));
    const log = await u.log();
    assert.equal(log.length, 7);
    for (const row of log) assert.deepEqual(row.slice(1), ['65964', 'left lever up', '0', '0']);
  }));

// `picture` over `backdrop`, the same size: where the picture is transparent the backdrop shows.
function over(picture, backdrop) {
  const rgba = Buffer.from(backdrop.rgba);
  for (let i = 0; i < rgba.length; i += 4) {
    if (picture.rgba[i + 3] !== 0) picture.rgba.copy(rgba, i, i, i + 4);
  }
  return { ...backdrop, rgba };
}

test('the left fire handle pulled, discharged, and pulled with its first event refused', () =>
  withPage(async (page, u) => {
    await u.pause();
    await u.zoom(4);
    const handle = (picture) => region(picture, 20 * 4, 10 * 4, 37 * 4, 78 * 4);
    // The handle as loaded draws nothing: the panel's background shows its hardware unlit.
    await u.step();
    const unlit = handle(await canvasPicture(page));
    const cases = [
      { act: () => u.click(20 + 18, 10 + 15), shows: 'zep_k_engfire1_pulled.png',
        sends: [['66494', 'left bottle', '0', '0'], ['66313', 'left fire handle', '1', '0']] },
      { act: () => u.click(20 + 15, 10 + 60), shows: 'zep_k_engfire1_dark.png',
        sends: [['66494', 'left bottle', '0', '0']] },
      { act: async () => { await u.queue(66494, -1); await u.click(20 + 18, 10 + 15); },
        shows: 'zep_k_engfire1_handle_alone.png',
        sends: [['66494', 'left bottle', '0', '-1'], ['66313', 'left fire handle', '1', '0']] },
    ];
    let logged = 0;
    for (const c of cases) {
      await c.act();
      await u.step();
      const log = await u.log();
      assert.equal(firstDifference(handle(await canvasPicture(page)), over(preview(c.shows), unlit)),
        null, c.shows);
      assert.deepEqual(log.slice(logged).map((row) => row.slice(1)), c.sends, c.shows);
      logged = log.length;
    }
  }));

test('the nose gear\'s token at its last position, set from the keyboard, lights the nose lamp green', () =>
  withPage(async (page, u) => {
    await u.pause();
    const nose = async () => {
      await u.step();
      const p = region(await canvasPicture(page), (252 + 28) * 2, (100 + 12) * 2, 1, 1).rgba;
      return { r: p[0], g: p[1], b: p[2] };
    };
    const unlit = await nose();
    assert.ok(!(unlit.g > 2 * unlit.r && unlit.g > 2 * unlit.b), JSON.stringify(unlit));
    await page.focus(`#token-${T['nose gear']}`);
    await page.keyboard.press('End');  // the last position: down
    assert.equal(await u.token(T['nose gear']), 'down (16383)');
    const lit = await nose();
    assert.ok(lit.g > 2 * lit.r && lit.g > 2 * lit.b, JSON.stringify(lit));
  }));

test('another panel file opens, with its notes, or its error is shown with its line', () =>
  withPage(async (page) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-files-'));
    const cases = [
      { name: 'lamps.cfg', text: '[Window00]\nsize_mm=40,20\n' +
          'gauge00=zep_k_engwarn1_center!zep_k_engwarn1_center, 0, 0\n' +
          'gauge01=zep_k_engwarn2_center!zep_k_engwarn2_center, 20, 0, 20, 20\n',
        error: '', size: [40 * 2, 20 * 2] },
      { name: 'unknown.cfg', text: '[Window00]\nsize_mm=40,20\n\ngauge00=zep_k_radar!zep_k_radar, 0, 0\n',
        error: '', size: [40 * 2, 20 * 2],
        note: /^unknown\.cfg:4: 'zep_k_radar!zep_k_radar': 'zep_k_radar\.gau' is not one of the modules this page holds \(.*\); drawn as a placeholder/ },
      { name: 'typo.cfg', text: '[Window00]\nsize_mm=40,20\ngauge00=zep_k_throttle!zep_k_throttle, 0\n',
        error: '', size: [40 * 2, 20 * 2], note: /^typo\.cfg:3: gauge00: / },
      { name: 'sizeless.cfg', text: '[Window00]\nvisible=1\n',
        error: /^sizeless\.cfg:1: \[Window00\] has no size_mm= and no file=; give size_mm=width,height$/ },
      { name: 'bare.cfg', text: '[Window00]\nsize_mm=30,10\n', error: '', size: [30 * 2, 10 * 2] },
      // A byte-order mark, CR-only lines and a module named in another case than the file.
      { name: 'cr.cfg', text: '\uFEFF[window00]\rsize_mm=40,20\r\rgauge00=ZEP_K_EngWarn1_Center!zep_k_engwarn1_center, 0, 0\r',
        error: '', size: [40 * 2, 20 * 2] },
      { name: 'huge.cfg', text: '[Window00]\nsize_mm=30,10\n' + ' '.repeat(16 << 20),
        error: /^huge\.cfg: holds more than 16 MiB, more than a panel file may$/ },
    ];
    try {
      for (const c of cases) {
        const file = path.join(folder, c.name);
        fs.writeFileSync(file, c.text);
        await page.$eval('#error', (e) => { e.textContent = ''; });
        await (await page.$('#panel-file')).uploadFile(file);
        await page.waitForFunction((width) => {
          const shown = document.getElementById('error').textContent;
          return width === 0 ? shown !== '' : document.getElementById('panel').width === width;
        }, {}, c.error === '' ? c.size[0] : 0);
        const shown = await page.$eval('#error', (e) => e.textContent);
        if (c.error === '') {
          assert.equal(shown, '');
          const notes = await page.$$eval('#notes-list li', (items) => items.map((i) => i.textContent));
          if (c.note === undefined) assert.deepEqual(notes, [], c.name);
          else assert.match(notes.join('\n'), c.note, c.name);
          assert.deepEqual(await page.$eval('#panel', (p) => [p.width, p.height]), c.size);
          assert.notEqual(await page.evaluate(() => Module._panel_frame()), 0, `${c.name} draws`);
        } else {
          assert.match(shown, c.error);
        }
      }
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

async function openSample(page) {
  const before = await page.$eval('body', (b) => Number(b.dataset.opened));
  await page.click('#sample');
  await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
}

const frameCount = (page) => page.$eval('#frame', (f) => Number(f.value));
// Frames run: the counter moves (a new panel's first frame starts it again), then moves on.
async function framesRun(page) {
  for (let i = 0; i < 2; ++i) {
    await page.waitForFunction((n) => Number(document.getElementById('frame').value) !== n, {},
      await frameCount(page));
  }
}
// The page runs: the frame counter moves on, nothing is shown as stopped, and a click on the
// left lever's up area (it sends at every press) is logged.
async function assertLive(page, u, what) {
  await framesRun(page);
  assert.equal(await page.$eval('#stage', (s) => s.classList.contains('stopped')), false, what);
  const logged = (await u.log()).length;
  await u.click(108 + 133, 190 + 150);
  await page.waitForFunction((n) => document.querySelectorAll('#log tr').length > n, {}, logged)
    .catch((e) => { throw new Error(`${what}: a click is not logged (${e.message})`); });
}

// The sample's text without its background, which is not opened with it.
const sample = fs.readFileSync(path.join(__dirname, '..', '..', 'gauges', 'sample_panel.cfg'), 'utf8')
  .replace(/^file=.*\n/m, '');
// The sample with one comment line after it, `bytes` long in all.
const padded = (bytes) => sample + ';' + 'x'.repeat(bytes - sample.length - 2) + '\n';

test('large and hostile files up to 16 MiB load or are refused by line, and the sample works after each', () =>
  withPage(async (page, u) => {
    const shortLines = (head) => head + ';\n'.repeat(((16 << 20) - head.length) / 2);
    let windows = '';
    for (let i = 0; i < 100000; ++i) windows += `[Window${String(i % 100).padStart(2, '0')}]\nsize_mm=400,300\n`;
    const cases = [
      { name: 'sample_plus.cfg', text: padded(1331200), error: '', size: [560, 600] },
      { name: 'sixteen.cfg', text: padded(16 << 20), error: '', size: [560, 600] },
      { name: 'short_lines.cfg', text: shortLines('[Window00]\nsize_mm=30,10\n'), error: '', size: [30, 10] },
      { name: 'windows.cfg', text: windows, error: '', size: [400, 300] },
      { name: 'brackets.cfg', text: '['.repeat(1e6) + ']'.repeat(1e6) + '\n',
        error: /^brackets\.cfg: no \[WindowNN\] section$/ },
      { name: 'open_brackets.cfg', text: '[Window00]\nsize_mm=30,10\n' + '['.repeat(1e6) + '\n',
        error: /^open_brackets\.cfg:3: a section name must end with '\]'$/ },
    ];
    for (const c of cases) {
      if (c.error === '') assert.ok(c.text.length <= 16 << 20, c.name);
      const shown = await openFile(page, c.name, c.text);
      if (c.error === '') {
        assert.equal(shown, '', c.name);
        assert.deepEqual(await page.$eval('#panel', (p) => [p.width, p.height]),
          [c.size[0] * 2, c.size[1] * 2], c.name);
        await framesRun(page);
      } else {
        assert.match(shown, c.error, c.name);
      }
      await openSample(page);
      assert.equal(await page.$eval('#error', (e) => e.textContent), '', `the sample after ${c.name}`);
      await assertLive(page, u, `the sample after ${c.name}`);
    }
  }));

test('after a trap inside the engine the sample and the next file run on a new engine', () =>
  withPage(async (page, u) => {
    // A real trap from the engine's frame, then the engine's memory wrecked: only a new engine
    // can draw again.
    await page.evaluate(() => {
      const trap = new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([0, 97, 115,
        109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 8, 1, 4, 116, 114, 97, 112, 0, 0, 10, 5,
        1, 3, 0, 0, 11]))).exports.trap;
      window.wrecked = window.Module;
      // The exports are frozen; the engine's functions look them up through asm at each call.
      window.Module.asm = { ...window.Module.asm, panel_frame: trap };
    });
    await page.waitForFunction(() => /^the panel stopped: /.test(document.getElementById('error').textContent));
    assert.equal(await page.$eval('#stage', (s) => s.classList.contains('stopped')), true);
    await page.evaluate(() => { window.wrecked.HEAPU8.fill(0xa5); });
    const frozen = await frameCount(page);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal(await frameCount(page), frozen, 'no frame runs on a broken engine');
    for (const attempt of ['the sample', 'a file']) {
      if (attempt === 'the sample') await openSample(page);
      else assert.equal(await openFile(page, 'lamps.cfg', sample), '');
      assert.equal(await page.$eval('#error', (e) => e.textContent), '', attempt);
      assert.equal(await page.evaluate(() => window.Module !== window.wrecked), true, attempt);
      await assertLive(page, u, attempt);
    }
  }));

test('an error of the page\'s own script is shown and the frames go on', () =>
  withPage(async (page, u) => {
    await page.evaluate(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      let thrown = false;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (!thrown) {
          thrown = true;
          throw new Error('putImageData failed once');
        }
        return put.apply(this, args);
      };
      // A frame with something to put: only what changed is.
      const lever = document.getElementById('value-128');
      lever.value = '9000';
      lever.dispatchEvent(new Event('input'));
    });
    await page.waitForFunction(() => /putImageData failed once/.test(document.getElementById('error').textContent));
    assert.match(await page.$eval('#error', (e) => e.textContent),
      /^the page met an error and goes on: putImageData failed once$/);
    await assertLive(page, u, 'after the error');
    await u.pause();
    const paused = await frameCount(page);
    await u.step();
    assert.equal(await frameCount(page), paused + 1, 'a step runs one frame');
  }));

test('a file refused by line leaves the panel before running; one opened past notes runs with them; one that cannot be drawn shows it stopped', () =>
  withPage(async (page, u) => {
    const head = '[Window00]\nsize_mm=40,20\n';
    let many = head;
    for (let i = 0; i < 10000; ++i) many += `gauge${i}=zep_k_engwarn1_center!zep_k_engwarn1_center, 0, 0\n`;
    const cases = [
      { name: 'headers.cfg', text: '[Window00]\n'.repeat(100000),
        error: /^headers\.cfg:1: \[Window00\] has no size_mm= and no file=; give size_mm=width,height$/,
        then: 'before' },
      { name: 'typo.cfg', text: head + 'gauge00=zep_k_throttle!zep_k_throttle, 0\n',
        note: /^typo\.cfg:3: gauge00: expected module!gauge, x, y/, then: 'runs' },
      { name: 'many.cfg', text: many,
        note: /^many\.cfg:259: more than 256 gauges in \[Window00\]; a window holds at most 256/, then: 'runs' },
      { name: 'outside.cfg', text: head + 'gauge00=zep_k_engfire1!zep_k_engfire1, 0, 0\n' +
          'gauge01=zep_k_engfire1!zep_k_engfire1, 16000, -16000\n',
        note: /^outside\.cfg:4: 'zep_k_engfire1!zep_k_engfire1' at \(16000, -16000\), 37 x 78, lies wholly outside \[Window00\] \(40 x 20\); move it onto the window$/,
        then: 'runs' },
      { name: 'unknown.cfg', text: head + 'gauge00=zep_k_radar!zep_k_radar, 0, 0\n',
        note: /^unknown\.cfg:3: 'zep_k_radar!zep_k_radar': .*drawn as a placeholder/, then: 'runs' },
      // Its background missing, nothing gives the window a size.
      { name: 'gone.cfg', text: '[Window00]\nfile=gone.bmp\ngauge00=zep_k_engfire1!zep_k_engfire1, 0, 0\n',
        error: /^gone\.cfg:1: \[Window00\] has no size_mm=, and file= gives none here/,
        then: 'stopped' },
    ];
    for (const c of cases) {
      await openSample(page);
      const error = await openFile(page, c.name, c.text);
      if (c.error) assert.match(error, c.error, c.name);
      else assert.equal(error, '', c.name);
      const notes = await page.$$eval('#notes-list li', (items) => items.map((i) => i.textContent));
      if (c.note) assert.match(notes.join('\n'), c.note, c.name);
      const stopped = await page.$eval('#stage', (s) => s.classList.contains('stopped'));
      const marked = await page.$eval('#stopped', (s) => !s.hidden && s.getBoundingClientRect().height > 0);
      if (c.then === 'before') {
        assert.equal(await page.$eval('#panel', (p) => p.width), 560 * 2, c.name);
        assert.equal(stopped || marked, false, c.name);
        await assertLive(page, u, c.name);
        assert.match(await page.$eval('#error', (e) => e.textContent), c.error, `${c.name}: still shown`);
      } else if (c.then === 'runs') {
        assert.equal(await page.$eval('#panel', (p) => p.width), 40 * 2, c.name);
        assert.equal(stopped || marked, false, c.name);
        await framesRun(page);
      } else {
        assert.equal(stopped && marked, true, `${c.name} shows the panel stopped`);
        const frozen = await frameCount(page);
        const logged = (await u.log()).length;
        await u.click(108 + 133, 190 + 150);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        assert.equal(await frameCount(page), frozen, `${c.name}: no frame`);
        assert.equal((await u.log()).length, logged, `${c.name}: a click sends nothing`);
      }
    }
  }));

test('zooming a paused panel runs no frame and shows the last one at the new zoom', () =>
  withPage(async (page, u) => {
    await u.pause();
    await u.zoom(1);
    await u.step();
    const still = await canvasPicture(page);
    const frame = await frameCount(page);
    for (const zoom of [3, 4, 2, 1]) {
      await u.zoom(zoom);
      assert.equal(await frameCount(page), frame, `zoom ${zoom}`);
      assert.equal(await page.evaluate(() => Module._panel_frame_number()), frame, `zoom ${zoom}`);
      assert.equal(firstDifference(await canvasPicture(page), zoomed(still, zoom)), null, `zoom ${zoom}`);
    }
    assert.deepEqual(await u.log(), []);
  }));

test('without JavaScript the page says so in one sentence and shows no controls', async () => {
  const opened = await openPage(driver.PAGE, { javascript: false });
  try {
    const text = await opened.page.$eval('body', (b) => b.innerText);
    assert.match(text, /This page needs JavaScript/);
    assert.doesNotMatch(text, /Frame|Pause|Zoom|Sample panel|Open a panel file/);
    assert.equal(await opened.page.$eval('#page', (m) => m.getBoundingClientRect().height), 0);
  } finally {
    await opened.close();
  }
});

test('the memory a large panel took is given back when the next one opens', () =>
  withPage(async (page, u) => {
    // A background of 3000 x 2000: its bitmap, the canvas and the page's bytes at zoom 2 take
    // the engine past the memory it keeps.
    const folder = driver.writeFolder({
      'large.cfg': '[Window00]\nfile=large.bmp\ngauge00=zep_k_throttle!zep_k_throttle, 0, 0\n',
      'large.bmp': driver.bitmap(3000, 2000, (x, y) => [x & 255, y & 255, 40]),
    });
    const memory = () => page.evaluate(() => Module.HEAPU8.length);
    const before = await memory();
    try {
      assert.equal(await driver.pick(page, '#panel-file', ['large.cfg', 'large.bmp'].map((n) => path.join(folder, n))), '');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    assert.ok(await memory() > 128 << 20, `the large panel takes ${await memory()} bytes`);
    await openSample(page);
    assert.ok(await memory() <= before * 2, `the sample after it keeps ${await memory()} bytes`);
    await assertLive(page, u, 'the sample after the large panel');
  }));

// The engine's value of a token, as the gauges read it.
const engineValue = (page, token) => page.evaluate((t) => Module._panel_get(t), token);

test('a number box beside each slider takes any value exactly, and each follows the other', () =>
  withPage(async (page, u) => {
    await u.pause();
    // [token, typed, the slider's value after it: as near as its range and positions go]
    const lever = T['left thrust lever'];
    const nose = T['nose gear'];
    const lamp = T['engine 1 warning'];
    const cases = [
      [lever, '1', 1], [lever, '2', 2], [lever, '100', 100], [lever, '100.5', 100.5],
      [lever, '16382', 16382], [lever, '16383.5', 16383.5], [lever, '0.999', 0.999],
      [lever, '1.000001', 1.000001], [lever, '-1', 0], [lever, '-16383.5', 0], [lever, '20000', 16384],
      [nose, '16383.5', 16383], [nose, '8000', 8192], [nose, '-2', 0], [lamp, '0.999', 1],
      [lamp, '1.000001', 1], [T['flap lever'], '5000', 5462], [T['speed-brake lever'], '16385', 16385],
    ];
    for (const [token, typed, near] of cases) {
      const what = `token ${token} typed ${typed}`;
      await page.click(`#value-${token}`, { clickCount: 3 });
      await page.keyboard.type(typed);
      assert.equal(await engineValue(page, token), Number(typed), what);
      await u.step();  // a frame leaves a typed value as it is
      assert.equal(await engineValue(page, token), Number(typed), `${what}, after a frame`);
      assert.equal(await page.$eval(`#value-${token}`, (b) => b.value), typed, what);
      const slider = await page.$eval(`#token-${token}`, (i) => {
        const positions = i.dataset.positions ? JSON.parse(i.dataset.positions) : null;
        return positions ? positions[Number(i.value)] : Number(i.value);
      });
      // A range slider moves in whole steps: the nearest of them to the value.
      assert.ok(Math.abs(slider - near) <= 0.5, `${what}: the slider at ${slider}, not near ${near}`);
    }
    // The slider moved: the box and the variable follow.
    for (const [token, value] of [[lever, 8192], [nose, 16383], [lamp, 0], [T['flap lever'], 10924]]) {
      await u.set(token, value);
      assert.equal(await page.$eval(`#value-${token}`, (b) => b.value), String(value), `token ${token}`);
      assert.equal(await engineValue(page, token), value, `token ${token}`);
    }
    // A frame that moves a variable moves its box: the held lever.
    const [x, y] = await u.at(108 + 133, 190 + 150);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await u.step();
    await page.mouse.up();
    assert.equal(await page.$eval(`#value-${lever}`, (b) => b.value), String(8192 + 2 * 2048));
  }));

async function waitOpened(page, before) {
  await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
}
async function press(page, selector) {
  const before = await page.$eval('body', (b) => Number(b.dataset.opened));
  await page.click(selector);
  await waitOpened(page, before);
}

test('one button sets the README picture\'s state, another resets every token and the gauges', () =>
  withPage(async (page, u) => {
    await u.pause();
    await u.step();
    const loaded = await canvasPicture(page);
    const tokens = await page.$$eval('input[type=number][id^=value-]', (boxes) =>
      boxes.map((b) => Number(b.id.slice('value-'.length))));
    assert.ok(tokens.length >= 11, `${tokens.length} boxes`);
    for (const [pressed, picture] of [['#cockpit', 'the cockpit'], ['#reset', 'as loaded']]) {
      await u.set(T['right thrust lever'], 2048);  // what the user set before is gone after either
      await u.click(20 + 18, 10 + 15);
      await press(page, pressed);
      if (pressed === '#reset') await u.step();
      const expected = pressed === '#cockpit' ? zoomed(preview('cockpit.png'), 2) : loaded;
      assert.equal(firstDifference(await canvasPicture(page), expected), null, picture);
      const values = new Map(pressed === '#cockpit' ? readmeState.values : []);
      for (const token of tokens) {
        const value = values.get(token) || 0;
        assert.equal(await engineValue(page, token), value, `${picture}: token ${token}`);
        assert.equal(await page.$eval(`#value-${token}`, (b) => b.value), String(value),
          `${picture}: token ${token}'s box`);
      }
    }
  }));

// The page opened again at an address, as a bookmark opens it.
async function openAt(page, hash) {
  await page.evaluate((h) => history.replaceState(null, '', h), hash);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
}

test('the view is kept in the address; a bookmark opens it, a malformed address is ignored and said so', () =>
  withPage(async (page, u, opened) => {
    await press(page, '#cockpit');
    await u.zoom(3);
    await page.waitForFunction(() => /zoom=3/.test(location.hash));
    const address = await page.evaluate(() => location.hash);
    // Every token not 0, in the order of the controls.
    const lit = new Map(readmeState.values);
    assert.equal(address, '#panel=sample&zoom=3' + controls.filter((c) => lit.get(c.token))
      .map((c) => `&t${c.token}=${lit.get(c.token)}`).join(''));
    const lever = T['left thrust lever'];
    const nose = T['nose gear'];
    const lamp = T['engine 1 warning'];
    const right = T['right thrust lever'];
    await openAt(page, `#panel=sample&zoom=1&t${lever}=100.5&t${nose}=16383&t${lamp}=1&t${right}=-0.5`);
    assert.equal(await page.$eval('#zoom', (s) => s.value), '1');
    assert.equal(await page.$eval('#panel', (p) => p.width), 560);
    for (const [token, value] of [[lever, 100.5], [nose, 16383], [lamp, 1], [right, -0.5],
      [T['engine 2 warning'], 0]]) {
      assert.equal(await engineValue(page, token), value, `token ${token}`);
      assert.equal(await page.$eval(`#value-${token}`, (b) => b.value), String(value));
    }
    assert.equal(await page.$eval('#address-note', (n) => n.textContent), '');
    await openAt(page, '#panel=sample&zoom=1/3');
    assert.equal(await page.$eval('#zoom', (s) => s.value), '1/3');
    assert.equal(await page.$eval('#panel', (p) => p.width), Math.ceil(560 / 3));
    // Edited in the address bar while the page is open.
    const brake = T['speed-brake lever'];
    await page.evaluate((t) => { location.hash = `#panel=sample&zoom=2&t${t}=4800`; }, brake);
    await page.waitForFunction(() => document.getElementById('panel').width === 560 * 2);
    assert.equal(await engineValue(page, brake), 4800);
    assert.equal(await engineValue(page, lever), 0);
    // A named file cannot be opened from an address: the page says so and sets its values.
    await openAt(page, `#panel=lamps%20two.cfg&zoom=2&t${lamp}=1`);
    assert.match(await page.$eval('#address-note', (n) => n.textContent), /panel file lamps two\.cfg: open it/);
    assert.equal(await engineValue(page, lamp), 1);
    const malformed = [
      ['#zoom=9', /zoom '9' is not 1\/4, 1\/3, 1\/2, 1, 2, 3, 4 or fit/],
      ['#zoom=1/5', /zoom '1\/5' is not/],
      [`#t${lever}=1e999`, new RegExp(`token ${lever}'s '1e999' is not a number`)],
      [`#t${lever}=0x10`, /is not a number/],
      [`#t${lever}=`, /is not a number/],
      [`#t${lever}=NaN`, /is not a number/],
      [`#t${lever}=1&t${lever}=2`, /given twice/],
      ['#t99999=1', /'t99999' is not a token of this page/],
      ['#panel=..%2Fsecret.cfg', /'\.\.\/secret\.cfg' is not a panel file's name/],
      ['#panel=%E0%A4%A', /not well encoded/],
      ['#panel=<img src=x onerror=alert(1)>', /is no name=value/],
      ['#panel=<b>x</b>', /'<b>x<\/b>' is not a panel file's name/],
      [`#t${lever}`, new RegExp(`'t${lever}' is no name=value`)],
      ['#' + `t${lever}=1&`.repeat(300), /longer than 2048 characters/],
      [`#t${lever}=` + '1'.repeat(400), /is no name=value/],
    ];
    for (const [hash, why] of malformed) {
      await openAt(page, hash);
      const note = await page.$eval('#address-note', (n) => n.textContent);
      assert.match(note, /^The address after # is ignored: /, hash.slice(0, 60));
      assert.match(note, why, hash.slice(0, 60));
      assert.equal(await page.$eval('#zoom', (s) => s.value), '2', hash.slice(0, 60));
      assert.equal(await engineValue(page, lever), 0, hash.slice(0, 60));
      assert.equal(await page.$('img'), null, hash.slice(0, 60));
    }
    assert.deepEqual(opened.consoleErrors, []);
    assert.deepEqual(opened.networkRequests, []);
  }));

test('the picture is saved as a PNG at the zoom, named after the panel and the frame', () =>
  withPage(async (page, u) => {
    const saved = await downloads(page);
    try {
      await u.pause();
      await press(page, '#cockpit');
      for (const zoom of [1, 3]) {
        await u.zoom(zoom);
        await u.step();
        const frame = await frameCount(page);
        const done = saved.next();
        await page.click('#save-png');
        const { name, file } = await done;
        assert.equal(name, `sample_panel_frame${frame}.png`);
        const png = decodePng(fs.readFileSync(file), name);
        assert.equal(firstDifference(png, await canvasPicture(page)), null, `zoom ${zoom}`);
        assert.equal(firstDifference(png, zoomed(preview('cockpit.png'), zoom)), null, `zoom ${zoom}`);
      }
    } finally {
      saved.remove();
    }
  }));

test('the log reads oldest first; it pauses, clears, collapses repeats and exports as text', () =>
  withPage(async (page, u) => {
    const saved = await downloads(page);
    try {
      await u.pause();
      const rows = () => page.$$eval('#log tr', (trs) => trs.map((tr) =>
        [...tr.cells].map((c) => c.textContent)));
      const state = () => page.$eval('#log-state', (p) => p.innerText);
      await u.click(20 + 18, 10 + 15);  // the handle pulled: the bottle's event, then the handle's
      assert.deepEqual((await rows()).map((r) => r.slice(1, 4)),
        [['66494', 'left bottle', '0'], ['66313', 'left fire handle', '1']]);
      assert.match(await state(), /^Oldest first: 2 events sent\.$/);
      // Held on the lever's up area for 6 frames: the press's event and one a frame.
      const [x, y] = await u.at(108 + 133, 190 + 150);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await u.step(3);
      await page.focus('#log-pause');  // from the keyboard, the mouse held on the panel
      await page.keyboard.press('Enter');
      await u.step(3);
      await page.mouse.up();
      assert.equal((await rows()).length, 2 + 4, 'paused, the later events wait');
      assert.match(await state(), /^Oldest first: 9 events sent; paused, 3 not shown until it goes on\.$/);
      await page.click('#log-pause');
      assert.equal((await rows()).length, 2 + 7);
      await page.click('#log-collapse');
      const lever = ['65964', 'left lever up', '0', '0'];
      assert.deepEqual((await rows()).map((r) => r.slice(1)),
        [['66494', 'left bottle', '0', '0', '1'], ['66313', 'left fire handle', '1', '0', '1'],
          [...lever, '7']]);
      await u.queue(65964, -1);  // a refused one is no repeat of the taken ones
      await u.click(108 + 133, 190 + 150);
      await u.click(108 + 133, 190 + 150);
      assert.deepEqual((await rows()).slice(2).map((r) => r.slice(1)),
        [[...lever, '7'], ['65964', 'left lever up', '0', '-1', '1'], [...lever, '1']]);
      await page.click('#log-collapse');
      assert.equal((await rows()).length, 2 + 9);
      const done = saved.next();
      await page.click('#log-export');
      const { name, file } = await done;
      assert.equal(name, 'sample_panel_events.txt');
      const frames = (await rows()).map((r) => r[0]);
      const expected = ['# sample_panel.cfg: the events the gauges sent, oldest first',
        '# frame\tEVENT=VALUE\tresult\tname',
        `${frames[0]}\t66494=0\t0\tleft bottle`, `${frames[1]}\t66313=1\t0\tleft fire handle`,
        ...frames.slice(2, 9).map((f) => `${f}\t65964=0\t0\tleft lever up`),
        `${frames[9]}\t65964=0\t-1\tleft lever up`, `${frames[10]}\t65964=0\t0\tleft lever up`];
      assert.equal(fs.readFileSync(file, 'utf8'), expected.join('\n') + '\n');
      const first = Number(frames[0]);
      assert.deepEqual(frames.slice(0, 9).map((f) => Number(f) - first), [0, 0, 0, 1, 2, 3, 4, 5, 6]);
      await page.click('#log-clear');
      assert.deepEqual(await rows(), []);
      assert.match(await state(), /^Oldest first: 0 events sent\.$/);
      // More than the log keeps: the oldest dropped, and said so.
      await page.evaluate(() => {
        for (let i = 0; i < 101500; ++i) {
          Module._panel_press(108 + 133, 190 + 150);
          Module._panel_release();
        }
      });
      await u.step();
      assert.match(await state(), new RegExp('^Oldest first: 101500 events sent; the first 1500 were ' +
        'dropped, the log keeps the latest 100000; the table shows the latest 2000 rows, the export ' +
        'every event kept\\.$'));
      assert.equal(await page.$$eval('#log tr', (trs) => trs.length), 2000);
      await page.click('#log-collapse');  // the whole kept log collapses, the first row with them
      assert.deepEqual((await rows()).map((r) => r.slice(1)), [[...lever, '100000']]);
      const all = saved.next();
      await page.click('#log-export');
      const text = fs.readFileSync((await all).file, 'utf8').split('\n');
      assert.equal(text[0], '# sample_panel.cfg: the events the gauges sent, oldest first, after the first 1500, dropped');
      assert.equal(text.length, 2 + 100000 + 1);
      assert.match(text[2 + 99999], /^\d+\t65964=0\t0\tleft lever up$/);
    } finally {
      saved.remove();
    }
  }));
