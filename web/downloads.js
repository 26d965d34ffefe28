// The downloads, byte for byte what the program writes, and the files
// opened from disk.

import { currentRun } from './answer.js';
import { $, element } from './dom.js';
import { changed } from './edit.js';
import { setDesign, setLayers } from './files.js';
import { Run } from './protocol.js';
import { runner } from './runner.js';
import { state } from './state.js';
import { refusalText, setStatus } from './status_line.js';
import { text } from './texts.js';

// The largest input file the program reads (64 MiB, its output limit too).
const MAX_INPUT_BYTES = 64 * 1024 * 1024;

// Files: opened from disk, saved as the program writes them.

function save(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = element('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

export async function download(which) {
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
    const answer = await runner.draw(Run.svg, { design: state.design, layers: state.layers, scale: state.scale });
    if (answer.status === 0) save('Twall.svg', answer.svg, 'image/svg+xml');
    else note.textContent = text('svgRefused') + answer.status;
    return;
  }
  if (which === 'dxf') save('Twall.dxf', r.dxf);
  else if (which === 'script') save('tempoT.scr', r.script);
  else if (which === 'csv' && r.summary.status === 0) save('quantities.csv', r.csv, 'text/csv');
  else if (which === 'dxfHeader') {
    const answer = await runner.draw(Run.draw, { design: state.design, layers: state.layers, scale: state.scale, header: true });
    save('Twall.dxf', answer.dxf);
  }
}

export async function openFile(input, kind) {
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
