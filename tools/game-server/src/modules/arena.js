'use strict';
// The arena: the opponents list, an opponent's character, the arena fight,
// the attack log, the rankings and the current tournament, from
// fixtures/arena.json.
//
//   "c_get_arena_attack_list" / "c_refresh_arena_attack_list"
//       -> "s_arena_attack_list" {"data"}; a refresh counts up
//          "refresh_number" and sends "is_new_list" "1"
//   "c_get_enemy_public_data" {"character_to_get_data_id"}
//       -> "s_load_enemy_character_command" {"data": its character map}, or
//          "s_arena_fight_not_available" for an unavailable or unknown one
//   "c_try_to_fight_arena" {"enemy_character_id"}
//       -> the fight's opening (fight.js) or "s_arena_fight_not_available";
//          its report gets "s_send_fight_rewards" with the arena rewards
//          (rank, medals), then "s_update_rank", and a log entry
//   "c_get_arena_log_list" -> "s_arena_log_list" {"data": {"current_time", "opponents"}}
//   "c_get_current_tournament_ranking", "c_get_previous_tournament_ranking"
//       -> "s_update_tournament_ranking_info"; "c_get_global_ranking"
//       -> "s_update_global_ranking_info": "ranking_lines" lines, the player at
//          "player_position" (its own line apart)
//   "c_get_current_tournament_data" -> "s_update_current_tournament_data"
//
// Control: "arena" {"unavailable": [ids], "drop_next": [commands],
// "refresh_cost_currency": n, "refresh_number": n, "max_refresh_number": n,
// "clear"} changes what is answered (a dropped command gets no answer once)
// and returns the requests taken.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_REQUESTS = 200;
const MAX_ID = 128;

function readJson(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isSafeInteger(n) ? n : null;
}

function textOf(value) {
  return typeof value === 'string' ? value.slice(0, MAX_ID) : '';
}

const CLASSES = ['KNIGHT', 'WARRIOR', 'ROGUE'];

function install(server) {
  const fixture = readJson('arena.json');
  const enemyTemplate = readJson('enemy_character.json').data;
  const state = {
    unavailable: new Set(fixture.opponents.filter((o) => o.unavailable).map((o) => o.character_id)),
    dropNext: new Map(),
    refreshCostCurrency: fixture.refresh_cost_currency,
    refreshNumber: fixture.refresh_number,
    maxRefreshNumber: fixture.max_refresh_number,
  };
  const requests = [];
  const fights = new Map();
  const log = (line) => server.log(`arena: ${line}`);

  function remember(entry) {
    if (requests.length >= MAX_REQUESTS) requests.shift();
    requests.push(entry);
  }

  // True when the control channel asked to leave this command unanswered once.
  function dropped(command) {
    const left = state.dropNext.get(command) || 0;
    if (left <= 0) return false;
    state.dropNext.set(command, left - 1);
    log(`${command} left unanswered`);
    return true;
  }

  function opponentsList(isNew) {
    return {
      is_new_list: isNew ? '1' : '0',
      is_member: '0',
      time_to_auto_refresh: fixture.time_to_auto_refresh,
      fight_mana_cost: fixture.fight_mana_cost,
      refresh_cost: fixture.refresh_cost,
      refresh_cost_currency: state.refreshCostCurrency,
      refresh_number: state.refreshNumber,
      max_refresh_number: state.maxRefreshNumber,
      opponents: fixture.opponents.map((o) => {
        const { unavailable, ...row } = o;
        return row;
      }),
    };
  }

  function characterOf(opponent) {
    const values = {
      enemy_id: opponent.character_id,
      character_name: opponent.name,
      npc_level: intOf(opponent.level) || 1,
      npc_class: opponent.class,
    };
    const fill = (v) => {
      if (typeof v === 'string' && v.startsWith('$') && v.slice(1) in values) return values[v.slice(1)];
      if (Array.isArray(v)) return v.map(fill);
      if (v !== null && typeof v === 'object') {
        const out = {};
        for (const [k, x] of Object.entries(v)) out[k] = fill(x);
        return out;
      }
      return v;
    };
    const data = fill(enemyTemplate);
    data.character.is_npc = false;
    data.character.name_visible = opponent.name;
    data.character.name_plain = opponent.name.split('#')[0];
    data.character.rank = opponent.rank;
    return data;
  }

  function notAvailable(session) {
    server.protocol.sendPack(session, [{ command: 's_arena_fight_not_available' }]);
  }

  function listCommand(name, isNew) {
    server.protocol.onCommand(name, (session) => {
      const account = server.accounts.of(session);
      if (!account) return;
      remember({ command: name });
      if (isNew) state.refreshNumber += 1;
      if (dropped(name)) return;
      server.protocol.sendPack(session, [{ command: 's_arena_attack_list', data: opponentsList(isNew) }]);
    });
  }
  listCommand('c_get_arena_attack_list', false);
  listCommand('c_refresh_arena_attack_list', true);

  server.protocol.onCommand('c_get_enemy_public_data', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const id = textOf(data && data.character_to_get_data_id);
    remember({ command: 'c_get_enemy_public_data', character_to_get_data_id: id });
    if (dropped('c_get_enemy_public_data')) return;
    const opponent = fixture.opponents.find((o) => o.character_id === id);
    if (!opponent || state.unavailable.has(id)) {
      notAvailable(session);
      return;
    }
    server.protocol.sendPack(session, [{ command: 's_load_enemy_character_command', data: characterOf(opponent) }]);
  });

  server.protocol.onCommand('c_try_to_fight_arena', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const id = textOf(data && data.enemy_character_id);
    remember({ command: 'c_try_to_fight_arena', enemy_character_id: id });
    if (dropped('c_try_to_fight_arena')) return;
    const opponent = fixture.opponents.find((o) => o.character_id === id);
    if (!opponent || state.unavailable.has(id)) {
      notAvailable(session);
      return;
    }
    const opening = server.fight ? server.fight.openingSubcommands(account, 'arena') : [];
    const fightCommand = opening.find((s) => s.command === 's_update_last_fight_id');
    if (fightCommand) fights.set(fightCommand.fight_id, { account: account.id, opponent });
    server.protocol.sendPack(session, opening);
  });

  // The arena fight's report: the arena's rewards, the new rank and a log entry.
  if (server.fight) {
    server.fight.kindRewards.arena = fixture.rewards;
    server.fight.afterReport.arena = (account, report, fightId, rewards) => {
      const fight = fights.get(fightId);
      if (!fight) return [];
      const won = report.winner === 0;
      const medals = intOf(rewards.medals_reward) || 0;
      const me = account.character;
      if (!account.arenaLog) account.arenaLog = [];
      account.arenaLog.unshift({
        attacker_id: me.character_id,
        defender_id: fight.opponent.character_id,
        winner_id: won ? me.character_id : fight.opponent.character_id,
        medals_attacker: medals,
        medals_defender: -medals,
        time_attacked: Math.floor(Date.now() / 1000),
        attacker_class: me.class || 'KNIGHT',
        defender_class: fight.opponent.class,
        attacker_level: String(me.level || 1),
        defender_level: String(fight.opponent.level),
        attacker_rank: intOf(rewards.rank) || 0,
        defender_rank: fight.opponent.rank,
        attacker_name: me.name_visible,
        defender_name: fight.opponent.name,
      });
      account.arenaLog.length = Math.min(account.arenaLog.length, 20);
      const rank = intOf(rewards.rank);
      if (rank !== null) me.rank = rank;
      return rank === null ? [] : [{ command: 's_update_rank', rank: String(rank) }];
    };
  }

  server.protocol.onCommand('c_get_arena_log_list', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    remember({ command: 'c_get_arena_log_list' });
    if (dropped('c_get_arena_log_list')) return;
    server.protocol.sendPack(session, [{
      command: 's_arena_log_list',
      data: { current_time: Math.floor(Date.now() / 1000), opponents: account.arenaLog || [] },
    }]);
  });

  function line(i, kind) {
    const l = {
      character_id: `arena-ranked-${i}`,
      position: String(i),
      character_name: `Ranked#${String(i).padStart(4, '0')}`,
      character_class: CLASSES[i % 3],
      changed_position: i % 4 === 0 ? 'True' : 'False',
      ranking_up: i % 8 === 0 ? 'True' : 'False',
    };
    if (kind === 'global') {
      l.rating = String(5000 - i * 10);
      l.rank = Math.max(0, 19 - Math.floor(i / 7));
    } else {
      l.rating = 60 - i;
      l.stolen_medals = String(200 - i);
    }
    return l;
  }

  function ranking(account, kind, current) {
    const me = account.character;
    const ranking = [];
    for (let i = 1; i <= fixture.ranking_lines; i += 1) ranking.push(line(i, kind));
    const own = line(fixture.player_position, kind);
    own.character_id = me.character_id;
    own.character_name = me.name_visible;
    return {
      end_time: current ? fixture.tournament_seconds_left : 0,
      character_ranking: own,
      ranking,
      character_position: fixture.player_position,
    };
  }

  for (const [name, reply, kind, current] of [
    ['c_get_current_tournament_ranking', 's_update_tournament_ranking_info', 'tournament', true],
    ['c_get_previous_tournament_ranking', 's_update_tournament_ranking_info', 'tournament', false],
    ['c_get_global_ranking', 's_update_global_ranking_info', 'global', false],
  ]) {
    server.protocol.onCommand(name, (session) => {
      const account = server.accounts.of(session);
      if (!account) return;
      remember({ command: name });
      if (dropped(name)) return;
      server.protocol.sendPack(session, [{ command: reply, ranking_info: ranking(account, kind, current) }]);
    });
  }

  server.protocol.onCommand('c_get_current_tournament_data', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    remember({ command: 'c_get_current_tournament_data' });
    if (dropped('c_get_current_tournament_data')) return;
    server.protocol.sendPack(session, [{
      command: 's_update_current_tournament_data',
      tournament_data: {
        end_time: fixture.tournament_seconds_left,
        character_data: { position: String(fixture.player_position), character_name: account.character.name_visible },
        top_character_data: { position: '1', character_name: 'Ranked#0001' },
      },
    }]);
  });

  server.control.add('arena', (args) => {
    const a = args || {};
    if (a.clear) {
      requests.length = 0;
      state.dropNext.clear();
    }
    if (Array.isArray(a.unavailable)) state.unavailable = new Set(a.unavailable.map(textOf));
    if (Array.isArray(a.drop_next)) {
      for (const c of a.drop_next) {
        const name = textOf(c);
        state.dropNext.set(name, (state.dropNext.get(name) || 0) + 1);
      }
    }
    for (const [key, field] of [['refresh_cost_currency', 'refreshCostCurrency'],
      ['refresh_number', 'refreshNumber'], ['max_refresh_number', 'maxRefreshNumber']]) {
      if (a[key] !== undefined) {
        const n = intOf(a[key]);
        if (n === null || n < 0 || n > 1000) throw new Error(`"${key}" must be an integer from 0 to 1000`);
        state[field] = n;
      }
    }
    return {
      requests: requests.slice(),
      unavailable: [...state.unavailable],
      refresh_cost_currency: state.refreshCostCurrency,
      refresh_number: state.refreshNumber,
      max_refresh_number: state.maxRefreshNumber,
    };
  });
}

module.exports = { install };
