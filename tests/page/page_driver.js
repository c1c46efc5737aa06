// What the page tests share: the page opened in headless Chromium, its canvas read back, files
// opened as a user opens them.
'use strict';
const fs = require('fs');
const os = require('os');
const { execFileSync } = require('child_process');
const path = require('path');
const { openPage } = require('./chromium.js');

const PAGE = process.env.PANEL_PAGE;

// What the canvas shows, as RGBA bytes.
async function canvasPicture(page) {
  const { width, height, base64 } = await page.$eval('#panel', (c) => {
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: c.width, height: c.height, base64: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(base64, 'base64') };
}

// The page opened for `body(page, opened)`, closed whatever it does.
async function withPage(body) {
  const opened = await openPage(PAGE);
  try {
    await body(opened.page, opened);
  } finally {
    await opened.close();
  }
}

// A panel file written for the test and opened as a user opens one; resolves once the page has
// taken it, with what the error line then says.
async function openFile(page, name, text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-files-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  try {
    const before = await page.$eval('body', (b) => Number(b.dataset.opened));
    await (await page.$('#panel-file')).uploadFile(file);
    await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, { timeout: 60000 },
      before);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return page.$eval('#error', (e) => e.textContent);
}

// A 24-bit bottom-up bitmap of `width` x `height` whose pixel (x, y) is colour(x, y) = [r, g, b].
function bitmap(width, height, colour) {
  const stride = (width * 3 + 3) & ~3;
  const bytes = Buffer.alloc(54 + stride * height);
  bytes.write('BM', 0, 'latin1');
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(54, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  bytes.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = colour(x, y);
      const at = 54 + (height - 1 - y) * stride + x * 3;
      bytes[at] = b;
      bytes[at + 1] = g;
      bytes[at + 2] = r;
    }
  }
  return bytes;
}

// The pixels of a 24-bit bottom-up bitmap as bitmap() writes it and the art generator does, opaque.
function decodeBmp(bytes) {
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const stride = (width * 3 + 3) & ~3;
  const offset = bytes.readUInt32LE(10);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = offset + (height - 1 - y) * stride + x * 3;
      rgba.set([bytes[at + 2], bytes[at + 1], bytes[at], 255], (y * width + x) * 4);
    }
  }
  return { width, height, rgba };
}

// Files written for the test: { 'name': text or bytes, 'name': { sparse: bytes } }.
function writeFolder(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-folder-'));
  for (const [name, content] of Object.entries(files)) {
    const file = path.join(folder, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    if (content.sparse !== undefined) {
      fs.writeFileSync(file, '');
      fs.truncateSync(file, content.sparse);
    } else {
      fs.writeFileSync(file, content);
    }
  }
  return folder;
}

// Opens files through one of the page's inputs as a user picks them; resolves with the error
// line once the page has taken them.
async function pick(page, input, paths) {
  const before = await page.$eval('body', (b) => Number(b.dataset.opened));
  await (await page.$(input)).uploadFile(...paths);
  await page.waitForFunction((n) => Number(document.body.dataset.opened) > n, { timeout: 60000 },
    before);
  return page.$eval('#error', (e) => e.textContent);
}

// Downloads go into a folder of the test's; resolves with the file's name and path once saved.
async function downloads(page) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-downloads-'));
  const cdp = await page.browser().target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
    eventsEnabled: true });
  const names = new Map();
  const next = () => new Promise((resolve, reject) => {
    const begin = (e) => names.set(e.guid, e.suggestedFilename);
    const progress = (e) => {
      if (e.state === 'inProgress') return;
      cdp.off('Browser.downloadWillBegin', begin);
      cdp.off('Browser.downloadProgress', progress);
      if (e.state !== 'completed') reject(new Error(`download ${e.state}`));
      const name = names.get(e.guid);
      resolve({ name, file: path.join(folder, name) });
    };
    cdp.on('Browser.downloadWillBegin', begin);
    cdp.on('Browser.downloadProgress', progress);
  });
  return { next, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

// The pixels of a picture's rectangle, as a picture of their own.
function region(picture, x, y, width, height) {
  const rgba = Buffer.alloc(width * height * 4);
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * picture.width + x) * 4;
    picture.rgba.copy(rgba, row * width * 4, from, from + width * 4);
  }
  return { width, height, rgba };
}

// Whether the page has laid itself out for the window of now (and, given, at zoom `zoom`: '2',
// '1/3', 'fit'), by the page's own signal.
const laidOut = (page, zoom) => page.waitForFunction((z) => {
  const root = document.documentElement;
  const done = document.body.dataset.laidOut || '';
  return done.startsWith(root.clientWidth + 'x' + root.clientHeight + ' zoom ') && (z === null || done.endsWith(' zoom ' + z));
}, { timeout: 30000 }, zoom === undefined ? null : String(zoom));
// A zoom from the page's list, once the page has laid itself out at it.
async function zoomTo(page, zoom) {
  await page.select('#zoom', String(zoom));
  await laidOut(page, zoom);
}
// The window's size, once the page has laid itself out in it.
async function viewport(page, width, height) {
  await page.setViewport({ width, height });
  await laidOut(page);
}

// The viewport point of the middle of a panel pixel at the page's zoom, the page scrolled to its
// top.
async function panelAt(page, x, y) {
  await page.evaluate(() => window.scrollTo(0, 0));
  const box = await (await page.$('#panel')).boundingBox();
  const name = await page.$eval('#zoom', (s) => s.value);
  const zoom = name === 'fit' ? box.width / await page.evaluate(() => Module._panel_width())
    : name.includes('/') ? 1 / Number(name.slice(2)) : Number(name);
  return [box.x + (x + 0.5) * zoom, box.y + (y + 0.5) * zoom];
}

// The frames the page draws in two seconds from now, beside the display's frames in that time:
// resolves with { frames, ticks, seconds }.
const framesBesideDisplay = (page) => page.evaluate(() => new Promise((done) => {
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

// What an engine function that hands over JSON (`name`, as '_panel_controls') returns.
const engineJson = (page, name) =>
  page.evaluate((f) => JSON.parse(Module.UTF8ToString(Module[f]())), name);

// How to run the 32-bit Linux host here, or why it cannot run.
function panelHost() {
  const host = process.env.PANEL_HOST;
  if (!host || !fs.existsSync(host)) return { skip: `${host || 'PANEL_HOST'} is absent: make builds it` };
  try {
    execFileSync(process.env.RUNS_I386, { encoding: 'utf8' });
    return { run: [path.resolve(host)] };
  } catch (e) {
    const why = String(e.stdout || '').trim().replace(/^no: /, '');
    try {
      execFileSync('sh', ['-c', 'command -v qemu-i386-static'], { stdio: 'ignore' });
      return { run: ['qemu-i386-static', path.resolve(host)] };
    } catch (ignored) {
      return { skip: `${why}, and there is no qemu-i386-static to run the 32-bit panel_host` };
    }
  }
}
module.exports = { PAGE, engineJson, framesBesideDisplay, laidOut, panelAt, region, bitmap, decodeBmp, canvasPicture,
  downloads, openFile, panelHost, pick, viewport, withPage, writeFolder, zoomTo };
