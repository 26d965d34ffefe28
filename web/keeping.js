// Keeping the user's work: the files saved in the browser on every change
// of their bytes, opened again on a reload with a line saying so, several
// designs by name (opened, renamed, deleted from a list), the example only
// after asking, and a second tab's newer save never overwritten in silence:
// this tab's files then go on under a name of their own, and where the
// browser keeps nothing more, closing the tab asks first.
// The editor hands over a small interface:
//   files() -> {design, layers}           the bytes as they are now
//   replace(design, layers, how)          shows other files ("open" starts
//                                         the edit history anew, "edit" is
//                                         one step of it)
//   example() -> {design, layers}         the bundled example
//   scale() / setScale(scale)             the sheet's scale, kept with the
//                                         design ("1:50", "1:100", "fit")
//   text(key, ...args)                    a text in the page's language

import { DesignStore, NewerSave } from './store.js';
import { zipDesigns } from './zip.js';

const $ = (id) => document.getElementById(id);

export class Keeping {
  constructor(editor) {
    this.editor = editor;
    this.store = null;
    this.name = null;       // the design being edited
    this.revision = 0;      // the stored revision these files follow
    this.saving = false;
    this.again = false;     // a change came while a save ran
    // A newer save of another tab, not overwritten: {when, from, copy}, the
    // design it saved and the name this tab's files are kept under since.
    this.conflict = null;
    this.unsaved = false;   // storage failed: the files as they are are not kept
    this.lost = false;      // a change is kept nowhere: closing the tab asks
    this.t = (key, ...args) => this.editor.text(key, ...args);
  }

  line(message, kind = 'saved') {
    const s = $('saved');
    s.replaceChildren(message);
    s.dataset.state = kind;
  }

  // Opens the store and resolves to the files last edited, or null (nothing
  // kept, or no storage: then the page goes on without).
  async start() {
    this.setUpControls();
    try {
      this.store = await new DesignStore().open();
      this.store.onOtherSave = (e) => this.heard(e);
      // The design this tab had open, else the one saved last by any tab.
      const own = tabDesign();
      const last = await this.store.current();
      const record = (own && (await this.store.get(own))) || (last && (await this.store.get(last)));
      if (record) {
        this.name = record.name;
        this.revision = record.revision;
        this.line(this.t('restored', record.name, new Date(record.saved).toLocaleString()), 'restored');
        this.showName();
        return { design: record.design, layers: record.layers, scale: await this.store.scaleOf(record.name) };
      }
    } catch (e) {
      this.failed(e);
    }
    this.name = await this.freeName(this.t('firstDesign'));
    this.showName();
    return null;
  }

  // The files are not kept: said, and asked about before they are replaced.
  failed(e) {
    this.unsaved = true;
    this.store = this.store && this.store.db ? this.store : null;
    this.line(this.t('storageFailed', (e && (e.name || e.message)) || String(e)), 'error');
  }

  async freeName(base) {
    const taken = new Set(this.store ? (await this.store.list()).map((d) => d.name) : []);
    if (!taken.has(base)) return base;
    for (let k = 2; ; k += 1) if (!taken.has(`${base} ${k}`)) return `${base} ${k}`;
  }

  showName() {
    $('design-name').textContent = this.name;
    try {
      sessionStorage.setItem(TAB_DESIGN, this.name);
    } catch {
      // No storage for the tab: a reload opens the design saved last.
    }
  }

  // Whether the files on the page may be replaced without asking: they are
  // kept as they are (not so where the browser keeps nothing, a save
  // failed, or this tab holds back its files from another tab's newer save).
  async mayReplace() {
    if (this.store && !this.unsaved && !(this.conflict && !this.conflict.copy)) return true;
    return (await ask(this.t('askUnsaved', this.name), null, this.t)) !== null;
  }

  // The files changed: saved, one save at a time, the newest bytes last.
  // Past another tab's newer save of the design, under a name of their own.
  async changed() {
    if (!this.store) {
      this.lost = true;
      return;
    }
    if (this.saving) {
      this.again = true;
      return;
    }
    this.saving = true;
    try {
      do {
        this.again = false;
        if (this.conflict && !this.conflict.copy) {
          await this.keepApart();
          continue;
        }
        const { design, layers } = this.editor.files();
        this.revision = await this.store.save(this.name, design, layers, this.revision);
        await this.store.keepScale(this.name, this.editor.scale());
        this.unsaved = false;
        this.lost = false;
        $('saved').dataset.revision = String(this.revision);
        if (!['saved', 'kept-apart'].includes($('saved').dataset.state)) this.line(this.t('saving', this.name), 'saved');
      } while (this.again);
    } catch (e) {
      if (e instanceof NewerSave) {
        // This change is the one the other tab's save would have taken.
        this.showConflict(e.record ? e.record.saved : Date.now());
        await this.keepApart().catch((why) => this.failedApart(why));
      } else if (this.conflict && !this.conflict.copy) {
        this.failedApart(e);
      } else {
        this.lost = true;
        this.failed(e);
      }
    } finally {
      this.saving = false;
    }
  }

  // Another tab saved: if it is this design and newer than what this tab
  // follows, this tab stops saving it and says so; its next change is kept
  // under a name of its own.
  heard({ name, revision }) {
    if (name === this.name && revision > this.revision && !this.conflict) this.showConflict(Date.now());
  }

  // This tab's files saved under a free name, which the tab edits from then
  // on; the other tab's save stays as it is.
  async keepApart() {
    const { from } = this.conflict;
    const copy = await this.freeName(this.t('copyName', from));
    const { design, layers } = this.editor.files();
    this.revision = await this.store.save(copy, design, layers, 0);
    await this.store.keepScale(copy, this.editor.scale());
    this.conflict.copy = copy;
    this.name = copy;
    this.unsaved = false;
    this.lost = false;
    this.showName();
    $('saved').dataset.revision = String(this.revision);
    this.showConflict(this.conflict.when, 'keptApart');
    this.refreshList();
  }

  // No room for this tab's files under another name: they are kept nowhere,
  // and closing the tab asks first.
  failedApart(e) {
    this.unsaved = true;
    this.lost = true;
    this.line(this.t('keptNowhere', this.conflict.from, (e && (e.name || e.message)) || String(e)), 'error');
  }

  showConflict(when, what = 'newerSave') {
    const from = this.conflict ? this.conflict.from : this.name;
    this.conflict = { when, from, copy: this.conflict ? this.conflict.copy : null };
    const mine = document.createElement('button');
    mine.type = 'button';
    mine.id = 'keep-mine';
    mine.textContent = this.t('keepMine');
    mine.addEventListener('click', () => this.keepMine());
    const theirs = document.createElement('button');
    theirs.type = 'button';
    theirs.id = 'open-newer';
    theirs.textContent = this.t('openNewer');
    theirs.addEventListener('click', () => this.open(from));
    const at = new Date(when).toLocaleString();
    if (what === 'keptApart') this.line(this.t('keptApart', this.name, from, at), 'kept-apart');
    else this.line(this.t('newerSave', from, at), 'conflict');
    $('saved').append(' ', mine, ' ', theirs);
  }

  // This tab's files over the other tab's save after all; a copy kept
  // meanwhile goes.
  async keepMine() {
    if (!this.conflict) return;
    const { design, layers } = this.editor.files();
    const { from, copy } = this.conflict;
    this.conflict = null;
    try {
      this.revision = await this.store.save(from, design, layers, this.revision, true);
      this.name = from;
      this.showName();
      if (copy) await this.store.remove(copy);
      this.unsaved = false;
      this.lost = false;
      this.line(this.t('saving', this.name), 'saved');
      this.refreshList();
    } catch (e) {
      this.lost = true;
      this.failed(e);
    }
  }

  // The scale chosen anew: kept with the design being edited.
  async scaleChanged() {
    if (!this.store || !this.name) return;
    try {
      await this.store.keepScale(this.name, this.editor.scale());
    } catch {
      this.lost = true;
    }
  }

  async open(name) {
    const record = await this.store.get(name);
    if (!record) return;
    this.conflict = null;
    this.unsaved = false;
    this.lost = false;
    this.name = record.name;
    this.revision = record.revision;
    await this.store.setCurrent(name);
    this.editor.setScale(await this.store.scaleOf(name));
    this.editor.replace(record.design, record.layers, 'open');
    this.showName();
    this.line(this.t('opened', name, new Date(record.saved).toLocaleString()), 'restored');
    this.refreshList();
  }

  // ---- the list and its buttons ----

  setUpControls() {
    $('designs').addEventListener('toggle', () => this.refreshList());
    $('design-new').addEventListener('click', () => this.newDesign());
    $('design-example').addEventListener('click', () => this.backToExample());
    $('design-zip').addEventListener('click', () => this.downloadAll());
    // Changes kept nowhere are lost with the tab: the browser asks first.
    window.addEventListener('beforeunload', (e) => {
      if (!this.lost) return;
      e.preventDefault();
      e.returnValue = '';
    });
  }

  // Every kept design as one zip of folders, one per design, which the
  // command line draws as a project once unpacked. The design being edited
  // goes in as it stands now, saved or not.
  async downloadAll() {
    if (!this.store) {
      this.line(this.t('zipNoStore'), 'error');
      return;
    }
    const designs = [];
    let current = false;
    for (const d of await this.store.list()) {
      const files = d.name === this.name ? this.editor.files() : await this.store.get(d.name);
      current = current || d.name === this.name;
      designs.push({ name: d.name, files: [
        { name: 'tempoT.dat', bytes: files.design }, { name: 'GasouT.dat', bytes: files.layers }] });
    }
    if (!current && this.name) {
      const files = this.editor.files();
      designs.push({ name: this.name, files: [
        { name: 'tempoT.dat', bytes: files.design }, { name: 'GasouT.dat', bytes: files.layers }] });
    }
    const url = URL.createObjectURL(new Blob([zipDesigns(designs)], { type: 'application/zip' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'designs.zip';
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async refreshList() {
    const list = $('design-list');
    if (!this.store || !$('designs').open) return;
    const designs = await this.store.list();
    list.replaceChildren(...designs.map((d) => {
      const li = document.createElement('li');
      li.dataset.name = d.name;
      if (d.name === this.name) li.className = 'current';
      const open = document.createElement('button');
      open.type = 'button';
      open.className = 'open';
      open.textContent = d.name;
      open.addEventListener('click', async () => {
        if (await this.mayReplace()) this.open(d.name);
      });
      const when = document.createElement('span');
      when.className = 'when';
      when.textContent = new Date(d.saved).toLocaleString();
      const rename = document.createElement('button');
      rename.type = 'button';
      rename.className = 'rename';
      rename.textContent = this.t('rename');
      rename.addEventListener('click', () => this.rename(d.name));
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = this.t('delete');
      remove.addEventListener('click', () => this.remove(d.name));
      li.append(open, ' ', when, ' ', rename, ' ', remove);
      return li;
    }));
  }

  async newDesign() {
    if (!(await this.mayReplace())) return;
    const name = await ask(this.t('askNewName'), await this.freeName(this.t('firstDesign')), this.t);
    if (!name) return;
    // A name taken is refused, as Rename refuses it.
    if ((await this.freeName(name)) !== name) {
      this.line(this.t('nameTaken', name), 'error');
      return;
    }
    const { design, layers } = this.editor.example();
    this.conflict = null;
    this.unsaved = false;
    this.lost = false;
    this.name = name;
    this.revision = 0;
    this.showName();
    this.editor.replace(design, layers, 'open');
    await this.changed();
    this.refreshList();
  }

  async backToExample() {
    if ((await ask(this.t('askExample', this.name), null, this.t)) === null) return;
    const { design, layers } = this.editor.example();
    this.editor.replace(design, layers, 'edit');
  }

  async rename(from) {
    const to = await ask(this.t('askRename', from), from, this.t);
    if (!to || to === from) return;
    if (!(await this.store.rename(from, to))) {
      this.line(this.t('nameTaken', to), 'error');
      return;
    }
    if (from === this.name) {
      this.name = to;
      this.showName();
    }
    this.refreshList();
  }

  async remove(name) {
    if ((await ask(this.t('askDelete', name), null, this.t)) === null) return;
    await this.store.remove(name);
    // The design on the page stays; its next change keeps it again.
    if (name === this.name) this.revision = 0;
    this.refreshList();
  }
}

// The name of the design this tab has open, kept for its reloads.
const TAB_DESIGN = 'twall-design';
function tabDesign() {
  try {
    return sessionStorage.getItem(TAB_DESIGN);
  } catch {
    return null;
  }
}

// Asks in the page's own dialog; resolves to the text typed (or '' when no
// text is asked for) on OK, and to null on cancel.
function ask(message, value, t) {
  const dialog = $('ask');
  const input = $('ask-input');
  $('ask-text').textContent = message;
  input.hidden = value === null;
  input.value = value || '';
  $('ask-cancel').textContent = t('cancel');
  return new Promise((resolve) => {
    const finish = (answer) => {
      $('ask-ok').onclick = null;
      $('ask-cancel').onclick = null;
      dialog.onclose = null;
      if (dialog.open) dialog.close();
      resolve(answer);
    };
    $('ask-ok').onclick = () => finish(value === null ? '' : input.value.trim() || null);
    $('ask-cancel').onclick = () => finish(null);
    dialog.onclose = () => finish(null);
    dialog.showModal();
    if (value !== null) input.select();
  });
}
