// A static server for a built folder, on 127.0.0.1 only and a port the system picks. The
// types matter: the browser compiles wasm while it streams only when it is application/wasm.
import {createReadStream} from 'node:fs';
import {stat} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json',
};

export async function serve(root) {
  root = path.resolve(root);
  const served = [];  // [status, path] of every request, for reports
  const posts = [];  // what reached /collect
  const server = http.createServer(async (req, res) => {
    const finish = (status, headers = {}) => {
      served.push([status, req.url]);
      res.writeHead(status, headers);
    };
    // An analytics collector beside the page: it keeps what is posted to /collect.
    if (req.method === 'POST' && req.url === '/collect') {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        posts.push({type: req.headers['content-type'], body});
        finish(204);
        res.end();
      });
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      finish(405, {Allow: 'GET, HEAD'});
      return res.end();
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      finish(400);
      return res.end();
    }
    let file = path.join(root, pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      finish(403);
      return res.end();
    }
    let info;
    try {
      info = await stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await stat(file);
      }
    } catch {
      finish(404, {'Content-Type': 'text/plain; charset=utf-8'});
      return res.end('not found\n');
    }
    // Revalidated on every use, as a fresh build must be seen at once; the service worker
    // is what keeps copies.
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      'Last-Modified': info.mtime.toUTCString(),
    };
    if (req.headers['if-none-match'] === etag) {
      finish(304, headers);
      return res.end();
    }
    finish(200, {...headers, 'Content-Length': info.size});
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    posts,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(() => resolve());
    }),
  };
}
