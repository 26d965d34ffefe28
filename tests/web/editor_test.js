// The design editor in a real browser: Debian's chromium, headless, driven
// by puppeteer-core, against the built site served from the loopback
// address. Each check is one step; the closing line counts them.
//
//   node tests/web/editor_test.js --site DIR --twall PATH [--walls N] [--screenshot FILE]
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { serve, POLICY } = require('./static_server');

const ROOT = path.resolve(__dirname, '..', '..');
const EXAMPLE = path.join(ROOT, 'examples', 'basic');

function options() {
  const args = process.argv.slice(2);
  const o = { walls: 30, screenshot: null };
  for (let i = 0; i < args.length; i += 1) {
    const value = args[i + 1];
    if (args[i] === '--site') o.site = value;
    else if (args[i] === '--twall') o.twall = path.resolve(value);
    else if (args[i] === '--walls') o.walls = Number(value);
    else if (args[i] === '--screenshot') o.screenshot = value;
    else throw new Error(`unknown argument ${args[i]}`);
    i += 1;
  }
  if (!o.site || !o.twall) throw new Error('usage: editor_test.js --site DIR --twall PATH');
  return o;
}

// ---- the native program, for the bytes to compare with ----

function nativeRun(twall, designFile, layersFile, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-native-'));
  fs.copyFileSync(designFile, path.join(dir, 'tempoT.dat'));
  fs.copyFileSync(layersFile, path.join(dir, 'GasouT.dat'));
  const run = childProcess.spawnSync(twall, args.length ? [...args, dir] : [], { cwd: dir });
  const read = (name) => (fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name)) : null);
  const out = { status: run.status, stdout: run.stdout, dxf: read('Twall.dxf'), script: read('tempoT.scr') };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

function nativeQuantities(twall, designFile, layersFile) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-native-'));
  fs.copyFileSync(designFile, path.join(dir, 'tempoT.dat'));
  fs.copyFileSync(layersFile, path.join(dir, 'GasouT.dat'));
  const run = childProcess.spawnSync(twall, ['quantities', dir]);
  fs.rmSync(dir, { recursive: true, force: true });
  return run.status === 0 ? run.stdout : null;
}

// The entities of a DXF file, counted from its bytes: codes and values
// alternate line by line, and every "0" code between ENTITIES and ENDSEC
// begins one.
function dxfEntityCount(bytes) {
  const lines = bytes.toString('latin1').split('\r\n');
  let inside = false;
  let count = 0;
  for (let i = 0; i + 1 < lines.length; i += 2) {
    if (lines[i] === '2' && lines[i + 1] === 'ENTITIES') inside = true;
    else if (lines[i] === '0' && lines[i + 1] === 'ENDSEC') inside = false;
    else if (lines[i] === '0' && inside) count += 1;
  }
  return count;
}

// Where two files first differ, for the message of a failed comparison.
function difference(got, want) {
  if (want === null) return 'the native program wrote no file';
  let i = 0;
  while (i < got.length && i < want.length && got[i] === want[i]) i += 1;
  const around = (b) => JSON.stringify(b.subarray(Math.max(0, i - 40), i + 40).toString('latin1'));
  return `${got.length} bytes against ${want.length}, first difference at ${i}: ${around(got)} against ${around(want)}`;
}

function sameBytes(got, want, what) {
  assert.ok(want !== null && got.equals(want), `${what}: ${difference(got, want)}`);
}

// ---- the page ----

// Waits until the page has shown a run after "before" and has no other
// waiting.
async function settle(page, before, timeout = 60000) {
  await page.waitForFunction((n) => Number(document.body.dataset.shown || 0) > n &&
    document.body.dataset.run === 'idle', { timeout }, before);
}

const shown = (page) => page.evaluate(() => Number(document.body.dataset.shown || 0));

// Downloads through the browser's own download path.
class Downloads {
  constructor(browser, dir) {
    this.browser = browser;
    this.dir = dir;
    this.ended = new Map();  // guid -> final state
  }

  async start() {
    this.session = await this.browser.target().createCDPSession();
    await this.session.send('Browser.setDownloadBehavior',
      { behavior: 'allowAndName', downloadPath: this.dir, eventsEnabled: true });
    this.session.on('Browser.downloadWillBegin', (e) => { this.begun = e; });
    this.session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed' || e.state === 'canceled') this.ended.set(e.guid, e.state);
    });
  }

  // Clicks the button (or does "click") and returns {name, bytes} of the
  // file it saved. The browser refuses a burst of downloads from one page
  // (about ten at once), so they are spaced a little.
  async take(page, selector, click = () => page.click(selector)) {
    const wait = (this.last || 0) + 150 - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
    this.last = Date.now();
    this.begun = null;
    await click();
    const deadline = Date.now() + 30000;
    while (!this.begun || !this.ended.has(this.begun.guid)) {
      if (Date.now() > deadline) {
        throw new Error(`no download from ${selector}${this.begun ? ` (${this.begun.suggestedFilename} begun)` : ''}`);
      }
      await new Promise((r) => setTimeout(r, 5));
    }
    const { guid, suggestedFilename } = this.begun;
    assert.equal(this.ended.get(guid), 'completed', `download ${suggestedFilename}`);
    const file = path.join(this.dir, guid);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { name: suggestedFilename, bytes };
  }
}

async function setFile(page, selector, file) {
  const input = await page.$(selector);
  await input.uploadFile(file);
}

// Replaces the text of an input of the page as a person would: select all,
// type.
async function retype(page, selector, value) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type(value);
}

// Selects [from, to) of the text view "selector" and types there ({type:
// text}) or presses a key ({press: name}), then waits for the run it makes.
async function editView(page, selector, from, to, keys) {
  const before = await shown(page);
  await page.focus(selector);
  await page.$eval(selector, (t, a, b) => t.setSelectionRange(a, b), from, to);
  if (keys.press) await page.keyboard.press(keys.press);
  else await page.keyboard.type(keys.type);
  await settle(page, before);
}

// Puts a text into an input in one input event, as a paste does.
async function paste(page, selector, value) {
  await page.focus(selector);
  await page.$eval(selector, (input, v) => {
    input.value = v;
    input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste', data: v }));
  }, value);
}

// The text with its line n (from 1) replaced.
function withLine(textOfFile, n, line) {
  const lines = textOfFile.split('\n');
  lines[n - 1] = line;
  return lines.join('\n');
}

const cssId = (id) => '#' + id.replace(/[.[\]]/g, (c) => '\\' + c);

// How an element's text lies: on how many lines, and whether it is cut.
const textLayout = (page, selector) => page.$eval(selector, (e) => {
  const range = document.createRange();
  range.selectNodeContents(e);
  const tops = new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top)));
  return { text: e.textContent, title: e.title, lines: tops.size, cut: e.scrollWidth > e.clientWidth };
});

// The rows of the quantities panel, each as the texts of its cells.
const quantityCells = (page) => page.$$eval('#quantities tbody tr', (trs) =>
  trs.map((tr) => Array.from(tr.cells, (c) => c.textContent)));

// The value of one row and item of the native program's quantities CSV.
function csvValue(csv, row, item) {
  const line = csv.toString('utf8').split('\r\n').map((l) => l.split(',')).find((f) => f[1] === row && f[2] === item);
  assert.ok(line, `${row} ${item} in the CSV`);
  return line[4];
}

async function sheetSignature(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('#sheet svg');
    return svg ? svg.innerHTML.length + ':' + svg.querySelectorAll('line').length + ':' +
      Array.from(svg.querySelectorAll('text'), (t) => t.textContent).join('|') : null;
  });
}

const quantitiesText = (page) => page.evaluate(() =>
  Array.from(document.querySelectorAll('#quantities tbody tr'), (tr) => tr.textContent).join('\n'));

const drawableCount = (page) => page.evaluate(() => {
  const svg = document.querySelector('#sheet svg');
  if (!svg) return -1;
  // Everything drawable but the white background of the sheet.
  const drawable = svg.querySelectorAll('line, circle, text, path, polyline, polygon, ellipse, rect, image, use');
  return drawable.length - svg.querySelectorAll(':scope > rect').length;
});

const designText = (page) => page.$eval('#design-text', (t) => t.value);

// Where the sheet on the page differs from the picture "svg" (the bytes of
// Twall.svg) element by element, in names, attributes and texts; the root's
// view box and size are the page's own, and its style sheet is apart from
// it. Null when it does not.
const sheetAgainst = (page, svg) => page.evaluate((text) => {
  const fresh = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  const shown = document.querySelector('#sheet svg');
  const a = [...shown.querySelectorAll('*')];
  const b = [...fresh.querySelectorAll('*')];
  if (a.length !== b.length) return `${a.length} elements against ${b.length}`;
  const describe = (e) => e.localName + [...e.attributes].map((x) => ` ${x.name}=${x.value}`).sort().join('') +
    (e.localName === 'text' ? ` "${e.textContent}"` : '');
  for (let i = 0; i < a.length; i += 1) {
    if (describe(a[i]) !== describe(b[i])) return `element ${i}: ${describe(a[i])} against ${describe(b[i])}`;
  }
  return null;
}, svg.toString('utf8').replace(/<style>[^<]*<\/style>\n/, ''));

// ---- the checks ----

async function main() {
  const o = options();
  const server = await serve(o.site);
  const { browser, close } = await launch();
  const downloadDir = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-downloads-'));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-web-test-'));
  const results = [];
  const problems = [];  // console errors, failed requests, page errors
  const dialogs = [];
  let page;

  async function step(name, body) {
    const t0 = Date.now();
    try {
      await body();
      results.push({ name, ok: true });
      console.log(`ok    ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      results.push({ name, ok: false });
      console.log(`FAIL  ${name}: ${e && e.stack ? e.stack : e}`);
    }
  }

  async function openPage() {
    page = await browser.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    page.on('dialog', async (d) => {
      dialogs.push(d.message());
      await d.dismiss();
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await settle(page, 0);
  }

  const downloads = new Downloads(browser, downloadDir);
  await downloads.start();
  const exampleDesign = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'));
  const exampleLayers = fs.readFileSync(path.join(EXAMPLE, 'GasouT.dat'));

  try {
    await step('the page loads the example with no console error and no failed request', async () => {
      await openPage();
      // A moment for late requests (the favicon) to come and go.
      await new Promise((r) => setTimeout(r, 500));
      assert.deepEqual(problems, []);
      assert.ok(server.requests.length > 0);
      assert.deepEqual(server.requests.filter((r) => r.status >= 400), []);
      assert.equal(await designText(page), exampleDesign.toString('utf8').replace(/\r\n/g, '\n'));
      assert.equal(await page.$eval('#field-stemHeight', (i) => i.value), '2800');
      assert.equal(await page.$eval('#field-f4\\.pitch\\[2\\]', (i) => i.value), '250');
      assert.equal(await page.$$eval('#layer-table tbody tr', (r) => r.length), 9);
      const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
      assert.ok(!/unsafe-inline|unsafe-eval/.test(csp.replace(/'wasm-unsafe-eval'/g, '')), csp);
      if (o.screenshot) await page.screenshot({ path: o.screenshot });
    });

    await step('the example sheet has one drawable element per DXF entity', async () => {
      const dxf = (await downloads.take(page, '[data-download="dxf"]')).bytes;
      const entities = dxfEntityCount(dxf);
      assert.ok(entities > 1000, `entities ${entities}`);
      assert.equal(await drawableCount(page), entities);
    });

    await step('downloads of the example are byte for byte those of the native program', async () => {
      const native = nativeRun(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat'));
      const header = nativeRun(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat'), ['draw', '--header']);
      const dxf = await downloads.take(page, '[data-download="dxf"]');
      const script = await downloads.take(page, '[data-download="script"]');
      const withHeader = await downloads.take(page, '[data-download="dxfHeader"]');
      const design = await downloads.take(page, '[data-download="design"]');
      const layers = await downloads.take(page, '[data-download="layers"]');
      const csv = await downloads.take(page, '[data-download="csv"]');
      assert.equal(dxf.name, 'Twall.dxf');
      assert.equal(script.name, 'tempoT.scr');
      assert.equal(withHeader.name, 'Twall.dxf');
      sameBytes(dxf.bytes, native.dxf, 'Twall.dxf');
      sameBytes(script.bytes, native.script, 'tempoT.scr');
      sameBytes(withHeader.bytes, header.dxf, 'Twall.dxf with header');
      assert.ok(withHeader.bytes.toString('latin1').startsWith('0\r\nSECTION\r\n2\r\nHEADER\r\n'));
      sameBytes(design.bytes, exampleDesign, 'tempoT.dat');
      sameBytes(layers.bytes, exampleLayers, 'GasouT.dat');
      sameBytes(csv.bytes, nativeQuantities(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat')), 'quantities CSV');
    });

    await step('in Japanese, the quantities panel names rows and items as the sheet\'s tables do, and the zone rows are Japanese', async () => {
      assert.deepEqual(await page.$$eval('fieldset[data-group="f1"] .zones tbody th', (th) => th.map((t) => t.textContent)),
        ['径（mm）', 'ピッチ（mm）', '間隔数']);
      const csv = nativeQuantities(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat'));
      const rows = await quantityCells(page);
      const has = (cells) => assert.ok(rows.some((r) => JSON.stringify(r) === JSON.stringify(cells)),
        `${JSON.stringify(cells)} in ${JSON.stringify(rows.slice(0, 12))}`);
      for (const [row, item, shownRow, shownItem, unit] of [
        ['W1', 'form', 'W1', '形式', ''], ['W1', 'diameter', 'W1', '径', ''], ['W1', 'count', 'W1', '本数', '本'],
        ['W1', 'length', 'W1', '長さ', 'mm'], ['W1', 'L2', 'W1', 'L2', 'mm'], ['F3', 'unit_mass', 'F3', '単位質量', 'kg/m'],
        ['F3', 'bar_mass', 'F3', '1本当り質量', 'kg'], ['F3', 'mass', 'F3', '質量', 'kg'],
        ['stem', 'volume', 'たて壁', '体積', 'm3'], ['footing', 'area', '底版', '面積', 'm2'],
        ['end', 'area', '端型枠', '面積', 'm2'], ['total', 'volume', '計', '体積', 'm3'],
        ['D13', 'mass', 'D13', '質量', 'kg'], ['levelling_concrete', 'thickness', '均しコンクリート', '厚さ', 'cm'],
        ['crushed_stone', 'area', 'クラッシャラン', '面積', 'm2']]) {
        has([shownRow, shownItem, csvValue(csv, row, item), unit]);
      }
      has(['鉄筋（加工表・質量表）']);
      // No name of the CSV is left in the rows and items.
      const names = rows.filter((r) => r.length === 4).flatMap((r) => r.slice(0, 2));
      assert.deepEqual(names.filter((t) => /[a-z]/.test(t)), []);
      assert.deepEqual(await page.$$eval('#quantities thead th', (th) => th.map((t) => t.textContent)),
        ['種別', '項目', '数量', '単位']);
    });

    await step('editing the stem height replaces its characters only, and redraws sheet and quantities', async () => {
      const sheetBefore = await sheetSignature(page);
      const quantitiesBefore = await quantitiesText(page);
      const before = await shown(page);
      await retype(page, '#field-stemHeight', '3000');
      await settle(page, before);
      const expected = exampleDesign.toString('utf8').replace('2800,500', '3000,500').replace(/\r\n/g, '\n');
      assert.equal(await designText(page), expected);
      const design = await downloads.take(page, '[data-download="design"]');
      sameBytes(design.bytes, Buffer.from(exampleDesign.toString('latin1').replace('2800,500', '3000,500'), 'latin1'), 'tempoT.dat');
      assert.notEqual(await sheetSignature(page), sheetBefore);
      assert.notEqual(await quantitiesText(page), quantitiesBefore);
      // The sheet and the files are those of the native program for the edited design.
      const file = path.join(work, 'edited.dat');
      fs.writeFileSync(file, design.bytes);
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
      assert.equal(await drawableCount(page), dxfEntityCount(native.dxf));
      // Enter in a field, a layer cell or a text view submits nothing: the
      // page stays as it is.
      await page.evaluate(() => { window.stayed = true; });
      for (const field of ['#field-stemHeight', '#field-lastSpare', '#layer-table input', '#design-text']) {
        const input = await page.$(field);
        if (!input) continue;
        await input.focus();
        if (field === '#design-text') await page.$eval(field, (t) => t.setSelectionRange(0, 0));
        const n = await shown(page);
        await page.keyboard.press('Enter');
        if (field === '#design-text') {
          await settle(page, n);
          await page.keyboard.press('Backspace');
          await settle(page, n + 1);
        }
      }
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await page.evaluate(() => window.stayed), true, 'the page was left');
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, design.bytes, 'tempoT.dat');
    });

    await step('a form field takes one value of its kind without blanks and refuses anything else, the file unchanged', async () => {
      const disabled = () => page.$$eval('#design-form input:disabled', (l) => l.map((i) => i.id));
      const invalid = (selector) => page.$eval(selector, (i) => i.getAttribute('aria-invalid'));
      // Field, text put in at once, the line of the file it stands on and
      // that line after it, or null when the text is refused.
      const cases = [
        ['toeLength', '650 ', 1, '650,400,1400'],
        ['toeLength', ' 700\t', 1, '700,400,1400'],
        ['toeLength', '6,00', 1, null],
        ['toeLength', '6 00', 1, null],
        ['toeLength', '', 1, null],
        ['toeLength', '+', 1, null],
        ['toeLength', '1e', 1, null],
        ['toeLength', '0x10', 1, null],
        ['toeLength', '1e999', 1, null],
        ['toeLength', '６００', 1, null],
        ['toeLength', '-.5', 1, '-.5,400,1400'],
        ['toeLength', '1.5E+2', 1, '1.5E+2,400,1400'],
        ['toeLength', '600.', 1, '600.,400,1400'],
        ['f1.zoneCount', '2.', 6, null],
        ['f1.diameter[1]', '13 ', 7, '13,0,0,0,0'],
        ['f1.diameter[1]', '13.0', 7, null],
        ['f1.diameter[1]', '1e1', 7, null],
        ['f1.diameter[1]', '2147483648', 7, null],
        ['f1.diameter[1]', '+16', 7, '+16,0,0,0,0'],
        ['f1.pitch[1]', '2.5e2', 8, '2.5e2,0,0,0,0'],
        ['f1.pitch[1]', '250,', 8, null],
        ['lastSpare', '0 0', 50, null],
      ];
      let expected = await designText(page);
      for (const [field, value, line, after] of cases) {
        const selector = cssId('field-' + field);
        await paste(page, selector, value);
        const what = `${field} ${JSON.stringify(value)}`;
        if (after !== null) expected = withLine(expected, line, after);
        assert.equal(await designText(page), expected, what);
        assert.equal(await invalid(selector), after === null ? 'true' : null, what);
        const group = field.match(/^(\w+)\.(diameter|pitch|count)\[/);
        const refusal = cssId(group ? `refusal-${group[1]}-zones` : `refusal-${field}`);
        assert.equal((await page.$eval(refusal, (n) => n.textContent)).length > 0, after === null, what);
        assert.deepEqual(await disabled(), [], what);
      }
      // Left, the field shows the file's value again, and no mark.
      await page.focus('#zoom-fit');
      assert.equal(await page.$eval('#field-lastSpare', (i) => i.value), '0');
      assert.equal(await invalid('#field-lastSpare'), null);
      assert.equal(await page.$eval('#refusal-lastSpare', (n) => n.textContent), '');
      // Typed key by key: a blank after the value is dropped; a comma is
      // refused, and the file keeps the value typed before it.
      const base = await designText(page);
      await retype(page, '#field-toeLength', '600 ');
      assert.equal(await designText(page), withLine(base, 1, '600,400,1400'));
      assert.equal(await invalid('#field-toeLength'), null);
      await retype(page, '#field-toeLength', '6,00');
      assert.equal(await designText(page), withLine(base, 1, '6,400,1400'));
      assert.equal(await invalid('#field-toeLength'), 'true');
      assert.ok((await page.$eval('#refusal-toeLength', (n) => n.textContent)).length > 0);
      assert.deepEqual(await disabled(), []);
      await page.focus('#zoom-fit');
      assert.equal(await page.$eval('#field-toeLength', (i) => i.value), '6');
      // The same for a cell of the layer table.
      const layers = () => page.$eval('#layers-text', (t) => t.value.split('\n')[1]);
      let layer = await layers();
      assert.equal(layer, '7 1 0.0 D-STR');
      for (const [cell, value, after] of [
        ['colour', '7.5', null], ['colour', ' 3 ', '3 1 0.0 D-STR'], ['linetype', '-2', '3 -2 0.0 D-STR'],
        ['thickness', '1,5', null], ['thickness', '0.25', '3 -2 0.25 D-STR'],
        ['name', 'A B', null], ['name', '', null], ['name', ' NAME ', '3 -2 0.25 NAME']]) {
        const selector = `#layer-table tbody tr:nth-child(1) input.${cell}`;
        await paste(page, selector, value);
        if (after !== null) layer = after;
        assert.equal(await layers(), layer, `${cell} ${JSON.stringify(value)}`);
        assert.equal(await invalid(selector), after === null ? 'true' : null, `${cell} ${JSON.stringify(value)}`);
      }
      await page.focus('#zoom-fit');
      // Back to the files as they were.
      const before = await shown(page);
      await setFile(page, '#open-design', path.join(work, 'edited.dat'));
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, before);
      assert.equal(await designText(page), fs.readFileSync(path.join(work, 'edited.dat'), 'utf8').replace(/\r\n/g, '\n'));
    });

    await step('a blank before a comma in the text view shows the finding and disables the fields not read', async () => {
      // Just after "600" on the first line.
      await editView(page, '#design-text', 3, 3, { type: ' ' });
      const finding = await page.$$eval('#findings li.finding', (items) =>
        items.map((li) => ({ code: li.dataset.code, where: li.querySelector('.where').textContent })));
      assert.ok(finding.some((f) => f.code === 'blank-before-comma' && f.where === 'tempoT.dat:1:4'), JSON.stringify(finding));
      assert.equal(await page.$eval('#field-toeLength', (i) => i.disabled), false);
      for (const name of ['stemThickness', 'stemHeight', 'f1\\.pitch\\[1\\]', 'lastSpare']) {
        assert.equal(await page.$eval(`#field-${name}`, (i) => i.disabled), true, name);
        assert.ok((await page.$eval(`#field-${name}`, (i) => i.title)).length > 0, name);
      }
      // Beside the last field read before the place it stops.
      assert.ok((await page.$eval('#note-toeLength', (n) => n.textContent)).length > 0);
      // The mark of a zone not read fits its cell on one line; the reason is
      // in its title.
      const mark = await textLayout(page, '#note-f1\\.pitch\\[1\\]');
      assert.equal(mark.text, '未読');
      assert.ok(mark.title.includes('1 行 4 列'), mark.title);
      assert.equal(mark.lines, 1);
      assert.equal(mark.cut, false);
      // A click on the finding goes to the place in the text.
      await page.click('#findings li.finding[data-code="blank-before-comma"]');
      const where = await page.evaluate(() => [document.activeElement.id, document.activeElement.selectionStart]);
      assert.deepEqual(where, ['design-text', 3]);
      // Taken out again, everything reads as before.
      const back = await shown(page);
      await page.keyboard.press('Delete');
      await settle(page, back);
      assert.equal(await page.$eval('#field-stemThickness', (i) => i.disabled), false);
    });

    await step('a click on a finding about a field jumps to that field', async () => {
      const before = await shown(page);
      // A pitch of 0 in zone 1 of W1 is a fault of that field.
      await retype(page, '#field-w1\\.pitch\\[1\\]', '0');
      await settle(page, before);
      const codes = await page.$$eval('#findings li.finding', (items) => items.map((li) => li.dataset.code));
      const item = await page.evaluateHandle(() => Array.from(document.querySelectorAll('#findings li.finding'))
        .find((li) => li.textContent.length && li.dataset.code === 'pitch-not-positive'));
      assert.ok(item.asElement(), codes.join(','));
      await page.focus('#zoom-fit');
      await item.asElement().click();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'field-w1.pitch[1]');
      assert.ok((await page.$eval('#note-w1-zones', (n) => n.textContent)).includes('W1'));
      const back = await shown(page);
      await retype(page, '#field-w1\\.pitch\\[1\\]', '250');
      await settle(page, back);
    });

    await step('a hostile layer name is shown as text and adds no element', async () => {
      const hostile = '<img/src=x/onerror=alert(1)>';
      // Elements of the page outside the parts that change with every run.
      const frame = () => page.evaluate(() => Array.from(document.getElementsByTagName('*'))
        .filter((e) => !e.closest('#findings, #sheet, #quantities')).map((e) => e.localName).join(','));
      const frameBefore = await frame();
      const before = await shown(page);
      await retype(page, '#layer-table tbody tr:nth-child(1) input.name', hostile);
      await settle(page, before);
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await page.evaluate(() => document.querySelectorAll('img').length), 0);
      assert.deepEqual(dialogs, []);
      assert.equal(await frame(), frameBefore);
      assert.equal(await page.evaluate(() => Array.from(document.querySelectorAll('#sheet *'))
        .filter((e) => e.namespaceURI !== 'http://www.w3.org/2000/svg').length), 0);
      assert.equal(await page.$eval('#layer-table tbody tr:nth-child(1) input.name', (i) => i.value), hostile);
      assert.ok((await page.$eval('#layers-text', (t) => t.value)).includes(`7 1 0.0 ${hostile}\n`));
      const layers = await downloads.take(page, '[data-download="layers"]');
      sameBytes(layers.bytes, Buffer.from(exampleLayers.toString('latin1').replace('7 1 0.0 D-STR\r\n', `7 1 0.0 ${hostile}\r\n`), 'latin1'), 'GasouT.dat');
      // The DXF names it as the native program does.
      const file = path.join(work, 'hostile.dat');
      fs.writeFileSync(file, layers.bytes);
      const native = nativeRun(o.twall, path.join(work, 'edited.dat'), file);
      sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
    });

    await step('a layer name in Japanese is written back to GasouT.dat as cp932', async () => {
      const before = await shown(page);
      await retype(page, '#layer-table tbody tr:nth-child(1) input.name', '基礎-外形');
      await settle(page, before);
      const layers = await downloads.take(page, '[data-download="layers"]');
      const line = layers.bytes.subarray(layers.bytes.indexOf(0x0a) + 1, layers.bytes.indexOf(0x0a, layers.bytes.indexOf(0x0a) + 1));
      assert.equal(new TextDecoder('shift_jis').decode(line), '7 1 0.0 基礎-外形\r');
      assert.equal(line.length, '7 1 0.0 '.length + 4 + 1 + 4 + 1);
      // A character cp932 lacks is refused at the cell: the file keeps what
      // was typed before it.
      await retype(page, '#layer-table tbody tr:nth-child(1) input.name', 'X😀');
      assert.equal(await page.$eval('#layer-table tbody tr:nth-child(1) input.name', (i) => i.getAttribute('aria-invalid')), 'true');
      const after = (await downloads.take(page, '[data-download="layers"]')).bytes.toString('latin1');
      assert.ok(after.startsWith('9\r\n7 1 0.0 X\r\n3 1 0.0 D-STR-DIM\r\n'), JSON.stringify(after.slice(0, 40)));
      // Back to the example's layers.
      const back = await shown(page);
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, back);
    });

    await step('a layer can be added and removed, the count line following', async () => {
      let before = await shown(page);
      await page.click('#layer-add');
      await settle(page, before);
      assert.equal(await page.$$eval('#layer-table tbody tr', (r) => r.length), 10);
      let layers = (await downloads.take(page, '[data-download="layers"]')).bytes.toString('latin1');
      assert.ok(layers.startsWith('10\r\n'));
      assert.ok(layers.endsWith('D-MTR-MTXT\r\n7 1 0.0 NEW-LAYER\r\n'), JSON.stringify(layers.slice(-40)));
      before = await shown(page);
      await page.click('#layer-table tbody tr:nth-child(10) button.remove');
      await settle(page, before);
      layers = (await downloads.take(page, '[data-download="layers"]')).bytes;
      sameBytes(layers, exampleLayers, 'GasouT.dat');
      before = await shown(page);
      await page.click('#layer-table tbody tr:nth-child(2) button.remove');
      await settle(page, before);
      layers = (await downloads.take(page, '[data-download="layers"]')).bytes.toString('latin1');
      assert.equal(layers, exampleLayers.toString('latin1').replace(/^9\r\n/, '8\r\n').replace('3 1 0.0 D-STR-DIM\r\n', ''));
      // A file of more layers than the table shows: the new one after the
      // file's last.
      const many = Array.from({ length: 2005 }, (_, i) => `7 1 0.0 L${i + 1}\r\n`).join('');
      const file = path.join(work, 'many-layers.dat');
      fs.writeFileSync(file, `2005\r\n${many}`, 'latin1');
      before = await shown(page);
      await setFile(page, '#open-layers', file);
      await settle(page, before);
      before = await shown(page);
      await page.click('#layer-add');
      await settle(page, before);
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes,
        Buffer.from(`2006\r\n${many.slice(0, -2)}\r\n7 1 0.0 NEW-LAYER\r\n`, 'latin1'), 'GasouT.dat');
      before = await shown(page);
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, before);
    });

    await step('a refused design shows its message and no stale drawing', async () => {
      const before = await shown(page);
      await retype(page, '#field-toeLength', '2000');
      await settle(page, before);
      assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'refused');
      assert.ok((await page.$eval('#status', (s) => s.textContent)).includes('幅の制限を超えています。'));
      assert.equal(await page.$('#sheet svg'), null);
      assert.equal(await page.$$eval('#quantities tbody tr', (r) => r.length), 0);
      const file = path.join(work, 'wide.dat');
      fs.writeFileSync(file, (await downloads.take(page, '[data-download="design"]')).bytes);
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      assert.equal(native.status, 1);
      sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
      sameBytes((await downloads.take(page, '[data-download="script"]')).bytes, native.script, 'tempoT.scr');
      const back = await shown(page);
      await retype(page, '#field-toeLength', '600');
      await settle(page, back);
      assert.ok(await page.$('#sheet svg'));
    });

    await step('a runaway design hits the output bound while the page keeps answering input', async () => {
      // Every spacing of F1 a thousandth of a millimetre, nine hundred
      // thousand of them in each zone: the files would grow past the bound.
      const lines = exampleDesign.toString('latin1').split('\r\n');
      lines[6] = '13,13,13,13,13';
      lines[7] = '0.001,0.001,0.001,0.001,0.001';
      lines[8] = '900000,900000,900000,900000,900000';
      const file = path.join(work, 'runaway.dat');
      fs.writeFileSync(file, lines.join('\r\n'));
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      assert.equal(native.status, 1);
      const before = await shown(page);
      await setFile(page, '#open-design', file);
      await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running');
      // Input is answered at once while the run goes on: each keystroke's
      // character is in the field, ready to be painted, within 200 ms of the
      // key, as the page itself times it.
      await page.evaluate(() => {
        window.inputLags = [];
        document.addEventListener('input', (e) => {
          requestAnimationFrame(() => window.inputLags.push(performance.now() - e.timeStamp));
        });
      });
      await page.focus('#field-lastSpare');
      for (const key of ['1', '2', '3']) {
        await page.keyboard.type(key);
        await page.waitForFunction((k) => document.getElementById('field-lastSpare').value.endsWith(k), { timeout: 5000 }, key);
        assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'running');
      }
      await page.waitForFunction(() => window.inputLags.length === 3);
      const lags = await page.evaluate(() => window.inputLags);
      assert.ok(Math.max(...lags) <= 200, `input answered after ${lags.map((l) => l.toFixed(0)).join(', ')} ms`);
      await settle(page, before, 120000);
      assert.ok((await page.$eval('#status', (s) => s.textContent)).includes('出力の制限を超えています。'));
      assert.equal(await page.$('#sheet svg'), null);
      const dxf = await downloads.take(page, '[data-download="dxf"]');
      const script = await downloads.take(page, '[data-download="script"]');
      assert.equal(dxf.bytes.length, 0);
      assert.equal(script.bytes.length, 0);
      sameBytes(dxf.bytes, native.dxf, 'Twall.dxf');
      sameBytes(script.bytes, native.script, 'tempoT.scr');
      const back = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, back);
      assert.ok(await page.$('#sheet svg'));
    });

    await step('a sheet of more than 100000 entities shows a message instead of the picture and keeps the downloads', async () => {
      // F6 at a pitch of 1 mm, 1500 spacings in each of its five zones.
      const lines = exampleDesign.toString('latin1').split('\r\n');
      lines[26] = '13,13,13,13,13';
      lines[27] = '1,1,1,1,1';
      lines[28] = '1500,1500,1500,1500,1500';
      const file = path.join(work, 'big.dat');
      fs.writeFileSync(file, lines.join('\r\n'));
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      assert.equal(native.status, 0);
      const entities = dxfEntityCount(native.dxf);
      assert.ok(entities > 100000, `${entities} entities`);
      const before = await shown(page);
      await setFile(page, '#open-design', file);
      await settle(page, before, 120000);
      assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'too-big');
      assert.ok((await page.$eval('#status', (s) => s.textContent)).includes(String(entities)));
      assert.equal(await page.$('#sheet svg'), null);
      assert.ok(await page.$$eval('#quantities tbody tr', (r) => r.length) > 0);
      sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
      sameBytes((await downloads.take(page, '[data-download="script"]')).bytes, native.script, 'tempoT.scr');
      const back = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, back);
      assert.ok(await page.$('#sheet svg'));
    });

    await step('the sheet pans and zooms', async () => {
      const box = () => page.$eval('#sheet svg', (s) => s.getAttribute('viewBox'));
      const full = await box();
      const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
      await page.mouse.move(r.x, r.y);
      await page.mouse.wheel({ deltaY: -400 });
      await page.waitForFunction((f) => document.querySelector('#sheet svg').getAttribute('viewBox') !== f, {}, full);
      const zoomed = (await box()).split(' ').map(Number);
      assert.ok(zoomed[2] < Number(full.split(' ')[2]));
      await page.mouse.down();
      await page.mouse.move(r.x + 100, r.y + 50);
      await page.mouse.up();
      const panned = (await box()).split(' ').map(Number);
      assert.ok(panned[0] < zoomed[0] && panned[1] < zoomed[1]);
      // The view stays where it is when the sheet is drawn again.
      const before = await shown(page);
      await retype(page, '#field-stemHeight', '2900');
      await settle(page, before);
      assert.deepEqual((await box()).split(' ').map(Number), panned);
      await page.click('#zoom-fit');
      assert.equal(await box(), full);
      const back = await shown(page);
      await retype(page, '#field-stemHeight', '2800');
      await settle(page, back);
    });

    await step('the English switch relabels the form and the findings', async () => {
      const before = await shown(page);
      await page.click('#lang');
      await settle(page, before);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      assert.equal(await page.$eval('label[for="field-stemHeight"]', (l) => l.textContent), 'stem height (mm)');
      const b2 = await shown(page);
      await retype(page, '#field-w1\\.pitch\\[1\\]', '0');
      await settle(page, b2);
      const text = await page.$eval('#findings', (f) => f.textContent);
      assert.ok(/[a-z]{4}/.test(text) && !/[\u3040-\u30ff]{3}/.test(text.replace(/"[^"]*"/g, '')), text);
      const b3 = await shown(page);
      await retype(page, '#field-w1\\.pitch\\[1\\]', '250');
      await page.click('#lang');
      await settle(page, b3);
      assert.equal(await page.$eval('label[for="field-stemHeight"]', (l) => l.textContent), 'たて壁高（mm）');
    });

    await step('in English, the quantities, the refusals and the marks of values not read are English', async () => {
      const japanese = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/;
      let before = await shown(page);
      await page.click('#lang');
      await settle(page, before);
      const csv = nativeQuantities(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat'));
      const rows = await quantityCells(page);
      for (const [row, item, shownRow, shownItem, unit] of [
        ['W1', 'count', 'W1', 'count', 'bars'], ['F3', 'unit_mass', 'F3', 'unit mass', 'kg/m'],
        ['F3', 'bar_mass', 'F3', 'mass per bar', 'kg'], ['stem', 'volume', 'stem', 'volume', 'm3'],
        ['levelling_concrete', 'area', 'levelling concrete', 'area', 'm2']]) {
        const cells = [shownRow, shownItem, csvValue(csv, row, item), unit];
        assert.ok(rows.some((r) => JSON.stringify(r) === JSON.stringify(cells)), JSON.stringify(cells));
      }
      assert.deepEqual(rows.flat().filter((t) => japanese.test(t)), []);
      assert.deepEqual(await page.$$eval('fieldset[data-group="f1"] .zones tbody th', (th) => th.map((t) => t.textContent)),
        ['diameters (mm)', 'pitches (mm)', 'spacing counts']);
      // The CSV keeps its own names whatever the page's language.
      sameBytes((await downloads.take(page, '[data-download="csv"]')).bytes, csv, 'quantities CSV');
      // Each refusal in English words, from the kind the program reports.
      for (const [field, value, back, sentence] of [
        ['toeLength', '2000', '600', 'The width limit is exceeded.'],
        ['stemHeight', '4000', '2800', 'The height limit is exceeded.'],
        ['lastSpare', '2000000', '0', 'The limit of the input values is exceeded.']]) {
        before = await shown(page);
        await retype(page, `#field-${field}`, value);
        await settle(page, before);
        assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'refused', field);
        assert.equal(await page.$eval('#status', (s) => s.textContent), `Not drawn: ${sentence}`);
        before = await shown(page);
        await retype(page, `#field-${field}`, back);
        await settle(page, before);
        assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'drawn', field);
      }
      before = await shown(page);
      await setFile(page, '#open-design', path.join(work, 'runaway.dat'));
      await settle(page, before, 120000);
      assert.equal(await page.$eval('#status', (s) => s.textContent), 'Not drawn: The output limit is exceeded.');
      before = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, before);
      // The mark of a zone not read, in English, fits its cell.
      await editView(page, '#design-text', 3, 3, { type: ' ' });
      const mark = await textLayout(page, '#note-f1\\.pitch\\[1\\]');
      assert.equal(mark.text, 'unread');
      assert.ok(mark.title.includes('line 1, column 4'), mark.title);
      assert.equal(mark.lines, 1);
      assert.equal(mark.cut, false);
      before = await shown(page);
      await page.keyboard.press('Backspace');
      await settle(page, before);
      before = await shown(page);
      await page.click('#lang');
      await settle(page, before);
      assert.equal(await designText(page), exampleDesign.toString('utf8').replace(/\r\n/g, '\n'));
    });

    // The example with "count" spacings of W2 in its first zone.
    const w2Design = (count) => {
      const lines = exampleDesign.toString('latin1').split('\r\n');
      lines[36] = lines[36].replace(/^\d+/, String(count));
      return Buffer.from(lines.join('\r\n'), 'latin1');
    };
    // Whether the page answers: a round trip through its thread, which a
    // frozen page never makes.
    const answers = async () => {
      const t0 = Date.now();
      await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
      return Date.now() - t0;
    };
    const sheetKind = () => page.evaluate(() => {
      const sheet = document.getElementById('sheet');
      if (sheet.querySelector('svg')) return 'svg';
      if (sheet.querySelector('canvas') && Number(sheet.dataset.painted) > 0) return 'canvas';
      return document.getElementById('status').dataset.state;
    });

    await step('a W2 spacing count typed to 4000 digit by digit: every digit lands, the page answers, the sheet stays shown', async () => {
      const field = '#field-w2\\.count\\[1\\]';
      await page.focus(field);
      await page.$eval(field, (f) => f.setSelectionRange(f.value.length, f.value.length));
      const seen = [];
      for (const [key, value] of [['0', '40'], ['0', '400'], ['0', '4000'], ['Backspace', '400'], ['Backspace', '40'], ['Backspace', '4']]) {
        const before = await shown(page);
        if (key === 'Backspace') await page.keyboard.press(key);
        else await page.keyboard.type(key);
        // While the sheet is drawn, the page answers and the digit is in the file.
        assert.ok(await answers() < 5000);
        assert.equal(await page.$eval(field, (f) => f.value), value);
        assert.equal((await designText(page)).split('\n')[36], `${value},0,0,0,0`);
        await settle(page, before);
        await page.waitForFunction(() => {
          const sheet = document.getElementById('sheet');
          return sheet.querySelector('svg') || Number(sheet.dataset.painted) > 0;
        });
        seen.push(`${value}:${await sheetKind()}`);
      }
      // The usual sheets in the page as SVG, the large one painted.
      assert.deepEqual(seen, ['40:svg', '400:canvas', '4000:canvas', '400:canvas', '40:svg', '4:svg']);
      // Redrawn by the lines that changed, the sheet is the picture itself.
      for (const value of ['8', '4']) {
        const before = await shown(page);
        await page.keyboard.press('Backspace');
        await page.keyboard.type(value);
        await settle(page, before);
      }
      assert.equal(await sheetAgainst(page, (await downloads.take(page, '[data-download="svg"]')).bytes), null);
      assert.equal(await drawableCount(page), dxfEntityCount((await downloads.take(page, '[data-download="dxf"]')).bytes));
    });

    await step('files of 3000 and 5000 W2 spacings are painted, zoom in and out, and keep the page answering', async () => {
      for (const count of [3000, 5000]) {
        const file = path.join(work, `w2-${count}.dat`);
        fs.writeFileSync(file, w2Design(count));
        const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
        const before = await shown(page);
        await setFile(page, '#open-design', file);
        assert.ok(await answers() < 5000);
        await settle(page, before, 120000);
        await page.waitForFunction(() => Number(document.getElementById('sheet').dataset.painted) > 0, { timeout: 60000 });
        assert.equal(await sheetKind(), 'canvas', String(count));
        // The whole sheet fits at first: every entity is painted.
        const whole = Number(await page.$eval('#sheet', (s) => s.dataset.painted));
        const entities = dxfEntityCount(native.dxf);
        // Texts too small to read at that size are left out.
        assert.ok(whole <= entities && whole > entities * 0.9, `${whole} of ${entities}`);
        const paints = () => page.$eval('#sheet', (s) => Number(s.dataset.paints));
        let n = await paints();
        await page.click('#zoom-in');
        await page.waitForFunction((k) => Number(document.getElementById('sheet').dataset.paints) > k, {}, n);
        assert.ok(Number(await page.$eval('#sheet', (s) => s.dataset.painted)) < whole);
        assert.ok(await answers() < 5000);
        // Dragging pans the painted sheet and selects nothing.
        const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
        n = await paints();
        await page.mouse.move(r.x, r.y);
        await page.mouse.down();
        await page.mouse.move(r.x + 120, r.y + 40, { steps: 4 });
        await page.mouse.up();
        await page.waitForFunction((k) => Number(document.getElementById('sheet').dataset.paints) > k, {}, n);
        assert.equal(await page.evaluate(() => String(window.getSelection())), '');
        // Fitted again, the whole sheet is painted again (a painting of the
        // drag may still come first).
        await page.click('#zoom-fit');
        await page.waitForFunction((w) => Number(document.getElementById('sheet').dataset.painted) === w, { timeout: 10000 }, whole);
        sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
      }
      const back = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, back);
      assert.equal(await sheetKind(), 'svg');
    });

    await step('the text views mark each finding\'s line and value, updated with every run', async () => {
      const marks = () => page.$$eval('.textview [data-code]', (l) => l.map((e) =>
        [e.closest('.textview').querySelector('textarea').id, e.classList[0], e.dataset.code, e.dataset.line || e.textContent]));
      assert.deepEqual(await marks(), []);
      let before = await shown(page);
      await retype(page, '#field-w1\\.pitch\\[1\\]', '0');
      await settle(page, before);
      assert.deepEqual(await marks(), [['design-text', 'underline', 'pitch-not-positive', '0'],
        ['design-text', 'gutter-mark', 'pitch-not-positive', '32']]);
      // A line added to the layer file: marked there, in its own view.
      const end = (await page.$eval('#layers-text', (t) => t.value)).length;
      await editView(page, '#layers-text', end, end, { type: '9 1 0.0 EXTRA' });
      const layerMarks = (await marks()).filter((m) => m[0] === 'layers-text');
      assert.deepEqual(layerMarks, [['layers-text', 'underline', 'layer-count-short', '9'], ['layers-text', 'gutter-mark', 'layer-count-short', '11']]);
      before = await shown(page);
      await retype(page, '#field-w1\\.pitch\\[1\\]', '250');
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, before);
      await page.waitForFunction(() => document.querySelectorAll('.textview [data-code]').length === 0);
    });

    await step('bytes of the layer file that are no character show as their values and stay exact through edits around them', async () => {
      const odd = Buffer.from(exampleLayers.toString('latin1').replace('7 1 0.0 D-STR\r\n', '7 1 0.0 D-\x81\x7fSTR\r\n'), 'latin1');
      const file = path.join(work, 'raw-layers.dat');
      fs.writeFileSync(file, odd);
      let before = await shown(page);
      await setFile(page, '#open-layers', file);
      await settle(page, before);
      const view = await page.$eval('#layers-text', (t) => t.value);
      assert.equal(view.split('\n')[1], '7 1 0.0 D-\u27e881 7F\u27e9STR');
      assert.deepEqual(await page.$$eval('.textview .raw-bytes', (l) => l.map((e) => e.textContent)), ['\u27e881 7F\u27e9']);
      // The colour of the next layer typed over in the text view: the bytes
      // of the mark are written back as they were.
      const at = view.indexOf('3 1 0.0 D-STR-DIM');
      await editView(page, '#layers-text', at, at + 1, { type: '4' });
      const edited = Buffer.from(odd.toString('latin1').replace('3 1 0.0 D-STR-DIM', '4 1 0.0 D-STR-DIM'), 'latin1');
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
      // Backspace after the mark takes it away whole, and undo brings the
      // bytes back.
      const close = view.indexOf('\u27e9') + 1;
      await editView(page, '#layers-text', close, close, { press: 'Backspace' });
      assert.equal((await page.$eval('#layers-text', (t) => t.value)).split('\n')[1], '7 1 0.0 D-STR');
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes,
        Buffer.from(edited.toString('latin1').replace('D-\x81\x7fSTR', 'D-STR'), 'latin1'), 'GasouT.dat');
      await page.click('#undo');
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
      // A mark broken by an edit across it is refused, and the view says so
      // beside it; the file keeps its bytes.
      const mark = (await page.$eval('#layers-text', (t) => t.value)).indexOf('\u27e9');
      await page.focus('#layers-text');
      await page.$eval('#layers-text', (t, i) => t.setSelectionRange(i - 2, i + 1), mark);
      await page.keyboard.type('X');
      assert.ok((await page.$eval('#layers-text-refusal', (n) => n.textContent)).includes('\u27e881 7F\u27e9'));
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
      await page.focus('#zoom-fit');
      before = await shown(page);
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, before);
      assert.equal(await page.$$eval('.textview .raw-bytes', (l) => l.length), 0);
    });

    await step('the design text view shows its file as cp932, bytes that are no character as their values, and keeps them exact', async () => {
      // A note after the tie line: 「メモ」 in cp932, then a byte that is no
      // character of it.
      const odd = Buffer.concat([exampleDesign, Buffer.from([0x83, 0x81, 0x83, 0x82, 0x20, 0xff, 0x0d, 0x0a])]);
      const file = path.join(work, 'raw-design.dat');
      fs.writeFileSync(file, odd);
      let before = await shown(page);
      await setFile(page, '#open-design', file);
      await settle(page, before);
      const view = await designText(page);
      const lines = view.split('\n');
      assert.equal(lines[lines.length - 2], '\u30e1\u30e2 \u27e8FF\u27e9');
      assert.deepEqual(await page.$$eval('.textview .raw-bytes', (l) => l.map((e) => e.textContent)), ['\u27e8FF\u27e9']);
      // The checker says where the bytes are.
      assert.ok(await page.$$eval('#findings li', (l) => l.some((e) => e.dataset.code === 'not-cp932')),
        'a finding for the byte');
      // The stem height typed over in the text view: the note is written back
      // as it was.
      const at = view.indexOf('2800,500');
      await editView(page, '#design-text', at, at + 1, { type: '3' });
      const edited = Buffer.from(odd.toString('latin1').replace('2800,500', '3800,500'), 'latin1');
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
      // Backspace after the mark takes the byte away whole.
      const close = (await designText(page)).indexOf('\u27e9') + 1;
      await editView(page, '#design-text', close, close, { press: 'Backspace' });
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes,
        Buffer.concat([edited.subarray(0, edited.length - 3), Buffer.from([0x0d, 0x0a])]), 'tempoT.dat');
      await page.focus('#zoom-fit');
      before = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, before);
    });

    await step('a text view edit leaves every other line end as the file has it; a click on a finding selects its place; undo takes a refusal away', async () => {
      // The example with LF alone after line 3, and a note after the tie
      // line: 「メモ」 in cp932 and a byte that is no character of it.
      const crlf = exampleDesign.toString('latin1').split('\r\n');
      const mixed = Buffer.concat([Buffer.from(`${crlf.slice(0, 3).join('\r\n')}\n${crlf.slice(3).join('\r\n')}`, 'latin1'),
        Buffer.from([0x83, 0x81, 0x83, 0x82, 0x20, 0xff, 0x0d, 0x0a])]);
      const file = path.join(work, 'mixed.dat');
      fs.writeFileSync(file, mixed);
      let before = await shown(page);
      await setFile(page, '#open-design', file);
      await settle(page, before);
      // 600 typed over as 650: those bytes change, no line end.
      await editView(page, '#design-text', 1, 2, { type: '5' });
      const edited = Buffer.concat([Buffer.from('650'), mixed.subarray(3)]);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
      // A line typed after the LF line takes the file's first line end, CR LF;
      // taken away again, the file is as it was.
      const third = (await designText(page)).split('\n').slice(0, 3).join('\n').length;
      await editView(page, '#design-text', third, third, { press: 'Enter' });
      const lf = edited.indexOf(0x0a, edited.indexOf(0x0a, edited.indexOf(0x0a) + 1) + 1);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes,
        Buffer.concat([edited.subarray(0, lf), Buffer.from('\n\r\n', 'latin1'), edited.subarray(lf + 1)]), 'tempoT.dat');
      await editView(page, '#design-text', third + 1, third + 1, { press: 'Backspace' });
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
      // The finding of the byte, clicked: its mark is selected, the checker's
      // byte column counted past the two Japanese characters.
      await page.focus('#zoom-fit');
      await page.click('#findings li.finding[data-code="not-cp932"]');
      assert.deepEqual(await page.$eval('#design-text', (t) => [document.activeElement === t, t.value.slice(t.selectionStart, t.selectionEnd)]),
        [true, '\u27e8FF\u27e9']);
      // A character cp932 lacks is refused beside the view; undone, the
      // refusal goes with it.
      await page.$eval('#design-text', (t) => t.setSelectionRange(0, 0));
      await page.keyboard.type('\u00e9');
      assert.notEqual(await page.$eval('#design-text-refusal', (r) => r.textContent), '');
      await page.click('#undo');
      assert.deepEqual(await page.$eval('#design-text', (t) => [t.getAttribute('aria-invalid'), document.getElementById('design-text-refusal').textContent]),
        [null, '']);
      // A file past the 64 MiB the program reads is not opened, and says so.
      const kept = (await downloads.take(page, '[data-download="design"]')).bytes;
      const huge = path.join(work, 'huge.dat');
      fs.writeFileSync(huge, '');
      fs.truncateSync(huge, 64 * 1024 * 1024 + 1);
      await setFile(page, '#open-design', huge);
      await page.waitForFunction(() => document.getElementById('status').dataset.state === 'error');
      assert.ok((await page.$eval('#status', (e) => e.textContent)).includes('huge.dat'));
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, kept, 'tempoT.dat');
      fs.rmSync(huge);
      await page.focus('#zoom-fit');
      before = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, before);
    });

    await step('a mend check --fix would make is offered beside its finding and applied with one click', async () => {
      // A full-width number on line 2 and a blank before a comma on line 3.
      // "２８００" in cp932 for the stem height's 2800.
      const slips = Buffer.concat([Buffer.from('600,400,1400\r\n', 'latin1'),
        Buffer.from([0x82, 0x51, 0x82, 0x57, 0x82, 0x4f, 0x82, 0x4f]),
        Buffer.from(exampleDesign.toString('latin1').slice('600,400,1400\r\n2800'.length).replace('1000,1000', '1000 ,1000'), 'latin1')]);
      const dir = fs.mkdtempSync(path.join(work, 'fix-'));
      fs.writeFileSync(path.join(dir, 'tempoT.dat'), slips);
      fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(dir, 'GasouT.dat'));
      childProcess.spawnSync(o.twall, ['check', dir, '--fix']);
      const fixed = fs.readFileSync(path.join(dir, 'tempoT.dat'));
      assert.ok(!fixed.equals(slips));
      const file = path.join(work, 'slips.dat');
      fs.writeFileSync(file, slips);
      let before = await shown(page);
      await setFile(page, '#open-design', file);
      await settle(page, before);
      assert.ok(await page.$('#findings li.finding[data-code="full-width"] button.fix'));
      assert.ok(await page.$('#findings li.fixes button.fix'));
      // The mend beside a finding mends its line alone: the blank before the
      // comma keeps its own offer.
      before = await shown(page);
      await page.click('#findings li.finding[data-code="full-width"] button.fix');
      await settle(page, before);
      const lineFixed = Buffer.concat([Buffer.from('600,400,1400\r\n2800', 'latin1'), slips.subarray('600,400,1400\r\n'.length + 8)]);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, lineFixed, 'tempoT.dat');
      assert.equal(await page.$('#findings li.finding[data-code="full-width"]'), null);
      assert.ok(await page.$('#findings li.finding[data-code="blank-before-comma"] button.fix'));
      // The offer of every mend at once writes what check --fix writes.
      before = await shown(page);
      await page.click('#findings li.fixes button.fix');
      await settle(page, before);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, fixed, 'tempoT.dat');
      assert.equal(await page.$('#findings button.fix'), null);
      await page.click('#undo');
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, lineFixed, 'tempoT.dat');
      await page.click('#undo');
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, slips, 'tempoT.dat');
      before = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, before);
    });

    await step('dragging the SVG sheet selects none of its texts', async () => {
      const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + 20, y: b.y + 20, w: b.width, h: b.height }; });
      await page.mouse.move(r.x, r.y);
      await page.mouse.down();
      await page.mouse.move(r.x + r.w - 40, r.y + r.h - 40, { steps: 5 });
      await page.mouse.up();
      assert.equal(await page.evaluate(() => String(window.getSelection())), '');
      await page.click('#zoom-fit');
    });

    await step('one history over the text view, the form and the layer table, by the files\' bytes', async () => {
      const start = await designText(page);
      const layersAt = () => page.$eval('#layers-text', (t) => t.value);
      const layersStart = await layersAt();
      // An edit in the text view, then the stem height, then a layer colour.
      await page.focus('#design-text');
      await page.$eval('#design-text', (t) => t.setSelectionRange(0, 3));
      await page.keyboard.type('650');
      await retype(page, '#field-stemHeight', '2950');
      await retype(page, '#layer-table tbody tr:nth-child(1) input.colour', '3');
      const edited = await designText(page);
      assert.equal(edited, withLine(withLine(start, 1, '650,400,1400'), 2, '2950,500'));
      // Ctrl+Z in the text view steps back through them in order.
      await page.focus('#design-text');
      const undo = () => page.keyboard.down('Control').then(() => page.keyboard.press('z')).then(() => page.keyboard.up('Control'));
      await undo();
      assert.equal(await layersAt(), layersStart);
      assert.equal(await designText(page), edited);
      await undo();
      assert.equal(await designText(page), withLine(start, 1, '650,400,1400'));
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
      await undo();
      assert.equal(await designText(page), start);
      // Ctrl+Shift+Z, from a field of the form, and the buttons.
      await page.focus('#field-toeLength');
      await page.keyboard.down('Control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('z');
      await page.keyboard.up('Shift');
      await page.keyboard.up('Control');
      assert.equal(await designText(page), withLine(start, 1, '650,400,1400'));
      assert.equal(await page.$eval('#field-toeLength', (f) => f.value), '650');
      await page.click('#redo');
      await page.click('#redo');
      assert.equal(await designText(page), edited);
      assert.notEqual(await layersAt(), layersStart);
      assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
      for (let k = 0; k < 3; k += 1) await page.click('#undo');
      assert.equal(await designText(page), start);
      assert.equal(await layersAt(), layersStart);
      await page.waitForFunction(() => document.body.dataset.run === 'idle');
      assert.equal(await sheetAgainst(page, (await downloads.take(page, '[data-download="svg"]')).bytes), null);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, exampleDesign, 'tempoT.dat');
    });

    await step('the SVG download is the native program\'s; a refused design\'s CSV and SVG buttons say why', async () => {
      const file = path.join(work, 'svg-design.dat');
      fs.writeFileSync(file, (await downloads.take(page, '[data-download="design"]')).bytes);
      const dir = fs.mkdtempSync(path.join(work, 'svg-'));
      fs.copyFileSync(file, path.join(dir, 'tempoT.dat'));
      fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(dir, 'GasouT.dat'));
      assert.equal(childProcess.spawnSync(o.twall, ['svg', dir]).status, 0);
      const svg = await downloads.take(page, '[data-download="svg"]');
      assert.equal(svg.name, 'Twall.svg');
      sameBytes(svg.bytes, fs.readFileSync(path.join(dir, 'Twall.svg')), 'Twall.svg');
      const before = await shown(page);
      await retype(page, '#field-toeLength', '2000');
      await settle(page, before);
      for (const which of ['csv', 'svg']) {
        await page.click(`[data-download="${which}"]`);
        const note = await page.$eval('#download-note', (n) => n.textContent);
        assert.ok(note.includes('幅の制限を超えています。'), note);
      }
      const back = await shown(page);
      await retype(page, '#field-toeLength', '600');
      await settle(page, back);
      assert.equal(await page.$eval('#download-note', (n) => n.textContent), '');
    });

    await step('a download taken before the last edit is drawn is of the files as they are', async () => {
      // The toe typed and the button pressed in one task: no answer of the
      // program can come between them.
      const edit = (value, button) => page.evaluate((v, b) => {
        const input = document.getElementById('field-toeLength');
        input.focus();
        input.value = v;
        input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste', data: v }));
        document.querySelector(`[data-download="${b}"]`).click();
      }, value, button);
      const file = path.join(work, 'toe.dat');
      fs.writeFileSync(file, Buffer.from(exampleDesign.toString('latin1').replace(/^600,/, '700,'), 'latin1'));
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      let before = await shown(page);
      sameBytes((await downloads.take(page, null, () => edit('700', 'dxf'))).bytes, native.dxf, 'Twall.dxf');
      await settle(page, before);
      const example = nativeRun(o.twall, path.join(EXAMPLE, 'tempoT.dat'), path.join(EXAMPLE, 'GasouT.dat'));
      before = await shown(page);
      sameBytes((await downloads.take(page, null, () => edit('600', 'script'))).bytes, example.script, 'tempoT.scr');
      await settle(page, before);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, exampleDesign, 'tempoT.dat');
      await page.focus('#zoom-fit');
    });

    await step('the files are kept in the browser: a reload restores them and says so', async () => {
      const before = await shown(page);
      await retype(page, '#field-stemHeight', '3100');
      await settle(page, before);
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'saved');
      const design = await designText(page);
      // A layer file whose bytes its reader does not take is kept as it is.
      const odd = path.join(work, 'odd-layers.dat');
      fs.writeFileSync(odd, Buffer.from('9\r\nnot a layer \x81\x7f\xff\r\n', 'latin1'));
      const b2 = await shown(page);
      await setFile(page, '#open-layers', odd);
      await settle(page, b2);
      await new Promise((r) => setTimeout(r, 300));
      await page.reload({ waitUntil: 'load' });
      await settle(page, 0);
      assert.equal(await designText(page), design);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
      assert.equal(await page.$eval('#saved', (s) => s.dataset.state), 'restored');
      assert.ok((await page.$eval('#saved', (s) => s.textContent)).length > 0);
      sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, fs.readFileSync(odd), 'GasouT.dat');
      const b3 = await shown(page);
      await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
      await settle(page, b3);
    });

    await step('designs kept by name: a new one, the list, rename, open, delete; the example only after asking', async () => {
      const answer = async (ok, value = null) => {
        await page.waitForSelector('#ask[open]');
        if (value !== null) {
          await page.$eval('#ask-input', (i) => { i.value = ''; });
          await page.type('#ask-input', value);
        }
        await page.click(ok ? '#ask-ok' : '#ask-cancel');
        await page.waitForFunction(() => !document.getElementById('ask').open);
      };
      const names = () => page.$$eval('#design-list li', (l) => l.map((li) => li.dataset.name));
      const first = await page.$eval('#design-name', (n) => n.textContent);
      await page.click('#designs summary');
      await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 1);
      // "Back to the example" asks first; cancelled, nothing changes.
      await page.click('#design-example');
      await answer(false);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
      // A new design under a name taken is refused, as a rename is.
      await page.click('#design-new');
      await answer(true, first);
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'error');
      assert.equal(await page.$eval('#saved', (s) => s.textContent), `「${first}」という設計はもうあります。`);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
      let before = await shown(page);
      await page.click('#design-new');
      await answer(true, 'wall B');
      await settle(page, before);
      await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 2);
      assert.equal(await page.$eval('#design-name', (n) => n.textContent), 'wall B');
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
      before = await shown(page);
      await retype(page, '#field-stemHeight', '2700');
      await settle(page, before);
      await page.click('#design-list li[data-name="wall B"] .rename');
      await answer(true, 'wall 2');
      await page.waitForFunction(() => document.querySelector('#design-list li[data-name="wall 2"]'));
      assert.deepEqual((await names()).sort(), [first, 'wall 2'].sort());
      // All kept designs as one zip of folders, which the program draws as a project.
      const zip = await downloads.take(page, '#design-zip');
      assert.equal(zip.name, 'designs.zip');
      const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-zip-'));
      fs.writeFileSync(path.join(unpacked, 'designs.zip'), zip.bytes);
      assert.equal(childProcess.spawnSync('unzip', ['-q', 'designs.zip'], { cwd: unpacked }).status, 0);
      fs.rmSync(path.join(unpacked, 'designs.zip'));
      assert.deepEqual(fs.readdirSync(unpacked).sort(), [first, 'wall 2'].sort());
      const wallTwo = fs.readFileSync(path.join(unpacked, 'wall 2', 'tempoT.dat'), 'latin1');
      assert.ok(wallTwo.split(/\r?\n/)[1].startsWith('2700,'), wallTwo.slice(0, 40));
      const project = childProcess.spawnSync(o.twall, ['draw', path.join(unpacked, first),
        path.join(unpacked, 'wall 2')]);
      // The first design is 3100 high on 500 of footing: refused, and said so by its folder.
      assert.equal(project.status, 1, String(project.stderr));
      assert.ok(String(project.stderr).startsWith(`${path.join(unpacked, first)}: 高さの制限を超えています。`),
        String(project.stderr));
      assert.ok(fs.existsSync(path.join(unpacked, 'wall 2', 'Twall.dxf')));
      fs.rmSync(unpacked, { recursive: true, force: true });
      before = await shown(page);
      await page.click(`#design-list li[data-name="${first}"] .open`);
      await settle(page, before);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
      before = await shown(page);
      await page.click('#design-list li[data-name="wall 2"] .open');
      await settle(page, before);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2700');
      await page.click(`#design-list li[data-name="${first}"] .delete`);
      await answer(true);
      await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 1);
      assert.deepEqual(await names(), ['wall 2']);
      // Confirmed, the example replaces the files; undo brings them back.
      before = await shown(page);
      await page.click('#design-example');
      await answer(true);
      await settle(page, before);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, exampleDesign, 'tempoT.dat');
      await page.click('#undo');
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2700');
      await page.click('#redo');
      await page.click('#designs summary');
    });

    await step('a reload opens the design this tab had open, whatever another tab saved since', async () => {
      const mine = await page.$eval('#design-name', (n) => n.textContent);
      const other = await browser.newPage();
      try {
        await other.bringToFront();
        await other.goto(server.url, { waitUntil: 'load' });
        await settle(other, 0);
        await other.$eval('#design-new', (b) => b.click());
        await other.waitForSelector('#ask[open]');
        await other.$eval('#ask-input', (i) => { i.value = 'tab two'; });
        await other.click('#ask-ok');
        await other.waitForFunction(() => document.getElementById('design-name').textContent === 'tab two');
        await retype(other, '#field-stemHeight', '2750');
        await other.waitForFunction(() => Number(document.getElementById('saved').dataset.revision) > 1);
      } finally {
        await other.close();
      }
      await page.bringToFront();
      await page.reload({ waitUntil: 'load' });
      await settle(page, 0);
      assert.equal(await page.$eval('#design-name', (n) => n.textContent), mine);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
      // Saved again, this design is the one a new tab opens.
      let before = await shown(page);
      await retype(page, '#field-stemHeight', '2801');
      await settle(page, before);
      before = await shown(page);
      await retype(page, '#field-stemHeight', '2800');
      await settle(page, before);
    });

    await step('a second tab that sees a newer save of the same design says so and does not overwrite it', async () => {
      const other = await browser.newPage();
      // A tab in the background gets no frames: each is brought to the front
      // before it is used.
      await other.bringToFront();
      await other.goto(server.url, { waitUntil: 'load' });
      await settle(other, 0);
      await retype(other, '#field-stemHeight', '2650');
      await other.waitForFunction(() => Number(document.getElementById('saved').dataset.revision) > 0);
      // The first tab hears of it and stops saving this design; its next
      // change it keeps under a name of its own, which it says.
      await page.bringToFront();
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'conflict');
      const mine = await page.$eval('#design-name', (n) => n.textContent);
      const before = await shown(page);
      await retype(page, '#field-stemHeight', '2600');
      await settle(page, before);
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'kept-apart');
      assert.equal(await page.$eval('#design-name', (n) => n.textContent), `${mine}（このタブ）`);
      assert.ok((await page.$eval('#saved', (e) => e.textContent)).includes(`「${mine}（このタブ）」`));
      await other.bringToFront();
      await other.reload({ waitUntil: 'load' });
      await settle(other, 0);
      assert.equal(await other.$eval('#field-stemHeight', (f) => f.value), '2650');
      // Asked to, it puts its own over the other tab's, and the copy goes.
      await page.bringToFront();
      await page.click('#keep-mine');
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'saved');
      assert.equal(await page.$eval('#design-name', (n) => n.textContent), mine);
      await other.bringToFront();
      await other.reload({ waitUntil: 'load' });
      await settle(other, 0);
      assert.equal(await other.$eval('#field-stemHeight', (f) => f.value), '2600');
      // Or it opens the newer one.
      // One change, so one save for the first tab to hear of.
      const saved = await other.$eval('#saved', (e) => Number(e.dataset.revision || 0));
      await paste(other, '#field-stemHeight', '2550');
      await other.waitForFunction((r) => Number(document.getElementById('saved').dataset.revision) > r, {}, saved);
      await page.bringToFront();
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'conflict');
      await other.close();
      await page.click('#open-newer');
      await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'restored');
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2550');
      const back = await shown(page);
      await retype(page, '#field-stemHeight', '2800');
      await settle(page, back);
    });

    await step('a tab past another tab\'s newer save keeps its edits under a new name, or asks before it closes where the store has no room', async () => {
      const context = await browser.createBrowserContext();
      try {
        const open = async () => {
          const p = await context.newPage();
          // With "noRoom" set, the store refuses every file, as a full one does.
          await p.evaluateOnNewDocument(() => {
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (...args) {
              if (window.noRoom && this.name === 'designs') throw new DOMException('no room', 'QuotaExceededError');
              return put.apply(this, args);
            };
          });
          await p.bringToFront();
          await p.goto(server.url, { waitUntil: 'load' });
          await settle(p, 0);
          return p;
        };
        const edit = async (p, value) => {
          await p.bringToFront();
          const before = await shown(p);
          const saved = await p.$eval('#saved', (e) => Number(e.dataset.revision || 0));
          await retype(p, '#field-stemHeight', value);
          await settle(p, before);
          return saved;
        };
        const savedAfter = (p, r) => p.waitForFunction((n) => Number(document.getElementById('saved').dataset.revision) > n, {}, r);
        const state = (p, s) => p.waitForFunction((x) => document.getElementById('saved').dataset.state === x, {}, s);
        const a = await open();
        await savedAfter(a, await edit(a, '2700'));
        const b = await open();
        assert.equal(await b.$eval('#field-stemHeight', (f) => f.value), '2700');
        await savedAfter(b, await edit(b, '2650'));
        await a.bringToFront();
        await state(a, 'conflict');
        await edit(a, '2600');
        await state(a, 'kept-apart');
        assert.equal(await a.$eval('#design-name', (n) => n.textContent), '設計（このタブ）');
        // Both are kept: the other tab's under the name, this tab's under the new one.
        await b.bringToFront();
        await b.reload({ waitUntil: 'load' });
        await settle(b, 0);
        assert.equal(await b.$eval('#field-stemHeight', (f) => f.value), '2650');
        await b.click('#designs summary');
        await b.waitForFunction(() => document.querySelectorAll('#design-list li').length === 2);
        assert.deepEqual(await b.$$eval('#design-list li', (l) => l.map((li) => li.dataset.name)), ['設計', '設計（このタブ）']);
        await a.bringToFront();
        await a.reload({ waitUntil: 'load' });
        await settle(a, 0);
        assert.equal(await a.$eval('#field-stemHeight', (f) => f.value), '2600');
        // Edits that are kept close the tab without a question.
        const closed = { asked: false };
        b.on('dialog', async (d) => { closed.asked = true; await d.accept(); });
        await b.close({ runBeforeUnload: true });
        await new Promise((r) => setTimeout(r, 300));
        assert.equal(closed.asked, false);
        // No room for a copy: the tab says so and asks before it closes.
        const c = await open();
        await c.click('#designs summary');
        await c.waitForSelector('#design-list li[data-name="設計"] .open');
        let before = await shown(c);
        await c.click('#design-list li[data-name="設計"] .open');
        await settle(c, before);
        await a.bringToFront();
        await a.click('#designs summary');
        await a.waitForSelector('#design-list li[data-name="設計"] .open');
        before = await shown(a);
        await a.click('#design-list li[data-name="設計"] .open');
        await settle(a, before);
        await a.evaluate(() => { window.noRoom = true; });
        await savedAfter(c, await edit(c, '2550'));
        await a.bringToFront();
        await state(a, 'conflict');
        await edit(a, '2500');
        await state(a, 'error');
        assert.ok((await a.$eval('#saved', (e) => e.textContent)).includes('QuotaExceededError'));
        const asked = new Promise((resolve) => a.once('dialog', async (d) => {
          resolve(d.type());
          await d.dismiss();
        }));
        await a.close({ runBeforeUnload: true });
        assert.equal(await asked, 'beforeunload');
        assert.equal(a.isClosed(), false);
        assert.equal(await a.$eval('#field-stemHeight', (f) => f.value), '2500');
      } finally {
        await context.close();
        await page.bringToFront();
      }
    });

    await step('when the browser cannot store, the page says so and goes on; the language follows the browser and the choice is kept', async () => {
      const context = await browser.createBrowserContext();
      try {
        const p = await context.newPage();
        await p.evaluateOnNewDocument(() => {
          Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['en-US', 'en'] });
          Object.defineProperty(Navigator.prototype, 'language', { get: () => 'en-US' });
          if (sessionStorage.getItem('no-storage') === 'yes') {
            IDBFactory.prototype.open = () => { throw new DOMException('refused', 'QuotaExceededError'); };
          }
        });
        await p.goto(server.url, { waitUntil: 'load' });
        await settle(p, 0);
        assert.equal(await p.evaluate(() => document.documentElement.lang), 'en');
        assert.equal(await p.$eval('label[for="field-stemHeight"]', (l) => l.textContent), 'stem height (mm)');
        await p.click('#lang');
        await p.evaluate(() => sessionStorage.setItem('no-storage', 'yes'));
        await p.reload({ waitUntil: 'load' });
        await settle(p, 0);
        assert.equal(await p.evaluate(() => document.documentElement.lang), 'ja');
        assert.equal(await p.$eval('#saved', (s) => s.dataset.state), 'error');
        assert.ok((await p.$eval('#saved', (s) => s.textContent)).includes('QuotaExceededError'));
        const before = await shown(p);
        await retype(p, '#field-stemHeight', '3000');
        await settle(p, before);
        assert.ok(await p.$('#sheet svg'));
        // Files the browser does not keep are replaced only after asking.
        await p.$eval('#design-new', (b) => b.click());
        await p.waitForSelector('#ask[open]');
        assert.ok((await p.$eval('#ask-text', (t) => t.textContent)).includes('保存されていません'));
        await p.click('#ask-cancel');
        await p.waitForFunction(() => !document.getElementById('ask').open);
        assert.equal(await p.$eval('#field-stemHeight', (f) => f.value), '3000');
      } finally {
        await context.close();
        await page.bringToFront();
      }
    });

    await step('on a phone the form and the sheet are each one tap away, neither below the other', async () => {
      const p = await browser.newPage();
      try {
        await p.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
        await p.goto(server.url, { waitUntil: 'load' });
        await settle(p, 0);
        const top = (selector) => p.$eval(selector, (e) => (e.offsetParent === null ? null : e.getBoundingClientRect().top));
        assert.ok((await top('#field-toeLength')) < 844);
        assert.equal(await top('#sheet'), null);
        await p.tap('[data-pane="outputs"]');
        const sheetTop = await top('#sheet');
        assert.ok(sheetTop !== null && sheetTop < 844, String(sheetTop));
        assert.equal(await top('#field-toeLength'), null);
        await p.tap('[data-pane="inputs"]');
        assert.ok((await top('#field-toeLength')) < 844);
      } finally {
        await p.close();
        await page.bringToFront();
      }
    });

    await step('a long design shows its first lines in the text view; the form and the view edit it, the lines after them kept', async () => {
      // The example and lines of "0" to 2 MiB, which the program reads as the example.
      const zeros = Buffer.alloc(2 * 1024 * 1024 - exampleDesign.length - 1, '0\r\n');
      const long = Buffer.concat([exampleDesign, zeros.subarray(0, zeros.length - (zeros.length % 3))]);
      const file = path.join(work, 'long-tempoT.dat');
      fs.writeFileSync(file, long);
      const withStem = (stem) => Buffer.concat([Buffer.from(exampleDesign.toString('latin1')
        .replace('\r\n2800,', `\r\n${stem},`), 'latin1'), long.subarray(exampleDesign.length)]);
      // The focus on the file's button, as a click to choose the file puts it.
      await page.focus('#open-design');
      let before = await shown(page);
      await setFile(page, '#open-design', file);
      await settle(page, before, 120000);
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
      const view = await designText(page);
      assert.ok(view.startsWith(exampleDesign.toString('utf8').replace(/\r\n/g, '\n')) && view.length <= 16 * 1024, String(view.length));
      const note = await page.$eval('#design-text-window', (n) => (n.hidden ? null : n.textContent));
      assert.ok(note && note.includes(`${long.length} バイト`), note);
      for (const stem of ['2900', '900', '2750']) {
        before = await shown(page);
        await retype(page, '#field-stemHeight', stem);
        await settle(page, before, 120000);
        sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, withStem(stem), `tempoT.dat, ${stem}`);
      }
      // Bytes typed and taken away in the view, each moving the lines past
      // it: the view's first lines stay the bytes it writes back.
      const at = view.indexOf('\n') + 1;
      for (let k = 0; k < 3; k += 1) await editView(page, '#design-text', at + 4 + k, at + 4 + k, { type: '0' });
      for (let k = 3; k > 0; k -= 1) await editView(page, '#design-text', at + 4 + k, at + 4 + k, { press: 'Backspace' });
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, withStem('2750'), 'tempoT.dat, digits typed and taken away');
      await editView(page, '#design-text', at, at + 4, { type: '2800' });
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, long, 'tempoT.dat, 2800 typed in the view');
      assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
      before = await shown(page);
      await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
      await settle(page, before);
      assert.equal(await page.$eval('#design-text-window', (n) => n.hidden), true);
    });

    await step('the server sends the policy with frame-ancestors, nosniff and the wasm type', async () => {
      const headersOf = async (file) => (await fetch(server.url + file)).headers;
      for (const file of ['', 'editor.js', 'twall.wasm']) {
        const h = await headersOf(file);
        assert.ok(/frame-ancestors 'none'/.test(h.get('content-security-policy')), file);
        assert.equal(h.get('x-content-type-options'), 'nosniff', file);
      }
      assert.equal((await headersOf('twall.wasm')).get('content-type'), 'application/wasm');
      // The sample configuration sends the same policy.
      const conf = fs.readFileSync(path.join(ROOT, 'web', 'hosting', 'nginx.conf'), 'utf8');
      assert.ok(conf.includes(`"${POLICY}"`));
      assert.ok(/X-Content-Type-Options "nosniff"/.test(conf) && /application\/wasm\s+wasm;/.test(conf));
    });

    await step('after one visit the editor opens and works with no server, reload and the 3D view included', async () => {
      const own = await serve(o.site);
      const p = await browser.newPage();
      try {
        await p.goto(own.url, { waitUntil: 'load' });
        await settle(p, 0);
        await p.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
        await own.close();
        await p.reload({ waitUntil: 'load' });
        await settle(p, 0);
        assert.ok(await p.$('#sheet svg'));
        const before = await shown(p);
        await retype(p, '#field-stemHeight', '3000');
        await settle(p, before);
        assert.equal(await p.$eval('#status', (s) => s.dataset.state), 'drawn');
        assert.equal((await p.$eval('#design-text', (t) => t.value)).split('\n')[1], '3000,500');
        // The 3D view, never opened online, and its library.
        await p.click('#model-open');
        await p.waitForFunction(() => document.getElementById('model-view').dataset.state === 'shown', { timeout: 120000 });
        assert.ok(Number(await p.$eval('#model-view', (v) => v.dataset.bars)) > 0);
      } finally {
        await p.close();
        await page.bringToFront();
      }
    });

    await step('a site updated replaces the offline copy', async () => {
      // A copy of the site, and the same with one file changed as a new
      // build would make it: the service worker under another name.
      const copy = fs.mkdtempSync(path.join(work, 'site-'));
      fs.cpSync(o.site, copy, { recursive: true });
      const own = await serve(copy);
      const p = await browser.newPage();
      try {
        await p.goto(own.url, { waitUntil: 'load' });
        await settle(p, 0);
        await p.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
        const first = await p.evaluate(() => caches.keys());
        assert.equal(first.length, 1);
        fs.appendFileSync(path.join(copy, 'style.css'), '\n.updated-site { color: inherit; }\n');
        const sw = path.join(copy, 'service_worker.js');
        fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/^const VERSION = '([^']*)';/m, "const VERSION = '$1-next';"));
        await p.reload({ waitUntil: 'load' });
        await p.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), { timeout: 30000, polling: 100 }, first[0]);
        await p.reload({ waitUntil: 'load' });
        await settle(p, 0);
        assert.ok(await p.evaluate(() => Array.from(document.styleSheets).some((sheet) =>
          Array.from(sheet.cssRules || []).some((r) => r.selectorText === '.updated-site'))));
      } finally {
        await p.close();
        await own.close();
        await page.bringToFront();
      }
    });

    await step(`downloads are byte for byte the native program's for ${o.walls} random walls`, async () => {
      const mismatches = [];
      for (let seed = 0; seed < o.walls; seed += 1) {
        process.stdout.write(`      wall ${seed}\r`);
        const dir = path.join(work, `wall-${seed}`);
        const wild = seed % 3 === 2 ? ['--wild'] : [];
        const made = childProcess.spawnSync('/usr/bin/python3',
          [path.join(ROOT, 'tools', 'random_wall.py'), '--seed', String(seed), ...wild, '--out', dir]);
        assert.equal(made.status, 0, made.stderr.toString());
        const designFile = path.join(dir, 'tempoT.dat');
        const layersFile = path.join(dir, 'GasouT.dat');
        const native = nativeRun(o.twall, designFile, layersFile);
        const header = nativeRun(o.twall, designFile, layersFile, ['draw', '--header']);
        const before = await shown(page);
        await setFile(page, '#open-design', designFile);
        await setFile(page, '#open-layers', layersFile);
        await settle(page, before, 120000);
        const dxf = await downloads.take(page, '[data-download="dxf"]');
        const script = await downloads.take(page, '[data-download="script"]');
        const withHeader = await downloads.take(page, '[data-download="dxfHeader"]');
        const design = await downloads.take(page, '[data-download="design"]');
        for (const [what, got, want] of [['Twall.dxf', dxf.bytes, native.dxf], ['tempoT.scr', script.bytes, native.script],
          ['Twall.dxf --header', withHeader.bytes, header.dxf], ['tempoT.dat', design.bytes, fs.readFileSync(designFile)]]) {
          if (!got.equals(want)) mismatches.push(`seed ${seed}${wild.length ? ' wild' : ''}: ${what}`);
        }
        const status = await page.$eval('#status', (s) => s.dataset.state);
        if ((native.status === 0) !== (status === 'drawn' || status === 'too-big')) {
          mismatches.push(`seed ${seed}: native status ${native.status}, page ${status}`);
        }
      }
      assert.deepEqual(mismatches, []);
    });

    await step('nothing went wrong on the page along the way', async () => {
      assert.deepEqual(problems, []);
      assert.deepEqual(dialogs, []);
    });
  } finally {
    await close();
    await server.close();
    fs.rmSync(downloadDir, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }

  const passed = results.filter((r) => r.ok).length;
  const failed = results.length - passed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
