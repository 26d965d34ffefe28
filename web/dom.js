// The few helpers the page builds and changes its elements with.



export const $ = (id) => document.getElementById(id);

export function element(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'text') e.textContent = v;
    else if (k === 'className') e.className = v;
    else if (/^(data-|aria-)|^(for|role|scope)$/.test(k)) e.setAttribute(k, v);
    else e[k] = v;
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

// Sets a property only when it changes: an assignment of the same value
// still makes the browser lay out and paint that element again.
export function put(target, key, value) {
  if (target[key] !== value) target[key] = value;
}
