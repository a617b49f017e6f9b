#!/usr/bin/env node
// The reference JavaScript client doing exactly what socketio-bench does:
// connect, send N "echo" events of about BYTES bytes with a sequence number,
// keep at most WINDOW in flight, check each comes back in order, print one
// JSON line.
'use strict';

const { io } = require('socket.io-client');

function parse(argv) {
  const o = { url: '', path: '/socket.io/', transport: 'websocket', messages: 1000, size: 1024, window: 1, ca: '' };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '');
    const value = argv[++i];
    if (!(key in o) || value === undefined) throw new Error(`bad option ${argv[i - 1]}`);
    o[key] = typeof o[key] === 'number' ? Number(value) : value;
  }
  if (!o.url) throw new Error('--url is required');
  return o;
}

function percentile(sorted, p) {
  if (sorted.length === 0) return 0;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

const o = parse(process.argv.slice(2));
const transports = o.transport === 'polling' ? ['polling'] : o.transport === 'websocket' ? ['websocket'] : ['polling', 'websocket'];
const options = { path: o.path, transports, reconnection: false, timeout: 20000 };
if (o.ca) options.ca = require('fs').readFileSync(o.ca);
const socket = io(o.url, options);
const pad = 'x'.repeat(Math.max(0, o.size - 40));
const sentAt = new Array(o.messages);
const rtts = [];
let next = 0;
let received = 0;
let errors = 0;
let started = 0;

function sendMore() {
  while (next < o.messages && next - received < o.window) {
    sentAt[next] = process.hrtime.bigint();
    socket.emit('echo', { seq: next, data: pad });
    next += 1;
  }
}

function finish() {
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  rtts.sort((a, b) => a - b);
  process.stdout.write(`${JSON.stringify({
    client: 'socket.io-client',
    transport: socket.io.engine.transport.name,
    messages: received,
    seconds: Number(seconds.toFixed(6)),
    messages_per_second: Math.round(received / seconds),
    rtt_p50_us: Math.round(percentile(rtts, 50)),
    rtt_p99_us: Math.round(percentile(rtts, 99)),
    errors,
  })}\n`);
  socket.close();
  process.exit(errors === 0 ? 0 : 1);
}

socket.on('echo', (message) => {
  const now = process.hrtime.bigint();
  if (!message || message.seq !== received) errors += 1;
  else rtts.push(Number(now - sentAt[received]) / 1000);
  received += 1;
  if (received === o.messages) finish();
  else sendMore();
});

socket.on('connect', () => {
  const begin = () => {
    started = process.hrtime.bigint();
    sendMore();
  };
  // In auto mode measure on the upgraded transport, as the C++ client does.
  if (o.transport === 'auto' && socket.io.engine.transport.name !== 'websocket') {
    socket.io.engine.once('upgrade', begin);
  } else {
    begin();
  }
});
socket.on('connect_error', (err) => {
  process.stderr.write(`connect_error: ${err.message}\n`);
  process.exit(2);
});
socket.on('disconnect', (reason) => {
  if (received < o.messages) {
    process.stderr.write(`disconnect: ${reason}\n`);
    process.exit(3);
  }
});
