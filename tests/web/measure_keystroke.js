// Measures, for the bundled example, the time from a keystroke in the stem
// height field to the new picture on the screen, as the page itself times
// it (from the key event to the frame after the new sheet is in place), and
// prints the times; then says where the time goes, from a trace of a few
// more keystrokes. With --long, instead, long designs (the example
// followed by lines of "0" up to each size in MiB, which the program reads
// as the example): the long tasks of the page's thread while the file is
// opened, at each keystroke in a field and in the text view, and on a
// reload. Not a test: nothing is asserted.
//
//   tests/web/run.sh measure WORKDIR [--count N] [--long 8,30,60 [--long-count N]]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { serve } = require('./static_server');

const EXAMPLE = path.join(__dirname, '..', '..', 'examples', 'basic');

// Where the time of traced keystrokes goes, from the browser's trace: the
// page's thread by what it did (the key's own handling, the frames and
// their steps, the answer of the run, the rest), the worker's run beside
// it, in milliseconds per keystroke from the key to the picture.
function whereTimeGoes(trace, windows) {
  const events = JSON.parse(trace).traceEvents;
  const names = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  const on = (e, thread) => names.get(`${e.pid}:${e.tid}`) === thread && e.ph === 'X';
  const main = events.filter((e) => on(e, 'CrRendererMain')).sort((a, b) => a.ts - b.ts);
  const worker = events.filter((e) => on(e, 'DedicatedWorker thread') && e.name === 'HandlePostMessage');
  const keys = main.filter((e) => e.name === 'EventDispatch' && e.args.data && e.args.data.type === 'keydown');
  const sum = {};
  const add = (k, ms) => { sum[k] = (sum[k] || 0) + ms; };
  const steps = [['Document::UpdateStyleAndLayout', 'style and layout'], ['PrePaint', 'pre-paint'],
    ['Blink.Paint.UpdateTime', 'paint'], ['Layerize', 'layers'], ['Commit', 'commit to the compositor']];
  let counted = 0;
  for (let i = 0; i < keys.length && i < windows.length; i += 1) {
    const from = keys[i].ts;
    const to = from + windows[i] * 1000;
    counted += 1;
    for (const t of main) {
      if (t.name !== 'RunTask' || t.ts < from - 2000 || t.ts > to || t.ts + t.dur < from) continue;
      const inside = main.filter((e) => e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur);
      const has = (n) => inside.some((e) => e.name === n);
      const ms = (Math.min(t.ts + t.dur, to) - Math.max(t.ts, from)) / 1000;
      if (has('ProxyMain::BeginMainFrame')) {
        add('frames', ms);
        for (const [n, what] of steps) {
          for (const e of inside) if (e.name === n) add(`  ${what}`, e.dur / 1000);
        }
      } else if (has('EventDispatch')) {
        add('the key handled (the page\'s input handler, the field edited)', ms);
      } else if (inside.some((e) => e.name === 'FunctionCall' && e.args.data && e.args.data.functionName === 'worker.onmessage')) {
        add('the run\'s answer taken in (the sheet patched)', ms);
      } else {
        add('other tasks (storage, the browser\'s own)', ms);
      }
    }
    for (const w of worker) if (w.ts >= from && w.ts <= to) add('the run in the worker (beside the page\'s thread)', w.dur / 1000);
    add('keystroke to picture', windows[i]);
  }
  const busy = Object.entries(sum).filter(([k]) => !k.startsWith(' ') && !k.startsWith('the run in') && k !== 'keystroke to picture')
    .reduce((n, [, v]) => n + v, 0);
  sum['the page\'s thread idle (waiting for the worker or the next frame)'] = sum['keystroke to picture'] - busy;
  const order = (k) => (k === 'keystroke to picture' ? 0 : k.startsWith('the run in') ? 2 : 1);
  return Object.entries(sum).map(([k, v]) => [k, v / Math.max(1, counted)]).sort((a, b) => order(a[0]) - order(b[0]));
}

// The example design followed by lines of "0" up to "mib" MiB.
function longDesign(dir, mib) {
  const example = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'));
  const line = Buffer.from('0\r\n');
  const lines = Math.floor((mib * 1024 * 1024 - example.length) / line.length);
  const file = path.join(dir, `tempoT-${mib}.dat`);
  fs.writeFileSync(file, Buffer.concat([example, Buffer.alloc(lines * line.length, line)]));
  return file;
}

// For each size: the file opened, keystrokes in the stem height field and
// in the text view, and a reload, each with the long tasks (50 ms or more)
// the page's thread ran meanwhile. Each size in a browser context of its
// own, so that none finds another's saved design.
async function measureLong(browser, server, sizes, count) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-long-'));
  try {
    for (const mib of sizes) {
      const file = longDesign(dir, mib);
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(() => {
          window.longTasks = [];
          new PerformanceObserver((list) => {
            for (const e of list.getEntries()) window.longTasks.push(e.duration);
          }).observe({ type: 'longtask', buffered: true });
        });
        const idle = (n) => page.waitForFunction((k) => Number(document.body.dataset.shown || 0) > k &&
          document.body.dataset.run === 'idle', { timeout: 300000, polling: 50 }, n);
        // "fresh": a page loaded anew, which counts its runs from 0 again.
        const phase = async (body, fresh = false) => {
          const shown = fresh ? 0 : await page.evaluate(() => {
            window.longTasks = [];
            delete document.getElementById('status').dataset.pictureMs;
            return Number(document.body.dataset.shown || 0);
          });
          const t0 = Date.now();
          await body();
          await idle(shown);
          const ms = Date.now() - t0;
          await new Promise((r) => setTimeout(r, 100));
          const tasks = await page.evaluate(() => window.longTasks);
          const picture = await page.$eval('#status', (st) => Number(st.dataset.pictureMs || NaN));
          return { ms, picture, tasks };
        };
        await page.goto(server.url);
        await idle(0);
        // Each line printed as soon as it is measured.
        console.log(`a design of ${mib} MiB (${fs.statSync(file).size} bytes):`);
        const report = (what, list) => {
          const tasks = list.flatMap((r) => r.tasks);
          const longest = tasks.length ? Math.max(...tasks) : 0;
          const over = tasks.filter((d) => d > 100).length;
          const ms = list.map((r) => r.ms).sort((a, b) => a - b);
          const pictures = list.map((r) => r.picture).filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
          const each = list.length > 1 ? ` (median of ${list.length})` : '';
          console.log(`  ${what}: until idle ${ms[Math.floor(ms.length / 2)]} ms${each}` +
            (pictures.length ? `, keystroke to picture ${pictures[Math.floor(pictures.length / 2)]} ms` : '') +
            `; longest task ${longest.toFixed(0)} ms, ${over} of ${tasks.length} long tasks over 100 ms`);
        };
        report('opened', [await phase(() => page.$('#open-design').then((i) => i.uploadFile(file)))]);
        const field = [];
        for (let i = 0; i < count; i += 1) {
          field.push(await phase(async () => {
            await page.focus('#field-stemHeight');
            await page.$eval('#field-stemHeight', (f) => f.setSelectionRange(f.value.length - 1, f.value.length));
            await page.keyboard.type(String((i % 9) + 1));
          }));
        }
        report('a keystroke in the stem height field', field);
        const text = [];
        for (let i = 0; i < count; i += 1) {
          text.push(await phase(async () => {
            await page.focus('#design-text');
            // The last digit of the stem height, on the second line.
            await page.$eval('#design-text', (t) => {
              const at = t.value.indexOf('\n') + 4;
              t.setSelectionRange(at - 1, at);
            });
            await page.keyboard.type(String(((i + 3) % 9) + 1));
          }));
        }
        report('a keystroke in the text view', text);
        report('reloaded', [await phase(() => page.reload(), true)]);
      } finally {
        await context.close();
      }
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  const args = process.argv.slice(2);
  let site = null;
  let count = 40;
  let long = null;
  let longCount = 5;
  for (let i = 0; i < args.length; i += 2) {
    if (args[i] === '--site') site = args[i + 1];
    else if (args[i] === '--count') count = Number(args[i + 1]);
    else if (args[i] === '--long') long = args[i + 1].split(',').map(Number);
    else if (args[i] === '--long-count') longCount = Number(args[i + 1]);
    else throw new Error(`unknown argument ${args[i]}`);
  }
  if (!site) throw new Error('usage: measure_keystroke.js --site DIR [--count N] [--long MIB,... [--long-count N]]');
  const server = await serve(site);
  const { browser, close } = await launch();
  try {
    if (long) {
      await measureLong(browser, server, long, longCount);
      return;
    }
    const page = await browser.newPage();
    await page.goto(server.url);
    const idleAfter = (n) => page.waitForFunction((k) => Number(document.body.dataset.shown || 0) > k &&
      document.body.dataset.run === 'idle' && document.getElementById('status').dataset.pictureMs !== undefined,
    { timeout: 60000 }, n);
    await page.waitForFunction(() => document.body.dataset.run === 'idle' && document.body.dataset.shown);
    const rows = { digit: [], backspace: [] };
    // One keystroke at a time, each waited for: a digit typed over the last
    // digit of the stem height (2800 -> 2801 -> 2802 ...), and the last
    // digit taken away and typed again. The first few warm the page up.
    async function keystroke(kind, i) {
      const shown = await page.evaluate(() => {
        delete document.getElementById('status').dataset.pictureMs;
        return Number(document.body.dataset.shown);
      });
      if (kind === 'digit') {
        await page.$eval('#field-stemHeight', (f) => f.setSelectionRange(f.value.length - 1, f.value.length));
        await page.keyboard.type(String((i % 9) + 1));
      } else if (i % 2 === 0) {
        await page.keyboard.press('Backspace');
      } else {
        await page.keyboard.type('0');
      }
      await idleAfter(shown);
      await page.waitForFunction(() => document.getElementById('status').dataset.pictureMs !== undefined);
      const t = await page.$eval('#status', (s) => ({
        picture: Number(s.dataset.pictureMs), run: Number(s.dataset.runMs), show: Number(s.dataset.showMs),
      }));
      await new Promise((r) => setTimeout(r, 50));
      return t;
    }
    await page.focus('#field-stemHeight');
    for (const kind of ['digit', 'backspace']) {
      await page.$eval('#field-stemHeight', (f) => f.setSelectionRange(f.value.length, f.value.length));
      for (let i = 0; i < count + 4; i += 1) {
        const t = await keystroke(kind, i);
        if (i >= 4) rows[kind].push(t);
      }
    }
    const stat = (list, key) => {
      const v = list.map((r) => r[key]).sort((a, b) => a - b);
      const q = (p) => v[Math.min(v.length - 1, Math.floor(p * v.length))];
      return `median ${q(0.5).toFixed(1)} ms, 90% ${q(0.9).toFixed(1)} ms, max ${v[v.length - 1].toFixed(1)} ms`;
    };
    // A few more digits under the browser's trace, which slows them a little.
    const traced = [];
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc', 'toplevel', 'v8.execute'] });
    for (let i = 0; i < 10; i += 1) traced.push((await keystroke('digit', i)).picture);
    const trace = Buffer.from(await page.tracing.stop()).toString();
    for (const [kind, what] of [['digit', 'a digit typed over the last one (2800 -> 2801 ...)'],
      ['backspace', 'the last digit taken away and typed again (2800 -> 280 -> 2800)']]) {
      console.log(`${rows[kind].length} keystrokes in the example's stem height, ${what}:`);
      console.log(`  keystroke to picture on the screen: ${stat(rows[kind], 'picture')}`);
      console.log(`  of which the run in the worker:     ${stat(rows[kind], 'run')}`);
      console.log(`  of which the sheet put on the page: ${stat(rows[kind], 'show')}`);
    }
    console.log(`where the time goes, ${traced.length} more digits traced (ms per keystroke, on the page's thread unless said):`);
    for (const [what, ms] of whereTimeGoes(trace, traced)) console.log(`  ${what.padEnd(68)} ${ms.toFixed(1).padStart(6)}`);
  } finally {
    await close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
