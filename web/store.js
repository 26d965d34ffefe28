// The designs kept in the browser (IndexedDB): each under its name, with
// the bytes of both files as they are, whatever the readers make of them,
// the time of the save and a revision that counts the saves. The page saves
// on every change of the bytes and opens the last design on a reload. A save
// that finds a newer revision than the one the page started from (another
// tab saved the same design meanwhile) is not written: the caller hears of
// it and decides. Each design's revision is kept apart from its files too
// (in "meta", under "revision:" and its name), so that a save of a long file
// learns the revision without reading the whole file back. The files are
// stored as blobs, which a list of the designs or a save passes by without
// copying their bytes on the page's thread; a design stored as bytes by an
// older page reads as well.

const DB_NAME = 'twall-editor';
const DESIGNS = 'designs';
const META = 'meta';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function done(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('aborted'));
  });
}

const revisionKey = (name) => `revision:${name}`;
// The sheet's scale chosen for a design, kept beside its files.
const scaleKey = (name) => `scale:${name}`;

// The bytes of a stored file, a blob or bytes.
async function bytesOf(stored) {
  return stored instanceof Blob ? new Uint8Array(await stored.arrayBuffer()) : stored;
}

// A record with its files as bytes.
async function withBytes(record) {
  return record && { ...record, design: await bytesOf(record.design), layers: await bytesOf(record.layers) };
}

// Copying a long file into a blob takes a while: in a task of its own, not
// in that of the keystroke that changed it.
const nextTask = () => new Promise((resolve) => { setTimeout(resolve, 0); });

export class NewerSave extends Error {
  constructor(record) {
    super('newer save');
    this.record = record;
  }
}

export class DesignStore {
  constructor() {
    this.db = null;
    // Another tab's saves, heard at once; the handler gets {name, revision}.
    this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(DB_NAME) : null;
    this.onOtherSave = null;
    if (this.channel) this.channel.onmessage = (e) => { if (this.onOtherSave) this.onOtherSave(e.data); };
  }

  async open() {
    const r = indexedDB.open(DB_NAME, 1);
    r.onupgradeneeded = () => {
      r.result.createObjectStore(DESIGNS, { keyPath: 'name' });
      r.result.createObjectStore(META);
    };
    this.db = await request(r);
    return this;
  }

  async list() {
    const tx = this.db.transaction(DESIGNS, 'readonly');
    const all = await request(tx.objectStore(DESIGNS).getAll());
    return all.map(({ name, saved, revision }) => ({ name, saved, revision }))
      .sort((a, b) => a.name.localeCompare(b.name));
  }

  async get(name) {
    const tx = this.db.transaction(DESIGNS, 'readonly');
    return withBytes((await request(tx.objectStore(DESIGNS).get(name))) || null);
  }

  async current() {
    const tx = this.db.transaction(META, 'readonly');
    return (await request(tx.objectStore(META).get('current'))) || null;
  }

  // The scale kept with a design: 1:50 when none was chosen.
  async scaleOf(name) {
    const tx = this.db.transaction(META, 'readonly');
    return (await request(tx.objectStore(META).get(scaleKey(name)))) || '1:50';
  }

  async keepScale(name, scale) {
    const tx = this.db.transaction(META, 'readwrite');
    tx.objectStore(META).put(scale, scaleKey(name));
    await done(tx);
  }

  async setCurrent(name) {
    const tx = this.db.transaction(META, 'readwrite');
    tx.objectStore(META).put(name, 'current');
    await done(tx);
  }

  // Saves the files under "name" as revision "since" + 1, unless the stored
  // revision is already past "since" (then NewerSave, with what is stored;
  // "force" writes all the same). Resolves to the new revision.
  async save(name, design, layers, since, force = false) {
    await nextTask();
    const files = { design: new Blob([design]), layers: new Blob([layers]) };
    const tx = this.db.transaction([DESIGNS, META], 'readwrite');
    const designs = tx.objectStore(DESIGNS);
    const meta = tx.objectStore(META);
    // A design saved before revisions were kept apart: read whole, once.
    let stored = await request(meta.get(revisionKey(name)));
    if (stored === undefined) {
      const record = await request(designs.get(name));
      stored = record ? record.revision : 0;
    }
    if (stored > since && !force) {
      const record = await request(designs.get(name));
      tx.abort();
      throw new NewerSave(await withBytes(record));
    }
    const revision = Math.max(since, stored) + 1;
    designs.put({ name, ...files, saved: Date.now(), revision });
    meta.put(revision, revisionKey(name));
    meta.put(name, 'current');
    await done(tx);
    if (this.channel) this.channel.postMessage({ name, revision });
    return revision;
  }

  async rename(from, to) {
    const tx = this.db.transaction([DESIGNS, META], 'readwrite');
    const designs = tx.objectStore(DESIGNS);
    const record = await request(designs.get(from));
    if (!record || (await request(designs.get(to)))) {
      tx.abort();
      return false;
    }
    designs.delete(from);
    designs.put({ ...record, name: to });
    const meta = tx.objectStore(META);
    meta.delete(revisionKey(from));
    meta.put(record.revision, revisionKey(to));
    const scale = await request(meta.get(scaleKey(from)));
    meta.delete(scaleKey(from));
    if (scale) meta.put(scale, scaleKey(to));
    if ((await request(meta.get('current'))) === from) meta.put(to, 'current');
    await done(tx);
    return true;
  }

  async remove(name) {
    const tx = this.db.transaction([DESIGNS, META], 'readwrite');
    tx.objectStore(DESIGNS).delete(name);
    tx.objectStore(META).delete(revisionKey(name));
    await done(tx);
  }
}
