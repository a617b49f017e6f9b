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
//   Item operations, each {"item_id"} of an owned item (else "s_send_error"
//   "ERR_NO_SUCH_ITEM"):
//   "c_get_enhance_info"            "s_update_item_enhance_info" (next level: 10 x
//       the level Tharnite; max level: 5 Gems a level)
//   "c_improve_item_to_next_level"  Tharnite; "s_update_currency",
//       "s_update_item_stats_info", "s_update_item_enhance_info"
//   "c_improve_item_to_max_level"   Gems; the same three
//   "c_get_melting_info"            "s_update_item_melting_info" (5 + 5 a level)
//   "c_melt_item"                   not equipped; Tharnite "s_update_currency",
//       "s_update_character_inventory"
//   "c_clone_item"                  one clone tool; "s_update_currency",
//       "s_update_character_inventory"
//   "c_get_fusion_info"             "s_update_item_fusion_info": the candidate is
//       another owned, unequipped item of the same evolution; 100 Gold
//   "c_fuse_item"                   Gold, the candidate consumed, one fusion
//       level more: "s_update_currency", "s_item_fused_ok",
//       "s_update_character_inventory"
//   "c_get_multi_melting_info" / "c_multi_melt_items" {"item_ids"}  the sum of
//       the yields, "s_update_multi_item_melting_info" / as "c_melt_item"
//   Refusals: "ERR_NOT_ENOUGH_CURRENCY", "ERR_ITEM_EQUIPPED", "ERR_MAX_LEVEL",
//       "ERR_NO_FUSION_CANDIDATE", "ERR_NOT_ENOUGH_SPACE".
//
// The starting items and equipment are the character fixture's (its item ids
// are the account's own); the character sent at login carries the account's
// current equipment and items.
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
      const slot = {
        helmet: '0001', chest: '0002', shield: '0003', sword: '0004', spare: '0005',
        sword2: '0006', spare2: '0007', spare3: '0008',
      }[value.slice(6)];
      return slot ? `${account.id.slice(0, 12)}${slot}` : value;
    };
    const records = new Map();
    for (const item of fixture.items) {
      const id = own(item._id);
      if (typeof id === 'string') records.set(id, { ...item, _id: id });
    }
    state = {
      items: new Set(records.keys()),
      records,
      nextId: 9,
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
        if (sub && sub.command === 's_update_character_inventory') sub.inventory = [...state.records.values()];
        if (sub && sub.command === 's_update_currency' && state.currencies.has(sub.currency_id)) {
          sub.quantity = state.currencies.get(sub.currency_id);
        }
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

  // ---- item operations ----
  const TharniteId = 7;
  const GoldId = 1;
  const GemsId = 2;
  const CloneToolId = 24;
  const FUSION_PRICE = 100;
  const MAX_FUSION = 4;

  const num = (value) => {
    const n = Number(String(value));
    return Number.isFinite(n) ? n : 0;
  };
  const text = (n) => String(Math.round(n * 100) / 100);
  const isWeapon = (record) => num(record.c_base_attack_enhanced) > 0;
  const levelOf = (record) => num(record.enhance_level);
  const maxOf = (record) => num(record.max_enhance_level);
  const equippedIds = (state) => new Set(Object.values(state.equipped).filter((id) => id));
  const meltYield = (record) => 5 + 5 * levelOf(record);

  // The values after improving to a level.
  function valuesAt(record, level) {
    const gained = 2 * (level - levelOf(record));
    return {
      level: String(level),
      attack: text(num(record.c_base_attack_enhanced) + (isWeapon(record) ? gained : 0)),
      defense: text(num(record.c_base_defense_enhanced) + (isWeapon(record) ? 0 : gained)),
      critical_chance: text(num(record.c_base_critical_chance)),
    };
  }
  function nextPrice(record) { return 10 * (levelOf(record) + 1); }
  function maxPrice(record) { return 5 * Math.max(0, maxOf(record) - levelOf(record)); }

  function enhanceInfo(record) {
    const next = Math.min(levelOf(record) + 1, maxOf(record));
    return {
      command: 's_update_item_enhance_info',
      character_item_id: record._id,
      item_enhance_info: {
        next_level: { ...valuesAt(record, next), price: String(nextPrice(record)) },
        max_level: { ...valuesAt(record, maxOf(record)), price: String(maxPrice(record)) },
      },
    };
  }
  function statsInfo(record) {
    const { _id, excel_id, item_definition_excel_id, is_forged, ...stats } = record;
    return { command: 's_update_item_stats_info', character_item_id: record._id, item_stats_info: stats };
  }
  const currencyUpdate = (state, id) => ({ command: 's_update_currency', currency_id: id, quantity: state.currencies.get(id) || 0 });
  const inventoryUpdate = (state) => ({ command: 's_update_character_inventory', inventory: [...state.records.values()] });

  function candidateOf(state, record) {
    const equipped = equippedIds(state);
    for (const other of state.records.values()) {
      if (other._id !== record._id && other.excel_id === record.excel_id && !equipped.has(other._id)) return other;
    }
    return null;
  }

  // The account and its owned item of data.item_id, or null (refused).
  function ownedItem(session, data) {
    const account = server.accounts.of(session);
    if (!account) return null;
    const state = stateOf(account);
    const id = data && data.item_id;
    const record = typeof id === 'string' ? state.records.get(id) : undefined;
    if (!record) {
      sendError(session, 'ERR_NO_SUCH_ITEM');
      return null;
    }
    return { state, record };
  }
  function pay(session, state, currency, price) {
    const held = state.currencies.get(currency) || 0;
    if (held < price) {
      sendError(session, 'ERR_NOT_ENOUGH_CURRENCY');
      return false;
    }
    state.currencies.set(currency, held - price);
    return true;
  }
  function improveTo(session, found, level, currency, price) {
    const { state, record } = found;
    if (levelOf(record) >= maxOf(record)) {
      sendError(session, 'ERR_MAX_LEVEL');
      return;
    }
    if (!pay(session, state, currency, price)) return;
    const values = valuesAt(record, level);
    record.enhance_level = values.level;
    record.c_base_attack_enhanced = values.attack;
    record.c_base_defense_enhanced = values.defense;
    log(`item ${record._id} improved to ${values.level}`);
    server.protocol.sendPack(session, [currencyUpdate(state, currency), statsInfo(record), enhanceInfo(record)]);
  }
  function meltAll(session, state, ids) {
    const equipped = equippedIds(state);
    if (!Array.isArray(ids) || ids.length === 0 || ids.length > 200 ||
        !ids.every((id) => typeof id === 'string' && state.records.has(id))) {
      sendError(session, 'ERR_NO_SUCH_ITEM');
      return;
    }
    if (ids.some((id) => equipped.has(id))) {
      sendError(session, 'ERR_ITEM_EQUIPPED');
      return;
    }
    let total = 0;
    for (const id of new Set(ids)) {
      total += meltYield(state.records.get(id));
      state.records.delete(id);
      state.items.delete(id);
    }
    state.currencies.set(TharniteId, (state.currencies.get(TharniteId) || 0) + total);
    log(`melted ${ids.length} item(s) for ${total} Tharnite`);
    server.protocol.sendPack(session, [currencyUpdate(state, TharniteId), inventoryUpdate(state)]);
  }

  server.protocol.onCommand('c_get_enhance_info', (session, data) => {
    const found = ownedItem(session, data);
    if (found) server.protocol.sendPack(session, [enhanceInfo(found.record)]);
  });
  server.protocol.onCommand('c_improve_item_to_next_level', (session, data) => {
    const found = ownedItem(session, data);
    if (found) improveTo(session, found, levelOf(found.record) + 1, TharniteId, nextPrice(found.record));
  });
  server.protocol.onCommand('c_improve_item_to_max_level', (session, data) => {
    const found = ownedItem(session, data);
    if (found) improveTo(session, found, maxOf(found.record), GemsId, maxPrice(found.record));
  });
  server.protocol.onCommand('c_get_melting_info', (session, data) => {
    const found = ownedItem(session, data);
    if (!found) return;
    server.protocol.sendPack(session, [{
      command: 's_update_item_melting_info', character_item_id: found.record._id, amount: String(meltYield(found.record)),
    }]);
  });
  server.protocol.onCommand('c_melt_item', (session, data) => {
    const found = ownedItem(session, data);
    if (found) meltAll(session, found.state, [found.record._id]);
  });
  server.protocol.onCommand('c_clone_item', (session, data) => {
    const found = ownedItem(session, data);
    if (!found) return;
    const { state, record } = found;
    if (state.records.size >= 80) {
      sendError(session, 'ERR_NOT_ENOUGH_SPACE');
      return;
    }
    if (!pay(session, state, CloneToolId, 1)) return;
    const account = server.accounts.of(session);
    const id = `${account.id.slice(0, 12)}${String(state.nextId++).padStart(4, '0')}`;
    state.records.set(id, { ...record, _id: id });
    state.items.add(id);
    server.protocol.sendPack(session, [currencyUpdate(state, CloneToolId), inventoryUpdate(state)]);
  });
  server.protocol.onCommand('c_get_fusion_info', (session, data) => {
    const found = ownedItem(session, data);
    if (!found) return;
    const { state, record } = found;
    let info;
    if (num(record.fusion_level) >= MAX_FUSION) {
      info = { max_fusion_level_achieved: '1' };
    } else {
      const other = candidateOf(state, record);
      const base = valuesAt(record, 1);
      const top = valuesAt(record, maxOf(record));
      info = {
        max_fusion_level_achieved: '0',
        other_item_id: other ? other._id : '',
        fusion_is_ready: other ? '1' : '0',
        result_item_max_level: String(maxOf(record)),
        result_item_first_level_attack: base.attack,
        result_item_first_level_defense: base.defense,
        result_item_first_level_critical_chance: base.critical_chance,
        result_item_max_level_attack: top.attack,
        result_item_max_level_defense: top.defense,
        result_item_max_level_critical_chance: top.critical_chance,
        fusion_price: String(FUSION_PRICE),
      };
    }
    server.protocol.sendPack(session, [{ command: 's_update_item_fusion_info', character_item_id: record._id, fusion_info: info }]);
  });
  server.protocol.onCommand('c_fuse_item', (session, data) => {
    const found = ownedItem(session, data);
    if (!found) return;
    const { state, record } = found;
    const other = candidateOf(state, record);
    if (!other || num(record.fusion_level) >= MAX_FUSION) {
      sendError(session, 'ERR_NO_FUSION_CANDIDATE');
      return;
    }
    if (!pay(session, state, GoldId, FUSION_PRICE)) return;
    state.records.delete(other._id);
    state.items.delete(other._id);
    record.fusion_level = String(num(record.fusion_level) + 1);
    log(`item ${record._id} fused with ${other._id}`);
    server.protocol.sendPack(session, [
      currencyUpdate(state, GoldId),
      { command: 's_item_fused_ok', fused_character_item_id: record._id },
      inventoryUpdate(state),
    ]);
  });
  server.protocol.onCommand('c_get_multi_melting_info', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const state = stateOf(account);
    const ids = data && data.item_ids;
    if (!Array.isArray(ids) || !ids.every((id) => typeof id === 'string' && state.records.has(id))) {
      sendError(session, 'ERR_NO_SUCH_ITEM');
      return;
    }
    const total = [...new Set(ids)].reduce((sum, id) => sum + meltYield(state.records.get(id)), 0);
    server.protocol.sendPack(session, [{ command: 's_update_multi_item_melting_info', amount: String(total) }]);
  });
  server.protocol.onCommand('c_multi_melt_items', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    meltAll(session, stateOf(account), data && data.item_ids);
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
