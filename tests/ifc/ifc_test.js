// The IFC model of a wall read back by web-ifc, the way a BIM viewer reads
// it: the spatial structure, every bar against the tables of
// `twall quantities`, the concrete's volume, and the meshes of the bars
// against the meshes of the concrete.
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

function checkWall(api, name, dir) {
  const file = path.join(dir, 'model.ifc');
  fs.rmSync(file, { force: true });
  const made = run(['ifc', dir, '-o', file]);
  const q = run(['quantities', dir, '--format', 'json']);
  if (made.status !== 0) {
    // A refused design gets no model, as it gets no tables.
    if (q.status !== made.status) fail(name, `ifc ended ${made.status}, quantities ${q.status}`);
    if (fs.existsSync(file)) fail(name, 'a refused design left a model');
    return 'refused';
  }
  // The same design gives the same file, on standard output too.
  const again = run(['ifc', dir, '-o', '-']);
  if (again.status !== 0 || !again.stdout.equals(fs.readFileSync(file))) fail(name, 'ifc -o - differs from the file');
  if (q.status !== 0) return fail(name, `quantities ended ${q.status}`);
  const tables = JSON.parse(q.stdout.toString());
  const id = api.OpenModel(new Uint8Array(fs.readFileSync(file)));
  try {
    if (api.GetModelSchema(id) !== 'IFC4X3_ADD2') fail(name, `schema ${api.GetModelSchema(id)}`);
    const all = (type) => { const v = api.GetLineIDsWithType(id, type); const out = []; for (let i = 0; i < v.size(); i++) out.push(v.get(i)); return out; };
    const line = (n) => api.GetLine(id, n);

    // project → site → wall, and the wall holds the stem, the footing and the bars.
    const projects = all(W.IFCPROJECT);
    if (projects.length !== 1) return fail(name, `${projects.length} projects`);
    const aggregates = all(W.IFCRELAGGREGATES).map(line);
    const childrenOf = (n) => aggregates.filter((r) => r.RelatingObject.value === n).flatMap((r) => refs(r.RelatedObjects));
    const sites = childrenOf(projects[0]);
    if (sites.length !== 1 || line(sites[0]).type !== W.IFCSITE) return fail(name, 'the project holds no one site');
    const facilities = childrenOf(sites[0]);
    if (facilities.length !== 1 || line(facilities[0]).type !== W.IFCFACILITY) return fail(name, 'the site holds no one wall');
    const contained = all(W.IFCRELCONTAINEDINSPATIALSTRUCTURE).map(line)
      .filter((r) => r.RelatingStructure.value === facilities[0]).flatMap((r) => refs(r.RelatedElements));
    const stems = all(W.IFCWALL), footings = all(W.IFCFOOTING), bars = all(W.IFCREINFORCINGBAR);
    if (stems.length !== 1 || footings.length !== 1) return fail(name, 'not one stem and one footing');
    if (value(line(stems[0]).PredefinedType) !== 'RETAININGWALL') fail(name, 'the stem is no retaining wall');
    const held = new Set(contained);
    for (const n of [stems[0], footings[0], ...bars]) if (!held.has(n)) fail(name, `#${n} is in no spatial structure`);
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

(async () => {
  const api = new W.IfcAPI();
  await api.Init();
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
  for (const [name, dir] of walls) {
    const before = failures;
    const outcome = checkWall(api, name, dir);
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
  const passed = walls.length - refused;
  console.log(`${walls.length} walls: ${refused} refused, ${outsideWalls} with bars the drawing puts outside the concrete`);
  console.log(`${failures === 0 ? passed : passed - 1} passed, ${failures === 0 ? 0 : failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
