'use strict';
// The server's frame: one HTTP(S) server carrying Socket.IO and the plain
// HTTP endpoints, plus the control channel. Features live in modules under
// src/modules/; each exports install(server) and uses the hooks below:
//   server.onConnection(fn)        every new Socket.IO client, after each restart too
//   server.route(method, path, fn) a plain HTTP endpoint on the main port
//   server.useEngine(fn), useSocket(fn)  Engine.IO and namespace middlewares
//   server.control.add(name, fn)   a control command
//   server.sockets(args)           the connected clients a command names
// Modules keep their own state; the frame survives restarts, so does the state.

const http = require('http');
const https = require('https');
const { Server } = require('socket.io');
const { ControlChannel } = require('./ControlChannel');

const MODULES = [
  require('./modules/session'),
  require('./modules/protocol'),
  require('./modules/faults'),
  require('./modules/echo'),
  require('./modules/endpoints'),
  require('./modules/httpTest'),
  require('./modules/recovery'),
  require('./modules/accounts'),
  require('./modules/campaign'),
  require('./modules/fight'),
  require('./modules/gameData'),
  require('./modules/fightRequests'),
  require('./modules/arena'),
  require('./modules/chat'),
  require('./modules/quests'),
  require('./modules/inventory'),
  require('./modules/chests'),
  require('./modules/purchases'),
  require('./modules/memberChest'),
  require('./modules/customization'),
  require('./modules/tutorial'),
  require('./modules/village'),
  require('./modules/settings'),
  require('./modules/tower'),
  require('./modules/forge'),
];

class GameServer {
  constructor(options) {
    this.options = options;
    this.log = options.quiet ? () => {} : (line) => process.stderr.write(`[game-server] ${line}\n`);
    this.control = new ControlChannel(this.log);
    this.connectionHooks = [];
    this.engineMiddlewares = [];
    this.socketMiddlewares = [];
    this.routes = new Map();
    this.rawSockets = new Set();
    this.port = options.port;
    this.allowUpgrades = true;
    for (const module of MODULES) module.install(this);
  }

  onConnection(fn) { this.connectionHooks.push(fn); }
  useEngine(fn) { this.engineMiddlewares.push(fn); }
  useSocket(fn) { this.socketMiddlewares.push(fn); }
  route(method, path, fn) { this.routes.set(`${method} ${path}`, fn); }

  // Clients named by a command: {"id": "<socket id>"} or all of them.
  sockets(args = {}) {
    if (!this.io) return [];
    const all = [...this.io.of('/').sockets.values()];
    if (args.id) return all.filter((s) => s.id === args.id);
    return all;
  }

  async start() {
    await this.listen(this.port);
    const controlPort = await this.control.listen(this.options.host, this.options.controlPort);
    return { port: this.port, control_port: controlPort };
  }

  listen(port) {
    const handler = (req, res) => this.onRequest(req, res);
    this.http = this.options.tls ? https.createServer(this.options.tls, handler) : http.createServer(handler);
    this.http.on('connection', (socket) => {
      this.rawSockets.add(socket);
      socket.on('close', () => this.rawSockets.delete(socket));
    });
    this.http.on('secureConnection', (socket) => {
      this.rawSockets.add(socket);
      socket.on('close', () => this.rawSockets.delete(socket));
    });
    this.io = new Server(this.http, {
      path: this.options.path,
      pingInterval: this.options.pingInterval,
      pingTimeout: this.options.pingTimeout,
      maxHttpBufferSize: this.options.maxPayload,
      transports: this.options.transports,
      allowUpgrades: this.allowUpgrades,
      serveClient: false,
      cors: undefined,
    });
    for (const middleware of this.engineMiddlewares) this.io.engine.use(middleware);
    for (const middleware of this.socketMiddlewares) this.io.use(middleware);
    this.io.on('connection', (socket) => {
      for (const hook of this.connectionHooks) hook(socket);
    });
    return new Promise((resolve, reject) => {
      this.http.once('error', reject);
      this.http.listen(port, this.options.host, () => {
        this.port = this.http.address().port;
        this.log(`listening on ${this.options.host}:${this.port}${this.options.path}`);
        resolve();
      });
    });
  }

  // Drops every connection at once, as a crashed server would.
  async shutdownAbruptly() {
    if (!this.io) return;
    const io = this.io;
    const server = this.http;
    this.io = null;
    for (const socket of this.rawSockets) socket.destroy();
    this.rawSockets.clear();
    await new Promise((resolve) => io.close(() => resolve()));
    await new Promise((resolve) => (server.listening ? server.close(() => resolve()) : resolve()));
  }

  async restart(downMs) {
    await this.shutdownAbruptly();
    await new Promise((resolve) => setTimeout(resolve, downMs));
    await this.listen(this.port);
  }

  async stop() {
    await this.shutdownAbruptly();
    await this.control.close();
  }

  onRequest(req, res) {
    // Socket.IO answers its own path before this handler runs.
    const url = new URL(req.url, 'http://localhost');
    const route = this.routes.get(`${req.method} ${url.pathname}`) || this.routes.get(`* ${url.pathname}`);
    if (!route) {
      res.writeHead(404, { 'content-type': 'text/plain' });
      res.end('not found');
      return;
    }
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > 4 << 20) req.destroy();
      else chunks.push(chunk);
    });
    req.on('end', () => {
      try {
        route(req, res, url, Buffer.concat(chunks));
      } catch (err) {
        this.log(`route ${url.pathname} failed: ${err.message}`);
        if (!res.headersSent) res.writeHead(500);
        res.end();
      }
    });
  }
}

module.exports = { GameServer };
