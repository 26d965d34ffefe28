// One history of edits over both files, by their bytes: whichever view made
// an edit (the text views, the form, the layer table, a file opened), undo
// steps back to the bytes before it and redo forward again, in the order
// the edits were made. Keystrokes in one place that follow each other
// quickly make one step.

const SAME_STEP_MS = 1000;
const MAX_STEPS = 500;
// Each step holds both files whole: of a long file, fewer steps are kept,
// so that the history holds at most about this many bytes.
const MAX_BYTES = 512 * 1024 * 1024;
// The time of a step no edit joins, however soon after the page opened.
const SEALED = -Infinity;

export class EditHistory {
  constructor() {
    this.states = [];
    this.at = -1;
  }

  // Starts over from the files as they are.
  reset(design, layers) {
    this.states = [{ design, layers, source: null, time: SEALED }];
    this.at = 0;
  }

  // The files after an edit made in "source" (a name of the place).
  record(design, layers, source) {
    const top = this.states[this.at];
    if (top && top.design === design && top.layers === layers) return;
    const now = performance.now();
    this.states.length = this.at + 1;
    if (source && top && this.at > 0 && top.source === source && now - top.time < SAME_STEP_MS) {
      this.states[this.at] = { design, layers, source, time: now };
      return;
    }
    this.states.push({ design, layers, source, time: now });
    if (this.states.length > MAX_STEPS) this.states.shift();
    let bytes = 0;
    for (const step of this.states) bytes += step.design.length + step.layers.length;
    while (this.states.length > 2 && bytes > MAX_BYTES) {
      const [first] = this.states.splice(0, 1);
      bytes -= first.design.length + first.layers.length;
    }
    this.at = this.states.length - 1;
  }

  // The next edit starts a step of its own, whatever came before.
  cut() {
    if (this.states[this.at]) this.states[this.at].time = SEALED;
  }

  get canUndo() {
    return this.at > 0;
  }

  get canRedo() {
    return this.at + 1 < this.states.length;
  }

  // The files to go back to, or null; the next edit starts a step of its own.
  undo() {
    if (!this.canUndo) return null;
    this.at -= 1;
    return this.seal(this.states[this.at]);
  }

  redo() {
    if (!this.canRedo) return null;
    this.at += 1;
    return this.seal(this.states[this.at]);
  }

  seal(s) {
    s.time = SEALED;
    return s;
  }
}
