// The zooms the page offers, by their names in the zoom list and the address: 1/4 to 4.
const PanelZoom = (function () {
  'use strict';
  const ZOOMS = new Map([['1/4', 1 / 4], ['1/3', 1 / 3], ['1/2', 1 / 2], ['1', 1], ['2', 2], ['3', 3], ['4', 4]]);
  return {
    ZOOMS,
    nameOf: (z) => [...ZOOMS].find(([, v]) => v === z)[0],
    // [up, down]: the picture is the panel times up / down, one of them 1.
    partsOf: (z) => [Math.max(1, z), Math.round(1 / Math.min(1, z))],
  };
})();
