'use strict';
// The game's command protocol, as the client's peer.
//
// Client -> server: "command" {"command", "data", "seq"?} and
// "ack_sent_from_client" {"last_ack"}. Server -> client:
// "ack_sent_from_server" {"last_ack"}, numbered "subcommands_pack"
// {"seq", "subcommands"}, "s_login", "command_error".
//
// Per connection: the highest client seq taken (a command at or below it is a
// resend: acknowledged again, not run again), the server's own packet
// numbering, and the packets the client has not acknowledged yet, which are
// sent again every resend period until "ack_sent_from_client" covers them. A
// "c_login" with "reset": 1 starts both numberings again.
//
// Other modules answer commands through server.protocol:
//   server.protocol.onCommand('c_login', (session, data, envelope) => { ... });
//   server.protocol.setLoginCheck((session, data) => ({ ok: true }));
//   server.protocol.sendPack(session, [{command: 's_ok'}]);
//   server.protocol.sendNumbered(session, 's_login', {...});
//
// Tests script it through the control channel: replies to commands, packs
// dropped, repeated or reordered, acknowledgements held, delayed or dropped,
// "command_error" (NOT_LOGGED_IN), and (faults.js) cutting the connection.

// Commands the server takes before a login.
const ACCOUNT_COMMANDS = new Set(['c_login', 'c_register', 'c_recover', 'c_send_password_by_email', 'c_get_user']);
const MAX_LOG = 10000;

// A number read through its text as a decimal integer, as the client does.
function readInt(value) {
  let text;
  if (typeof value === 'number') text = Number.isFinite(value) ? String(value) : '';
  else if (typeof value === 'string') text = value.trim();
  else return null;
  if (!/^-?\d+$/.test(text)) return null;
  const n = Number(text);
  return Number.isSafeInteger(n) ? n : null;
}

function isMap(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The command log keeps no secrets: tests read it, and may print it.
function redacted(value) {
  if (Array.isArray(value)) return value.map(redacted);
  if (!isMap(value)) return value;
  const out = {};
  for (const [key, inner] of Object.entries(value)) {
    out[key] = /password|token/i.test(key) ? '***' : redacted(inner);
  }
  return out;
}

class Session {
  constructor(socket) {
    this.socket = socket;
    this.id = socket.id;
    this.loggedIn = false;
    this.lastClientSeq = 0;
    this.serverSeq = 0;
    this.lastAckFromClient = 0;
    // seq -> {event, payload, sentAt}, in seq order.
    this.pending = new Map();
    this.heldAck = null;
  }

  describe() {
    return {
      id: this.id,
      logged_in: this.loggedIn,
      last_client_seq: this.lastClientSeq,
      server_seq: this.serverSeq,
      last_ack_from_client: this.lastAckFromClient,
      pending: [...this.pending.keys()],
      held_ack: this.heldAck,
    };
  }
}

function install(server) {
  const sessions = new Map();
  const handlers = new Map();
  // command name -> [{subcommands, times}] (times 0 = every time)
  const scripts = new Map();
  const commandLog = [];
  const clientAcks = [];
  const options = { resendMs: 5000, requireLogin: true, loginSeq: true, loginReply: {} };
  // (session, data) -> {ok: true} or {ok: false, error: {...s_send_error map}}
  let loginCheck = null;
  const faults = { dropPacks: 0, repeatPacks: 0, reorderPacks: 0, holdAcks: false, ackDelayMs: 0, dropAcks: 0 };
  let held = null;
  // Refusals of the next command of a name: [{command, message, error_code, must_reboot}].
  const refusals = [];
  // The next answer held back: {command (any when empty), ms}; holdingMs while
  // that command's handler sends its packs.
  let answerHold = null;
  let holdingMs = 0;

  const log = (line) => server.log(`protocol: ${line}`);
  const remember = (list, entry) => {
    list.push(entry);
    if (list.length > MAX_LOG) list.shift();
  };

  function emitNow(session, event, payload) {
    if (!session.socket.connected) return;
    session.socket.emit(event, payload);
  }

  // One numbered packet on the wire, through the pack faults.
  function transmit(session, seq, entry) {
    entry.sentAt = Date.now();
    if (faults.dropPacks > 0) {
      faults.dropPacks -= 1;
      log(`dropped ${entry.event} ${seq} (kept for resending)`);
      return;
    }
    if (faults.reorderPacks > 0 && !held) {
      faults.reorderPacks -= 1;
      held = { session, entry };
      log(`holding ${entry.event} ${seq} until the next packet`);
      return;
    }
    emitNow(session, entry.event, entry.payload);
    if (faults.repeatPacks > 0) {
      faults.repeatPacks -= 1;
      emitNow(session, entry.event, entry.payload);
    }
    if (held && held.entry !== entry) {
      const late = held;
      held = null;
      emitNow(late.session, late.entry.event, late.entry.payload);
    }
  }

  function sendNumbered(session, event, payload) {
    session.serverSeq += 1;
    const seq = session.serverSeq;
    const entry = { event, payload: { seq, ...payload }, sentAt: 0 };
    session.pending.set(seq, entry);
    if (holdingMs > 0) {
      // Held: not resent before the hold ends either.
      const ms = holdingMs;
      entry.sentAt = Date.now() + ms;
      log(`holding ${event} ${seq} for ${ms} ms`);
      setTimeout(() => {
        if (session.pending.has(seq)) transmit(session, seq, entry);
      }, ms).unref();
      return seq;
    }
    transmit(session, seq, entry);
    return seq;
  }

  function sendPack(session, subcommands) {
    return sendNumbered(session, 'subcommands_pack', { subcommands: Array.isArray(subcommands) ? subcommands : [] });
  }

  function sendAck(session) {
    const lastAck = session.lastClientSeq;
    if (faults.dropAcks > 0) {
      faults.dropAcks -= 1;
      log(`dropped acknowledgement ${lastAck}`);
      return;
    }
    if (faults.holdAcks) {
      session.heldAck = lastAck;
      return;
    }
    if (faults.ackDelayMs > 0) {
      setTimeout(() => emitNow(session, 'ack_sent_from_server', { last_ack: lastAck }), faults.ackDelayMs);
      return;
    }
    emitNow(session, 'ack_sent_from_server', { last_ack: lastAck });
  }

  function startOver(session) {
    session.lastClientSeq = 0;
    session.serverSeq = 0;
    session.lastAckFromClient = 0;
    session.pending.clear();
    session.heldAck = null;
    if (held && held.session === session) held = null;
  }

  function runScripts(session, name) {
    const list = scripts.get(name);
    if (!list || list.length === 0) return false;
    const script = list[0];
    if (script.times > 0) {
      script.times -= 1;
      if (script.times === 0) list.shift();
    }
    sendPack(session, script.subcommands);
    return true;
  }

  // The login reply; other modules replace it (credentials and the like).
  handlers.set('c_login', (session) => {
    const reply = { ...options.loginReply };
    if (options.loginSeq) sendNumbered(session, 's_login', reply);
    else emitNow(session, 's_login', reply);
  });

  function onCommand(session, envelope) {
    if (!isMap(envelope) || typeof envelope.command !== 'string') {
      log(`client ${session.id} sent a command that is not one`);
      return;
    }
    const name = envelope.command;
    const data = isMap(envelope.data) ? envelope.data : {};
    const hasSeq = Object.prototype.hasOwnProperty.call(envelope, 'seq');
    const seq = hasSeq ? readInt(envelope.seq) : null;
    const entry = { id: session.id, command: name, seq: hasSeq ? envelope.seq : null, data: redacted(data), at: Date.now() };

    if (hasSeq && seq === null) {
      entry.outcome = 'bad seq';
      remember(commandLog, entry);
      emitNow(session, 'command_error', { command: name, error: 'BAD_SEQ' });
      return;
    }
    if (options.requireLogin && !session.loggedIn && !ACCOUNT_COMMANDS.has(name)) {
      entry.outcome = 'not logged in';
      remember(commandLog, entry);
      emitNow(session, 'command_error', { command: name, error: 'NOT_LOGGED_IN' });
      return;
    }
    if (hasSeq && seq <= session.lastClientSeq) {
      // A resend of something already taken: confirm again, do not run again.
      entry.outcome = 'repeat';
      remember(commandLog, entry);
      sendAck(session);
      return;
    }
    if (name === 'c_login') {
      // Another module may check the credentials; a refused login changes
      // nothing of the session's numbering and leaves it logged out.
      const verdict = loginCheck ? loginCheck(session, data) : { ok: true };
      if (!verdict || !verdict.ok) {
        entry.outcome = 'login refused';
        remember(commandLog, entry);
        session.loggedIn = false;
        if (verdict && verdict.error) emitNow(session, 's_send_error', verdict.error);
        return;
      }
      if (readInt(data.reset) === 1) startOver(session);
      session.loggedIn = true;
    }
    const refusal = name === 'c_login' ? -1 : refusals.findIndex((r) => r.command === name);
    entry.outcome = refusal >= 0 ? 'refused' : 'processed';
    remember(commandLog, entry);
    if (hasSeq) {
      session.lastClientSeq = seq;
      sendAck(session);
    }
    if (refusal >= 0) {
      const [r] = refusals.splice(refusal, 1);
      log(`refused ${name} with ${r.message}`);
      emitNow(session, 's_send_error', { message: r.message, error_code: r.error_code, must_reboot: r.must_reboot });
      return;
    }
    if (answerHold && (!answerHold.command || answerHold.command === name)) {
      holdingMs = answerHold.ms;
      answerHold = null;
    }
    const handler = handlers.get(name);
    try {
      if (!runScripts(session, name) && handler) handler(session, data, envelope);
    } catch (err) {
      log(`handler of ${name} failed: ${err.message}`);
    } finally {
      holdingMs = 0;
    }
  }

  function onClientAck(session, payload) {
    const lastAck = isMap(payload) ? readInt(payload.last_ack) : null;
    remember(clientAcks, { id: session.id, last_ack: isMap(payload) ? payload.last_ack : payload, at: Date.now() });
    if (lastAck === null) return;
    session.lastAckFromClient = Math.max(session.lastAckFromClient, lastAck);
    for (const seq of [...session.pending.keys()]) {
      if (seq <= lastAck) session.pending.delete(seq);
    }
  }

  server.onConnection((socket) => {
    const session = new Session(socket);
    sessions.set(socket.id, session);
    socket.on('command', (envelope) => onCommand(session, envelope));
    socket.on('ack_sent_from_client', (payload) => onClientAck(session, payload));
    socket.on('disconnect', () => {
      sessions.delete(socket.id);
      if (held && held.session === session) held = null;
    });
  });

  // Packets the client has not acknowledged go again, in order, every period.
  const resendTimer = setInterval(() => {
    const now = Date.now();
    for (const session of sessions.values()) {
      for (const [seq, entry] of session.pending) {
        if (now - entry.sentAt >= options.resendMs) transmit(session, seq, entry);
      }
    }
  }, 100);
  resendTimer.unref();

  const pick = (args) => {
    const list = args.id ? [sessions.get(args.id)].filter(Boolean) : [...sessions.values()];
    return list;
  };

  server.protocol = {
    onCommand: (name, fn) => handlers.set(name, fn),
    setLoginCheck: (fn) => { loginCheck = fn; },
    sendPack,
    sendNumbered,
    sessions: () => [...sessions.values()],
    session: (id) => sessions.get(id),
  };

  // {"resend_ms", "require_login", "login_seq", "login_reply"}
  server.control.add('protocol_options', (args) => {
    if (args.resend_ms !== undefined) options.resendMs = Math.max(100, Math.min(Number(args.resend_ms) || 5000, 600000));
    if (args.require_login !== undefined) options.requireLogin = Boolean(args.require_login);
    if (args.login_seq !== undefined) options.loginSeq = Boolean(args.login_seq);
    if (args.login_reply !== undefined) options.loginReply = isMap(args.login_reply) ? args.login_reply : {};
    return { options };
  });

  // Counts of the next packets to drop, repeat or hold back behind the
  // following one; acknowledgements held back, delayed or dropped.
  server.control.add('protocol_faults', (args) => {
    const count = (v) => Math.max(0, Math.min(Number(v) || 0, 1000));
    if (args.drop_packs !== undefined) faults.dropPacks = count(args.drop_packs);
    if (args.repeat_packs !== undefined) faults.repeatPacks = count(args.repeat_packs);
    if (args.reorder_packs !== undefined) faults.reorderPacks = count(args.reorder_packs);
    if (args.drop_acks !== undefined) faults.dropAcks = count(args.drop_acks);
    if (args.ack_delay_ms !== undefined) faults.ackDelayMs = Math.max(0, Math.min(Number(args.ack_delay_ms) || 0, 120000));
    if (args.hold_acks !== undefined) faults.holdAcks = Boolean(args.hold_acks);
    if (args.clear) Object.assign(faults, { dropPacks: 0, repeatPacks: 0, reorderPacks: 0, holdAcks: false, ackDelayMs: 0, dropAcks: 0 });
    return { faults };
  });

  // Sends each held acknowledgement now and stops holding.
  server.control.add('release_acks', (args) => {
    faults.holdAcks = false;
    let released = 0;
    for (const session of pick(args)) {
      if (session.heldAck === null) continue;
      emitNow(session, 'ack_sent_from_server', { last_ack: session.heldAck });
      session.heldAck = null;
      released += 1;
    }
    return { released };
  });

  // {"command", "subcommands": [...], "times": n (0 = always)}: the pack
  // sent when that command arrives.
  server.control.add('script_reply', (args) => {
    if (typeof args.command !== 'string') throw new Error('script_reply needs "command"');
    const list = scripts.get(args.command) || [];
    list.push({ subcommands: Array.isArray(args.subcommands) ? args.subcommands : [], times: Math.max(0, Number(args.times) || 0) });
    scripts.set(args.command, list);
    return {};
  });

  // {"command", "error" ("ERR_GENERIC"), "error_code" (1), "must_reboot"
  // (false)}: the next command of that name is acknowledged but not run; the
  // client gets "s_send_error" instead. {"clear": true} drops the armed ones.
  server.control.add('refuse_next', (args) => {
    if (args.clear) refusals.length = 0;
    if (args.command !== undefined) {
      if (typeof args.command !== 'string' || args.command === '' || args.command === 'c_login') {
        throw new Error('refuse_next needs a "command" other than c_login');
      }
      const code = Number(args.error_code ?? 1);
      refusals.push({
        command: args.command,
        message: typeof args.error === 'string' && args.error ? args.error.slice(0, 64) : 'ERR_GENERIC',
        error_code: Number.isSafeInteger(code) ? code : 1,
        must_reboot: args.must_reboot === true,
      });
    }
    return { refusals: refusals.map((r) => ({ ...r })) };
  });

  // {"command" (any when absent), "ms"}: the packs the next such command's
  // handler sends reach the client that much later; {"off": true} disarms.
  server.control.add('hold_next_answer', (args) => {
    if (args.off) {
      answerHold = null;
      return { hold: null };
    }
    const ms = Math.max(0, Math.min(Number(args.ms) || 0, 120000));
    if (ms === 0) throw new Error('hold_next_answer needs "ms" above 0');
    answerHold = { command: typeof args.command === 'string' && args.command ? args.command : null, ms };
    return { hold: { ...answerHold } };
  });

  server.control.add('clear_scripts', () => {
    scripts.clear();
    return {};
  });

  server.control.add('send_pack', (args) => {
    const seqs = pick(args).map((session) => sendPack(session, args.subcommands));
    return { seqs };
  });

  // {"error": "NOT_LOGGED_IN", "command": "..."}
  server.control.add('send_command_error', (args) => {
    const list = pick(args);
    for (const session of list) emitNow(session, 'command_error', { command: args.command ?? '', error: args.error ?? 'NOT_LOGGED_IN' });
    return { sent: list.length };
  });

  server.control.add('protocol_state', (args) => ({ sessions: pick(args).map((s) => s.describe()) }));

  // Every command received, with what became of it ("processed", "repeat",
  // "not logged in", "bad seq", "login refused", "refused"); filtered by "command" and "outcome".
  server.control.add('commands', (args) => {
    let list = commandLog.slice();
    if (args.command) list = list.filter((e) => e.command === args.command);
    if (args.outcome) list = list.filter((e) => e.outcome === args.outcome);
    if (args.clear) commandLog.length = 0;
    return { commands: list };
  });

  // Waits until at least "count" commands match (or the limit passes).
  server.control.add('wait_commands', async (args) => {
    const count = args.count ?? 1;
    const deadline = Date.now() + Math.min(args.timeout_ms ?? 5000, 60000);
    const matching = () => commandLog.filter(
      (e) => (!args.command || e.command === args.command) && (!args.outcome || e.outcome === args.outcome),
    );
    while (matching().length < count && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return { commands: matching() };
  });

  server.control.add('client_acks', (args) => {
    const list = clientAcks.slice();
    if (args.clear) clientAcks.length = 0;
    return { acks: list };
  });
}

module.exports = { install };
