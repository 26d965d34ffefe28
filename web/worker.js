// The worker that runs the program off the page's thread: it takes the two
// files as bytes, runs the compiled program over them and sends back what
// the program made. It keeps nothing between runs, so the page may end it
// and start another at any time.

import { loadTwall, Part, call, bytesOf, textOf, scaleNumber } from './twall_module.js';
import { changedLines } from './sheet_patch.js';
import { Run } from './protocol.js';

const ready = loadTwall();
// The last picture made, by lines, and its name: a name of this worker's
// own, so that a page never takes lines meant for another worker's picture.
const me = Math.random().toString(36).slice(2);
let made = 0;
let lastLines = null;

onmessage = async ({ data }) => {
  const twall = await ready;
  try {
    const files = { design: data.design, layers: data.layers };
    call(twall, 'twall_scale', [scaleNumber[data.scale] ?? 0]);
    if (data.type === Run.run) {
      const t0 = performance.now();
      const status = call(twall, 'twall_run', [data.english ? 1 : 0, data.maxEntities], files);
      const runMs = performance.now() - t0;
      // As bytes: the page decodes them only for a sheet it puts on the
      // page, and hands them on to the painter otherwise.
      const svg = bytesOf(twall, Part.svg);
      const lines = svg.length ? textOf(twall, Part.svg).split('\n') : null;
      made += 1;
      const svgPatch = { base: `${me}:${made - 1}`, id: `${me}:${made}`, changes: lines && changedLines(lastLines, lines) };
      lastLines = lines;
      const dxf = bytesOf(twall, Part.dxf);
      const script = bytesOf(twall, Part.script);
      const summary = JSON.parse(textOf(twall, Part.summary));
      const findings = textOf(twall, Part.findings);
      const svgStyle = textOf(twall, Part.svgStyle);
      const csv = bytesOf(twall, Part.quantitiesCsv);
      // What check --fix would mend, by the same code, for the page to offer.
      const mends = call(twall, 'twall_fix', [data.english ? 1 : 0], {}) === 1;
      // The reading of the whole design, for a page that reads only the
      // first lines of a long one.
      let reading = null;
      if (data.wholeReading) {
        call(twall, 'twall_read_design', [], {});
        reading = textOf(twall, Part.json);
      }
      const fix = {
        findings: textOf(twall, Part.fixes),
        design: mends ? bytesOf(twall, Part.fixedDesign) : null,
        layers: mends ? bytesOf(twall, Part.fixedLayers) : null,
      };
      postMessage({
        type: Run.ran,
        version: data.version,
        status,
        runMs,
        summary,
        // As text: the page compares it with the last one before reading it.
        findings,
        fix,
        reading,
        svg: svg.length ? svg : null,
        svgPatch,
        svgStyle,
        csv,
        dxf,
        script,
      }, [dxf.buffer, script.buffer, svg.buffer]);
    } else if (data.type === Run.draw) {
      const status = call(twall, 'twall_draw', [data.header ? 1 : 0], files);
      const dxf = bytesOf(twall, Part.dxf);
      const script = bytesOf(twall, Part.script);
      postMessage({ type: Run.drawn, status, dxf, script }, [dxf.buffer, script.buffer]);
    } else if (data.type === Run.svg) {
      const status = call(twall, 'twall_svg', [], files);
      const svg = bytesOf(twall, Part.svg);
      postMessage({ type: Run.drawn, status, svg }, [svg.buffer]);
    }
  } catch (e) {
    postMessage({ type: Run.failed, version: data.version, error: String((e && e.message) || e) });
  }
};
