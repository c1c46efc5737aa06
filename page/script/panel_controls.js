// The simulator's controls (panel_page.js starts them): a slider and a box for each variable the
// gauges read, grouped by the gauge that reads it, the groups of the modules the panel places
// shown. What the user sets reaches the engine; what the gauges move shows here.
const PanelControls = (function () {
  'use strict';
  // `shell`: engine() the page's engine while it works, else null; changed() after the user set a
  // value; moved() after a gauge moved one; handled(f) as the page has it.
  function start(shell) {
    const $ = (id) => document.getElementById(id);
    // Each with its token, value(), set(v), send() (the value to a new engine) and show() (the
    // engine's value, unless the user is at it).
    const sliders = [];
    // Only the controls of the modules the panel places.
    function showOf(modules) {
      for (const set of $('controls').children) set.hidden = !modules.includes(set.dataset.gauge);
      $('no-controls').hidden = modules.length > 0;
    }
    // The simulator's controls, grouped by the gauge that reads them.
    function build(controls) {
      const groups = new Map();
      for (const c of controls) {
        if (!groups.has(c.gauge)) {
          const set = document.createElement('fieldset');
          set.innerHTML = '<legend></legend>';
          set.firstChild.textContent = c.gauge;
          set.dataset.gauge = c.gauge;
          $('controls').append(set);
          groups.set(c.gauge, set);
        }
        const row = document.createElement('div');
        row.className = 'control';
        const id = 'token-' + c.token;
        row.innerHTML = '<label></label><input type="range"><output></output><input type="number" step="any">';
        const [label, input, output, box] = row.children;
        label.htmlFor = input.id = id;
        label.textContent = c.label + ' (token ' + c.token + ')';
        box.id = 'value-' + c.token;
        box.setAttribute('aria-label', c.label + ' (token ' + c.token + '), any value');
        box.value = '0';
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
        let shown = 0;  // the variable's value, as the box shows it
        // The slider as near the value as its range and steps go.
        const place = (v) => {
          if (steps) {
            let nearest = 0;
            c.positions.forEach((p, i) => {
              if (Math.abs(p - v) < Math.abs(c.positions[nearest] - v)) nearest = i;
            });
            input.value = nearest;
          } else {
            input.value = Math.min(Math.max(v, c.low), c.high);
          }
          output.value = text(v);
          input.setAttribute('aria-valuetext', output.value);
        };
        place(0);  // the value beside the slider from the first, before anything sets it
        const slider = {
          token: c.token,
          value: () => shown,
          // Exactly this value, from the slider, the box, the address or a button.
          set(v) {
            shown = v;
            const now = shell.engine();
            if (now !== null) now.panel_set(c.token, v);
            place(v);
            if (document.activeElement !== box) box.value = String(v);
            shell.changed();
          },
          send() {
            const now = shell.engine();
            if (now !== null) now.panel_set(c.token, shown);
          },
          show() {
            const now = shell.engine();
            if (now === null) return;
            const v = now.panel_get(c.token);
            if (v === shown || document.activeElement === input || document.activeElement === box) return;
            shown = v;
            place(v);
            box.value = String(v);
            shell.moved();
          },
        };
        input.addEventListener('input', shell.handled(() => slider.set(value())));
        // A lever's arrow keys move a 64th of its travel (with Shift an eighth), not one of its
        // 16384 values: from a value between steps, to the next step that way.
        if (!steps) {
          const step = (c.high - c.low) / 64;
          input.addEventListener('keydown', shell.handled((e) => {
            const by = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 }[e.key];
            if (by === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
            e.preventDefault();
            const at = (shown - c.low) / step;
            const next = (by > 0 ? Math.floor(at + 1e-9) : Math.ceil(at - 1e-9)) + by * (e.shiftKey ? 8 : 1);
            slider.set(Math.min(Math.max(c.low + next * step, c.low), c.high));
          }));
        }
        // Only a number: a box being typed into holds '' until it reads as one.
        box.addEventListener('input', shell.handled(() => {
          const v = Number(box.value);
          if (box.value.trim() !== '' && Number.isFinite(v)) slider.set(v);
        }));
        box.addEventListener('change', shell.handled(() => { box.value = String(shown); }));
        sliders.push(slider);
        groups.get(c.gauge).append(row);
      }
    }
    return { sliders, build, showOf };
  }

  return { start };
})();
