// The layer table of the design editor: names as text and as cp932, layers
// added and removed, the count line following.
//
//   node tests/web/editor_layers_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleLayers, nativeRun, sameBytes, settle, shown, setFile, retype, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads } = t;

  await t.step('a hostile layer name is shown as text and adds no element', async () => {
    const page = await t.open();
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
    assert.deepEqual(t.dialogs, []);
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
    const native = nativeRun(o.twall, path.join(EXAMPLE, 'tempoT.dat'), file);
    sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
  });

  await t.step('a layer name in Japanese is written back to GasouT.dat as cp932', async () => {
    const page = await t.open();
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

  await t.step('a layer can be added and removed, the count line following', async () => {
    const page = await t.open();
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
});
