'use strict';
// The data the server streams after a login, from the JSON fixtures in
// fixtures/:
//
//   "c_get_initial_data"        initial_data.json: every catalogue (items,
//                               currencies, village, talents, campaign,
//                               constants), a few numbered packs ending with
//                               "trigger_initial_data_sent"
//   "c_get_my_character"        character.json: the account's character,
//                               ending with "trigger_get_my_character_data_sent"
//   "c_get_tutorial_fight_data" tutorial_fight.json: "s_load_tutorial_characters",
//                               its first pack opened by the fight data and the
//                               fight id (fight.js)
//   "c_send_device_info"        the device is kept on the account (the push
//                               token only as a fingerprint)
//   "c_delete_device_info"      the device is dropped; "s_delete_device_info_done"
//
// In the character fixtures a string "$name" stands for the account's value
// (user_id, character_id, name_visible, level, tutorial_done, ...).
//
// Control: "game_data_faults" {"cut_initial_after_packs": n, "times": 1}
// cuts the transport after n packs of the initial burst (the rest is never
// sent); "device_infos" lists the devices of every account; "arena_constants"
// {"max_number_of_auto_combats": 2, "seconds_to_auto_replay_combat": 1, ...}
// replaces numbers of "s_update_arena_constants_info" in the initial data sent
// from then on ({"clear": true} goes back to the fixture's).

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { cutTransport } = require('./faults');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');

function load(name) {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
  if (!data || !Array.isArray(data.packs)) throw new Error(`${name} has no "packs"`);
  return data.packs;
}

function isMap(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// A copy of the fixture with every "$name" string replaced by values[name].
function fill(value, values) {
  if (typeof value === 'string' && value.startsWith('$')) {
    const key = value.slice(1);
    return Object.prototype.hasOwnProperty.call(values, key) ? values[key] : value;
  }
  if (Array.isArray(value)) return value.map((v) => fill(v, values));
  if (isMap(value)) {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = fill(v, values);
    return out;
  }
  return value;
}

function valuesOf(account) {
  const c = account.character;
  // Item ids of the starting kit are the account's own.
  const item = (slot) => `${account.id.slice(0, 12)}${slot}`;
  return {
    user_id: account.id,
    ...c,
    // The learned upgrade ids as the wire lists them.
    saved_talents: (Array.isArray(c.saved_talents) ? c.saved_talents : []).map((id) => ({ talent_upgrade_id: id })),
    item_helmet: item('0001'),
    item_chest: item('0002'),
    item_shield: item('0003'),
    item_sword: item('0004'),
    item_spare: item('0005'),
    item_sword2: item('0006'),
    item_spare2: item('0007'),
    item_spare3: item('0008'),
    energy: Number.isSafeInteger(c.energy) ? c.energy : 30,
  };
}

function install(server) {
  const initialPacks = load('initial_data.json');
  const characterPacks = load('character.json');
  const tutorialPacks = load('tutorial_fight.json');
  const faults = { cutInitialAfterPacks: -1, times: 0 };
  const ARENA_CONSTANTS = 's_update_arena_constants_info';
  let arenaConstants = {};
  const log = (line) => server.log(`game data: ${line}`);

  function sendPacks(session, packs) {
    for (const subcommands of packs) server.protocol.sendPack(session, subcommands);
  }

  // The initial packs with the arena constants and the store to use
  // replaced.
  function initialData() {
    const store = server.purchases ? server.purchases.storeAtSignIn() : null;
    if (Object.keys(arenaConstants).length === 0 && store === null) return initialPacks;
    return initialPacks.map((pack) => pack.map((sub) => {
      if (sub && sub.command === ARENA_CONSTANTS) return { ...sub, ...arenaConstants };
      if (sub && sub.command === 's_update_store_to_use' && store !== null) return { ...sub, store };
      return sub;
    }));
  }

  server.protocol.onCommand('c_get_initial_data', (session) => {
    let packs = initialData();
    if (faults.times > 0 && faults.cutInitialAfterPacks >= 0) {
      faults.times -= 1;
      packs = initialPacks.slice(0, faults.cutInitialAfterPacks);
      sendPacks(session, packs);
      log(`cutting the connection after ${packs.length} pack(s) of the initial data`);
      // After the packs above reached the socket's buffers.
      setImmediate(() => cutTransport(session.socket));
      return;
    }
    sendPacks(session, packs);
  });

  server.protocol.onCommand('c_get_my_character', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const values = valuesOf(account);
    values.campaign_progression = server.campaign ? server.campaign.progressionOf(account) : [];
    let packs = fill(characterPacks, values);
    if (server.customization) packs = server.customization.apply(account, packs);
    if (server.inventory) packs = server.inventory.applyEquipment(account, packs);
    if (server.village) packs = server.village.applyLogin(account, packs);
    sendPacks(session, packs);
  });

  server.protocol.onCommand('c_get_tutorial_fight_data', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const packs = fill(tutorialPacks, valuesOf(account));
    const opening = server.fight ? server.fight.openingSubcommands(account) : [];
    if (packs.length === 0) packs.push([]);
    packs[0] = [...opening, ...packs[0]];
    sendPacks(session, packs);
  });

  server.protocol.onCommand('c_send_device_info', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const id = typeof data.device_unique_id === 'string' ? data.device_unique_id.slice(0, 128) : '';
    const pushKey = typeof data.push_key === 'string' ? data.push_key : '';
    account.devices.set(id, {
      device_unique_id: id,
      device_model: typeof data.device_model === 'string' ? data.device_model.slice(0, 128) : '',
      platform: typeof data.platform === 'string' ? data.platform.slice(0, 32) : '',
      // Enough to tell tokens apart; the token itself is a secret.
      push_key_sha256: pushKey ? crypto.createHash('sha256').update(pushKey).digest('hex').slice(0, 16) : '',
      push_key_length: pushKey.length,
    });
  });

  server.protocol.onCommand('c_delete_device_info', (session, data) => {
    const account = server.accounts.of(session);
    if (account && typeof data.device_unique_id === 'string') account.devices.delete(data.device_unique_id);
    server.protocol.sendPack(session, [{ command: 's_delete_device_info_done' }]);
  });

  server.control.add('game_data_faults', (args) => {
    if (args.clear) Object.assign(faults, { cutInitialAfterPacks: -1, times: 0 });
    if (args.cut_initial_after_packs !== undefined) {
      faults.cutInitialAfterPacks = Math.max(0, Math.min(Number(args.cut_initial_after_packs) || 0, 1000));
      faults.times = Math.max(1, Math.min(Number(args.times) || 1, 1000));
    }
    return { faults, initial_packs: initialPacks.length };
  });

  server.control.add('arena_constants', (args) => {
    if (args.clear) arenaConstants = {};
    const fixture = initialPacks.flat().find((sub) => sub && sub.command === ARENA_CONSTANTS) || {};
    for (const [key, value] of Object.entries(args)) {
      if (key === 'clear') continue;
      if (key === 'command' || !Object.prototype.hasOwnProperty.call(fixture, key)) {
        throw new Error(`"${key}" is not an arena constant`);
      }
      if (typeof value !== 'number' || !Number.isFinite(value) || Math.abs(value) > 1e9) {
        throw new Error(`"${key}" must be a number`);
      }
      arenaConstants[key] = value;
    }
    return { arena_constants: { ...fixture, ...arenaConstants } };
  });

  server.control.add('device_infos', () => ({
    devices: server.accounts.all().flatMap((a) => [...a.devices.values()].map((d) => ({ user_id: a.id, ...d }))),
  }));
}

module.exports = { install, valuesOf, fill };
