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
const { serve } = require('./static_server');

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

  // Clicks the button and returns {name, bytes} of the file it saved. The
  // browser refuses a burst of downloads from one page (about ten at once),
  // so they are spaced a little.
  async take(page, selector) {
    const wait = (this.last || 0) + 150 - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
    this.last = Date.now();
    this.begun = null;
    await page.click(selector);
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
      const before = await shown(page);
      // Just after "600" on the first line.
      await page.focus('#design-text');
      await page.$eval('#design-text', (t) => t.setSelectionRange(3, 3));
      await page.keyboard.type(' ');
      await settle(page, before);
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
      before = await shown(page);
      await page.focus('#design-text');
      await page.$eval('#design-text', (t) => t.setSelectionRange(3, 3));
      await page.keyboard.type(' ');
      await settle(page, before);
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
