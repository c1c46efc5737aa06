// The results the simulator returns for events, queued by the user: each returned for the next
// sending of its event, and used up then. The page (panel_page.js) starts it, hands it the
// events sent, and has it queue them all again in each new panel.
const PanelResults = (function () {
  'use strict';
  // engine() the page's engine while it works, else null; handled(f) as the page has it.
  function start({ engine, handled }) {
    const $ = (id) => document.getElementById(id);
    const queued = [];
    function show() {
      const list = $('script-list');
      list.textContent = '';
      for (const q of queued) {
        const item = document.createElement('li');
        item.textContent = 'queued: ' + q.event + ' returns ' + q.result;
        list.append(item);
      }
    }
    $('script-form').addEventListener('submit', handled((e) => {
      e.preventDefault();
      const q = { event: Number($('script-event').value), result: Number($('script-result').value) };
      queued.push(q);
      show();
      const now = engine();
      if (now !== null) now.panel_queue_result(q.event, q.result);
    }));
    $('script-clear').addEventListener('click', handled(() => {
      queued.length = 0;
      show();
      const now = engine();
      if (now !== null) now.panel_clear_results();
    }));
    return {
      // A queued result is used up when its event is sent.
      sent(events) {
        for (const e of events) {
          const i = queued.findIndex((q) => q.event === e.id);
          if (i >= 0) queued.splice(i, 1);
        }
        show();
      },
      // Into a new panel's engine: what the user queued before.
      restore(into) {
        for (const q of queued) into.panel_queue_result(q.event, q.result);
      },
    };
  }

  return { start };
})();
