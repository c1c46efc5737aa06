// What the page is given to open (panel_page.js asks): files picked, a folder picked, or files
// dropped. A pick the page cannot open whole is refused in one line naming what was picked and
// why, and nothing of it is opened: a panel half-opened from a pick the user did not mean would
// show a panel that is not theirs.
// eslint-disable-next-line no-unused-vars
const PanelPicks = (function () {
  'use strict';
  // A file's path among those picked with it: a folder's files by their path in it.
  const pathOf = (file) => file.webkitRelativePath || file.name;
  // The folder a folder pick was made of: the first part of its files' paths.
  const folderOf = (files) => pathOf(files[0]).split('/')[0];

  // Whether a picked entry's bytes can be read: a folder dropped or given to the file input comes
  // as an entry whose reading fails, as does a file the browser may not read.
  async function readable(file) {
    try {
      await file.slice(0, 1).arrayBuffer();
      return true;
    } catch (e) {
      return false;
    }
  }

  // Why the pick is not opened, or '' for one that is: `files` picked through `from`, 'files'
  // (the file input or a drop) or 'folder' (the folder input), and `panelOf(files)` the panel
  // file among them, or null.
  async function refusal(files, from, panelOf) {
    if (files.length === 0) {
      return from === 'folder' ? 'The folder picked holds no file: nothing is opened.' :
        'Nothing dropped or picked is a file: nothing is opened.';
    }
    // The simulator, on Windows, reads '\' as a folder's end: no file there has it in its name.
    const slanted = files.find((f) => pathOf(f).includes('\\'));
    if (slanted !== undefined) {
      return `'${pathOf(slanted)}' holds a backslash in its name, which on Windows divides folders: ` +
        'no panel there can name it; rename it, or put it in a folder of that name. Nothing is opened.';
    }
    const checked = await Promise.all(files.map(readable));
    const unreadable = files.filter((_, i) => !checked[i]);
    if (unreadable.length > 0) {
      return `'${pathOf(unreadable[0])}' cannot be read: a folder, or a file the browser may not read` +
        (unreadable.length > 1 ? ` (and ${unreadable.length - 1} more)` : '') +
        '; open a panel\'s folder with "or its folder". Nothing is opened.';
    }
    if (panelOf(files) === null) {
      return from === 'folder'
        ? `The folder ${folderOf(files)} holds ${files.length} files, none a panel file (.cfg or .txt): nothing is opened.`
        : `None of the ${files.length} files opened is a panel file (.cfg or .txt).`;
    }
    return '';
  }

  return { pathOf, refusal };
})();
