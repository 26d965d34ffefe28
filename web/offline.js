// The site's service worker, registered once the page is up, so that the
// editor also opens with no network. A browser without service workers (or
// a page not served over a secure origin) simply does without.

export async function registerOffline() {
  if (!('serviceWorker' in navigator)) return null;
  try {
    return await navigator.serviceWorker.register(new URL('service_worker.js', import.meta.url), { scope: './' });
  } catch (e) {
    console.warn('twall: no offline copy:', e && e.message);
    return null;
  }
}
