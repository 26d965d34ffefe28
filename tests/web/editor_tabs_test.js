// Two tabs of the design editor on the same kept designs: a reload opens
// the design this tab had open, a newer save of another tab is told and not
// overwritten, edits past it kept under a new name.
//
//   node tests/web/editor_tabs_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const {
  settle, shown, retype, paste, suite,
} = require('./editor_page');

// The stem height put in at once, one change, and waited for until the page
// has drawn and saved it.
async function keep(page, value) {
  const saved = await page.$eval('#saved', (e) => Number(e.dataset.revision || 0));
  const before = await shown(page);
  await paste(page, '#field-stemHeight', value);
  await settle(page, before);
  await page.waitForFunction((r) => Number(document.getElementById('saved').dataset.revision) > r, {}, saved);
}

suite(async (t) => {
  const { server } = t;

  await t.step('a reload opens the design this tab had open, whatever another tab saved since', async () => {
    const page = await t.open();
    // This tab's design kept, the one a new tab opens.
    await keep(page, '2801');
    await keep(page, '2800');
    const mine = await page.$eval('#design-name', (n) => n.textContent);
    const other = await page.browserContext().newPage();
    try {
      await other.bringToFront();
      await other.goto(server.url, { waitUntil: 'load' });
      await settle(other, 0);
      await other.$eval('#design-new', (b) => b.click());
      await other.waitForSelector('#ask[open]');
      await other.$eval('#ask-input', (i) => { i.value = 'tab two'; });
      await other.click('#ask-ok');
      await other.waitForFunction(() => document.getElementById('design-name').textContent === 'tab two');
      await retype(other, '#field-stemHeight', '2750');
      await other.waitForFunction(() => Number(document.getElementById('saved').dataset.revision) > 1);
    } finally {
      await other.close();
    }
    await page.bringToFront();
    await page.reload({ waitUntil: 'load' });
    await settle(page, 0);
    assert.equal(await page.$eval('#design-name', (n) => n.textContent), mine);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
  });

  await t.step('a second tab that sees a newer save of the same design says so and does not overwrite it', async () => {
    const page = await t.open();
    // This tab's design kept, the one a new tab opens.
    await keep(page, '2801');
    await keep(page, '2800');
    const other = await page.browserContext().newPage();
    // A tab in the background gets no frames: each is brought to the front
    // before it is used.
    await other.bringToFront();
    await other.goto(server.url, { waitUntil: 'load' });
    await settle(other, 0);
    await retype(other, '#field-stemHeight', '2650');
    await other.waitForFunction(() => Number(document.getElementById('saved').dataset.revision) > 0);
    // The first tab hears of it and stops saving this design; its next
    // change it keeps under a name of its own, which it says.
    await page.bringToFront();
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'conflict');
    const mine = await page.$eval('#design-name', (n) => n.textContent);
    const before = await shown(page);
    await retype(page, '#field-stemHeight', '2600');
    await settle(page, before);
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'kept-apart');
    assert.equal(await page.$eval('#design-name', (n) => n.textContent), `${mine}（このタブ）`);
    assert.ok((await page.$eval('#saved', (e) => e.textContent)).includes(`「${mine}（このタブ）」`));
    await other.bringToFront();
    await other.reload({ waitUntil: 'load' });
    await settle(other, 0);
    assert.equal(await other.$eval('#field-stemHeight', (f) => f.value), '2650');
    // Asked to, it puts its own over the other tab's, and the copy goes.
    await page.bringToFront();
    await page.click('#keep-mine');
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'saved');
    assert.equal(await page.$eval('#design-name', (n) => n.textContent), mine);
    await other.bringToFront();
    await other.reload({ waitUntil: 'load' });
    await settle(other, 0);
    assert.equal(await other.$eval('#field-stemHeight', (f) => f.value), '2600');
    // Or it opens the newer one.
    // One change, so one save for the first tab to hear of.
    const saved = await other.$eval('#saved', (e) => Number(e.dataset.revision || 0));
    await paste(other, '#field-stemHeight', '2550');
    await other.waitForFunction((r) => Number(document.getElementById('saved').dataset.revision) > r, {}, saved);
    await page.bringToFront();
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'conflict');
    await other.close();
    await page.click('#open-newer');
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'restored');
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2550');
    const back = await shown(page);
    await retype(page, '#field-stemHeight', '2800');
    await settle(page, back);
  });

  await t.step('a tab past another tab\'s newer save keeps its edits under a new name, or asks before it closes where the store has no room', async () => {
    const context = await t.context();
    try {
      const open = async () => {
        const p = await context.newPage();
        // With "noRoom" set, the store refuses every file, as a full one does.
        await p.evaluateOnNewDocument(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (...args) {
            if (window.noRoom && this.name === 'designs') throw new DOMException('no room', 'QuotaExceededError');
            return put.apply(this, args);
          };
        });
        await p.bringToFront();
        await p.goto(server.url, { waitUntil: 'load' });
        await settle(p, 0);
        return p;
      };
      const edit = async (p, value) => {
        await p.bringToFront();
        const before = await shown(p);
        const saved = await p.$eval('#saved', (e) => Number(e.dataset.revision || 0));
        await retype(p, '#field-stemHeight', value);
        await settle(p, before);
        return saved;
      };
      const savedAfter = (p, r) => p.waitForFunction((n) => Number(document.getElementById('saved').dataset.revision) > n, {}, r);
      const state = (p, s) => p.waitForFunction((x) => document.getElementById('saved').dataset.state === x, {}, s);
      const a = await open();
      await savedAfter(a, await edit(a, '2700'));
      const b = await open();
      assert.equal(await b.$eval('#field-stemHeight', (f) => f.value), '2700');
      await savedAfter(b, await edit(b, '2650'));
      await a.bringToFront();
      await state(a, 'conflict');
      await edit(a, '2600');
      await state(a, 'kept-apart');
      assert.equal(await a.$eval('#design-name', (n) => n.textContent), '設計（このタブ）');
      // Both are kept: the other tab's under the name, this tab's under the new one.
      await b.bringToFront();
      await b.reload({ waitUntil: 'load' });
      await settle(b, 0);
      assert.equal(await b.$eval('#field-stemHeight', (f) => f.value), '2650');
      await b.click('#designs summary');
      await b.waitForFunction(() => document.querySelectorAll('#design-list li').length === 2);
      assert.deepEqual(await b.$$eval('#design-list li', (l) => l.map((li) => li.dataset.name)), ['設計', '設計（このタブ）']);
      await a.bringToFront();
      await a.reload({ waitUntil: 'load' });
      await settle(a, 0);
      assert.equal(await a.$eval('#field-stemHeight', (f) => f.value), '2600');
      // Edits that are kept close the tab without a question.
      const closed = { asked: false };
      b.on('dialog', async (d) => { closed.asked = true; await d.accept(); });
      await b.close({ runBeforeUnload: true });
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(closed.asked, false);
      // No room for a copy: the tab says so and asks before it closes.
      const c = await open();
      await c.click('#designs summary');
      await c.waitForSelector('#design-list li[data-name="設計"] .open');
      let before = await shown(c);
      await c.click('#design-list li[data-name="設計"] .open');
      await settle(c, before);
      await a.bringToFront();
      await a.click('#designs summary');
      await a.waitForSelector('#design-list li[data-name="設計"] .open');
      before = await shown(a);
      await a.click('#design-list li[data-name="設計"] .open');
      await settle(a, before);
      await a.evaluate(() => { window.noRoom = true; });
      await savedAfter(c, await edit(c, '2550'));
      await a.bringToFront();
      await state(a, 'conflict');
      await edit(a, '2500');
      await state(a, 'error');
      assert.ok((await a.$eval('#saved', (e) => e.textContent)).includes('QuotaExceededError'));
      const asked = new Promise((resolve) => a.once('dialog', async (d) => {
        resolve(d.type());
        await d.dismiss();
      }));
      await a.close({ runBeforeUnload: true });
      assert.equal(await asked, 'beforeunload');
      assert.equal(a.isClosed(), false);
      assert.equal(await a.$eval('#field-stemHeight', (f) => f.value), '2500');
    } finally {
      await context.close();
    }
  });
});
