// The page's side of the run worker (worker.js, its messages those of Run
// in protocol.js).

import { Run } from './protocol.js';

// A run that has taken this long is abandoned when a newer change waits.
const RESTART_AFTER_MS = 250;

// The worker: one run at a time, the newest change waiting behind it. A run
// that has gone on too long while a newer change waits is abandoned with its
// worker, so a runaway design never holds up the next one.

class Runner {
  constructor(onAnswer, onFailure) {
    this.onAnswer = onAnswer;
    this.onFailure = onFailure;
    this.pending = null;  // the newest run not yet sent
    this.draws = [];      // downloads waiting: {type, job, resolve, reject}
    this.busy = null;     // what the worker is doing now
    this.failures = 0;    // worker failures since the last answer
    this.start();
  }

  start() {
    this.worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = (e) => this.answered(e.data);
    this.worker.onerror = (e) => {
      e.preventDefault();
      this.onFailure(e.message || 'worker');
      // A worker that cannot even start is not started again and again.
      this.failures += 1;
      if (this.failures < 3) this.restart();
    };
  }

  restart() {
    this.worker.terminate();
    const { busy } = this;
    this.busy = null;
    if (busy && busy.draw) this.draws.unshift(busy.draw);
    else if (busy && !this.pending) this.pending = busy.job;
    this.start();
    this.next();
  }

  // "later": the files are long, and copying them to the worker takes a
  // task of its own after the keystroke's (the run waits as pending meanwhile).
  run(job, later = false) {
    this.pending = job;
    if (later) {
      setTimeout(() => { if (this.pending === job) this.run(job); }, 0);
    } else if (!this.busy) {
      this.next();
    } else if (!this.busy.draw && performance.now() - this.busy.since > RESTART_AFTER_MS) {
      this.restart();
    }
  }

  // A download's drawing: "type" is Run.draw or Run.svg.
  draw(type, job) {
    return new Promise((resolve, reject) => {
      this.draws.push({ type, job, resolve, reject });
      if (!this.busy) this.next();
    });
  }

  idle() {
    return !this.busy && !this.pending;
  }

  next() {
    if (this.draws.length) {
      const draw = this.draws.shift();
      this.busy = { draw, since: performance.now() };
      this.worker.postMessage({ ...draw.job, type: draw.type });
    } else if (this.pending) {
      const busy = { job: this.pending, since: performance.now() };
      this.busy = busy;
      this.pending = null;
      this.worker.postMessage({ ...busy.job, type: Run.run });
      setTimeout(() => {
        if (this.busy === busy && this.pending) this.restart();
      }, RESTART_AFTER_MS);
    }
  }

  answered(answer) {
    const { busy } = this;
    this.busy = null;
    this.failures = 0;
    if (busy && busy.draw) {
      if (answer.type === Run.failed) busy.draw.reject(new Error(answer.error));
      else busy.draw.resolve(answer);
    } else if (answer.type === Run.failed) {
      this.onFailure(answer.error);
    } else {
      this.onAnswer(answer, this.pending !== null);
    }
    this.next();
  }
}

// The page's one runner, started once the module is loaded.
export let runner = null;
export function startRunner(onAnswer, onFailure) {
  runner = new Runner(onAnswer, onFailure);
}
