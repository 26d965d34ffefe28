// The findings of the design editor: what a slip in the text shows, a click
// on a finding, and the mends the checker would make.
//
//   node tests/web/editor_findings_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleDesign, sameBytes, settle, shown, setFile, retype, editView, textLayout, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads } = t;

  await t.step('a blank before a comma in the text view shows the finding and disables the fields not read', async () => {
    const page = await t.open();
    // Just after "600" on the first line.
    await editView(page, '#design-text', 3, 3, { type: ' ' });
    const finding = await page.$$eval('#findings li.finding', (items) =>
      items.map((li) => ({ code: li.dataset.code, where: li.querySelector('.where').textContent })));
    assert.ok(finding.some((f) => f.code === 'blank-before-comma' && f.where === 'tempoT.dat:1:4'), JSON.stringify(finding));
    assert.equal(await page.$eval('#field-toeLength', (i) => i.disabled), false);
    for (const name of ['stemThickness', 'stemHeight', 'f1\\.pitch\\[1\\]', 'lastSpare']) {
      assert.equal(await page.$eval(`#field-${name}`, (i) => i.disabled), true, name);
      assert.ok((await page.$eval(`#field-${name}`, (i) => i.title)).length > 0, name);
    }
    // Beside the last field read before the place it stops.
    assert.ok((await page.$eval('#note-toeLength', (n) => n.textContent)).length > 0);
    // The mark of a zone not read fits its cell on one line; the reason is
    // in its title.
    const mark = await textLayout(page, '#note-f1\\.pitch\\[1\\]');
    assert.equal(mark.text, '未読');
    assert.ok(mark.title.includes('1 行 4 列'), mark.title);
    assert.equal(mark.lines, 1);
    assert.equal(mark.cut, false);
    // A click on the finding goes to the place in the text.
    await page.click('#findings li.finding[data-code="blank-before-comma"]');
    const where = await page.evaluate(() => [document.activeElement.id, document.activeElement.selectionStart]);
    assert.deepEqual(where, ['design-text', 3]);
    // Taken out again, everything reads as before.
    const back = await shown(page);
    await page.keyboard.press('Delete');
    await settle(page, back);
    assert.equal(await page.$eval('#field-stemThickness', (i) => i.disabled), false);
  });

  await t.step('a click on a finding about a field jumps to that field', async () => {
    const page = await t.open();
    const before = await shown(page);
    // A pitch of 0 in zone 1 of W1 is a fault of that field.
    await retype(page, '#field-w1\\.pitch\\[1\\]', '0');
    await settle(page, before);
    const codes = await page.$$eval('#findings li.finding', (items) => items.map((li) => li.dataset.code));
    const item = await page.evaluateHandle(() => Array.from(document.querySelectorAll('#findings li.finding'))
      .find((li) => li.textContent.length && li.dataset.code === 'pitch-not-positive'));
    assert.ok(item.asElement(), codes.join(','));
    await page.focus('#zoom-fit');
    await item.asElement().click();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'field-w1.pitch[1]');
    assert.ok((await page.$eval('#note-w1-zones', (n) => n.textContent)).includes('W1'));
    const back = await shown(page);
    await retype(page, '#field-w1\\.pitch\\[1\\]', '250');
    await settle(page, back);
  });

  await t.step('a mend check --fix would make is offered beside its finding and applied with one click', async () => {
    const page = await t.open();
    // A full-width number on line 2 and a blank before a comma on line 3.
    // "２８００" in cp932 for the stem height's 2800.
    const slips = Buffer.concat([Buffer.from('600,400,1400\r\n', 'latin1'),
      Buffer.from([0x82, 0x51, 0x82, 0x57, 0x82, 0x4f, 0x82, 0x4f]),
      Buffer.from(exampleDesign.toString('latin1').slice('600,400,1400\r\n2800'.length).replace('1000,1000', '1000 ,1000'), 'latin1')]);
    const dir = fs.mkdtempSync(path.join(work, 'fix-'));
    fs.writeFileSync(path.join(dir, 'tempoT.dat'), slips);
    fs.copyFileSync(path.join(EXAMPLE, 'GasouT.dat'), path.join(dir, 'GasouT.dat'));
    childProcess.spawnSync(o.twall, ['check', dir, '--fix']);
    const fixed = fs.readFileSync(path.join(dir, 'tempoT.dat'));
    assert.ok(!fixed.equals(slips));
    const file = path.join(work, 'slips.dat');
    fs.writeFileSync(file, slips);
    let before = await shown(page);
    await setFile(page, '#open-design', file);
    await settle(page, before);
    assert.ok(await page.$('#findings li.finding[data-code="full-width"] button.fix'));
    assert.ok(await page.$('#findings li.fixes button.fix'));
    // The mend beside a finding mends its line alone: the blank before the
    // comma keeps its own offer.
    before = await shown(page);
    await page.click('#findings li.finding[data-code="full-width"] button.fix');
    await settle(page, before);
    const lineFixed = Buffer.concat([Buffer.from('600,400,1400\r\n2800', 'latin1'), slips.subarray('600,400,1400\r\n'.length + 8)]);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, lineFixed, 'tempoT.dat');
    assert.equal(await page.$('#findings li.finding[data-code="full-width"]'), null);
    assert.ok(await page.$('#findings li.finding[data-code="blank-before-comma"] button.fix'));
    // The offer of every mend at once writes what check --fix writes.
    before = await shown(page);
    await page.click('#findings li.fixes button.fix');
    await settle(page, before);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, fixed, 'tempoT.dat');
    assert.equal(await page.$('#findings button.fix'), null);
    await page.click('#undo');
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, lineFixed, 'tempoT.dat');
    await page.click('#undo');
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, slips, 'tempoT.dat');
    before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, before);
  });
});
