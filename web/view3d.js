// The 3D view of the wall: the program's model (the concrete and every bar
// of the bar list over one metre) drawn with three.js, which the site
// carries in vendor/three/. A worker of its own (view3d_worker.js), started
// when the view is first opened, runs the model, makes the meshes (one
// instanced mesh per mark) and draws them into the view's canvas, which
// this page hands over to it; this thread only forwards the pointer and
// shows the legend and the bar a click names. The IFC download comes from
// the same worker, the bytes twall ifc writes.

import { files, events, state } from './state.js';
import { text } from './texts.js';
import { Model } from './protocol.js';

const $ = (id) => document.getElementById(id);

const view = {
  open: false,
  answer: null,     // the last model shown
  version: 0,       // counts requests of the view
  asked: 0,         // the version the worker works on, 0 when idle
  waiting: false,   // a newer request waits for the worker
  requests: new Map(),  // IFC downloads waiting: id -> resolve
  nextId: 1,
};

let worker = null;

function startWorker() {
  worker = new Worker(new URL('view3d_worker.js', import.meta.url), { type: 'module' });
  worker.onmessage = (e) => answered(e.data);
  worker.onerror = (e) => {
    e.preventDefault();
    setNote(text('modelFailed') + (e.message || 'worker'), 'error');
  };
}

function setNote(message, state) {
  $('model-note').textContent = message;
  $('model-view').dataset.state = state;
}

// ---------------------------------------------------------------------------
// The model asked for and shown.

function request() {
  if (!view.open) return;
  view.version += 1;
  if (view.asked) {
    view.waiting = true;
    return;
  }
  ask();
}

function ask() {
  const f = files();
  view.asked = view.version;
  view.waiting = false;
  view.t0 = performance.now();
  $('model-view').dataset.state = 'building';
  worker.postMessage({ type: Model.view, version: view.version, design: f.design, layers: f.layers, scale: state.scale });
}

function answered(answer) {
  if (answer.type === Model.ifcMade) {
    const done = view.requests.get(answer.id);
    view.requests.delete(answer.id);
    if (done) done(answer);
    return;
  }
  if (answer.type === Model.picked) {
    showPicked(answer.bar);
    const out = $('model-pick');
    out.dataset.answers = String(Number(out.dataset.answers || 0) + 1);
    return;
  }
  view.asked = 0;
  if (view.waiting) {
    ask();
    return;
  }
  if (answer.error) {
    setNote(text('modelFailed') + answer.error, 'error');
    return;
  }
  view.answer = answer;
  showPicked(null);
  if (answer.status !== 0) {
    showLegend(null);
    setNote(answer.status < 0 ? text('modelTooBig') : text('modelRefused'), 'refused');
    return;
  }
  showLegend(answer);
  const drawn = answer.marks.reduce((n, m) => n + m.drawn, 0);
  const v = $('model-view');
  v.dataset.bars = String(drawn);
  v.dataset.total = String(answer.total);
  v.dataset.workerMs = answer.workerMs.toFixed(1);
  v.dataset.buildMs = (performance.now() - view.t0).toFixed(1);
  setNote(drawn < answer.total ? text('modelSome', drawn, answer.total) : text('modelHint'), 'shown');
  v.dataset.shown = String(Number(v.dataset.shown || 0) + 1);
}

function showLegend(answer) {
  const list = $('model-legend');
  list.replaceChildren();
  if (!answer) return;
  for (const m of answer.marks) {
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.backgroundColor = `#${m.colour.toString(16).padStart(6, '0')}`;
    const li = document.createElement('li');
    li.dataset.mark = m.mark;
    li.append(swatch, `${m.mark} D${m.diameter}`);
    const count = document.createElement('span');
    count.className = 'count';
    count.textContent = text('modelBars', m.count);
    li.append(count);
    list.append(li);
  }
  const concrete = document.createElement('li');
  const swatch = document.createElement('span');
  swatch.className = 'swatch concrete';
  concrete.append(swatch, text('modelConcrete'));
  list.append(concrete);
}

function showPicked(bar) {
  const out = $('model-pick');
  for (const li of $('model-legend').children) li.classList.toggle('picked', !!bar && li.dataset.mark === bar.mark);
  if (!bar) {
    out.textContent = '';
    delete out.dataset.mark;
    delete out.dataset.diameter;
    return;
  }
  out.textContent = text('modelPicked', bar);
  out.dataset.mark = bar.mark;
  out.dataset.diameter = String(bar.diameter);
}

// ---------------------------------------------------------------------------
// Opening the view: the canvas goes to the worker, and the pointer's moves
// over it follow. A press that does not move is a click, which names the
// bar under it.

function openView() {
  if (view.open) return;
  view.open = true;
  $('model-open').hidden = true;
  $('model-view').hidden = false;
  setNote(text('modelBuilding'), 'building');
  const holder = $('model-canvas');
  const canvas = document.createElement('canvas');
  holder.append(canvas);
  if (!worker) startWorker();
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({ type: Model.canvas, canvas: offscreen }, [offscreen]);
  const size = () => worker.postMessage({
    type: Model.size, width: holder.clientWidth || 1, height: holder.clientHeight || 1, ratio: window.devicePixelRatio || 1,
  });
  // The observer answers once at once, after the page's next layout.
  new ResizeObserver(size).observe(holder);
  let down = null;
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointerdown', (e) => {
    down = { x: e.clientX, y: e.clientY, last: [e.clientX, e.clientY], moved: false, pan: e.button !== 0 || e.shiftKey };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!down) return;
    const [x, y] = down.last;
    down.last = [e.clientX, e.clientY];
    if (Math.hypot(e.clientX - down.x, e.clientY - down.y) >= 4) down.moved = true;
    if (down.moved) worker.postMessage({ type: Model.drag, dx: e.clientX - x, dy: e.clientY - y, pan: down.pan });
  });
  canvas.addEventListener('pointerup', (e) => {
    if (down && !down.moved) {
      const r = canvas.getBoundingClientRect();
      worker.postMessage({ type: Model.pick, x: (e.clientX - r.left) / r.width, y: (e.clientY - r.top) / r.height });
    }
    down = null;
  });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    worker.postMessage({ type: Model.zoom, deltaY: e.deltaY });
  }, { passive: false });
  request();
}

// The IFC file of the files as they are now, saved as twall ifc writes it.
function downloadIfc() {
  if (!worker) startWorker();
  const f = files();
  const id = view.nextId;
  view.nextId += 1;
  new Promise((resolve) => {
    view.requests.set(id, resolve);
    worker.postMessage({ type: Model.ifc, id, design: f.design, layers: f.layers, scale: state.scale });
  }).then((answer) => {
    if (answer.error || answer.status !== 0) {
      $('model-ifc-note').textContent = answer.error ? text('modelFailed') + answer.error
        : answer.status < 0 ? text('modelTooBig') : text('modelRefused');
      return;
    }
    $('model-ifc-note').textContent = '';
    const url = URL.createObjectURL(new Blob([answer.ifc], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'Twall.ifc';
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });
}

function applyLanguage() {
  $('model-heading').textContent = text('modelHeading');
  $('model-open').textContent = text('modelOpen');
  if (view.answer && view.answer.status === 0) showLegend(view.answer);
}

function setUp() {
  if (!$('model-area')) return;
  applyLanguage();
  $('model-open').addEventListener('click', openView);
  $('download-ifc').addEventListener('click', downloadIfc);
  // The page tells of another language and of every run it shows: the
  // view follows both.
  events.addEventListener('language', applyLanguage);
  events.addEventListener('shown', request);
}

setUp();
