// The downloads of the design editor, byte for byte those of the native
// program: the example, the SVG, a download taken before the last edit is
// drawn, and random walls.
//
//   node tests/web/editor_downloads_test.js --site DIR --twall PATH [--walls N]
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {
  ROOT, EXAMPLE, exampleDesign, exampleLayers, nativeRun, nativeQuantities, sameBytes, settle,
  shown, setFile, retype, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads } = t;

  await t.step('downloads of the example are byte for byte those of the native program', async () => {
    const page = await t.open();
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

  await t.step('the SVG download is the native program\'s; a refused design\'s CSV and SVG buttons say why', async () => {
    const page = await t.open();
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

  await t.step('a download taken before the last edit is drawn is of the files as they are', async () => {
    const page = await t.open();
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

  await t.step(`downloads are byte for byte the native program's for ${o.walls} random walls`, async () => {
    const page = await t.open();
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
});
