// node placeholders_apart.js WITH.png WITHOUT.png X,Y,W,H...
// Two pictures of one panel window, with the other makers' gauges and without them: outside the
// rectangles of those gauges every pixel is the same (ours are drawn as alone), and inside each
// rectangle something differs (its placeholder shows).
'use strict';
const fs = require('fs');
const path = require('path');
const { decodePng } = require(path.join(__dirname, '..', 'page', 'png.js'));

const [withFile, withoutFile, ...boxes] = process.argv.slice(2);
const read = (file) => decodePng(fs.readFileSync(file), file);
const a = read(withFile);
const b = read(withoutFile);
if (a.width !== b.width || a.height !== b.height) {
  throw new Error(`${withFile} is ${a.width} x ${a.height}, ${withoutFile} ${b.width} x ${b.height}`);
}
const rects = boxes.map((box) => {
  const [x, y, w, h] = box.split(',').map(Number);
  return { x, y, w, h, differs: 0 };
});
const pixel = (p, x, y) => p.rgba.readUInt32BE((y * p.width + x) * 4);
for (let y = 0; y < a.height; ++y) {
  for (let x = 0; x < a.width; ++x) {
    const same = pixel(a, x, y) === pixel(b, x, y);
    const inside = rects.filter((r) => x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h);
    if (inside.length === 0 && !same) {
      throw new Error(`${withFile}: (${x}, ${y}) differs from ${withoutFile}, outside every placeholder`);
    }
    if (!same) for (const r of inside) ++r.differs;
  }
}
for (const r of rects) {
  if (r.differs === 0) throw new Error(`${withFile}: no placeholder shows at (${r.x}, ${r.y}) ${r.w} x ${r.h}`);
}
console.log(`${withFile}: the same as ${withoutFile} but for ${rects.length} placeholders, each showing`);
