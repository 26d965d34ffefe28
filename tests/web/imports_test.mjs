// The page's modules (web/*.js) import one another without a cycle: a
// module that edits the files never imports the views that show them.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import test from 'node:test';

const web = new URL('../../web/', import.meta.url);

// Module -> the site's modules it imports ("./name.js", statically or not).
export function importsOf(dir) {
  const graph = new Map();
  for (const name of readdirSync(dir).filter((n) => n.endsWith('.js')).sort()) {
    const source = readFileSync(new URL(name, dir), 'utf8');
    const found = [...source.matchAll(/\b(?:import|export)\b[^'";]*?\bfrom\s*['"]\.\/([^'"]+)['"]|\bimport\s*\(?\s*['"]\.\/([^'"]+)['"]/g)]
      .map((m) => m[1] || m[2]);
    graph.set(name, [...new Set(found)]);
  }
  return graph;
}

// A cycle of the graph as its modules in order, the first again at the end;
// null when there is none.
export function cycleOf(graph) {
  const state = new Map();  // module -> 'open' while on the path, 'done' after
  const path = [];
  const visit = (m) => {
    if (state.get(m) === 'done') return null;
    if (state.get(m) === 'open') return [...path.slice(path.indexOf(m)), m];
    state.set(m, 'open');
    path.push(m);
    for (const next of graph.get(m) || []) {
      const c = visit(next);
      if (c) return c;
    }
    path.pop();
    state.set(m, 'done');
    return null;
  };
  for (const m of graph.keys()) {
    const c = visit(m);
    if (c) return c;
  }
  return null;
}

test('the cycle finder finds a cycle and only a cycle', () => {
  const cases = [
    [[['a', ['b']], ['b', ['a']]], ['a', 'b', 'a']],
    [[['a', ['b', 'c']], ['b', ['c']], ['c', ['d']], ['d', ['b']]], ['b', 'c', 'd', 'b']],
    [[['a', ['a']]], ['a', 'a']],
    [[['a', ['b', 'c']], ['b', ['c']], ['c', []]], null],
    [[['a', ['x']]], null],
  ];
  for (const [edges, cycle] of cases) assert.deepEqual(cycleOf(new Map(edges)), cycle);
});

test('the imports are read as the modules write them', () => {
  const graph = importsOf(web);
  assert.ok(graph.get('editor.js').includes('edit.js'));
  assert.ok(graph.get('worker.js').includes('twall_module.js'));
  assert.ok(graph.get('twall_module.js').includes('twall.js'));
  assert.deepEqual(graph.get('dom.js'), []);
});

test('no module of the page imports itself through others', () => {
  const cycle = cycleOf(importsOf(web));
  assert.equal(cycle, null, cycle && `a cycle of imports: ${cycle.join(' -> ')}`);
});
