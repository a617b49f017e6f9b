'use strict';
// Accounts: the server's side of registering, recovering an account by a
// platform id, and logging in with the credentials the server issued.
//
//   "c_register" {"facebook_id", "gamecenter_id", "google_id", "platform"}
//       -> "s_register" {"id", "password"}: a new account, its character
//          and the platform ids linked to it
//   "c_recover"  {"facebook_id", "gamecenter_id", "google_id"}
//       -> "s_recover" {"success": "1", "id", "password", "character_name"}
//          for the account linked to one of the ids, else {"success": "0"}
//   "c_login"    {"id", "password", ...}: accepted only for an account this
//       server issued, with its password; otherwise "s_send_error" with
//       "ERR_USER_NOT_FOUND" or "ERR_WRONG_PASSWORD" and the session stays
//       logged out
//
// "s_register" and "s_recover" are plain events (not numbered packets), as the
// client expects. Passwords are random, compared in constant time and never
// logged; the control channel shows accounts without them.
//
// Other modules reach the accounts through server.accounts:
//   server.accounts.of(session)      the account logged in on a session
//   server.accounts.get(id), all()
//
// Control commands: "accounts", "add_account" {id, password, ...character},
// "set_account" {id (default: the newest), fields...}, "account_defaults"
// {fields...} (what new accounts get), "clear_accounts". "saved_talents" is
// a list of talent upgrade ids, sent with the character.
//
//   "c_set_class" {"class": 0..2} -> "s_update_class" {"class": name} and
//       "s_set_class" {"class": name}: a character without class (class
//       "NONE") chooses one. Control "class_replies" {"hold": true} keeps
//       the answers back until {"hold": false} sends them.

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const FIXTURE = path.join(__dirname, '..', '..', 'fixtures', 'character.json');
const MAX_ACCOUNTS = 10000;
const MAX_TEXT = 256;

// The fields of an account's character that tests may set.
const CHARACTER_FIELDS = {
  class: 'string',
  level: 'int',
  experience: 'int',
  available_talent_points: 'int',
  tutorial_done: 'bool',
  last_completed_tutorial_block: 'int',
  is_customized: 'bool',
  name_visible: 'string',
  name_plain: 'string',
  email: 'string',
  // Talent upgrade ids the player has learned ("up_k_2_1", ...).
  saved_talents: 'list',
  // Campaign nodes 0 .. n-1 completed, node n available (campaign.js).
  completed_nodes: 'int',
  energy: 'int',
  // Seconds of membership left (0: not a member), arena rank, seconds of
  // arena protection and of rage left.
  member_remaining_time: 'int',
  rank: 'int',
  protection_seconds: 'int',
  rage_seconds: 'int',
};
// "c_set_class" carries the class as its number.
const CLASS_NAMES = ['KNIGHT', 'WARRIOR', 'ASSASSIN'];
const MAX_LIST = 256;

function text(value) {
  if (typeof value === 'string') return value.slice(0, MAX_TEXT);
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

function hex(bytes) {
  return crypto.randomBytes(bytes).toString('hex');
}

// Both sides hashed first, so the comparison takes the same time whatever
// the lengths.
function samePassword(a, b) {
  const ha = crypto.createHash('sha256').update(String(a)).digest();
  const hb = crypto.createHash('sha256').update(String(b)).digest();
  return crypto.timingSafeEqual(ha, hb);
}

function coerce(kind, value) {
  if (kind === 'list') {
    if (!Array.isArray(value)) return null;
    return value.slice(0, MAX_LIST).map(text).filter((entry) => entry !== '');
  }
  if (kind === 'bool') return value === true || value === 'true' || value === 'True' || value === 1;
  if (kind === 'int') {
    const n = Number(value);
    return Number.isSafeInteger(n) ? n : null;
  }
  return text(value);
}

function install(server) {
  const fixture = JSON.parse(fs.readFileSync(FIXTURE, 'utf8'));
  const defaults = { ...fixture.new_account };
  const names = Array.isArray(defaults.names) && defaults.names.length ? defaults.names : ['Fighter'];
  delete defaults.names;

  const accounts = new Map(); // id -> account, in creation order
  const bySession = new WeakMap();
  let newest = null;
  const log = (line) => server.log(`accounts: ${line}`);

  function applyFields(character, fields) {
    for (const [key, kind] of Object.entries(CHARACTER_FIELDS)) {
      if (fields[key] === undefined) continue;
      const value = coerce(kind, fields[key]);
      if (value !== null) character[key] = value;
    }
  }

  // An account with an address can be recovered by e-mail.
  function linkEmail(account) {
    if (!account.character.email || !server.recovery) return;
    server.recovery.linkEmail(account.character.email, { id: account.id, password: account.password });
  }

  function create(platformIds, fields = {}) {
    if (accounts.size >= MAX_ACCOUNTS) throw new Error('too many accounts');
    const id = text(fields.id) || hex(12);
    if (accounts.has(id)) throw new Error(`account ${id} exists`);
    const name = names[crypto.randomInt(names.length)];
    const code = String(crypto.randomInt(1000, 10000));
    const character = {
      ...defaults,
      character_id: hex(12),
      name_visible: `${name}#${code}`,
      name_plain: name.toLowerCase(),
      email: '',
    };
    applyFields(character, fields);
    const account = {
      id,
      password: text(fields.password) || crypto.randomBytes(18).toString('base64url'),
      facebook_id: text(platformIds.facebook_id),
      gamecenter_id: text(platformIds.gamecenter_id),
      google_id: text(platformIds.google_id),
      character,
      devices: new Map(),
      logins: 0,
    };
    accounts.set(id, account);
    newest = account;
    return account;
  }

  // The account linked to any of the non-empty platform ids.
  function findByPlatformIds(ids) {
    const wanted = ['facebook_id', 'gamecenter_id', 'google_id']
      .map((key) => [key, text(ids[key])])
      .filter(([, value]) => value !== '');
    if (wanted.length === 0) return null;
    for (const account of accounts.values()) {
      if (wanted.some(([key, value]) => account[key] === value)) return account;
    }
    return null;
  }

  function describe(account) {
    return {
      id: account.id,
      facebook_id: account.facebook_id,
      gamecenter_id: account.gamecenter_id,
      google_id: account.google_id,
      logins: account.logins,
      character: { ...account.character },
      devices: [...account.devices.values()],
    };
  }

  server.protocol.onCommand('c_register', (session, data) => {
    const account = create({ facebook_id: data.facebook_id, gamecenter_id: data.gamecenter_id, google_id: data.google_id });
    log(`registered ${account.id} (${account.character.name_visible})`);
    session.socket.emit('s_register', { id: account.id, password: account.password });
  });

  // The protocol's recovery trusts the platform id the client names; a real
  // deployment must verify it with the platform before answering.
  server.protocol.onCommand('c_recover', (session, data) => {
    const account = findByPlatformIds(data);
    if (!account) {
      session.socket.emit('s_recover', { success: '0' });
      return;
    }
    log(`recovered ${account.id} by platform id`);
    session.socket.emit('s_recover', {
      success: '1',
      id: account.id,
      password: account.password,
      character_name: encodeURIComponent(account.character.name_visible),
    });
  });

  server.protocol.setLoginCheck((session, data) => {
    const account = accounts.get(text(data.id));
    if (!account) {
      log(`login refused: no account ${text(data.id).slice(0, 32)}`);
      return { ok: false, error: { message: 'ERR_USER_NOT_FOUND', error_code: 2, must_reboot: true } };
    }
    if (!samePassword(text(data.password), account.password)) {
      log(`login refused: wrong password for ${account.id}`);
      return { ok: false, error: { message: 'ERR_WRONG_PASSWORD', error_code: 3, must_reboot: true } };
    }
    account.logins += 1;
    bySession.set(session, account);
    return { ok: true };
  });

  server.accounts = {
    of: (session) => bySession.get(session) || null,
    get: (id) => accounts.get(id) || null,
    all: () => [...accounts.values()],
    newest: () => newest,
  };

  const classReplies = { hold: false, held: [] };
  server.protocol.onCommand('c_set_class', (session, data) => {
    const account = bySession.get(session);
    if (!account) return;
    const index = Number(data.class);
    const name = Number.isInteger(index) ? CLASS_NAMES[index] : undefined;
    if (!name) {
      log(`class choice refused: ${text(data.class).slice(0, 16)}`);
      return;
    }
    account.character.class = name;
    log(`${account.id} chose ${name}`);
    const reply = () => server.protocol.sendPack(session, [
      { command: 's_update_class', class: name },
      { command: 's_set_class', class: name },
    ]);
    if (classReplies.hold) classReplies.held.push(reply);
    else reply();
  });

  server.control.add('class_replies', (args) => {
    classReplies.hold = args.hold === true;
    if (!classReplies.hold) classReplies.held.splice(0).forEach((reply) => reply());
    return { hold: classReplies.hold, held: classReplies.held.length };
  });

  server.control.add('accounts', () => ({ accounts: [...accounts.values()].map(describe) }));

  server.control.add('add_account', (args) => {
    const account = create(args, args);
    log(`added ${account.id}`);
    linkEmail(account);
    return { account: describe(account) };
  });

  server.control.add('set_account', (args) => {
    const account = args.id ? accounts.get(text(args.id)) : newest;
    if (!account) throw new Error('no such account');
    applyFields(account.character, args);
    linkEmail(account);
    return { account: describe(account) };
  });

  server.control.add('account_defaults', (args) => {
    applyFields(defaults, args);
    return { defaults };
  });

  server.control.add('clear_accounts', () => {
    accounts.clear();
    newest = null;
    return {};
  });
}

module.exports = { install };
