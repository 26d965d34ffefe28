// The form: one input per field of tempoT.dat, grouped as the file is.

import { $, element, put } from './dom.js';
import { isEditing, ownSpan } from './field_spans.js';
import { fileView } from './files.js';
import { state } from './state.js';
import { GROUP_TEXTS, ZONE_TEXTS, text } from './texts.js';

// Units of the single fields; the names come from the checker's table.
const FIELD_UNITS = {
  toeLength: 'mm', stemThickness: 'mm', heelLength: 'mm', stemHeight: 'mm',
  footingThickness: 'mm', wallLengthLeft: 'mm', wallLengthRight: 'mm',
  footingBottomCover: 'mm', footingTopCover: 'mm', stemFrontCover: 'mm', stemBackCover: 'mm',
  toeEndCover: 'mm', heelEndCover: 'mm', stemTopCover: 'mm',
  s1Diameter: 'mm', s2Diameter: 'mm', s1Count: '', lastSpare: '',
};

// The form, grouped as the file is.
const SECTIONS = [
  { key: 'dimensions', fields: ['toeLength', 'stemThickness', 'heelLength', 'stemHeight',
    'footingThickness', 'wallLengthLeft', 'wallLengthRight'] },
  { key: 'covers', fields: ['footingBottomCover', 'footingTopCover', 'stemFrontCover',
    'stemBackCover', 'toeEndCover', 'heelEndCover', 'stemTopCover'] },
  ...Object.keys(GROUP_TEXTS).map((group, k) => ({ group, firstLine: 6 + 4 * k })),
  { key: 'ties', fields: ['s1Diameter', 's2Diameter', 's1Count', 'lastSpare'] },
];
// The three lines of zones in a bar group: the checker's word and a unit
// (ZONE_TEXTS has the words should the checker's table lack it).
const ZONE_ROWS = [['diameter', 'kind.diameters', 'mm'], ['pitch', 'kind.pitches', 'mm'],
  ['count', 'kind.counts', '']];

export const inputs = new Map();  // field name -> input element
export const notes = new Map();   // field name -> the element beside it
// The findings of a bar group's zones stand under its table of zones, whose
// cells are too narrow for sentences: field name -> that element.
export const zoneNotes = new Map();
// Field name -> the element that says why the form refused a text; the
// zones of a bar group share one under their table.
const refusals = new Map();

function fieldInput(name, label) {
  const input = element('input', {
    type: 'text', id: 'field-' + name, className: 'field', spellcheck: false, 'data-field': name,
  });
  input.setAttribute('inputmode', 'decimal');
  if (label) input.setAttribute('aria-label', label);
  ownSpan(input, 'design', 'design:' + name, () => fieldSpan(name), () => fieldKind(name),
    () => refusals.get(name), showReading);
  inputs.set(name, input);
  notes.set(name, element('span', { className: 'field-note', id: 'note-' + name }));
  refusals.set(name, element('span', { className: 'field-refusal', id: 'refusal-' + name, role: 'alert' }));
  return input;
}

// The kind of number the reader reads for a field.
function fieldKind(name) {
  const field = state.reading && state.reading.fields.find((f) => f.name === name);
  return field && field.integer ? 'integer' : 'number';
}

function fieldSpan(name) {
  const field = state.reading && state.reading.fields.find((f) => f.name === name);
  return field && field.read ? { offset: field.offset, length: field.length } : null;
}

// A label with its unit, in the way of the page's language.
function withUnit(label, unit) {
  if (!unit) return label;
  return state.lang === 'ja' ? `${label}（${unit}）` : `${label} (${unit})`;
}

function fieldName(name) {
  return withUnit(state.messages['field.' + name] || name, FIELD_UNITS[name]);
}

export function buildForm() {
  const form = $('design-form');
  form.replaceChildren();
  inputs.clear();
  notes.clear();
  zoneNotes.clear();
  refusals.clear();
  const ja = state.lang === 'ja' ? 0 : 1;
  for (const section of SECTIONS) {
    const set = element('fieldset', { className: section.group ? 'group' : 'plain' });
    if (section.group) {
      const g = section.group;
      const mark = g.toUpperCase();
      set.dataset.group = g;
      set.append(element('legend', {},
        element('span', { className: 'mark', text: mark }), ' ' + GROUP_TEXTS[g][ja],
        element('span', { className: 'lines', text: text('lines', section.firstLine, section.firstLine + 3) })));
      const zc = g + '.zoneCount';
      set.append(element('div', { className: 'row' },
        element('label', { for: 'field-' + zc, text: text('zoneCount') }),
        fieldInput(zc), notes.get(zc), refusals.get(zc)));
      const table = element('table', { className: 'zones' });
      const head = element('tr', {}, element('th'));
      for (let z = 1; z <= 5; z += 1) head.append(element('th', { scope: 'col', text: `${text('zone')} ${z}` }));
      table.append(element('thead', {}, head));
      const body = element('tbody');
      for (const [row, word, unit] of ZONE_ROWS) {
        const rowName = withUnit(state.messages[word] || ZONE_TEXTS[row][ja], unit);
        const tr = element('tr', {}, element('th', { scope: 'row', text: rowName }));
        for (let z = 1; z <= 5; z += 1) {
          const name = `${g}.${row}[${z}]`;
          const input = fieldInput(name, `${mark} ${rowName} ${text('zone')} ${z}`);
          tr.append(element('td', {}, input, notes.get(name)));
        }
        body.append(tr);
      }
      table.append(body);
      const zoneNote = element('p', { className: 'zone-note field-note', id: `note-${g}-zones` });
      const zoneRefusal = element('p', { className: 'zone-refusal field-refusal', id: `refusal-${g}-zones`, role: 'alert' });
      for (const [row] of ZONE_ROWS) {
        for (let z = 1; z <= 5; z += 1) {
          zoneNotes.set(`${g}.${row}[${z}]`, zoneNote);
          refusals.set(`${g}.${row}[${z}]`, zoneRefusal);
        }
      }
      set.append(table, zoneRefusal, zoneNote);
    } else {
      set.append(element('legend', { text: text(section.key) }));
      for (const name of section.fields) {
        set.append(element('div', { className: 'row' },
          element('label', { for: 'field-' + name, text: fieldName(name) }),
          fieldInput(name), notes.get(name), refusals.get(name)));
      }
    }
    // Each group in a form of its own: the browser's form filling reads
    // the whole form of a field on every change of it, which for one form
    // of all the design's fields costs more than drawing the sheet.
    const own = element('form', { autocomplete: 'off', noValidate: true });
    own.append(set);
    form.append(own);
  }
  showReading();
}

// The reading of the design: where each field stands in the text, or why
// the reading never reached it.
export function showReading() {
  const { reading } = state;
  if (!reading) return;
  for (const field of reading.fields) {
    const input = inputs.get(field.name);
    const note = notes.get(field.name);
    if (!input || isEditing('design:' + field.name)) continue;
    put(input.dataset, 'read', field.read ? 'yes' : 'no');
    if (field.read) {
      put(input, 'disabled', false);
      put(input, 'value', fileView(state.design.subarray(field.offset, field.offset + field.length)));
      put(input, 'title', `${field.line}.${field.position}`);
      if (note.dataset.unread) {
        delete note.dataset.unread;
        note.textContent = '';
        note.title = '';
      }
    } else {
      const why = field.reason === 'line-short' || !reading.stop
        ? text('lineShort', field.line)
        : text('stopped', reading.stop.line, reading.stop.column);
      put(input, 'disabled', true);
      put(input, 'value', '');
      put(input, 'title', why);
      put(note.dataset, 'unread', 'yes');
      put(note, 'className', 'field-note unread');
      // A zone's cell is narrow: a short word there, the reason in its title.
      put(note, 'textContent', text(zoneNotes.has(field.name) ? 'notReadShort' : 'notRead'));
      put(note, 'title', why);
    }
  }
}
