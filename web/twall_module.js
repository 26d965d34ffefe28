// The program's one door, as the page, its run worker (worker.js) and the
// 3D view's worker (view3d_worker.js) all use it: input slots filled with
// bytes, one call, and the parts of its answer read back. The numbering of
// the slots and parts is the module's own (twall_wasm.cpp), read once from
// the first instance loaded; nothing here knows a number.

import createTwall from './twall.js';

// Filled by loadTwall() before it answers, the same in every instance.
export const Input = {};
export const Part = {};
export const ModelPart = {};
// The weight of every line on paper, in millimetres, and the papers with
// their sizes in millimetres and scales, as twall pdf prints them.
export const paper = { lineMm: 0, papers: {} };

const encoder = new TextEncoder();
const utf8 = new TextDecoder('utf-8');

// A new instance of the module, its numbering read.
export async function loadTwall() {
  const twall = await createTwall();
  if (!Object.isFrozen(Part)) {
    const at = twall._twall_interface();
    const numbering = JSON.parse(utf8.decode(twall.HEAPU8.subarray(at, at + twall._twall_interface_size())));
    Object.freeze(Object.assign(Input, numbering.inputs));
    Object.freeze(Object.assign(Part, numbering.parts));
    Object.freeze(Object.assign(ModelPart, numbering.modelParts));
    paper.lineMm = numbering.paperLineMm;
    paper.papers = numbering.papers;
    Object.freeze(paper);
  }
  return twall;
}

// The sheet's scales as the program numbers them (twall_scale).
export const scaleNumber = { '1:50': 0, '1:100': 1, fit: 2 };

// Fills the named input slots, then calls the function.
export function call(twall, name, args, inputs = {}) {
  for (const [slot, bytes] of Object.entries(inputs)) {
    const data = typeof bytes === 'string' ? encoder.encode(bytes) : bytes;
    const at = twall._twall_input(Input[slot], data.length);
    // The memory may have grown with that allocation: take its view anew.
    twall.HEAPU8.set(data, at);
  }
  return twall['_' + name](...args);
}

export function bytesOf(twall, part) {
  const at = twall._twall_part(part);
  return twall.HEAPU8.slice(at, at + twall._twall_part_size(part));
}

export function textOf(twall, part) {
  const at = twall._twall_part(part);
  return utf8.decode(twall.HEAPU8.subarray(at, at + twall._twall_part_size(part)));
}

// A part of the last twall_model call, as bytes.
export function modelBytesOf(twall, part) {
  const at = twall._twall_model_part(part);
  return twall.HEAPU8.slice(at, at + twall._twall_model_part_size(part));
}
