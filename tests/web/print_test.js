// The editor's print view in a real browser: Debian's chromium, headless,
// prints the page to PDF at the page's own size (puppeteer's page.pdf),
// which poppler then reads beside twall pdf of the same design.
//
//   node tests/web/print_test.js --site DIR --twall PATH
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

function run(command, args) {
  const r = childProcess.spawnSync(command, args);
  if (r.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

function pageSize(pdf) {
  const info = run('pdfinfo', [pdf]).toString();
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  const [, pages] = /Pages:\s+(\d+)/.exec(info);
  return { width: Math.round(Number(w)), height: Math.round(Number(h)), pages: Number(pages) };
}

// The box of the ink on the page at 20 dpi, as a share of the page: the
// sheet's frame, outermost of all.
function inkBox(pdf) {
  const pgm = run('pdftoppm', ['-gray', '-r', '20', '-f', '1', '-l', '1', pdf]);
  const [head, width, height] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.toString('latin1'));
  const w = Number(width);
  const h = Number(height);
  let top = h, left = w, bottom = -1, right = -1;
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      if (pgm[head.length + y * w + x] < 160) {
        top = Math.min(top, y); bottom = Math.max(bottom, y);
        left = Math.min(left, x); right = Math.max(right, x);
      }
    }
  }
  return [left / w, top / h, (right + 1) / w, (bottom + 1) / h];
}

// The example with "count" spacings of "pitch" in the first zone of W2: 600
// of 1 mm make a sheet past the page's budget for an SVG, painted on a
// canvas, that still stands in the frame.
function designWithW2(count, pitch) {
  const lines = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'), 'latin1').split('\r\n');
  lines[35] = lines[35].replace(/^\d+/, String(pitch));
  lines[36] = lines[36].replace(/^\d+/, String(count));
  return Buffer.from(lines.join('\r\n'), 'latin1');
}

const withoutBlanks = (pdf) => run('pdftotext', ['-raw', pdf, '-']).toString().replace(/\s+/g, '');

async function main() {
  const args = process.argv.slice(2);
  const site = args[args.indexOf('--site') + 1];
  const twall = path.resolve(args[args.indexOf('--twall') + 1]);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-print-'));
  const server = await serve(site);
  const { browser, close } = await launch();
  let failed = 0;
  try {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#sheet-svg text', { timeout: 60000 });
    // The button prints at once; here the test prints instead.
    await page.evaluate(() => { window.print = () => {}; });
    const example = fs.readFileSync(path.join(EXAMPLE, 'tempoT.dat'));
    // The sheet at 1:100 prints at 1:100 on A1 and at 1:200 on A3: its frame,
    // twice as large, stands where the frame at 1:50 does.
    let scaleShown = '1:50';
    for (const [paper, width, height, what, design, scale = '1:50'] of [['A1', 2384, 1684, 'the example', example],
      ['A3', 1191, 842, 'the example', example],
      ['A1', 2384, 1684, 'the example at 1:100', example, '1:100'],
      ['A3', 1191, 842, 'the example at 1:100', example, '1:100'],
      ['A1', 2384, 1684, 'a large sheet on the canvas', designWithW2(600, 1)]]) {
      try {
        if (scale !== scaleShown) {
          await page.select('#sheet-scale', scale);
          await page.waitForFunction((title) => [...document.querySelectorAll('#sheet-svg text')]
            .some((t) => t.textContent.replace(/\s/g, '').endsWith(title)), { timeout: 60000 },
          scale === '1:100' ? 'S=1;100' : 'S=1;50');
          scaleShown = scale;
        }
        const folder = path.join(work, `${paper}-${what.replace(/ /g, '-')}`);
        fs.mkdirSync(folder);
        fs.writeFileSync(path.join(folder, 'tempoT.dat'), design);
        fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(folder, 'GasouT.dat'));
        run(twall, ['pdf', folder, '--paper', paper, '--scale', scale]);
        if (design !== example) {
          const input = await page.$('#open-design');
          await input.uploadFile(path.join(folder, 'tempoT.dat'));
          await page.waitForFunction(() => document.querySelector('#sheet canvas') && document.getElementById('sheet').dataset.painted,
            { timeout: 120000 });
        }
        const native = path.join(folder, 'Twall.pdf');

        await page.select('#print-paper', paper);
        const choice = await page.$eval('#print-paper', (s) => s.options[s.selectedIndex].textContent);
        assert.equal(choice, `${paper} 1:${(paper === 'A1' ? 50 : 100) * (scale === '1:100' ? 2 : 1)}`);
        await page.click('#print');
        const printed = path.join(folder, 'printed.pdf');
        await page.pdf({ path: printed, preferCSSPageSize: true, printBackground: true });

        assert.deepEqual(pageSize(printed), { width, height, pages: 1 });
        assert.deepEqual(pageSize(native), { width, height, pages: 1 });
        // Every text of the sheet, in the order of the drawing, as twall pdf has them.
        assert.equal(withoutBlanks(printed), withoutBlanks(native));
        // The frame where twall pdf puts it, to a pixel at 20 dpi.
        const a = inkBox(printed);
        const b = inkBox(native);
        for (let i = 0; i < 4; i += 1) assert.ok(Math.abs(a[i] - b[i]) < 1.5 / 660, `frame ${a} against ${b}`);
        console.log(`ok    the print view of ${what} on ${paper} is the sheet of twall pdf`);
      } catch (e) {
        failed += 1;
        console.log(`FAIL  the print view of ${what} on ${paper}: ${e && e.stack ? e.stack : e}`);
      }
    }
  } finally {
    await close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
