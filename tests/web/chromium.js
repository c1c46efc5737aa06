// Debian's Chromium, headless, through puppeteer-core: never a downloaded browser, a new empty
// profile each time, and every request that is not the page's own file refused and counted.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

async function openPage(file) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-page-profile-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true,
    userDataDir: profile });
  const page = await browser.newPage();
  const consoleErrors = [];
  const networkRequests = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  await page.setRequestInterception(true);
  const url = 'file://' + path.resolve(file);
  page.on('request', (r) => {
    if (r.url() === url || r.url().startsWith('data:')) return r.continue();
    networkRequests.push(r.url());
    return r.abort();
  });
  await page.setViewport({ width: 1800, height: 1400 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, consoleErrors, networkRequests, close };
}

module.exports = { openPage };
