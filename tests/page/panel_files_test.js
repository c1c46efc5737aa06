// The designer's own panel on the page: a panel file opened with its bitmaps or its folder, its
// background drawn as the host draws it, the host's notes and refusals, its windows, the controls
// of its modules, and the hosts' panel of a designer drawn as the Linux host draws it.
//   PANEL_PAGE=panel.html PANEL_HOST=dist/panel_host/panel_host GAUGES=dist RUNS_I386=scripts/runs-i386
//   node panel_files_test.js
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const { execFileSync } = require('child_process');
const { bitmap, canvasPicture, engineJson, panelHost, pick, region, withPage, writeFolder } = require('./page_driver.js');
const { decodePng, firstDifference } = require('./png.js');

const pattern = (x, y) => [x * 6, y * 8, 200 - x - y];

const shownName = (page) => page.$eval('#panel-name', (o) => o.value);
const stopped = (page) => page.$eval('#stage', (s) => s.classList.contains('stopped'));
async function pausedFrame(page) {
  await page.click('#pause');
  await page.waitForSelector('#step:not([disabled])');
  await page.select('#zoom', '1');
  await page.click('#step');
  return canvasPicture(page);
}
function pixel(picture, x, y) {
  return [...picture.rgba.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3)];
}

const LAMP = 'zep_k_engwarn1_center!zep_k_engwarn1_center';

test('a panel opened with its bitmap draws the background stretched to its window, the gauges over it', () =>
  withPage(async (page) => {
    // 40 x 30 stretched to 80 x 60: each bitmap pixel 2 x 2; the lamp (13 x 13) at (60, 40).
    const folder = writeFolder({
      'my panel.cfg': `[Window00]\nsize_mm=80,60\nfile=back.bmp\ngauge00=${LAMP}, 60, 40\n`,
      'back.bmp': bitmap(40, 30, pattern),
      'notes.txt.bak': 'not opened as anything',
    });
    try {
      const error = await pick(page, '#panel-file',
        ['my panel.cfg', 'back.bmp', 'notes.txt.bak'].map((n) => path.join(folder, n)));
      assert.equal(error, '');
      assert.equal(await shownName(page), 'my panel.cfg');
      // The lamp lit: unlit, it leaves the panel's own picture as it is.
      await page.$eval('fieldset[data-gauge="zep_k_engwarn1_center"] input[type=range]', (input) => {
        input.value = input.max;
        input.dispatchEvent(new Event('input'));
      });
      const shown = await pausedFrame(page);
      assert.deepEqual([shown.width, shown.height], [80, 60]);
      for (const [x, y] of [[0, 0], [1, 1], [2, 0], [59, 39], [79, 0], [0, 59], [59, 59]]) {
        assert.deepEqual(pixel(shown, x, y), pattern(x >> 1, y >> 1), `(${x}, ${y})`);
      }
      let over = 0;
      for (let y = 40; y < 53; ++y) {
        for (let x = 60; x < 73; ++x) over += String(pixel(shown, x, y)) !== String(pattern(x >> 1, y >> 1));
      }
      assert.ok(over > 13 * 13 / 2, `the lamp is drawn over it: ${over} of its pixels`);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('a panel\'s folder opens with the bitmaps in it; a window without size_mm takes its background\'s size', () =>
  withPage(async (page) => {
    const folder = writeFolder({
      'panel/panel.cfg': `[Window00]\nfile=art\\Back.BMP\ngauge00=${LAMP}, 0, 0\n`,
      'panel/art/back.bmp': bitmap(30, 20, pattern),
      'panel/other.cfg': '[Window00]\nsize_mm=10,10\n',
    });
    try {
      assert.equal(await pick(page, '#panel-folder', [path.join(folder, 'panel')]), '');
      assert.equal(await shownName(page), 'panel/panel.cfg');
      const shown = await pausedFrame(page);
      assert.deepEqual([shown.width, shown.height], [30, 20]);
      assert.deepEqual(pixel(shown, 29, 19), pattern(29, 19));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('a background the host cannot use is a note with its line, the gauges drawn on the backdrop the note names', () =>
  withPage(async (page) => {
    const panel = (file) => `[Window00]\nsize_mm=80,60\nfile=${file}\ngauge00=${LAMP}, 0, 0\n`;
    const cases = [
      { files: { 'p.cfg': panel('../secret.bmp') },
        note: /^p\.cfg:3: \[Window00\]: background '\.\.\/secret\.bmp' climbs out of the panel's folder/ },
      { files: { 'p.cfg': panel('back.bmp'), 'back.bmp': 'BM but no bitmap at all' },
        note: /^p\.cfg:3: \[Window00\]: the background 'back\.bmp' cannot be decoded: / },
      { files: { 'p.cfg': panel('back.bmp'), 'back.bmp': { sparse: 257 * 1024 * 1024 + 1 } },
        note: /^p\.cfg:3: \[Window00\]: the background 'back\.bmp' cannot be read: back\.bmp: holds more than 257 MiB, more than a panel background may/ },
      { files: { 'p.cfg': panel('back.bmp') },
        note: /^p\.cfg:3: \[Window00\]: the background 'back\.bmp': not among the files opened; open it together with the panel file, or open their folder; the gauges are drawn on plain dark grey \(30 30 30\)$/ },
      { files: { 'p.cfg': panel('back.bmp'), 'backs.bmp': bitmap(4, 4, pattern) },
        note: /: not among the files opened; .*; did you mean 'backs\.bmp'\?; the gauges are drawn on/ },
      { files: { 'p.cfg': panel('back.bmp'), 'Back.bmp': bitmap(4, 4, pattern), 'BACK.bmp': bitmap(4, 4, pattern) },
        note: /^p\.cfg:3: \[Window00\]: the background 'back\.bmp': '(BACK|Back)\.bmp' and '(Back|BACK)\.bmp' differ only in case, and Windows would not tell them apart; rename one/ },
    ];
    for (const c of cases) {
      const folder = writeFolder(c.files);
      try {
        const error = await pick(page, '#panel-file', Object.keys(c.files).map((n) => path.join(folder, n)));
        assert.equal(error, '');
        assert.equal(await stopped(page), false);
        assert.equal(await shownName(page), 'p.cfg');
        const notes = await page.$$eval('#notes-list li', (items) => items.map((i) => i.textContent));
        assert.equal(notes.length, 1, notes.join('\n'));
        assert.match(notes[0], c.note);
        assert.equal(await page.$eval('#notes-head', (p) => p.textContent), '1 note: the panel is drawn past it');
        const shown = await canvasPicture(page);
        assert.deepEqual([shown.width, shown.height], [160, 120]);
        assert.deepEqual(pixel(shown, 159, 119), [48, 48, 48], 'the backdrop');
      } finally {
        fs.rmSync(folder, { recursive: true, force: true });
      }
    }
    const before = await page.$eval('body', (b) => Number(b.dataset.opened));
    await page.click('#sample');
    await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
    const notes = await page.$$eval('#notes-list li', (items) => items.map((i) => i.textContent));
    assert.deepEqual(notes.filter((n) => !n.startsWith('sample_panel.cfg:')), [], 'the sample\'s own notes');
  }));

test('choosing the same file again opens it again, as it is now', () =>
  withPage(async (page) => {
    const folder = writeFolder({ 'p.cfg': `[Window00]\nsize_mm=20,20\ngauge00=${LAMP}, 0, 0\n` });
    const file = path.join(folder, 'p.cfg');
    try {
      assert.equal(await pick(page, '#panel-file', [file]), '');
      assert.equal(await page.$eval('#panel', (c) => c.width), 20 * 2);
      fs.writeFileSync(file, `[Window00]\nsize_mm=30,20\ngauge00=${LAMP}, 0, 0\n`);
      assert.equal(await pick(page, '#panel-file', [file]), '');
      assert.equal(await page.$eval('#panel', (c) => c.width), 30 * 2);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('the controls shown are those of the modules the panel places', () =>
  withPage(async (page) => {
    const groups = () => page.$$eval('#controls fieldset', (sets) =>
      sets.filter((s) => !s.hidden).map((s) => s.dataset.gauge));
    const every = await page.$$eval('#controls fieldset', (sets) => sets.map((s) => s.dataset.gauge));
    assert.deepEqual(await groups(), every, 'the sample places every module that reads a token');
    const folder = writeFolder({
      'lamps.cfg': `[Window00]\nsize_mm=40,20\ngauge00=${LAMP}, 0, 0\ngauge01=${LAMP}, 20, 0\n`,
      'none.cfg': '[Window00]\nsize_mm=40,20\n',
    });
    try {
      assert.equal(await pick(page, '#panel-file', [path.join(folder, 'lamps.cfg')]), '');
      assert.deepEqual(await groups(), ['zep_k_engwarn1_center']);
      assert.equal(await page.$eval('#no-controls', (p) => p.hidden), true);
      assert.equal(await pick(page, '#panel-file', [path.join(folder, 'none.cfg')]), '');
      assert.deepEqual(await groups(), []);
      assert.equal(await page.$eval('#no-controls', (p) => p.hidden), false);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('a pick the page cannot open is said in one line, and the panel before runs on', () =>
  withPage(async (page) => {
    const folder = writeFolder({
      'empty/.keep': '',
      'full/notes.md': 'no panel here',
      'full/back.bmp': bitmap(4, 4, pattern),
      'p.cfg': `[Window00]\nsize_mm=20,20\ngauge00=${LAMP}, 0, 0\n`,
      'my\\panel.cfg': `[Window00]\nsize_mm=20,20\ngauge00=${LAMP}, 0, 0\n`,
      'art\\back.bmp': bitmap(4, 4, pattern),
    });
    fs.rmSync(path.join(folder, 'empty/.keep'));
    const at = (name) => path.join(folder, name);
    const cases = [
      { input: '#panel-file', paths: [at('full')],
        error: /^'full' cannot be read: a folder, or a file the browser may not read; open a panel's folder with "or its folder"\. Nothing is opened\.$/ },
      { input: '#panel-file', paths: [at('p.cfg'), at('full'), at('empty')],
        error: /^'full' cannot be read: .* \(and 1 more\); .*Nothing is opened\.$/ },
      { input: '#panel-folder', paths: [at('empty')],
        error: /^The folder picked holds no file: nothing is opened\.$/ },
      { input: '#panel-folder', paths: [at('full')],
        error: /^The folder full holds 2 files, none a panel file \(\.cfg or \.txt\): nothing is opened\.$/ },
      { input: '#panel-file', paths: [at('my\\panel.cfg')],
        error: /^'my\\panel\.cfg' holds a backslash in its name, which on Windows divides folders: .*Nothing is opened\.$/ },
      { input: '#panel-file', paths: [at('p.cfg'), at('art\\back.bmp')],
        error: /^'art\\back\.bmp' holds a backslash in its name/ },
      { input: '#panel-file', paths: [at('full/notes.md'), at('full/back.bmp')],
        error: /^None of the 2 files opened is a panel file \(\.cfg or \.txt\)\.$/ },
    ];
    try {
      for (const c of cases) {
        const error = await pick(page, c.input, c.paths);
        assert.match(error, c.error, c.paths.join(', '));
        assert.equal(await stopped(page), false);
        assert.equal(await shownName(page), 'sample_panel.cfg');
        const frame = await page.$eval('#frame', (o) => Number(o.value));
        await page.waitForFunction((n) => Number(document.getElementById('frame').value) > n, {}, frame);
      }
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('every window of a file is drawn and laid out, each keeping its layout; the address names the window', () =>
  withPage(async (page) => {
    const text = '[Window Titles]\nWindow00=Main\n\n' +
      `[Window00]\nsize_mm=40,20\ngauge00=${LAMP}, 0, 0\n\n` +
      `[Window01]\nfile=back1.bmp\ngauge00=${LAMP}, 5, 5\n\n` +
      '[Window02]\nvisible=0\n';
    const folder = writeFolder({ 'two.cfg': text, 'back1.bmp': bitmap(30, 30, pattern) });
    const files = ['two.cfg', 'back1.bmp'].map((n) => path.join(folder, n));
    const picker = () => page.$eval('#window', (s) =>
      ({ options: [...s.options].map((o) => o.value), value: s.value, disabled: s.disabled }));
    const address = () => page.evaluate(() => location.hash);
    const choose = async (section) => {
      const before = await page.$eval('body', (b) => Number(b.dataset.opened));
      await page.select('#window', section);
      await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
      return page.$eval('#error', (e) => e.textContent);
    };
    const placements = () => page.evaluate(() =>
      JSON.parse(Module.UTF8ToString(Module._panel_layout_placements())).map((p) => [p.x, p.y]));
    const moveTo = async (x) => {
      await page.select('#layout-chosen', '0');
      await page.$eval('#layout-x', (box, v) => {
        box.value = String(v);
        box.dispatchEvent(new Event('input'));
        box.dispatchEvent(new Event('change'));
      }, x);
    };
    try {
      assert.deepEqual(await picker(), { options: ['Window00'], value: 'Window00', disabled: true },
        'the sample has one window');
      assert.equal(await pick(page, '#panel-file', files), '');
      assert.deepEqual(await picker(),
        { options: ['Window00', 'Window01', 'Window02'], value: 'Window00', disabled: false });
      await page.waitForFunction(() => /^#panel=two\.cfg&window=Window00&zoom=2$/.test(location.hash));

      // Its own background and size, laid out apart from the first.
      assert.equal(await choose('Window01'), '');
      assert.equal(await page.$eval('#panel', (c) => c.width), 30 * 2);
      assert.equal(await address(), '#panel=two.cfg&window=Window01&zoom=2');
      await page.click('#layout-mode');
      await moveTo(9);
      assert.deepEqual(await placements(), [[9, 5]]);
      assert.equal(await choose('Window00'), '');
      assert.deepEqual(await placements(), [[0, 0]]);
      await moveTo(3);
      assert.equal(await choose('Window01'), '');
      assert.deepEqual(await placements(), [[9, 5]], 'its layout kept while the other was shown');
      assert.match(await page.$eval('#layout-section', (t) => t.value), new RegExp(`^\\[Window01\\]\\nfile=back1\\.bmp\\ngauge00=${LAMP}, 9, 5\\n`));

      // A window that cannot be drawn is refused; the one shown runs on.
      assert.match(await choose('Window02'), /^two\.cfg:\d+: \[Window02\] has no size_mm=/);
      assert.equal(await stopped(page), false);
      assert.equal((await picker()).value, 'Window01');

      // From the address: the file's window named (case aside) when the file is opened, or the
      // first with why.
      await page.evaluate(() => { location.hash = '#panel=two.cfg&window=window00&zoom=1'; });
      await page.waitForFunction(() => document.getElementById('window').value === 'Window00');
      assert.deepEqual(await placements(), [[3, 0]]);
      await page.evaluate(() => { location.hash = '#panel=sample&zoom=1'; });
      await page.waitForFunction(() => document.getElementById('panel-name').value === 'sample_panel.cfg');
      await page.evaluate(() => { location.hash = '#panel=two.cfg&window=WINDOW01&zoom=1'; });
      assert.equal(await pick(page, '#panel-file', files), '');
      assert.equal((await picker()).value, 'Window01');
      await page.evaluate(() => { location.hash = '#panel=sample&zoom=1'; });
      await page.waitForFunction(() => document.getElementById('panel-name').value === 'sample_panel.cfg');
      await page.evaluate(() => { location.hash = '#panel=two.cfg&window=Window07&zoom=1'; });
      assert.equal(await pick(page, '#panel-file', files), '');
      assert.equal((await picker()).value, 'Window00');
      assert.equal(await page.$eval('#address-note', (n) => n.textContent),
        'The address names a window two.cfg has not: two.cfg: no [Window07] section; ' +
        'it has [Window00], [Window01], [Window02]; Window00 is shown.');
      await page.evaluate(() => { location.hash = '#panel=two.cfg&window=<b>&zoom=1'; });
      await page.waitForFunction(() => /'<b>' is not a window's name/.test(document.getElementById('address-note').textContent));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

// The hosts' panel of a designer: our six among gauges of modules not here, names in another case
// than the files, keys the host does not draw, mixed line endings, two windows; the same panel
// with only our lines; and one whose background is missing.
const DESIGNER = path.join(__dirname, '..', 'host', 'panels', 'designer');
const HOST = panelHost();
const FRAMES = 3;

test('the designer\'s panel is drawn, every window, as the Linux host draws it; our gauges as without the other lines, each placeholder seen',
  { skip: HOST.skip }, async () => {
    const folder = writeFolder({ 'panel_background.bmp': bitmap(56, 60, (x, y) => [x * 4, 250 - y * 4, 90]) });
    const panels = ['panel.cfg', 'ours_only.cfg', 'missing_background.cfg'];
    for (const name of panels) fs.copyFileSync(path.join(DESIGNER, name), path.join(folder, name));
    const host = {};  // name => { Window00: picture, ... } as the host drew them
    const [command, ...start] = HOST.run;
    try {
      for (const name of panels) {
        const out = path.join(folder, name.replace('.cfg', '.png'));
        execFileSync(command, [...start, 'panel', name, '--every-window', '--gauges', path.resolve(process.env.GAUGES),
          '--frames', String(FRAMES), '-o', out], { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
        host[name] = {};
        for (const w of ['Window00', 'Window01']) {
          const png = out.replace('.png', `_${w}.png`);
          host[name][w] = decodePng(fs.readFileSync(png), png);
        }
      }
      const drawn = {};  // as the page drew them
      await withPage(async (page) => {
        await page.click('#pause');
        await page.waitForSelector('#step:not([disabled])');
        await page.click('#responses');  // the host answers no event
        await page.select('#zoom', '1');
        const notes = () => page.$$eval('#notes-list li', (items) => items.map((i) => i.textContent));
        const lines = async () => (await notes()).map((n) => Number(/^[^:]+:(\d+): /.exec(n)[1]));
        for (const name of panels) {
          assert.equal(await pick(page, '#panel-file', [name, 'panel_background.bmp'].map((n) => path.join(folder, n))), '');
          assert.equal(await page.$eval('#panel-name', (o) => o.value), name);
          drawn[name] = {};
          for (const w of ['Window00', 'Window01']) {
            if (w !== 'Window00') {
              const before = await page.$eval('body', (b) => Number(b.dataset.opened));
              await page.select('#window', w);
              await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, {}, before);
              assert.equal(await page.$eval('#error', (e) => e.textContent), '', `${name} ${w}`);
            }
            if (name === 'panel.cfg') {
              // Each with its line, the notes of the file and of the window shown.
              assert.deepEqual(await lines(), w === 'Window00' ? [11, 14, 17, 19, 21, 22] : [26, 29], w);
            }
            if (name === 'missing_background.cfg' && w === 'Window00') {
              assert.match((await notes()).join('\n'),
                /^missing_background\.cfg:9: \[Window00\]: the background 'gone_background\.bmp': not among the files opened; .*; the gauges are drawn on plain dark grey/m);
            }
            for (let i = 0; i < FRAMES; ++i) await page.click('#step');
            drawn[name][w] = await canvasPicture(page);
            assert.equal(firstDifference(drawn[name][w], host[name][w]), null, `${name} ${w}`);
          }
        }
        // A placeholder is laid out as a gauge is; the line it writes keeps the module's name.
        assert.equal(await pick(page, '#panel-file', [path.join(folder, 'panel.cfg')]), '');
        await page.click('#layout-mode');
        await page.select('#layout-chosen', '0');
        await page.$eval('#layout-x', (box) => {
          box.value = '200';
          box.dispatchEvent(new Event('input'));
          box.dispatchEvent(new Event('change'));
        });
        const [first] = await engineJson(page, '_panel_layout_placements');
        assert.deepEqual([first.module, first.x, first.placeholder], ['default_altimeter', 200, true]);
        assert.match(await page.$eval('#layout-section', (t) => t.value),
          /\ngauge00=default_altimeter!Altimeter, 200, 10, 120, 80\n/);
      });

      // Our gauges' rectangles, as without the other lines; the placeholders', not.
      const ours = { Window00: [[108, 190, 344, 400], [252, 100, 56, 78], [70, 36, 26, 26]],
        Window01: [[20, 10, 37, 78], [143, 10, 37, 78]] };
      const others = { Window00: [[110, 10, 120, 80], [10, 200, 90, 90]], Window01: [[80, 20, 40, 40]] };
      const mixed = drawn['panel.cfg'];
      const alone = drawn['ours_only.cfg'];
      for (const w of ['Window00', 'Window01']) {
        for (const r of ours[w]) {
          assert.equal(firstDifference(region(mixed[w], ...r), region(alone[w], ...r)), null, `${w} ${r}`);
        }
        for (const r of others[w]) {
          assert.notEqual(firstDifference(region(mixed[w], ...r), region(alone[w], ...r)), null, `${w} ${r}: seen`);
        }
      }
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
