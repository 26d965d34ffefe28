// A change of the two files, wherever it was made: the run starts, the
// history takes a step, the saved design is told, and the views that did
// not make the change show it. Undo and redo are here too. The views are
// given by the page (showFilesIn): they import this module, it none of them.

import { $, put } from './dom.js';
import { fileView, setDesign, setLayers, shownPart } from './files.js';
import { EditHistory } from './history.js';
import { isLong, prepareSpare } from './long_file.js';
import { readDesign, readLayers } from './readings.js';
import { runner } from './runner.js';
import { state } from './state.js';
import { setStatus } from './status_line.js';
import { text } from './texts.js';

// Above this many entities the sheet is not shown; the files can still be
// saved.
const MAX_PICTURE_ENTITIES = 100000;

export const history = new EditHistory();
// The files kept in the browser (keeping.js), told of every change.
let keeping = null;
export function keepIn(k) {
  keeping = k;
}

// The views of the two files, given by the page when it starts:
//   reading(kind)  the form ('design') or the layer table ('layers') shows
//                  the file's reading
//   text(kind)     the file's text view shows its text
//   clearRefusal(kind)  the text view's refusal of an edit goes
//   marks()        the text views mark the findings of the last run shown
const nothing = () => {};
let views = { reading: nothing, text: nothing, clearRefusal: nothing, marks: nothing };
export function showFilesIn(v) {
  views = v;
}
const showMarks = () => views.marks();

// Something in the files changed ("design", "layers" or both): the run
// starts in the worker, and meanwhile the page reads the changed file again
// and shows what the reading says.
export function changed(event, which = 'both', known = null) {
  state.version += 1;
  if (event && event.isTrusted && event.timeStamp) state.inputAt.set(state.version, event.timeStamp);
  run();
  prepareSpare(state.design);
  if (!state.replacing.history) history.record(state.design, state.layers, sourceOf(event));
  showHistory();
  if (!state.replacing.save && keeping) keeping.changed();
  queueMicrotask(showMarks);
  if (which !== 'layers') {
    readDesign(which === 'design' ? known : null);
    views.reading('design');
    if (document.activeElement !== $('design-text')) views.text('design');
  }
  if (which !== 'design') {
    readLayers(which === 'layers' ? known : null);
    views.reading('layers');
    if (document.activeElement !== $('layers-text')) views.text('layers');
  }
}

// The place an edit was made, for the history's steps.
function sourceOf(event) {
  const t = event && event.target;
  return t && t.getAttribute ? t.id || t.getAttribute('aria-label') || null : null;
}

export function showHistory() {
  put($('undo'), 'disabled', !history.canUndo);
  put($('redo'), 'disabled', !history.canRedo);
}

// Other files put in by the page: every view shows them, the focused one
// included.
export function replaceFiles(design, layers, how) {
  const focused = document.activeElement;
  const before = fileView(shownPart('design'));
  setDesign(design);
  setLayers(layers);
  state.replacing.history = how !== 'edit';
  state.replacing.save = how === 'open' || how === 'start';
  try {
    changed(null, 'both');
  } finally {
    state.replacing.history = false;
    state.replacing.save = false;
  }
  if (how === 'open' || how === 'start') history.reset(state.design, state.layers);
  showHistory();
  for (const kind of ['design', 'layers']) views.clearRefusal(kind);
  views.text('design');
  views.text('layers');
  if (focused === $('design-text')) {
    // The caret where the text first differs.
    const after = $('design-text').value;
    const text = before.replace(/\r\n/g, '\n');
    let at = 0;
    while (at < after.length && after[at] === text[at]) at += 1;
    $('design-text').setSelectionRange(at, at);
  } else if (focused && focused.matches && focused.matches('#design-form input, #layer-table input') && focused.isConnected) {
    // A field keeps the focus and owns its value's bytes anew.
    focused.dispatchEvent(new FocusEvent('focus'));
  }
}

function stepHistory(forward) {
  const s = forward ? history.redo() : history.undo();
  if (s) replaceFiles(s.design, s.layers, 'history');
}

export function setUpHistory() {
  $('undo').addEventListener('click', () => stepHistory(false));
  $('redo').addEventListener('click', () => stepHistory(true));
  // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) wherever the focus is: the page's
  // one history, never the browser's history of one input.
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || $('ask').open) return;
    const key = e.key.toLowerCase();
    if (key === 'z' || key === 'y') {
      e.preventDefault();
      stepHistory(key === 'y' || e.shiftKey);
    }
  }, true);
  document.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
      e.preventDefault();
      stepHistory(e.inputType === 'historyRedo');
    }
  }, true);
}

export function run() {
  document.body.dataset.run = 'busy';
  setStatus(text('running'), 'running');
  const job = {
    version: state.version,
    design: state.design,
    layers: state.layers,
    english: state.lang === 'en',
    scale: state.scale,
    maxEntities: MAX_PICTURE_ENTITIES,
    // The page reads a long design by its window; the worker reads it whole.
    wholeReading: isLong(state.design),
  };
  runner.run(job, isLong(state.design));
}
