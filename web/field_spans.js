// The fields of the form and the cells of the layer table, as inputs that
// own the bytes of one value.

import { put } from './dom.js';
import { changed } from './edit.js';
import { FILES, splice } from './files.js';
import { isSingleValue, toCp932 } from './readings.js';
import { state } from './state.js';
import { text } from './texts.js';

// Inputs that own a span of bytes in one of the files. While an input has
// the focus its span is its own: it starts where the reading put the value
// and holds the characters of the last text accepted, so the next keystroke
// replaces those and nothing else. A text is accepted, without the blanks
// around it, only when it is one value of the field's kind as the
// program's reader reads one value, and when, put in, it leaves every other
// value read as before; otherwise the file keeps its bytes and the input
// says why. (The text views take anything; the checker explains.)

const REFUSED_TEXT = { integer: 'notInteger', number: 'notNumber', word: 'notWord' };

// "valueKind" gives the kind of value the input holds; "refusalNote" the
// element that says why a text was refused; "showFile" shows the file's
// values in the inputs of its view again (the form's or the layer table's).
export function ownSpan(input, kind, key, spanOf, valueKind, refusalNote, showFile) {
  input.addEventListener('focus', () => {
    const span = spanOf();
    state.editing = span ? { kind, key, offset: span.offset, length: span.length } : null;
  });
  input.addEventListener('blur', () => {
    if (state.editing && state.editing.key === key) state.editing = null;
    // The input shows the file's value again.
    accept(input, refusalNote());
    showFile();
  });
  input.addEventListener('input', (e) => {
    const span = state.editing;
    if (!span || span.key !== key) return;
    const file = FILES[kind];
    const value = input.value.trim();
    const valueIs = valueKind();
    if (!isSingleValue(value, valueIs)) {
      refuse(input, refusalNote(), text(REFUSED_TEXT[valueIs]));
      return;
    }
    const bytes = toCp932(value);
    if (bytes === null) {
      refuse(input, refusalNote(), text('notCp932', file.name));
      return;
    }
    const next = splice(file.get(), span.offset, span.length, bytes);
    const reading = file.read(next);
    if (!file.keeps(reading, key, span.offset, bytes.length)) {
      refuse(input, refusalNote(), text('movesOthers'));
      return;
    }
    accept(input, refusalNote());
    file.set(next);
    span.length = bytes.length;
    changed(e, kind, reading);
  });
}

function refuse(input, note, message) {
  input.setAttribute('aria-invalid', 'true');
  input.dataset.refused = 'yes';
  input.title = message;
  if (note) put(note, 'textContent', message);
}

function accept(input, note) {
  if (input.hasAttribute('aria-invalid')) input.removeAttribute('aria-invalid');
  if (input.dataset.refused) {
    delete input.dataset.refused;
    input.title = '';
  }
  if (note) put(note, 'textContent', '');
}

export const isEditing = (key) => state.editing !== null && state.editing.key === key;
