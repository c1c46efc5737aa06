// The page's shell around the engine (panel_engine.cpp): it hands the engine the user's input and
// shows what the engine returns. Every rule of drawing, clicking and sending lives in the engine.
// A trap inside the engine may leave its memory in any state, so the page then starts a new one
// (PanelEngine() makes one) and gives it what the user had set.
(function () {
  'use strict';
  // The engine's functions, each marking the engine broken when it traps.
  function bind(instance) {
    const wrap = (name, result, args) => {
      const call = instance.cwrap(name, result, args);
      return (...values) => {
        try {
          return call(...values);
        } catch (e) {
          broken = true;
          throw new EngineTrap(e);
        }
      };
    };
    return {
      text: wrap('panel_text', 'number', ['number']),
      open: wrap('panel_open', 'string', ['string', 'number']),
      openSample: wrap('panel_open_sample', 'string', []),
      running: wrap('panel_running', 'number', []),
      mostBytes: wrap('panel_most_bytes', 'number', []),
      width: wrap('panel_width', 'number', []),
      height: wrap('panel_height', 'number', []),
      setZoom: wrap('panel_set_zoom', null, ['number']),
      frame: wrap('panel_frame', 'number', []),
      picture: wrap('panel_picture', 'number', []),
      error: wrap('panel_error', 'string', []),
      frameNumber: wrap('panel_frame_number', 'number', []),
      set: wrap('panel_set', null, ['number', 'number']),
      get: wrap('panel_get', 'number', ['number']),
      responses: wrap('panel_responses', null, ['number']),
      queueResult: wrap('panel_queue_result', null, ['number', 'number']),
      clearResults: wrap('panel_clear_results', null, []),
      press: wrap('panel_press', 'number', ['number', 'number']),
      release: wrap('panel_release', null, []),
      cursor: wrap('panel_cursor', 'string', ['number', 'number']),
      areas: wrap('panel_areas', 'string', []),
      controls: wrap('panel_controls', 'string', []),
      eventsWaiting: wrap('panel_events_waiting', 'number', []),
      takeEvents: wrap('panel_take_events', 'string', []),
    };
  }
  class EngineTrap extends Error {
    constructor(cause) {
      super(cause && cause.message ? cause.message : String(cause));
    }
  }
  let instance = null;
  let engine = null;
  let broken = false;
  // Past this much memory the next panel gets a new engine: a WebAssembly memory never shrinks.
  const MOST_KEPT_BYTES = 128 << 20;
  async function newEngine() {
    engine = null;
    instance = await PanelEngine();
    window.Module = instance;
    engine = bind(instance);
    broken = false;
    picture = null;
  }

  const $ = (id) => document.getElementById(id);
  const canvas = $('panel');
  const context = canvas.getContext('2d');
  const overlay = $('overlay');
  let zoom = Number($('zoom').value);
  let running = true;
  let stopped = true;
  let areas = [];
  const sliders = [];

  function showError(text) {
    $('error').textContent = text;
  }
  // A stopped panel is shown as such: dimmed, marked, and deaf to clicks.
  function setStopped(value) {
    stopped = value;
    $('stage').classList.toggle('stopped', stopped);
    $('stopped').hidden = !stopped;
  }

  // What went wrong, on the page: a trap stops the panel until another is opened (on a new
  // engine); an error of the page's own script is shown and the page goes on.
  function fault(e) {
    if (e instanceof EngineTrap || broken) {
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
    engine.responses($('responses').checked ? 1 : 0);
    for (const s of sliders) s.send();
    for (const q of queued) engine.queueResult(q.event, q.result);
  }

  // Opens through `load` (engine => error text) on a working engine; one at a time, in order.
  let opening = Promise.resolve();
  let opens = 0;
  function open(load) {
    opening = opening.then(async () => {
      try {
        if (engine === null || broken || instance.HEAPU8.length > MOST_KEPT_BYTES) await newEngine();
        const problem = load();
        showError(problem);
        setStopped(engine.running() === 0);
        if (problem !== '' && !stopped) return;  // refused: the panel before goes on
        restore();  // a new panel has a session of its own
        areas = stopped ? [] : JSON.parse(engine.areas());
        resize();
      } catch (e) {
        fault(e);
      } finally {
        document.body.dataset.opened = String(++opens);
      }
    });
    return opening;
  }
  const openSample = () => open(() => engine.openSample());

  function resize() {
    engine.setZoom(zoom);
    canvas.width = overlay.width = engine.width() * zoom;
    canvas.height = overlay.height = engine.height() * zoom;
    drawAreas();
    // Paused, the last picture again at the new zoom: no frame runs.
    if (!running && !stopped) {
      const pixels = engine.picture();
      if (pixels !== 0) context.putImageData(pictureAt(pixels), 0, 0);
      frameNumber.value = engine.frameNumber();
    }
  }

  function drawAreas() {
    const c = overlay.getContext('2d');
    c.clearRect(0, 0, overlay.width, overlay.height);
    if (!$('show-areas').checked) return;
    c.lineWidth = 1;
    c.font = '11px system-ui, sans-serif';
    for (const a of areas) {
      c.strokeStyle = '#ffd400';
      c.strokeRect(a.x * zoom + 0.5, a.y * zoom + 0.5, a.width * zoom - 1, a.height * zoom - 1);
      const label = a.events.length ? a.events.join(' ') : '(sends nothing at first)';
      c.fillStyle = 'rgba(0,0,0,0.7)';
      c.fillRect(a.x * zoom + 1, a.y * zoom + 1, c.measureText(label).width + 4, 13);
      c.fillStyle = '#ffd400';
      c.fillText(label, a.x * zoom + 3, a.y * zoom + 11);
    }
  }

  const log = $('log');
  function addEvents() {
    if (engine.eventsWaiting() === 0) return;
    const events = JSON.parse(engine.takeEvents());
    for (const e of events) {
      const row = log.insertRow(0);
      for (const text of [e.frame, e.id, e.name, e.value, e.result]) row.insertCell().textContent = text;
      if (e.result !== 0) row.cells[4].className = 'refused';
      // A queued result is used up when its event is sent.
      const i = queued.findIndex((q) => q.event === e.id);
      if (i >= 0) queued.splice(i, 1);
    }
    while (log.rows.length > 500) log.deleteRow(-1);
    showQueued();
  }

  // The engine's bytes as the canvas's picture, without a copy: a view on the engine's memory,
  // made again only when the bytes move (a new zoom, the memory grown, a new engine).
  let picture = null;
  function pictureAt(pixels) {
    const width = canvas.width;
    const height = canvas.height;
    const buffer = instance.HEAPU8.buffer;
    if (picture === null || picture.data.buffer !== buffer || picture.data.byteOffset !== pixels ||
        picture.width !== width || picture.height !== height) {
      picture = new ImageData(new Uint8ClampedArray(buffer, pixels, width * height * 4), width, height);
    }
    return picture;
  }

  const frameNumber = $('frame');
  function frame() {
    if (stopped || engine === null || broken) return;
    const pixels = engine.frame();
    if (pixels === 0) {
      setStopped(true);
      showError(engine.error());
      return;
    }
    context.putImageData(pictureAt(pixels), 0, 0);
    frameNumber.value = engine.frameNumber();
    addEvents();
    for (const s of sliders) s.show();
  }

  // Whatever a frame meets, the next one is asked for.
  function loop() {
    requestAnimationFrame(loop);
    if (running) handled(frame)();
  }

  // The simulator's controls, grouped by the gauge that reads them.
  function buildControls() {
    const groups = new Map();
    for (const c of JSON.parse(engine.controls())) {
      if (!groups.has(c.gauge)) {
        const set = document.createElement('fieldset');
        set.innerHTML = '<legend></legend>';
        set.firstChild.textContent = c.gauge;
        $('controls').append(set);
        groups.set(c.gauge, set);
      }
      const row = document.createElement('div');
      row.className = 'control';
      const id = 'token-' + c.token;
      row.innerHTML = '<label></label><input type="range"><output></output>';
      const [label, input, output] = row.children;
      label.htmlFor = input.id = id;
      label.textContent = c.label + ' (token ' + c.token + ')';
      output.htmlFor = id;
      const steps = c.positions.length > 0;
      if (steps) input.dataset.positions = JSON.stringify(c.positions);
      input.min = steps ? 0 : c.low;
      input.max = steps ? c.positions.length - 1 : c.high;
      input.step = 1;
      input.value = 0;
      const value = () => (steps ? c.positions[Number(input.value)] : Number(input.value));
      const text = (v) => {
        const i = c.positions.indexOf(v);
        return i >= 0 ? c.names[i] + ' (' + v + ')' : String(v);
      };
      let shown = null;  // the value the control shows
      const slider = {
        send() {
          shown = value();
          if (live()) engine.set(c.token, shown);
          output.value = text(shown);
        },
        show() {
          if (!live()) return;
          const v = engine.get(c.token);
          if (v === shown || document.activeElement === input) return;
          shown = v;
          if (steps) {
            const i = c.positions.indexOf(v);
            if (i >= 0) input.value = i;
          } else {
            input.value = v;
          }
          output.value = text(v);
          input.setAttribute('aria-valuetext', output.value);
        },
      };
      input.addEventListener('input', handled(() => {
        slider.send();
        input.setAttribute('aria-valuetext', output.value);
      }));
      sliders.push(slider);
      groups.get(c.gauge).append(row);
    }
  }

  const queued = [];
  function showQueued() {
    const list = $('script-list');
    list.textContent = '';
    for (const q of queued) {
      const item = document.createElement('li');
      item.textContent = 'queued: ' + q.event + ' returns ' + q.result;
      list.append(item);
    }
  }
  // Set while an engine is being made: what the user does then reaches the next one by restore().
  const live = () => engine !== null && !broken;
  $('script-form').addEventListener('submit', handled((e) => {
    e.preventDefault();
    const q = { event: Number($('script-event').value), result: Number($('script-result').value) };
    queued.push(q);
    showQueued();
    if (live()) engine.queueResult(q.event, q.result);
  }));
  $('script-clear').addEventListener('click', handled(() => {
    queued.length = 0;
    showQueued();
    if (live()) engine.clearResults();
  }));

  // The mouse, in panel units: the canvas is drawn at the zoom, pixel for pixel.
  const point = (e) => [Math.floor(e.offsetX / zoom), Math.floor(e.offsetY / zoom)];
  canvas.addEventListener('pointerdown', handled((e) => {
    if (e.button !== 0 || stopped || !live()) return;
    canvas.setPointerCapture(e.pointerId);
    engine.press(...point(e));
    addEvents();
    if (engine.running() === 0) {
      setStopped(true);
      showError(engine.error());
    }
  }));
  const release = handled(() => {
    if (live()) engine.release();
  });
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointermove', handled((e) => {
    canvas.style.cursor = live() && !stopped ? engine.cursor(...point(e)) : 'default';
  }));

  $('zoom').addEventListener('change', handled(() => {
    zoom = Number($('zoom').value);
    if (live()) resize();
  }));
  $('show-areas').addEventListener('change', handled(drawAreas));
  $('responses').addEventListener('change', handled(() => {
    if (live()) engine.responses($('responses').checked ? 1 : 0);
  }));
  $('pause').addEventListener('click', handled(() => {
    running = !running;
    $('pause').setAttribute('aria-pressed', String(!running));
    $('pause').textContent = running ? 'Pause' : 'Run';
    $('step').disabled = running;
  }));
  $('step').addEventListener('click', handled(frame));
  $('sample').addEventListener('click', openSample);

  // The file's bytes as they are, written into the engine's memory; a file too long for a panel
  // file is refused by its size, never read.
  let mostBytes = 0;
  function openFile(file) {
    if (!file) return;
    const read = file.size > mostBytes ? Promise.resolve(null) : file.arrayBuffer();
    read.then((bytes) => open(() => {
      if (bytes !== null) {
        const at = engine.text(bytes.byteLength);
        if (at === 0) return file.name + ': out of memory; is the panel very large?';
        instance.HEAPU8.set(new Uint8Array(bytes), at);
      }
      return engine.open(file.name, file.size);
    }), fault);
  }
  $('panel-file').addEventListener('change', handled((e) => openFile(e.target.files[0])));
  const stage = $('stage');
  stage.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', handled((e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    openFile(e.dataTransfer.files[0]);
  }));
  window.addEventListener('error', (e) => fault(e.error || e));
  window.addEventListener('unhandledrejection', (e) => fault(e.reason));

  newEngine().then(() => {
    mostBytes = engine.mostBytes();
    buildControls();
    return openSample();
  }).then(() => {
    $('page').hidden = false;
    document.body.dataset.ready = 'true';
    requestAnimationFrame(loop);
  }, (e) => {
    $('page').hidden = false;  // where the error is shown
    fault(e);
  });
})();
