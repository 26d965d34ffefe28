// The design editor as a site: the headers it is served with, the editor
// with no server after one visit, and an updated site replacing the offline
// copy.
//
//   node tests/web/editor_offline_test.js --site DIR --twall PATH
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {
  ROOT, settle, shown, retype, suite,
} = require('./editor_page');
const { serve, POLICY } = require('./static_server');

suite(async (t) => {
  const { o, work, server, browser } = t;

  await t.step('the server sends the policy with frame-ancestors, nosniff and the wasm type', async () => {
    const headersOf = async (file) => (await fetch(server.url + file)).headers;
    for (const file of ['', 'editor.js', 'twall.wasm']) {
      const h = await headersOf(file);
      assert.ok(/frame-ancestors 'none'/.test(h.get('content-security-policy')), file);
      assert.equal(h.get('x-content-type-options'), 'nosniff', file);
    }
    assert.equal((await headersOf('twall.wasm')).get('content-type'), 'application/wasm');
    // The sample configuration sends the same policy.
    const conf = fs.readFileSync(path.join(ROOT, 'web', 'hosting', 'nginx.conf'), 'utf8');
    assert.ok(conf.includes(`"${POLICY}"`));
    assert.ok(/X-Content-Type-Options "nosniff"/.test(conf) && /application\/wasm\s+wasm;/.test(conf));
  });

  await t.step('after one visit the editor opens and works with no server, reload and the 3D view included', async () => {
    const own = await serve(o.site);
    const p = await browser.newPage();
    try {
      await p.goto(own.url, { waitUntil: 'load' });
      await settle(p, 0);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await own.close();
      await p.reload({ waitUntil: 'load' });
      await settle(p, 0);
      assert.ok(await p.$('#sheet svg'));
      const before = await shown(p);
      await retype(p, '#field-stemHeight', '3000');
      await settle(p, before);
      assert.equal(await p.$eval('#status', (s) => s.dataset.state), 'drawn');
      assert.equal((await p.$eval('#design-text', (t) => t.value)).split('\n')[1], '3000,500');
      // The 3D view, never opened online, and its library.
      await p.click('#model-open');
      await p.waitForFunction(() => document.getElementById('model-view').dataset.state === 'shown', { timeout: 120000 });
      assert.ok(Number(await p.$eval('#model-view', (v) => v.dataset.bars)) > 0);
    } finally {
      await p.close();
    }
  });

  await t.step('a site updated replaces the offline copy', async () => {
    // A copy of the site, and the same with one file changed as a new
    // build would make it: the service worker under another name.
    const copy = fs.mkdtempSync(path.join(work, 'site-'));
    fs.cpSync(o.site, copy, { recursive: true });
    const own = await serve(copy);
    const p = await browser.newPage();
    try {
      await p.goto(own.url, { waitUntil: 'load' });
      await settle(p, 0);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      const first = await p.evaluate(() => caches.keys());
      assert.equal(first.length, 1);
      fs.appendFileSync(path.join(copy, 'style.css'), '\n.updated-site { color: inherit; }\n');
      const sw = path.join(copy, 'service_worker.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/^const VERSION = '([^']*)';/m, "const VERSION = '$1-next';"));
      await p.reload({ waitUntil: 'load' });
      await p.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), { timeout: 30000, polling: 100 }, first[0]);
      await p.reload({ waitUntil: 'load' });
      await settle(p, 0);
      assert.ok(await p.evaluate(() => Array.from(document.styleSheets).some((sheet) =>
        Array.from(sheet.cssRules || []).some((r) => r.selectorText === '.updated-site'))));
    } finally {
      await p.close();
      await own.close();
    }
  });
});
