// The answer of a run, shown: the status line, and the sheet, the findings
// and the quantities brought to it.

import { $, put } from './dom.js';
import { utf8 } from './files.js';
import { showFindings } from './findings.js';
import { showReading } from './form.js';
import { showPaperChoices } from './print_view.js';
import { showQuantities } from './quantities.js';
import { runner } from './runner.js';
import { clearSheet, currentSvg, patchSheet, showCanvas, showSheet } from './sheet_view.js';
import { events, state } from './state.js';
import { refusalText, setStatus } from './status_line.js';
import { showTextMarks } from './text_views.js';
import { text } from './texts.js';

// Up to this many entities the sheet is put on the page as SVG; a larger
// one is painted on a canvas by a worker. Past it, laying out and painting
// the SVG holds the page's thread longer than a tenth of a second
// (tests/web/run.sh measure prints what it costs).
const SVG_ENTITIES = 4000;

export function answered(answer, newerWaiting) {
  if (newerWaiting) return;  // a newer change is already on its way
  const previous = state.result;
  // The findings come as JSON text, read only when they changed.
  const findingsText = answer.findings;
  answer.findingsText = findingsText;
  answer.findings = previous && previous.findingsText === findingsText ? previous.findings : JSON.parse(findingsText);
  state.result = answer;
  showPaperChoices();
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

// How long the last run and the last picture took, kept on the status line
// for the timing script.
function timed(what, body) {
  const t0 = performance.now();
  const result = body();
  $('status').dataset[what] = (performance.now() - t0).toFixed(1);
  return result;
}

export function failed(message) {
  console.warn('twall worker:', message);
  setStatus(text('failed'), 'error');
  for (const resolve of waitingForRun.splice(0)) resolve(null);
}

// The run of the files as they are now: the last one shown, or the one on
// its way; null when the program stopped before it answered.
const waitingForRun = [];
export function currentRun() {
  if (state.result && state.result.version === state.version) return Promise.resolve(state.result);
  return new Promise((resolve) => waitingForRun.push(resolve));
}
