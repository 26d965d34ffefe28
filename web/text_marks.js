// The findings marked in a text view: a mark in the margin of each line a
// finding names and a wavy underline under the value it stands at. The marks
// are drawn on a layer behind the text area, which holds the same text in
// the same font (transparent there), so they stay under the characters
// however the view is scrolled.

import { RAW } from './raw_bytes.js';

export class TextMarks {
  constructor(area) {
    this.area = area;
    const wrap = document.createElement('div');
    wrap.className = 'textview';
    this.back = document.createElement('div');
    this.back.className = 'textview-back';
    this.back.setAttribute('aria-hidden', 'true');
    this.inner = document.createElement('div');
    this.inner.className = 'textview-inner';
    this.back.append(this.inner);
    area.replaceWith(wrap);
    wrap.append(this.back, area);
    area.setAttribute('wrap', 'off');
    area.addEventListener('scroll', () => this.follow());
    this.marks = [];
    this.shownKey = null;
  }

  follow() {
    this.inner.style.transform = `translate(${-this.area.scrollLeft}px, ${-this.area.scrollTop}px)`;
  }

  // "marks": [{line, start, end, severity, code}], the line from 1 and the
  // underlined characters [start, end) of the text area's value.
  show(marks) {
    this.marks = marks;
    this.render();
  }

  render() {
    const text = this.area.value;
    const parts = [];
    // The findings' values, and the bytes shown as their values (raw_bytes.js).
    // A finding's underline that meets such a mark runs under all of it.
    const raw = [...text.matchAll(/\u27e8[0-9A-F ]+\u27e9/g)].map((r) => ({
      start: r.index, end: r.index + r[0].length, severity: 'raw', code: 'bytes', under: null,
    }));
    const underlines = this.marks.filter((m) => m.end > m.start).filter((m) => {
      const met = raw.find((r) => m.start < r.end && r.start < m.end);
      if (met && !met.under) met.under = m;
      return !met;
    });
    const spans = [...underlines, ...raw].sort((a, b) => a.start - b.start);
    let at = 0;
    for (const m of spans) {
      if (m.start < at || m.start >= text.length) continue;
      parts.push(document.createTextNode(text.slice(at, m.start)));
      const u = document.createElement('span');
      u.className = m.severity !== 'raw' ? `underline ${m.severity}`
        : m.under ? `raw-bytes underline ${m.under.severity}` : 'raw-bytes';
      u.dataset.code = m.under ? m.under.code : m.code;
      u.textContent = text.slice(m.start, Math.min(m.end, text.length));
      parts.push(u);
      at = Math.min(m.end, text.length);
    }
    // The text after the last underline places nothing: it is left out, so
    // that a keystroke in a view with no marks changes nothing here.
    const shown = text.slice(0, at);
    const lines = new Map();
    for (const m of this.marks) {
      if (m.line >= 1 && (!lines.has(m.line) || m.severity === 'error')) lines.set(m.line, m);
    }
    for (const [line, m] of lines) {
      const g = document.createElement('span');
      g.className = `gutter-mark ${m.severity}`;
      g.dataset.line = String(line);
      g.dataset.code = m.code;
      // The line's place: its number of line heights down.
      g.style.top = `calc(${line - 1} * var(--textview-line))`;
      parts.push(g);
    }
    const key = JSON.stringify([shown, spans.map((m) => [m.start, m.end, m.severity, m.under && m.under.code, m.code]), [...lines]]);
    if (key === this.shownKey) return;
    this.shownKey = key;
    // The layer keeps its scroll offset (set by follow() on each scroll of
    // the view); reading the scroll here would make the browser lay out the
    // page at once.
    this.inner.replaceChildren(...parts);
  }
}

// The character offsets of a finding at a byte line and column of a file's
// bytes, in the text "view" that shows those bytes decoded by "decode"; the
// underline runs over the value there (up to a comma, a blank or the end of
// the line), at least one character.
export function markOf(bytes, view, finding, decode) {
  if (finding.line === null || finding.line === undefined) return null;
  let lineStart = 0;
  for (let l = 1; l < finding.line && lineStart < bytes.length; lineStart += 1) if (bytes[lineStart] === 10) l += 1;
  let viewStart = 0;
  for (let l = 1; l < finding.line && viewStart < view.length; viewStart += 1) if (view[viewStart] === '\n') l += 1;
  const column = Math.max(1, finding.column || 1);
  const start = viewStart + decode(bytes.subarray(lineStart, Math.min(bytes.length, lineStart + column - 1))).length;
  let end = start;
  while (end < view.length && !/[,\s]/.test(view[end])) end += 1;
  if (end === start && end < view.length && view[end] !== '\n') end += 1;
  // A mark of bytes that are no character, met, is taken whole.
  let from = start;
  for (const raw of view.matchAll(RAW)) {
    if (raw.index < end && raw.index + raw[0].length > from) {
      from = Math.min(from, raw.index);
      end = Math.max(end, raw.index + raw[0].length);
    }
  }
  return { line: finding.line, start: from, end, severity: finding.severity, code: finding.code };
}
