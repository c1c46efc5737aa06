// The page's shell around the engine (panel_engine.cpp): it hands the engine the user's input and
// shows what the engine returns. Every rule of drawing, clicking and sending lives in the engine.
Module.onRuntimeInitialized = function () {
  'use strict';
  const engine = {
    open: Module.cwrap('panel_open', 'string', ['string', 'string', 'number']),
    mostBytes: Module.cwrap('panel_most_bytes', 'number', []),
    sample: Module.cwrap('panel_sample', 'string', []),
    width: Module.cwrap('panel_width', 'number', []),
    height: Module.cwrap('panel_height', 'number', []),
    setZoom: Module.cwrap('panel_set_zoom', null, ['number']),
    frame: Module.cwrap('panel_frame', 'number', []),
    error: Module.cwrap('panel_error', 'string', []),
    frameNumber: Module.cwrap('panel_frame_number', 'number', []),
    set: Module.cwrap('panel_set', null, ['number', 'number']),
    get: Module.cwrap('panel_get', 'number', ['number']),
    responses: Module.cwrap('panel_responses', null, ['number']),
    queueResult: Module.cwrap('panel_queue_result', null, ['number', 'number']),
    clearResults: Module.cwrap('panel_clear_results', null, []),
    press: Module.cwrap('panel_press', 'number', ['number', 'number']),
    release: Module.cwrap('panel_release', null, []),
    cursor: Module.cwrap('panel_cursor', 'string', ['number', 'number']),
    areas: Module.cwrap('panel_areas', 'string', []),
    controls: Module.cwrap('panel_controls', 'string', []),
    eventsWaiting: Module.cwrap('panel_events_waiting', 'number', []),
    takeEvents: Module.cwrap('panel_take_events', 'string', []),
  };
  const $ = (id) => document.getElementById(id);
  const canvas = $('panel');
  const context = canvas.getContext('2d');
  const overlay = $('overlay');
  let zoom = Number($('zoom').value);
  let running = true;
  let stopped = false;
  let areas = [];
  const sliders = [];

  function showError(text) {
    $('error').textContent = text;
  }

  function open(text, name, bytes = 0) {
    const problem = engine.open(text, name, bytes);
    stopped = problem !== '';
    showError(problem);
    if (stopped) return;
    engine.responses($('responses').checked ? 1 : 0);
    for (const s of sliders) s.send();
    areas = JSON.parse(engine.areas());
    resize();
  }

  function resize() {
    engine.setZoom(zoom);
    canvas.width = overlay.width = engine.width() * zoom;
    canvas.height = overlay.height = engine.height() * zoom;
    drawAreas();
    if (!running) frame();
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
    }
    while (log.rows.length > 500) log.deleteRow(-1);
    showQueued();
  }

  // A trap inside the engine (a gauge faulting) stops the panel as a host error does.
  function guarded(call) {
    try {
      return call();
    } catch (e) {
      stopped = true;
      showError('the panel stopped: ' + e.message);
      return 0;
    }
  }

  // The engine's bytes as the canvas's picture, without a copy: a view on the engine's memory,
  // made again only when the bytes move (a new zoom, the memory grown).
  let picture = null;
  function pictureAt(pixels) {
    const width = canvas.width;
    const height = canvas.height;
    const buffer = Module.HEAPU8.buffer;
    if (picture === null || picture.data.buffer !== buffer || picture.data.byteOffset !== pixels ||
        picture.width !== width || picture.height !== height) {
      picture = new ImageData(new Uint8ClampedArray(buffer, pixels, width * height * 4), width, height);
    }
    return picture;
  }

  const frameNumber = $('frame');
  function frame() {
    if (stopped) return;
    const pixels = guarded(engine.frame);
    if (stopped) return;
    if (pixels === 0) {
      stopped = true;
      showError(engine.error());
      return;
    }
    context.putImageData(pictureAt(pixels), 0, 0);
    frameNumber.value = engine.frameNumber();
    addEvents();
    for (const s of sliders) s.show();
  }

  function loop() {
    if (running) frame();
    requestAnimationFrame(loop);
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
          engine.set(c.token, shown);
          output.value = text(shown);
        },
        show() {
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
      input.addEventListener('input', () => {
        slider.send();
        input.setAttribute('aria-valuetext', output.value);
      });
      sliders.push(slider);
      groups.get(c.gauge).append(row);
      slider.send();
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
  $('script-form').addEventListener('submit', (e) => {
    e.preventDefault();
    const q = { event: Number($('script-event').value), result: Number($('script-result').value) };
    engine.queueResult(q.event, q.result);
    queued.push(q);
    showQueued();
  });
  $('script-clear').addEventListener('click', () => {
    engine.clearResults();
    queued.length = 0;
    showQueued();
  });
  // A queued result is used up when its event is sent.
  const take = engine.takeEvents;
  engine.takeEvents = () => {
    const text = take();
    for (const e of JSON.parse(text)) {
      const i = queued.findIndex((q) => q.event === e.id);
      if (i >= 0) queued.splice(i, 1);
    }
    return text;
  };

  // The mouse, in panel units: the canvas is drawn at the zoom, pixel for pixel.
  const point = (e) => [Math.floor(e.offsetX / zoom), Math.floor(e.offsetY / zoom)];
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || stopped) return;
    canvas.setPointerCapture(e.pointerId);
    guarded(() => engine.press(...point(e)));
    addEvents();
    if (stopped || engine.error()) showError(engine.error());
  });
  const release = () => engine.release();
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointermove', (e) => {
    canvas.style.cursor = engine.cursor(...point(e));
  });

  $('zoom').addEventListener('change', () => {
    zoom = Number($('zoom').value);
    resize();
  });
  $('show-areas').addEventListener('change', drawAreas);
  $('responses').addEventListener('change', () => engine.responses($('responses').checked ? 1 : 0));
  $('pause').addEventListener('click', () => {
    running = !running;
    $('pause').setAttribute('aria-pressed', String(!running));
    $('pause').textContent = running ? 'Pause' : 'Run';
    $('step').disabled = running;
  });
  $('step').addEventListener('click', frame);
  $('sample').addEventListener('click', () => open(engine.sample(), 'sample_panel.cfg'));

  function openFile(file) {
    if (!file) return;
    // A file too long for a panel file is refused by its size, never read.
    const text = file.size > engine.mostBytes() ? Promise.resolve('') : file.text();
    text.then((t) => open(t, file.name, file.size));
  }
  $('panel-file').addEventListener('change', (e) => openFile(e.target.files[0]));
  const stage = $('stage');
  stage.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (e) => {
    e.preventDefault();
    stage.classList.remove('dropping');
    openFile(e.dataTransfer.files[0]);
  });

  buildControls();
  open(engine.sample(), 'sample_panel.cfg');
  document.body.dataset.ready = 'true';
  requestAnimationFrame(loop);
};
