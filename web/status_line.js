// The status line above the sheet: what the page is doing, and why a
// design is not drawn.

import { $ } from './dom.js';
import { text } from './texts.js';

export function setStatus(message, kind) {
  const s = $('status');
  s.textContent = message;
  s.dataset.state = kind;
}

// A refusal in the page's language: the program's own line, or its words
// for the same kind of refusal.
export function refusalText(summary) {
  const words = text('refusals');
  return (summary.refusal && words[summary.refusal]) || summary.message;
}
