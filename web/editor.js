// The design editor: the page that holds the form, the views and the
// downloads, put together here. Every number, drawing, finding and
// code-page conversion comes from the program itself, compiled to
// WebAssembly (twall.js, built from web/twall_wasm.cpp, whose door is
// twall_module.js). Where an edit goes:
//   a field of the form (form.js) or a cell of the layer table
//   (layer_table.js) owns the bytes of its value (field_spans.js); a text
//   view (text_views.js) owns its file's text;
//   either changes the two files (files.js, state.js), and edit.js reads
//   them again at once on the page's own instance (readings.js) and hands
//   them to the runner (runner.js), whose worker (worker.js) runs the
//   program; its answer (answer.js) goes to the sheet (sheet_view.js), the
//   findings (findings.js) and the quantities (quantities.js).
// Downloads and opened files are downloads.js; the status line
// status_line.js; saved designs keeping.js; every text of the site
// texts.js. Nothing is inserted as HTML: texts go in through textContent,
// the sheet through the XML parser.

import { answered, failed } from './answer.js';
import { $ } from './dom.js';
import { download, openFile } from './downloads.js';
import { changed, history, keepIn, replaceFiles, run, setUpHistory, showFilesIn, showHistory } from './edit.js';
import { setDesign, setLayers } from './files.js';
import { showFindingsAnew } from './findings.js';
import { buildForm, showReading } from './form.js';
import { Keeping } from './keeping.js';
import { addLayer, showLayers } from './layer_table.js';
import { registerOffline } from './offline.js';
import { loadMessages, readDesign, readLayers, useTwall } from './readings.js';
import { startRunner } from './runner.js';
import { setUpSheetView } from './sheet_view.js';
import { events, state } from './state.js';
import { setStatus } from './status_line.js';
import { clearTextRefusal, setDesignText, setLayersText, setUpTextViews, showTextMarks } from './text_views.js';
import { text } from './texts.js';
import { loadTwall } from './twall_module.js';

// The page's forms only group fields: Enter in one never submits it.
function setUpForms() {
  document.addEventListener('submit', (e) => e.preventDefault(), true);
}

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
  showFindingsAnew();
  $('layer-table').tBodies[0].replaceChildren();
  showLayers();
  events.dispatchEvent(new Event('language'));
}


async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(path);
  return new Uint8Array(await response.arrayBuffer());
}

// The views that show a change of the files (edit.js).
const views = {
  reading: (kind) => (kind === 'design' ? showReading() : showLayers()),
  text: (kind) => (kind === 'design' ? setDesignText() : setLayersText()),
  clearRefusal: clearTextRefusal,
  marks: showTextMarks,
};

async function main() {
  showFilesIn(views);
  state.lang = firstLanguage();
  setStatus(text('starting'), 'starting');
  document.body.dataset.run = 'busy';
  const keeping = new Keeping({
    files: () => ({ design: state.design, layers: state.layers }),
    replace: replaceFiles,
    example: () => ({ design: state.example.design, layers: state.example.layers }),
    text,
    scale: () => state.scale,
    setScale: (scale) => {
      state.scale = ['1:50', '1:100', 'fit'].includes(scale) ? scale : '1:50';
      $('sheet-scale').value = state.scale;
    },
  });
  keepIn(keeping);
  const [module, design, layers, kept] = await Promise.all([
    loadTwall(), fetchBytes('examples/tempoT.dat'), fetchBytes('examples/GasouT.dat'), keeping.start()]);
  useTwall(module);
  state.example = { design, layers };
  startRunner(answered, failed);
  if (kept) keeping.editor.setScale(kept.scale);
  setDesign(kept ? kept.design : design);
  setLayers(kept ? kept.layers : layers);
  setUpSheetView();
  setUpForms();
  setUpHistory();
  setUpPanes();
  setUpTextViews();
  $('open-design').addEventListener('change', (e) => openFile(e.target, 'design'));
  $('open-layers').addEventListener('change', (e) => openFile(e.target, 'layers'));
  $('layer-add').addEventListener('click', addLayer);
  // The sheet's scale goes with the design: kept with it, and drawn anew.
  $('sheet-scale').addEventListener('change', (e) => {
    keeping.editor.setScale(e.target.value);
    keeping.scaleChanged();
    run();
  });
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

main();
