// The sheet on the page: the program's SVG, or a large sheet painted on a
// canvas (sheet_canvas.js, painter.js), in a view that pans and zooms.

import { $, element } from './dom.js';
import { utf8 } from './files.js';
import { CanvasSheet } from './sheet_canvas.js';
import { elementsByLine, rewrite } from './sheet_patch.js';
import { state } from './state.js';
import { setStatus } from './status_line.js';
import { text } from './texts.js';

const SVG_NS = 'http://www.w3.org/2000/svg';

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
export function showCanvas(svgBytes, style) {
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
export function patchSheet(patch, rules) {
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

export function showSheet(svgText, rules, patch) {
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

export function clearSheet() {
  shownLines.id = null;
  if (canvasSheet) canvasSheet.remove();
  $('sheet').replaceChildren();
  delete $('sheet').dataset.sheetId;
}

export const currentSvg = () => $('sheet').querySelector('svg');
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

export function setUpSheetView() {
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
