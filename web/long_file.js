// A long file on the page. The program reads files of up to 64 MiB, far
// more than a text view or a reading on every keystroke can take on the
// page's thread. Of a long file the page holds the bytes whole, but shows
// and reads only its first lines, its window: the text view shows and edits
// the window and keeps the rest as it is, and the page's quick readings
// read the window. The worker reads and draws the whole file on each
// change, and its reading of the whole stands where the two differ. A
// design's values stand in its first lines, so both readings are one and
// the same for a design however many lines follow them.

// Files longer than this are shown and read by their window.
export const LONG_BYTES = 256 * 1024;
// The window: this many bytes at most, cut just past a line end.
const WINDOW_BYTES = 16 * 1024;

export const isLong = (bytes) => bytes.length > LONG_BYTES;

// The bytes a text view shows and the page reads: the whole of a short
// file, the first lines of a long one.
export function windowOf(bytes) {
  if (!isLong(bytes)) return bytes;
  const lf = bytes.lastIndexOf(10, WINDOW_BYTES - 1);
  return bytes.subarray(0, lf >= 0 ? lf + 1 : WINDOW_BYTES);
}

// The lines of a window: its line ends and the line after the last one.
export function lineCount(bytes) {
  let n = 1;
  for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) n += 1;
  return n;
}

// A copy of a long file made ahead, in a task of its own after a change,
// for the next edit to make its change in: copying tens of MiB takes tens of
// milliseconds, which the keystroke then does not pay. It has room for the
// file to grow by this much.
const SLACK = 64 * 1024;
let spare = null;  // {of: the bytes copied, buffer}

export function prepareSpare(bytes) {
  if (!isLong(bytes)) {
    spare = null;
    return;
  }
  setTimeout(() => {
    if (spare && spare.of === bytes) return;
    const buffer = new ArrayBuffer(bytes.length + SLACK);
    new Uint8Array(buffer).set(bytes);
    spare = { of: bytes, buffer };
  }, 0);
}

// "bytes" with "length" bytes at "offset" replaced by "replacement", made in
// the copy made ahead of "bytes"; null when there is none (or no room).
export function spliceInSpare(bytes, offset, length, replacement) {
  if (!spare || spare.of !== bytes) return null;
  const size = bytes.length - length + replacement.length;
  if (size > spare.buffer.byteLength) return null;
  const all = new Uint8Array(spare.buffer);
  spare = null;
  if (replacement.length !== length) all.copyWithin(offset + replacement.length, offset + length, bytes.length);
  all.set(replacement, offset);
  return all.subarray(0, size);
}
