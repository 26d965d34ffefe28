// The sheet's SVG holds one element a line, so a new picture can reach the
// page as the lines that changed: the worker compares each picture with the
// last one it made, and the page, when it shows that last one, rewrites only
// the elements of those lines, without parsing the whole picture again.

// The changed lines of "next" against "last" ([[index, line], ...]), or
// null when the picture changed in its build (lines added or taken away,
// an element turned into another) or in most of its lines.
export function changedLines(last, next) {
  if (!last || last.length !== next.length) return null;
  const changes = [];
  for (let i = 0; i < next.length; i += 1) {
    if (last[i] === next[i]) continue;
    if (tagOf(last[i]) !== tagOf(next[i]) || !/^<(line|circle|text|g|rect)\b/.test(next[i])) return null;
    changes.push([i, next[i]]);
    if (changes.length > next.length / 3) return null;
  }
  return changes;
}

const tagOf = (line) => (line.match(/^<\/?[\w:]+/) || [''])[0];

// The element of each line of the picture "lines" in the shown SVG "svg",
// or null when they do not pair off: every line that opens an element
// (the root and each element inside it, in order) has one.
export function elementsByLine(svg, lines) {
  const elements = [svg, ...svg.querySelectorAll('*')];
  const byLine = new Array(lines.length).fill(null);
  let k = 0;
  for (let i = 0; i < lines.length; i += 1) {
    if (!/^<[\w:]/.test(lines[i])) continue;
    const e = elements[k];
    if (!e || e.localName !== lines[i].slice(1).match(/^[\w:]+/)[0]) return null;
    byLine[i] = e;
    k += 1;
  }
  return k === elements.length ? byLine : null;
}

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
// The characters of an attribute value or a text as the picture escapes them.
export const unescape = (s) => s.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|\w+);/g, (m, e) => {
  if (e[0] === '#') return String.fromCodePoint(e[1] === 'x' ? parseInt(e.slice(2), 16) : Number(e.slice(1)));
  return ENTITIES[e] ?? m;
});

// Rewrites "element" as its line now reads: its attributes and, for a text,
// its characters. Returns false when the line is not one such element.
export function rewrite(element, line) {
  const m = line.match(/^<([\w:]+)((?:\s+[\w:-]+="[^"]*")*)\s*(\/?)>(.*)$/);
  if (!m || m[1] !== element.localName) return false;
  const wanted = new Map();
  for (const a of m[2].matchAll(/([\w:-]+)="([^"]*)"/g)) {
    // The program's elements carry no handlers; a line that would is not taken.
    if (/^on/i.test(a[1])) return false;
    wanted.set(a[1], unescape(a[2]));
  }
  for (const name of element.getAttributeNames()) if (!wanted.has(name)) element.removeAttribute(name);
  for (const [name, value] of wanted) if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  if (m[1] === 'text') {
    const end = m[4].lastIndexOf('</text>');
    if (end < 0) return false;
    const content = unescape(m[4].slice(0, end));
    if (element.textContent !== content) element.textContent = content;
  }
  return true;
}
