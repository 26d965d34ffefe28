// The editor's zip of several designs, in node (node --test): folder names
// no unzip can turn into a path outside its folder, and the zip's records
// as the format has them. tests/web/zip_check.py unpacks it with real
// readers and draws it with twall.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

// The site's module taken as the module it is, whatever package.json lies
// beside it and whether or not this node tells modules from scripts.
const source = readFileSync(new URL('../../web/zip.js', import.meta.url));
const { folderNames, safeFolderName, zipDesigns } =
  await import(`data:text/javascript;base64,${source.toString('base64')}`);

test('a design name becomes a safe folder name', () => {
  const cases = [
    ['No1', 'No1'],
    ['東側 No.1', '東側 No.1'],
    ['..', 'design'],
    ['.', 'design'],
    ['', 'design'],
    ['   ', 'design'],
    ['../../etc/passwd', '_.._etc_passwd'],
    ['a/b', 'a_b'],
    ['C:\\walls\\x', 'C__walls_x'],
    ['/abs', '_abs'],
    ['wall <1> "a"|b?*', 'wall _1_ _a__b__'],
    ['tab\there\nline', 'tab_here_line'],
    ['.hidden', 'hidden'],
    ['trailing. . ', 'trailing'],
    ['CON', 'CON_'],
    ['nul.txt', 'nul.txt_'],
    ['com1', 'com1_'],
    ['console', 'console'],
    ['ｶﾀｶﾅ', 'ｶﾀｶﾅ'],
    ['e\u0301', '\u00e9'],  // one way of writing é, whichever way it was typed
    ['x'.repeat(100), 'x'.repeat(60)],
    ['擁'.repeat(70), '擁'.repeat(60)],
    ['😀'.repeat(61), '😀'.repeat(60)],  // cut between characters, never inside one
  ];
  for (const [name, folder] of cases) assert.equal(safeFolderName(name), folder, name);
  for (const [name] of cases) {
    const folder = safeFolderName(name);
    assert.ok(!folder.includes('/') && !folder.includes('\\') && folder !== '..' && folder !== '.');
  }
});

test('no two folders alike, even where case does not count; a safe name keeps its folder', () => {
  const cases = [
    [['No1', 'no1', 'No1', 'a/b', 'a_b', '..', ''],
      ['No1', 'no1 (2)', 'No1 (3)', 'a_b (2)', 'a_b', 'design', 'design (2)']],
    // A name made safe yields to the design really called so, before or after it.
    [['..', 'design'], ['design (2)', 'design']],
    [['..', 'Design'], ['design (2)', 'Design']],
    [['CON', 'CON_'], ['CON_ (2)', 'CON_']],
    [['CON_', 'CON'], ['CON_', 'CON_ (2)']],
    [['design (2)', '..', ''], ['design (2)', 'design', 'design (3)']],
    [['e\u0301', '\u00e9'], ['\u00e9 (2)', '\u00e9']],
  ];
  for (const [names, folders] of cases) assert.deepEqual(folderNames(names), folders, names.join(' | '));
});

function records(zip) {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  const end = zip.length - 22;
  assert.equal(view.getUint32(end, true), 0x06054b50);
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  assert.equal(at + view.getUint32(end + 12, true), end);
  const out = [];
  for (let i = 0; i < count; ++i) {
    assert.equal(view.getUint32(at, true), 0x02014b50);
    const nameLength = view.getUint16(at + 28, true);
    const local = view.getUint32(at + 42, true);
    const entry = {
      flags: view.getUint16(at + 8, true),
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      size: view.getUint32(at + 24, true),
      name: new TextDecoder().decode(zip.subarray(at + 46, at + 46 + nameLength)),
    };
    assert.equal(view.getUint32(local, true), 0x04034b50);
    assert.equal(view.getUint16(local + 6, true), entry.flags);
    assert.equal(view.getUint32(local + 14, true), entry.crc);
    const dataAt = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    entry.bytes = zip.subarray(dataAt, dataAt + entry.size);
    out.push(entry);
    at += 46 + nameLength;
  }
  return out;
}

test('stored entries with UTF-8 names, one folder per design', () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const zip = zipDesigns([
    { name: '東側/No.1', files: [{ name: 'tempoT.dat', bytes: bytes('123456789') }] },
    { name: '..', files: [{ name: 'GasouT.dat', bytes: new Uint8Array([0x82, 0xa0]) }] },
  ], new Date(2026, 11, 18, 23, 59, 58));
  const entries = records(zip);
  assert.deepEqual(entries.map((e) => e.name),
    ['東側_No.1/', '東側_No.1/tempoT.dat', 'design/', 'design/GasouT.dat']);
  for (const e of entries) {
    assert.equal(e.flags, 0x0800, e.name);
    assert.equal(e.method, 0, e.name);
  }
  // The check value of CRC-32 is that of "123456789".
  assert.equal(entries[1].crc, 0xcbf43926);
  assert.deepEqual([...entries[3].bytes], [0x82, 0xa0]);
  assert.equal(entries[0].size, 0);
  // The same designs give the same bytes.
  const again = zipDesigns([
    { name: '東側/No.1', files: [{ name: 'tempoT.dat', bytes: bytes('123456789') }] },
    { name: '..', files: [{ name: 'GasouT.dat', bytes: new Uint8Array([0x82, 0xa0]) }] },
  ], new Date(2026, 11, 18, 23, 59, 58));
  assert.deepEqual(again, zip);
});
