// Measures, for the bundled example, the time from a keystroke in the stem
// height field to the new picture on the screen, as the page itself times
// it (from the key event to the frame after the new sheet is in place), and
// prints the times. Not a test: nothing is asserted.
//
//   tests/web/run.sh measure WORKDIR [--count N]
'use strict';

const { launch } = require('./browser');
const { serve } = require('./static_server');

async function main() {
  const args = process.argv.slice(2);
  let site = null;
  let count = 40;
  for (let i = 0; i < args.length; i += 2) {
    if (args[i] === '--site') site = args[i + 1];
    else if (args[i] === '--count') count = Number(args[i + 1]);
    else throw new Error(`unknown argument ${args[i]}`);
  }
  if (!site) throw new Error('usage: measure_keystroke.js --site DIR [--count N]');
  const server = await serve(site);
  const { browser, close } = await launch();
  try {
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
    for (const [kind, what] of [['digit', 'a digit typed over the last one (2800 -> 2801 ...)'],
      ['backspace', 'the last digit taken away and typed again (2800 -> 280 -> 2800)']]) {
      console.log(`${rows[kind].length} keystrokes in the example's stem height, ${what}:`);
      console.log(`  keystroke to picture on the screen: ${stat(rows[kind], 'picture')}`);
      console.log(`  of which the run in the worker:     ${stat(rows[kind], 'run')}`);
      console.log(`  of which the sheet put on the page: ${stat(rows[kind], 'show')}`);
    }
  } finally {
    await close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
