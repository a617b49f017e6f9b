#!/usr/bin/env node
// Local game server for tests and the demo. Prints one JSON line with the
// ports it listens on, then serves until stdin closes or it is signalled.
'use strict';

const { parseOptions, usage } = require('./src/options');
const { GameServer } = require('./src/GameServer');

let options;
try {
  options = parseOptions(process.argv.slice(2));
} catch (err) {
  process.stderr.write(`${err.message}\n${usage()}\n`);
  process.exit(2);
}
if (options.help) {
  process.stdout.write(`${usage()}\n`);
  process.exit(0);
}

const server = new GameServer(options);
server.start().then(
  (ports) => process.stdout.write(`${JSON.stringify({ event: 'listening', ...ports, pid: process.pid })}\n`),
  (err) => {
    process.stderr.write(`cannot start: ${err.message}\n`);
    process.exit(1);
  },
);

const stop = () => server.stop().finally(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
// The parent test holds our stdin; when it goes away, so do we.
if (options.exitOnStdinClose) {
  process.stdin.on('end', stop);
  process.stdin.on('error', stop);
  process.stdin.resume();
}
