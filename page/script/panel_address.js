// The view in the address after '#': panel=sample or the file's name, window=its section where it
// has several, zoom=1..4 or fit, tNNN=value for each token not 0. What comes from an address is
// read strictly, each part bounded, and a malformed one is ignored whole, with why on the page.
// The page (panel_page.js) writes it and reads it.
const PanelAddress = (function () {
  'use strict';
  const { ZOOMS } = PanelZoom;
  const MOST_ADDRESS = 2048;
  const NUMBER = /^-?\d{1,17}(\.\d{1,17})?(e[-+]?\d{1,3})?$/i;
  const FILE_NAME = /^[A-Za-z0-9 _.()-]{1,100}$/;
  const WINDOW_NAME = /^[A-Za-z0-9 _.()-]{1,64}$/;
  // A panel opened with its folder is named in the address by its file's name only.
  const fileName = (name) => name.slice(name.lastIndexOf('/') + 1);

  // The address of a view: { panel: null for the sample or the file's name, window: null for
  // none, zoom: its name or 'fit', values: [[token, value]] }.
  function written({ panel, window, zoom, values }) {
    const parts = ['panel=' + (panel === null ? 'sample' : encodeURIComponent(panel))];
    if (window !== null) parts.push('window=' + encodeURIComponent(window));
    parts.push('zoom=' + zoom);
    for (const [token, v] of values) parts.push('t' + token + '=' + String(v));
    return '#' + parts.join('&');
  }

  class BadAddress extends Error {}
  const clipped = (text) => (text.length > 40 ? text.slice(0, 40) + '...' : text);
  // { panel: null for the sample or a file's name, window, zoom, values: Map token => value }, of
  // the tokens isToken(token) takes.
  function read(hash, isToken) {
    if (hash.length > MOST_ADDRESS) throw new BadAddress('it is longer than ' + MOST_ADDRESS + ' characters');
    const view = { panel: undefined, window: undefined, zoom: undefined, values: new Map() };
    const decoded = (text, what) => {
      try {
        return decodeURIComponent(text);
      } catch (e) {
        throw new BadAddress(`${what} '${clipped(text)}' is not well encoded`);
      }
    };
    for (const part of hash.slice(1).split('&')) {
      const m = /^([a-z][a-z0-9]{0,15})=([^=]{0,300})$/.exec(part);
      if (m === null) throw new BadAddress(`'${clipped(part)}' is no name=value`);
      const [, key, text] = m;
      const token = /^t\d{1,6}$/.test(key) ? Number(key.slice(1)) : null;
      if (key === 'panel' && view.panel === undefined) {
        const name = decoded(text, 'the panel\'s name');
        if (name !== 'sample' && !FILE_NAME.test(name)) {
          throw new BadAddress(`'${clipped(name)}' is not a panel file's name`);
        }
        view.panel = name === 'sample' ? null : name;
      } else if (key === 'window' && view.window === undefined) {
        const name = decoded(text, 'the window\'s name');
        if (!WINDOW_NAME.test(name)) throw new BadAddress(`'${clipped(name)}' is not a window's name`);
        view.window = name;
      } else if (key === 'zoom' && view.zoom === undefined) {
        if (text !== 'fit' && !ZOOMS.has(text)) {
          throw new BadAddress(`zoom '${clipped(text)}' is not ${[...ZOOMS.keys()].join(', ')} or fit`);
        }
        view.zoom = text === 'fit' ? text : ZOOMS.get(text);
      } else if (token !== null && isToken(token) && !view.values.has(token)) {
        const v = Number(text);
        if (!NUMBER.test(text) || !Number.isFinite(v)) {
          throw new BadAddress(`token ${token}'s '${clipped(text)}' is not a number`);
        }
        view.values.set(token, v);
      } else {
        throw new BadAddress(`'${clipped(key)}' is not a token of this page, nor panel, window or zoom, or is given twice`);
      }
    }
    return view;
  }
  // The view of the page's address, or null (and why in `note`) for none or a malformed one.
  function view(note, isToken) {
    note.textContent = '';
    if (location.hash === '' || location.hash === '#') return null;
    try {
      return read(location.hash, isToken);
    } catch (e) {
      if (!(e instanceof BadAddress)) throw e;
      note.textContent = 'The address after # is ignored: ' + e.message + '.';
      return null;
    }
  }

  return { fileName, written, view };
})();
