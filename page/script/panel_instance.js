// The engine the page runs: the WebAssembly program PanelEngine() makes, with its calls
// (engine_calls.js). A trap inside it may leave its memory in any state, so the page then makes a
// new one and gives it what the user had set; so it does too once the memory has grown large.
// The page (panel_page.js) makes it.
const PanelInstance = (function () {
  'use strict';
  // What the engine met in one of its calls: it is not called again.
  class EngineTrap extends Error {
    constructor(cause) {
      super(cause && cause.message ? cause.message : String(cause));
    }
  }
  // Past this much memory the next panel gets a new engine: a WebAssembly memory never shrinks.
  const MOST_KEPT_BYTES = 128 << 20;

  function make() {
    let instance = null;
    let calls = null;
    let broken = false;
    // Each of the engine's functions marks the engine broken when it traps.
    const guard = (call) => (...values) => {
      try {
        return call(...values);
      } catch (e) {
        broken = true;
        throw new EngineTrap(e);
      }
    };
    return {
      // The engine's calls, or null while an engine is being made.
      calls: () => calls,
      broken: () => broken,
      // Not while an engine is being made: what the user does then reaches the next one.
      live: () => calls !== null && !broken,
      // The engine's memory.
      bytes: () => instance.HEAPU8,
      // Whether the next panel needs a new engine; `fresh` asks for one.
      due: (fresh) => fresh || calls === null || broken || instance.HEAPU8.length > MOST_KEPT_BYTES,
      async renew() {
        calls = null;
        instance = await PanelEngine();
        window.Module = instance;
        const own = panelEngineCalls(instance, guard);
        calls = { ...own, layout: PanelLayout.bind(own, instance) };
        broken = false;
      },
    };
  }

  return { make, EngineTrap };
})();
