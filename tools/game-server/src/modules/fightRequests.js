'use strict';
// Fights the client asks for: a campaign node and a tower-event floor or room.
//
//   "c_try_to_fight_campaign_node" {"node_excel_id"}   a node of the campaign
//       in initial_data.json; an unknown node gets "s_send_error"
//       "ERR_NODE_NOT_FOUND", a node the account has not reached
//       "ERR_NODE_NOT_AVAILABLE", too little energy for its cost
//       "ERR_NOT_ENOUGH_ENERGY" (nothing else); a fight takes the cost
//   "c_try_to_fight_tower_event" {"event_excel_id", "tower_event_fight_type",
//       "room_id"}   any event; a fight type other than 0 or 1 gets
//       "s_send_error" "ERR_WRONG_FIGHT_TYPE"
//
// A fight's reply is one pack: the opening of fight.js ("s_get_combat_data",
// "s_update_last_fight_id", "s_combat_expire_date"), then
// "s_load_enemy_character_command" {"data"} from enemy_character.json.
//
// Control: "fight_requests" {"clear"} lists the requests taken, with what was
// answered; "fight_request_faults" {"error_next": n} answers the next n
// requests with "s_send_error" "ERR_GENERIC", {"silent_next": n} leaves the
// next n unanswered.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_REQUESTS = 100;

function readJson(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

// The campaign's nodes by excel id, from the initial data's catalogue.
function campaignNodes() {
  const nodes = new Map();
  for (const pack of readJson('initial_data.json').packs || []) {
    for (const sub of pack) {
      if (!sub || sub.command !== 's_update_campaign_database') continue;
      const list = (sub.campaign_database && sub.campaign_database.node_data) || [];
      for (const node of list) nodes.set(node.excel_id, node);
    }
  }
  return nodes;
}

// A decimal integer, as the client sends numbers; null otherwise.
function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isInteger(n) ? n : null;
}

function fill(value, values) {
  if (typeof value === 'string' && value.startsWith('$') && value.slice(1) in values) return values[value.slice(1)];
  if (Array.isArray(value)) return value.map((v) => fill(v, values));
  if (value !== null && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = fill(v, values);
    return out;
  }
  return value;
}

function install(server) {
  const nodes = campaignNodes();
  const enemy = readJson('enemy_character.json').data;
  const requests = [];
  const faults = { errorNext: 0, silentNext: 0 };
  const log = (line) => server.log(`fight requests: ${line}`);

  function remember(entry) {
    if (requests.length >= MAX_REQUESTS) requests.shift();
    requests.push(entry);
  }

  function sendError(session, message) {
    // A plain event, as the real server sends its errors.
    session.socket.emit('s_send_error', { message, error_code: 1, must_reboot: false });
  }

  // True when a fault took the request.
  function faulted(session, entry) {
    if (faults.silentNext > 0) {
      faults.silentNext -= 1;
      entry.answer = 'none';
      return true;
    }
    if (faults.errorNext > 0) {
      faults.errorNext -= 1;
      entry.answer = 'ERR_GENERIC';
      sendError(session, 'ERR_GENERIC');
      return true;
    }
    return false;
  }

  function sendFight(session, account, values, kind, node) {
    const opening = server.fight ? server.fight.openingSubcommands(account, kind, node) : [];
    server.protocol.sendPack(session, [
      ...opening,
      { command: 's_load_enemy_character_command', data: fill(enemy, values) },
    ]);
  }

  server.protocol.onCommand('c_try_to_fight_campaign_node', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const nodeId = intOf(data && data.node_excel_id);
    const entry = { command: 'c_try_to_fight_campaign_node', node_excel_id: nodeId, answer: 'fight' };
    remember(entry);
    if (faulted(session, entry)) return;
    const node = nodeId === null ? undefined : nodes.get(nodeId);
    if (!node) {
      entry.answer = 'ERR_NODE_NOT_FOUND';
      log(`node ${nodeId} is not in the campaign`);
      sendError(session, 'ERR_NODE_NOT_FOUND');
      return;
    }
    if (server.campaign && !server.campaign.isAvailable(account, nodeId)) {
      entry.answer = 'ERR_NODE_NOT_AVAILABLE';
      sendError(session, 'ERR_NODE_NOT_AVAILABLE');
      return;
    }
    const cost = intOf(node.energy_cost) || 0;
    const energy = Number.isSafeInteger(account.character.energy) ? account.character.energy : 30;
    if (energy < cost) {
      entry.answer = 'ERR_NOT_ENOUGH_ENERGY';
      sendError(session, 'ERR_NOT_ENOUGH_ENERGY');
      return;
    }
    account.character.energy = energy - cost;
    sendFight(session, account, {
      enemy_id: `npc_node_${node.excel_id}`,
      character_name: String(node.character_name || `npc_${node.excel_id}`),
      npc_level: intOf(node.npc_level) || 1,
      npc_class: String(node.npc_class || 'WARRIOR'),
    }, 'campaign', node.excel_id);
  });

  server.protocol.onCommand('c_try_to_fight_tower_event', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const eventId = intOf(data && data.event_excel_id);
    const fightType = intOf(data && data.tower_event_fight_type);
    const roomId = data && typeof data.room_id === 'string' ? data.room_id.slice(0, 128) : null;
    const entry = {
      command: 'c_try_to_fight_tower_event',
      event_excel_id: eventId,
      tower_event_fight_type: fightType,
      room_id: roomId,
      answer: 'fight',
    };
    remember(entry);
    if (faulted(session, entry)) return;
    if (fightType !== 0 && fightType !== 1) {
      entry.answer = 'ERR_WRONG_FIGHT_TYPE';
      sendError(session, 'ERR_WRONG_FIGHT_TYPE');
      return;
    }
    sendFight(session, account, {
      enemy_id: `npc_tower_${eventId}`,
      character_name: 'npc_tower',
      npc_level: 1,
      npc_class: 'WARRIOR',
    }, 'tower');
  });

  server.control.add('fight_requests', (args) => {
    const list = requests.slice();
    if (args && args.clear) requests.length = 0;
    return { requests: list, nodes: nodes.size };
  });

  server.control.add('fight_request_faults', (args) => {
    const count = (v) => Math.max(0, Math.min(intOf(v) || 0, 1000));
    if (args && args.clear) Object.assign(faults, { errorNext: 0, silentNext: 0 });
    if (args && args.error_next !== undefined) faults.errorNext = count(args.error_next);
    if (args && args.silent_next !== undefined) faults.silentNext = count(args.silent_next);
    return { faults };
  });
}

module.exports = { install };
