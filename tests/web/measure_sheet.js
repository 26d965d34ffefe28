// Measures how the page keeps answering while large sheets are drawn,
// redrawn and zoomed, and prints the figures; nothing is asserted. For
// each design: the time from the change to the sheet on the screen, the
// time from a zoom click to the zoomed sheet on the screen, the longest
// task on the page's thread and the longest input delay (from an input
// event's time to the start of its handling) meanwhile.
//
//   tests/web/run.sh measure WORKDIR
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('./browser');
const { serve } = require('./static_server');

const ROOT = path.resolve(__dirname, '..', '..');
const EXAMPLE = path.join(ROOT, 'examples', 'basic');

// The example with "count" spacings of W2 in its first zone.
function designWithW2Count(count) {
  const lines = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'), 'latin1').split('\r\n');
  lines[36] = lines[36].replace(/^\d+/, String(count));
  return lines.join('\r\n');
}

// Observers of long tasks and of input events, in the page.
function observe() {
  window.measured = { longest: 0, delay: 0 };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.measured.longest = Math.max(window.measured.longest, e.duration);
  }).observe({ type: 'longtask', buffered: false });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      window.measured.delay = Math.max(window.measured.delay, e.processingStart - e.startTime);
    }
  }).observe({ type: 'event', durationThreshold: 16, buffered: false });
}

async function main() {
  const args = process.argv.slice(2);
  let site = null;
  for (let i = 0; i < args.length; i += 2) {
    if (args[i] === '--site') site = args[i + 1];
    else throw new Error(`unknown argument ${args[i]}`);
  }
  if (!site) throw new Error('usage: measure_sheet.js --site DIR');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-measure-'));
  const server = await serve(site);
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.run === 'idle' && document.body.dataset.shown, { timeout: 60000 });
    await page.evaluate(observe);
    const reset = () => page.evaluate(() => { window.measured = { longest: 0, delay: 0 }; });
    const figures = () => page.evaluate(() => window.measured);
    // Resolves once the newest run is shown, and on a canvas painted.
    const shownAfter = (n) => page.waitForFunction((k) => {
      const b = document.body.dataset;
      const sheet = document.getElementById('sheet');
      return Number(b.shown || 0) > k && b.run === 'idle' &&
        (!sheet.querySelector('canvas') || sheet.dataset.painted !== '');
    }, { timeout: 600000, polling: 5 }, n);
    const shown = () => page.evaluate(() => Number(document.body.dataset.shown || 0));
    // From a change to the sheet on the screen, as the page's clock has it.
    async function timeChange(change) {
      const before = await shown();
      const t0 = await page.evaluate(() => performance.now());
      await change();
      await shownAfter(before);
      return page.evaluate((t) => new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - t), 0))), t0);
    }
    // From a click on the zoom button to the zoomed sheet on the screen.
    const timeZoom = () => page.evaluate(() => new Promise((done) => {
      const sheet = document.getElementById('sheet');
      const paints = Number(sheet.dataset.paints || 0);
      const t0 = performance.now();
      document.getElementById('zoom-in').click();
      const canvas = sheet.querySelector('canvas');
      const frame = () => requestAnimationFrame(() => setTimeout(() => done(performance.now() - t0), 0));
      if (!canvas) return frame();
      const wait = () => (Number(sheet.dataset.paints || 0) > paints ? frame() : setTimeout(wait, 2));
      return wait();
    }));
    const kind = () => page.evaluate(() => {
      const sheet = document.getElementById('sheet');
      if (sheet.querySelector('svg')) return `SVG, ${sheet.querySelector('svg').querySelectorAll('line, circle, text').length} elements`;
      if (sheet.querySelector('canvas')) return `canvas, ${sheet.dataset.painted} elements painted`;
      return document.getElementById('status').textContent;
    });
    const row = (what, ms, f, how) => console.log(`${what.padEnd(44)} ${ms.toFixed(0).padStart(6)} ms   longest task ${f.longest.toFixed(0).padStart(4)} ms   input delay ${f.delay.toFixed(0).padStart(3)} ms   (${how})`);

    console.log('W2 spacing count typed digit by digit after the example\'s 4, then taken back:');
    await page.focus('#field-w2\\.count\\[1\\]');
    await page.$eval('#field-w2\\.count\\[1\\]', (f) => f.setSelectionRange(f.value.length, f.value.length));
    let value = '4';
    for (const key of ['0', '0', '0', 'Backspace', 'Backspace', 'Backspace']) {
      await reset();
      const ms = await timeChange(() => (key === 'Backspace' ? page.keyboard.press('Backspace') : page.keyboard.type(key)));
      value = key === 'Backspace' ? value.slice(0, -1) : value + key;
      row(`  ${key === 'Backspace' ? 'Backspace' : `"${key}"`} -> ${value}`, ms, await figures(), await kind());
    }
    // The example's own 4 first, an SVG sheet, for its zoom.
    for (const count of [4, 3000, 4000, 5000]) {
      const file = path.join(work, `w2-${count}.dat`);
      fs.writeFileSync(file, designWithW2Count(count), 'latin1');
      await reset();
      const input = await page.$('#open-design');
      const ms = await timeChange(() => input.uploadFile(file));
      console.log(`a file with ${count} W2 spacings:`);
      row('  opened, to the sheet on the screen', ms, await figures(), await kind());
      for (let k = 1; k <= 3; k += 1) {
        await reset();
        row(`  zoom click ${k}`, await timeZoom(), await figures(), await kind());
      }
      await page.click('#zoom-fit');
      await reset();
      await page.focus('#field-lastSpare');
      const typed = await timeChange(() => page.keyboard.type('1'));
      row('  a digit typed, to the sheet redrawn', typed, await figures(), await kind());
      await page.keyboard.press('Backspace');
      await new Promise((r) => setTimeout(r, 300));
    }
  } finally {
    await close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
