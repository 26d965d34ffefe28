// The two files as bytes, as the page edits them: what each is called, how
// it is read and what an edit of it must leave as it was, the line ends its
// text view writes, and the bytes its text view shows.

import { spliceInSpare, windowOf } from './long_file.js';
import { viewOf } from './raw_bytes.js';
import { designReading, layerReading, toCp932 } from './readings.js';
import { state } from './state.js';

export const encoder = new TextEncoder();
export const utf8 = new TextDecoder('utf-8');

// The text a text view shows for the bytes of its file, both files being
// cp932: the bytes that are no cp932 character as their values
// (raw_bytes.js).
export const fileView = (bytes) => viewOf(bytes, toCp932);
export const shownPart = (kind) => FILES[kind].get().subarray(0, state.shownBytes[kind]);
// The text of a file's text view, from the file's window as it is now.
export function viewText(kind) {
  const shown = windowOf(FILES[kind].get());
  state.shownBytes[kind] = shown.length;
  return fileView(shown);
}

export function splice(bytes, offset, length, replacement) {
  const ready = spliceInSpare(bytes, offset, length, replacement);
  if (ready) return ready;
  const out = new Uint8Array(bytes.length - length + replacement.length);
  out.set(bytes.subarray(0, offset), 0);
  out.set(replacement, offset);
  out.set(bytes.subarray(offset + length), offset + replacement.length);
  return out;
}

// The two files: their names, where the page keeps them, how the page reads
// them, and whether the reading of an edit leaves every value but the edited
// one read as before.
export const FILES = {
  design: {
    name: 'tempoT.dat',
    get: () => state.design,
    set: (b) => { state.design = b; },
    read: designReading,
    // The same fields read, the edited one from exactly the new bytes.
    keeps: (next, key, offset, length) => {
      const name = key.slice('design:'.length);
      const before = state.reading.fields;
      return next.fields.length === before.length && next.fields.every((f, i) =>
        f.read === before[i].read && (f.name !== name || (f.offset === offset && f.length === length)));
    },
  },
  layers: {
    name: 'GasouT.dat',
    get: () => state.layers,
    set: (b) => { state.layers = b; },
    read: layerReading,
    // The same layers and values read, the edited one from exactly the new
    // bytes.
    keeps: (next, key, offset, length) => {
      const [, row, cell] = key.split(':').map(Number);
      const before = state.layerReading;
      const edited = next.rows[row] && next.rows[row].cells[cell];
      return next.layerCount === before.layerCount && next.kept === before.kept &&
        next.count.read === before.count.read && next.pastOutputLimit === before.pastOutputLimit &&
        next.rows.length === before.rows.length &&
        next.rows.every((r, i) => r.cells.every((c, k) => c.read === before.rows[i].cells[k].read)) &&
        edited.read && edited.offset === offset && edited.length === length;
    },
  },
};

// The line end a text view writes: the file's own, CR LF for a new file.
function eolOf(bytes) {
  const lf = bytes.indexOf(10);
  return lf > 0 && bytes[lf - 1] === 13 ? '\r\n' : lf >= 0 ? '\n' : '\r\n';
}

export function setDesign(bytes) {
  state.design = bytes;
  state.designEol = eolOf(bytes);
  state.editing = null;
}

export function setLayers(bytes) {
  state.layers = bytes;
  state.layersEol = eolOf(bytes);
  state.editing = null;
}

// The lines of "bytes", each with its line end.
export function linesOf(bytes) {
  const out = [];
  let start = 0;
  for (let i = 0; i < bytes.length; i += 1) {
    if (bytes[i] === 10) {
      out.push(bytes.subarray(start, i + 1));
      start = i + 1;
    }
  }
  out.push(bytes.subarray(start));
  return out;
}
