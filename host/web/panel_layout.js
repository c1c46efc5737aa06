// The page's layout mode: the panel's placements moved, resized, added and removed by hand while
// their gauges run, and the window's section written again to copy or save. Every rule of the
// layout (what a placement may be, undo, the file written) lives in the engine; this only turns
// the mouse, the keys and the boxes into its calls. The page (panel_page.js) starts it.
const PanelLayout = (function () {
  'use strict';
  // How a resize keeps the aspect: not at all, or the gauge's own from the width or the height.
  const FREE = 0;
  const FROM_WIDTH = 1;
  const FROM_HEIGHT = 2;
  // Around a placement's bottom right corner, in screen pixels, a press resizes it.
  const CORNER = 7;

  // The engine's layout functions, wrapped as the page wraps its others, on its `instance`.
  function bind(wrap, instance) {
    const write = wrap('panel_layout_write', 'string', []);
    const written = wrap('panel_layout_written', 'number', ['number']);
    const bytes = wrap('panel_layout_bytes', 'number', ['number']);
    const copy = (section) => instance.HEAPU8.slice(written(section), written(section) + bytes(section));
    return {
      placements: wrap('panel_layout_placements', 'string', []),
      modules: wrap('panel_layout_modules', 'string', []),
      move: wrap('panel_layout_move', 'string', ['number', 'number', 'number', 'number']),
      resize: wrap('panel_layout_resize', 'string', ['number', 'number', 'number', 'number', 'number']),
      ownSize: wrap('panel_layout_own_size', 'string', ['number']),
      add: wrap('panel_layout_add', 'string', ['string', 'number', 'number']),
      remove: wrap('panel_layout_remove', 'string', ['number']),
      undo: wrap('panel_layout_undo', 'string', []),
      undos: wrap('panel_layout_undos', 'number', []),
      // The panel file as laid out and its window's section, as their bytes: { file, section },
      // or { error }.
      text() {
        const problem = write();
        return problem !== '' ? { error: problem } : { file: copy(0), section: copy(1) };
      },
    };
  }

  // `shell`: engine() the page's engine while it works, else null; zoom(); fileName() of the
  // panel shown; changed() after every edit (the click areas, a paused picture); save(bytes) the
  // whole file as laid out (=> a promise of what to say); handled(f) as the page has it.
  function start(shell) {
    const $ = (id) => document.getElementById(id);
    const canvas = $('panel');
    const stage = $('stage');
    const marks = $('layout-overlay');
    const boxes = { x: $('layout-x'), y: $('layout-y'), width: $('layout-width'), height: $('layout-height') };
    let active = false;
    let list = [];  // the placements, in draw order, as the engine gives them
    let chosen = -1;
    let drag = null;
    let typing = null;  // the box whose edits make one undo step, until it is left
    let file = new Uint8Array(0);  // the whole panel file's bytes, as the last layout wrote them

    const layout = () => {
      const engine = shell.engine();
      return engine === null ? null : engine.layout;
    };
    function say(text) {
      $('layout-note').textContent = text;
    }

    function showPlacements() {
      const engine = layout();
      list = engine === null ? [] : JSON.parse(engine.placements());
      if (chosen >= list.length) chosen = list.length - 1;
      const select = $('layout-chosen');
      select.textContent = '';
      list.forEach((p, i) => {
        const option = document.createElement('option');
        option.value = String(i);
        option.textContent = 'gauge' + String(i).padStart(2, '0') + ': ' + p.module;
        select.append(option);
      });
      select.value = String(chosen);
      const p = list[chosen];
      for (const [key, box] of Object.entries(boxes)) {
        box.disabled = p === undefined;
        if (document.activeElement !== box) box.value = p === undefined ? '' : String(p[key]);
      }
      for (const id of ['layout-own-size', 'layout-remove']) $(id).disabled = p === undefined;
      const undos = engine === null ? 0 : engine.undos();
      $('layout-undo').disabled = undos === 0;
      $('layout-undo').textContent = 'Undo' + (undos > 0 ? ' (' + undos + ')' : '');
      drawMarks();
    }
    function showText() {
      const engine = layout();
      if (engine === null) return;
      const written = engine.text();
      if (written.error !== undefined) {
        say(written.error);
        return;
      }
      file = written.file;
      // Shown as UTF-8, whatever the file's encoding; the file is saved as its bytes.
      $('layout-section').value = new TextDecoder().decode(written.section);
    }

    // Each placement's outline over the panel, the chosen one's with its corner.
    function drawMarks() {
      if (marks.width !== canvas.width || marks.height !== canvas.height) {
        marks.width = canvas.width;
        marks.height = canvas.height;
      }
      const c = marks.getContext('2d');
      c.clearRect(0, 0, marks.width, marks.height);
      if (!active) return;
      const z = shell.zoom();
      c.lineWidth = 1;
      list.forEach((p, i) => {
        const x = p.x * z + 0.5;
        const y = p.y * z + 0.5;
        const w = p.width * z - 1;
        const h = p.height * z - 1;
        c.setLineDash(i === chosen ? [] : [4, 3]);
        c.strokeStyle = i === chosen ? '#00b7ff' : 'rgba(255,255,255,0.8)';
        c.strokeRect(x, y, w, h);
        if (i !== chosen) return;
        c.fillStyle = '#00b7ff';
        c.fillRect(x + w - CORNER + 1, y + h - CORNER + 1, CORNER, CORNER);
      });
    }

    // An engine call that edits; what it refuses is said, and the page shown again.
    function edit(call, text = false) {
      const engine = layout();
      if (engine === null) return;
      const problem = call(engine);
      say(problem);
      showPlacements();
      if (text) showText();
      shell.changed();
    }
    const choose = (i) => {
      chosen = i;
      showPlacements();
    };

    // Panel units of a pointer event, as fractions: the canvas is the panel at the zoom.
    function pointAt(e) {
      const box = canvas.getBoundingClientRect();
      const z = shell.zoom();
      return [(e.clientX - box.left) / z, (e.clientY - box.top) / z];
    }
    const near = (a, b) => Math.abs(a - b) * shell.zoom() <= CORNER;
    const onCorner = (p, [x, y]) => near(x, p.x + p.width) && near(y, p.y + p.height);
    // What a press at the point takes: the chosen placement's corner, or the placement drawn on
    // top there.
    function hit(at) {
      if (chosen >= 0 && onCorner(list[chosen], at)) return { i: chosen, resize: true };
      for (let i = list.length - 1; i >= 0; --i) {
        const p = list[i];
        if (onCorner(p, at)) return { i, resize: true };
        if (at[0] >= p.x && at[1] >= p.y && at[0] < p.x + p.width && at[1] < p.y + p.height) {
          return { i, resize: false };
        }
      }
      return null;
    }
    // In layout mode the panel's own mouse handlers hear nothing: a press moves, not clicks.
    const listen = (type, f) => stage.addEventListener(type, (e) => {
      if (!active) return;
      e.stopPropagation();
      shell.handled(f)(e);
    }, true);
    listen('pointerdown', (e) => {
      if (e.button !== 0 || layout() === null) return;
      e.preventDefault();
      if (canvas.getAttribute('tabindex') === null) canvas.tabIndex = 0;
      canvas.focus({ preventScroll: true });
      const at = pointAt(e);
      const taken = hit(at);
      choose(taken === null ? -1 : taken.i);
      if (taken === null) return;
      stage.setPointerCapture(e.pointerId);
      const p = list[taken.i];
      drag = { ...taken, from: at, x: p.x, y: p.y, width: p.width, height: p.height,
        own: [p.ownWidth, p.ownHeight], last: '', steps: 0 };
    });
    listen('pointermove', (e) => {
      if (drag === null) {
        const taken = hit(pointAt(e));
        canvas.style.cursor = taken === null ? 'default' : taken.resize ? 'nwse-resize' : 'move';
        return;
      }
      const at = pointAt(e);
      const dx = Math.round(at[0] - drag.from[0]);
      const dy = Math.round(at[1] - drag.from[1]);
      const key = dx + ',' + dy + ',' + e.shiftKey;
      if (key === drag.last) return;
      drag.last = key;
      const continuing = drag.steps++ > 0 ? 1 : 0;
      if (!drag.resize) {
        edit((engine) => engine.move(drag.i, drag.x + dx, drag.y + dy, continuing));
        return;
      }
      const width = Math.max(1, drag.width + dx);
      const height = Math.max(1, drag.height + dy);
      // The corner follows the side that went further, the other kept to the gauge's aspect.
      const aspect = e.shiftKey ? FREE : width / drag.own[0] >= height / drag.own[1] ? FROM_WIDTH : FROM_HEIGHT;
      edit((engine) => engine.resize(drag.i, width, height, aspect, continuing));
    });
    const drop = () => {
      if (drag === null) return;
      const moved = drag.steps > 0;
      drag = null;
      if (moved) showText();
    };
    listen('pointerup', drop);
    listen('pointercancel', drop);

    // The keys, while the panel has the focus: an arrow moves the chosen placement one pixel (ten
    // with Shift), Delete removes it, Ctrl+Z undoes.
    const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    listen('keydown', (e) => {
      if (e.target !== canvas && e.target !== stage) return;
      const p = list[chosen];
      if (ARROWS[e.key] && p !== undefined) {
        const step = e.shiftKey ? 10 : 1;
        edit((engine) => engine.move(chosen, p.x + ARROWS[e.key][0] * step, p.y + ARROWS[e.key][1] * step, 0), true);
      } else if ((e.key === 'Delete' || e.key === 'Backspace') && p !== undefined) {
        edit((engine) => engine.remove(chosen), true);
      } else if (e.key === 'z' && (e.ctrlKey || e.metaKey)) {
        edit((engine) => engine.undo(), true);
      } else {
        return;
      }
      e.preventDefault();
    });

    // The boxes take whole numbers as typed: width and height exactly, whatever the aspect.
    for (const [key, box] of Object.entries(boxes)) {
      box.addEventListener('input', shell.handled(() => {
        const p = list[chosen];
        const v = Number(box.value);
        if (p === undefined || box.value.trim() === '' || !Number.isInteger(v)) return;
        const continuing = typing === box ? 1 : 0;
        typing = box;
        const at = { ...p, [key]: v };
        edit((engine) => (key === 'x' || key === 'y'
          ? engine.move(chosen, at.x, at.y, continuing)
          : engine.resize(chosen, at.width, at.height, FREE, continuing)), true);
      }));
      box.addEventListener('change', shell.handled(() => {
        typing = null;
        showPlacements();
      }));
    }
    const button = (id, f) => $(id).addEventListener('click', shell.handled(f));
    $('layout-chosen').addEventListener('change', shell.handled(() => choose(Number($('layout-chosen').value))));
    button('layout-own-size', () => edit((engine) => engine.ownSize(chosen), true));
    button('layout-remove', () => edit((engine) => engine.remove(chosen), true));
    button('layout-undo', () => edit((engine) => engine.undo(), true));
    // A new placement goes on top, at the middle of the panel's part in view.
    button('layout-add', () => {
      const module = JSON.parse($('layout-module').value);
      const z = shell.zoom();
      const middle = (scroll, seen, side, own) =>
        Math.max(0, Math.min(Math.round((scroll + Math.min(seen, side) / 2) / z - own / 2), side / z - own));
      const x = middle(stage.scrollLeft, stage.clientWidth, canvas.width, module.width);
      const y = middle(stage.scrollTop, stage.clientHeight, canvas.height, module.height);
      edit((engine) => {
        const problem = engine.add(module.module, x, y);
        if (problem === '') chosen = JSON.parse(engine.placements()).length - 1;
        return problem;
      }, true);
    });
    button('layout-copy', async () => {
      const text = $('layout-section');
      try {
        await navigator.clipboard.writeText(text.value);
        say('The section is copied.');
      } catch (e) {
        text.select();
        say(document.execCommand('copy') ? 'The section is copied.' : 'Select the text and copy it.');
      }
    });
    button('layout-save', async () => {
      showText();
      say(await shell.save(file));
    });

    function setActive(on) {
      active = on;
      drag = null;
      $('layout-mode').setAttribute('aria-pressed', String(on));
      $('layout-mode').textContent = on ? 'Done laying out' : 'Lay out the panel';
      $('layout-tools').hidden = !on;
      marks.hidden = !on;
      stage.classList.toggle('laying-out', on);
      if (!on) canvas.style.cursor = 'default';
      if (on) opened();
      drawMarks();
    }
    button('layout-mode', () => setActive(!active));
    // The marks follow the canvas when the zoom changes it.
    const follow = () => {
      requestAnimationFrame(follow);
      if (active && (marks.width !== canvas.width || marks.height !== canvas.height)) drawMarks();
    };
    requestAnimationFrame(follow);

    // A panel opened (or the engine made again): its placements, the modules it may add, and its
    // section as the file has it.
    function opened() {
      drag = null;
      typing = null;
      if (!active) return;
      const engine = layout();
      const select = $('layout-module');
      select.textContent = '';
      for (const m of engine === null ? [] : JSON.parse(engine.modules())) {
        const option = document.createElement('option');
        option.value = JSON.stringify(m);
        option.textContent = m.module + ' (' + m.width + ' x ' + m.height + ')';
        select.append(option);
      }
      say('');
      showPlacements();
      showText();
    }
    // The whole file as laid out since the panel opened, or null when nothing was: Reset opens
    // that, so that it loses no placement the user made.
    function laidOut() {
      const engine = layout();
      return engine === null || engine.undos() === 0 ? null : written();
    }
    // The whole file as laid out now, edited or not; null when no panel runs.
    function written() {
      const engine = layout();
      if (engine === null) return null;
      const text = engine.text();
      return text.error === undefined ? text.file : null;
    }
    return { opened, laidOut, written };
  }

  return { bind, start };
})();
