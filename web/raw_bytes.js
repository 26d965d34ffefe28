// Bytes of GasouT.dat that are no cp932 character, shown in its text view
// as what they are: their values in hexadecimal between ⟨ and ⟩ (say
// "⟨81 7F⟩"), which the view marks apart from the text. The two brackets
// have no cp932 bytes, so no typed text can hold them, and the view's text
// turns back into exactly the file's bytes: the marks into the bytes they
// name, the rest through the program's converter.

const OPEN = '\u27e8';
const CLOSE = '\u27e9';
export const RAW = /\u27e8((?:[0-9A-F]{2} )*[0-9A-F]{2})\u27e9/g;

const strict = new TextDecoder('shift_jis', { fatal: true });
const loose = new TextDecoder('shift_jis');

// Whether two runs of bytes are the same ("a" may be null: never).
export const sameBytes = (a, b) => a !== null && a.length === b.length && a.every((x, i) => x === b[i]);

// The runs of bytes "parts" one after another.
export function joinBytes(parts) {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let k = 0;
  for (const p of parts) {
    out.set(p, k);
    k += p.length;
  }
  return out;
}
const hex = (bytes) => `${OPEN}${Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, '0')).join(' ')}${CLOSE}`;
const isLead = (b) => (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
// A lead byte takes the byte after it along, a trail or not (so that "81
// 7F" shows as the pair it was meant to be), unless that byte ends a line
// or is a character of its own below "@".
const takesNext = (b) => b >= 0x40;

// The text the view shows for "bytes"; "encode" is the program's converter
// from text to cp932 bytes (null when a character has none).
export function viewOf(bytes, encode) {
  const whole = loose.decode(bytes);
  if (!whole.includes(OPEN) && !whole.includes(CLOSE) && sameBytes(encode(whole), bytes)) return whole;
  let out = '';
  let raw = [];
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    const n = isLead(b) && i + 1 < bytes.length && takesNext(bytes[i + 1]) ? 2 : 1;
    const unit = bytes.subarray(i, i + n);
    let s = null;
    if (b < 0x80) {
      s = String.fromCharCode(b);
    } else {
      try {
        s = strict.decode(unit);
      } catch {
        s = null;
      }
      if (s !== null && !sameBytes(encode(s), unit)) s = null;
    }
    if (s === null) {
      raw.push(...unit);
    } else {
      if (raw.length) out += hex(raw);
      raw = [];
      out += s;
    }
    i += n;
  }
  if (raw.length) out += hex(raw);
  return out;
}

// The bytes of the view's text, or null when some of it has no cp932 bytes
// (a mark broken by an edit among them).
export function bytesOf(text, encode) {
  const parts = [];
  let at = 0;
  for (const m of text.matchAll(RAW)) {
    parts.push(encode(text.slice(at, m.index)));
    parts.push(Uint8Array.from(m[1].split(' '), (h) => parseInt(h, 16)));
    at = m.index + m[0].length;
  }
  parts.push(encode(text.slice(at)));
  if (parts.some((p) => p === null)) return null;
  return joinBytes(parts);
}
