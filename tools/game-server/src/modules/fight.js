'use strict';
// Fights: the fight data the server decides before a fight, the fight id, and
// the reports the client sends at the end.
//
// The tutorial fight's reply (gameData.js) opens with what openingSubcommands
// gives: "s_get_combat_data" (a variant of fixtures/fight_data.json),
// "s_update_last_fight_id" with a new id and "s_combat_expire_date" (the
// fight's end, in seconds from now). Every "c_send_combat_report" is
// kept with the result of checking its entries against the fight log's wire
// layouts, so tests can see a report the real server would reject.
//
// A campaign fight (fightRequests.js) gets the short fight of
// fixtures/campaign_fights.json ("fight_data": a variant with overrides)
// unless a variant was chosen through the control channel.
//
// Every report also gets a verdict, as the real server decides it: the fight
// id was issued to that account and not reported yet, "winner" is 0 or 1,
// "log" a list of maps of known "type" whose "log_id"s follow one another,
// "end_combat_enemy_hp" the last entry's "enemy_hp" truncated toward zero
// (and 0 or less for a win). Accepted: "s_send_fight_rewards" with the
// fixture's "won" or "lost" rewards, credited to the account, and
// "s_update_log_fight_id"; refused: "s_send_error" "ERR_COMBAT_REPORT".
// A repeated report of an accepted fight gets the same rewards again,
// credited once.
//
// Control: "fight_data" {"variant", "expire_seconds"} chooses the variant of
// the next fights (one of them is malformed on purpose) and how long they
// last, and lists the variants; "combat_reports"
// {"clear"} returns the reports with their check results and verdicts;
// "fight_rewards" {"won", "lost"} replaces the rewards sent (maps).

const fs = require('fs');
const path = require('path');
const { checkReport, LAYOUTS } = require('./fightLog');
const { valuesOf, fill } = require('./gameData');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_REPORTS = 100;
const DEFAULT_EXPIRE_SECONDS = 180;
const MAX_EXPIRE_SECONDS = 24 * 3600;

function loadFightData() {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'fight_data.json'), 'utf8'));
  if (!data || typeof data.variants !== 'object' || !data.variants[data.default]) {
    throw new Error('fight_data.json needs "variants" and a "default" among them');
  }
  return data;
}

function isMap(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function loadCampaignFights(fightData) {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'campaign_fights.json'), 'utf8'));
  const spec = data.fight_data || {};
  const base = JSON.parse(JSON.stringify(fightData.variants[spec.base] || fightData.variants[fightData.default]));
  for (const side of ['player', 'enemy', 'common']) {
    if (isMap(spec[side]) && isMap(base[side])) Object.assign(base[side], spec[side]);
  }
  return { fightData: base, rewards: data.rewards || {} };
}

// Why a report is refused, or null when it is accepted.
function refusal(data, fight, account) {
  if (!fight || !account || fight.user_id !== account.id) return 'fight id not issued to this account';
  if (data.winner !== 0 && data.winner !== 1) return '"winner" is not 0 or 1';
  if (!Array.isArray(data.log)) return '"log" is not a list';
  let lastId = null;
  for (const entry of data.log) {
    if (!isMap(entry) || !Object.prototype.hasOwnProperty.call(LAYOUTS, entry.type)) return 'an entry of unknown type';
    if (!Number.isInteger(entry.log_id) || (lastId !== null && entry.log_id !== lastId + 1)) return 'log ids do not follow';
    lastId = entry.log_id;
  }
  if (!Number.isInteger(data.end_combat_enemy_hp)) return '"end_combat_enemy_hp" is not an integer';
  if (data.log.length > 0) {
    const hp = Math.trunc(Number(data.log[data.log.length - 1].enemy_hp));
    if (!Number.isFinite(hp) || hp !== data.end_combat_enemy_hp) return '"end_combat_enemy_hp" is not the last entry\'s';
  }
  if (data.winner === 0 && data.end_combat_enemy_hp > 0) return 'a win with the opponent standing';
  return null;
}

function install(server) {
  const fightData = loadFightData();
  const campaign = loadCampaignFights(fightData);
  let variant = fightData.default;
  let variantChosen = false;
  let expireSeconds = DEFAULT_EXPIRE_SECONDS;
  let fightCount = 0;
  const fights = new Map();
  const reports = [];
  const log = (line) => server.log(`fight: ${line}`);

  function newFightId() {
    fightCount += 1;
    return `fight-${Date.now().toString(36)}-${fightCount}`;
  }

  server.fight = {
    // Rewards ({won, lost}) of a fight kind other than the campaign's, and
    // what a kind's accepted report adds to its reply:
    // (account, report, fightId, rewards) -> subcommands. Set by modules.
    kindRewards: {},
    afterReport: {},
    // The fight data and the fight id that open a fight's reply.
    // node: the campaign node fought, whose win the report may record.
    openingSubcommands(account, kind, node) {
      const fightId = newFightId();
      const short = (kind === 'campaign' || kind === 'arena') && !variantChosen;
      const name = short ? 'campaign' : variant;
      const data = short ? campaign.fightData : fightData.variants[variant];
      fights.set(fightId, {
        user_id: account ? account.id : '',
        variant: name,
        verdict: null,
        rewards: null,
        node: Number.isSafeInteger(node) ? node : null,
        kind: typeof kind === 'string' ? kind : '',
      });
      log(`${fightId} with the "${name}" fight data`);
      return [
        { command: 's_get_combat_data', data: JSON.parse(JSON.stringify(data)) },
        { command: 's_update_last_fight_id', fight_id: fightId },
        // Numbers travel as text, as the real server sends them.
        { command: 's_combat_expire_date', expire_date_seconds: String(expireSeconds) },
      ];
    },
  };

  function credit(account, rewards) {
    const add = (key, value) => {
      const n = Math.trunc(Number(value));
      if (Number.isFinite(n)) account.credits[key] = (account.credits[key] || 0) + n;
    };
    if (!account.credits) account.credits = {};
    for (const [field, key] of [['gold_reward', 'gold'], ['gems_reward', 'gems'], ['medals_reward', 'medals'],
      ['experience_reward', 'experience']]) {
      if (field in rewards) add(key, rewards[field]);
    }
  }

  server.protocol.onCommand('c_send_combat_report', (session, data) => {
    const account = server.accounts ? server.accounts.of(session) : null;
    const fightId = data && typeof data.fight_id === 'string' ? data.fight_id : '';
    const check = checkReport(data);
    if (!fights.has(fightId)) check.errors.unshift(`unknown fight id "${fightId}"`);
    check.ok = check.errors.length === 0;
    const fight = fights.get(fightId);
    let verdict;
    let reason = null;
    if (fight && account && fight.user_id === account.id && fight.verdict === 'accepted') {
      verdict = 'repeated';
    } else if (fight && fight.verdict) {
      verdict = 'refused';
      reason = 'already reported';
    } else {
      reason = refusal(data || {}, fight, account);
      verdict = reason ? 'refused' : 'accepted';
      if (fight && account && fight.user_id === account.id) fight.verdict = verdict;
    }
    if (verdict === 'accepted') {
      const won = data.winner === 0;
      const rewards = server.fight.kindRewards[fight.kind] || campaign.rewards;
      const template = (won ? rewards.won : rewards.lost) || {};
      fight.rewards = fill(template, valuesOf(account));
      credit(account, fight.rewards);
    }
    if (verdict === 'refused') {
      session.socket.emit('s_send_error', { message: 'ERR_COMBAT_REPORT', error_code: 1, must_reboot: false });
    } else {
      const pack = [
        { command: 's_send_fight_rewards', rewards: JSON.parse(JSON.stringify(fight.rewards)) },
        { command: 's_update_log_fight_id', log_fight_id: `log-${fightId}` },
      ];
      // A first win of a node completes it and opens the next one.
      if (verdict === 'accepted' && data.winner === 0 && fight.node !== null && server.campaign &&
          server.campaign.win(account, fight.node)) {
        pack.push({
          command: 's_update_character_campaign_progression',
          campaign_progression: server.campaign.progressionOf(account),
        });
      }
      const after = fight && server.fight.afterReport[fight.kind];
      if (verdict === 'accepted' && after) pack.push(...after(account, data, fightId, fight.rewards));
      server.protocol.sendPack(session, pack);
    }
    if (reports.length >= MAX_REPORTS) reports.shift();
    reports.push({
      user_id: account ? account.id : '',
      fight_id: fightId,
      winner: data ? data.winner : undefined,
      end_combat_enemy_hp: data ? data.end_combat_enemy_hp : undefined,
      entries: data && Array.isArray(data.log) ? data.log.length : 0,
      log: data && Array.isArray(data.log) ? data.log : [],
      check,
      verdict,
      reason,
      credits: account && account.credits ? { ...account.credits } : {},
    });
    log(`report of ${fightId || '(no id)'}: ${verdict}${reason ? ` (${reason})` : ''}; ` +
      `${check.ok ? 'valid' : check.errors.slice(0, 3).join('; ')}`);
  });

  server.control.add('fight_rewards', (args) => {
    for (const key of ['won', 'lost']) {
      if (args[key] !== undefined) {
        if (!isMap(args[key])) throw new Error(`"${key}" must be a map`);
        campaign.rewards[key] = args[key];
      }
    }
    return { rewards: campaign.rewards };
  });

  server.control.add('fight_data', (args) => {
    if (args.variant !== undefined) {
      if (!Object.prototype.hasOwnProperty.call(fightData.variants, args.variant)) {
        throw new Error(`no fight data variant "${args.variant}"`);
      }
      variant = args.variant;
      variantChosen = true;
    }
    if (args.expire_seconds !== undefined) {
      const seconds = Number(args.expire_seconds);
      if (!Number.isInteger(seconds) || seconds < 0 || seconds > MAX_EXPIRE_SECONDS) {
        throw new Error(`"expire_seconds" must be an integer from 0 to ${MAX_EXPIRE_SECONDS}`);
      }
      expireSeconds = seconds;
    }
    return { variant, expire_seconds: expireSeconds, variants: Object.keys(fightData.variants) };
  });

  server.control.add('combat_reports', (args) => {
    const out = reports.slice();
    if (args.clear) reports.length = 0;
    return { reports: out };
  });
}

module.exports = { install };
