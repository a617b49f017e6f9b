'use strict';
// Each account's talents and village, with the commands that change them.
//
//   "c_talent_upgrade_petition" {"node_id": a talent's "_id"}: with a point
//       available and the talent's requirement met (points spent, required
//       talent maxed, not maxed itself) the next upgrade is learned;
//       "s_talent_upgrade_petition", both point counts and the learned list.
//       Refused: "s_talent_upgrade_petition" {"success": false} alone.
//   "c_talents_reset_petition": every point back; "s_talents_reset_petition",
//       both point counts and an empty learned list.
//   "c_improve_building_to_next_level" {"building_type", "building_level"}:
//       the level must be the account's and a next row must exist; the
//       current row's price is paid in gold. "s_update_currency" (gold),
//       "s_update_character_village_buildings", "s_village_building_upgraded"
//       {"building_type"} (and the mine's stock data after a mine upgrade).
//       Too little gold or a stale level: "s_send_error" "ERR_CANNOT_IMPROVE_BUILDING".
//   "c_collect_village_tharnite": with the stock at the minimum the stock is
//       added to the account's Tharnite and the mine starts again empty;
//       "s_village_tharnite_collected", "s_update_village_tharnite_data".
//       Below the minimum: "s_send_error" "ERR_NOT_ENOUGH_VILLAGE_THARNITE".
//
// The login packs carry the account's levels, points and learned list
// (applyLogin). Control: "village" {id} the account's state (default: the
// newest account); "set_village" {id, levels: {type: level}, gold} sets them.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const GOLD = 1;
const THARNITE = 7;
const MINE = 0;

function subcommands(name, command) {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
  const out = [];
  for (const pack of data.packs || []) for (const sub of pack) if (sub && sub.command === command) out.push(sub);
  return out;
}

function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isInteger(n) ? n : null;
}

function install(server) {
  const talents = new Map();
  for (const sub of subcommands('initial_data.json', 's_update_talent_definitions'))
    for (const t of sub.talent_definitions || []) talents.set(String(t._id), { ...t, upgrades: [] });
  const byExcel = new Map([...talents.values()].map((t) => [intOf(t.excel_id), t]));
  const upgradeIds = new Map();
  for (const sub of subcommands('initial_data.json', 's_update_talent_upgrade_definitions')) {
    for (const u of sub.talent_upgrade_definitions || []) {
      const talent = byExcel.get(intOf(u.talent_definition_excel_id));
      if (!talent) continue;
      talent.upgrades[intOf(u.upgrade)] = String(u._id);
      upgradeIds.set(String(u._id), { talent, level: intOf(u.upgrade) });
    }
  }
  const rows = new Map();
  for (const sub of subcommands('initial_data.json', 's_update_village_buildings'))
    for (const r of sub.village_buildings || []) rows.set(`${intOf(r.building_type)}:${intOf(r.level)}`, r);
  const row = (type, level) => rows.get(`${type}:${level}`);
  const info = subcommands('initial_data.json', 's_update_village_info')[0] || {};
  const minimum = intOf(info.min_tharnite_to_collect) ?? 0;
  const startLevels = (subcommands('character.json', 's_update_character_village_buildings')[0] || {})
    .character_village_buildings || [];
  const startStock = subcommands('character.json', 's_update_village_tharnite_data')[0] || {};
  const states = new Map();
  const log = (line) => server.log(`village: ${line}`);

  function stateOf(account) {
    let state = states.get(account.id);
    if (state) return state;
    const c = account.character;
    const learned = new Map();
    for (const id of Array.isArray(c.saved_talents) ? c.saved_talents : []) {
      const up = upgradeIds.get(String(id));
      if (up) learned.set(up.talent._id, Math.max(learned.get(up.talent._id) || 0, up.level));
    }
    const spent = [...learned.values()].reduce((a, b) => a + b, 0);
    state = {
      learned,
      available: intOf(c.available_talent_points) ?? 0,
      spent,
      levels: new Map(startLevels.map((b) => [intOf(b.building_type), intOf(b.level)])),
      fullAt: Date.now() / 1000 + (Number(startStock.seconds_to_full_village_tharnite) || 0),
      tharnite: intOf(startStock.tharnite) ?? 0,
    };
    state.account = account;
    states.set(account.id, state);
    return state;
  }

  // The player's Tharnite is one stock with the inventory's (improving spends
  // it, melting earns it); the village's own count only without that module.
  function tharnite(state) {
    const inventory = server.inventory && server.inventory.stateOf(state.account);
    return inventory ? inventory.currencies.get(THARNITE) || 0 : state.tharnite;
  }
  function addTharnite(state, amount) {
    const inventory = server.inventory && server.inventory.stateOf(state.account);
    if (inventory) inventory.currencies.set(THARNITE, tharnite(state) + amount);
    else state.tharnite += amount;
  }

  function gold(account) {
    const inventory = server.inventory && server.inventory.stateOf(account);
    return inventory ? { map: inventory.currencies, get: () => inventory.currencies.get(GOLD) || 0 } : null;
  }

  function mineRow(state) {
    return row(MINE, state.levels.get(MINE) || 0);
  }
  function stock(state, now = Date.now() / 1000) {
    const r = mineRow(state);
    const capacity = r ? intOf(r.capacity) : 0;
    const unit = r ? intOf(r.seconds_to_earn_unit) : 0;
    const left = state.fullAt - now;
    if (left <= 0 || !unit || unit <= 0) return Math.max(0, capacity);
    return Math.max(0, Math.floor(capacity - left / unit));
  }

  const learnedList = (state) => {
    const out = [];
    for (const [id, level] of state.learned) {
      const talent = talents.get(id);
      for (let l = 1; l <= level; l++) if (talent.upgrades[l]) out.push({ talent_upgrade_id: talent.upgrades[l] });
    }
    return out;
  };
  const pointSubs = (state) => [
    { command: 's_update_available_talent_points', available_talent_points: state.available },
    { command: 's_update_spent_talent_points', spent_talent_points: state.spent },
    { command: 's_update_saved_character_talents', saved_talents: learnedList(state) },
  ];
  const levelsSub = (state) => ({
    command: 's_update_character_village_buildings',
    character_village_buildings: [...state.levels].map(([type, level]) => ({ building_type: type, level })),
  });
  const stockSub = (state) => ({
    command: 's_update_village_tharnite_data',
    village_tharnite: stock(state),
    tharnite: tharnite(state),
    seconds_to_full_village_tharnite: Math.max(0, Math.round(state.fullAt - Date.now() / 1000)),
  });

  function maxOf(talent) {
    return talent.upgrades.filter(Boolean).length;
  }

  function withAccount(name, fn) {
    server.protocol.onCommand(name, (session, data) => {
      const account = server.accounts.of(session);
      if (!account) return;
      fn(session, account, stateOf(account), data || {});
    });
  }

  withAccount('c_talent_upgrade_petition', (session, account, state, data) => {
    const talent = typeof data.node_id === 'string' ? talents.get(data.node_id) : null;
    const level = talent ? state.learned.get(talent._id) || 0 : 0;
    const required = talent ? byExcel.get(intOf(talent.talent_id_requirement)) : null;
    const ok = talent && state.available >= 1 &&
      state.spent >= (intOf(talent.min_total_investment) ?? 0) &&
      (intOf(talent.talent_id_requirement) === -1 || (required && (state.learned.get(required._id) || 0) === maxOf(required))) &&
      level < maxOf(talent);
    if (!ok) {
      log(`talent upgrade refused: ${String(data.node_id).slice(0, 40)}`);
      server.protocol.sendPack(session, [{ command: 's_talent_upgrade_petition', success: false }]);
      return;
    }
    state.learned.set(talent._id, level + 1);
    state.available -= 1;
    state.spent += 1;
    log(`talent ${talent._id} to ${level + 1}`);
    server.protocol.sendPack(session, [{ command: 's_talent_upgrade_petition', success: true }, ...pointSubs(state)]);
  });

  withAccount('c_talents_reset_petition', (session, account, state) => {
    state.available += state.spent;
    state.spent = 0;
    state.learned.clear();
    server.protocol.sendPack(session, [{ command: 's_talents_reset_petition' }, ...pointSubs(state)]);
  });

  withAccount('c_improve_building_to_next_level', (session, account, state, data) => {
    const type = intOf(data.building_type);
    const level = intOf(data.building_level);
    const current = row(type, level);
    const purse = gold(account);
    const price = current ? intOf(current.price_value) ?? 0 : 0;
    if (type === null || level === null || state.levels.get(type) !== level || !current || !row(type, level + 1) ||
        !purse || purse.get() < price) {
      log(`building upgrade refused: ${type} at ${level}`);
      session.socket.emit('s_send_error', { message: 'ERR_CANNOT_IMPROVE_BUILDING', error_code: 1, must_reboot: false });
      return;
    }
    // The stock made so far stays when the mine grows.
    const before = type === MINE ? stock(state) : 0;
    purse.map.set(GOLD, purse.get() - price);
    state.levels.set(type, level + 1);
    const subs = [{ command: 's_update_currency', currency_id: GOLD, quantity: purse.get() }, levelsSub(state)];
    if (type === MINE) {
      const r = mineRow(state);
      state.fullAt = Date.now() / 1000 + Math.max(0, intOf(r.capacity) - before) * intOf(r.seconds_to_earn_unit);
      subs.push(stockSub(state));
    }
    subs.push({ command: 's_village_building_upgraded', building_type: type });
    log(`building ${type} to ${level + 1}`);
    server.protocol.sendPack(session, subs);
  });

  withAccount('c_collect_village_tharnite', (session, account, state) => {
    const amount = stock(state);
    if (amount < minimum) {
      session.socket.emit('s_send_error', { message: 'ERR_NOT_ENOUGH_VILLAGE_THARNITE', error_code: 1, must_reboot: false });
      return;
    }
    const r = mineRow(state);
    addTharnite(state, amount);
    state.fullAt = Date.now() / 1000 + (r ? intOf(r.capacity) * intOf(r.seconds_to_earn_unit) : 0);
    log(`collected ${amount} Tharnite`);
    server.protocol.sendPack(session, [
      { command: 's_village_tharnite_collected' },
      stockSub(state),
      { command: 's_update_currency', currency_id: THARNITE, quantity: tharnite(state) },
    ]);
  });

  // The login packs with the account's own talents and village.
  function applyLogin(account, packs) {
    const state = stateOf(account);
    for (const pack of packs) {
      for (let i = 0; i < pack.length; i++) {
        const sub = pack[i];
        if (!sub) continue;
        if (sub.command === 's_update_available_talent_points') sub.available_talent_points = state.available;
        else if (sub.command === 's_update_spent_talent_points') sub.spent_talent_points = state.spent;
        else if (sub.command === 's_update_saved_character_talents') sub.saved_talents = learnedList(state);
        else if (sub.command === 's_update_character_village_buildings') pack[i] = levelsSub(state);
        else if (sub.command === 's_update_village_tharnite_data') pack[i] = stockSub(state);
      }
    }
    return packs;
  }
  server.village = { stateOf, applyLogin };

  function accountFor(args) {
    return args && typeof args.id === 'string' ? server.accounts.get(args.id) : server.accounts.newest();
  }
  const describe = (account) => {
    const state = stateOf(account);
    return {
      id: account.id,
      available: state.available,
      spent: state.spent,
      learned: Object.fromEntries(state.learned),
      levels: Object.fromEntries(state.levels),
      stock: stock(state),
      tharnite: tharnite(state),
      gold: gold(account) ? gold(account).get() : null,
    };
  };
  server.control.add('village', (args) => {
    const account = accountFor(args);
    return account ? describe(account) : { error: 'no account' };
  });
  server.control.add('set_village', (args) => {
    const account = accountFor(args);
    if (!account) return { error: 'no account' };
    const state = stateOf(account);
    if (args && args.levels && typeof args.levels === 'object')
      for (const [type, level] of Object.entries(args.levels))
        if (intOf(type) !== null && intOf(level) !== null) state.levels.set(intOf(type), intOf(level));
    const purse = gold(account);
    if (purse && intOf(args && args.gold) !== null) purse.map.set(GOLD, intOf(args.gold));
    return describe(account);
  });
}

module.exports = { install };
