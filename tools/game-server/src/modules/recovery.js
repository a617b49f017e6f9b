'use strict';
// Account recovery by e-mail, as the client's peer.
//
//   "c_send_password_by_email" {"email"}       mails a one-time code to the
//                                              address (here: printed to the log)
//   -> "s_send_password_by_email" {"error_type": ""}
//   "c_get_user" {"email", "password": code}  trades address and code for the account
//   -> "s_get_user" {"error_type": "", "_id", "password"}
//
// Accounts with an address come from other modules
// (server.recovery.linkEmail(email, {id, password})) or from the control
// command "link_email". A code is 6 characters from an alphabet without
// look-alikes, from the crypto generator, good for 15 minutes and one use;
// 5 wrong tries burn it. Asking for a code for an address without an account
// answers as a success too, so the answer never tells which addresses have
// accounts. Addresses compare without case and surrounding blanks.
//
// Control: "link_email" {email, id, password}, "mails" {email?, clear?}
// (what was mailed, codes included: the test's inbox), "recovery_options"
// {code_ttl_ms, max_tries}.

const crypto = require('crypto');

const ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const CODE_LENGTH = 6;
const MAX_MAILS = 1000;
const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function normalise(email) {
  return typeof email === 'string' ? email.trim().toLowerCase() : '';
}

function newCode() {
  let code = '';
  for (let i = 0; i < CODE_LENGTH; i++) code += ALPHABET[crypto.randomInt(ALPHABET.length)];
  return code;
}

// Compares without leaking how much of the code was right.
function sameCode(a, b) {
  const left = Buffer.from(String(a));
  const right = Buffer.from(String(b));
  return left.length === right.length && crypto.timingSafeEqual(left, right);
}

function install(server) {
  const accounts = new Map(); // address -> {id, password}
  const codes = new Map(); // address -> {code, expires, tries}
  const mails = [];
  const options = { codeTtlMs: 15 * 60 * 1000, maxTries: 5 };
  const log = (line) => server.log(`recovery: ${line}`);

  function linkEmail(email, account) {
    const address = normalise(email);
    if (!EMAIL_PATTERN.test(address)) throw new Error('not an e-mail address');
    if (!account || typeof account.id !== 'string' || typeof account.password !== 'string') {
      throw new Error('an account needs "id" and "password"');
    }
    accounts.set(address, { id: account.id, password: account.password });
  }

  function reply(session, event, payload) {
    if (session.socket.connected) session.socket.emit(event, payload);
  }

  function sendPasswordByEmail(session, data) {
    const address = normalise(data.email);
    if (!EMAIL_PATTERN.test(address)) {
      reply(session, 's_send_password_by_email', { error_type: '#ERR_EMAIL_NOT_VALID' });
      return;
    }
    if (accounts.has(address)) {
      const code = newCode();
      codes.set(address, { code, expires: Date.now() + options.codeTtlMs, tries: 0 });
      mails.push({ to: address, code, at: Date.now() });
      if (mails.length > MAX_MAILS) mails.shift();
      // The local server's "mail": the one place the code is written.
      log(`mail to ${address}: your recovery code is ${code}`);
    } else {
      log(`no account for ${address}: nothing mailed`);
    }
    reply(session, 's_send_password_by_email', { error_type: '' });
  }

  function getUser(session, data) {
    const address = normalise(data.email);
    const typed = typeof data.password === 'string' ? data.password.trim().toUpperCase() : '';
    const pending = codes.get(address);
    const account = accounts.get(address);
    if (!pending || !account || Date.now() > pending.expires) {
      if (pending) codes.delete(address);
      reply(session, 's_get_user', { error_type: '#ERR_WRONG_RECOVERY_CODE' });
      return;
    }
    if (!sameCode(pending.code, typed)) {
      pending.tries += 1;
      if (pending.tries >= options.maxTries) {
        codes.delete(address);
        log(`too many wrong codes for ${address}: the code is burnt`);
      }
      reply(session, 's_get_user', { error_type: '#ERR_WRONG_RECOVERY_CODE' });
      return;
    }
    codes.delete(address);
    log(`account ${account.id} recovered by e-mail`);
    reply(session, 's_get_user', { error_type: '', _id: account.id, password: account.password });
  }

  server.recovery = { linkEmail };
  server.protocol.onCommand('c_send_password_by_email', (session, data) => sendPasswordByEmail(session, data));
  server.protocol.onCommand('c_get_user', (session, data) => getUser(session, data));

  server.control.add('link_email', (args) => {
    linkEmail(args.email, { id: args.id, password: args.password });
    return {};
  });

  server.control.add('mails', (args) => {
    const address = args.email ? normalise(args.email) : null;
    const list = mails.filter((m) => !address || m.to === address);
    if (args.clear) mails.length = 0;
    return { mails: list };
  });

  server.control.add('recovery_options', (args) => {
    if (args.code_ttl_ms !== undefined) options.codeTtlMs = Math.max(0, Math.min(Number(args.code_ttl_ms) || 0, 86400000));
    if (args.max_tries !== undefined) options.maxTries = Math.max(1, Math.min(Number(args.max_tries) || 1, 1000));
    return { options };
  });
}

module.exports = { install };
