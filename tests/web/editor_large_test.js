// Large designs in the design editor: a runaway design against the output
// bound, a sheet past 100000 entities, sheets painted on a canvas, and a long
// file edited by its first lines; the page keeps answering input throughout.
//
//   node tests/web/editor_large_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  EXAMPLE, exampleDesign, nativeRun, dxfEntityCount, sameBytes, settle, shown, setFile, retype,
  editView, designText, w2Design, runawayDesign, answers, sheetKind, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads } = t;

  await t.step('a runaway design hits the output bound while the page keeps answering input', async () => {
    const page = await t.open();
    const file = path.join(work, 'runaway.dat');
    fs.writeFileSync(file, runawayDesign());
    const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
    assert.equal(native.status, 1);
    const before = await shown(page);
    await setFile(page, '#open-design', file);
    await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running');
    // Input is answered at once while the run goes on: each keystroke's
    // character is in the field, ready to be painted, within 200 ms of the
    // key, as the page itself times it.
    await page.evaluate(() => {
      window.inputLags = [];
      document.addEventListener('input', (e) => {
        requestAnimationFrame(() => window.inputLags.push(performance.now() - e.timeStamp));
      });
    });
    await page.focus('#field-lastSpare');
    for (const key of ['1', '2', '3']) {
      await page.keyboard.type(key);
      await page.waitForFunction((k) => document.getElementById('field-lastSpare').value.endsWith(k), { timeout: 5000 }, key);
      assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'running');
    }
    await page.waitForFunction(() => window.inputLags.length === 3);
    const lags = await page.evaluate(() => window.inputLags);
    assert.ok(Math.max(...lags) <= 200, `input answered after ${lags.map((l) => l.toFixed(0)).join(', ')} ms`);
    await settle(page, before, 120000);
    assert.ok((await page.$eval('#status', (s) => s.textContent)).includes('出力の制限を超えています。'));
    assert.equal(await page.$('#sheet svg'), null);
    const dxf = await downloads.take(page, '[data-download="dxf"]');
    const script = await downloads.take(page, '[data-download="script"]');
    assert.equal(dxf.bytes.length, 0);
    assert.equal(script.bytes.length, 0);
    sameBytes(dxf.bytes, native.dxf, 'Twall.dxf');
    sameBytes(script.bytes, native.script, 'tempoT.scr');
    const back = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, back);
    assert.ok(await page.$('#sheet svg'));
  });

  await t.step('a sheet of more than 100000 entities shows a message instead of the picture and keeps the downloads', async () => {
    const page = await t.open();
    // F6 at a pitch of 1 mm, 1500 spacings in each of its five zones.
    const lines = exampleDesign.toString('latin1').split('\r\n');
    lines[26] = '13,13,13,13,13';
    lines[27] = '1,1,1,1,1';
    lines[28] = '1500,1500,1500,1500,1500';
    const file = path.join(work, 'big.dat');
    fs.writeFileSync(file, lines.join('\r\n'));
    const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
    assert.equal(native.status, 0);
    const entities = dxfEntityCount(native.dxf);
    assert.ok(entities > 100000, `${entities} entities`);
    const before = await shown(page);
    await setFile(page, '#open-design', file);
    await settle(page, before, 120000);
    assert.equal(await page.$eval('#status', (s) => s.dataset.state), 'too-big');
    assert.ok((await page.$eval('#status', (s) => s.textContent)).includes(String(entities)));
    assert.equal(await page.$('#sheet svg'), null);
    assert.ok(await page.$$eval('#quantities tbody tr', (r) => r.length) > 0);
    sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
    sameBytes((await downloads.take(page, '[data-download="script"]')).bytes, native.script, 'tempoT.scr');
    const back = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, back);
    assert.ok(await page.$('#sheet svg'));
  });

  await t.step('files of 3000 and 5000 W2 spacings are painted, zoom in and out, and keep the page answering', async () => {
    const page = await t.open();
    for (const count of [3000, 5000]) {
      const file = path.join(work, `w2-${count}.dat`);
      fs.writeFileSync(file, w2Design(count));
      const native = nativeRun(o.twall, file, path.join(EXAMPLE, 'GasouT.dat'));
      const before = await shown(page);
      await setFile(page, '#open-design', file);
      assert.ok(await answers(page) < 5000);
      await settle(page, before, 120000);
      await page.waitForFunction(() => Number(document.getElementById('sheet').dataset.painted) > 0, { timeout: 60000 });
      assert.equal(await sheetKind(page), 'canvas', String(count));
      // The whole sheet fits at first: every entity is painted.
      const whole = Number(await page.$eval('#sheet', (s) => s.dataset.painted));
      const entities = dxfEntityCount(native.dxf);
      // Texts too small to read at that size are left out.
      assert.ok(whole <= entities && whole > entities * 0.9, `${whole} of ${entities}`);
      const paints = () => page.$eval('#sheet', (s) => Number(s.dataset.paints));
      let n = await paints();
      await page.click('#zoom-in');
      await page.waitForFunction((k) => Number(document.getElementById('sheet').dataset.paints) > k, {}, n);
      assert.ok(Number(await page.$eval('#sheet', (s) => s.dataset.painted)) < whole);
      assert.ok(await answers(page) < 5000);
      // Dragging pans the painted sheet and selects nothing.
      const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
      n = await paints();
      await page.mouse.move(r.x, r.y);
      await page.mouse.down();
      await page.mouse.move(r.x + 120, r.y + 40, { steps: 4 });
      await page.mouse.up();
      await page.waitForFunction((k) => Number(document.getElementById('sheet').dataset.paints) > k, {}, n);
      assert.equal(await page.evaluate(() => String(window.getSelection())), '');
      // Fitted again, the whole sheet is painted again (a painting of the
      // drag may still come first).
      await page.click('#zoom-fit');
      await page.waitForFunction((w) => Number(document.getElementById('sheet').dataset.painted) === w, { timeout: 10000 }, whole);
      sameBytes((await downloads.take(page, '[data-download="dxf"]')).bytes, native.dxf, 'Twall.dxf');
    }
    const back = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, back);
    assert.equal(await sheetKind(page), 'svg');
  });

  await t.step('a long design shows its first lines in the text view; the form and the view edit it, the lines after them kept', async () => {
    const page = await t.open();
    // The example and lines of "0" to 2 MiB, which the program reads as the example.
    const zeros = Buffer.alloc(2 * 1024 * 1024 - exampleDesign.length - 1, '0\r\n');
    const long = Buffer.concat([exampleDesign, zeros.subarray(0, zeros.length - (zeros.length % 3))]);
    const file = path.join(work, 'long-tempoT.dat');
    fs.writeFileSync(file, long);
    const withStem = (stem) => Buffer.concat([Buffer.from(exampleDesign.toString('latin1')
      .replace('\r\n2800,', `\r\n${stem},`), 'latin1'), long.subarray(exampleDesign.length)]);
    // The focus on the file's button, as a click to choose the file puts it.
    await page.focus('#open-design');
    let before = await shown(page);
    await setFile(page, '#open-design', file);
    await settle(page, before, 120000);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
    const view = await designText(page);
    assert.ok(view.startsWith(exampleDesign.toString('utf8').replace(/\r\n/g, '\n')) && view.length <= 16 * 1024, String(view.length));
    const note = await page.$eval('#design-text-window', (n) => (n.hidden ? null : n.textContent));
    assert.ok(note && note.includes(`${long.length} バイト`), note);
    for (const stem of ['2900', '900', '2750']) {
      before = await shown(page);
      await retype(page, '#field-stemHeight', stem);
      await settle(page, before, 120000);
      sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, withStem(stem), `tempoT.dat, ${stem}`);
    }
    // Bytes typed and taken away in the view, each moving the lines past
    // it: the view's first lines stay the bytes it writes back.
    const at = view.indexOf('\n') + 1;
    for (let k = 0; k < 3; k += 1) await editView(page, '#design-text', at + 4 + k, at + 4 + k, { type: '0' });
    for (let k = 3; k > 0; k -= 1) await editView(page, '#design-text', at + 4 + k, at + 4 + k, { press: 'Backspace' });
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, withStem('2750'), 'tempoT.dat, digits typed and taken away');
    await editView(page, '#design-text', at, at + 4, { type: '2800' });
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, long, 'tempoT.dat, 2800 typed in the view');
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
    before = await shown(page);
    await setFile(page, '#open-design', path.join(EXAMPLE, 'tempoT.dat'));
    await settle(page, before);
    assert.equal(await page.$eval('#design-text-window', (n) => n.hidden), true);
  });
});
