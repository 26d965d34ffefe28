// The design editor in its two languages: the quantities panel, the labels,
// the findings, the refusals and the marks of values not read.
//
//   node tests/web/editor_language_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleDesign, nativeQuantities, sameBytes, csvValue, settle, shown, setFile, retype,
  editView, textLayout, quantityCells, designText, runawayDesign, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads } = t;

  await t.step('in Japanese, the quantities panel names rows and items as the sheet\'s tables do, and the zone rows are Japanese', async () => {
    const page = await t.open();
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

  await t.step('the English switch relabels the form and the findings', async () => {
    const page = await t.open();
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

  await t.step('in English, the quantities, the refusals and the marks of values not read are English', async () => {
    const page = await t.open();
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
    const runaway = path.join(work, 'runaway.dat');
    fs.writeFileSync(runaway, runawayDesign());
    before = await shown(page);
    await setFile(page, '#open-design', runaway);
    await settle(page, before, 120000);
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'Not drawn: The output limit is exceeded.');
    before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, before);
    // The mark of a zone not read, in English, fits its cell.
    await editView(page, '#design-text', 3, 3, { type: ' ' });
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
});
