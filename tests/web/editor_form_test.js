// The form of the design editor in a real browser: the page as it opens, each field
// of the form and the file under it, a refused design, and the page on a phone.
//
//   node tests/web/editor_form_test.js --site DIR --twall PATH [--screenshot FILE]
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleDesign, nativeRun, dxfEntityCount, sameBytes, settle, shown, setFile, retype,
  paste, withLine, cssId, sheetSignature, quantitiesText, drawableCount, designText, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads, server } = t;

  await t.step('the page loads the example with no console error and no failed request', async () => {
    const page = await t.open();
    // A moment for late requests (the favicon) to come and go.
    await new Promise((r) => setTimeout(r, 500));
    assert.deepEqual(t.problems, []);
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

  await t.step('editing the stem height replaces its characters only, and redraws sheet and quantities', async () => {
    const page = await t.open();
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

  await t.step('a form field takes one value of its kind without blanks and refuses anything else, the file unchanged', async () => {
    const page = await t.open();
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
    // Files opened after all that are read as they are.
    const before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
    await settle(page, before);
    assert.equal(await designText(page), exampleDesign.toString('utf8').replace(/\r\n/g, '\n'));
  });

  await t.step('a refused design shows its message and no stale drawing', async () => {
    const page = await t.open();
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

  await t.step('on a phone the form and the sheet are each one tap away, neither below the other', async () => {
    const p = await t.open({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } });
    const top = (selector) => p.$eval(selector, (e) => (e.offsetParent === null ? null : e.getBoundingClientRect().top));
    assert.ok((await top('#field-toeLength')) < 844);
    assert.equal(await top('#sheet'), null);
    await p.tap('[data-pane="outputs"]');
    const sheetTop = await top('#sheet');
    assert.ok(sheetTop !== null && sheetTop < 844, String(sheetTop));
    assert.equal(await top('#field-toeLength'), null);
    await p.tap('[data-pane="inputs"]');
    assert.ok((await top('#field-toeLength')) < 844);
  });
});
