// The designs the editor keeps in the browser: a reload restores them,
// designs kept by name, and a browser that cannot store.
//
//   node tests/web/editor_keeping_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  EXAMPLE, exampleDesign, sameBytes, settle, shown, setFile, retype, designText, suite,
} = require('./editor_page');

suite(async (t) => {
  const { o, work, downloads, server } = t;

  await t.step('the files are kept in the browser: a reload restores them and says so', async () => {
    const page = await t.open();
    const before = await shown(page);
    await retype(page, '#field-stemHeight', '3100');
    await settle(page, before);
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'saved');
    const design = await designText(page);
    // A layer file whose bytes its reader does not take is kept as it is.
    const odd = path.join(work, 'odd-layers.dat');
    fs.writeFileSync(odd, Buffer.from('9\r\nnot a layer \x81\x7f\xff\r\n', 'latin1'));
    const b2 = await shown(page);
    await setFile(page, '#open-layers', odd);
    await settle(page, b2);
    await new Promise((r) => setTimeout(r, 300));
    await page.reload({ waitUntil: 'load' });
    await settle(page, 0);
    assert.equal(await designText(page), design);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
    assert.equal(await page.$eval('#saved', (s) => s.dataset.state), 'restored');
    assert.ok((await page.$eval('#saved', (s) => s.textContent)).length > 0);
    sameBytes((await downloads.take(page, '[data-download="layers"]')).bytes, fs.readFileSync(odd), 'GasouT.dat');
    const b3 = await shown(page);
    await setFile(page, '#open-layers', path.join(EXAMPLE, 'GasouT.dat'));
    await settle(page, b3);
  });

  await t.step('the scale of the sheet is kept with the design: a reload draws it at 1:100 again', async () => {
    const page = await t.open();
    const title = () => page.$$eval('#sheet-svg text', (ts) => ts.map((x) => x.textContent.replace(/\s/g, ''))
      .find((x) => x.startsWith('断面図')));
    const before = await shown(page);
    await page.select('#sheet-scale', '1:100');
    await settle(page, before);
    await page.waitForFunction(() => [...document.querySelectorAll('#sheet-svg text')]
      .some((x) => x.textContent.replace(/\s/g, '') === '断面図S=1;100'));
    // The choice goes with the next save of the files.
    const edited = await shown(page);
    await retype(page, '#field-stemHeight', '2900');
    await settle(page, edited);
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'saved');
    await new Promise((r) => setTimeout(r, 300));
    await page.reload({ waitUntil: 'load' });
    await settle(page, 0);
    assert.equal(await page.$eval('#sheet-scale', (s) => s.value), '1:100');
    await page.waitForFunction(() => [...document.querySelectorAll('#sheet-svg text')]
      .some((x) => x.textContent.replace(/\s/g, '') === '断面図S=1;100'));
    assert.equal(await title(), '断面図S=1;100');
    const back = await shown(page);
    await page.select('#sheet-scale', '1:50');
    await settle(page, back);
    const again = await shown(page);
    await retype(page, '#field-stemHeight', '2800');
    await settle(page, again);
    await page.waitForFunction(() => [...document.querySelectorAll('#sheet-svg text')]
      .some((x) => x.textContent.replace(/\s/g, '') === '断面図S=1;50'));
  });

  await t.step('designs kept by name: a new one, the list, rename, open, delete; the example only after asking', async () => {
    const page = await t.open();
    // A design kept 3100 high, too high for its footing.
    const edited = await shown(page);
    await retype(page, '#field-stemHeight', '3100');
    await settle(page, edited);
    await page.waitForFunction(() => Number(document.getElementById('saved').dataset.revision) > 0);
    const answer = async (ok, value = null) => {
      await page.waitForSelector('#ask[open]');
      if (value !== null) {
        await page.$eval('#ask-input', (i) => { i.value = ''; });
        await page.type('#ask-input', value);
      }
      await page.click(ok ? '#ask-ok' : '#ask-cancel');
      await page.waitForFunction(() => !document.getElementById('ask').open);
    };
    const names = () => page.$$eval('#design-list li', (l) => l.map((li) => li.dataset.name));
    const first = await page.$eval('#design-name', (n) => n.textContent);
    await page.click('#designs summary');
    await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 1);
    // "Back to the example" asks first; cancelled, nothing changes.
    await page.click('#design-example');
    await answer(false);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
    // A new design under a name taken is refused, as a rename is.
    await page.click('#design-new');
    await answer(true, first);
    await page.waitForFunction(() => document.getElementById('saved').dataset.state === 'error');
    assert.equal(await page.$eval('#saved', (s) => s.textContent), `「${first}」という設計はもうあります。`);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
    let before = await shown(page);
    await page.click('#design-new');
    await answer(true, 'wall B');
    await settle(page, before);
    await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 2);
    assert.equal(await page.$eval('#design-name', (n) => n.textContent), 'wall B');
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2800');
    before = await shown(page);
    await retype(page, '#field-stemHeight', '2700');
    await settle(page, before);
    await page.click('#design-list li[data-name="wall B"] .rename');
    await answer(true, 'wall 2');
    await page.waitForFunction(() => document.querySelector('#design-list li[data-name="wall 2"]'));
    assert.deepEqual((await names()).sort(), [first, 'wall 2'].sort());
    // All kept designs as one zip of folders, which the program draws as a project.
    const zip = await downloads.take(page, '#design-zip');
    assert.equal(zip.name, 'designs.zip');
    const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'twall-zip-'));
    fs.writeFileSync(path.join(unpacked, 'designs.zip'), zip.bytes);
    assert.equal(childProcess.spawnSync('unzip', ['-q', 'designs.zip'], { cwd: unpacked }).status, 0);
    fs.rmSync(path.join(unpacked, 'designs.zip'));
    assert.deepEqual(fs.readdirSync(unpacked).sort(), [first, 'wall 2'].sort());
    const wallTwo = fs.readFileSync(path.join(unpacked, 'wall 2', 'tempoT.dat'), 'latin1');
    assert.ok(wallTwo.split(/\r?\n/)[1].startsWith('2700,'), wallTwo.slice(0, 40));
    const project = childProcess.spawnSync(o.twall, ['draw', path.join(unpacked, first),
      path.join(unpacked, 'wall 2')]);
    // The first design is 3100 high on 500 of footing: refused, and said so by its folder.
    assert.equal(project.status, 1, String(project.stderr));
    assert.ok(String(project.stderr).startsWith(`${path.join(unpacked, first)}: 高さの制限を超えています。`),
      String(project.stderr));
    assert.ok(fs.existsSync(path.join(unpacked, 'wall 2', 'Twall.dxf')));
    fs.rmSync(unpacked, { recursive: true, force: true });
    before = await shown(page);
    await page.click(`#design-list li[data-name="${first}"] .open`);
    await settle(page, before);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '3100');
    before = await shown(page);
    await page.click('#design-list li[data-name="wall 2"] .open');
    await settle(page, before);
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2700');
    await page.click(`#design-list li[data-name="${first}"] .delete`);
    await answer(true);
    await page.waitForFunction(() => document.querySelectorAll('#design-list li').length === 1);
    assert.deepEqual(await names(), ['wall 2']);
    // Confirmed, the example replaces the files; undo brings them back.
    before = await shown(page);
    await page.click('#design-example');
    await answer(true);
    await settle(page, before);
    sameBytes((await downloads.take(page, '[data-download="design"]')).bytes, exampleDesign, 'tempoT.dat');
    await page.click('#undo');
    assert.equal(await page.$eval('#field-stemHeight', (f) => f.value), '2700');
    await page.click('#redo');
    await page.click('#designs summary');
  });

  await t.step('when the browser cannot store, the page says so and goes on; the language follows the browser and the choice is kept', async () => {
    const context = await t.context();
    try {
      const p = await context.newPage();
      await p.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['en-US', 'en'] });
        Object.defineProperty(Navigator.prototype, 'language', { get: () => 'en-US' });
        if (sessionStorage.getItem('no-storage') === 'yes') {
          IDBFactory.prototype.open = () => { throw new DOMException('refused', 'QuotaExceededError'); };
        }
      });
      await p.goto(server.url, { waitUntil: 'load' });
      await settle(p, 0);
      assert.equal(await p.evaluate(() => document.documentElement.lang), 'en');
      assert.equal(await p.$eval('label[for="field-stemHeight"]', (l) => l.textContent), 'stem height (mm)');
      await p.click('#lang');
      await p.evaluate(() => sessionStorage.setItem('no-storage', 'yes'));
      await p.reload({ waitUntil: 'load' });
      await settle(p, 0);
      assert.equal(await p.evaluate(() => document.documentElement.lang), 'ja');
      assert.equal(await p.$eval('#saved', (s) => s.dataset.state), 'error');
      assert.ok((await p.$eval('#saved', (s) => s.textContent)).includes('QuotaExceededError'));
      const before = await shown(p);
      await retype(p, '#field-stemHeight', '3000');
      await settle(p, before);
      assert.ok(await p.$('#sheet svg'));
      // Files the browser does not keep are replaced only after asking.
      await p.$eval('#design-new', (b) => b.click());
      await p.waitForSelector('#ask[open]');
      assert.ok((await p.$eval('#ask-text', (t) => t.textContent)).includes('保存されていません'));
      await p.click('#ask-cancel');
      await p.waitForFunction(() => !document.getElementById('ask').open);
      assert.equal(await p.$eval('#field-stemHeight', (f) => f.value), '3000');
    } finally {
      await context.close();
    }
  });
});
