// Reads the PNGs our host writes (8-bit RGB or RGBA, not interlaced) into RGBA pixels, so that
// pictures can be compared pixel for pixel whatever their compression.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function decodePng(bytes, name) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error(`${name}: not a PNG`);
  let offset = 8;
  let header = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') header = body;
    if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const depth = header[8];
  const colour = header[9];
  if (depth !== 8 || (colour !== 2 && colour !== 6) || header[12] !== 0) {
    throw new Error(`${name}: only 8-bit RGB or RGBA PNGs without interlacing are read`);
  }
  const channels = colour === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  if (channels === 4) return { width, height, rgba: rows };
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return { width, height, rgba };
}

// The first differing pixel of two pictures as a sentence, or null when they are the same.
function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return `${a.width} x ${a.height} against ${b.width} x ${b.height}`;
  }
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba.readUInt32BE(i) !== b.rgba.readUInt32BE(i)) {
      const x = (i / 4) % a.width;
      const y = Math.floor(i / 4 / a.width);
      const hex = (p) => p.rgba.readUInt32BE(i).toString(16).padStart(8, '0');
      return `pixel (${x}, ${y}) is RGBA ${hex(a)} against ${hex(b)}`;
    }
  }
  return null;
}

module.exports = { decodePng, firstDifference };
