// A small static file server on the loopback address, for the browser test
// and the timing script: it serves one folder and nothing else.
//
//   node tests/web/static_server.js DIR [PORT]     serves DIR until stopped
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.dat': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
};

// The headers the site needs wherever it is hosted, as
// web/hosting/nginx.conf sends them: the policy (which a meta tag cannot
// give for framing), no guessing of types, and the wasm type.
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
const HEADERS = {
  'Content-Security-Policy': POLICY,
  'X-Content-Type-Options': 'nosniff',
  'Cache-Control': 'no-cache',
};

// Starts serving "root"; resolves to {url, requests, close()}. "requests"
// lists every request with its status, so a test can see failed ones.
function serve(root, port = 0) {
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
    const answer = (status, headers, body) => {
      requests.push({ method: req.method, path: url.pathname, status });
      res.writeHead(status, headers);
      res.end(body);
    };
    if (file !== base && !file.startsWith(base + path.sep)) return answer(403, {}, 'forbidden');
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(405, {}, 'method');
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) file = path.join(file, 'index.html');
      fs.readFile(file, (error, data) => {
        if (error) return answer(404, { 'Content-Type': 'text/plain' }, 'not found');
        return answer(200, {
          'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
          ...HEADERS,
        }, req.method === 'HEAD' ? undefined : data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}

module.exports = { serve, POLICY };

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node static_server.js DIR [PORT]');
    process.exit(64);
  }
  serve(dir, Number(port || 8000)).then((s) => console.log(`serving ${dir} at ${s.url}`));
}
