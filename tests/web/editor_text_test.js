// The text views of the design editor: the marks of the findings, bytes that
// are no character, line ends, and one history over every view.
//
//   node tests/web/editor_text_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleDesign, exampleLayers, sameBytes, settle, shown, setFile, retype, editView,
  withLine, designText, sheetAgainst, suite,
} = require('./editor_page');

suite(async (t) => {
  const { work, downloads } = t;

  await t.step('the text views mark each finding\'s line and value, updated with every run', async () => {
    const page = await t.open();
    const marks = () => page.$$eval('.textview [data-code]', (l) => l.map((e) =>
      [e.closest('.textview').querySelector('textarea').id, e.classList[0], e.dataset.code, e.dataset.line || e.textContent]));
    assert.deepEqual(await marks(), []);
    let before = await shown(page);
    await retype(page, '#field-w1\\.pitch\\[1\\]', '0');
    await settle(page, before);
    assert.deepEqual(await marks(), [['design-text', 'underline', 'pitch-not-positive', '0'],
      ['design-text', 'gutter-mark', 'pitch-not-positive', '32']]);
    // A line added to the layer file: marked there, in its own view.
    const end = (await page.$eval('#layers-text', (t) => t.value)).length;
    await editView(page, '#layers-text', end, end, { type: '9 1 0.0 EXTRA' });
    const layerMarks = (await marks()).filter((m) => m[0] === 'layers-text');
    assert.deepEqual(layerMarks, [['layers-text', 'underline', 'layer-count-short', '9'], ['layers-text', 'gutter-mark', 'layer-count-short', '11']]);
    before = await shown(page);
    await retype(page, '#field-w1\\.pitch\\[1\\]', '250');
    await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
    await settle(page, before);
    await page.waitForFunction(() => document.querySelectorAll('.textview [data-code]').length === 0);
  });

  await t.step('bytes of the layer file that are no character show as their values and stay exact through edits around them', async () => {
    const page = await t.open();
    const odd = Buffer.from(exampleLayers.toString('latin1').replace('7 1 0.0 D-STR\r\n', '7 1 0.0 D-\x81\x7fSTR\r\n'), 'latin1');
    const file = path.join(work, 'raw-layers.dat');
    fs.writeFileSync(file, odd);
    let before = await shown(page);
    await setFile(page, '#open-layers', file);
    await settle(page, before);
    const view = await page.$eval('#layers-text', (t) => t.value);
    assert.equal(view.split('\n')[1], '7 1 0.0 D-\u27e881 7F\u27e9STR');
    assert.deepEqual(await page.$$eval('.textview .raw-bytes', (l) => l.map((e) => e.textContent)), ['\u27e881 7F\u27e9']);
    // The colour of the next layer typed over in the text view: the bytes
    // of the mark are written back as they were.
    const at = view.indexOf('3 1 0.0 D-STR-DIM');
    await editView(page, '#layers-text', at, at + 1, { type: '4' });
    const edited = Buffer.from(odd.toString('latin1').replace('3 1 0.0 D-STR-DIM', '4 1 0.0 D-STR-DIM'), 'latin1');
    sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
    // Backspace after the mark takes it away whole, and undo brings the
    // bytes back.
    const close = view.indexOf('\u27e9') + 1;
    await editView(page, '#layers-text', close, close, { press: 'Backspace' });
    assert.equal((await page.$eval('#layers-text', (t) => t.value)).split('\n')[1], '7 1 0.0 D-STR');
    sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes,
      Buffer.from(edited.toString('latin1').replace('D-\x81\x7fSTR', 'D-STR'), 'latin1'), 'GasouT.dat');
    await page.click('#undo');
    sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
    // A mark broken by an edit across it is refused, and the view says so
    // beside it; the file keeps its bytes.
    const mark = (await page.$eval('#layers-text', (t) => t.value)).indexOf('\u27e9');
    await page.focus('#layers-text');
    await page.$eval('#layers-text', (t, i) => t.setSelectionRange(i - 2, i + 1), mark);
    await page.keyboard.type('X');
    assert.ok((await page.$eval('#layers-text-refusal', (n) => n.textContent)).includes('\u27e881 7F\u27e9'));
    sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, edited, 'GasouT.dat');
    await page.focus('#zoom-fit');
    before = await shown(page);
    await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
    await settle(page, before);
    assert.equal(await page.$$eval('.textview .raw-bytes', (l) => l.length), 0);
  });

  await t.step('the design text view shows its file as cp932, bytes that are no character as their values, and keeps them exact', async () => {
    const page = await t.open();
    // A note after the tie line: 「メモ」 in cp932, then a byte that is no
    // character of it.
    const odd = Buffer.concat([exampleDesign, Buffer.from([0x83, 0x81, 0x83, 0x82, 0x20, 0xff, 0x0d, 0x0a])]);
    const file = path.join(work, 'raw-design.dat');
    fs.writeFileSync(file, odd);
    let before = await shown(page);
    await setFile(page, '#open-design', file);
    await settle(page, before);
    const view = await designText(page);
    const lines = view.split('\n');
    assert.equal(lines[lines.length - 2], '\u30e1\u30e2 \u27e8FF\u27e9');
    assert.deepEqual(await page.$$eval('.textview .raw-bytes', (l) => l.map((e) => e.textContent)), ['\u27e8FF\u27e9']);
    // The checker says where the bytes are.
    assert.ok(await page.$$eval('#findings li', (l) => l.some((e) => e.dataset.code === 'not-cp932')),
      'a finding for the byte');
    // The stem height typed over in the text view: the note is written back
    // as it was.
    const at = view.indexOf('2800,500');
    await editView(page, '#design-text', at, at + 1, { type: '3' });
    const edited = Buffer.from(odd.toString('latin1').replace('2800,500', '3800,500'), 'latin1');
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
    // Backspace after the mark takes the byte away whole.
    const close = (await designText(page)).indexOf('\u27e9') + 1;
    await editView(page, '#design-text', close, close, { press: 'Backspace' });
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes,
      Buffer.concat([edited.subarray(0, edited.length - 3), Buffer.from([0x0d, 0x0a])]), 'tempoT.dat');
    await page.focus('#zoom-fit');
    before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, before);
  });

  await t.step('a text view edit leaves every other line end as the file has it; a click on a finding selects its place; undo takes a refusal away', async () => {
    const page = await t.open();
    // The example with LF alone after line 3, and a note after the tie
    // line: 「メモ」 in cp932 and a byte that is no character of it.
    const crlf = exampleDesign.toString('latin1').split('\r\n');
    const mixed = Buffer.concat([Buffer.from(`${crlf.slice(0, 3).join('\r\n')}\n${crlf.slice(3).join('\r\n')}`, 'latin1'),
      Buffer.from([0x83, 0x81, 0x83, 0x82, 0x20, 0xff, 0x0d, 0x0a])]);
    const file = path.join(work, 'mixed.dat');
    fs.writeFileSync(file, mixed);
    let before = await shown(page);
    await setFile(page, '#open-design', file);
    await settle(page, before);
    // 600 typed over as 650: those bytes change, no line end.
    await editView(page, '#design-text', 1, 2, { type: '5' });
    const edited = Buffer.concat([Buffer.from('650'), mixed.subarray(3)]);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
    // A line typed after the LF line takes the file's first line end, CR LF;
    // taken away again, the file is as it was.
    const third = (await designText(page)).split('\n').slice(0, 3).join('\n').length;
    await editView(page, '#design-text', third, third, { press: 'Enter' });
    const lf = edited.indexOf(0x0a, edited.indexOf(0x0a, edited.indexOf(0x0a) + 1) + 1);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes,
      Buffer.concat([edited.subarray(0, lf), Buffer.from('\n\r\n', 'latin1'), edited.subarray(lf + 1)]), 'tempoT.dat');
    await editView(page, '#design-text', third + 1, third + 1, { press: 'Backspace' });
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, edited, 'tempoT.dat');
    // The finding of the byte, clicked: its mark is selected, the checker's
    // byte column counted past the two Japanese characters.
    await page.focus('#zoom-fit');
    await page.click('#findings li.finding[data-code="not-cp932"]');
    assert.deepEqual(await page.$eval('#design-text', (t) => [document.activeElement === t, t.value.slice(t.selectionStart, t.selectionEnd)]),
      [true, '\u27e8FF\u27e9']);
    // A character cp932 lacks is refused beside the view; undone, the
    // refusal goes with it.
    await page.$eval('#design-text', (t) => t.setSelectionRange(0, 0));
    await page.keyboard.type('\u00e9');
    assert.notEqual(await page.$eval('#design-text-refusal', (r) => r.textContent), '');
    await page.click('#undo');
    assert.deepEqual(await page.$eval('#design-text', (t) => [t.getAttribute('aria-invalid'), document.getElementById('design-text-refusal').textContent]),
      [null, '']);
    // A file past the 64 MiB the program reads is not opened, and says so.
    const kept = (await downloads.take(page, '[data-download="design"]')).bytes;
    const huge = path.join(work, 'huge.dat');
    fs.writeFileSync(huge, '');
    fs.truncateSync(huge, 64 * 1024 * 1024 + 1);
    await setFile(page, '#open-design', huge);
    await page.waitForFunction(() => document.getElementById('status').dataset.state === 'error');
    assert.ok((await page.$eval('#status', (e) => e.textContent)).includes('huge.dat'));
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, kept, 'tempoT.dat');
    fs.rmSync(huge);
    await page.focus('#zoom-fit');
    before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, before);
  });

  await t.step('one history over the text view, the form and the layer table, by the files\' bytes', async () => {
    const page = await t.open();
    const start = await designText(page);
    const layersAt = () => page.$eval('#layers-text', (t) => t.value);
    const layersStart = await layersAt();
    // An edit in the text view, then the stem height, then a layer colour.
    await page.focus('#design-text');
    await page.$eval('#design-text', (t) => t.setSelectionRange(0, 3));
    await page.keyboard.type('650');
    await retype(page, '#field-stemHeight', '2950');
    await retype(page, '#layer-table tbody tr:nth-child(1) input.colour', '3');
    const edited = await designText(page);
    assert.equal(edited, withLine(withLine(start, 1, '650,400,1400'), 2, '2950,500'));
    // Ctrl+Z in the text view steps back through them in order.
    await page.focus('#design-text');
    const undo = () => page.keyboard.down('Control').then(() => page.keyboard.press('z')).then(() => page.keyboard.up('Control'));
    await undo();
    assert.equal(await layersAt(), layersStart);
    assert.equal(await designText(page), edited);
    await undo();
    assert.equal(await designText(page), withLine(start, 1, '650,400,1400'));
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
    await undo();
    assert.equal(await designText(page), start);
    // Ctrl+Shift+Z, from a field of the form, and the buttons.
    await page.focus('#field-toeLength');
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('z');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    assert.equal(await designText(page), withLine(start, 1, '650,400,1400'));
    assert.equal(await page.$eval('#field-toeLength', (f) => f.value), '650');
    await page.click('#redo');
    await page.click('#redo');
    assert.equal(await designText(page), edited);
    assert.notEqual(await layersAt(), layersStart);
    assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
    for (let k = 0; k < 3; k += 1) await page.click('#undo');
    assert.equal(await designText(page), start);
    assert.equal(await layersAt(), layersStart);
    await page.waitForFunction(() => document.body.dataset.run === 'idle');
    assert.equal(await sheetAgainst(page, (await downloads.take(page, '[data-download="svg"]')).bytes), null);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, exampleDesign, 'tempoT.dat');
  });
});
