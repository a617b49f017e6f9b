'use strict';
// Endpoints under /test/ that exercise the HTTP client: redirects, statuses,
// sizes, slowness, images and broken answers.

const zlib = require('zlib');

function crc32(buffer) {
  let crc = ~0;
  for (const byte of buffer) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A 2x2 RGBA PNG, made here so no binary file is committed.
function makePng() {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(2, 0);
  header.writeUInt32BE(2, 4);
  header[8] = 8;
  header[9] = 6;
  const rows = Buffer.from([0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function install(server) {
  const png = makePng();
  const number = (url, key, def, max) => Math.max(0, Math.min(Number(url.searchParams.get(key) ?? def) || 0, max));

  server.route('*', '/test/echo', (req, res, url, body) => {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify({
      method: req.method,
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      content_type: req.headers['content-type'] || '',
      body: body.toString('utf8'),
    }));
  });

  // /test/redirect?n=3&code=302&to=/test/echo : n hops, then to.
  server.route('*', '/test/redirect', (req, res, url) => {
    const n = number(url, 'n', 1, 100);
    const code = number(url, 'code', 302, 399);
    const to = url.searchParams.get('to') || '/test/echo';
    const next = n > 1 ? `/test/redirect?n=${n - 1}&code=${code}&to=${encodeURIComponent(to)}` : to;
    res.writeHead(code, { location: next });
    res.end();
  });

  server.route('*', '/test/status', (req, res, url) => {
    const code = number(url, 'code', 500, 599) || 500;
    res.writeHead(code, { 'content-type': 'text/plain' });
    res.end(`status ${code}`);
  });

  server.route('GET', '/test/bytes', (req, res, url) => {
    const n = number(url, 'n', 1024, 64 << 20);
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': n });
    res.end(Buffer.alloc(n, 0x61));
  });

  server.route('GET', '/test/slow', (req, res, url) => {
    const ms = number(url, 'ms', 1000, 120000);
    const timer = setTimeout(() => {
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.end('late');
    }, ms);
    req.socket.on('close', () => clearTimeout(timer));
  });

  server.route('GET', '/test/image.png', (req, res) => {
    res.writeHead(200, { 'content-type': 'image/png', 'content-length': png.length });
    res.end(png);
  });

  server.route('GET', '/test/not-image', (req, res) => {
    res.writeHead(200, { 'content-type': 'image/png' });
    res.end('<html>not an image</html>');
  });

  // Bytes that are not HTTP at all.
  server.route('GET', '/test/garbage', (req, res) => {
    req.socket.end('this is not HTTP\r\n\r\n');
  });

  // The connection closes before any answer.
  server.route('GET', '/test/hangup', (req) => {
    req.socket.destroy();
  });
}

module.exports = { install };
