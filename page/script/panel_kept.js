// Nothing laid out is lost: the layout of each panel file shown is kept in the browser's own
// storage as it changes, until it is saved, and offered back when the page opens again or the
// same file is opened again; leaving the page, or opening another panel, with changes not saved
// asks first. The page (panel_page.js) starts it and tells it what is shown and when it changes.
const PanelKept = (function () {
  'use strict';
  // One entry a file name: { name, text (its bytes as a binary string), window (the section
  // shown), changes, time }.
  const PREFIX = 'panel-layout:';
  // The oldest go past this many: the storage of a page is a few megabytes.
  const MOST_KEPT = 8;

  const asText = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  };
  const asBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  const same = (a, b) => a !== null && b !== null && a.length === b.length && a.every((v, i) => v === b[i]);
  const clock = (time) => {
    const t = new Date(time);
    return String(t.getHours()).padStart(2, '0') + ':' + String(t.getMinutes()).padStart(2, '0');
  };
  const counted = (n) => n + (n === 1 ? ' change' : ' changes');

  // Every entry kept, the latest first; one that does not read is dropped.
  function entries() {
    const all = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(PREFIX)) continue;
      try {
        const e = JSON.parse(localStorage.getItem(key));
        if (typeof e.name === 'string' && typeof e.text === 'string' && Number.isInteger(e.changes) &&
            Number.isFinite(e.time) && (e.window === undefined || typeof e.window === 'string')) all.push(e);
      } catch (error) {
        // Not ours to read: left as it is.
      }
    }
    return all.sort((a, b) => b.time - a.time);
  }

  // `shell`: written() the whole file as laid out now (or null), changes() the edits undo can take
  // back, window() the section shown, restore(entry, bytes) opens a kept layout, handled(f) as the
  // page has it.
  function start(shell) {
    const $ = (id) => document.getElementById(id);
    // What is shown: its file's name, the bytes it was opened or last saved with (null for a
    // layout restored and not saved since: the file on disk is not these), the changes it carries
    // from before it was restored or opened again, and the changes counted at the last edit.
    let shown = null;
    let pending = null;  // the entry to write, or { name, remove: true }
    let writes = 0;

    function say(text) {
      $('kept-note').textContent = text;
    }
    function changesNow() {
      const bytes = shell.written();
      if (shown === null || bytes === null) return null;
      const unsaved = shown.baseline === null || !same(bytes, shown.baseline);
      return { bytes, unsaved, changes: Math.abs(shown.base + shell.changes()) };
    }

    function write() {
      if (pending === null) return;
      const entry = pending;
      pending = null;
      const key = PREFIX + entry.name;
      try {
        if (entry.remove) {
          localStorage.removeItem(key);
        } else {
          localStorage.setItem(key, JSON.stringify(entry));
          for (const old of entries().slice(MOST_KEPT)) localStorage.removeItem(PREFIX + old.name);
        }
        say('');
      } catch (e) {
        say('The layout of ' + entry.name + ' cannot be kept in this browser\'s storage (' + e.message +
          '): save the panel file to keep it.');
      }
      document.body.dataset.kept = String(++writes);
      offer();
    }
    // Written once a frame at most: a drag changes the layout at every move.
    let asked = false;
    function later() {
      if (asked) return;
      asked = true;
      requestAnimationFrame(shell.handled(() => {
        asked = false;
        write();
      }));
    }

    // A button for each layout kept, except one that is exactly the layout shown now.
    function offer() {
      const list = $('kept');
      list.textContent = '';
      const now = changesNow();
      for (const e of entries()) {
        if (shown !== null && e.name === shown.name && now !== null && now.unsaved && asText(now.bytes) === e.text) continue;
        const item = document.createElement('li');
        const restore = document.createElement('button');
        restore.type = 'button';
        restore.className = 'kept-restore';
        restore.textContent = 'restore the layout of ' + e.name + ': ' + counted(e.changes) + ', ' + clock(e.time);
        restore.addEventListener('click', shell.handled(() => {
          if (mayLeave('Restore the layout of ' + e.name + ' kept at ' + clock(e.time))) shell.restore(e, asBytes(e.text));
        }));
        const forget = document.createElement('button');
        forget.type = 'button';
        forget.textContent = 'Forget it';
        forget.addEventListener('click', shell.handled(() => {
          localStorage.removeItem(PREFIX + e.name);
          offer();
        }));
        item.append(restore, ' ', forget);
        list.append(item);
      }
      $('kept-box').hidden = list.childElementCount === 0;
    }

    // After every edit: the layout kept while it differs from the file, and forgotten once it is
    // the file again.
    function changed() {
      const now = changesNow();
      if (now === null) return;
      shown.count = now.changes;
      pending = now.unsaved
        ? { name: shown.name, text: asText(now.bytes), window: shell.window(), changes: now.changes, time: Date.now() }
        : { name: shown.name, remove: true };
      later();
    }
    // Whether what the user is about to do (`what`, as a question) may go on: asked only when the
    // layout shown has changes not saved.
    function mayLeave(what) {
      const now = changesNow();
      if (now === null || !now.unsaved) return true;
      write();
      return window.confirm('The layout of ' + shown.name + ' has ' + counted(now.changes) +
        ' not saved; this browser keeps them, to restore. ' + what + '?');
    }

    window.addEventListener('beforeunload', (e) => {
      const now = changesNow();
      write();
      if (now === null || !now.unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });
    window.addEventListener('pagehide', write);

    return {
      // A panel shown, `name` its file's: opened as it is on disk, or `restored` from an entry,
      // or opened `again` as laid out (Reset, another window), which changes nothing of what is
      // saved and starts an undo history of its own.
      opened(name, { restored = null, again = false } = {}) {
        write();
        if (again && shown !== null && shown.name === name) {
          shown.base = shown.count;
          changed();
        } else if (restored !== null) {
          shown = { name, baseline: null, base: restored.changes, count: restored.changes };
          changed();
        } else {
          shown = { name, baseline: shell.written(), base: 0, count: 0 };
        }
        offer();
      },
      changed,
      // The file as laid out is on disk or downloaded: nothing to keep.
      saved(bytes) {
        shown.baseline = bytes;
        shown.base = -shell.changes();
        changed();
      },
      mayLeave,
    };
  }

  return { start };
})();
