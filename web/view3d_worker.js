// The 3D view's worker: it runs the program's model of the wall over the two
// files and draws it with three.js into the view's canvas, which the page
// has handed over, so that neither making the meshes nor drawing them (nor
// a software renderer's wait for a frame) ever holds up the page's thread.
// The page forwards the pointer's drags, the wheel and the clicks; the
// worker answers a click with the bar under it. The model (where every bar
// lies, its centre line, the concrete) is the program's; this file only
// sweeps a circle along each centre line and turns the model's axes into
// the view's.
//
// The model's axes: x across the wall, y along it, z up, in millimetres.
// The view's: x across, y up, z towards the viewer, in metres.

import { loadTwall, ModelPart, call, modelBytesOf, scaleNumber } from './twall_module.js';
import { Model } from './protocol.js';

const ready = loadTwall();

// Faces around a bar; fewer when a design has so many bars that the view
// would pass its budget of triangles.
const SIDES = 8;
const MIN_SIDES = 3;
const TRIANGLE_BUDGET = 4e6;
// Bars drawn at most; past it each mark shows an even share of its bars.
const MAX_BARS = 50000;

// One colour per mark.
const COLOURS = {
  W1: 0xd62728, W2: 0x1f77b4, W3: 0xff7f0e, W4: 0x2ca02c, W5: 0x9467bd,
  F1: 0x8c564b, F2: 0xe377c2, F3: 0x17becf, F4: 0xbcbd22, F5: 0x7f7f7f,
  F6: 0x393b79, S1: 0xad494a, S2: 0x637939, S3: 0xd6616b,
};

const utf8 = new TextDecoder('utf-8');

const toView = (x, y, z) => [x / 1000, z / 1000, -y / 1000];

const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
function unit(a) {
  const l = Math.hypot(a[0], a[1], a[2]);
  return l > 0 ? [a[0] / l, a[1] / l, a[2] / l] : null;
}

// A tube of "radius" along the polyline, a ring of "sides" vertices at each
// point, the rings carried along the line so that they do not twist.
function tube(points, radius, sides) {
  const p = [];
  for (const q of points) {
    if (!p.length || Math.hypot(...sub(q, p[p.length - 1])) > 1e-9) p.push(q);
  }
  if (p.length < 2) return null;
  const dirs = [];
  for (let i = 0; i + 1 < p.length; i += 1) dirs.push(unit(sub(p[i + 1], p[i])));
  const tangents = p.map((_, i) => {
    if (i === 0) return dirs[0];
    if (i === p.length - 1) return dirs[dirs.length - 1];
    return unit([dirs[i - 1][0] + dirs[i][0], dirs[i - 1][1] + dirs[i][1], dirs[i - 1][2] + dirs[i][2]]) || dirs[i];
  });
  const t0 = tangents[0];
  let u = unit(cross(t0, Math.abs(t0[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0]));
  const position = new Float32Array(p.length * sides * 3);
  const normal = new Float32Array(p.length * sides * 3);
  for (let i = 0; i < p.length; i += 1) {
    const t = tangents[i];
    u = unit(sub(u, t.map((c) => c * dot(u, t)))) || unit(cross(t, [0, 0, 1])) || [1, 0, 0];
    const v = cross(t, u);
    for (let k = 0; k < sides; k += 1) {
      const a = (2 * Math.PI * k) / sides;
      const n = [Math.cos(a) * u[0] + Math.sin(a) * v[0], Math.cos(a) * u[1] + Math.sin(a) * v[1],
        Math.cos(a) * u[2] + Math.sin(a) * v[2]];
      const at = (i * sides + k) * 3;
      for (let c = 0; c < 3; c += 1) {
        position[at + c] = p[i][c] + radius * n[c];
        normal[at + c] = n[c];
      }
    }
  }
  const index = new Uint32Array((p.length - 1) * sides * 6);
  let w = 0;
  for (let i = 0; i + 1 < p.length; i += 1) {
    for (let k = 0; k < sides; k += 1) {
      const a = i * sides + k;
      const b = i * sides + ((k + 1) % sides);
      const c = a + sides;
      const d = b + sides;
      index.set([a, c, b, b, c, d], w);
      w += 6;
    }
  }
  return { position, normal, index };
}

// The model's buffers: per mark a tube and one instance matrix per bar
// drawn; the concrete's two blocks as corners.
function build(json, places) {
  const model = JSON.parse(json);
  const floats = new Float32Array(places.buffer, places.byteOffset, places.byteLength / 4);
  const total = model.marks.reduce((n, m) => n + m.count, 0);
  const share = total > MAX_BARS ? MAX_BARS / total : 1;
  let segments = 0;
  for (const m of model.marks) segments += Math.ceil(m.count * share) * Math.max(m.centreLine.length / 3 - 1, 0);
  const sides = Math.max(MIN_SIDES, Math.min(SIDES, Math.floor(TRIANGLE_BUDGET / (2 * Math.max(segments, 1)))));
  const marks = [];
  let at = 0;
  for (const m of model.marks) {
    const first = at;
    at += m.count * 3;
    if (m.count === 0) continue;
    const line = [];
    for (let i = 0; i + 2 < m.centreLine.length; i += 3) {
      line.push(toView(m.centreLine[i], m.centreLine[i + 1], m.centreLine[i + 2]));
    }
    const shape = tube(line, m.diameter / 2000, sides);
    if (!shape) continue;
    const drawn = Math.min(m.count, Math.ceil(m.count * share));
    const matrices = new Float32Array(drawn * 16);
    for (let j = 0; j < drawn; j += 1) {
      // An even spread over the mark's bars when not all are drawn.
      const bar = drawn === m.count ? j : Math.floor((j * m.count) / drawn);
      const o = first + bar * 3;
      const [x, y, z] = toView(floats[o], floats[o + 1], floats[o + 2]);
      matrices.set([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1], j * 16);
    }
    marks.push({ mark: m.mark, diameter: m.diameter, role: m.role, length: m.length, count: m.count, drawn, shape, matrices });
  }
  const concrete = model.concrete.map((b) => ({
    name: b.name,
    min: toView(b.x0, model.strip, b.z0),
    max: toView(b.x1, 0, b.z1),
  }));
  return { marks, concrete, total };
}

// ---------------------------------------------------------------------------
// The picture.

const view = {
  THREE: null,
  renderer: null,
  scene: null,
  camera: null,
  content: null,
  bars: [],
  target: null,     // the point the camera turns about
  orbit: null,      // the camera's place about it: {radius, theta, phi}
  framed: false,
  frame: false,
  size: { width: 1, height: 1, ratio: 1 },
};

async function setUpPicture(canvas) {
  const THREE = await import('./vendor/three/three.module.js');
  view.THREE = THREE;
  const renderer = new THREE.WebGLRenderer({ canvas, antialias: true });
  renderer.setClearColor(0xffffff);
  view.renderer = renderer;
  view.scene = new THREE.Scene();
  view.scene.add(new THREE.AmbientLight(0xffffff, 1.6));
  const light = new THREE.DirectionalLight(0xffffff, 2.2);
  light.position.set(-2, 4, 3);
  view.scene.add(light);
  view.camera = new THREE.PerspectiveCamera(35, 1, 0.01, 1000);
  view.target = new THREE.Vector3();
  view.orbit = new THREE.Spherical(5, Math.PI / 3, -Math.PI / 4);
  resize(view.size);
}

function resize({ width, height, ratio }) {
  view.size = { width, height, ratio };
  if (!view.renderer) return;
  view.renderer.setPixelRatio(ratio);
  view.renderer.setSize(width, height, false);
  view.camera.aspect = width / height;
  view.camera.updateProjectionMatrix();
  render();
}

function placeCamera() {
  const { THREE } = view;
  view.orbit.makeSafe();
  view.camera.position.setFromSpherical(view.orbit).add(view.target);
  view.camera.lookAt(view.target);
  view.camera.updateMatrixWorld();
}

function render() {
  if (!view.renderer || view.frame) return;
  view.frame = true;
  requestAnimationFrame(() => {
    view.frame = false;
    placeCamera();
    view.renderer.render(view.scene, view.camera);
  });
}

function clearContent() {
  if (view.content) {
    view.scene.remove(view.content);
    view.content.traverse((o) => {
      if (o.geometry) o.geometry.dispose();
      if (o.material) o.material.dispose();
    });
  }
  view.content = null;
  view.bars = [];
}

function show(model) {
  const { THREE } = view;
  clearContent();
  const group = new THREE.Group();
  for (const m of model.marks) {
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.BufferAttribute(m.shape.position, 3));
    geometry.setAttribute('normal', new THREE.BufferAttribute(m.shape.normal, 3));
    geometry.setIndex(new THREE.BufferAttribute(m.shape.index, 1));
    const mesh = new THREE.InstancedMesh(geometry, new THREE.MeshLambertMaterial({ color: COLOURS[m.mark] ?? 0x444444 }), m.drawn);
    mesh.instanceMatrix = new THREE.InstancedBufferAttribute(m.matrices, 16);
    mesh.frustumCulled = false;
    mesh.userData.mark = { mark: m.mark, diameter: m.diameter, role: m.role, length: m.length };
    group.add(mesh);
    view.bars.push(mesh);
  }
  // The concrete, see-through, with its edges drawn.
  for (const b of model.concrete) {
    const box = new THREE.BoxGeometry(b.max[0] - b.min[0], b.max[1] - b.min[1], b.max[2] - b.min[2]);
    const mesh = new THREE.Mesh(box, new THREE.MeshLambertMaterial({
      color: 0xa8a8a0, transparent: true, opacity: 0.18, depthWrite: false,
    }));
    const edges = new THREE.LineSegments(new THREE.EdgesGeometry(box), new THREE.LineBasicMaterial({ color: 0x606060 }));
    for (const o of [mesh, edges]) {
      o.position.set((b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2);
      group.add(o);
    }
  }
  view.content = group;
  view.scene.add(group);
  if (!view.framed) frame(model);
  render();
}

// The camera looks at the wall from in front of the toe, above it, a little
// along the wall, so that the stem, the footing and both faces show.
function frame(model) {
  const { THREE } = view;
  const box = new THREE.Box3();
  for (const b of model.concrete) {
    box.expandByPoint(new THREE.Vector3(...b.min));
    box.expandByPoint(new THREE.Vector3(...b.max));
  }
  if (box.isEmpty()) return;
  box.getCenter(view.target);
  const size = box.getSize(new THREE.Vector3()).length() || 1;
  view.orbit.setFromVector3(new THREE.Vector3(-0.9, 0.55, 1).normalize().multiplyScalar(size * 1.7));
  view.camera.near = size / 100;
  view.camera.far = size * 100;
  view.camera.updateProjectionMatrix();
  view.framed = true;
}

// A drag turns the camera about the target (the first button) or moves
// both across the screen (the others); the wheel brings it nearer.
function drag({ dx, dy, pan }) {
  if (!view.orbit) return;
  const { THREE } = view;
  if (!pan) {
    view.orbit.theta -= (2 * Math.PI * dx) / view.size.height;
    view.orbit.phi -= (2 * Math.PI * dy) / view.size.height;
  } else {
    const perPixel = (2 * view.orbit.radius * Math.tan((view.camera.fov * Math.PI) / 360)) / view.size.height;
    const right = new THREE.Vector3().setFromMatrixColumn(view.camera.matrixWorld, 0);
    const up = new THREE.Vector3().setFromMatrixColumn(view.camera.matrixWorld, 1);
    view.target.addScaledVector(right, -dx * perPixel).addScaledVector(up, dy * perPixel);
  }
  render();
}

function zoom({ deltaY }) {
  if (!view.orbit) return;
  view.orbit.radius = Math.min(Math.max(view.orbit.radius * Math.exp(deltaY * 0.001), view.camera.near * 2),
    view.camera.far / 2);
  render();
}

// The bar under a point of the canvas (x, y from 0 to 1 from its top left).
function pick({ x, y }) {
  if (!view.renderer) return null;
  const { THREE } = view;
  placeCamera();
  const ray = new THREE.Raycaster();
  ray.setFromCamera(new THREE.Vector2(x * 2 - 1, 1 - y * 2), view.camera);
  const hit = ray.intersectObjects(view.bars, false)[0];
  return hit ? hit.object.userData.mark : null;
}

// ---------------------------------------------------------------------------

onmessage = async ({ data }) => {
  try {
    if (data.type === Model.canvas) {
      await setUpPicture(data.canvas);
      return;
    }
    if (data.type === Model.size) return resize(data);
    if (data.type === Model.drag) return drag(data);
    if (data.type === Model.zoom) return zoom(data);
    if (data.type === Model.pick) return postMessage({ type: Model.picked, bar: pick(data) });
    const twall = await ready;
    const files = { design: data.design, layers: data.layers };
    call(twall, 'twall_scale', [scaleNumber[data.scale] ?? 0]);
    if (data.type === Model.view) {
      const t0 = performance.now();
      const status = call(twall, 'twall_model', [1], files);
      if (status !== 0) {
        clearContent();
        render();
        postMessage({ type: Model.shown, version: data.version, status });
        return;
      }
      const model = build(utf8.decode(modelBytesOf(twall, ModelPart.json)), modelBytesOf(twall, ModelPart.places));
      const built = performance.now();
      while (!view.renderer) await new Promise((r) => setTimeout(r, 10));
      show(model);
      // The answer goes once the frame that holds the model is drawn.
      requestAnimationFrame(() => setTimeout(() => postMessage({
        type: Model.shown, version: data.version, status,
        marks: model.marks.map((m) => ({ mark: m.mark, diameter: m.diameter, role: m.role, count: m.count, drawn: m.drawn, colour: COLOURS[m.mark] ?? 0x444444 })),
        total: model.total, modelMs: built - t0, workerMs: performance.now() - t0,
      }), 0));
    } else if (data.type === Model.ifc) {
      const status = call(twall, 'twall_model', [0], files);
      const ifc = modelBytesOf(twall, ModelPart.ifc);
      postMessage({ type: Model.ifcMade, id: data.id, status, ifc }, [ifc.buffer]);
    }
  } catch (e) {
    postMessage({ type: data.type === Model.ifc ? Model.ifcMade : Model.shown, version: data.version, id: data.id, error: String((e && e.message) || e) });
  }
};
