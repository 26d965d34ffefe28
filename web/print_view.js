// The print view: the sheet alone on one page of its paper at true scale,
// 1:50 on A1 (the frame of 40000 by 27500 is then 800 by 550 mm) or 1:100 on
// A3, and the sheet at 1:100 (its frame twice as large) at 1:100 on A1 or
// 1:200 on A3, with the one thin line weight of twall pdf. It is made whenever the
// browser prints, from the sheet the editor shows, so the browser's print
// to PDF gives the sheet as twall pdf draws it, a large sheet painted on
// the canvas included.

import { shownPicture } from './sheet_view.js';
import { state } from './state.js';
import { paper as onPaper } from './twall_module.js';

// The paper factor of the sheet shown: 1 at 1:50, 2 at 1:100.
function shownPaper() {
  return (state.result && state.result.summary && state.result.summary.paper) || 1;
}

// The paper choices name the scale each prints the shown sheet at.
export function showPaperChoices() {
  const factor = shownPaper();
  for (const option of document.getElementById('print-paper').options) {
    const paper = onPaper.papers[option.value];
    if (paper) option.textContent = `${option.value} 1:${paper.scale * factor}`;
  }
}

const pageRules = new CSSStyleSheet();

function preparePrint() {
  const holder = document.getElementById('print-page');
  const shown = shownPicture();
  if (!shown || !shown.frame) {
    holder.replaceChildren();
    return;
  }
  const paper = onPaper.papers[document.getElementById('print-paper').value] || onPaper.papers.A1;
  // The picture's own box holds the drawing with an even margin: its
  // middle is the drawing's, which goes into the middle of the page.
  const [x, y, w, h] = shown.frame.trim().split(/[\s,]+/).map(Number);
  const scale = paper.scale * shownPaper();
  const width = paper.width * scale;
  const height = paper.height * scale;
  const sheet = document.importNode(shown.svg, true);
  sheet.removeAttribute('id');
  delete sheet.dataset.frame;
  sheet.setAttribute('viewBox', [x + w / 2 - width / 2, y + h / 2 - height / 2, width, height].join(' '));
  sheet.setAttribute('width', `${paper.width}mm`);
  sheet.setAttribute('height', `${paper.height}mm`);
  holder.replaceChildren(sheet);
  pageRules.replaceSync(
    `@page { size: ${paper.width}mm ${paper.height}mm; margin: 0; }\n` +
    `#print-page line, #print-page circle { stroke-width: ${onPaper.lineMm * scale}; }`);
  if (!document.adoptedStyleSheets.includes(pageRules)) {
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, pageRules];
  }
}

window.addEventListener('beforeprint', preparePrint);
document.getElementById('print').addEventListener('click', () => {
  preparePrint();
  window.print();
});
