// Runs a command of web_preview (the page's engine under Node) in an empty folder, then requires
// every picture it saved to equal, pixel for pixel, the one of the same name that the shipped
// modules gave under Wine.
//   node same_pictures.js WEB_PREVIEW.js FOLDER WINE_PREVIEWS COMMAND ARGS...
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { decodePng, firstDifference } = require('./png.js');

const [engine, scratch, wine, ...command] = process.argv.slice(2);
const [enginePath, folder, wineFolder] = [engine, scratch, wine].map((p) => path.resolve(p));
fs.rmSync(folder, { recursive: true, force: true });
fs.mkdirSync(folder, { recursive: true });
execFileSync(process.execPath, [enginePath, ...command], { cwd: folder, stdio: 'inherit' });

const saved = fs.readdirSync(folder).filter((f) => f.endsWith('.png')).sort();
if (saved.length === 0) throw new Error(`${command.join(' ')}: saved no picture`);
let failures = 0;
for (const name of saved) {
  const wine = path.join(wineFolder, name);
  if (!fs.existsSync(wine)) {
    console.error(`${name}: no such picture from the shipped modules in ${wineFolder}`);
    ++failures;
    continue;
  }
  const difference = firstDifference(
    decodePng(fs.readFileSync(path.join(folder, name)), name),
    decodePng(fs.readFileSync(wine), wine));
  if (difference) {
    console.error(`${name}: differs from ${wine}: ${difference}`);
    ++failures;
  }
}
console.log(`${saved.length - failures} of ${saved.length} pictures the same as under Wine`);
process.exit(failures === 0 ? 0 : 1);
