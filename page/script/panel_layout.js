// The page's layout mode: the panel's placements moved, resized, added and removed by hand while
// their gauges run, one or several at a time, and the window's section written again to copy,
// type into or save. Every rule of the layout (what a placement may be, several moved, lined up
// and spaced, snapping, undo and redo, gauge lines read, the file written) lives in the engine;
// this only turns the mouse, the keys, the clipboard and the boxes into its calls. The page
// (panel_page.js) starts it.
const PanelLayout = (function () {
  'use strict';
  // How a resize keeps the aspect: not at all, or the gauge's own from the width or the height.
  const FREE = 0;
  const FROM_WIDTH = 1;
  const FROM_HEIGHT = 2;
  // Around a placement's bottom right corner, in screen pixels, a press resizes it.
  const CORNER = 7;
  // How near, in screen pixels, a dragged gauge's line comes onto another's before it snaps.
  const SNAP_REACH = 6;

  // The engine's layout functions, from its calls (engine_calls.js) on its `instance`.
  function bind(calls, instance) {
    const written = calls.panel_layout_written;
    const bytes = calls.panel_layout_bytes;
    const copy = (section) => instance.HEAPU8.slice(written(section), written(section) + bytes(section));
    // Gauge lines handed to the engine as bytes in its memory: a text may be longer than its stack.
    const give = (text) => {
      const encoded = new TextEncoder().encode(text);
      const at = calls.panel_layout_text(encoded.length);
      if (at === 0) return false;
      instance.HEAPU8.set(encoded, at);
      return true;
    };
    const chosen = (list) => JSON.stringify(list);
    const several = (call) => (list, ...values) => call(chosen(list), ...values);
    const tooLong = { error: 'the text is longer than a panel file may be', errors: [] };
    return {
      placements: calls.panel_layout_placements,
      modules: calls.panel_layout_modules,
      move: calls.panel_layout_move,
      resize: calls.panel_layout_resize,
      ownSize: calls.panel_layout_own_size,
      add: calls.panel_layout_add,
      remove: several(calls.panel_layout_remove),
      moveBy: several(calls.panel_layout_move_by),
      resizeBy: several(calls.panel_layout_resize_by),
      align: several(calls.panel_layout_align),
      distribute: several(calls.panel_layout_distribute),
      matchSize: several(calls.panel_layout_match_size),
      lines: several(calls.panel_layout_lines),
      undo: calls.panel_layout_undo,
      redo: calls.panel_layout_redo,
      undos: calls.panel_layout_undos,
      redos: calls.panel_layout_redos,
      // { dx, dy, guides: [{ upright, at }] }
      snap: (list, box, dx, dy, pitch, reach) =>
        JSON.parse(calls.panel_layout_snap(chosen(list), box.x, box.y, box.width, box.height, dx, dy, pitch, reach)),
      // { error, pasted: [index], errors: [{ line, error }] }
      paste: (text) => (give(text) ? JSON.parse(calls.panel_layout_paste()) : { ...tooLong, pasted: [] }),
      // { error, errors: [{ line, error }] }
      type: (text, continuing) => (give(text) ? JSON.parse(calls.panel_layout_type(continuing)) : tooLong),
      // The panel file as laid out and its window's section, as their bytes: { file, section },
      // or { error }.
      text() {
        const problem = calls.panel_layout_write();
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
    const sectionBox = $('layout-section');
    const boxes = { x: $('layout-x'), y: $('layout-y'), width: $('layout-width'), height: $('layout-height') };
    let active = false;
    let list = [];  // the placements, in draw order, as the engine gives them
    let chosen = [];  // the placements chosen, the first the one the others follow
    let drag = null;
    let lasso = null;  // the box dragged on the empty panel: { from, to, adding }
    let guides = [];  // the lines a dragged gauge snapped onto
    let typing = null;  // the box or the section whose edits make one undo step, until it is left
    let file = new Uint8Array(0);  // the whole panel file's bytes, as the last layout wrote them

    const layout = () => {
      const engine = shell.engine();
      return engine === null ? null : engine.layout;
    };
    const first = () => (chosen.length > 0 ? chosen[0] : -1);
    const key = (i) => 'gauge' + String(i).padStart(2, '0');
    function say(text) {
      $('layout-note').textContent = text;
    }

    function showPlacements() {
      const engine = layout();
      list = engine === null ? [] : JSON.parse(engine.placements());
      chosen = chosen.filter((i) => i < list.length);
      const select = $('layout-chosen');
      select.textContent = '';
      list.forEach((p, i) => {
        const option = document.createElement('option');
        option.value = String(i);
        option.textContent = key(i) + ': ' + p.module;
        select.append(option);
      });
      select.value = String(first());
      const p = list[first()];
      for (const [name, box] of Object.entries(boxes)) {
        box.disabled = p === undefined;
        if (document.activeElement !== box) box.value = p === undefined ? '' : String(p[name]);
      }
      $('layout-name').value = p === undefined ? '' : p.module + '!' + p.gauge;
      $('layout-count').value = chosen.length > 1 ? chosen.length + ' chosen, the others follow ' + key(first()) : '';
      for (const id of ['layout-own-size', 'layout-remove']) $(id).disabled = p === undefined;
      for (const b of $('layout-arrange').querySelectorAll('button')) {
        b.disabled = chosen.length < (b.dataset.distribute !== undefined ? 3 : 2);
      }
      const undos = engine === null ? 0 : engine.undos();
      const redos = engine === null ? 0 : engine.redos();
      $('layout-undo').disabled = undos === 0;
      $('layout-undo').textContent = 'Undo' + (undos > 0 ? ' (' + undos + ')' : '');
      $('layout-redo').disabled = redos === 0;
      $('layout-redo').textContent = 'Redo' + (redos > 0 ? ' (' + redos + ')' : '');
      drawMarks();
    }
    function showErrors(errors) {
      const shown = $('layout-errors');
      shown.textContent = '';
      for (const e of errors) shown.appendChild(document.createElement('li')).textContent = 'line ' + e.line + ': ' + e.error;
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
      if (document.activeElement !== sectionBox) {
        sectionBox.value = new TextDecoder().decode(written.section);
        showErrors([]);
      }
    }

    const grid = () => Number($('layout-grid').value);
    // Each placement's outline over the panel, named by its line's key and its module, the chosen
    // ones solid and the first with its corner; the grid, the guides and the box being dragged.
    function drawMarks() {
      if (marks.width !== canvas.width || marks.height !== canvas.height) {
        marks.width = canvas.width;
        marks.height = canvas.height;
      }
      const c = marks.getContext('2d');
      c.clearRect(0, 0, marks.width, marks.height);
      if (!active) return;
      const z = shell.zoom();
      const pitch = grid() * z;
      if (pitch >= 4) {
        c.fillStyle = 'rgba(255,255,255,0.35)';
        for (let x = 0; x < marks.width; x += pitch) {
          for (let y = 0; y < marks.height; y += pitch) c.fillRect(Math.round(x), Math.round(y), 1, 1);
        }
      }
      c.lineWidth = 1;
      c.font = '11px system-ui, sans-serif';
      c.textBaseline = 'top';
      list.forEach((p, i) => {
        const x = p.x * z + 0.5;
        const y = p.y * z + 0.5;
        const w = Math.max(1, p.width * z - 1);
        const h = Math.max(1, p.height * z - 1);
        const picked = chosen.includes(i);
        c.setLineDash(picked ? [] : [4, 3]);
        c.strokeStyle = i === first() ? '#00b7ff' : picked ? '#7fdbff' : 'rgba(255,255,255,0.8)';
        c.strokeRect(x, y, w, h);
        c.setLineDash([]);
        const name = key(i) + ' ' + p.module;
        const width = c.measureText(name).width + 4;
        c.fillStyle = 'rgba(0,0,0,0.7)';
        c.fillRect(x - 0.5, y - 0.5, width, 14);
        c.fillStyle = picked ? '#7fdbff' : '#fff';
        c.fillText(name, x + 1.5, y + 1);
        if (i !== first()) return;
        c.fillStyle = '#00b7ff';
        c.fillRect(x + w - CORNER + 1, y + h - CORNER + 1, CORNER, CORNER);
      });
      c.strokeStyle = '#ff3fb4';
      for (const g of guides) {
        c.beginPath();
        if (g.upright) {
          c.moveTo(g.at * z + 0.5, 0);
          c.lineTo(g.at * z + 0.5, marks.height);
        } else {
          c.moveTo(0, g.at * z + 0.5);
          c.lineTo(marks.width, g.at * z + 0.5);
        }
        c.stroke();
      }
      if (lasso !== null) {
        const [x, y, w, h] = lassoBox();
        c.setLineDash([3, 3]);
        c.strokeStyle = '#fff';
        c.strokeRect(x * z + 0.5, y * z + 0.5, w * z, h * z);
        c.setLineDash([]);
      }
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
    function choose(several) {
      chosen = several;
      showPlacements();
    }

    // Panel units of a pointer event, as fractions: the canvas is the panel at the zoom.
    function pointAt(e) {
      const box = canvas.getBoundingClientRect();
      const z = shell.zoom();
      return [(e.clientX - box.left) / z, (e.clientY - box.top) / z];
    }
    const near = (a, b) => Math.abs(a - b) * shell.zoom() <= CORNER;
    const onCorner = (p, [x, y]) => near(x, p.x + p.width) && near(y, p.y + p.height);
    const inside = (p, [x, y]) => x >= p.x && y >= p.y && x < p.x + p.width && y < p.y + p.height;
    // What a press at the point takes: the first chosen's corner, or the placement drawn on top
    // there.
    function hit(at) {
      if (first() >= 0 && onCorner(list[first()], at)) return { i: first(), resize: true };
      for (let i = list.length - 1; i >= 0; --i) {
        if (onCorner(list[i], at)) return { i, resize: true };
        if (inside(list[i], at)) return { i, resize: false };
      }
      return null;
    }
    // The box dragged on the empty panel, as [x, y, width, height] in panel units.
    function lassoBox() {
      const [x0, y0] = lasso.from;
      const [x1, y1] = lasso.to;
      return [Math.min(x0, x1), Math.min(y0, y1), Math.abs(x1 - x0), Math.abs(y1 - y0)];
    }
    // The box around the chosen, in panel units.
    function around(several) {
      const ps = several.map((i) => list[i]);
      const x = Math.min(...ps.map((p) => p.x));
      const y = Math.min(...ps.map((p) => p.y));
      return { x, y, width: Math.max(...ps.map((p) => p.x + p.width)) - x,
        height: Math.max(...ps.map((p) => p.y + p.height)) - y };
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
      stage.setPointerCapture(e.pointerId);
      if (taken === null) {
        // A box on the empty panel chooses what it touches, with Shift besides those chosen.
        lasso = { from: at, to: at, adding: e.shiftKey ? chosen : [] };
        if (!e.shiftKey) choose([]);
        return;
      }
      if (e.shiftKey && !taken.resize) {
        choose(chosen.includes(taken.i) ? chosen.filter((i) => i !== taken.i) : [...chosen, taken.i]);
        return;
      }
      if (!chosen.includes(taken.i) || taken.resize) choose([taken.i]);
      const p = list[taken.i];
      drag = { ...taken, from: at, width: p.width, height: p.height, own: [p.ownWidth, p.ownHeight],
        box: around(chosen), moving: [...chosen], last: '', steps: 0 };
    });
    function showPointer(e) {
      const [x, y] = pointAt(e).map(Math.floor);
      $('layout-pointer').value = 'pointer at ' + x + ', ' + y;
    }
    listen('pointermove', (e) => {
      showPointer(e);
      if (lasso !== null) {
        lasso.to = pointAt(e);
        const [x, y, w, h] = lassoBox();
        const touched = list.map((p, i) => i).filter((i) => {
          const p = list[i];
          return p.x < x + w && x < p.x + p.width && p.y < y + h && y < p.y + p.height;
        });
        chosen = [...lasso.adding, ...touched.filter((i) => !lasso.adding.includes(i))];
        showPlacements();
        return;
      }
      if (drag === null) {
        const taken = hit(pointAt(e));
        canvas.style.cursor = taken === null ? 'crosshair' : taken.resize ? 'nwse-resize' : 'move';
        return;
      }
      const at = pointAt(e);
      let dx = Math.round(at[0] - drag.from[0]);
      let dy = Math.round(at[1] - drag.from[1]);
      const key = dx + ',' + dy + ',' + e.shiftKey + ',' + e.altKey;
      if (key === drag.last) return;
      drag.last = key;
      const continuing = drag.steps++ > 0 ? 1 : 0;
      const engine = layout();
      if (!drag.resize) {
        guides = [];
        if (!e.altKey && engine !== null) {
          const pitch = grid();
          const reach = $('layout-snap').checked ? Math.ceil(SNAP_REACH / shell.zoom()) : -1;
          if (pitch > 0 || reach >= 0) {
            const snapped = engine.snap(drag.moving, drag.box, dx, dy, pitch, reach);
            [dx, dy, guides] = [snapped.dx, snapped.dy, snapped.guides];
          }
        }
        edit((engine) => engine.moveBy(drag.moving, dx, dy, continuing));
        return;
      }
      const width = Math.max(1, drag.width + dx);
      const height = Math.max(1, drag.height + dy);
      // The corner follows the side that went further, the other kept to the gauge's aspect.
      const aspect = e.shiftKey ? FREE : width / drag.own[0] >= height / drag.own[1] ? FROM_WIDTH : FROM_HEIGHT;
      edit((engine) => engine.resize(drag.i, width, height, aspect, continuing));
    });
    const drop = () => {
      if (lasso !== null) {
        lasso = null;
        drawMarks();
      }
      if (drag === null) return;
      const moved = drag.steps > 0;
      drag = null;
      guides = [];
      drawMarks();
      if (moved) showText();
    };
    listen('pointerup', drop);
    listen('pointercancel', drop);
    listen('pointerleave', () => {
      $('layout-pointer').value = '';
    });

    // The keys, while the panel has the focus (the page's help says them).
    const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const command = (e) => e.ctrlKey || e.metaKey;
    listen('keydown', (e) => {
      if (e.target !== canvas && e.target !== stage) return;
      const letter = e.key.length === 1 ? e.key.toLowerCase() : '';
      if (e.key === 'Tab' && !command(e) && !e.altKey) {
        // From gauge to gauge in drawing order, and out of the panel past the last.
        const next = first() < 0 ? (e.shiftKey ? list.length - 1 : 0) : first() + (e.shiftKey ? -1 : 1);
        if (next < 0 || next >= list.length) return;
        choose([next]);
      } else if (ARROWS[e.key] && chosen.length > 0 && !e.altKey) {
        const step = e.shiftKey ? 10 : 1;
        const [dx, dy] = ARROWS[e.key].map((v) => v * step);
        edit((engine) => (command(e) ? engine.resizeBy(chosen, dx, dy) : engine.moveBy(chosen, dx, dy, 0)), true);
      } else if ((e.key === 'Delete' || e.key === 'Backspace') && chosen.length > 0) {
        const gone = chosen;
        chosen = [];
        edit((engine) => engine.remove(gone), true);
      } else if (command(e) && (letter === 'y' || (letter === 'z' && e.shiftKey))) {
        edit((engine) => engine.redo(), true);
      } else if (command(e) && letter === 'z') {
        edit((engine) => engine.undo(), true);
      } else if (command(e) && letter === 'd' && chosen.length > 0) {
        pasteLines(layout().lines(chosen));
      } else if (command(e) && letter === 'a') {
        choose(list.map((p, i) => i));
      } else {
        return;  // Ctrl+C and Ctrl+V reach the clipboard's own events
      }
      e.preventDefault();
    });
    // The clipboard holds gauge lines as text: between windows of the page, and from or to any
    // text editor.
    const ours = () => active && layout() !== null && (document.activeElement === canvas || document.activeElement === stage);
    document.addEventListener('copy', shell.handled((e) => {
      if (!ours() || chosen.length === 0) return;
      e.clipboardData.setData('text/plain', layout().lines(chosen));
      e.preventDefault();
      say(chosen.length + (chosen.length === 1 ? ' gauge line' : ' gauge lines') + ' copied.');
    }));
    document.addEventListener('paste', shell.handled((e) => {
      if (!ours()) return;
      e.preventDefault();
      pasteLines(e.clipboardData.getData('text/plain'));
    }));
    // Pasted lines go on top, chosen; those that do not parse are shown with their errors.
    function pasteLines(text) {
      let pasted = null;
      edit((engine) => {
        pasted = engine.paste(text);
        if (pasted.pasted.length > 0) chosen = pasted.pasted;
        return pasted.error;
      }, true);
      if (pasted !== null) showErrors(pasted.errors);
    }

    // The section typed into: its gauge lines placed as soon as every one of them parses, one
    // undo step while it keeps the focus.
    sectionBox.addEventListener('input', shell.handled(() => {
      const continuing = typing === sectionBox ? 1 : 0;
      typing = sectionBox;
      let typed = null;
      edit((engine) => {
        typed = engine.type(sectionBox.value, continuing);
        return typed.error;
      });
      if (typed !== null) showErrors(typed.errors);
    }));
    sectionBox.addEventListener('change', shell.handled(() => {
      typing = null;
      if ($('layout-errors').childElementCount === 0) showText();
    }));

    // The boxes take whole numbers as typed: width and height exactly, whatever the aspect.
    for (const [name, box] of Object.entries(boxes)) {
      box.addEventListener('input', shell.handled(() => {
        const p = list[first()];
        const v = Number(box.value);
        if (p === undefined || box.value.trim() === '' || !Number.isInteger(v)) return;
        const continuing = typing === box ? 1 : 0;
        typing = box;
        const at = { ...p, [name]: v };
        const i = first();
        edit((engine) => (name === 'x' || name === 'y'
          ? engine.move(i, at.x, at.y, continuing)
          : engine.resize(i, at.width, at.height, FREE, continuing)), true);
      }));
      box.addEventListener('change', shell.handled(() => {
        typing = null;
        showPlacements();
      }));
    }
    const button = (id, f) => $(id).addEventListener('click', shell.handled(f));
    $('layout-chosen').addEventListener('change', shell.handled(() => choose([Number($('layout-chosen').value)])));
    button('layout-own-size', () => edit((engine) => engine.ownSize(first()), true));
    button('layout-remove', () => {
      const gone = chosen;
      chosen = [];
      edit((engine) => engine.remove(gone), true);
    });
    button('layout-undo', () => edit((engine) => engine.undo(), true));
    button('layout-redo', () => edit((engine) => engine.redo(), true));
    button('layout-match', () => edit((engine) => engine.matchSize(chosen), true));
    for (const b of $('layout-arrange').querySelectorAll('button[data-align], button[data-distribute]')) {
      b.addEventListener('click', shell.handled(() => edit((engine) => (b.dataset.align !== undefined
        ? engine.align(chosen, Number(b.dataset.align))
        : engine.distribute(chosen, Number(b.dataset.distribute))), true)));
    }
    $('layout-grid').addEventListener('change', shell.handled(drawMarks));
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
        if (problem === '') chosen = [JSON.parse(engine.placements()).length - 1];
        return problem;
      }, true);
    });
    button('layout-copy', async () => {
      try {
        await navigator.clipboard.writeText(sectionBox.value);
        say('The section is copied.');
      } catch (e) {
        sectionBox.select();
        say(document.execCommand('copy') ? 'The section is copied.' : 'Select the text and copy it.');
      }
    });
    button('layout-save', async () => {
      showText();
      say(await shell.save(file));
    });

    // In layout mode its tools come first beside the panel, in view with it; else back below
    // the simulator's controls.
    const tools = $('layout-box');
    const home = document.createComment('layout tools');
    tools.before(home);
    function setActive(on) {
      active = on;
      drag = null;
      lasso = null;
      guides = [];
      $('layout-mode').setAttribute('aria-pressed', String(on));
      $('layout-mode').textContent = on ? 'Done laying out' : 'Lay out the panel';
      $('layout-tools').hidden = !on;
      marks.hidden = !on;
      stage.classList.toggle('laying-out', on);
      if (on) tools.parentElement.prepend(tools);
      else home.after(tools);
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
      lasso = null;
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
