'use strict';
// Faults a test can ask for: the transport cut, a server that goes silent,
// upgrades refused, malformed and oversize packets.

function cutTransport(socket) {
  const transport = socket.conn.transport;
  if (transport.name === 'websocket') {
    // No close frame: the TCP connection just ends.
    transport.socket.terminate();
    return;
  }
  // Polling: kill the pending request's connection and forget the session,
  // so the client's next request finds it gone.
  if (transport.req && transport.req.socket) transport.req.socket.destroy();
  socket.conn.onClose('transport close');
}

// The engine stops pinging and sending; the client's heartbeat must notice.
function silence(socket) {
  const conn = socket.conn;
  clearTimeout(conn.pingIntervalTimer);
  clearTimeout(conn.pingTimeoutTimer);
  conn.pingIntervalTimer = null;
  conn.pingTimeoutTimer = null;
  conn.schedulePing = () => {};
  conn.resetPingTimeout = () => {};
  conn.sendPacket = () => {};
}

// Writes raw bytes as one engine frame, bypassing the encoder.
function writeRaw(socket, data) {
  const transport = socket.conn.transport;
  if (transport.name === 'websocket') {
    transport.socket.send(data);
    return;
  }
  // Polling: replace the next flush of the pending (or next) poll by our bytes.
  const send = transport.send;
  transport.send = function sendOnce() {
    transport.send = send;
    // As the real send does: the answer is used up by this write.
    transport.writable = false;
    transport.write(data, {});
  };
  socket.conn.sendPacket('noop');
}

const MALFORMED = {
  // An Engine.IO frame whose type digit does not exist.
  engineio: (socket) => writeRaw(socket, '9garbage'),
  // A valid Engine.IO message holding broken Socket.IO JSON.
  socketio: (socket) => socket.conn.write('2["event",{"a":'),
  // A Socket.IO packet type that does not exist.
  type: (socket) => socket.conn.write('9["event"]'),
  // An event whose payload is not an array.
  shape: (socket) => socket.conn.write('2{"not":"an array"}'),
  // A polling payload with an empty record (polling only).
  payload: (socket) => writeRaw(socket, '42["a"]\x1e\x1e42["b"]'),
};

function install(server) {
  let refuseMode = null;
  let refuseNamespace = null;

  // A refusal here reaches the client as a CONNECT_ERROR packet.
  server.useSocket((socket, next) => {
    if (refuseNamespace !== null) next(new Error(refuseNamespace));
    else next();
  });

  server.control.add('refuse_namespace', (args) => {
    refuseNamespace = args.off ? null : String(args.message ?? 'refused');
    return {};
  });

  server.useEngine((req, res, next) => {
    const query = new URL(req.url, 'http://localhost').searchParams;
    if (refuseMode === 'reject' && query.get('transport') === 'websocket' && query.get('sid')) {
      next(new Error('upgrades refused'));
      return;
    }
    next();
  });

  server.control.add('close_transport', (args) => {
    const list = server.sockets(args);
    for (const socket of list) cutTransport(socket);
    return { closed: list.length };
  });

  server.control.add('silence', (args) => {
    const list = server.sockets(args);
    for (const socket of list) silence(socket);
    return { silenced: list.length };
  });

  // mode "advertise": handshakes offer no upgrade; "reject": upgrade requests
  // fail; "off": back to normal.
  server.control.add('refuse_upgrades', (args) => {
    const mode = args.mode ?? 'advertise';
    if (!['advertise', 'reject', 'off'].includes(mode)) throw new Error(`unknown mode ${mode}`);
    refuseMode = mode === 'off' ? null : mode;
    // Kept on the frame too, so a restarted engine keeps it.
    server.allowUpgrades = mode !== 'advertise';
    if (server.io) server.io.engine.opts.allowUpgrades = server.allowUpgrades;
    return { mode };
  });

  server.control.add('send_malformed', (args) => {
    const kind = args.kind ?? 'socketio';
    const make = MALFORMED[kind];
    if (!make) throw new Error(`unknown kind ${kind}`);
    const list = server.sockets(args);
    for (const socket of list) make(socket);
    return { sent: list.length };
  });

  server.control.add('send_oversize', (args) => {
    const bytes = Math.max(1, Math.min(args.bytes ?? 2000000, 256 << 20));
    const list = server.sockets(args);
    const text = 'x'.repeat(bytes);
    for (const socket of list) socket.emit(args.event ?? 'oversize', text);
    return { sent: list.length };
  });

}

module.exports = { install, cutTransport };
