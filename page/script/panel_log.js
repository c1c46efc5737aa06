// The events the gauges sent, oldest first, as a table on the page and as text to export: each
// as it is sent, repeats collapsed on request, paused and cleared by the user. The page
// (panel_page.js) starts it and hands it every event the engine gives.
const PanelLog = (function () {
  'use strict';
  // handled(f) as the page has it.
  function start({ handled }) {
    // The events sent, oldest first, in the order the gauges sent them. The latest MOST_LOGGED are
    // kept (a held area sends one a frame, for hours if left) and the dropped ones counted.
    const MOST_LOGGED = 100000;
    // The table shows the latest rows only: a table of all of them takes seconds to lay out again
    // at every event. The export holds every event kept.
    const MOST_SHOWN = 2000;
    const $ = (id) => document.getElementById(id);
    const log = $('log');
    const logBox = $('log-box');
    const logged = [];
    let dropped = 0;
    let shownUpTo = 0;  // logged[0 .. shownUpTo) are in the table
    let logPaused = false;
    let lastRow = null;  // with collapsing on, a repeat of this row's event adds to its count
    const sameEvent = (a, b) => a.id === b.id && a.value === b.value && a.result === b.result;
    function showLogState() {
      let text = 'Oldest first: ' + (dropped + logged.length) + ' events sent';
      if (dropped > 0) {
        text += '; the first ' + dropped + ' were dropped, the log keeps the latest ' + MOST_LOGGED;
      }
      if (log.childElementCount >= MOST_SHOWN) {
        text += '; the table shows the latest ' + MOST_SHOWN + ' rows, the export every event kept';
      }
      if (logPaused) text += '; paused, ' + (logged.length - shownUpTo) + ' not shown until it goes on';
      $('log-state').textContent = text + '.';
    }
    function showLogged() {
      const atEnd = logBox.scrollTop + logBox.clientHeight >= logBox.scrollHeight - 4;
      const collapse = $('log-collapse').checked;
      // Rows made apart and added at once: the table's own insertRow walks its rows each time.
      const rows = document.createDocumentFragment();
      for (; shownUpTo < logged.length; ++shownUpTo) {
        const e = logged[shownUpTo];
        if (collapse && lastRow !== null && sameEvent(lastRow.event, e)) {
          lastRow.lastChild.textContent = String(++lastRow.times);
          continue;
        }
        const row = document.createElement('tr');
        for (const text of [e.frame, e.id, e.name, e.value, e.result, 1]) {
          row.appendChild(document.createElement('td')).textContent = text;
        }
        if (e.result !== 0) row.children[4].className = 'refused';
        row.event = e;
        row.times = 1;
        lastRow = row;
        rows.appendChild(row);
      }
      log.appendChild(rows);
      while (log.childElementCount > MOST_SHOWN) log.firstChild.remove();
      if (atEnd) logBox.scrollTop = logBox.scrollHeight;
      showLogState();
    }
    // From the first event of the last MOST_SHOWN rows.
    function showLogAgain() {
      log.textContent = '';
      lastRow = null;
      const collapse = $('log-collapse').checked;
      let rows = 0;
      shownUpTo = logged.length;
      while (shownUpTo > 0 && rows < MOST_SHOWN) {
        --shownUpTo;
        ++rows;
        while (collapse && shownUpTo > 0 && sameEvent(logged[shownUpTo - 1], logged[shownUpTo])) --shownUpTo;
      }
      showLogged();
    }
    // Events just sent, as the engine gives them.
    function add(events) {
      for (const e of events) logged.push(e);
      // Dropped a thousand at a time, so that a held area does not redraw the table every frame.
      if (logged.length > MOST_LOGGED + 1000) {
        const excess = logged.length - MOST_LOGGED;
        logged.splice(0, excess);
        dropped += excess;
        if (logPaused) {
          shownUpTo = Math.max(0, shownUpTo - excess);
        } else {
          showLogAgain();
        }
      }
      if (logPaused) showLogState();
      else showLogged();
    }
    $('log-pause').addEventListener('click', handled(() => {
      logPaused = !logPaused;
      $('log-pause').setAttribute('aria-pressed', String(logPaused));
      $('log-pause').textContent = logPaused ? 'Go on with the log' : 'Pause the log';
      if (logPaused) showLogState();
      else showLogged();
    }));
    $('log-clear').addEventListener('click', handled(() => {
      logged.length = 0;
      dropped = 0;
      showLogAgain();
    }));
    $('log-collapse').addEventListener('change', handled(showLogAgain));
    // As text, one event a line in panel_host's form of an event, EVENT=VALUE (a scenario's
    // `expect events`), after its frame, and then the simulator's result and the event's name.
    function asText(panelName) {
      const lines = ['# ' + panelName + ': the events the gauges sent, oldest first' +
        (dropped > 0 ? ', after the first ' + dropped + ', dropped' : ''),
      '# frame\tEVENT=VALUE\tresult\tname'];
      for (const e of logged) lines.push(e.frame + '\t' + e.id + '=' + e.value + '\t' + e.result + '\t' + e.name);
      return lines.join('\n') + '\n';
    }
    return { add, asText };
  }

  return { start };
})();
