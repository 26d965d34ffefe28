// The editor's 3D view in a real browser: it opens on the example, shows
// every bar the quantities count with a legend, orbits, pans and zooms, a
// click names the bar under the pointer, and its IFC download is byte for
// byte what the native `twall ifc` writes. It prints how long the view took
// to build and the longest task on the page's thread while it did, for the
// example and the largest random wall (figures, not asserted).
//
//   node tests/web/view3d_test.js --site DIR --twall PATH [--screenshot FILE]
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
  const o = { screenshot: null };
  for (let i = 0; i < args.length; i += 2) {
    if (args[i] === '--site') o.site = args[i + 1];
    else if (args[i] === '--twall') o.twall = path.resolve(args[i + 1]);
    else if (args[i] === '--screenshot') o.screenshot = args[i + 1];
    else throw new Error(`unknown argument ${args[i]}`);
  }
  if (!o.site || !o.twall) throw new Error('usage: view3d_test.js --site DIR --twall PATH');
  return o;
}

// `twall COMMAND DIR ...` of the native program over a copy of the two files.
function native(twall, dir, args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-native-'));
  for (const name of ['tempoT.dat', 'GasouT.dat']) fs.copyFileSync(path.join(dir, name), path.join(work, name));
  const run = childProcess.spawnSync(twall, [args[0], work, ...args.slice(1)], { maxBuffer: 1 << 28 });
  fs.rmSync(work, { recursive: true, force: true });
  return { status: run.status, stdout: run.stdout };
}

function randomWall(dir, ...args) {
  const made = childProcess.spawnSync('/usr/bin/python3',
    [path.join(ROOT, 'tools', 'random_wall.py'), ...args, '--out', dir]);
  assert.equal(made.status, 0, made.stderr.toString());
  return dir;
}

async function main() {
  const o = options();
  const server = await serve(o.site);
  const { browser, close } = await launch({ width: 1600, height: 1300 });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-view3d-'));
  const downloadDir = path.join(work, 'downloads');
  fs.mkdirSync(downloadDir);
  const results = [];
  const problems = [];
  let page;

  async function step(name, body) {
    const t0 = Date.now();
    try {
      await body();
      results.push(true);
      console.log(`ok    ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      results.push(false);
      console.log(`FAIL  ${name}: ${e && e.stack ? e.stack : e}`);
    }
  }

  // The browser's own download path, one file at a time.
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: downloadDir, eventsEnabled: true });
  let begun = null;
  const ended = new Map();
  session.on('Browser.downloadWillBegin', (e) => { begun = e; });
  session.on('Browser.downloadProgress', (e) => { if (e.state !== 'inProgress') ended.set(e.guid, e.state); });
  async function download(selector) {
    begun = null;
    await page.click(selector);
    const deadline = Date.now() + 60000;
    while (!begun || !ended.has(begun.guid)) {
      if (Date.now() > deadline) throw new Error(`no download from ${selector}`);
      await new Promise((r) => setTimeout(r, 10));
    }
    assert.equal(ended.get(begun.guid), 'completed');
    const file = path.join(downloadDir, begun.guid);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { name: begun.suggestedFilename, bytes };
  }

  const shownViews = () => page.$eval('#model-view', (v) => Number(v.dataset.shown || 0));
  const untilShown = (before) => page.waitForFunction((n) => {
    const v = document.getElementById('model-view');
    return Number(v.dataset.shown || 0) > n && v.dataset.state === 'shown';
  }, { timeout: 120000 }, before);
  const pageShown = () => page.evaluate(() => Number(document.body.dataset.shown || 0));

  // Opens two files in the editor and waits for its run and the view's
  // ("refused" when the design is refused).
  async function openWall(dir, state = 'shown') {
    const editor = await pageShown();
    const views = await shownViews();
    await page.evaluate(() => { window.longTasks = []; });
    for (const [selector, name] of [['#open-design', 'tempoT.dat'], ['#open-layers', 'GasouT.dat']]) {
      await (await page.$(selector)).uploadFile(path.join(dir, name));
    }
    await page.waitForFunction((n) => Number(document.body.dataset.shown || 0) > n &&
      document.body.dataset.run === 'idle', { timeout: 120000 }, editor);
    if (state === 'shown') await untilShown(views);
    else await page.waitForFunction((s) => document.getElementById('model-view').dataset.state === s, { timeout: 120000 }, state);
  }

  async function figures(what) {
    const f = await page.evaluate(() => {
      const v = document.getElementById('model-view');
      return { build: v.dataset.buildMs, worker: v.dataset.workerMs, bars: v.dataset.bars,
        longest: Math.max(0, ...window.longTasks) };
    });
    console.log(`      ${what}: ${f.bars} bars, view built and drawn in ${f.build} ms (in the worker ${f.worker} ms); ` +
      `longest task on the page's thread meanwhile ${f.longest.toFixed(0)} ms`);
  }

  // The picture on the canvas, as PNG bytes.
  const canvasPicture = async () => (await page.$('#model-canvas canvas')).screenshot();

  try {
    await step('the 3D view opens on the example and shows every bar of the quantities with a legend', async () => {
      page = await browser.newPage();
      page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
      await page.evaluateOnNewDocument(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.longTasks.push(e.duration);
        }).observe({ type: 'longtask', buffered: true });
      });
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => document.body.dataset.run === 'idle' && Number(document.body.dataset.shown || 0) > 0,
        { timeout: 60000 });
      // three.js comes only with the view (the offline copy fetches it for
      // later, the page does not load it).
      assert.ok(!(await page.evaluate(() => performance.getEntriesByType('resource').some((e) => e.name.includes('/vendor/')))));
      await page.evaluate(() => { window.longTasks = []; });
      await page.click('#model-open');
      await untilShown(0);
      await figures('the example');
      const quantities = JSON.parse(native(o.twall, EXAMPLE, ['quantities', '--format', 'json']).stdout);
      const legend = await page.$$eval('#model-legend li[data-mark]', (lis) => lis.map((li) => ({
        mark: li.dataset.mark, text: li.textContent,
      })));
      const marks = Object.entries(quantities.bars).filter(([, b]) => b.count > 0);
      assert.deepEqual(legend.map((l) => l.mark), marks.map(([m]) => m));
      for (const [m, b] of marks) {
        const l = legend.find((x) => x.mark === m);
        assert.ok(l.text.startsWith(`${m} ${b.diameter}`) && l.text.endsWith(`${b.count} 本`), l.text);
      }
      const total = marks.reduce((n, [, b]) => n + b.count, 0);
      assert.equal(await page.$eval('#model-view', (v) => Number(v.dataset.bars)), total);
      // Every request stayed on the site.
      assert.deepEqual(server.requests.filter((r) => r.status >= 400), []);
      assert.ok(server.requests.some((r) => r.path === '/vendor/three/three.core.js'));
      const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
      assert.ok(csp.includes("default-src 'self'") && !/unsafe-inline|'unsafe-eval'/.test(csp), csp);
    });

    await step('a click on a bar names its mark and diameter', async () => {
      const quantities = JSON.parse(native(o.twall, EXAMPLE, ['quantities', '--format', 'json']).stdout);
      const box = await (await page.$('#model-canvas canvas')).boundingBox();
      let named = null;
      // Points over the canvas, from its middle outwards, until one is on a bar.
      const points = [];
      for (let i = 1; i < 24; i += 1) for (let j = 1; j < 18; j += 1) points.push([i / 24, j / 18]);
      points.sort((a, b) => Math.hypot(a[0] - 0.5, a[1] - 0.5) - Math.hypot(b[0] - 0.5, b[1] - 0.5));
      const answers = () => page.$eval('#model-pick', (p) => Number(p.dataset.answers || 0));
      for (const [fx, fy] of points) {
        const before = await answers();
        await page.mouse.click(box.x + fx * box.width, box.y + fy * box.height);
        await page.waitForFunction((n) => Number(document.getElementById('model-pick').dataset.answers || 0) > n, {}, before);
        named = await page.$eval('#model-pick', (p) => (p.dataset.mark && p.textContent ? { ...p.dataset, text: p.textContent } : null));
        if (named) break;
      }
      assert.ok(named, 'no click named a bar');
      const bar = quantities.bars[named.mark];
      assert.ok(bar, named.mark);
      assert.equal(`D${named.diameter}`, bar.diameter);
      assert.ok(named.text.startsWith(`${named.mark}　${bar.diameter}`), named.text);
      assert.equal(await page.$eval('#model-legend li.picked', (li) => li.dataset.mark), named.mark);
      // The picture of the README: the view as it opens, a bar named.
      if (o.screenshot) await (await page.$('#model-area')).screenshot({ path: o.screenshot });
    });

    await step('the view orbits, pans and zooms', async () => {
      const box = await (await page.$('#model-canvas canvas')).boundingBox();
      const cx = box.x + box.width / 2;
      const cy = box.y + box.height / 2;
      const settleFrame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      let before = await canvasPicture();
      await page.mouse.move(cx, cy);
      await page.mouse.down();
      await page.mouse.move(cx + 120, cy + 30, { steps: 5 });
      await page.mouse.up();
      await settleFrame();
      let after = await canvasPicture();
      assert.ok(!after.equals(before), 'a drag did not turn the view');
      before = after;
      await page.mouse.move(cx, cy);
      await page.mouse.down({ button: 'right' });
      await page.mouse.move(cx - 80, cy + 40, { steps: 5 });
      await page.mouse.up({ button: 'right' });
      await settleFrame();
      after = await canvasPicture();
      assert.ok(!after.equals(before), 'a right drag did not pan the view');
      before = after;
      await page.mouse.wheel({ deltaY: -300 });
      await settleFrame();
      after = await canvasPicture();
      assert.ok(!after.equals(before), 'the wheel did not zoom the view');
    });

    // twall ifc of the files in a folder named as the editor's design: the
    // identifiers come from that name.
    const asNamed = async (dir, extra = []) => {
      // Twall while the page has no saved design to name it.
      const name = (await page.$eval('#design-name', (e) => e.textContent)) || 'Twall';
      const named = path.join(work, 'named', name);
      fs.rmSync(named, { recursive: true, force: true });
      fs.mkdirSync(named, { recursive: true });
      for (const f of ['tempoT.dat', 'GasouT.dat']) fs.copyFileSync(path.join(dir, f), path.join(named, f));
      const run = childProcess.spawnSync(o.twall, ['ifc', named, '-o', '-', ...extra], { maxBuffer: 1 << 28 });
      return { status: run.status, stdout: run.stdout };
    };
    await step('the IFC download is byte for byte what twall ifc writes, for the example and random walls', async () => {
      const want = await asNamed(EXAMPLE);
      assert.equal(want.status, 0);
      const got = await download('#download-ifc');
      assert.equal(got.name, 'Twall.ifc');
      assert.ok(got.bytes.equals(want.stdout), `${got.bytes.length} bytes against ${want.stdout.length}`);
      // In IFC4, chosen beside the button.
      await page.select('#model-ifc-schema', 'IFC4');
      const ifc4 = await download('#download-ifc');
      assert.ok(ifc4.bytes.equals((await asNamed(EXAMPLE, ['--schema', 'IFC4'])).stdout), 'the IFC4 download differs');
      await page.select('#model-ifc-schema', 'IFC4X3_ADD2');
      for (const seed of [1, 2, 5]) {
        const dir = randomWall(path.join(work, `wall-${seed}`), '--seed', String(seed));
        const expected = await asNamed(dir);
        await openWall(dir, expected.status === 0 ? 'shown' : 'refused');
        if (expected.status !== 0) continue;
        const file = await download('#download-ifc');
        assert.ok(file.bytes.equals(expected.stdout), `seed ${seed}: ${file.bytes.length} bytes against ${expected.stdout.length}`);
      }
    });

    await step('the largest random wall is drawn, and a refused design shows no model', async () => {
      const dir = randomWall(path.join(work, 'largest'), '--largest');
      await openWall(dir);
      await figures('the largest random wall, with the editor\'s own run of it');
      // The view made again alone, as after a run of the editor's: the page's
      // own event, sent without a run.
      const views = await shownViews();
      await page.evaluate(async () => {
        window.longTasks = [];
        const { events } = await import(new URL('state.js', location.href));
        events.dispatchEvent(new Event('shown'));
      });
      await untilShown(views);
      await figures('the largest random wall, the view alone');
      const quantities = JSON.parse(native(o.twall, dir, ['quantities', '--format', 'json']).stdout);
      const total = Object.values(quantities.bars).reduce((n, b) => n + (b.count > 0 ? b.count : 0), 0);
      assert.equal(await page.$eval('#model-view', (v) => Number(v.dataset.total)), total);
      // Too wide: the toe alone past the width limit.
      const refused = path.join(work, 'refused');
      fs.mkdirSync(refused);
      const lines = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'), 'latin1').split('\r\n');
      lines[0] = '3000,400,1400';
      fs.writeFileSync(path.join(refused, 'tempoT.dat'), lines.join('\r\n'), 'latin1');
      fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(refused, 'GasouT.dat'));
      assert.equal(native(o.twall, refused, ['ifc', '-o', '-']).status, 1);
      await (await page.$('#open-design')).uploadFile(path.join(refused, 'tempoT.dat'));
      await page.waitForFunction(() => document.getElementById('model-view').dataset.state === 'refused', { timeout: 60000 });
      assert.equal(await page.$$eval('#model-legend li', (l) => l.length), 0);
      await page.waitForFunction(() => document.getElementById('status').dataset.state === 'refused');
      const back = await shownViews();
      await (await page.$('#open-design')).uploadFile(path.join(EXAMPLE, 'tempoT.dat'));
      await untilShown(back);
    });

    await step('a wall of many thousand bars is drawn without holding up the page', async () => {
      // F6 at a pitch of 1 mm, 1500 spacings in each of its five zones.
      const dir = path.join(work, 'many');
      fs.mkdirSync(dir);
      const lines = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'), 'latin1').split('\r\n');
      lines[26] = '13,13,13,13,13';
      lines[27] = '1,1,1,1,1';
      lines[28] = '1500,1500,1500,1500,1500';
      fs.writeFileSync(path.join(dir, 'tempoT.dat'), lines.join('\r\n'), 'latin1');
      fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(dir, 'GasouT.dat'));
      await openWall(dir);
      const views = await shownViews();
      await page.evaluate(async () => {
        window.longTasks = [];
        const { events } = await import(new URL('state.js', location.href));
        events.dispatchEvent(new Event('shown'));
      });
      await untilShown(views);
      await figures('7501 bars of F6, the view alone');
      const quantities = JSON.parse(native(o.twall, dir, ['quantities', '--format', 'json']).stdout);
      assert.equal(quantities.bars.F6.count, 7501);
      const total = Object.values(quantities.bars).reduce((n, b) => n + (b.count > 0 ? b.count : 0), 0);
      assert.equal(await page.$eval('#model-view', (v) => Number(v.dataset.bars)), total);
    });

    await step('nothing went wrong on the page along the way', async () => {
      assert.deepEqual(problems, []);
    });
  } finally {
    await close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const passed = results.filter((r) => r).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exitCode = passed === results.length ? 0 : 1;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
