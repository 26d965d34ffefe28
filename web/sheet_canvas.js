// The page's side of a sheet painted on a canvas by the painter worker
// (painter.js): the page keeps the canvas element and tells the worker what
// to paint and where the view is; the painting itself never runs on the
// page's thread.

import { Paint } from './protocol.js';

export class CanvasSheet {
  // "onPainted" is called with the painter's answer after each painting.
  constructor(onPainted) {
    this.onPainted = onPainted;
    this.worker = null;
    this.canvas = null;
    this.box = null;
    this.sheetId = 0;
    this.resize = new ResizeObserver(() => this.sendView());
  }

  start() {
    this.worker = new Worker(new URL('painter.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = (e) => { if (e.data.type === Paint.painted) this.onPainted(e.data); };
    this.worker.onerror = (e) => {
      e.preventDefault();
      console.warn('twall painter:', e.message);
    };
    // A canvas hands its painting over once: a new painter gets a new canvas.
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'sheet-canvas';
    this.canvas.id = 'sheet-canvas';
    const offscreen = this.canvas.transferControlToOffscreen();
    this.worker.postMessage({ type: Paint.canvas, canvas: offscreen }, [offscreen]);
  }

  // Puts the canvas into "container" and the picture (the SVG's bytes and
  // its style sheet) on it, in the view "box".
  show(container, svg, style, box) {
    if (!this.worker) this.start();
    if (this.canvas.parentNode !== container) {
      container.replaceChildren(this.canvas);
      this.resize.disconnect();
      this.resize.observe(this.canvas);
    }
    this.sheetId += 1;
    const bytes = svg.slice();
    this.worker.postMessage({ type: Paint.sheet, svg: bytes, style, id: this.sheetId }, [bytes.buffer]);
    this.box = box;
    this.sendView();
    return this.sheetId;
  }

  get shown() {
    return this.canvas !== null && this.canvas.isConnected;
  }

  setBox(box) {
    this.box = box;
    this.sendView();
  }

  sendView() {
    if (!this.shown || !this.box) return;
    const r = this.canvas.getBoundingClientRect();
    this.worker.postMessage({
      type: Paint.view, box: this.box, width: r.width, height: r.height, ratio: window.devicePixelRatio || 1,
    });
  }

  remove() {
    if (this.canvas) this.canvas.remove();
    this.resize.disconnect();
  }
}
