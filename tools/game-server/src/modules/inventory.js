'use strict';
// Each account's items, equipment and currencies, and the commands that
// change them:
//
//   "c_change_equipped_items" {"ids": six strings, "slots": [1, 2, 3, 4, 6, 7]}
//       every id owned by the account or "" (empty); the slots exactly those.
//       Accepted: "s_update_character_equipped_items" with the six record
//       keys. Refused: "s_send_error" "ERR_WRONG_EQUIPMENT", nothing changes.
//   "c_unpack_currency_pack" {"currency": int}   a pack of the currency
//       catalogue the account holds at least one of: one pack less, its
//       contents added, "s_update_currency" for both, then
//       "s_currency_unpacked" {"currency_id"}. Otherwise "s_send_error"
//       "ERR_NOT_ENOUGH_CURRENCY".
//
// The starting items and equipment are the character fixture's (its item ids
// are the account's own); the character sent at login carries the account's
// current equipment.
//
// Control: "inventory" {id} the account's items, equipment and currencies;
// "set_currency" {id, currency, quantity} (default: the newest account);
// "equipment_changes" {clear} the change requests with what was answered.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const SLOT_KEYS = ['chestEqObj', 'handsEqObj', 'legsEqObj', 'helmEqObj', 'lHandEqObj', 'rHandEqObj'];
const SLOTS = [1, 2, 3, 4, 6, 7];
const MAX_LOG = 100;
const MAX_ID = 128;

function readJson(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

function subcommands(name, command) {
  const out = [];
  for (const pack of readJson(name).packs || []) for (const sub of pack) if (sub && sub.command === command) out.push(sub);
  return out;
}

// Pack contents by currency number, from the currency catalogue.
function packCatalogue() {
  const packs = new Map();
  for (const sub of subcommands('initial_data.json', 's_update_currencies')) {
    for (const c of sub.currencies || []) {
      if (Number.isInteger(c.pack_other_currency) && Number.isInteger(c.pack_quantity) && c.pack_quantity > 0) {
        packs.set(c.excel_id, { other: c.pack_other_currency, quantity: c.pack_quantity });
      }
    }
  }
  return packs;
}

function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isInteger(n) ? n : null;
}

function install(server) {
  const packs = packCatalogue();
  const fixture = {
    items: (subcommands('character.json', 's_update_character_inventory')[0] || {}).inventory || [],
    equipped: subcommands('character.json', 's_update_character_equipped_items')[0] || {},
    currencies: subcommands('character.json', 's_update_currency'),
  };
  const states = new Map();
  const changes = [];
  const log = (line) => server.log(`inventory: ${line}`);

  // The account's state, made from the fixture on first use; "$item_x" ids
  // become the account's own as the character fixture fills them.
  function stateOf(account) {
    let state = states.get(account.id);
    if (state) return state;
    const own = (value) => {
      if (typeof value !== 'string' || !value.startsWith('$item_')) return value;
      const slot = { helmet: '0001', chest: '0002', shield: '0003', sword: '0004', spare: '0005' }[value.slice(6)];
      return slot ? `${account.id.slice(0, 12)}${slot}` : value;
    };
    state = {
      items: new Set(fixture.items.map((item) => own(item._id)).filter((id) => typeof id === 'string')),
      equipped: Object.fromEntries(SLOT_KEYS.map((key) => [key, own(fixture.equipped[key] ?? '')])),
      currencies: new Map(fixture.currencies.map((c) => [c.currency_id, c.quantity])),
      // Item records given later (a chest), beside the fixture's.
      extra: [],
    };
    state.own = own;
    states.set(account.id, state);
    return state;
  }
  // The account's item records as "s_update_character_inventory" lists them.
  function records(account) {
    const state = stateOf(account);
    const mine = fixture.items.map((item) => ({ ...item, _id: state.own(item._id) }));
    return mine.concat(state.extra).filter((item) => state.items.has(item._id));
  }
  // The character's packs as sent at login: the account's equipment in place
  // of the fixture's.
  function applyEquipment(account, packs) {
    const state = stateOf(account);
    for (const pack of packs) {
      for (const sub of pack) {
        if (sub && sub.command === 's_update_character_equipped_items') Object.assign(sub, state.equipped);
      }
    }
    return packs;
  }
  server.inventory = { stateOf, applyEquipment, records };

  function remember(entry) {
    if (changes.length >= MAX_LOG) changes.shift();
    changes.push(entry);
  }

  function sendError(session, message) {
    session.socket.emit('s_send_error', { message, error_code: 1, must_reboot: false });
  }

  server.protocol.onCommand('c_change_equipped_items', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const state = stateOf(account);
    const ids = data && data.ids;
    const slots = data && data.slots;
    const idsOk = Array.isArray(ids) && ids.length === SLOTS.length &&
      ids.every((id) => typeof id === 'string' && id.length <= MAX_ID && (id === '' || state.items.has(id)));
    const slotsOk = Array.isArray(slots) && slots.length === SLOTS.length && slots.every((s, i) => intOf(s) === SLOTS[i]);
    if (!idsOk || !slotsOk) {
      remember({ ids, slots, answer: 'ERR_WRONG_EQUIPMENT' });
      log('equipment change refused');
      sendError(session, 'ERR_WRONG_EQUIPMENT');
      return;
    }
    SLOT_KEYS.forEach((key, i) => { state.equipped[key] = ids[i]; });
    remember({ ids, slots, answer: 's_update_character_equipped_items' });
    server.protocol.sendPack(session, [{ command: 's_update_character_equipped_items', ...state.equipped }]);
  });

  server.protocol.onCommand('c_unpack_currency_pack', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const state = stateOf(account);
    const currency = intOf(data && data.currency);
    const pack = currency === null ? null : packs.get(currency);
    const held = currency === null ? 0 : state.currencies.get(currency) || 0;
    if (!pack || held < 1) {
      sendError(session, 'ERR_NOT_ENOUGH_CURRENCY');
      return;
    }
    state.currencies.set(currency, held - 1);
    const other = (state.currencies.get(pack.other) || 0) + pack.quantity;
    state.currencies.set(pack.other, other);
    server.protocol.sendPack(session, [
      { command: 's_update_currency', currency_id: currency, quantity: held - 1 },
      { command: 's_update_currency', currency_id: pack.other, quantity: other },
      { command: 's_currency_unpacked', currency_id: currency },
    ]);
  });

  function accountOf(args) {
    if (args.id) return server.accounts.get(args.id);
    const all = server.accounts.all();
    return all[all.length - 1];
  }

  server.control.add('inventory', (args) => {
    const account = accountOf(args);
    if (!account) throw new Error('no such account');
    const state = stateOf(account);
    return { items: [...state.items], equipped: state.equipped, currencies: Object.fromEntries(state.currencies) };
  });

  server.control.add('set_currency', (args) => {
    const account = accountOf(args);
    const currency = intOf(args.currency);
    const quantity = intOf(args.quantity);
    if (!account || currency === null || quantity === null || quantity < 0) throw new Error('set_currency needs an account, "currency" and "quantity"');
    stateOf(account).currencies.set(currency, quantity);
    return {};
  });

  server.control.add('equipment_changes', (args) => {
    const list = changes.slice();
    if (args.clear) changes.length = 0;
    return { changes: list };
  });
}

module.exports = { install };
