// The page, the last of its scripts: it starts the others, ties them together and holds what they
// share: the panel shown and its opening, the zoom, and whether the panel runs. It hands the
// engine (panel_engine.cpp) the user's input and shows what the engine returns; every rule of
// drawing, clicking and sending lives in the engine. A trap inside the engine may leave its memory
// in any state, so the page then starts a new one (panel_instance.js) and gives it what the user
// had set.
(function () {
  'use strict';
  // The engine (panel_instance.js): engine() its calls, or null while one is being made.
  const { EngineTrap } = PanelInstance;
  const instance = PanelInstance.make();
  const engine = instance.calls;
  const live = instance.live;
  async function newEngine() {
    await instance.renew();
    drawing.forget();
  }

  const $ = (id) => document.getElementById(id);
  const canvas = $('panel');
  const overlay = $('overlay');
  const { ZOOMS, nameOf: zoomName, partsOf: zoomParts } = PanelZoom;
  const { fileName } = PanelAddress;
  let zoom = ZOOMS.get($('zoom').value);
  let fitting = false;  // the zoom is the largest at which the panel fits the window
  let running = true;
  let stopped = true;

  function showError(text) {
    $('error').textContent = text;
  }
  // What the panel shown was opened past, each with its line, as the hosts print them.
  function showNotes(notes) {
    $('notes').hidden = notes.length === 0;
    $('notes-head').textContent = notes.length + (notes.length === 1 ? ' note' : ' notes') +
      ': the panel is drawn past ' + (notes.length === 1 ? 'it' : 'them');
    const list = $('notes-list');
    list.textContent = '';
    for (const note of notes) list.appendChild(document.createElement('li')).textContent = note;
  }
  // A stopped panel is shown as such: dimmed, marked, and deaf to clicks.
  function setStopped(value) {
    stopped = value;
    if (stopped) clickAreas.take(null);  // a stopped panel takes no click
    $('stage').classList.toggle('stopped', stopped);
    $('stopped').hidden = !stopped;
  }

  // What went wrong, on the page: a trap stops the panel until another is opened (on a new
  // engine); an error of the page's own script is shown and the page goes on.
  function fault(e) {
    if (e instanceof EngineTrap || instance.broken()) {
      setStopped(true);
      showError('the panel stopped: ' + e.message + '; open a panel file or the sample to start again');
    } else {
      showError('the page met an error and goes on: ' + (e && e.message ? e.message : String(e)));
    }
  }
  const handled = (f) => (...args) => {
    try {
      return f(...args);
    } catch (e) {
      fault(e);
      return undefined;
    }
  };

  // What the user set, given to each new panel.
  function restore() {
    engine().panel_responses($('responses').checked ? 1 : 0);
    for (const s of sliders) s.send();
    results.restore(engine());
  }

  // Opens through `load` (=> the error text, or a promise of it) on a working engine; one at a
  // time, in order.
  let opening = Promise.resolve();
  let opens = 0;
  // The panel shown: its file's name, how to open it again (Reset), its bytes as last read (null
  // for the sample), its windows and the one shown.
  let current = { name: 'sample_panel.cfg', sample: true, load: null, text: null, windows: [], window: '' };
  let lastRead = null;  // the bytes of the panel file the last load read
  // `fresh` asks for a new engine. Within one engine the modules keep their own state from panel
  // to panel (a fire handle pulled stays latched); only a new engine loads them afresh.
  function open(load, shown, then = () => {}, fresh = false) {
    opening = opening.then(async () => {
      try {
        if (instance.due(fresh)) await newEngine();
        lastRead = null;
        const problem = await load();
        showError(problem);
        setStopped(engine().panel_running() === 0);
        const windows = JSON.parse(engine().panel_windows());
        showNotes(JSON.parse(engine().panel_notes()));
        if (problem !== '' && !stopped) {  // refused: the panel before goes on
          windowPicker.show(current.windows, current.window);
          return;
        }
        current = { ...shown, load, text: lastRead, windows: windows.windows, window: windows.open };
        windowPicker.show(current.windows, current.window);
        if (windows.missing !== '') {
          $('address-note').textContent = 'The address names a window ' + current.name + ' has not: ' +
            windows.missing + '; ' + windows.open + ' is shown.';
        }
        restore();  // a new panel has a session of its own
        clickAreas.take(stopped ? null : engine());
        $('panel-name').value = current.name;
        controls.showOf(JSON.parse(engine().panel_modules()));
        resize();
        writeAddress();
        layout.opened();
        kept.opened(fileName(current.name), { restored: current.restored || null, again: current.again === true });
        await picked.opened();
        if (!stopped) then();
      } catch (e) {
        fault(e);
      } finally {
        document.body.dataset.opened = String(++opens);
      }
    });
    return opening;
  }
  const SAMPLE = { name: 'sample_panel.cfg', sample: true };
  const openSample = (then, fresh, window = addressWindow(null)) =>
    open(() => engine().panel_open_sample(window), SAMPLE, then, fresh);
  // Another window of the panel shown, from its file as laid out: each window keeps its layout.
  function openWindow(section) {
    if (current.sample) return openSample(undefined, false, section);
    const laid = live() && !stopped ? engine().layout.text() : { error: 'stopped' };
    const text = laid.error === undefined ? laid.file : current.text;
    return open(loading.load(current.name, text.length, async () => text, current.files, section),
      { ...current, again: true });
  }
  const windowPicker = panelWindows($('window'), handled((section) => openWindow(section)));

  function resize() {
    fitStage();
    drawing.sized();
    if (fitting) zoom = fitZoom();
    engine().panel_set_zoom(...zoomParts(zoom));
    canvas.width = overlay.width = engine().panel_picture_width();
    canvas.height = overlay.height = engine().panel_picture_height();
    clickAreas.draw();
    showPaused();
    showLaidOut();
  }
  // The page's own signal that it has laid itself out for the window and zoom of now (tests wait
  // for it): "1400x1000 zoom 2".
  function showLaidOut() {
    const root = document.documentElement;
    document.body.dataset.laidOut = root.clientWidth + 'x' + root.clientHeight + ' zoom ' + (fitting ? 'fit' : zoomName(zoom));
  }
  // Paused, the last picture again (at a new zoom, or laid out anew): no frame runs.
  function showPaused() {
    if (running || stopped) return;
    const pixels = engine().panel_picture();
    if (pixels !== 0) drawing.putWhole(pixels);
    frameNumber.value = engine().panel_frame_number();
  }

  // After a press, by the mouse or the keyboard: what it sent, and whether it stopped the panel.
  function pressed() {
    addEvents();
    if (engine().panel_running() === 0) {
      setStopped(true);
      showError(engine().panel_error());
    }
    clickAreas.update();
  }
  const clickAreas = panelAreas({ canvas, overlay, label: $('area-label'), stage: $('stage'),
    showAll: $('show-areas'), zoom: () => zoom, point: (e) => point(e), engine: () => (live() && !stopped ? engine() : null),
    pressed, handled });

  // The events sent (panel_log.js).
  const eventLog = PanelLog.start({ handled });
  function addEvents() {
    if (engine().panel_events_waiting() === 0) return;
    const events = JSON.parse(engine().panel_take_events());
    eventLog.add(events);
    results.sent(events);
  }
  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    // The download has taken the bytes by the next task.
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
  }
  // A file name from the panel's: its letters, digits, '_' and '-' kept.
  const baseName = () => fileName(current.name).replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_-]+/g, '_') || 'panel';
  $('log-export').addEventListener('click', handled(() => {
    download(baseName() + '_events.txt', new Blob([eventLog.asText(current.name)], { type: 'text/plain' }));
  }));
  $('save-png').addEventListener('click', handled(() => {
    const name = baseName() + '_frame' + $('frame').value + '.png';
    canvas.toBlob(handled((blob) => download(name, blob)), 'image/png');
  }));

  // The picture on the canvas (panel_picture.js).
  const drawing = PanelPicture.start({ canvas, bytes: () => instance.bytes() });

  const frameNumber = $('frame');
  function frame() {
    if (stopped || !live()) return;
    const pixels = engine().panel_frame();
    if (pixels === 0) {
      setStopped(true);
      showError(engine().panel_error());
      return;
    }
    drawing.put(pixels, engine().panel_changed());
    frameNumber.value = engine().panel_frame_number();
    addEvents();
    for (const s of sliders) s.show();
    clickAreas.update();
  }

  // Whatever a frame meets, the next one is asked for. Values the frames moved reach the address
  // a few times a second: a browser refuses an address changed at every frame.
  let ticks = 0;
  function loop() {
    requestAnimationFrame(loop);
    if (running) handled(frame)();
    if (addressMoved && ++ticks % 30 === 0) handled(writeAddress)();
  }

  // The view in the address after '#' (panel_address.js).
  let addressMoved = false;
  let addressRead = false;  // not written over before the address the page opened with is read
  function writeAddress() {
    addressMoved = false;
    if (!addressRead) return;
    const text = PanelAddress.written({ panel: current.sample ? null : fileName(current.name),
      window: current.windows.length > 1 ? current.window : null, zoom: fitting ? 'fit' : zoomName(zoom),
      values: sliders.filter((s) => s.value() !== 0).map((s) => [s.token, s.value()]) });
    if (location.hash !== text) history.replaceState(null, '', text);
  }
  const addressView = () => PanelAddress.view($('address-note'), (token) => sliders.some((s) => s.token === token));
  // The window the address names for the panel file `panel` (null: the sample), or '' for none.
  let fromAddress = { panel: null, window: '' };
  const addressWindow = (panel) => (fromAddress.panel === panel ? fromAddress.window : '');
  const shownInAddress = () => (current.sample ? null : fileName(current.name));
  function useView(view) {
    if (view.panel !== undefined) fromAddress = { panel: view.panel, window: view.window || '' };
    if (view.zoom !== undefined) {
      fitting = view.zoom === 'fit';
      if (!fitting) zoom = view.zoom;
      $('zoom').value = fitting ? 'fit' : zoomName(view.zoom);
    }
    for (const s of sliders) s.set(view.values.has(s.token) ? view.values.get(s.token) : 0);
    if (view.panel !== undefined && view.panel !== null && view.panel !== fileName(current.name)) {
      $('address-note').textContent = 'This address shows the panel file ' + view.panel +
        ': open it here to see it (its values are set).';
    }
  }
  window.addEventListener('hashchange', handled(() => {
    const view = addressView();
    if (view === null) return;
    useView(view);
    const wanted = addressWindow(shownInAddress());
    if (view.panel === null && !current.sample) openSample();
    else if (view.panel === shownInAddress() && wanted !== '' &&
      wanted.toLowerCase() !== current.window.toLowerCase()) openWindow(wanted);
    else if (live()) resize();
  }));

  // Every token 0 and the panel opened again on a new engine: its gauges as they load, where
  // the user laid them out.
  const reset = () => {
    for (const s of sliders) s.set(0);
    const laid = layout.laidOut();
    const shown = laid === null ? { ...current, again: true }
      : { ...current, again: true, load: loading.load(current.name, laid.length, async () => laid, current.files || new Map(), current.window, current.sample) };
    return open(shown.load, shown, undefined, true);
  };
  // The README's picture (gauges/build_facts.cmake's GAUGE_COCKPIT_LIT): the sample, the values the
  // gauges' facts give it, a frame, the two clicks at panel points, and a frame to show them.
  function cockpit() {
    for (const s of sliders) s.set(0);
    for (const [token, v] of readmeState.values) sliders.find((s) => s.token === token).set(v);
    return openSample(() => {
      frame();
      for (const [x, y] of readmeState.clicks) {
        engine().panel_press(x, y);
        engine().panel_release();
      }
      addEvents();
      frame();
    }, true);
  }
  $('reset').addEventListener('click', () => reset());
  $('cockpit').addEventListener('click', handled(() => {
    if (kept.mayLeave('Show the README picture\'s state, on the sample panel')) cockpit();
  }));

  // The simulator's controls (panel_controls.js).
  const controls = PanelControls.start({
    engine: () => (live() ? engine() : null),
    changed: () => writeAddress(),
    moved() {
      addressMoved = true;
    },
    handled,
  });
  const { sliders } = controls;
  // The simulator's results queued (panel_results.js).
  const results = PanelResults.start({ engine: () => (live() ? engine() : null), handled });

  // The panel point under the pointer, at any zoom: from the pointer's own position, fractions
  // of a screen pixel and all (below 1x a screen pixel covers several panel points).
  const point = (e) => {
    const box = canvas.getBoundingClientRect();
    const [up, down] = zoomParts(zoom);
    return [Math.floor((e.clientX - box.left) * down / up), Math.floor((e.clientY - box.top) * down / up)];
  };
  canvas.addEventListener('pointerdown', handled((e) => {
    if (e.button !== 0 || stopped || !live()) return;
    canvas.setPointerCapture(e.pointerId);
    engine().panel_press(...point(e));
    pressed();
  }));
  const release = handled(() => {
    if (live()) engine().panel_release();
  });
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointermove', handled((e) => {
    canvas.style.cursor = live() && !stopped ? engine().panel_cursor(...point(e)) : 'default';
  }));

  $('zoom').addEventListener('change', handled(() => {
    fitting = $('zoom').value === 'fit';
    if (!fitting) zoom = ZOOMS.get($('zoom').value);
    if (live()) resize();
    writeAddress();
  }));

  // The stage's height and the zoom that fits it (panel_stage.js).
  const stageBox = PanelStage.start($('stage'));
  const fitStage = stageBox.fit;
  const fitZoom = () => stageBox.zoomFor(engine().panel_width(), engine().panel_height());
  const refit = handled(() => {
    fitStage();
    if (fitting && live() && fitZoom() !== zoom) resize();
    showLaidOut();
  });
  stageBox.watch(refit);
  $('show-areas').addEventListener('change', handled(() => {
    $('areas-key').hidden = !$('show-areas').checked;
    clickAreas.draw();
  }));
  $('responses').addEventListener('change', handled(() => {
    if (live()) engine().panel_responses($('responses').checked ? 1 : 0);
  }));
  $('pause').addEventListener('click', handled(() => {
    running = !running;
    $('pause').setAttribute('aria-pressed', String(!running));
    $('pause').textContent = running ? 'Pause' : 'Run';
    $('step').disabled = running;
  }));
  $('step').addEventListener('click', handled(frame));
  $('sample').addEventListener('click', handled(() => {
    if (kept.mayLeave('Open the sample panel')) openSample();
  }));

  // The panel files read into the engine (panel_load.js).
  let mostBytes = 0;
  const loading = PanelLoad.start({
    instance,
    mostBytes: () => mostBytes,
    read: (bytes) => (lastRead = bytes),
  });
  const { pathOf } = PanelPicks;
  // Opens the panel file among `list` with the bitmaps it names; a panel file too long is refused
  // by its size, never read, and so is a bitmap too large for a background. A pick refused
  // (PanelPicks says why) opens nothing: the panel before runs on. `handles`, where the browser
  // gives them, are the files' own (panel_handle.js); `again` opens the files shown read anew, in
  // the window shown, without asking first about a layout not saved. => once opened.
  async function openFiles(list, from, handles = [], again = false) {
    const files = Array.from(list || []);
    if (files.length === 0 && from === 'file') return opening;  // nothing chosen
    const why = await PanelPicks.refusal(files, from, loading.fileOf);
    if (why !== '') {
      opening = opening.then(() => {
        showError(why);
        document.body.dataset.opened = String(++opens);
      });
      return opening;
    }
    const panel = loading.fileOf(files);
    const name = pathOf(panel);
    if (!again && !kept.mayLeave('Open ' + name)) return opening;
    const byPath = new Map(files.map((f) => [pathOf(f), f]));
    const read = async () => new Uint8Array(await panel.arrayBuffer());
    // The panel file's handle first.
    const own = handles.filter((h, i) => files[i] === panel).concat(handles.filter((h, i) => files[i] !== panel));
    return open(loading.load(name, panel.size, read, byPath, again ? current.window : addressWindow(fileName(name))),
      { name, sample: false, files: byPath, handles: own });
  }
  // Choosing the same file again opens it again: the inputs forget their choice.
  for (const [id, from] of [['panel-file', 'file'], ['panel-folder', 'folder']]) {
    $(id).addEventListener('change', handled((e) => {
      const files = Array.from(e.target.files);
      e.target.value = '';
      openFiles(files, from);
    }));
  }
  const stage = $('stage');
  stage.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', handled((e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    const files = Array.from(e.dataTransfer.files);
    const handles = picked.dropped(e.dataTransfer);
    if (handles === null) return openFiles(files, 'drop');
    return handles.then(handled(async (held) => (held === null ? openFiles(files, 'drop')
      : openFiles(await Promise.all(held.map((h) => h.getFile())), 'drop', held))));
  }));
  // The layout mode (panel_layout.js), on the panel shown.
  const layout = PanelLayout.start({
    engine: () => (live() && !stopped ? engine() : null),
    zoom: () => zoom,
    point: (e) => point(e),
    fileName: () => fileName(current.name),
    changed() {
      clickAreas.take(live() && !stopped ? engine() : null);
      controls.showOf(JSON.parse(engine().panel_modules()));
      showPaused();
      kept.changed();
    },
    async save(bytes) {
      const saved = await picked.save(bytes);
      if (saved.done) kept.saved(bytes);
      return saved.text;
    },
    handled,
  });
  // The layouts kept in the browser's storage (panel_kept.js).
  const kept = PanelKept.start({
    written: () => layout.written(),
    changes: () => (live() && !stopped ? engine().layout.undos() : 0),
    // Over the panel file of the same name, as opened with its bitmaps and handles, in the window
    // it was laid out in.
    restore(entry, bytes) {
      const same = fileName(current.name) === entry.name && !current.sample;
      const name = same ? current.name : entry.name;
      const files = same ? current.files : new Map();
      return open(loading.load(name, bytes.length, async () => bytes, files, entry.window || ''),
        { name, sample: false, files, handles: same ? current.handles : [], restored: entry });
    },
    window: () => current.window,
    handled,
  });
  // The files picked, where the browser gives the page their handles (panel_handle.js).
  const picked = PanelHandle.start({
    shown: () => current,
    pick: (files, handles) => openFiles(files, 'file', handles),
    // The view kept: the zoom and values are the page's, the window the one shown, the part of the
    // panel in view the stage's.
    async open(files, handles) {
      const [left, top] = [stage.scrollLeft, stage.scrollTop];
      await openFiles(files, 'file', handles, true);
      stage.scrollLeft = left;
      stage.scrollTop = top;
    },
    download,
    handled,
  });

  window.addEventListener('error', (e) => fault(e.error || e));
  window.addEventListener('unhandledrejection', (e) => fault(e.reason));

  let readmeState = { values: [], clicks: [] };  // from the gauges' facts
  newEngine().then(() => {
    mostBytes = engine().panel_most_bytes();
    $('version').textContent = engine().panel_version();
    readmeState = JSON.parse(engine().panel_readme_state());
    controls.build(JSON.parse(engine().panel_controls()));
    const view = addressView();
    if (view !== null) useView(view);
    addressRead = true;
    return openSample();
  }).then(() => {
    $('page').hidden = false;
    refit();
    document.body.dataset.ready = 'true';
    requestAnimationFrame(loop);
  }, (e) => {
    $('page').hidden = false;  // where the error is shown
    fault(e);
  });
})();
