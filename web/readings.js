// The page's own instance of the module, for the readings an edit needs at
// once, before the worker's run answers.

import { windowOf } from './long_file.js';
import { state } from './state.js';
import { Part, bytesOf, call, textOf } from './twall_module.js';

// Rows of the layer table shown at most.
const MAX_LAYER_ROWS = 2000;

// The page's own instance of the module, for quick readings.
let twall = null;
export function useTwall(module) {
  twall = module;
}

// Of a long design, its window: the worker's run reads the whole.
export function designReading(bytes) {
  call(twall, 'twall_read_design', [], { design: windowOf(bytes) });
  return JSON.parse(textOf(twall, Part.json));
}

export function layerReading(bytes) {
  call(twall, 'twall_read_layers', [MAX_LAYER_ROWS], { layers: bytes });
  return JSON.parse(textOf(twall, Part.json));
}

// The reading of the file as it is now; "known" is one already made of it.
export function readDesign(known) {
  state.reading = known || designReading(state.design);
}

export function readLayers(known) {
  state.layerReading = known || layerReading(state.layers);
}

// Whether a field's text is one value of its kind and nothing else, as the
// program's reader reads one value: "integer", "number" or "word".
const VALUE_KINDS = { integer: 0, number: 1, word: 2 };

export function isSingleValue(value, kind) {
  return call(twall, 'twall_single_value', [VALUE_KINDS[kind]], { text: value }) === 1;
}

export function toCp932(value) {
  const ok = call(twall, 'twall_to_cp932', [], { text: value });
  return ok ? bytesOf(twall, Part.bytes) : null;
}

export function loadMessages() {
  call(twall, 'twall_messages', [state.lang === 'en' ? 1 : 0]);
  state.messages = JSON.parse(textOf(twall, Part.json));
}
