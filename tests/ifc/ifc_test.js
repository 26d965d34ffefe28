// The IFC model of a wall read back by web-ifc, the way a BIM viewer reads
// it, in both schemas: the spatial structure, every bar against the tables
// of `twall quantities` and its bar type, the concrete's volume, and the
// meshes of the bars against the meshes of the concrete; then the
// identifiers of two folders of one design, a road of three walls, and
// every file read once more by @ifc-lite/parser.
//
//   node ifc_test.js --twall TWALL --work DIR [--seeds A:B] [--largest]
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const W = require('web-ifc');

const root = path.resolve(__dirname, '..', '..');
const args = process.argv.slice(2);
const opt = (name, otherwise) => {
  const i = args.indexOf(name);
  return i < 0 ? otherwise : args[i + 1];
};
const twall = opt('--twall');
const work = opt('--work');
const [seedFrom, seedTo] = opt('--seeds', '0:40').split(':').map(Number);

const MAIN = new Set(['W1', 'W2', 'W5', 'F1', 'F2', 'F3']);
const TIES = new Set(['S1', 'S2', 'S3']);
const TOLERANCE = 0.5;  // mm, for the meshes' floats

let failures = 0;
function fail(wall, what) {
  failures++;
  console.log(`FAIL ${wall}: ${what}`);
}

function run(argv) {
  const r = spawnSync(twall, argv, { encoding: 'buffer', maxBuffer: 1 << 30 });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}

const value = (v) => (v === null || v === undefined ? null : v.value !== undefined ? v.value : v._representationValue);
const refs = (list) => (list || []).map((h) => h.value);

// The four corners' box of every product's mesh, back in the model's own
// frame: web-ifc hands meshes over in metres with y up.
function meshes(api, id) {
  const byProduct = new Map();
  api.StreamAllMeshes(id, (mesh) => {
    const boxes = byProduct.get(mesh.expressID) || { vertices: [], triangles: [] };
    const g = mesh.geometries;
    for (let i = 0; i < g.size(); i++) {
      const placed = g.get(i);
      const geo = api.GetGeometry(id, placed.geometryExpressID);
      const v = api.GetVertexArray(geo.GetVertexData(), geo.GetVertexDataSize());
      const ix = api.GetIndexArray(geo.GetIndexData(), geo.GetIndexDataSize());
      const m = placed.flatTransformation;
      const base = boxes.vertices.length;
      for (let k = 0; k < v.length; k += 6) {
        const x = v[k], y = v[k + 1], z = v[k + 2];
        const wx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const wy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const wz = m[2] * x + m[6] * y + m[10] * z + m[14];
        boxes.vertices.push([wx * 1000, -wz * 1000, wy * 1000]);
      }
      for (let k = 0; k < ix.length; k += 3) boxes.triangles.push([base + ix[k], base + ix[k + 1], base + ix[k + 2]]);
      geo.delete();
    }
    byProduct.set(mesh.expressID, boxes);
  });
  return byProduct;
}

function box(vertices) {
  const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
  for (const p of vertices) for (let a = 0; a < 3; a++) { lo[a] = Math.min(lo[a], p[a]); hi[a] = Math.max(hi[a], p[a]); }
  return { lo, hi };
}

// m3 of a closed mesh in mm.
function volume(mesh) {
  let six = 0;
  for (const [a, b, c] of mesh.triangles) {
    const p = mesh.vertices[a], q = mesh.vertices[b], r = mesh.vertices[c];
    six += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) + p[2] * (q[0] * r[1] - q[1] * r[0]);
  }
  return Math.abs(six) / 6 / 1e9;
}

// Across the wall and up it a bar keeps inside the section. Along the wall
// the concrete goes on past the strip's two cuts, and a bar laid near a cut
// (a hoop, a bar one diameter off its pitch) may cross it into the next
// metre's concrete.
const inside = (p, b) => [0, 2].every((a) => p[a] >= b.lo[a] - TOLERANCE && p[a] <= b.hi[a] + TOLERANCE);

function checkWall(api, name, dir, schema) {
  const file = path.join(dir, 'model.ifc');
  fs.rmSync(file, { force: true });
  const made = run(['ifc', dir, '-o', file, '--schema', schema]);
  const q = run(['quantities', dir, '--format', 'json']);
  if (made.status !== 0) {
    // A refused design gets no model, as it gets no tables.
    if (q.status !== made.status) fail(name, `ifc ended ${made.status}, quantities ${q.status}`);
    if (fs.existsSync(file)) fail(name, 'a refused design left a model');
    return 'refused';
  }
  // The same design gives the same file, on standard output too.
  const again = run(['ifc', dir, '-o', '-', '--schema', schema]);
  if (again.status !== 0 || !again.stdout.equals(fs.readFileSync(file))) fail(name, 'ifc -o - differs from the file');
  if (q.status !== 0) return fail(name, `quantities ended ${q.status}`);
  const tables = JSON.parse(q.stdout.toString());
  const bytes = fs.readFileSync(file);
  readByIfcLite(name, bytes, schema);
  const id = api.OpenModel(new Uint8Array(bytes));
  try {
    if (api.GetModelSchema(id) !== schema) fail(name, `schema ${api.GetModelSchema(id)}`);
    const all = (type) => { const v = api.GetLineIDsWithType(id, type); const out = []; for (let i = 0; i < v.size(); i++) out.push(v.get(i)); return out; };
    const line = (n) => api.GetLine(id, n);

    // project → site → wall, the wall holds the stem and the footing, and
    // they have the bars as their parts. IFC4 has no facility: there the
    // wall is a part of the site.
    const projects = all(W.IFCPROJECT);
    if (projects.length !== 1) return fail(name, `${projects.length} projects`);
    const aggregates = all(W.IFCRELAGGREGATES).map(line);
    const childrenOf = (n) => aggregates.filter((r) => r.RelatingObject.value === n).flatMap((r) => refs(r.RelatedObjects));
    const sites = childrenOf(projects[0]);
    if (sites.length !== 1 || line(sites[0]).type !== W.IFCSITE) return fail(name, 'the project holds no one site');
    const facilities = childrenOf(sites[0]);
    const wallType = schema === 'IFC4' ? W.IFCSITE : W.IFCFACILITY;
    if (facilities.length !== 1 || line(facilities[0]).type !== wallType) return fail(name, 'the site holds no one wall');
    const contained = all(W.IFCRELCONTAINEDINSPATIALSTRUCTURE).map(line)
      .filter((r) => r.RelatingStructure.value === facilities[0]).flatMap((r) => refs(r.RelatedElements));
    const stems = all(W.IFCWALL), footings = all(W.IFCFOOTING), bars = all(W.IFCREINFORCINGBAR);
    if (stems.length !== 1 || footings.length !== 1) return fail(name, 'not one stem and one footing');
    const stemLine = line(stems[0]);
    const retaining = schema === 'IFC4'
      ? value(stemLine.PredefinedType) === 'USERDEFINED' && value(stemLine.ObjectType) === 'RETAININGWALL'
      : value(stemLine.PredefinedType) === 'RETAININGWALL';
    if (!retaining) fail(name, 'the stem is no retaining wall');
    const held = new Set(contained);
    for (const n of [stems[0], footings[0]]) if (!held.has(n)) fail(name, `#${n} is in no spatial structure`);
    for (const host of [stems[0], footings[0]]) for (const n of childrenOf(host)) held.add(n);
    for (const n of bars) if (!held.has(n)) fail(name, `bar #${n} is part of neither the stem nor the footing`);
    const stemParts = new Set(childrenOf(stems[0]));
    for (const n of bars) {
      const mark = value(line(n).Name);
      if (stemParts.has(n) !== (mark[0] === 'W' || mark === 'S1')) fail(name, `${mark} #${n} is part of the wrong element`);
    }
    // Every bar of a mark is of the mark's bar type, which carries its form
    // and legs as the fabrication table lists them.
    const typeOf = new Map();
    for (const r of all(W.IFCRELDEFINESBYTYPE).map(line)) for (const n of refs(r.RelatedObjects)) typeOf.set(n, line(r.RelatingType.value));
    const told = new Set();
    for (const n of bars) {
      const t = typeOf.get(n);
      const mark = value(line(n).Name);
      if (!t || t.type !== W.IFCREINFORCINGBARTYPE || value(t.Name) !== mark) { fail(name, `${mark} #${n} has no bar type of its mark`); break; }
      const row = tables.bars[mark];
      if (told.has(mark)) continue;
      told.add(mark);
      if (value(t.BendingShapeCode) !== row.form) fail(name, `${mark}: shape code ${value(t.BendingShapeCode)}, table form ${row.form}`);
      const legs = (t.BendingParameters || []).map(value);
      const listed = [row.L1, row.L2, row.L3];
      while (listed.length > 0 && listed[listed.length - 1] === 0) listed.pop();
      if (legs.length !== listed.length || legs.some((v, i) => Math.abs(v - listed[i]) > 0.5)) fail(name, `${mark}: legs ${legs}, table ${listed}`);
    }
    const materials = all(W.IFCRELASSOCIATESMATERIAL).map(line);
    const materialOf = (n) => materials.filter((r) => refs(r.RelatedObjects).includes(n)).map((r) => value(line(r.RelatingMaterial.value).Category));
    for (const n of [stems[0], footings[0]]) if (materialOf(n)[0] !== 'concrete') fail(name, `#${n} is not of concrete`);

    // Quantities by product.
    const quantities = new Map();
    for (const r of all(W.IFCRELDEFINESBYPROPERTIES).map(line)) {
      const set = line(r.RelatingPropertyDefinition.value);
      if (set.type !== W.IFCELEMENTQUANTITY) continue;
      for (const qn of refs(set.Quantities)) {
        const qty = line(qn);
        const v = value(qty.VolumeValue) ?? value(qty.WeightValue) ?? value(qty.LengthValue);
        for (const n of refs(r.RelatedObjects)) {
          const m = quantities.get(n) || {};
          m[value(qty.Name)] = v;
          quantities.set(n, m);
        }
      }
    }
    const near = (a, b, within) => Math.abs(a - b) <= within + 1e-9;
    for (const [n, table] of [[stems[0], tables.concrete.stem.volume], [footings[0], tables.concrete.footing.volume]]) {
      if (!near(quantities.get(n).NetVolume, table, 0.0005)) fail(name, `#${n} volume ${quantities.get(n).NetVolume}, table ${table}`);
    }

    // The bars against the fabrication and the mass table.
    const byMark = new Map();
    for (const n of bars) {
      const b = line(n);
      const mark = value(b.Name);
      if (!byMark.has(mark)) byMark.set(mark, []);
      byMark.get(mark).push(b);
    }
    const byDiameter = new Map();
    let steel = 0;
    for (const [mark, row] of Object.entries(tables.bars)) {
      const list = byMark.get(mark) || [];
      if (list.length !== Math.max(row.count, 0)) fail(name, `${mark}: ${list.length} bars, table ${row.count}`);
      let mass = 0;
      for (const b of list) {
        const length = value(b.BarLength);
        if ((length === null ? 0 : Math.sign(length) * Math.round(Math.abs(length))) !== (row.length > 0 ? row.length : 0)) {
          fail(name, `${mark}: length ${length}, table ${row.length}`);
          break;
        }
        const d = Number(row.diameter.slice(1));
        if (value(b.NominalDiameter) !== (d > 0 ? d : null)) fail(name, `${mark}: diameter ${value(b.NominalDiameter)}, table ${row.diameter}`);
        if (!near(value(b.CrossSectionArea), row.unit_mass / 0.00785, 0.01)) fail(name, `${mark}: area ${value(b.CrossSectionArea)}`);
        const role = value(b.PredefinedType);
        const expected = MAIN.has(mark) ? 'MAIN' : TIES.has(mark) ? 'LIGATURE' : 'USERDEFINED';
        if (role !== expected || (role === 'USERDEFINED' && value(b.ObjectType) !== 'DISTRIBUTION')) fail(name, `${mark}: role ${role}`);
        mass += quantities.get(b.expressID).Weight;
      }
      if (!near(mass, list.length === 0 ? 0 : row.mass, 0.0005)) fail(name, `${mark}: ${mass} kg, table ${row.mass}`);
      byDiameter.set(row.diameter, (byDiameter.get(row.diameter) || 0) + mass);
      steel += mass;
    }
    for (const [d, row] of Object.entries(tables.steel)) {
      const mass = d === 'total' ? steel : byDiameter.get(d) || 0;
      if (!near(mass, row.mass, 0.0005 * Object.keys(tables.bars).length)) fail(name, `${d}: ${mass} kg, table ${row.mass}`);
    }

    // The geometry: the concrete's volume, and every bar inside it.
    const mesh = meshes(api, id);
    const stemMesh = mesh.get(stems[0]), footingMesh = mesh.get(footings[0]);
    if (!stemMesh || !footingMesh) return fail(name, 'the concrete has no mesh');
    if (!near(volume(stemMesh) + volume(footingMesh), tables.concrete.total.volume, 0.001)) fail(name, `concrete mesh ${volume(stemMesh) + volume(footingMesh)} m3`);
    const concrete = [box(stemMesh.vertices), box(footingMesh.vertices)];
    const outside = new Set();
    for (const [mark, list] of byMark) {
      for (const b of list) {
        const m = mesh.get(b.expressID);
        if (!m) {
          if (value(b.NominalDiameter) !== null) fail(name, `${mark}: #${b.expressID} has no mesh`);
          continue;
        }
        const out = m.vertices.filter((p) => !concrete.some((c) => inside(p, c)));
        if (out.length > 0) {
          outside.add(mark);
          if (process.env.IFC_TEST_VERBOSE) console.log(name, mark, JSON.stringify(out[0]), JSON.stringify(concrete));
        }
      }
    }
    return outside;
  } finally {
    api.CloseModel(id);
  }
}

// The second reader: @ifc-lite/parser reads every entity of both schemas
// and says which schema the file is of. What it says on the console while
// it reads goes into a list; only its note that the file has no buildings
// and no storeys (a wall has none) is expected.
let IfcParser = null;
const liteSchema = { IFC4X3_ADD2: 'IFC4X3', IFC4: 'IFC4' };
async function readByIfcLiteNow(name, bytes, schema) {
  const said = [];
  const keep = { log: console.log, warn: console.warn, error: console.error };
  console.log = () => {};
  console.warn = (...a) => said.push(a.join(' '));
  console.error = (...a) => said.push(a.join(' '));
  let store;
  try {
    store = await new IfcParser().parseColumnar(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  } finally {
    Object.assign(console, keep);
  }
  const lines = bytes.toString('latin1').split('\n').filter((l) => /^#\d+=/.test(l)).length;
  if (store.entityCount !== lines) fail(name, `@ifc-lite/parser read ${store.entityCount} of ${lines} entities`);
  if (store.schemaVersion !== liteSchema[schema]) fail(name, `@ifc-lite/parser took ${schema} for ${store.schemaVersion}`);
  const unexpected = said.filter((t) => !/No (storeys|buildings) found in spatial hierarchy/.test(t));
  if (unexpected.length > 0) fail(name, `@ifc-lite/parser said: ${unexpected[0]}`);
}
// Read once the other checks are done, one file at a time, as it speaks
// on the console while it reads.
const pendingLite = [];
function readByIfcLite(name, bytes, schema) { pendingLite.push([name, bytes, schema]); }

// The identifiers: two folders of one design share none, and a folder
// keeps its identifiers when its design is revised.
function guidsOf(file) {
  return new Set([...fs.readFileSync(file, 'latin1').matchAll(/^#\d+=IFC[A-Z0-9]+\('([0-9A-Za-z_$]{22})'/gm)].map((m) => m[1]));
}
function checkIdentifiers(example) {
  const a = path.join(work, 'ids', 'a'), b = path.join(work, 'ids', 'b');
  for (const d of [a, b]) {
    fs.rmSync(d, { recursive: true, force: true });
    fs.mkdirSync(d, { recursive: true });
    for (const f of ['tempoT.dat', 'GasouT.dat']) fs.copyFileSync(path.join(example, f), path.join(d, f));
  }
  for (const d of [a, b]) run(['ifc', d]);
  const ga = guidsOf(path.join(a, 'Twall.ifc')), gb = guidsOf(path.join(b, 'Twall.ifc'));
  const shared = [...ga].filter((g) => gb.has(g));
  if (shared.length > 0) fail('identifiers', `two folders of one design share ${shared.length} identifiers`);
  // The stem 100 mm higher: the same objects, the same identifiers.
  const design = fs.readFileSync(path.join(a, 'tempoT.dat'), 'latin1').split('\n');
  design[1] = design[1].replace(/^\s*([-\d.]+)/, (m, h) => String(Number(h) + 100));
  fs.writeFileSync(path.join(a, 'tempoT.dat'), design.join('\n'), 'latin1');
  run(['ifc', a, '-o', path.join(a, 'revised.ifc')]);
  if (fs.readFileSync(path.join(a, 'revised.ifc')).equals(fs.readFileSync(path.join(a, 'Twall.ifc')))) fail('identifiers', 'the revised design gave the same file');
  const revised = guidsOf(path.join(a, 'revised.ifc'));
  const lost = [...ga].filter((g) => !revised.has(g));
  if (lost.length > 0) fail('identifiers', `the revised design lost ${lost.length} of ${ga.size} identifiers`);
  console.log(`identifiers: ${ga.size} per wall, none shared by two folders, ${ga.size - lost.length} kept by a revised design`);
}

// A road: three walls of a lengths file in one model, each a wall over its
// length, one after the other, or at the station its line gives.
function checkRoad(api, walls, schema) {
  const dir = path.join(work, 'road');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lengths = path.join(dir, 'lengths.csv');
  fs.writeFileSync(lengths, `wall,length_m,station_m\n${walls[0]},12.5,\n${walls[1]},0.5,\n${walls[2]},7.25,100\n`);
  const file = path.join(dir, 'road.ifc');
  const made = run(['ifc', walls[2], walls[0], walls[1], '--length', lengths, '-o', file, '--schema', schema]);
  if (made.status !== 0) return fail('road', `ifc ended ${made.status}: ${made.stderr}`);
  const bytes = fs.readFileSync(file);
  readByIfcLite('road', bytes, schema);
  const id = api.OpenModel(new Uint8Array(bytes));
  try {
    const all = (type) => { const v = api.GetLineIDsWithType(id, type); const out = []; for (let i = 0; i < v.size(); i++) out.push(v.get(i)); return out; };
    const line = (n) => api.GetLine(id, n);
    const wallType = schema === 'IFC4' ? W.IFCSITE : W.IFCFACILITY;
    const aggregates = all(W.IFCRELAGGREGATES).map(line);
    const childrenOf = (n) => aggregates.filter((r) => r.RelatingObject.value === n).flatMap((r) => refs(r.RelatedObjects));
    const site = childrenOf(all(W.IFCPROJECT)[0])[0];
    const parts = childrenOf(site);
    if (parts.length !== 3 || parts.some((n) => line(n).type !== wallType)) return fail('road', `the site holds ${parts.length} walls`);
    // Each wall starts where the lengths file puts it: in the file's order.
    const starts = parts.map((n) => {
      const place = line(line(n).ObjectPlacement.value);
      return line(line(place.RelativePlacement.value).Location.value).Coordinates.map(value)[1];
    });
    if (JSON.stringify(starts) !== JSON.stringify([0, 12500, 100000])) fail('road', `walls start at ${starts}`);
    const volumes = all(W.IFCQUANTITYVOLUME).map((n) => value(line(n).VolumeValue));
    const q = JSON.parse(run(['quantities', walls[0], '--format', 'json']).stdout.toString());
    if (Math.abs(volumes[0] - q.concrete.stem.volume * 12.5) > 1e-9) fail('road', `stem volume ${volumes[0]}, table ${q.concrete.stem.volume} × 12.5`);
    const guids = fs.readFileSync(file, 'latin1').match(/^#\d+=IFC[A-Z0-9]+\('([0-9A-Za-z_$]{22})'/gm);
    if (new Set(guids).size !== guids.length) fail('road', 'two objects share an identifier');
    console.log(`road (${schema}): 3 walls at ${starts.join(', ')} mm, ${guids.length} identifiers, none twice`);
  } finally {
    api.CloseModel(id);
  }
}

// The bars of a road's walls of 0.3, 0.999, 1 and 2.5 m: each wall holds
// the bars of the one-metre model that lie within its length, the bars
// across the wall whose disks end within it and the bars along it cut at
// its end, so that every disk lies inside the wall's concrete along the
// wall. What each wall should hold is read off the one-metre model's
// meshes; a bar within half a millimetre of an end may go either way.
const SHORT = [0.3, 0.999, 1, 2.5];
// The example, as the guide counts it: the bars of the table's metre less
// those that reach past the wall's ends (the first S2 hoop, drawn from the
// metre's start, reaches 21 before it), or all of them where the wall
// holds the metre moved 21 into it.
const EXAMPLE_SHORT = {
  0.3: { W1: 1, W2: 1, W3: 12, W4: 12, W5: 1, F1: 1, F2: 1, F3: 1, F4: 4, F5: 3, F6: 10, S1: 2, S2: 0, S3: 0 },
  0.999: { W1: 4, W2: 4, W3: 12, W4: 12, W5: 3, F1: 3, F2: 3, F3: 3, F4: 4, F5: 3, F6: 10, S1: 6, S2: 0, S3: 1 },
  1: { W1: 4, W2: 4, W3: 12, W4: 12, W5: 3, F1: 3, F2: 3, F3: 3, F4: 4, F5: 3, F6: 10, S1: 6, S2: 0, S3: 1 },
  2.5: { W1: 4, W2: 4, W3: 12, W4: 12, W5: 4, F1: 4, F2: 4, F3: 4, F4: 4, F5: 3, F6: 10, S1: 8, S2: 2, S3: 1 },
};
function barsOfModel(api, id) {
  const all = (type) => { const v = api.GetLineIDsWithType(id, type); const out = []; for (let i = 0; i < v.size(); i++) out.push(v.get(i)); return out; };
  const line = (n) => api.GetLine(id, n);
  const quantities = new Map();
  for (const r of all(W.IFCRELDEFINESBYPROPERTIES).map(line)) {
    const set = line(r.RelatingPropertyDefinition.value);
    if (set.type !== W.IFCELEMENTQUANTITY) continue;
    for (const qn of refs(set.Quantities)) {
      const qty = line(qn);
      for (const n of refs(r.RelatedObjects)) {
        const m = quantities.get(n) || {};
        m[value(qty.Name)] = value(qty.WeightValue) ?? value(qty.LengthValue);
        quantities.set(n, m);
      }
    }
  }
  const aggregates = all(W.IFCRELAGGREGATES).map(line);
  const childrenOf = (n) => aggregates.filter((r) => r.RelatingObject.value === n).flatMap((r) => refs(r.RelatedObjects));
  const contents = all(W.IFCRELCONTAINEDINSPATIALSTRUCTURE).map(line);
  const mesh = meshes(api, id);
  // The walls in the order of the site's parts, each with its bars.
  const site = childrenOf(all(W.IFCPROJECT)[0])[0];
  return childrenOf(site).map((wall) => {
    const hosts = contents.filter((r) => r.RelatingStructure.value === wall).flatMap((r) => refs(r.RelatedElements));
    return hosts.flatMap(childrenOf).map((n) => {
      const b = line(n);
      const m = mesh.get(n);
      const reach = m ? box(m.vertices) : null;
      return {
        mark: value(b.Name), length: value(b.BarLength), weight: (quantities.get(n) || {}).Weight,
        from: reach ? reach.lo[1] : null, to: reach ? reach.hi[1] : null,
      };
    });
  });
}
function checkShortRoad(api, walls, schema, tablesOf) {
  const dir = path.join(work, 'short');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lines = ['wall,length_m,station_m'];
  const folders = [];
  walls.forEach(([label, source], j) => SHORT.forEach((L, i) => {
    const name = `${label}_${L}`;
    fs.mkdirSync(path.join(dir, name));
    for (const f of ['tempoT.dat', 'GasouT.dat']) fs.copyFileSync(path.join(source, f), path.join(dir, name, f));
    lines.push(`${name},${L},${100 * j + 10 * i}`);
    folders.push(path.join(dir, name));
  }));
  fs.writeFileSync(path.join(dir, 'lengths.csv'), lines.join('\n') + '\n');
  const file = path.join(dir, 'road.ifc');
  const made = run(['ifc', ...folders, '--length', path.join(dir, 'lengths.csv'), '-o', file, '--schema', schema]);
  if (made.status !== 0) return fail('short walls', `ifc ended ${made.status}: ${made.stderr}`);
  const road = api.OpenModel(new Uint8Array(fs.readFileSync(file)));
  let roadWalls;
  try { roadWalls = barsOfModel(api, road); } finally { api.CloseModel(road); }
  if (roadWalls.length !== folders.length) return fail('short walls', `the road holds ${roadWalls.length} walls`);
  const held = [];
  walls.forEach(([label, source], j) => {
    const strip = path.join(dir, `${label}.ifc`);
    run(['ifc', source, '-o', strip, '--schema', schema]);
    const one = api.OpenModel(new Uint8Array(fs.readFileSync(strip)));
    let metre;
    try { metre = barsOfModel(api, one)[0]; } finally { api.CloseModel(one); }
    const table = tablesOf(source);
    SHORT.forEach((L, i) => {
      const name = `${label} ${L} m (${schema})`;
      const start = (100 * j + 10 * i) * 1000, end = start + L * 1000;
      const bars = roadWalls[SHORT.length * j + i];
      held.push(bars.length);
      const out = new Map();
      for (const b of bars) {
        if (b.from !== null && (b.from < start - TOLERANCE || b.to > end + TOLERANCE) && !out.has(b.mark)) out.set(b.mark, b);
      }
      for (const [mark, b] of out) fail(name, `${mark} reaches out of the concrete, ${b.from - start} to ${b.to - start} mm`);
      // A wall long enough to hold the whole metre has the metre's bars
      // moved into it by as much as any reached before its start.
      const reaching = metre.filter((b) => b.from !== null);
      const lo = Math.min(0, ...reaching.map((b) => b.from));
      const hi = Math.max(0, ...reaching.map((b) => b.to));
      const shift = L >= 1 && lo < 0 && hi - lo <= L * 1000 ? -lo : 0;
      const counts = {};
      for (const mark of Object.keys(table.bars)) {
        const along = !MAIN.has(mark) && !TIES.has(mark);
        const ours = bars.filter((b) => b.mark === mark);
        counts[mark] = ours.length;
        const within = (b, slack) => b.from === null || (along
          ? Math.min(b.to + shift, L * 1000) - Math.max(b.from + shift, 0) > -slack
          : b.from + shift >= -slack && b.to + shift <= L * 1000 + slack);
        const most = metre.filter((b) => b.mark === mark && within(b, TOLERANCE)).length;
        const least = metre.filter((b) => b.mark === mark && within(b, -TOLERANCE)).length;
        if (ours.length < least || ours.length > most) fail(name, `${mark}: ${ours.length} bars, of the metre's ${least} to ${most}`);
        if (!along) continue;
        const row = table.bars[mark];
        const near = (a, b) => Math.abs(a - b) <= 0.0006;
        // A bar the wall's end cuts is as long as it is laid and weighs
        // that length of its diameter; the others are the tables'.
        for (const b of ours) {
          if (b.from === null) continue;
          const run = b.to - b.from;
          const atAnEnd = b.from <= start + TOLERANCE || b.to >= end - TOLERANCE;
          if (b.length === row.length) {
            if (!near(b.weight, row.bar_mass)) { fail(name, `${mark}: ${b.weight} kg, table ${row.bar_mass}`); break; }
          } else if (!atAnEnd || Math.abs(b.length - run) > TOLERANCE) {
            fail(name, `${mark}: cut length ${b.length}, laid ${run} from ${b.from - start}`);
            break;
          } else if (!near(b.weight, row.unit_mass * b.length / 1000)) {
            fail(name, `${mark}: ${b.weight} kg for ${b.length} mm`);
            break;
          }
        }
      }
      if (label === 'example') {
        const guide = EXAMPLE_SHORT[L];
        const wrong = Object.keys(guide).filter((k) => counts[k] !== guide[k]);
        if (wrong.length > 0) fail(name, `${wrong.map((k) => `${k} ${counts[k]}`).join(', ')}; the guide counts ${wrong.map((k) => guide[k]).join(', ')}`);
      }
    });
  });
  console.log(`short walls (${schema}): ${walls.length} walls of ${SHORT.join(', ')} m hold ${held.join(', ')} bars, all within their concrete`);
}

(async () => {
  const api = new W.IfcAPI();
  await api.Init();
  ({ IfcParser } = await import(require('url').pathToFileURL(path.join(process.env.NODE_PATH, '@ifc-lite', 'parser', 'dist', 'index.js')).href));
  fs.mkdirSync(work, { recursive: true });
  // The example is copied out, so that nothing is written beside the source.
  const example = path.join(work, 'example');
  fs.rmSync(example, { recursive: true, force: true });
  fs.mkdirSync(example);
  for (const f of ['tempoT.dat', 'GasouT.dat']) fs.copyFileSync(path.join(root, 'examples', 'basic', f), path.join(example, f));
  const walls = [['example', example]];
  const make = (label, extra) => {
    const dir = path.join(work, label);
    fs.rmSync(dir, { recursive: true, force: true });
    const r = spawnSync('/usr/bin/python3', [path.join(root, 'tools', 'random_wall.py'), ...extra, '--out', dir]);
    if (r.status !== 0) throw new Error(`random_wall.py ${extra.join(' ')}: ${r.stderr}`);
    walls.push([label, dir]);
  };
  for (let s = seedFrom; s < seedTo; s++) make(`seed${s}`, ['--seed', String(s)]);
  make('largest', ['--largest']);

  let refused = 0, outsideWalls = 0;
  for (const [name, dir, schema] of walls.flatMap(([n, d]) => [[n, d, 'IFC4X3_ADD2'], [`${n} (IFC4)`, d, 'IFC4']])) {
    const before = failures;
    const outcome = checkWall(api, name, dir, schema);
    if (outcome === 'refused') { refused++; continue; }
    if (!(outcome instanceof Set) || failures !== before) continue;
    if (outcome.size === 0) continue;
    // A bar out of the concrete is one the drawing itself puts there: the
    // checker must say something of the design.
    outsideWalls++;
    const findings = JSON.parse(run(['check', dir, '--format', 'json', '--lang', 'en']).stdout.toString() || '[]');
    const count = findings.filter((f) => f.severity === 'error').length;
    if (name === 'example' || count === 0) fail(name, `bars outside the concrete (${[...outcome].join(' ')}) and check finds nothing`);
    else console.log(`${name}: ${[...outcome].join(' ')} outside the concrete; check has ${count} error(s)`);
  }
  checkIdentifiers(example);
  const drawn = walls.filter(([, d]) => run(['ifc', d, '-o', '-']).status === 0).map(([, d]) => d);
  for (const schema of ['IFC4X3_ADD2', 'IFC4']) checkRoad(api, drawn.slice(0, 3), schema);
  const tablesOf = (d) => JSON.parse(run(['quantities', d, '--format', 'json']).stdout.toString());
  const shortWalls = walls.filter(([, d]) => drawn.includes(d)).slice(0, 4);
  for (const schema of ['IFC4X3_ADD2', 'IFC4']) checkShortRoad(api, shortWalls, schema, tablesOf);
  for (const [name, bytes, schema] of pendingLite) await readByIfcLiteNow(name, bytes, schema);
  const passed = 2 * walls.length - refused;
  console.log(`${walls.length} walls in two schemas: ${refused} models refused, ${outsideWalls} with bars the drawing puts outside the concrete`);
  console.log(`${failures === 0 ? passed : passed - 1} passed, ${failures === 0 ? 0 : failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
