// The editor's long files, in node (node --test): which file the text view
// shows whole and which by its first lines, and how many of them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

// The site's module taken as the module it is (see zip_test.mjs).
const source = readFileSync(new URL('../../web/long_file.js', import.meta.url));
const { isLong, windowOf } = await import(`data:text/javascript;base64,${source.toString('base64')}`);

const KiB = 1024;
// Lines of "0" and CR LF, as many bytes as asked.
const lines = (n) => Buffer.alloc(n, '0\r\n');

test('a file of 256 KiB is shown whole, one byte more by its first lines', () => {
  const whole = lines(256 * KiB);
  assert.equal(isLong(whole), false);
  assert.equal(windowOf(whole).length, 256 * KiB);
  const long = lines(256 * KiB + 1);
  assert.equal(isLong(long), true);
  // The line ends stand at 2, 5, 8, …: the last within 16 KiB at 16382.
  assert.equal(windowOf(long).length, 16383);
  assert.equal(windowOf(long).at(-1), 10);
});

test('a long file of one line is shown by its first 16 KiB', () => {
  assert.equal(windowOf(Buffer.alloc(300 * KiB, 'a')).length, 16 * KiB);
});
