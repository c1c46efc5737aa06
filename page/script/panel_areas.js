// The panel's click areas on the page (panel_page.js makes this once): each outlined on the
// overlay, dashed where a held press repeats, and the one under the pointer or the keyboard's focus
// named beside it, with what it sends, on top of everything and inside the window. The canvas takes
// the focus: Tab and Shift+Tab go from area to area in the engine's order and out of the panel past
// the last, the arrow keys to the nearest area that way; Enter or Space presses the focused area
// until the key is let go, as a mouse button held there does.
// eslint-disable-next-line no-unused-vars
function panelAreas(page) {
  'use strict';
  // page: { canvas, overlay, label, stage, showAll (the checkbox), zoom(), point(e): the panel
  // point under a pointer event, engine(): null while none takes clicks, pressed(): after every
  // press, handled(f) }
  const { canvas, overlay, label, stage, showAll } = page;
  const canvasName = canvas.getAttribute('aria-label');
  let areas = [];
  let hovered = -1;
  let focused = -1;
  let keyboard = false;  // the focus came by the keyboard: it is marked
  let heldKey = null;  // the key holding a press
  let stale = false;  // pressed or run since the areas were read: a state may have moved

  const shown = () => {
    const i = keyboard && focused >= 0 && document.activeElement === canvas ? focused :
      (showAll.checked ? hovered : -1);
    return i < areas.length ? i : -1;
  };
  const names = (events) => events.map((e) => e.id + ' ' + e.name).join(', ');
  function describe(a) {
    let text;
    if (a.next) {
      text = 'next click: ' + a.next.does + ', ' +
        (a.next.events.length ? 'sends ' + names(a.next.events) : 'sends nothing');
    } else {
      text = a.events.length ? names(a.events) : 'sent nothing when tried at load';
    }
    return a.repeats ? text + '; repeats while held' : text;
  }

  // Beside the area where it fits, within the canvas's visible part if it can be, else within the
  // window; moved into the window where it fits nowhere.
  function placeLabel(a) {
    const z = page.zoom();
    const c = canvas.getBoundingClientRect();
    const area = { left: c.left + a.x * z, top: c.top + a.y * z,
      right: c.left + (a.x + a.width) * z, bottom: c.top + (a.y + a.height) * z };
    const w = label.offsetWidth;
    const h = label.offsetHeight;
    const gap = 6;
    const view = { left: 4, top: 4, right: document.documentElement.clientWidth - 4,
      bottom: document.documentElement.clientHeight - 4 };
    const s = stage.getBoundingClientRect();
    const visible = { left: Math.max(c.left, s.left, view.left), top: Math.max(c.top, s.top, view.top),
      right: Math.min(c.right, s.right, view.right), bottom: Math.min(c.bottom, s.bottom, view.bottom) };
    const clamp = (v, low, high) => Math.max(low, Math.min(v, high));
    let at = null;
    for (const room of [visible, view]) {
      const y = clamp(area.top, room.top, room.bottom - h);
      const x = clamp(area.left, room.left, room.right - w);
      for (const [left, top] of [[area.right + gap, y], [area.left - gap - w, y],
        [x, area.bottom + gap], [x, area.top - gap - h]]) {
        if (left >= room.left && top >= room.top && left + w <= room.right && top + h <= room.bottom) {
          at = [left, top];
          break;
        }
      }
      if (at !== null) break;
    }
    if (at === null) {
      at = [clamp(area.right + gap, view.left, view.right - w), clamp(area.top, view.top, view.bottom - h)];
    }
    label.style.left = at[0] + 'px';
    label.style.top = at[1] + 'px';
  }

  // Area i. When its next click depends on its gauge's state and a press or a frame may have
  // changed that state, the areas are first read from the engine again.
  function current(i) {
    const engine = page.engine();
    if (stale && areas[i].next && engine !== null) {
      areas = JSON.parse(engine.panel_areas());
      stale = false;
    }
    return areas[i];
  }

  function showLabel() {
    const i = shown();
    const a = i >= 0 ? current(i) : undefined;
    label.hidden = a === undefined;
    if (a === undefined) {
      canvas.setAttribute('aria-label', canvasName);
      return;
    }
    label.textContent = describe(a);
    if (i === focused && keyboard) {
      canvas.setAttribute('aria-label', canvasName + '; click area ' + (i + 1) + ' of ' +
        areas.length + ': ' + label.textContent);
    }
    placeLabel(a);
  }

  function draw() {
    const c = overlay.getContext('2d');
    c.clearRect(0, 0, overlay.width, overlay.height);
    const z = page.zoom();
    const box = (a, inset) => [a.x * z + inset, a.y * z + inset, a.width * z - 2 * inset, a.height * z - 2 * inset];
    if (showAll.checked) {
      c.lineWidth = 1;
      c.strokeStyle = '#ffd400';
      for (const a of areas) {
        c.setLineDash(a.repeats ? [4, 3] : []);
        c.strokeRect(...box(a, 0.5));
      }
      c.setLineDash([]);
    }
    if (keyboard && focused >= 0 && document.activeElement === canvas) {
      c.lineWidth = 3;
      c.strokeStyle = '#0b63c5';
      c.strokeRect(...box(areas[focused], 1.5));
      c.lineWidth = 1;
      c.strokeStyle = '#fff';
      c.strokeRect(...box(areas[focused], 3.5));
    }
    showLabel();
  }

  // The focused area into the stage's view.
  function reveal(a) {
    const z = page.zoom();
    const left = a.x * z;
    const top = a.y * z;
    if (left < stage.scrollLeft || left + a.width * z > stage.scrollLeft + stage.clientWidth) {
      stage.scrollLeft = left - Math.max(0, (stage.clientWidth - a.width * z) / 2);
    }
    if (top < stage.scrollTop || top + a.height * z > stage.scrollTop + stage.clientHeight) {
      stage.scrollTop = top - Math.max(0, (stage.clientHeight - a.height * z) / 2);
    }
  }

  function release() {
    if (heldKey === null) return;
    heldKey = null;
    const engine = page.engine();
    if (engine !== null) engine.panel_release();
  }
  function focus(i) {
    release();
    focused = i;
    keyboard = true;
    if (i >= 0) reveal(areas[i]);
    draw();
  }

  // The area whose centre is nearest that way, the sideways distance counting double: first among
  // those within 45 degrees of the way, else among all ahead.
  function nearest(from, dx, dy) {
    const centre = (a) => [a.x + a.width / 2, a.y + a.height / 2];
    const [fx, fy] = centre(areas[from]);
    let best = -1;
    let bestScore = Infinity;
    areas.forEach((a, i) => {
      const [x, y] = centre(a);
      const ahead = (x - fx) * dx + (y - fy) * dy;
      const aside = Math.abs((x - fx) * dy + (y - fy) * dx);
      if (i === from || ahead <= 0) return;
      const score = (ahead >= aside ? 0 : 1e9) + ahead + 2 * aside;
      if (score < bestScore) {
        bestScore = score;
        best = i;
      }
    });
    return best;
  }
  const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

  canvas.addEventListener('keydown', page.handled((e) => {
    if (areas.length === 0 || e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.key === 'Tab') {
      const next = focused < 0 ? (e.shiftKey ? areas.length - 1 : 0) : focused + (e.shiftKey ? -1 : 1);
      if (next < 0 || next >= areas.length) return;  // out of the panel, as Tab goes
      e.preventDefault();
      focus(next);
    } else if (ARROWS[e.key]) {
      e.preventDefault();
      if (focused < 0) return focus(0);
      const next = nearest(focused, ...ARROWS[e.key]);
      if (next >= 0) focus(next);
      else if (!keyboard) focus(focused);
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();  // a Space would scroll the page
      if (e.repeat || heldKey !== null) return;
      if (focused < 0 || !keyboard) return focus(Math.max(focused, 0));
      const engine = page.engine();
      if (engine === null) return;
      heldKey = e.key;
      engine.panel_press_area(focused);
      page.pressed();
    }
  }));
  canvas.addEventListener('keyup', page.handled((e) => {
    if (e.key === heldKey) release();
  }));
  // Entered by Tab the first area is focused, by Shift+Tab the last.
  canvas.addEventListener('focus', page.handled((e) => {
    keyboard = canvas.matches(':focus-visible');
    const after = e.relatedTarget !== null &&
      (canvas.compareDocumentPosition(e.relatedTarget) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
    if (focused < 0 || focused >= areas.length) focused = areas.length === 0 ? -1 : (after ? areas.length - 1 : 0);
    if (keyboard && focused >= 0) reveal(areas[focused]);
    draw();
  }));
  canvas.addEventListener('blur', page.handled(() => {
    release();
    keyboard = false;
    focused = -1;
    draw();
  }));

  const under = (e) => {
    const [x, y] = page.point(e);
    for (let i = areas.length - 1; i >= 0; --i) {
      const a = areas[i];
      if (x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height) return i;
    }
    return -1;
  };
  canvas.addEventListener('pointermove', page.handled((e) => {
    const i = under(e);
    if (i === hovered) return;
    hovered = i;
    showLabel();
  }));
  canvas.addEventListener('pointerleave', page.handled(() => {
    hovered = -1;
    showLabel();
  }));
  // A click moves the keyboard's focus to its area, unmarked until a key is used.
  canvas.addEventListener('pointerdown', page.handled((e) => {
    const i = under(e);
    if (i >= 0) focused = i;
    keyboard = false;
    release();
    draw();
  }));
  const follow = page.handled(() => {
    if (shown() >= 0) placeLabel(areas[shown()]);
  });
  stage.addEventListener('scroll', follow, { passive: true });
  window.addEventListener('scroll', follow, { passive: true });
  window.addEventListener('resize', follow);

  return {
    // The areas of the panel just opened; none for a stopped one.
    take(engine) {
      release();
      areas = engine === null ? [] : JSON.parse(engine.panel_areas());
      stale = false;
      hovered = -1;
      if (focused >= areas.length) focused = areas.length - 1;
      draw();
    },
    draw,
    // After a frame or a press: a label that follows its gauge's state says the state of now.
    update() {
      stale = true;
      if (shown() >= 0 && areas[shown()].next) showLabel();
    },
  };
}
