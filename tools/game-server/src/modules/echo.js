'use strict';
// "echo": the client's event comes straight back with the same arguments.

function install(server) {
  server.onConnection((socket) => {
    socket.on('echo', (...args) => {
      if (typeof args[args.length - 1] === 'function') args.pop()(...args);
      else socket.emit('echo', ...args);
    });
  });
}

module.exports = { install };
