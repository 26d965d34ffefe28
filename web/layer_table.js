// The layer table of GasouT.dat.

import { $, element, put } from './dom.js';
import { changed } from './edit.js';
import { isEditing, ownSpan } from './field_spans.js';
import { encoder, splice } from './files.js';
import { state } from './state.js';
import { text } from './texts.js';

// The layer table: each cell owns the bytes of its value in GasouT.dat,
// written back as cp932 by the program's converter.

// Each cell: its class, its label and the kind of value the reader reads.
const LAYER_CELLS = [['colour', 'layerColour', 'integer'], ['linetype', 'layerLinetype', 'integer'],
  ['thickness', 'layerThickness', 'number'], ['name', 'layerName', 'word']];

export function showLayers() {
  const reading = state.layerReading;
  if (!reading) return;
  const body = $('layer-table').tBodies[0];
  if (body.rows.length !== reading.rows.length) {
    const focused = body.contains(document.activeElement);
    body.replaceChildren(...reading.rows.map((_, i) => layerRow(i)));
    if (focused) state.editing = null;
  }
  reading.rows.forEach((row, i) => {
    const inputsOfRow = body.rows[i].querySelectorAll('input');
    row.cells.forEach((cell, k) => {
      const input = inputsOfRow[k];
      if (isEditing(`layers:${i}:${k}`)) return;
      put(input, 'disabled', !cell.read);
      put(input, 'value', cell.read ? cell.text : '');
      put(input, 'title', cell.read ? '' : text('notRead'));
      if (input.hasAttribute('aria-invalid')) input.removeAttribute('aria-invalid');
    });
  });
  const complete = reading.count.read && reading.kept === reading.layerCount && !reading.pastOutputLimit;
  const note = $('layer-note');
  if (!complete) note.textContent = text('layersPartial', reading.kept, reading.layerCount);
  else if (reading.rows.length < reading.kept) note.textContent = text('layersCut', reading.rows.length, reading.kept);
  note.hidden = complete && reading.rows.length === reading.kept;
  $('layer-add').disabled = !complete;
  for (const b of body.querySelectorAll('button.remove')) b.disabled = !complete;
}

function layerRow(i) {
  const tr = element('tr');
  const refusal = element('span', { className: 'field-refusal', role: 'alert' });
  LAYER_CELLS.forEach(([cls, label, kind], k) => {
    const input = element('input', { type: 'text', className: cls, spellcheck: false });
    input.setAttribute('aria-label', `${text(label)} ${i + 1}`);
    ownSpan(input, 'layers', `layers:${i}:${k}`, () => {
      const cell = state.layerReading.rows[i] && state.layerReading.rows[i].cells[k];
      return cell && cell.read ? cell : null;
    }, () => kind, () => refusal, showLayers);
    tr.append(element('td', {}, input));
  });
  const remove = element('button', { type: 'button', className: 'remove', text: text('layerRemove') });
  remove.addEventListener('click', (e) => removeLayer(i, e));
  tr.append(element('td', {}, remove, element('span', { className: 'field-note' }), refusal));
  return tr;
}

const spanEnd = (cell) => cell.offset + cell.length;

// A new layer: a line after the last one, and the count one up.
export function addLayer(event) {
  const r = state.layerReading;
  // Just past the last layer's name, shown in the table or not (the table
  // shows the first layers of a long file; the reading ends past the blanks
  // after the last value it read).
  let at = spanEnd(r.rows.length ? r.rows[r.rows.length - 1].cells[3] : r.count);
  if (r.rows.length < r.kept) {
    at = r.end;
    while (at > 0 && [9, 10, 13, 32].includes(state.layers[at - 1])) at -= 1;
  }
  const line = encoder.encode(`${state.layersEol}7 1 0.0 ${text('newLayer')}`);
  let bytes = splice(state.layers, at, 0, line);
  bytes = splice(bytes, r.count.offset, r.count.length, encoder.encode(String(r.layerCount + 1)));
  state.layers = bytes;
  changed(event, 'layers');
}

// A layer taken out with its line, and the count one down.
function removeLayer(i, event) {
  const r = state.layerReading;
  const row = r.rows[i];
  let from;
  let to;
  if (i + 1 < r.rows.length) {
    from = row.cells[0].offset;
    to = r.rows[i + 1].cells[0].offset;
  } else {
    from = i > 0 ? spanEnd(r.rows[i - 1].cells[3]) : spanEnd(r.count);
    to = spanEnd(row.cells[3]);
  }
  let bytes = splice(state.layers, from, to - from, new Uint8Array(0));
  bytes = splice(bytes, r.count.offset, r.count.length, encoder.encode(String(r.layerCount - 1)));
  state.layers = bytes;
  changed(event, 'layers');
}
