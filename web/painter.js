// The worker that paints a large sheet on a canvas off the page's thread.
// It takes the program's SVG picture as bytes, reads its few kinds of
// element (the background, groups of one layer, colour and linetype, and
// lines, circles and texts inside them) into flat lists once, and paints the
// part of the sheet in view each time the view moves. The page's thread only
// passes the view on, so no size of sheet can hold up its input.
// Its messages are those of Paint in protocol.js.

import { unescape } from './sheet_patch.js';
import { Paint } from './protocol.js';

let canvas = null;
let sheet = null;       // the picture read into lists
let view = null;        // the newest view asked for
let pending = false;    // a painting is due

function attributes(tag) {
  const out = {};
  for (const m of tag.matchAll(/([\w:-]+)="([^"]*)"/g)) out[m[1]] = unescape(m[2]);
  return out;
}

// The picture as lists (its style sheet may come apart): every group with
// its style and the ranges of its lines, circles and texts in the flat
// arrays.
export function readSheet(svgText, styleText = '') {
  const groups = [];
  const lines = [];    // x1, y1, x2, y2, ...
  const circles = [];  // cx, cy, r, ...
  const texts = [];    // {x, y, transform, size, anchor, baseline, length, text}
  let style = styleText;
  let box = [0, 0, 1, 1];
  let background = null;
  let group = null;
  const open = (a) => {
    group = {
      stroke: a.stroke || '#000000', fill: a.fill || '#000000',
      dashes: a['stroke-dasharray'] ? a['stroke-dasharray'].split(/[\s,]+/).map(Number) : [],
      lines: [lines.length, lines.length], circles: [circles.length, circles.length], texts: [texts.length, texts.length],
    };
    groups.push(group);
  };
  const re = /<(\/?)([\w:]+)([^>]*?)(\/?)>|<!\[CDATA\[|<\?[^>]*\?>/g;
  let m;
  while ((m = re.exec(svgText)) !== null) {
    const [, close, name, rest, selfClose] = m;
    if (close) {
      if (name === 'g') group = null;
      continue;
    }
    const a = attributes(rest || '');
    if (name === 'svg') {
      box = (a.viewBox || '0 0 1 1').trim().split(/[\s,]+/).map(Number);
    } else if (name === 'style') {
      const end = svgText.indexOf('</style>', re.lastIndex);
      style = svgText.slice(re.lastIndex, end);
      re.lastIndex = end;
    } else if (name === 'rect') {
      background = { x: +a.x, y: +a.y, w: +a.width, h: +a.height, fill: a.fill || '#ffffff' };
    } else if (name === 'g') {
      open(a);
    } else if (name === 'line' || name === 'circle' || name === 'text') {
      if (!group) open({});
      if (name === 'line') {
        lines.push(+a.x1, +a.y1, +a.x2, +a.y2);
        group.lines[1] = lines.length;
      } else if (name === 'circle') {
        circles.push(+a.cx, +a.cy, +a.r);
        group.circles[1] = circles.length;
      } else {
        let content = '';
        if (!selfClose) {
          const end = svgText.indexOf('</text>', re.lastIndex);
          content = unescape(svgText.slice(re.lastIndex, end));
          re.lastIndex = end + 7;
        }
        texts.push({
          x: +(a.x || 0), y: +(a.y || 0), transform: a.transform || null, size: +(a['font-size'] || 0),
          anchor: a['text-anchor'] || 'start', baseline: a['dominant-baseline'] || 'alphabetic',
          length: a.textLength ? +a.textLength : 0, text: content,
        });
        group.texts[1] = texts.length;
      }
    }
  }
  const width = Number((style.match(/stroke-width:([\d.]+)/) || [])[1] || 1);
  const font = (style.match(/font-family:([^;}]+)/) || [])[1] || 'monospace';
  return {
    box, background, groups, lines: Float64Array.from(lines), circles: Float64Array.from(circles), texts,
    strokeWidth: width, font, elements: lines.length / 4 + circles.length / 3 + texts.length,
  };
}

const ALIGN = { start: 'left', middle: 'center', end: 'right' };
const BASELINE = { alphabetic: 'alphabetic', 'text-after-edge': 'bottom', central: 'middle', 'text-before-edge': 'top' };

function applyTransform(ctx, transform) {
  for (const [, op, args] of transform.matchAll(/(\w+)\(([^)]*)\)/g)) {
    const v = args.trim().split(/[\s,]+/).map(Number);
    if (op === 'translate') ctx.translate(v[0], v[1] || 0);
    else if (op === 'rotate') ctx.rotate((v[0] * Math.PI) / 180);
    else if (op === 'scale') ctx.scale(v[0], v.length > 1 ? v[1] : v[0]);
    else if (op === 'skewX') ctx.transform(1, 0, Math.tan((v[0] * Math.PI) / 180), 1, 0, 0);
  }
}

// Paints the sheet in the view as an SVG of that view box shows it (the
// whole box fitted in the middle). Lines thinner than a pixel are drawn a
// pixel wide, and texts too small to read on the screen are left out.
function paint() {
  pending = false;
  if (!canvas || !view) return;
  const t0 = performance.now();
  const { box, width, height, ratio } = view;
  const pw = Math.max(1, Math.round(width * ratio));
  const ph = Math.max(1, Math.round(height * ratio));
  if (canvas.width !== pw) canvas.width = pw;
  if (canvas.height !== ph) canvas.height = ph;
  const ctx = canvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, pw, ph);
  let elements = 0;
  if (sheet && box[2] > 0 && box[3] > 0) {
    const scale = Math.min(pw / box[2], ph / box[3]);
    const ox = (pw - box[2] * scale) / 2 - box[0] * scale;
    const oy = (ph - box[3] * scale) / 2 - box[1] * scale;
    ctx.setTransform(scale, 0, 0, scale, ox, oy);
    // The part of the sheet on the canvas, in the sheet's units.
    const left = -ox / scale;
    const top = -oy / scale;
    const right = left + pw / scale;
    const bottom = top + ph / scale;
    const bg = sheet.background;
    if (bg) {
      ctx.fillStyle = bg.fill;
      ctx.fillRect(bg.x, bg.y, bg.w, bg.h);
    }
    ctx.lineWidth = Math.max(sheet.strokeWidth, ratio / scale);
    const { lines, circles, texts } = sheet;
    for (const g of sheet.groups) {
      ctx.strokeStyle = g.stroke;
      ctx.fillStyle = g.fill;
      ctx.setLineDash(g.dashes);
      ctx.beginPath();
      for (let i = g.lines[0]; i < g.lines[1]; i += 4) {
        const x1 = lines[i]; const y1 = lines[i + 1]; const x2 = lines[i + 2]; const y2 = lines[i + 3];
        if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) || (y1 > bottom && y2 > bottom)) continue;
        ctx.moveTo(x1, y1);
        ctx.lineTo(x2, y2);
        elements += 1;
      }
      for (let i = g.circles[0]; i < g.circles[1]; i += 3) {
        const x = circles[i]; const y = circles[i + 1]; const r = circles[i + 2];
        if (x + r < left || x - r > right || y + r < top || y - r > bottom) continue;
        ctx.moveTo(x + r, y);
        ctx.arc(x, y, r, 0, 2 * Math.PI);
        elements += 1;
      }
      ctx.stroke();
      ctx.setLineDash([]);
      for (let i = g.texts[0]; i < g.texts[1]; i += 1) {
        const t = texts[i];
        if (t.size * scale < 2 * ratio) continue;
        ctx.save();
        if (t.transform) applyTransform(ctx, t.transform);
        else ctx.translate(t.x, t.y);
        ctx.font = `${t.size}px ${sheet.font}`;
        ctx.textAlign = ALIGN[t.anchor] || 'left';
        ctx.textBaseline = BASELINE[t.baseline] || 'alphabetic';
        if (t.length > 0) {
          const w = ctx.measureText(t.text).width;
          if (w > 0) ctx.scale(t.length / w, 1);
        }
        ctx.fillText(t.text, 0, 0);
        ctx.restore();
        elements += 1;
      }
    }
  }
  postMessage({ type: Paint.painted, id: sheet ? sheet.id : null, elements, ms: performance.now() - t0 });
}

function schedule() {
  if (pending) return;
  pending = true;
  // One painting for however many moves came while the last one ran.
  setTimeout(paint, 0);
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  onmessage = ({ data }) => {
    if (data.type === Paint.canvas) {
      canvas = data.canvas;
    } else if (data.type === Paint.sheet) {
      sheet = readSheet(new TextDecoder().decode(data.svg), data.style || '');
      sheet.id = data.id;
    } else if (data.type === Paint.view) {
      view = data;
    }
    schedule();
  };
}
