// The panel's picture on the canvas (panel_page.js draws through it): the engine's bytes put as
// they are, without a copy, and of each frame only the pixels the engine wrote again, since most
// of a panel stands still.
const PanelPicture = (function () {
  'use strict';
  // canvas; bytes() the engine's memory.
  function start({ canvas, bytes }) {
    const context = canvas.getContext('2d');
    // A view on the engine's memory, made again only when the bytes move (a new zoom, the memory
    // grown, a new engine).
    let picture = null;
    function pictureAt(pixels) {
      const width = canvas.width;
      const height = canvas.height;
      const buffer = bytes().buffer;
      if (picture === null || picture.data.buffer !== buffer || picture.data.byteOffset !== pixels ||
          picture.width !== width || picture.height !== height) {
        picture = new ImageData(new Uint8ClampedArray(buffer, pixels, width * height * 4), width, height);
      }
      return picture;
    }
    let wholePut = true;
    return {
      // A frame's picture at `pixels`, the box the engine wrote again at `changed` (x, y, width,
      // height).
      put(pixels, changed) {
        const shown = pictureAt(pixels);
        const [x, y, width, height] = new Int32Array(bytes().buffer, changed, 4);
        try {
          if (wholePut) {
            context.putImageData(shown, 0, 0);
          } else if (width > 0 && height > 0) {
            context.putImageData(shown, 0, 0, x, y, width, height);
          }
          wholePut = false;
        } catch (e) {
          wholePut = true;  // what was not put is put with the rest at the next frame
          throw e;
        }
      },
      // The last picture again, whole, while no frame runs.
      putWhole(pixels) {
        context.putImageData(pictureAt(pixels), 0, 0);
      },
      // A canvas sized anew is blank: the next frame is put whole.
      sized() {
        wholePut = true;
      },
      // A new engine: its memory is another.
      forget() {
        picture = null;
      },
    };
  }

  return { start };
})();
