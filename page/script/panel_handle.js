// The files picked, where the browser lets the page hold them (the File System Access API: a
// file dropped on the panel, or picked by "Open to watch or save in place"): the panel file is
// saved in place, after asking, and watched, opened again whenever it changes on disk. Elsewhere
// the panel file is saved by a download under the name it was opened with. The page
// (panel_page.js) starts it.
const PanelHandle = (function () {
  'use strict';
  // How often a watched file is read again.
  const POLL_MS = 500;

  const stamp = (file) => file.size + ':' + file.lastModified;
  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  // `shell`: shown() the panel shown, as open() took it ({ name, handles: [handle] with the panel
  // file's first, or none }); pick(files, handles) opens files the user picked, as the page opens
  // files; open(files, handles) opens the files shown again, read anew, keeping the view and the
  // values (=> a promise); download(name, blob), handled(f) as the page has them.
  function start(shell) {
    const $ = (id) => document.getElementById(id);
    const watch = $('watch');
    let reopened = 0;
    // What the panel shown was read as: each file's stamp, and the panel file's bytes.
    let seen = null;

    const writable = (handle) => handle !== undefined && typeof handle.createWritable === 'function';
    function say(text) {
      $('watch-state').textContent = text;
    }

    // Files with the handles they came from, as [{ file, handle }].
    async function read(handles) {
      return Promise.all(handles.map(async (handle) => ({ file: await handle.getFile(), handle })));
    }
    async function remember(handles) {
      const files = await read(handles);
      seen = { stamps: files.map((f) => stamp(f.file)),
        bytes: new Uint8Array(await files[0].file.arrayBuffer()) };
    }

    // After every panel opened: Watch offered only where its files can be read again.
    async function opened() {
      const handles = shell.shown().handles || [];
      watch.disabled = handles.length === 0;
      if (handles.length === 0) {
        watch.checked = false;
        seen = null;
        say('');
        return;
      }
      await remember(handles);
      say(watch.checked ? 'Watching ' + handles[0].name + '.' : '');
    }

    // The files shown, read again: opened again when any changed, the panel file by its bytes.
    let polling = false;
    async function poll() {
      const handles = shell.shown().handles || [];
      if (!watch.checked || handles.length === 0 || seen === null || polling) return;
      polling = true;
      try {
        const files = await read(handles);
        const stamps = files.map((f) => stamp(f.file));
        if (stamps.every((s, i) => s === seen.stamps[i])) return;
        const bytes = new Uint8Array(await files[0].file.arrayBuffer());
        const others = stamps.slice(1).some((s, i) => s !== seen.stamps[i + 1]);
        seen.stamps = stamps;
        if (!others && same(bytes, seen.bytes)) return;
        seen.bytes = bytes;
        await shell.open(files.map((f) => f.file), handles);
        say('Watching ' + handles[0].name + ': opened again at ' + new Date().toLocaleTimeString() + '.');
        document.body.dataset.reopened = String(++reopened);
      } catch (e) {
        watch.checked = false;
        say(handles[0].name + ' can no longer be read (' + e.message + '): watching stopped.');
      } finally {
        polling = false;
      }
    }
    setInterval(shell.handled(poll), POLL_MS);
    watch.addEventListener('change', shell.handled(async () => {
      const handles = shell.shown().handles || [];
      if (!watch.checked || handles.length === 0) return say('');
      await remember(handles);
      return say('Watching ' + handles[0].name + '.');
    }));

    // The handles of the files dropped, asked for in the drop's own event (the list goes with it):
    // null where the browser gives none, else a promise of them, or of null when one is no file
    // (a folder: the page's own picks say what it does with one).
    function dropped(transfer) {
      const items = Array.from(transfer.items || []).filter((i) => i.kind === 'file');
      if (items.length === 0 || typeof items[0].getAsFileSystemHandle !== 'function') return null;
      return Promise.all(items.map((i) => i.getAsFileSystemHandle()))
        .then((handles) => (handles.every((h) => h !== null && h.kind === 'file') ? handles : null));
    }
    // Picked by the browser's own file picker, where it has one that gives handles.
    const pick = $('pick-file');
    pick.hidden = typeof window.showOpenFilePicker !== 'function';
    pick.addEventListener('click', shell.handled(async () => {
      let handles;
      try {
        handles = await window.showOpenFilePicker({ multiple: true });
      } catch (e) {
        if (e.name === 'AbortError') return;  // no file chosen
        throw e;
      }
      const files = await read(handles);
      shell.pick(files.map((f) => f.file), handles);
    }));

    // The whole file as laid out onto the disk, in place where the page holds the file and the
    // user agrees, else downloaded; => { done: whether it was, text: what to say }.
    async function save(bytes) {
      const shown = shell.shown();
      const name = shown.name.slice(shown.name.lastIndexOf('/') + 1);
      const handle = (shown.handles || [])[0];
      if (!writable(handle)) {
        shell.download(name, new Blob([bytes], { type: 'text/plain' }));
        return { done: true, text: name + ' is downloaded as laid out.' };
      }
      if (!window.confirm('Write ' + name + ' in place, over the file on disk, as laid out?')) {
        return { done: false, text: name + ' is not saved.' };
      }
      if (typeof handle.requestPermission === 'function' &&
          await handle.requestPermission({ mode: 'readwrite' }) !== 'granted') {
        return { done: false, text: name + ' is not saved: the browser did not let the page write it.' };
      }
      const out = await handle.createWritable();
      await out.write(bytes);
      await out.close();
      // Watching does not open again what was just written.
      await remember(shown.handles);
      return { done: true, text: name + ' is saved in place.' };
    }

    return { opened, dropped, save };
  }

  return { start };
})();
