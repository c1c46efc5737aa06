// Debian's Chromium, headless, through puppeteer-core: never a downloaded browser, a new empty
// profile each time, and every request that is not the page's own file refused and counted.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// ctest's time limit kills this process and every descendant with SIGKILL: no handler of ours
// runs then. So each profile gets a sweeper, a shell that is no child of ours, which waits for
// our end of its pipe to close (its fd 3: Node closes a child's stdin when the child exits, and
// the shell we start exits at once). If a "closed" line came first, it has nothing to do. If our
// end closed without one, it kills every process group whose leader runs on this profile, then
// removes the profile. It goes by the profile, not by a pid: a browser still being launched has
// no pid known yet.
const SWEEPER = `{
  read -r state || state=
  [ "$state" = closed ] && exit 0
  nl='
'
  for cmdline in /proc/[0-9]*/cmdline; do
    # Matched in the shell: a grep given the flag would itself run with it.
    case "$nl$(tr '\\0' '\\n' <"$cmdline")$nl" in
      *"$nl--user-data-dir=$1$nl"*) ;;
      *) continue ;;
    esac
    pid=\${cmdline#/proc/}
    pid=\${pid%/cmdline}
    kill -9 "-$pid" || kill -9 "$pid"
  done
  # A process just killed may still be closing a file in it.
  rm -rf "$1" || { sleep 1; rm -rf "$1"; }
} <&3 3<&- >/dev/null 2>&1 &`;

function startSweeper(profile) {
  const sweeper = spawn('sh', ['-c', SWEEPER, 'sweeper', profile],
    { detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const pipe = sweeper.stdio[3];
  pipe.on('error', () => {});  // gone already: nothing left to tell it
  sweeper.unref();
  pipe.unref();
  return pipe;
}

// A signal ends this process as the shell would report it; at that exit puppeteer kills the
// browsers it launched, and each sweeper removes its profile. Puppeteer's own handlers would let
// the tests go on with a closed browser instead.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// With { javascript: false } the page is opened with its scripts off, and not waited for.
async function openPage(file, { javascript = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-page-profile-'));
  const sweeper = startSweeper(profile);
  let browser = null;
  let closed = false;
  const close = async () => {
    if (closed) return;
    closed = true;
    try {
      if (browser !== null) await browser.close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
      sweeper.end('closed\n');
    }
  };
  try {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true,
      userDataDir: profile, handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false });
    const page = await browser.newPage();
    const consoleErrors = [];
    const networkRequests = [];
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    await page.setRequestInterception(true);
    // Encoded as Chromium reports it: a space or a non-ASCII letter in the path is escaped.
    const url = pathToFileURL(path.resolve(file)).href;
    page.on('request', (r) => {
      // A blob: URL is the page's own bytes (a download it makes), no request that leaves it.
      // The page opened again at an address of its own asks for its file, '#...' and all.
      if (r.url().replace(/#.*/s, '') === url || r.url().startsWith('data:') ||
          r.url().startsWith('blob:')) return r.continue();
      networkRequests.push(r.url());
      return r.abort();
    });
    await page.setViewport({ width: 1800, height: 1400 });
    await page.setJavaScriptEnabled(javascript);
    await page.goto(url, { waitUntil: 'load' });
    if (javascript) await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    return { page, consoleErrors, networkRequests, close };
  } catch (error) {
    // Nothing else holds the browser: left open, it would keep this process alive. The error
    // that brought us here is the one to report, not one of closing.
    await close().catch(() => {});
    throw error;
  }
}

module.exports = { openPage };
