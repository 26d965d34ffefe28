// The text views of the two files: their text from the bytes, the bytes
// from their text, and the marks of the findings in them.

import { $, put } from './dom.js';
import { changed, history } from './edit.js';
import { FILES, encoder, fileView, linesOf, shownPart, splice, viewText } from './files.js';
import { lineCount, windowOf } from './long_file.js';
import { RAW, bytesOf as bytesOfView, joinBytes, viewOf } from './raw_bytes.js';
import { toCp932 } from './readings.js';
import { state } from './state.js';
import { TextMarks, markOf } from './text_marks.js';
import { text } from './texts.js';

const textMarks = {};  // the marks of the findings in the two text views

// A text view's refusal of an edit, gone once its text is the file's again.
export function clearTextRefusal(kind) {
  const area = $(`${kind}-text`);
  area.removeAttribute('aria-invalid');
  area.title = '';
  $(`${kind}-text-refusal`).textContent = '';
}

// The findings of the last run marked in the text views, at their places
// in the files as they are now.
export function showTextMarks() {
  if (!textMarks.design) return;
  const findings = state.result ? state.result.findings : [];
  for (const key of ['design', 'layers']) {
    const { name, get } = FILES[key];
    const view = textMarks[key];
    // A finding past the window of a long file has no place in the view.
    const shown = shownPart(key);
    const lines = shown.length === get().length ? Infinity : lineCount(shown) - 1;
    view.show(findings.filter((f) => f.file === name && !(f.line > lines))
      .map((f) => markOf(shown, view.area.value, f, fileView)).filter(Boolean));
  }
}

// A mark of bytes in the layer text view is one thing: Backspace or Delete
// beside it takes it away whole (the bytes with it), and a character typed
// inside it goes after it. The browser has chosen what to edit before this
// runs, so the view is edited here and told so.
function keepMarksWhole(e) {
  const area = e.target;
  const { selectionStart: from, selectionEnd: to, value } = area;
  if (from !== to) return;
  for (const m of value.matchAll(RAW)) {
    const start = m.index;
    const end = start + m[0].length;
    let edit = null;
    if (e.inputType === 'deleteContentBackward' && from === end) edit = [start, end, ''];
    else if (e.inputType === 'deleteContentForward' && from === start) edit = [start, end, ''];
    else if (e.inputType === 'insertText' && e.data && from > start && from < end) edit = [end, end, e.data];
    if (edit) {
      e.preventDefault();
      area.setRangeText(edit[2], edit[0], edit[1], 'end');
      // A mark taken away is a step of the history of its own.
      history.cut();
      area.dispatchEvent(new InputEvent('input', { inputType: e.inputType, data: e.data }));
      history.cut();
      return;
    }
  }
}

// The two text views: an edit of one is an edit of its file's bytes, once
// every character is one cp932 has.
export function setUpTextViews() {
  textMarks.design = new TextMarks($('design-text'));
  textMarks.layers = new TextMarks($('layers-text'));
  for (const kind of ['design', 'layers']) {
    const area = $(`${kind}-text`);
    const refusal = $(`${kind}-text-refusal`);
    area.addEventListener('beforeinput', keepMarksWhole);
    area.addEventListener('input', (e) => {
      // The text area keeps its lines with LF alone; the file keeps its own.
      const bytes = bytesOfText(kind, area.value);
      if (bytes === null) {
        // Refused, and said so beside the view, not only in its title.
        area.setAttribute('aria-invalid', 'true');
        area.title = text('notCp932', FILES[kind].name);
        refusal.textContent = area.title;
        return;
      }
      clearTextRefusal(kind);
      FILES[kind].set(bytes);
      changed(e, kind);
    });
  }
}

export function setDesignText() {
  setViewText($('design-text'), viewText('design'));
  showWindow('design');
}

export function setLayersText() {
  setViewText($('layers-text'), viewText('layers'));
  showWindow('layers');
}

// Under the text view of a long file, how much of it the view shows.
function showWindow(kind) {
  const bytes = FILES[kind].get();
  const note = $(`${kind}-text-window`);
  const shown = windowOf(bytes);
  put(note, 'hidden', shown === bytes);
  if (shown !== bytes) put(note, 'textContent', text('window', lineCount(shown) - 1, shown.length, bytes.length));
}

// A text view brought to a new text by replacing only the characters that
// differ: its scroll and selection stay, and the browser lays out only the
// lines that changed (setting the whole value, and reading the scroll to
// put it back, makes it lay out the whole page at once).
function setViewText(area, value) {
  const old = area.value;
  if (old === value) return;
  let start = 0;
  const shorter = Math.min(old.length, value.length);
  while (start < shorter && old.charCodeAt(start) === value.charCodeAt(start)) start += 1;
  let end = 0;
  while (end < shorter - start && old.charCodeAt(old.length - 1 - end) === value.charCodeAt(value.length - 1 - end)) end += 1;
  area.setRangeText(value.slice(start, value.length - end), start, old.length - end, 'preserve');
}

// The bytes of a text view's text "t" (its lines ended by LF alone, as a
// text area keeps them): each line the edit left keeps the line end it has
// in the file, so a file of mixed line ends stays as it is; a line the edit
// made takes the file's first line end. Null when a character is no cp932.
function bytesOfText(kind, t) {
  const file = FILES[kind].get();
  const before = shownPart(kind);
  const bytes = bytesOfView(t, toCp932);
  if (bytes === null) return null;
  const ends = [];  // the file's line ends, one a line but the last
  for (let i = 0; i < before.length; i += 1) {
    if (before[i] === 13 && before[i + 1] === 10) {
      ends.push('\r\n');
      i += 1;
    } else if (before[i] === 10) {
      ends.push('\n');
    } else if (before[i] === 13) {
      ends.push('\r');
    }
  }
  const oldLines = viewOf(before, toCp932).split(/\r\n|\r|\n/);
  const newLines = t.split('\n');
  // The lines before the edit are the file's own; those after it are
  // counted from the end.
  let same = 0;
  while (same < oldLines.length && same < newLines.length && oldLines[same] === newLines[same]) same += 1;
  const eol = kind === 'design' ? state.designEol : state.layersEol;
  const endOf = (i) => {
    const old = i < same ? i : oldLines.length - newLines.length + i;
    return old >= 0 && old < ends.length && (i < same || old >= same) ? ends[old] : eol;
  };
  // The lines past the window of a long file follow as they are; the view
  // shows the bytes it wrote from now on.
  const shown = joinBytes(linesOf(bytes).flatMap((l, i) =>
    (l[l.length - 1] === 10 ? [l.subarray(0, -1), encoder.encode(endOf(i))] : [l])));
  state.shownBytes[kind] = shown.length;
  return splice(file, 0, before.length, shown);
}
