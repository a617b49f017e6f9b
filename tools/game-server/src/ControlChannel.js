'use strict';
// The control channel: HTTP on a second port. A test POSTs a JSON body to
// /<command> and gets {"ok":true,...} or {"ok":false,"error":...} back.
// Modules register their commands with add(name, handler); handlers may be
// async.

const http = require('http');

class ControlChannel {
  constructor(log) {
    this.log = log;
    this.commands = new Map();
    this.server = http.createServer((req, res) => this.onRequest(req, res));
  }

  add(name, handler) {
    if (this.commands.has(name)) throw new Error(`control command ${name} registered twice`);
    this.commands.set(name, handler);
  }

  listen(host, port) {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(port, host, () => resolve(this.server.address().port));
    });
  }

  close() {
    return new Promise((resolve) => {
      this.server.closeAllConnections?.();
      this.server.close(() => resolve());
    });
  }

  onRequest(req, res) {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > 1 << 20) req.destroy();
      else chunks.push(chunk);
    });
    req.on('end', async () => {
      const name = decodeURIComponent(req.url.replace(/^\/+/, '').split('?')[0]);
      const reply = (status, body) => {
        const text = Buffer.from(JSON.stringify(body), 'utf8');
        res.writeHead(status, { 'content-type': 'application/json', 'content-length': text.length });
        res.end(text);
      };
      const handler = this.commands.get(name);
      if (!handler) return reply(404, { ok: false, error: `unknown command ${name}` });
      let args = {};
      if (size > 0) {
        try {
          args = JSON.parse(Buffer.concat(chunks).toString('utf8'));
        } catch (err) {
          return reply(400, { ok: false, error: 'body is not JSON' });
        }
      }
      try {
        const result = (await handler(args || {})) || {};
        reply(200, { ok: true, ...result });
      } catch (err) {
        this.log(`control ${name} failed: ${err.message}`);
        reply(500, { ok: false, error: err.message });
      }
    });
  }
}

module.exports = { ControlChannel };
