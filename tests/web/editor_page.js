// What the browser tests of the design editor share: the native program
// for the bytes to compare with, the page's own waits and inputs, and a
// suite that serves the site, starts the browser and runs steps, each on
// pages of a browser context of its own (storage, caches and service worker
// all new), so that no step starts from what another left.
//
//   node tests/web/editor_PART_test.js --site DIR --twall PATH [--walls N] [--screenshot FILE]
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
const exampleDesign = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'));
const exampleLayers = fs.readFileSync(path.join(EXAMPLE, 'GasouT.dat'));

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
  if (!o.site || !o.twall) throw new Error(`usage: ${path.basename(process.argv[1])} --site DIR --twall PATH`);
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

// Downloads through the browser's own download path, from the pages of
// every browser context the suite opens.
class Downloads {
  constructor(browser, dir) {
    this.browser = browser;
    this.dir = dir;
    this.ended = new Map();  // guid -> final state
  }

  async start() {
    this.session = await this.browser.target().createCDPSession();
    this.session.on('Browser.downloadWillBegin', (e) => { this.begun = e; });
    this.session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed' || e.state === 'canceled') this.ended.set(e.guid, e.state);
    });
    await this.allow(null);
  }

  // Lets the pages of "context" (the default one when null) download.
  async allow(context) {
    await this.session.send('Browser.setDownloadBehavior', {
      behavior: 'allowAndName', downloadPath: this.dir, eventsEnabled: true,
      ...(context ? { browserContextId: context.id } : {}),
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


// The example with "count" spacings of W2 in its first zone.
const w2Design = (count) => {
  const lines = exampleDesign.toString('latin1').split('\r\n');
  lines[36] = lines[36].replace(/^\d+/, String(count));
  return Buffer.from(lines.join('\r\n'), 'latin1');
};

// The example with every spacing of F1 a thousandth of a millimetre, nine
// hundred thousand of them in each zone: the files would grow past the
// bound.
const runawayDesign = () => {
  const lines = exampleDesign.toString('latin1').split('\r\n');
  lines[6] = '13,13,13,13,13';
  lines[7] = '0.001,0.001,0.001,0.001,0.001';
  lines[8] = '900000,900000,900000,900000,900000';
  return lines.join('\r\n');
};

// Whether the page answers: a round trip through its thread, which a
// frozen page never makes.
const answers = async (page) => {
  const t0 = Date.now();
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  return Date.now() - t0;
};

// How the sheet is shown: as SVG, painted on a canvas, or else the state of
// the run.
const sheetKind = (page) => page.evaluate(() => {
  const sheet = document.getElementById('sheet');
  if (sheet.querySelector('svg')) return 'svg';
  if (sheet.querySelector('canvas') && Number(sheet.dataset.painted) > 0) return 'canvas';
  return document.getElementById('status').dataset.state;
});

// ---- the suite ----

// Serves the site, starts the browser and hands "body" the suite "t":
//
//   t.o          the options (site, twall, walls, screenshot)
//   t.server     the site's server; t.browser the browser
//   t.work       a folder for the files a step writes
//   t.downloads  the browser's downloads (take)
//   t.step(name, body)   one check; the browser contexts opened in it are
//                        closed after it
//   t.context()  a new browser context: storage of its own
//   t.open({viewport})
//                a page of the editor in a new context, loaded and drawn,
//                whose console errors, failed requests, page errors and
//                dialogs (dismissed) the closing step counts
//   t.problems, t.dialogs   what the pages opened by t.open met so far
//
// and closes with a step that none of those pages met any.
async function suite(body) {
  const o = options();
  const server = await serve(o.site);
  const { browser, close } = await launch();
  const downloadDir = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-downloads-'));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-web-test-'));
  const results = [];
  const problems = [];
  const dialogs = [];
  let contexts = [];
  const downloads = new Downloads(browser, downloadDir);

  const t = {
    o, server, browser, work, downloads, problems, dialogs,

    async step(name, check) {
      const t0 = Date.now();
      try {
        await check();
        results.push({ name, ok: true });
        console.log(`ok    ${name} (${Date.now() - t0} ms)`);
      } catch (e) {
        results.push({ name, ok: false });
        console.log(`FAIL  ${name}: ${e && e.stack ? e.stack : e}`);
      } finally {
        const opened = contexts;
        contexts = [];
        for (const c of opened) await c.close().catch(() => {});
      }
    },

    async context() {
      const c = await browser.createBrowserContext();
      contexts.push(c);
      await downloads.allow(c);
      return c;
    },

    async open({ viewport = null } = {}) {
      const page = await (await t.context()).newPage();
      page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
      page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
      page.on('dialog', async (d) => {
        dialogs.push(d.message());
        await d.dismiss();
      });
      if (viewport) await page.setViewport(viewport);
      await page.bringToFront();
      await page.goto(server.url, { waitUntil: 'load' });
      await settle(page, 0);
      return page;
    },
  };

  try {
    await downloads.start();
    await body(t);
    await t.step('nothing went wrong on the pages along the way', async () => {
      assert.deepEqual(problems, []);
      assert.deepEqual(dialogs, []);
    });
  } catch (e) {
    results.push({ name: 'the suite', ok: false });
    console.log(`FAIL  the suite: ${e && e.stack ? e.stack : e}`);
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

module.exports = {
  ROOT, EXAMPLE, exampleDesign, exampleLayers,
  nativeRun, nativeQuantities, dxfEntityCount, sameBytes, csvValue,
  settle, shown, setFile, retype, editView, paste, withLine, cssId, textLayout, quantityCells,
  sheetSignature, quantitiesText, drawableCount, designText, sheetAgainst,
  w2Design, runawayDesign, answers, sheetKind,
  suite,
};
