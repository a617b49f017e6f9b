'use strict';
// Command-line options of the game server.

const fs = require('fs');

const SPEC = {
  '--host': { key: 'host', type: 'string', def: '127.0.0.1', help: 'address to listen on' },
  '--port': { key: 'port', type: 'int', def: 0, help: 'Socket.IO and HTTP port; 0 picks a free one' },
  '--control-port': { key: 'controlPort', type: 'int', def: 0, help: 'control channel port; 0 picks a free one' },
  '--path': { key: 'path', type: 'string', def: '/socket.io/', help: 'Socket.IO path, e.g. /core/' },
  '--ping-interval': { key: 'pingInterval', type: 'int', def: 25000, help: 'ms between server pings' },
  '--ping-timeout': { key: 'pingTimeout', type: 'int', def: 20000, help: 'ms to wait for a pong' },
  '--max-payload': { key: 'maxPayload', type: 'int', def: 1000000, help: 'largest message or polling body accepted' },
  '--transports': { key: 'transports', type: 'list', def: ['polling', 'websocket'], help: 'polling,websocket' },
  '--tls-cert': { key: 'tlsCert', type: 'string', def: '', help: 'PEM certificate: serve https and wss' },
  '--tls-key': { key: 'tlsKey', type: 'string', def: '', help: 'PEM private key for --tls-cert' },
  '--quiet': { key: 'quiet', type: 'flag', def: false, help: 'no log lines on stderr' },
  '--no-stdin-exit': { key: 'exitOnStdinClose', type: 'off', def: true, help: 'keep running when stdin closes' },
  '--help': { key: 'help', type: 'flag', def: false, help: 'this text' },
};

function usage() {
  const lines = ['usage: server.js [options]'];
  for (const [name, spec] of Object.entries(SPEC)) lines.push(`  ${name.padEnd(18)} ${spec.help}`);
  return lines.join('\n');
}

function parseOptions(argv) {
  const options = {};
  for (const spec of Object.values(SPEC)) options[spec.key] = spec.def;
  for (let i = 0; i < argv.length; i++) {
    const [name, inline] = argv[i].split(/=(.*)/s, 2);
    const spec = SPEC[name];
    if (!spec) throw new Error(`unknown option ${name}`);
    if (spec.type === 'flag') { options[spec.key] = true; continue; }
    if (spec.type === 'off') { options[spec.key] = false; continue; }
    const value = inline !== undefined ? inline : argv[++i];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (spec.type === 'int') {
      if (!/^\d+$/.test(value)) throw new Error(`${name} needs a whole number`);
      options[spec.key] = Number(value);
    } else if (spec.type === 'list') {
      options[spec.key] = value.split(',').filter(Boolean);
    } else {
      options[spec.key] = value;
    }
  }
  if (!options.path.startsWith('/')) options.path = `/${options.path}`;
  if (Boolean(options.tlsCert) !== Boolean(options.tlsKey)) throw new Error('--tls-cert and --tls-key go together');
  if (options.tlsCert) {
    options.tls = { cert: fs.readFileSync(options.tlsCert), key: fs.readFileSync(options.tlsKey) };
  }
  return options;
}

module.exports = { parseOptions, usage };
