'use strict';
// Who is connected, what they sent, and server-side emits and disconnects.

const MAX_EVENTS = 10000;

function describe(socket) {
  return {
    id: socket.id,
    transport: socket.conn.transport.name,
    engine_id: socket.conn.id,
    query: socket.handshake.query,
  };
}

function install(server) {
  const events = [];
  let connections = 0;

  server.onConnection((socket) => {
    connections += 1;
    server.log(`client ${socket.id} connected over ${socket.conn.transport.name}`);
    socket.onAny((event, ...args) => {
      events.push({ id: socket.id, event, args });
      if (events.length > MAX_EVENTS) events.shift();
    });
    socket.on('disconnect', (reason) => server.log(`client ${socket.id} disconnected: ${reason}`));
  });

  server.control.add('status', () => ({
    port: server.port,
    connections,
    clients: server.sockets().map(describe),
  }));

  // Waits until at least count clients are connected (or the limit passes).
  server.control.add('wait_clients', async (args) => {
    const count = args.count ?? 1;
    const deadline = Date.now() + Math.min(args.timeout_ms ?? 5000, 60000);
    while (server.sockets().length < count && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return { clients: server.sockets().map(describe) };
  });

  server.control.add('events', (args) => {
    const list = args.event ? events.filter((e) => e.event === args.event) : events.slice();
    if (args.clear) events.length = 0;
    return { events: list };
  });

  server.control.add('emit', (args) => {
    if (typeof args.event !== 'string') throw new Error('emit needs "event"');
    const list = server.sockets(args);
    for (const socket of list) socket.emit(args.event, ...(Array.isArray(args.args) ? args.args : []));
    return { sent: list.length };
  });

  // A binary event: {"event", "bytes": n} sends n bytes 0..255 repeating,
  // with a JSON argument beside them.
  server.control.add('emit_binary', (args) => {
    const bytes = Math.max(0, Math.min(args.bytes ?? 16, 16 << 20));
    const buffer = Buffer.alloc(bytes);
    for (let i = 0; i < bytes; i++) buffer[i] = i % 256;
    const list = server.sockets(args);
    for (const socket of list) socket.emit(args.event ?? 'binary', { size: bytes, data: buffer }, 'after');
    return { sent: list.length };
  });

  // The namespace disconnect of the Socket.IO protocol.
  server.control.add('disconnect', (args) => {
    const list = server.sockets(args);
    for (const socket of list) socket.disconnect(true);
    return { disconnected: list.length };
  });

  server.control.add('restart', async (args) => {
    const downMs = Math.max(0, Math.min(args.down_ms ?? 200, 60000));
    await server.restart(downMs);
    return { port: server.port };
  });
}

module.exports = { install };
