'use strict';
// A new character's look and name, and the class reset.
//
//   "c_customize_character" {"customization": {...}} is checked: exactly the
//       14 keys in the client's order; style icons JSON integers within the
//       style tables; "slimChin", "eyeColor", "hairWhitePos", "wrinkles"
//       texts with two decimals from "0.00" to "1.00"; both triangle
//       positions "(x, y)" with one decimal each (never "-0.0"); the name
//       within the name limit of initial_data.json, without its refused
//       characters, empty only once the tutorial is done. A name in the
//       fixture's (or control's) taken list gets
//       "s_character_name_not_available"; a good look is stored, the account
//       customised and "s_customize_character" {"rHandEqObj"} sent; anything
//       else gets "s_send_error" "ERR_CUSTOMIZATION", the reason kept for
//       the control channel.
//   "c_class_reset_petition" -> the class is cleared ("NONE") and
//       "s_update_reset_class_petition" sent.
//
// The stored look replaces the fixture's in the character the account gets
// afterwards (server.customization.apply).
//
// Control: "customizations" {"clear"} lists the looks taken with their
// verdicts; "taken_names" {"names": [...]} sets the taken names.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const KEYS = [
  'name_visible', 'beardIcon', 'hairIcon', 'slimChin', 'eyeColor', 'raceTrianglePos',
  'hairTrianglePos', 'hairWhitePos', 'eyebrowsIcon', 'faceScarIcon', 'facePaintIcon',
  'torsoScarIcon', 'torsoPaintIcon', 'wrinkles',
];
// How many styles each icon has (the client's style grids).
const STYLES = {
  beardIcon: 21, hairIcon: 24, eyebrowsIcon: 7, faceScarIcon: 6, facePaintIcon: 12,
  torsoScarIcon: 4, torsoPaintIcon: 6,
};
const N2_KEYS = ['slimChin', 'eyeColor', 'hairWhitePos', 'wrinkles'];
const VECTOR_KEYS = ['raceTrianglePos', 'hairTrianglePos'];
const N2 = /^(0\.\d\d|1\.00)$/;
const COORDINATE = /^-?\d\.\d$/;
const MAX_RECORDS = 200;

function nameConstraints() {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'initial_data.json'), 'utf8'));
  for (const pack of data.packs || []) {
    for (const sub of Array.isArray(pack) ? pack : []) {
      if (sub && sub.command === 's_update_character_name_constraints') {
        return { limit: Number(sub.max_character_name_limit) || 0, refused: String(sub.not_valid_name_characters || '') };
      }
    }
  }
  return { limit: 0, refused: '' };
}

function takenNamesFixture() {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'character.json'), 'utf8'));
  return Array.isArray(data.taken_names) ? data.taken_names.map(String) : [];
}

function vectorOk(text) {
  if (typeof text !== 'string' || !text.startsWith('(') || !text.endsWith(')')) return false;
  const parts = text.slice(1, -1).split(', ');
  return parts.length === 2 && parts.every((p) => COORDINATE.test(p) && p !== '-0.0' && Math.abs(Number(p)) <= 1.0);
}

// The reason a look is refused, or '' for a good one.
function check(look, character, constraints) {
  if (look === null || typeof look !== 'object' || Array.isArray(look)) return 'customization is not a map';
  const keys = Object.keys(look);
  if (keys.length !== KEYS.length || keys.some((key, i) => key !== KEYS[i])) {
    return `keys ${JSON.stringify(keys).slice(0, 300)} are not the expected ones in order`;
  }
  for (const [key, count] of Object.entries(STYLES)) {
    const value = look[key];
    if (!Number.isInteger(value) || value < 0 || value >= count) return `${key} ${JSON.stringify(value)} is not a style`;
  }
  for (const key of N2_KEYS) {
    if (typeof look[key] !== 'string' || !N2.test(look[key])) return `${key} ${JSON.stringify(look[key])} is not a 0..1 text with two decimals`;
  }
  for (const key of VECTOR_KEYS) {
    if (!vectorOk(look[key])) return `${key} ${JSON.stringify(look[key])} is not a position text`;
  }
  const name = look.name_visible;
  if (typeof name !== 'string') return 'name_visible is not a text';
  const chars = [...name];
  if (chars.length === 0 && !character.tutorial_done) return 'the name is empty';
  if (constraints.limit > 0 && chars.length > constraints.limit) return `the name is longer than ${constraints.limit}`;
  if (chars.some((c) => constraints.refused.includes(c))) return 'the name has a refused character';
  return '';
}

function install(server) {
  const constraints = nameConstraints();
  let taken = takenNamesFixture();
  const records = [];
  const log = (line) => server.log(`customization: ${line}`);

  function record(entry) {
    records.push(entry);
    if (records.length > MAX_RECORDS) records.shift();
  }

  server.protocol.onCommand('c_customize_character', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const look = data ? data.customization : undefined;
    const reason = check(look, account.character, constraints);
    if (reason) {
      log(`refused a look of ${account.id}: ${reason}`);
      record({ account: account.id, verdict: 'refused', reason });
      session.socket.emit('s_send_error', { message: 'ERR_CUSTOMIZATION', error_code: 1, must_reboot: false });
      return;
    }
    const name = look.name_visible;
    const lower = name.toLowerCase();
    if (name !== '' && taken.some((t) => t.toLowerCase() === lower)) {
      log(`${account.id} asked for the taken name ${name}`);
      record({ account: account.id, verdict: 'name_taken', name });
      server.protocol.sendPack(session, [{ command: 's_character_name_not_available' }]);
      return;
    }
    const stored = { ...look };
    delete stored.name_visible;
    account.character.customization = stored;
    if (name !== '') {
      account.character.name_visible = name;
      account.character.name_plain = lower;
    }
    account.character.is_customized = true;
    log(`${account.id} is customised as ${account.character.name_visible}`);
    record({ account: account.id, verdict: 'accepted', name, customization: stored });
    server.protocol.sendPack(session, [
      { command: 's_customize_character', rHandEqObj: `${account.id.slice(0, 12)}0004` },
    ]);
  });

  server.protocol.onCommand('c_class_reset_petition', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    account.character.class = 'NONE';
    log(`${account.id} reset its class`);
    server.protocol.sendPack(session, [{ command: 's_update_reset_class_petition' }]);
  });

  // The stored look in place of the fixture's, in a character's packs.
  function apply(account, packs) {
    const look = account.character.customization;
    if (!look) return packs;
    return packs.map((pack) => pack.map((sub) => {
      if (!sub || typeof sub !== 'object') return sub;
      if (sub.command === 's_update_character_customization') {
        const out = { ...sub };
        for (const key of [...N2_KEYS, ...VECTOR_KEYS]) out[key] = look[key];
        return out;
      }
      if (sub.command === 's_update_character_customization_icons') {
        const out = { ...sub };
        for (const key of Object.keys(STYLES)) out[key] = look[key];
        return out;
      }
      return sub;
    }));
  }
  server.customization = { apply, check: (look, character) => check(look, character, constraints) };

  server.control.add('customizations', (args) => {
    const list = records.slice();
    if (args.clear) records.length = 0;
    return { customizations: list };
  });

  server.control.add('taken_names', (args) => {
    if (Array.isArray(args.names)) taken = args.names.map(String).slice(0, 100);
    return { names: taken };
  });
}

module.exports = { install };
