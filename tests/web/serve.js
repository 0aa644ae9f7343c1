// A plain static file server on a local port, as any static host would serve the site: no special
// headers, but a file's gzipped copy beside it (name.gz) is sent instead, compressed, to a browser that
// takes gzip (as nginx's gzip_static does). Resolves to {url, port, close}; `port` 0 takes a free one.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.gz': 'application/gzip', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    fs.readFile(gzip ? file + '.gz' : file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'};
      if (gzip) Object.assign(headers, {'Content-Encoding': 'gzip', 'Vary': 'Accept-Encoding'});
      response.writeHead(200, headers);
      response.end(bytes);
    });
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => {
    const at = server.address().port;
    resolve({url: `http://127.0.0.1:${at}/`, port: at, close: () => {
      server.close();
      server.closeAllConnections();
    }});
  }));
}

module.exports = {serve};
