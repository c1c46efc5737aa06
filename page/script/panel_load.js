// A panel file and the bitmaps it names, given to the engine (panel_page.js opens them through
// it): the panel file among the files picked, and what writes their bytes into the engine's memory
// and opens the panel there.
const PanelLoad = (function () {
  'use strict';
  const { pathOf } = PanelPicks;
  // `shell`: instance, the page's engine (panel_instance.js); mostBytes() the most a panel file
  // may hold; read(bytes) is told the panel file's bytes as read, and gives them back.
  function start(shell) {
    const { instance } = shell;
    // A file's bytes as they are (read() gives them), written into the engine's memory at `at`.
    async function copyIn(name, read, at) {
      const bytes = await read();
      // The engine may have gone while the file was read: a frame trapped.
      if (instance.broken()) throw new PanelInstance.EngineTrap(new Error('the engine stopped while ' + name + ' was read'));
      instance.bytes().set(bytes, at);
    }
    // The panel file among the files opened: the only .cfg, else panel.cfg (the simulator's name),
    // else the first by name; a lone file whatever its name.
    function fileOf(files) {
      if (files.length === 1) return files[0];
      const panels = files.filter((f) => /\.(cfg|txt)$/i.test(f.name));
      panels.sort((a, b) => (pathOf(a) < pathOf(b) ? -1 : 1));
      return panels.find((f) => f.name.toLowerCase() === 'panel.cfg') || panels[0] || null;
    }
    // What opens a panel file of `size` bytes, read by `read`, with the bitmaps it names among
    // `files` (by their paths; the engine finds a name among them as Windows finds it), or the
    // sample's built into the page; on a working engine, as open() calls it.
    function load(name, size, read, files, window = '', sample = false) {
      return async () => {
        const engine = instance.calls();
        const at = engine.panel_text(size);  // which forgets the files of the opening before
        if (at !== 0) await copyIn(name, async () => shell.read(await read()), at);
        else if (size <= shell.mostBytes()) return name + ': out of memory; is the panel very large?';
        if (sample) engine.panel_offer_sample_files();
        for (const path of files.keys()) engine.panel_offer(path);
        for (const path of JSON.parse(engine.panel_wanted(name, size, window))) {
          const file = files.get(path);
          if (file === undefined) continue;  // the engine says it is missing
          const to = engine.panel_file(path, file.size);
          if (to !== 0) await copyIn(path, async () => new Uint8Array(await file.arrayBuffer()), to);
          else if (file.size <= engine.panel_most_file_bytes()) return path + ': out of memory; is the bitmap very large?';
        }
        return engine.panel_open(name, size, window);
      };
    }
    return { fileOf, load };
  }

  return { start };
})();
