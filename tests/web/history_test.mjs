// The editor's one history of edits, in node (node --test), on a clock of
// the test's own: which edits make one step and which make their own.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

let clock = 0;
Object.defineProperty(globalThis, 'performance', { value: { now: () => clock }, configurable: true, writable: true });

// The site's module taken as the module it is (see zip_test.mjs).
const source = readFileSync(new URL('../../web/history.js', import.meta.url));
const { EditHistory } = await import(`data:text/javascript;base64,${source.toString('base64')}`);

// The designs undo steps back through from the last edit, the last first.
function undoAll(history) {
  const seen = [];
  for (let s = history.undo(); s; s = history.undo()) seen.push(s.design);
  return seen;
}

test('keystrokes in one place close together make one step; another place or a pause, a step of its own', () => {
  const history = new EditHistory();
  clock = 5000;
  history.reset('x', 'L');
  for (const [at, design, source] of [[5100, 'a1', 'field'], [5300, 'a2', 'field'], [5400, 'b', 'text'],
    [7000, 'c', 'text']]) {
    clock = at;
    history.record(design, 'L', source);
  }
  assert.deepEqual(undoAll(history), ['b', 'a2', 'x']);
});

test('a cut starts a step of its own, in the page\'s first second too', () => {
  for (const start of [100, 5000]) {
    const history = new EditHistory();
    clock = start;
    history.reset('x', 'L');
    clock = start + 10;
    history.record('a', 'L', 'text');
    history.cut();
    clock = start + 20;
    history.record('b', 'L', 'text');
    assert.deepEqual(undoAll(history), ['a', 'x'], `from ${start} ms`);
  }
});

test('an edit after undo drops the steps that could be redone', () => {
  const history = new EditHistory();
  clock = 5000;
  history.reset('x', 'L');
  clock = 6000;
  history.record('a', 'L', 'field');
  history.undo();
  clock = 8000;
  history.record('b', 'L', 'field');
  assert.equal(history.canRedo, false);
  assert.deepEqual(undoAll(history), ['x']);
});

test('of a long file the history keeps fewer steps, the newest, about 512 MiB of them', () => {
  const history = new EditHistory();
  const MiB = 1024 * 1024;
  // Designs of 60 MiB, told apart by name; eight of them fit in 512 MiB.
  const design = (n) => ({ name: `d${n}`, length: 60 * MiB });
  clock = 100000;
  history.reset(design(0), 'L');
  for (let n = 1; n <= 12; n += 1) {
    clock += 5000;
    history.record(design(n), 'L', 'field');
  }
  assert.deepEqual(undoAll(history).map((d) => d.name), ['d11', 'd10', 'd9', 'd8', 'd7', 'd6', 'd5']);
  assert.equal(history.redo().design.name, 'd6');
});
