// The design editor: the form, the views and the downloads. Every number,
// drawing, finding and code-page conversion comes from the program itself,
// compiled to WebAssembly (twall.js, built from web/twall_wasm.cpp). The
// run goes to a worker (worker.js); the page keeps a second instance of the module for
// the quick readings an edit needs at once. Nothing is inserted as HTML:
// texts go in through textContent, the sheet through the XML parser.

import { loadTwall, Part, call, bytesOf, textOf } from './twall_module.js';
import { CanvasSheet } from './sheet_canvas.js';
import { EditHistory } from './history.js';
import { Keeping } from './keeping.js';
import { registerOffline } from './offline.js';
import { TextMarks, markOf } from './text_marks.js';
import { elementsByLine, rewrite } from './sheet_patch.js';
import { viewOf, bytesOf as bytesOfView, RAW, joinBytes, sameBytes } from './raw_bytes.js';
import { windowOf, isLong, lineCount, prepareSpare, spliceInSpare } from './long_file.js';
import { state, events } from './state.js';
import { Run } from './protocol.js';
import { text, GROUP_TEXTS, QUANTITY_TABLES, QUANTITY_ROWS, QUANTITY_ITEMS, QUANTITY_UNITS } from './texts.js';

const encoder = new TextEncoder();
const utf8 = new TextDecoder('utf-8');

// ---------------------------------------------------------------------------
// Limits of the page.

const SVG_NS = 'http://www.w3.org/2000/svg';
// Above this many entities the sheet is not shown; the files can still be
// saved.
const MAX_PICTURE_ENTITIES = 100000;
// Up to this many entities the sheet is put on the page as SVG; a larger
// one is painted on a canvas by a worker. Past it, laying out and painting
// the SVG holds the page's thread longer than a tenth of a second
// (tests/web/run.sh measure prints what it costs).
const SVG_ENTITIES = 4000;
// The largest input file the program reads (64 MiB, its output limit too).
const MAX_INPUT_BYTES = 64 * 1024 * 1024;
// A run that has taken this long is abandoned when a newer change waits.
const RESTART_AFTER_MS = 250;
// Rows of the layer table shown at most.
const MAX_LAYER_ROWS = 2000;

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
// The three lines of zones in a bar group: the checker's word, a unit, and
// the words should the checker's table lack it.
const ZONE_ROWS = [['diameter', 'kind.diameters', 'mm', ['径', 'diameters']],
  ['pitch', 'kind.pitches', 'mm', ['ピッチ', 'pitches']],
  ['count', 'kind.counts', '', ['間隔数', 'spacing counts']]];

let twall;   // the page's own instance of the module, for quick readings
let runner;  // the worker that runs the program
const history = new EditHistory();
let keeping;          // the files kept in the browser
const textMarks = {};  // the marks of the findings in the two text views

// The text a text view shows for the bytes of its file, both files being
// cp932: the bytes that are no cp932 character as their values
// (raw_bytes.js).
const fileView = (bytes) => viewOf(bytes, toCp932);
const shownPart = (kind) => FILES[kind].get().subarray(0, state.shownBytes[kind]);
// The text of a file's text view, from the file's window as it is now.
function viewText(kind) {
  const shown = windowOf(FILES[kind].get());
  state.shownBytes[kind] = shown.length;
  return fileView(shown);
}

const $ = (id) => document.getElementById(id);

function element(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'text') e.textContent = v;
    else if (k === 'className') e.className = v;
    else if (/^(data-|aria-)|^(for|role|scope)$/.test(k)) e.setAttribute(k, v);
    else e[k] = v;
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

// Sets a property only when it changes: an assignment of the same value
// still makes the browser lay out and paint that element again.
function put(target, key, value) {
  if (target[key] !== value) target[key] = value;
}

function splice(bytes, offset, length, replacement) {
  const ready = spliceInSpare(bytes, offset, length, replacement);
  if (ready) return ready;
  const out = new Uint8Array(bytes.length - length + replacement.length);
  out.set(bytes.subarray(0, offset), 0);
  out.set(replacement, offset);
  out.set(bytes.subarray(offset + length), offset + replacement.length);
  return out;
}

// ---------------------------------------------------------------------------
// Quick readings, on the page's own instance of the module.

// Of a long design, its window: the worker's run reads the whole.
function designReading(bytes) {
  call(twall, 'twall_read_design', [], { design: windowOf(bytes) });
  return JSON.parse(textOf(twall, Part.json));
}

function layerReading(bytes) {
  call(twall, 'twall_read_layers', [MAX_LAYER_ROWS], { layers: bytes });
  return JSON.parse(textOf(twall, Part.json));
}

// The reading of the file as it is now; "known" is one already made of it.
function readDesign(known) {
  state.reading = known || designReading(state.design);
}

function readLayers(known) {
  state.layerReading = known || layerReading(state.layers);
}

// Whether a field's text is one value of its kind and nothing else, as the
// program's reader reads one value: "integer", "number" or "word".
const VALUE_KINDS = { integer: 0, number: 1, word: 2 };

function isSingleValue(value, kind) {
  return call(twall, 'twall_single_value', [VALUE_KINDS[kind]], { text: value }) === 1;
}

function toCp932(value) {
  const ok = call(twall, 'twall_to_cp932', [], { text: value });
  return ok ? bytesOf(twall, Part.bytes) : null;
}

function loadMessages() {
  call(twall, 'twall_messages', [state.lang === 'en' ? 1 : 0]);
  state.messages = JSON.parse(textOf(twall, Part.json));
}

// ---------------------------------------------------------------------------
// The worker: one run at a time, the newest change waiting behind it. A run
// that has gone on too long while a newer change waits is abandoned with its
// worker, so a runaway design never holds up the next one.

class Runner {
  constructor(onAnswer, onFailure) {
    this.onAnswer = onAnswer;
    this.onFailure = onFailure;
    this.pending = null;  // the newest run not yet sent
    this.draws = [];      // downloads waiting: {job, resolve, reject}
    this.busy = null;     // what the worker is doing now
    this.failures = 0;    // worker failures since the last answer
    this.start();
  }

  start() {
    this.worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = (e) => this.answered(e.data);
    this.worker.onerror = (e) => {
      e.preventDefault();
      this.onFailure(e.message || 'worker');
      // A worker that cannot even start is not started again and again.
      this.failures += 1;
      if (this.failures < 3) this.restart();
    };
  }

  restart() {
    this.worker.terminate();
    const { busy } = this;
    this.busy = null;
    if (busy && busy.draw) this.draws.unshift(busy.draw);
    else if (busy && !this.pending) this.pending = busy.job;
    this.start();
    this.next();
  }

  // "later": the files are long, and copying them to the worker takes a
  // task of its own after the keystroke's (the run waits as pending meanwhile).
  run(job, later = false) {
    this.pending = job;
    if (later) {
      setTimeout(() => { if (this.pending === job) this.run(job); }, 0);
    } else if (!this.busy) {
      this.next();
    } else if (!this.busy.draw && performance.now() - this.busy.since > RESTART_AFTER_MS) {
      this.restart();
    }
  }

  // A download's drawing: "type" is Run.draw or Run.svg.
  draw(type, job) {
    return new Promise((resolve, reject) => {
      this.draws.push({ type, job, resolve, reject });
      if (!this.busy) this.next();
    });
  }

  idle() {
    return !this.busy && !this.pending;
  }

  next() {
    if (this.draws.length) {
      const draw = this.draws.shift();
      this.busy = { draw, since: performance.now() };
      this.worker.postMessage({ ...draw.job, type: draw.type });
    } else if (this.pending) {
      const busy = { job: this.pending, since: performance.now() };
      this.busy = busy;
      this.pending = null;
      this.worker.postMessage({ ...busy.job, type: Run.run });
      setTimeout(() => {
        if (this.busy === busy && this.pending) this.restart();
      }, RESTART_AFTER_MS);
    }
  }

  answered(answer) {
    const { busy } = this;
    this.busy = null;
    this.failures = 0;
    if (busy && busy.draw) {
      if (answer.type === Run.failed) busy.draw.reject(new Error(answer.error));
      else busy.draw.resolve(answer);
    } else if (answer.type === Run.failed) {
      this.onFailure(answer.error);
    } else {
      this.onAnswer(answer, this.pending !== null);
    }
    this.next();
  }
}

// Something in the files changed ("design", "layers" or both): the run
// starts in the worker, and meanwhile the page reads the changed file again
// and shows what the reading says.
function changed(event, which = 'both', known = null) {
  state.version += 1;
  if (event && event.isTrusted && event.timeStamp) state.inputAt.set(state.version, event.timeStamp);
  run();
  prepareSpare(state.design);
  if (!state.replacing.history) history.record(state.design, state.layers, sourceOf(event));
  showHistory();
  if (!state.replacing.save && keeping) keeping.changed();
  queueMicrotask(showTextMarks);
  if (which !== 'layers') {
    readDesign(which === 'design' ? known : null);
    showReading();
    if (document.activeElement !== $('design-text')) setDesignText();
  }
  if (which !== 'design') {
    readLayers(which === 'layers' ? known : null);
    showLayers();
    if (document.activeElement !== $('layers-text')) setLayersText();
  }
}

// The place an edit was made, for the history's steps.
function sourceOf(event) {
  const t = event && event.target;
  return t && t.getAttribute ? t.id || t.getAttribute('aria-label') || null : null;
}

function showHistory() {
  put($('undo'), 'disabled', !history.canUndo);
  put($('redo'), 'disabled', !history.canRedo);
}

// Other files put in by the page: every view shows them, the focused one
// included.
function replaceFiles(design, layers, how) {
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
  for (const kind of ['design', 'layers']) clearTextRefusal(kind);
  setDesignText();
  setLayersText();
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

// A text view's refusal of an edit, gone once its text is the file's again.
function clearTextRefusal(kind) {
  const area = $(`${kind}-text`);
  area.removeAttribute('aria-invalid');
  area.title = '';
  $(`${kind}-text-refusal`).textContent = '';
}

function stepHistory(forward) {
  const s = forward ? history.redo() : history.undo();
  if (s) replaceFiles(s.design, s.layers, 'history');
}

// The page's forms only group fields: Enter in one never submits it.
function setUpForms() {
  document.addEventListener('submit', (e) => e.preventDefault(), true);
}

function setUpHistory() {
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

function run() {
  document.body.dataset.run = 'busy';
  setStatus(text('running'), 'running');
  const job = {
    version: state.version,
    design: state.design,
    layers: state.layers,
    english: state.lang === 'en',
    maxEntities: MAX_PICTURE_ENTITIES,
    // The page reads a long design by its window; the worker reads it whole.
    wholeReading: isLong(state.design),
  };
  runner.run(job, isLong(state.design));
}

// ---------------------------------------------------------------------------
// The answer of a run, shown.

function answered(answer, newerWaiting) {
  if (newerWaiting) return;  // a newer change is already on its way
  const previous = state.result;
  // The findings come as JSON text, read only when they changed.
  const findingsText = answer.findings;
  answer.findingsText = findingsText;
  answer.findings = previous && previous.findingsText === findingsText ? previous.findings : JSON.parse(findingsText);
  state.result = answer;
  if (answer.version === state.version) for (const resolve of waitingForRun.splice(0)) resolve(answer);
  takeWholeReading(answer);
  const { summary } = answer;
  $('status').dataset.runMs = answer.runMs.toFixed(1);
  const keystroke = state.inputAt.get(answer.version);
  state.inputAt.clear();
  // What a run shows besides the sheet: the findings, their marks in the
  // text views, the quantities.
  const rest = () => {
    showFindings();
    showTextMarks();
    // What a download button said of a refused design holds until it is drawn.
    if (summary.status === 0) put($('download-note'), 'textContent', '');
    showQuantities(summary.status === 0 ? utf8.decode(answer.csv) : '');
    state.shown += 1;
    document.body.dataset.shown = String(state.shown);
    events.dispatchEvent(new Event('shown'));
    document.body.dataset.run = runner.idle() ? 'idle' : 'busy';
  };
  if (summary.status !== 0) {
    clearSheet();
    setStatus(text('refused') + refusalText(summary), 'refused');
  } else if (answer.svg === null) {
    clearSheet();
    setStatus(text('tooBig', summary.entities), 'too-big');
  } else if (summary.entities > SVG_ENTITIES) {
    answer.svgText = null;
    timed('showMs', () => showCanvas(answer.svg, answer.svgStyle));
    setStatus(text('drawn'), 'drawn');
    state.paintAwaited = keystroke;
  } else if ((answer.svgText = utf8.decode(answer.svg)) &&
             ((previous && previous.svgText === answer.svgText && currentSvg()) ||
              timed('showMs', () => patchSheet(answer.svgPatch, answer.svgStyle) ||
                showSheet(answer.svgText, answer.svgStyle, answer.svgPatch)))) {
    setStatus(text('drawn'), 'drawn');
    if (keystroke !== undefined) {
      // After a keystroke the new sheet goes on the screen first, in a
      // frame of its own, and the rest follows in the next: the picture is
      // on the screen once the frame that holds it is painted.
      requestAnimationFrame(() => setTimeout(() => {
        if (state.result !== answer) return;  // a newer answer shows its own
        const ms = Math.round(performance.now() - keystroke);
        $('status').dataset.pictureMs = String(ms);
        setStatus(text('drawnIn', ms), 'drawn');
        rest();
      }, 0));
      return;
    }
  }
  rest();
}

// The worker's reading of a long design as a whole, where it is not the
// page's reading of its window (a value missing in the window, the reading
// going on past it): the form shows what the program reads.
function takeWholeReading(answer) {
  if (!answer.reading || answer.version !== state.version) return;
  const whole = JSON.parse(answer.reading);
  if (JSON.stringify(whole) === JSON.stringify(state.reading)) return;
  state.reading = whole;
  showReading();
}

// The findings of the last run marked in the text views, at their places
// in the files as they are now.
function showTextMarks() {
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

// How long the last run and the last picture took, kept on the status line
// for the timing script.
function timed(what, body) {
  const t0 = performance.now();
  const result = body();
  $('status').dataset[what] = (performance.now() - t0).toFixed(1);
  return result;
}

// A refusal in the page's language: the program's own line, or its words
// for the same kind of refusal.
function refusalText(summary) {
  const words = text('refusals');
  return (summary.refusal && words[summary.refusal]) || summary.message;
}

function failed(message) {
  console.warn('twall worker:', message);
  setStatus(text('failed'), 'error');
  for (const resolve of waitingForRun.splice(0)) resolve(null);
}

function setStatus(message, kind) {
  const s = $('status');
  s.textContent = message;
  s.dataset.state = kind;
}

// ---------------------------------------------------------------------------
// Inputs that own a span of bytes in one of the files. While an input has
// the focus its span is its own: it starts where the reading put the value
// and holds the characters of the last text accepted, so the next keystroke
// replaces those and nothing else. A text is accepted, without the blanks
// around it, only when it is one value of the field's kind as the
// program's reader reads one value, and when, put in, it leaves every other
// value read as before; otherwise the file keeps its bytes and the input
// says why. (The text views take anything; the checker explains.)

const FILES = {
  design: {
    name: 'tempoT.dat',
    get: () => state.design,
    set: (b) => { state.design = b; },
    read: designReading,
    // The same fields read, the edited one from exactly the new bytes.
    keeps: (next, key, offset, length) => {
      const name = key.slice('design:'.length);
      const before = state.reading.fields;
      return next.fields.length === before.length && next.fields.every((f, i) =>
        f.read === before[i].read && (f.name !== name || (f.offset === offset && f.length === length)));
    },
  },
  layers: {
    name: 'GasouT.dat',
    get: () => state.layers,
    set: (b) => { state.layers = b; },
    read: layerReading,
    // The same layers and values read, the edited one from exactly the new
    // bytes.
    keeps: (next, key, offset, length) => {
      const [, row, cell] = key.split(':').map(Number);
      const before = state.layerReading;
      const edited = next.rows[row] && next.rows[row].cells[cell];
      return next.layerCount === before.layerCount && next.kept === before.kept &&
        next.count.read === before.count.read && next.pastOutputLimit === before.pastOutputLimit &&
        next.rows.length === before.rows.length &&
        next.rows.every((r, i) => r.cells.every((c, k) => c.read === before.rows[i].cells[k].read)) &&
        edited.read && edited.offset === offset && edited.length === length;
    },
  },
};

const REFUSED_TEXT = { integer: 'notInteger', number: 'notNumber', word: 'notWord' };

// "valueKind" gives the kind of value the input holds; "refusalNote" the
// element that says why a text was refused.
function ownSpan(input, kind, key, spanOf, valueKind, refusalNote) {
  input.addEventListener('focus', () => {
    const span = spanOf();
    state.editing = span ? { kind, key, offset: span.offset, length: span.length } : null;
  });
  input.addEventListener('blur', () => {
    if (state.editing && state.editing.key === key) state.editing = null;
    // The input shows the file's value again.
    accept(input, refusalNote());
    if (kind === 'design') showReading();
    else showLayers();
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

const isEditing = (key) => state.editing !== null && state.editing.key === key;

// ---------------------------------------------------------------------------
// The form: one input per field of tempoT.dat.

const inputs = new Map();  // field name -> input element
const notes = new Map();   // field name -> the element beside it
// The findings of a bar group's zones stand under its table of zones, whose
// cells are too narrow for sentences: field name -> that element.
const zoneNotes = new Map();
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
    () => refusals.get(name));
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

function buildForm() {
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
      for (const [row, word, unit, words] of ZONE_ROWS) {
        const rowName = withUnit(state.messages[word] || words[ja], unit);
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
  shownFindings.key = null;
  showFindings();
}

// The reading of the design: where each field stands in the text, or why
// the reading never reached it.
function showReading() {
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

function setDesignText() {
  setViewText($('design-text'), viewText('design'));
  showWindow('design');
}

function setLayersText() {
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

// The line end a text view writes: the file's own, CR LF for a new file.
function eolOf(bytes) {
  const lf = bytes.indexOf(10);
  return lf > 0 && bytes[lf - 1] === 13 ? '\r\n' : lf >= 0 ? '\n' : '\r\n';
}

function setDesign(bytes) {
  state.design = bytes;
  state.designEol = eolOf(bytes);
  state.editing = null;
}

function setLayers(bytes) {
  state.layers = bytes;
  state.layersEol = eolOf(bytes);
  state.editing = null;
}

// ---------------------------------------------------------------------------
// Findings of the checker, listed and put beside their fields.

function lineOf(bytes, offset) {
  let line = 1;
  for (let i = 0; i < offset && i < bytes.length; i += 1) if (bytes[i] === 10) line += 1;
  return line;
}

function showFindings() {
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

const shownFindings = { key: null };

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

// The lines of "bytes", each with its line end.
function linesOf(bytes) {
  const out = [];
  let start = 0;
  for (let i = 0; i < bytes.length; i += 1) {
    if (bytes[i] === 10) {
      out.push(bytes.subarray(start, i + 1));
      start = i + 1;
    }
  }
  out.push(bytes.subarray(start));
  return out;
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

// ---------------------------------------------------------------------------
// The layer table: each cell owns the bytes of its value in GasouT.dat,
// written back as cp932 by the program's converter.

// Each cell: its class, its label and the kind of value the reader reads.
const LAYER_CELLS = [['colour', 'layerColour', 'integer'], ['linetype', 'layerLinetype', 'integer'],
  ['thickness', 'layerThickness', 'number'], ['name', 'layerName', 'word']];

function showLayers() {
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
    }, () => kind, () => refusal);
    tr.append(element('td', {}, input));
  });
  const remove = element('button', { type: 'button', className: 'remove', text: text('layerRemove') });
  remove.addEventListener('click', (e) => removeLayer(i, e));
  tr.append(element('td', {}, remove, element('span', { className: 'field-note' }), refusal));
  return tr;
}

const spanEnd = (cell) => cell.offset + cell.length;

// A new layer: a line after the last one, and the count one up.
function addLayer(event) {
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

// ---------------------------------------------------------------------------
// The sheet: the program's SVG, parsed as XML, in a view that pans and zooms.

const view = { box: null, full: null, zoomed: false };
const sheetRules = { sheet: null, text: null };
let canvasSheet = null;  // the painter's canvas, made when first needed

// The view box of a new picture: kept while the user has zoomed into a
// sheet of the same frame, the whole sheet otherwise.
function takeFrame(full) {
  if (!view.full || full.join() !== view.full.join()) view.zoomed = false;
  view.full = full;
  if (!view.zoomed) view.box = full.slice();
}

// A large sheet, painted on a canvas by the painter worker.
function showCanvas(svgBytes, style) {
  // The frame is in the first line of the picture.
  const head = utf8.decode(svgBytes.subarray(0, 400));
  const m = head.match(/viewBox="([^"]*)"/);
  takeFrame((m ? m[1] : '0 0 1 1').trim().split(/[\s,]+/).map(Number));
  if (!canvasSheet) canvasSheet = new CanvasSheet(painted);
  const sheet = $('sheet');
  sheet.dataset.painted = '';
  sheet.dataset.sheetId = String(canvasSheet.show(sheet, svgBytes, style, view.box));
  return true;
}

// The painter's answer: what it painted, for the status and for the test.
function painted(answer) {
  const sheet = $('sheet');
  if (String(answer.id) !== sheet.dataset.sheetId) return;
  sheet.dataset.painted = String(answer.elements);
  sheet.dataset.paints = String(Number(sheet.dataset.paints || 0) + 1);
  sheet.dataset.paintMs = answer.ms.toFixed(1);
  const keystroke = state.paintAwaited;
  state.paintAwaited = undefined;
  if (keystroke !== undefined) {
    const ms = Math.round(performance.now() - keystroke);
    $('status').dataset.pictureMs = String(ms);
    setStatus(text('drawnIn', ms), 'drawn');
  }
}

// The elements of the shown sheet by the lines of its picture, and the
// picture's name, for the next picture that comes as its changed lines.
const shownLines = { id: null, elements: null };

// The new picture as the lines that changed since the one shown: only those
// elements are rewritten. False when the sheet shown is not that one.
function patchSheet(patch, rules) {
  if (!patch || !patch.changes || patch.base !== shownLines.id || !currentSvg() || rules !== sheetRules.text) return false;
  for (const [i, line] of patch.changes) {
    const element = shownLines.elements[i];
    if (!element || !rewrite(element, line)) {
      shownLines.id = null;
      return false;
    }
  }
  shownLines.id = patch.id;
  return true;
}

// The root of the picture "svgText" parsed, or null when it is not a
// picture of the sheet alone (no script, no foreign content).
function parsePicture(svgText) {
  const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const root = doc.documentElement;
  if (root.namespaceURI !== SVG_NS || root.localName !== 'svg' ||
      doc.getElementsByTagName('parsererror').length || root.querySelector('script, foreignObject')) {
    return null;
  }
  return root;
}

// The picture's own style sheet, which the program hands over apart, goes
// in through the style-sheet object model: the page's policy admits no
// inline style.
function adoptPictureRules(rules) {
  if (!sheetRules.sheet) sheetRules.sheet = new CSSStyleSheet();
  if (rules !== sheetRules.text) {
    sheetRules.sheet.replaceSync(rules);
    sheetRules.text = rules;
  }
  if (!document.adoptedStyleSheets.includes(sheetRules.sheet)) {
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheetRules.sheet];
  }
}

// The sheet shown, for the print view: {svg, frame}, the SVG on the page or,
// while a large sheet is painted on the canvas, its picture read anew; null
// when no sheet is shown.
export function shownPicture() {
  const shown = currentSvg();
  if (shown) return { svg: shown, frame: shown.dataset.frame };
  const answer = state.result;
  if (!$('sheet').querySelector('canvas') || !answer || !answer.svg) return null;
  const root = parsePicture(utf8.decode(answer.svg));
  if (!root) return null;
  adoptPictureRules(answer.svgStyle);
  return { svg: root, frame: root.getAttribute('viewBox') };
}

function showSheet(svgText, rules, patch) {
  shownLines.id = null;
  const root = parsePicture(svgText);
  if (!root) {
    clearSheet();
    setStatus(text('failed'), 'error');
    return false;
  }
  adoptPictureRules(rules);
  takeFrame((root.getAttribute('viewBox') || '0 0 1 1').trim().split(/[\s,]+/).map(Number));
  const shown = currentSvg();
  if (shown && shown.dataset.frame === root.getAttribute('viewBox')) {
    // The sheet on the page is brought to the new one in place: most edits
    // move a few hundred of its thousands of elements, and the browser then
    // lays out and paints only those.
    patchChildren(shown, root);
    shown.setAttribute('viewBox', view.box.join(' '));
    takeLines(shown, svgText, patch);
    return true;
  }
  const svg = document.importNode(root, true);
  svg.dataset.frame = root.getAttribute('viewBox');
  svg.setAttribute('viewBox', view.box.join(' '));
  svg.setAttribute('width', '100%');
  svg.setAttribute('height', '100%');
  svg.id = 'sheet-svg';
  $('sheet').replaceChildren(svg);
  takeLines(svg, svgText, patch);
  return true;
}

function takeLines(svg, svgText, patch) {
  shownLines.elements = patch ? elementsByLine(svg, svgText.split('\n')) : null;
  shownLines.id = shownLines.elements ? patch.id : null;
}

// Makes the children of "shown" those of "fresh", a node of the parsed
// picture, position by position: an element of the same name is kept and
// gets the new attributes and text, anything else is imported or removed.
function patchChildren(shown, fresh) {
  let s = shown.firstChild;
  for (let f = fresh.firstChild; f; f = f.nextSibling) {
    if (s && s.nodeName === f.nodeName) {
      if (f.nodeType === Node.ELEMENT_NODE && s.isEqualNode(f)) {
        // The same in every attribute and child: nothing to do.
      } else if (f.nodeType === Node.ELEMENT_NODE) {
        patchAttributes(s, f);
        if (s.firstChild || f.firstChild) patchChildren(s, f);
      } else if (s.nodeValue !== f.nodeValue) {
        s.nodeValue = f.nodeValue;
      }
      s = s.nextSibling;
    } else {
      shown.insertBefore(document.importNode(f, true), s);
    }
  }
  while (s) {
    const next = s.nextSibling;
    s.remove();
    s = next;
  }
}

function patchAttributes(shown, fresh) {
  const sa = shown.attributes;
  const fa = fresh.attributes;
  if (sa.length === fa.length) {
    let same = true;
    for (let i = 0; i < fa.length && same; i += 1) same = sa[i].name === fa[i].name && sa[i].value === fa[i].value;
    if (same) return;
  }
  for (let i = sa.length - 1; i >= 0; i -= 1) {
    if (!fresh.hasAttribute(sa[i].name)) shown.removeAttribute(sa[i].name);
  }
  for (let i = 0; i < fa.length; i += 1) {
    if (shown.getAttribute(fa[i].name) !== fa[i].value) shown.setAttribute(fa[i].name, fa[i].value);
  }
}

function clearSheet() {
  shownLines.id = null;
  if (canvasSheet) canvasSheet.remove();
  $('sheet').replaceChildren();
  delete $('sheet').dataset.sheetId;
}

const currentSvg = () => $('sheet').querySelector('svg');
// The element the sheet is shown in: its SVG or the painter's canvas.
const currentPicture = () => $('sheet').querySelector('svg, canvas');

function setBox(box) {
  view.box = box;
  const svg = currentSvg();
  if (svg) svg.setAttribute('viewBox', box.join(' '));
  else if (canvasSheet && canvasSheet.shown) canvasSheet.setBox(box);
}

// How the view box lies on the screen, as an SVG fits its view box into
// its element (whole and in the middle): a point (x, y) of the sheet is at
// (e + a x, f + a y) on the screen.
function screenMap() {
  const picture = currentPicture();
  if (!picture || !view.box) return null;
  const r = picture.getBoundingClientRect();
  const [x, y, w, h] = view.box;
  const a = Math.min(r.width / w, r.height / h);
  if (!(a > 0)) return null;
  return { a, e: r.left + (r.width - w * a) / 2 - x * a, f: r.top + (r.height - h * a) / 2 - y * a, r };
}

// Zooms by "factor" about a point of the screen, which stays where it is.
function zoomAt(factor, clientX, clientY) {
  const m = screenMap();
  if (!m) return;
  const { r } = m;
  const px = ((clientX ?? r.left + r.width / 2) - m.e) / m.a;
  const py = ((clientY ?? r.top + r.height / 2) - m.f) / m.a;
  const [x, y, w, h] = view.box;
  view.zoomed = true;
  setBox([px - (px - x) * factor, py - (py - y) * factor, w * factor, h * factor]);
}

function fit() {
  view.zoomed = false;
  if (view.full) setBox(view.full.slice());
}

function setUpSheetView() {
  const sheet = $('sheet');
  sheet.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoomAt(Math.exp(e.deltaY * 0.0015), e.clientX, e.clientY);
  }, { passive: false });
  let drag = null;
  sheet.addEventListener('pointerdown', (e) => {
    const m = screenMap();
    if (!m || e.button !== 0) return;
    // A drag pans the sheet and never selects its texts.
    e.preventDefault();
    drag = { x: e.clientX, y: e.clientY, box: view.box.slice(), scale: m.a };
    sheet.setPointerCapture(e.pointerId);
    sheet.classList.add('dragging');
  });
  sheet.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const [x, y, w, h] = drag.box;
    view.zoomed = true;
    setBox([x - (e.clientX - drag.x) / drag.scale, y - (e.clientY - drag.y) / drag.scale, w, h]);
  });
  const end = () => {
    drag = null;
    sheet.classList.remove('dragging');
  };
  sheet.addEventListener('pointerup', end);
  sheet.addEventListener('pointercancel', end);
  sheet.addEventListener('keydown', (e) => {
    if (e.key === '+' || e.key === '=') zoomAt(0.8);
    else if (e.key === '-') zoomAt(1.25);
    else if (e.key === '0') fit();
  });
  $('zoom-in').addEventListener('click', () => zoomAt(0.8));
  $('zoom-out').addEventListener('click', () => zoomAt(1.25));
  $('zoom-fit').addEventListener('click', fit);
}

// ---------------------------------------------------------------------------
// The quantities: the program's CSV, the same bytes as the download, shown
// as a table.

function csvRows(csv) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  const s = csv.replace(/^\uFEFF/, '');
  for (let i = 0; i < s.length; i += 1) {
    const c = s[i];
    if (quoted) {
      if (c === '"' && s[i + 1] === '"') {
        field += '"';
        i += 1;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else if (c !== '\r') {
      field += c;
    }
  }
  if (field || row.length) rows.push([...row, field]);
  return rows;
}

// Rows of the table: one heading row per table of the sheet, then one row
// per value: row, item, value, unit.
function quantityRows(csv) {
  const rows = [];
  let table = null;
  const ja = state.lang === 'ja' ? 0 : 1;
  const word = (words, name) => (Object.hasOwn(words, name) ? words[name][ja] : name);
  for (const [t, row, item, unit, value] of csv ? csvRows(csv).slice(1) : []) {
    if (t !== table) {
      table = t;
      rows.push([word(QUANTITY_TABLES, t)]);
    }
    rows.push([word(QUANTITY_ROWS, row), word(QUANTITY_ITEMS, item), value, word(QUANTITY_UNITS, unit)]);
  }
  return rows;
}

function showQuantities(csv) {
  const body = $('quantities').tBodies[0];
  const rows = quantityRows(csv);
  // Rows are kept and only their changed cells written, so that a new run
  // repaints only the numbers that moved.
  while (body.rows.length > rows.length) body.lastElementChild.remove();
  rows.forEach((cells, r) => {
    let tr = body.rows[r];
    if (!tr || tr.cells.length !== cells.length) {
      const fresh = cells.length === 1
        ? element('tr', { className: 'table' }, element('th', { colSpan: 4, scope: 'rowgroup' }))
        : element('tr', {}, ...cells.map((_, i) => element('td', { className: i === 2 ? 'value' : '' })));
      if (tr) tr.replaceWith(fresh);
      else body.append(fresh);
      tr = fresh;
    }
    cells.forEach((c, i) => put(tr.cells[i], 'textContent', c));
  });
}

// ---------------------------------------------------------------------------
// Files: opened from disk, saved as the program writes them.

function save(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = element('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The run of the files as they are now: the last one shown, or the one on
// its way; null when the program stopped before it answered.
const waitingForRun = [];
function currentRun() {
  if (state.result && state.result.version === state.version) return Promise.resolve(state.result);
  return new Promise((resolve) => waitingForRun.push(resolve));
}

async function download(which) {
  const note = $('download-note');
  note.textContent = '';
  if (which === 'design') {
    save('tempoT.dat', state.design);
    return;
  }
  if (which === 'layers') {
    save('GasouT.dat', state.layers);
    return;
  }
  // What the program makes of the files, once it has drawn them as they are.
  const r = await currentRun();
  if (!r) {
    note.textContent = text('failed');
    return;
  }
  const refused = r.summary.status !== 0;
  if ((which === 'csv' || which === 'svg') && refused) {
    note.textContent = text(which === 'csv' ? 'csvRefused' : 'svgRefused') + refusalText(r.summary);
    return;
  }
  if (which === 'svg') {
    const answer = await runner.draw(Run.svg, { design: state.design, layers: state.layers });
    if (answer.status === 0) save('Twall.svg', answer.svg, 'image/svg+xml');
    else note.textContent = text('svgRefused') + answer.status;
    return;
  }
  if (which === 'dxf') save('Twall.dxf', r.dxf);
  else if (which === 'script') save('tempoT.scr', r.script);
  else if (which === 'csv' && r.summary.status === 0) save('quantities.csv', r.csv, 'text/csv');
  else if (which === 'dxfHeader') {
    const answer = await runner.draw(Run.draw, { design: state.design, layers: state.layers, header: true });
    save('Twall.dxf', answer.dxf);
  }
}

async function openFile(input, kind) {
  const file = input.files && input.files[0];
  if (!file) return;
  if (file.size > MAX_INPUT_BYTES) {
    setStatus(text('tooLarge', file.name), 'error');
    input.value = '';
    return;
  }
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (kind === 'design') setDesign(bytes);
    else setLayers(bytes);
    changed({ target: input }, kind);
  } catch (e) {
    setStatus(text('loadFailed') + file.name, 'error');
  }
  input.value = '';
}

// ---------------------------------------------------------------------------
// Language.

// The language the page opens in: the one chosen last, else the browser's.
function firstLanguage() {
  try {
    const kept = localStorage.getItem('twall-lang');
    if (kept === 'ja' || kept === 'en') return kept;
  } catch {
    // No storage: the browser's language.
  }
  const wanted = (navigator.languages && navigator.languages[0]) || navigator.language || 'ja';
  return /^ja\b/i.test(wanted) ? 'ja' : 'en';
}

function keepLanguage() {
  try {
    localStorage.setItem('twall-lang', state.lang);
  } catch {
    // Kept for this visit only.
  }
}

// On a narrow screen one pane at a time, the inputs or the sheet, chosen by
// the two buttons above them.
function setUpPanes() {
  for (const b of document.querySelectorAll('[data-pane]')) {
    if (b.localName !== 'button') continue;
    b.addEventListener('click', () => {
      document.querySelector('main.columns').dataset.pane = b.dataset.pane;
      for (const o of document.querySelectorAll('nav.panes button')) o.setAttribute('aria-pressed', String(o === b));
    });
  }
}

function applyLanguage() {
  document.documentElement.lang = state.lang;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = text(e.dataset.text);
  document.title = text('title');
  loadMessages();
  buildForm();
  $('layer-table').tBodies[0].replaceChildren();
  showLayers();
  events.dispatchEvent(new Event('language'));
}

// ---------------------------------------------------------------------------

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(path);
  return new Uint8Array(await response.arrayBuffer());
}

async function main() {
  state.lang = firstLanguage();
  setStatus(text('starting'), 'starting');
  document.body.dataset.run = 'busy';
  keeping = new Keeping({
    files: () => ({ design: state.design, layers: state.layers }),
    replace: replaceFiles,
    example: () => ({ design: state.example.design, layers: state.example.layers }),
    text,
  });
  const [module, design, layers, kept] = await Promise.all([
    loadTwall(), fetchBytes('examples/tempoT.dat'), fetchBytes('examples/GasouT.dat'), keeping.start()]);
  twall = module;
  state.example = { design, layers };
  runner = new Runner(answered, failed);
  setDesign(kept ? kept.design : design);
  setLayers(kept ? kept.layers : layers);
  textMarks.design = new TextMarks($('design-text'));
  textMarks.layers = new TextMarks($('layers-text'));
  setUpSheetView();
  setUpForms();
  setUpHistory();
  setUpPanes();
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
  $('open-design').addEventListener('change', (e) => openFile(e.target, 'design'));
  $('open-layers').addEventListener('change', (e) => openFile(e.target, 'layers'));
  $('layer-add').addEventListener('click', addLayer);
  $('lang').addEventListener('click', () => {
    state.lang = state.lang === 'ja' ? 'en' : 'ja';
    keepLanguage();
    applyLanguage();
    run();
  });
  for (const b of document.querySelectorAll('[data-download]')) {
    b.addEventListener('click', () => download(b.dataset.download));
  }
  readDesign();
  readLayers();
  applyLanguage();
  state.replacing.save = true;
  changed();
  state.replacing.save = false;
  history.reset(state.design, state.layers);
  showHistory();
  registerOffline();
}

// The worker imports this module for the interface above; only a page runs
// the editor.
if (typeof document !== 'undefined') main();
