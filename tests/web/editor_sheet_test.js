// The sheet of the design editor: one element per entity, pan and zoom, the
// sheet redrawn by the lines that changed, dragging selects nothing.
//
//   node tests/web/editor_sheet_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const {
  dxfEntityCount, settle, shown, retype, drawableCount, designText, sheetAgainst, answers,
  sheetKind, suite,
} = require('./editor_page');

suite(async (t) => {
  const { downloads } = t;

  await t.step('the example sheet has one drawable element per DXF entity', async () => {
    const page = await t.open();
    const dxf = (await downloads.take(page, '[data-download="dxf"]')).bytes;
    const entities = dxfEntityCount(dxf);
    assert.ok(entities > 1000, `entities ${entities}`);
    assert.equal(await drawableCount(page), entities);
  });

  await t.step('the sheet pans and zooms', async () => {
    const page = await t.open();
    const box = () => page.$eval('#sheet svg', (s) => s.getAttribute('viewBox'));
    const full = await box();
    const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
    await page.mouse.move(r.x, r.y);
    await page.mouse.wheel({ deltaY: -400 });
    await page.waitForFunction((f) => document.querySelector('#sheet svg').getAttribute('viewBox') !== f, {}, full);
    const zoomed = (await box()).split(' ').map(Number);
    assert.ok(zoomed[2] < Number(full.split(' ')[2]));
    await page.mouse.down();
    await page.mouse.move(r.x + 100, r.y + 50);
    await page.mouse.up();
    const panned = (await box()).split(' ').map(Number);
    assert.ok(panned[0] < zoomed[0] && panned[1] < zoomed[1]);
    // The view stays where it is when the sheet is drawn again.
    const before = await shown(page);
    await retype(page, '#field-stemHeight', '2900');
    await settle(page, before);
    assert.deepEqual((await box()).split(' ').map(Number), panned);
    await page.click('#zoom-fit');
    assert.equal(await box(), full);
    const back = await shown(page);
    await retype(page, '#field-stemHeight', '2800');
    await settle(page, back);
  });

  await t.step('a W2 spacing count typed to 4000 digit by digit: every digit lands, the page answers, the sheet stays shown', async () => {
    const page = await t.open();
    const field = '#field-w2\\.count\\[1\\]';
    await page.focus(field);
    await page.$eval(field, (f) => f.setSelectionRange(f.value.length, f.value.length));
    const seen = [];
    for (const [key, value] of [['0', '40'], ['0', '400'], ['0', '4000'], ['Backspace', '400'], ['Backspace', '40'], ['Backspace', '4']]) {
      const before = await shown(page);
      if (key === 'Backspace') await page.keyboard.press(key);
      else await page.keyboard.type(key);
      // While the sheet is drawn, the page answers and the digit is in the file.
      assert.ok(await answers(page) < 5000);
      assert.equal(await page.$eval(field, (f) => f.value), value);
      assert.equal((await designText(page)).split('\n')[36], `${value},0,0,0,0`);
      await settle(page, before);
      await page.waitForFunction(() => {
        const sheet = document.getElementById('sheet');
        return sheet.querySelector('svg') || Number(sheet.dataset.painted) > 0;
      });
      seen.push(`${value}:${await sheetKind(page)}`);
    }
    // The usual sheets in the page as SVG, the large one painted.
    assert.deepEqual(seen, ['40:svg', '400:canvas', '4000:canvas', '400:canvas', '40:svg', '4:svg']);
    // Redrawn by the lines that changed, the sheet is the picture itself.
    for (const value of ['8', '4']) {
      const before = await shown(page);
      await page.keyboard.press('Backspace');
      await page.keyboard.type(value);
      await settle(page, before);
    }
    assert.equal(await sheetAgainst(page, (await downloads.take(page, '[data-download="svg"]')).bytes), null);
    assert.equal(await drawableCount(page), dxfEntityCount((await downloads.take(page, '[data-download="dxf"]')).bytes));
  });

  await t.step('dragging the SVG sheet selects none of its texts', async () => {
    const page = await t.open();
    const r = await page.$eval('#sheet', (s) => { const b = s.getBoundingClientRect(); return { x: b.x + 20, y: b.y + 20, w: b.width, h: b.height }; });
    await page.mouse.move(r.x, r.y);
    await page.mouse.down();
    await page.mouse.move(r.x + r.w - 40, r.y + r.h - 40, { steps: 5 });
    await page.mouse.up();
    assert.equal(await page.evaluate(() => String(window.getSelection())), '');
    await page.click('#zoom-fit');
  });
});
