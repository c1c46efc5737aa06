// The window picker (panel_page.js makes it): one choice for each [WindowNN] section of the panel
// file shown, the one shown chosen; choosing another opens it. A file of one window leaves
// nothing to choose.
// eslint-disable-next-line no-unused-vars
function panelWindows(select, choose) {
  'use strict';
  select.addEventListener('change', () => choose(select.value));
  return {
    show(windows, shown) {
      select.textContent = '';
      for (const section of windows) {
        const option = document.createElement('option');
        option.value = option.textContent = section;
        select.append(option);
      }
      select.value = shown;
      select.disabled = windows.length < 2;
    },
  };
}
