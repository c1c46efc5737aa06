// The stage the panel is shown in (panel_page.js lays it out): as tall as the window below its
// top, so that the panel (scrolled inside it) and the controls beside it are seen together, and
// the largest zoom at which a whole panel fits in it.
const PanelStage = (function () {
  'use strict';
  const { ZOOMS } = PanelZoom;
  function start(stage) {
    const columns = stage.parentElement;
    function fit() {
      const top = stage.getBoundingClientRect().top + window.scrollY;
      stage.style.maxHeight = Math.max(240, document.documentElement.clientHeight - top - 16) + 'px';
    }
    // For a panel `width` by `height`: the largest zoom at which it fits in the stage, beside the
    // controls' least width; 1/4 where none does.
    function zoomFor(panelWidth, panelHeight) {
      const box = getComputedStyle(stage);
      const px = (v) => parseFloat(v) || 0;
      const beside = getComputedStyle(columns).flexWrap === 'nowrap';
      const width = columns.clientWidth - px(box.borderLeftWidth) - px(box.borderRightWidth) -
        (beside ? px(getComputedStyle(columns.querySelector('.side')).minWidth) + px(getComputedStyle(columns).columnGap) : 0);
      const height = px(box.maxHeight) - px(box.borderTopWidth) - px(box.borderBottomWidth);
      const zooms = [...ZOOMS.values()].reverse();
      return zooms.find((z) => Math.ceil(panelWidth * z) <= width && Math.ceil(panelHeight * z) <= height) ?? zooms.at(-1);
    }
    // `refit` as the window or what is above the stage changes.
    function watch(refit) {
      window.addEventListener('resize', refit);
      const above = new ResizeObserver(refit);
      for (let e = columns.previousElementSibling; e !== null; e = e.previousElementSibling) above.observe(e);
      above.observe(document.querySelector('header'));
    }
    return { fit, zoomFor, watch };
  }

  return { start };
})();
