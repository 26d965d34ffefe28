// Every message between the page and its three workers, each with a type
// of its own: the one list of them. A message is {type, ...its fields}.

// The run worker (worker.js), which runs the program over the two files.
export const Run = Object.freeze({
  // To the worker.
  run: 'run',        // {version, design, layers, english, scale, maxEntities, wholeReading}: the whole run
  draw: 'draw',      // {design, layers, header}: Twall.dxf and tempoT.scr, for a download
  svg: 'svg',        // {design, layers}: the whole sheet as twall svg writes it, for a download
  // From it.
  ran: 'ran',        // {version, status, runMs, summary, findings, fix, reading, svg, svgPatch, svgStyle, csv, dxf, script}
  drawn: 'drawn',    // {status, dxf, script} or {status, svg}: the bytes of a download
  failed: 'failed',  // {version, error}: the program threw
});

// The painter (painter.js), which paints a large sheet on a canvas.
export const Paint = Object.freeze({
  // To the worker.
  canvas: 'canvas',    // {canvas}: the OffscreenCanvas to paint on
  sheet: 'sheet',      // {svg, style, id}: a new picture (bytes of the SVG)
  view: 'view',        // {box, width, height, ratio}: the view box and the canvas's size in CSS pixels
  // From it.
  painted: 'painted',  // {id, elements, ms}: after each painting
});

// The 3D view's worker (view3d_worker.js), which builds and draws the model.
export const Model = Object.freeze({
  // To the worker.
  canvas: 'canvas',  // {canvas}: the OffscreenCanvas to draw on
  size: 'size',      // {width, height, ratio}: the canvas's size in CSS pixels
  drag: 'drag',      // {dx, dy, pan}: the pointer moved with a button down
  zoom: 'zoom',      // {deltaY}: the wheel
  pick: 'pick',      // {x, y}: a click, from 0 to 1 across the canvas
  view: 'view',      // {version, design, layers}: the model of these files, drawn
  ifc: 'ifc',        // {id, design, layers}: Twall.ifc of these files
  // From it.
  picked: 'picked',  // {bar}: the bar under the click, or null
  shown: 'shown',    // {version, status, ...the model's marks, or error}: the view drawn
  ifcMade: 'ifc-made',  // {id, status, ifc, or error}: the bytes of Twall.ifc
});
