'use strict';
// The game's two HTTP endpoints: the version query and the connection-failure
// report. Replies are scripted through the control channel.

const querystring = require('querystring');

function install(server) {
  let version = { status: 200, body: { staging_version: 30 }, delay_ms: 0 };
  const versionQueries = [];
  const failureReports = [];

  server.route('GET', '/addresables', (req, res, url) => {
    versionQueries.push({ query: Object.fromEntries(url.searchParams) });
    const reply = () => {
      if (!server.io) return;
      const body = typeof version.body === 'string' ? version.body : JSON.stringify(version.body);
      res.writeHead(version.status, { 'content-type': 'application/json' });
      res.end(body);
    };
    if (version.delay_ms > 0) setTimeout(reply, version.delay_ms);
    else reply();
  });

  server.route('POST', '/log/can_not_connect', (req, res, url, body) => {
    const fields = querystring.parse(body.toString('utf8'));
    failureReports.push({ content_type: req.headers['content-type'] || '', fields });
    res.writeHead(200, { 'content-type': 'text/plain' });
    res.end('ok');
  });

  // {"status": 200, "body": {...} or "text", "delay_ms": 0}
  server.control.add('set_version_reply', (args) => {
    version = {
      status: args.status ?? 200,
      body: args.body ?? { staging_version: 30 },
      delay_ms: Math.max(0, Math.min(args.delay_ms ?? 0, 120000)),
    };
    return {};
  });

  server.control.add('version_queries', () => ({ queries: versionQueries }));
  server.control.add('failure_reports', (args) => {
    const list = failureReports.slice();
    if (args.clear) failureReports.length = 0;
    return { reports: list };
  });
}

module.exports = { install };
