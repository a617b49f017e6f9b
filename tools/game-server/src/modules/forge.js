'use strict';
// The forge (fixtures/forge.json):
//
//   "c_get_forge_data"                    "s_update_forge_data" {"response": the options}
//   "c_get_forge_item_stats" {"type"}     "s_send_forge_item_stats" {"response": the
//       stats records of every forge base of that raw item type}
//   "c_forge_item" {"item_data_id", "item_def_id", "rarity", "name", "effect_id",
//       "critical_chance"}   checked in this order: a stats record whose base has
//       the look's type and the rarity; a name of 1 to 30 characters that no
//       forged item of the account has; Runes, then Gems for the rarity, the
//       critical chance (0: none) and the effect (-1: none) on offer; room in
//       the armour or weapon inventory. Accepted: the new item (the look's
//       forge-made definition, 20000 up; "is_forged", "effect_id", "rarity",
//       "name") joins the account: "s_update_currency" for Runes and Gems,
//       "s_update_character_inventory", then
//       "s_trigger_forge_item_creation_output" {"response": its id}. Refused:
//       that message with "repeated_name", "not_enough_runes",
//       "not_enough_gems", "no_inventory_capacity_armor",
//       "no_inventory_capacity_weapons" or "wrong_data"; nothing changes.
//
// Control: "forge" {clear} the forge commands received with what was answered;
// "forge_replies" {hold} keeps the answers to "c_forge_item" back until
// {"hold": false} (a test sees the in-flight state).

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const RUNES = 22;
const GEMS = 2;
const MAX_NAME = 30;
const MAX_LOG = 100;
const RARITY_NAMES = ['', 'COMMON', 'UNCOMMON', 'RARE', 'EPIC', 'LEGENDARY', 'RUNIC'];
const RAW_TYPES = ['HELMET', 'CHEST', 'GLOVES', 'LEGS', 'SHIELD', 'DAGGER', 'LIGHT_SWORD', 'LIGHT_MACE',
  'LIGHT_AXE', 'HEAVY_SWORD', 'HEAVY_MACE', 'HEAVY_AXE', 'LIGHT_HAMMER', 'HEAVY_HAMMER'];
const ARMOUR_TYPES = new Set(['HELMET', 'CHEST', 'GLOVES', 'LEGS']);

function readJson(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

function subcommand(name, command) {
  for (const pack of readJson(name).packs || []) for (const sub of pack) if (sub && sub.command === command) return sub;
  return {};
}

function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isInteger(n) ? n : null;
}

function install(server) {
  const fixture = readJson('forge.json');
  const options = fixture.forge_data;
  const stats = fixture.stats || [];
  const definitions = new Map();
  const bases = new Map();
  for (const def of subcommand('initial_data.json', 's_update_items_definition').items_definition || []) {
    if ('skinned' in def) definitions.set(intOf(def.excel_id), def);
    else bases.set(intOf(def.excel_id), def);
  }
  const capacity = (subcommand('character.json', 's_update_character_inventory_max_capacity').inventory) || {};
  const received = [];
  let hold = false;
  const held = [];
  const log = (line) => server.log(`forge: ${line}`);

  const priceOf = (values, prices, currencies, value) => {
    const i = values.findIndex((v) => intOf(v) === value);
    return i < 0 ? null : { price: intOf(prices[i]) || 0, currency: intOf(currencies[i]) };
  };
  const statsRecord = (record) => {
    const { type, ...sent } = record;
    return sent;
  };
  // The look's forge-made definition: the same picture, 20000 up.
  const forgedDefinitionOf = (look) => {
    for (const [id, def] of definitions) if (id >= 20000 && def.resource_name === look.resource_name) return id;
    return null;
  };

  function remember(entry) {
    if (received.length >= MAX_LOG) received.shift();
    received.push(entry);
  }

  server.protocol.onCommand('c_get_forge_data', (session) => {
    remember({ command: 'c_get_forge_data' });
    server.protocol.sendPack(session, [{ command: 's_update_forge_data', response: options }]);
  });

  server.protocol.onCommand('c_get_forge_item_stats', (session, data) => {
    const type = intOf(data && data.type);
    remember({ command: 'c_get_forge_item_stats', type });
    const records = stats.filter((r) => r.type === type).map(statsRecord);
    server.protocol.sendPack(session, [{ command: 's_send_forge_item_stats', response: records }]);
  });

  // The answer's code, or the new record.
  function forge(account, data) {
    const state = server.inventory.stateOf(account);
    const record = stats.find((r) => intOf(r.excel_id) === intOf(data.item_data_id));
    const look = definitions.get(intOf(data.item_def_id));
    const rarity = intOf(data.rarity);
    if (!record || !look || look.set_id === '-1' || RAW_TYPES.indexOf(look.type) !== record.type ||
        intOf(record.rarity) !== rarity) return 'wrong_data';
    const name = typeof data.name === 'string' ? data.name.trim() : '';
    if (name.length === 0 || name.length > MAX_NAME) return 'wrong_data';
    for (const owned of state.records.values()) if (owned.name === name) return 'repeated_name';
    const effect = intOf(data.effect_id);
    const crit = intOf(data.critical_chance);
    const costs = [priceOf(options.rarities, options.rarities_prices, options.rarities_currencies, rarity)];
    if (crit !== 0) costs.push(priceOf(options.crit_chances, options.crit_chances_prices, options.crit_chances_currencies, crit));
    if (effect !== -1) costs.push(priceOf(options.effects, options.effects_prices, options.effects_currencies, effect));
    if (effect === null || crit === null || costs.some((c) => c === null)) return 'wrong_data';
    let runes = 0;
    let gems = 0;
    for (const c of costs) {
      if (c.currency === RUNES) runes += c.price;
      else if (c.currency === GEMS) gems += c.price;
    }
    if ((state.currencies.get(RUNES) || 0) < runes) return 'not_enough_runes';
    if ((state.currencies.get(GEMS) || 0) < gems) return 'not_enough_gems';
    const definitionId = forgedDefinitionOf(look);
    if (definitionId === null) return 'wrong_data';
    const armour = ARMOUR_TYPES.has(look.type);
    let count = 0;
    for (const owned of state.records.values()) {
      const def = definitions.get(intOf(owned.item_definition_excel_id));
      if (def && ARMOUR_TYPES.has(def.type) === armour) count++;
    }
    const limit = intOf(armour ? capacity.max_capacity_armor : capacity.max_capacity_weapons) ?? 40;
    if (count >= limit) return armour ? 'no_inventory_capacity_armor' : 'no_inventory_capacity_weapons';

    state.currencies.set(RUNES, (state.currencies.get(RUNES) || 0) - runes);
    state.currencies.set(GEMS, (state.currencies.get(GEMS) || 0) - gems);
    const id = `${account.id.slice(0, 12)}${String(state.nextId++).padStart(4, '0')}`;
    const made = {
      _id: id,
      excel_id: String(definitionId * 10),
      item_definition_excel_id: String(definitionId),
      is_forged: 'True',
      effect_id: String(effect),
      rarity: RARITY_NAMES[rarity] || 'COMMON',
      name,
      c_base_attack_enhanced: String(intOf(record.attack) || 0),
      c_base_defense_enhanced: String(intOf(record.defense) || 0),
      c_base_critical_chance: String(crit),
      enhance_level: '1',
      max_enhance_level: '10',
      fusion_level: '0',
    };
    state.records.set(id, made);
    state.items.add(id);
    return made;
  }

  function answer(session, data) {
    const account = server.accounts.of(session);
    if (!account) return;
    const outcome = data && typeof data === 'object' ? forge(account, data) : 'wrong_data';
    if (typeof outcome === 'string') {
      remember({ command: 'c_forge_item', answer: outcome });
      log(`forge refused: ${outcome}`);
      server.protocol.sendPack(session, [{ command: 's_trigger_forge_item_creation_output', response: outcome }]);
      return;
    }
    remember({ command: 'c_forge_item', answer: outcome._id });
    log(`forged ${outcome._id} (definition ${outcome.item_definition_excel_id})`);
    const state = server.inventory.stateOf(account);
    server.protocol.sendPack(session, [
      { command: 's_update_currency', currency_id: RUNES, quantity: state.currencies.get(RUNES) || 0 },
      { command: 's_update_currency', currency_id: GEMS, quantity: state.currencies.get(GEMS) || 0 },
      { command: 's_update_character_inventory', inventory: [...state.records.values()] },
      { command: 's_trigger_forge_item_creation_output', response: outcome._id },
    ]);
  }

  server.protocol.onCommand('c_forge_item', (session, data) => {
    if (hold) {
      held.push([session, data]);
      return;
    }
    answer(session, data);
  });

  server.control.add('forge', (args) => {
    const list = received.slice();
    if (args.clear) received.length = 0;
    return { commands: list };
  });

  server.control.add('forge_replies', (args) => {
    hold = Boolean(args.hold);
    if (!hold) for (const [session, data] of held.splice(0)) answer(session, data);
    return { held: held.length };
  });
}

module.exports = { install };
