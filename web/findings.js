// The checker's findings: listed, put beside their fields and mended as
// check --fix would mend them.

import { $, element, put } from './dom.js';
import { replaceFiles } from './edit.js';
import { fileView, linesOf, shownPart } from './files.js';
import { inputs, notes, zoneNotes } from './form.js';
import { joinBytes, sameBytes } from './raw_bytes.js';
import { state } from './state.js';
import { markOf } from './text_marks.js';
import { text } from './texts.js';

// Findings of the checker, listed and put beside their fields.

function lineOf(bytes, offset) {
  let line = 1;
  for (let i = 0; i < offset && i < bytes.length; i += 1) if (bytes[i] === 10) line += 1;
  return line;
}

export function showFindings() {
  const findings = state.result ? state.result.findings : [];
  const mends = state.result && state.result.fix ? state.result.fix.findings : '[]';
  const fixes = JSON.parse(mends).filter((f) => f.severity === 'fixed');
  // Nothing to do when the findings, the fields they stand beside and the
  // rows of the layer table are those already shown.
  const key = JSON.stringify([findings, mends, state.lang, state.reading && state.reading.fields.map((f) => f.read),
    $('layer-table').tBodies[0].rows.length]);
  if (key === shownFindings.key) return;
  shownFindings.key = key;
  const list = $('findings');
  list.replaceChildren();
  // What each field, its note and each layer row is to show, set at the
  // end only where it changes: a class or text set anew, even to what it
  // was, makes the browser style and lay out that element again, and a run
  // touches only the few that change.
  const marked = new Map();  // element -> the severities it is marked with
  const said = new Map();    // note -> its text
  const mark = (e, severity) => {
    if (!marked.has(e)) marked.set(e, new Set());
    marked.get(e).add(severity);
  };
  const say = (note, words) => {
    said.set(note, said.has(note) ? `${said.get(note)} ／ ${words}` : words);
  };
  const layerNote = (tr) => tr.cells[tr.cells.length - 1].querySelector('.field-note');
  const show = () => {
    for (const note of [...notes.values(), ...new Set(zoneNotes.values())]) {
      if (note.dataset.unread) continue;
      const base = note.classList.contains('zone-note') ? 'zone-note field-note' : 'field-note';
      put(note, 'className', [base, ...(marked.get(note) || [])].join(' '));
      put(note, 'textContent', said.get(note) || '');
    }
    const rows = Array.from($('layer-table').tBodies[0].rows);
    for (const e of [...inputs.values(), ...rows]) {
      for (const severity of ['error', 'warning']) {
        const on = marked.has(e) && marked.get(e).has(severity);
        if (e.classList.contains(severity) !== on) e.classList.toggle(severity, on);
      }
    }
    for (const tr of rows) put(layerNote(tr), 'textContent', said.get(tr) || '');
  };
  if (fixes.length) {
    // What check --fix would mend, all at once, as it would.
    const all = element('li', { className: 'fixes' },
      element('span', { className: 'message', text: text('fixAll', fixes.length) }), ' ',
      fixButton(fixes));
    all.title = fixes.map((f) => `${f.file}:${f.line}:${f.column} ${f.text}`).join('\n');
    list.append(all);
  }
  if (findings.length === 0) {
    list.append(element('li', { className: 'none', text: text('noFindings') }));
    show();
    return;
  }
  const layerRows = layerRowsByLine();
  for (const f of findings) {
    const where = f.line === null ? f.file : `${f.file}:${f.line}:${f.column}`;
    const item = element('li', { className: 'finding ' + f.severity, tabIndex: 0, role: 'button' },
      element('span', { className: 'where', text: where }), ' ',
      element('span', { className: 'severity', text: f.severity }), ' ',
      element('span', { className: 'message', text: f.text }));
    item.dataset.code = f.code;
    // The mends check --fix would make on this finding's line, offered beside it.
    const own = fixes.filter((x) => x.file === f.file && x.line !== null && x.line === f.line);
    if (own.length) item.append(' ', fixButton(own));
    item.addEventListener('click', () => jumpTo(f));
    item.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); jumpTo(f); }
    });
    list.append(item);
    let placed = false;
    const beside = (input, fieldNote) => {
      const note = zoneNotes.get(input.dataset.field) || fieldNote;
      say(note, f.text);
      mark(note, f.severity);
      mark(input, f.severity);
      placed = true;
    };
    for (const name of f.fields || []) {
      const note = notes.get(name);
      const input = inputs.get(name);
      if (!input || note.dataset.unread) continue;
      // Beside the first field the finding names; the others are marked.
      if (!placed) beside(input, note);
      else mark(input, f.severity);
    }
    if (!placed && f.file === 'tempoT.dat' && f.line !== null) {
      // None of its fields is on the form (they were not read): beside the
      // field the text holds just before the place of the finding.
      const name = fieldBefore(offsetOf(state.design, f.line, f.column));
      if (name) beside(inputs.get(name), notes.get(name));
    }
    if (f.file === 'GasouT.dat' && f.line !== null && layerRows.has(f.line)) {
      const tr = layerRows.get(f.line);
      mark(tr, f.severity);
      say(tr, f.text);
    }
  }
  show();
}

export const shownFindings = { key: null };

// The findings shown again whatever was shown before: the form was built
// anew, its fields and notes new elements.
export function showFindingsAnew() {
  shownFindings.key = null;
  showFindings();
}

// A button that puts in the files as check --fix would write them (the
// fixer's one result for both files, every mend of it); "mends" are the
// fixes it names in its title.
function fixButton(mends) {
  const b = element('button', { type: 'button', className: 'fix', text: text('fix') });
  b.title = mends.map((f) => f.text).join('\n');
  b.addEventListener('click', (e) => {
    e.stopPropagation();
    const r = state.result;
    // Only a fix made for the files as they are now.
    if (!r || !r.fix || r.version !== state.version) return;
    let fixed = { design: r.fix.design || state.design, layers: r.fix.layers || state.layers };
    // The mends of one line, beside their finding, change that line alone
    // where the fixer changed each line by itself; a mend of the whole file
    // (its encoding, say) takes the whole fix.
    const lines = new Set(mends.map((f) => f.line));
    const files = new Set(mends.map((f) => f.file));
    if (lines.size === 1 && files.size === 1 && !lines.has(null)) {
      const [file] = files;
      const key = file === 'GasouT.dat' ? 'layers' : 'design';
      const other = key === 'design' ? 'layers' : 'design';
      const mended = JSON.parse(r.fix.findings).filter((f) => f.severity === 'fixed' && f.file === file).map((f) => f.line);
      const one = fixedLine(state[key], fixed[key], [...lines][0], mended);
      if (one) fixed = { [key]: one, [other]: state[other] };
    }
    replaceFiles(fixed.design, fixed.layers, 'edit');
  });
  b.addEventListener('keydown', (e) => e.stopPropagation());
  return b;
}

// "now" with line "line" as in "fixed", when the fixer changed no line but
// those of its mends ("mended", the lines of all of them): null otherwise.
function fixedLine(now, fixed, line, mended) {
  const a = linesOf(now);
  const b = linesOf(fixed);
  if (a.length !== b.length || line < 1 || line > a.length) return null;
  if (a.some((l, i) => !mended.includes(i + 1) && !sameBytes(l, b[i]))) return null;
  return joinBytes([...a.slice(0, line - 1), b[line - 1], ...a.slice(line)]);
}

// The byte offset of a line and byte column, both from 1.
function offsetOf(bytes, line, column) {
  let at = 0;
  for (let l = 1; l < line && at < bytes.length; at += 1) if (bytes[at] === 10) l += 1;
  return at + Math.max(0, (column || 1) - 1);
}

// The field read last before a byte offset of the design.
function fieldBefore(offset) {
  let best = null;
  for (const field of state.reading ? state.reading.fields : []) {
    if (field.read && field.offset <= offset && inputs.has(field.name)) {
      if (!best || field.offset > best.offset) best = field;
    }
  }
  return best && best.name;
}

// The rows of the layer table by the line of the file their first value
// stands on.
function layerRowsByLine() {
  const rows = new Map();
  const trs = $('layer-table').tBodies[0].rows;
  (state.layerReading ? state.layerReading.rows : []).forEach((row, i) => {
    const first = row.cells.find((c) => c.read);
    if (first && trs[i]) rows.set(lineOf(state.layers, first.offset), trs[i]);
  });
  return rows;
}

function jumpTo(finding) {
  for (const name of finding.fields || []) {
    const input = inputs.get(name);
    if (input && !input.disabled) {
      input.scrollIntoView({ block: 'center' });
      input.focus();
      input.select();
      return;
    }
  }
  if (finding.file === 'GasouT.dat') {
    const tr = finding.line !== null && layerRowsByLine().get(finding.line);
    const cell = tr && tr.querySelector('input:not(:disabled)');
    if (cell) {
      cell.scrollIntoView({ block: 'center' });
      cell.focus();
      return;
    }
  }
  // A place the form has no field for: the text view, at that line.
  // The checker's column counts bytes: the place is found as its underline
  // is.
  const key = finding.file === 'GasouT.dat' ? 'layers' : 'design';
  const area = $(`${key}-text`);
  const m = markOf(shownPart(key), area.value, { ...finding, line: finding.line || 1 }, fileView);
  area.focus();
  area.setSelectionRange(m.start, Math.max(m.end, m.start + 1));
}
