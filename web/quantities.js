// The quantities panel.

import { $, element, put } from './dom.js';
import { state } from './state.js';
import { QUANTITY_ITEMS, QUANTITY_ROWS, QUANTITY_TABLES, QUANTITY_UNITS } from './texts.js';

// The quantities: the program's CSV, the same bytes as the download, shown
// as a table.

function csvRows(csv) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  const s = csv.replace(/^\uFEFF/, '');
  for (let i = 0; i < s.length; i += 1) {
    const c = s[i];
    if (quoted) {
      if (c === '"' && s[i + 1] === '"') {
        field += '"';
        i += 1;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
    } else if (c !== '\r') {
      field += c;
    }
  }
  if (field || row.length) rows.push([...row, field]);
  return rows;
}

// Rows of the table: one heading row per table of the sheet, then one row
// per value: row, item, value, unit.
function quantityRows(csv) {
  const rows = [];
  let table = null;
  const ja = state.lang === 'ja' ? 0 : 1;
  const word = (words, name) => (Object.hasOwn(words, name) ? words[name][ja] : name);
  for (const [t, row, item, unit, value] of csv ? csvRows(csv).slice(1) : []) {
    if (t !== table) {
      table = t;
      rows.push([word(QUANTITY_TABLES, t)]);
    }
    rows.push([word(QUANTITY_ROWS, row), word(QUANTITY_ITEMS, item), value, word(QUANTITY_UNITS, unit)]);
  }
  return rows;
}

export function showQuantities(csv) {
  const body = $('quantities').tBodies[0];
  const rows = quantityRows(csv);
  // Rows are kept and only their changed cells written, so that a new run
  // repaints only the numbers that moved.
  while (body.rows.length > rows.length) body.lastElementChild.remove();
  rows.forEach((cells, r) => {
    let tr = body.rows[r];
    if (!tr || tr.cells.length !== cells.length) {
      const fresh = cells.length === 1
        ? element('tr', { className: 'table' }, element('th', { colSpan: 4, scope: 'rowgroup' }))
        : element('tr', {}, ...cells.map((_, i) => element('td', { className: i === 2 ? 'value' : '' })));
      if (tr) tr.replaceWith(fresh);
      else body.append(fresh);
      tr = fresh;
    }
    cells.forEach((c, i) => put(tr.cells[i], 'textContent', c));
  });
}
