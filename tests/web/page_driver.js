// What the page tests share: the page opened in headless Chromium, its canvas read back, files
// opened as a user opens them.
'use strict';
const fs = require('fs');
const os = require('os');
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

module.exports = { PAGE, canvasPicture, openFile, withPage };
