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
// Control: "fight_data" {"variant", "expire_seconds"} chooses the variant of
// the next fights (one of them is malformed on purpose) and how long they
// last, and lists the variants; "combat_reports"
// {"clear"} returns the reports with their check results.

const fs = require('fs');
const path = require('path');
const { checkReport } = require('./fightLog');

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

function install(server) {
  const fightData = loadFightData();
  let variant = fightData.default;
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
    // The fight data and the fight id that open a fight's reply.
    openingSubcommands(account) {
      const fightId = newFightId();
      fights.set(fightId, { user_id: account ? account.id : '', variant });
      log(`${fightId} with the "${variant}" fight data`);
      return [
        { command: 's_get_combat_data', data: JSON.parse(JSON.stringify(fightData.variants[variant])) },
        { command: 's_update_last_fight_id', fight_id: fightId },
        // Numbers travel as text, as the real server sends them.
        { command: 's_combat_expire_date', expire_date_seconds: String(expireSeconds) },
      ];
    },
  };

  server.protocol.onCommand('c_send_combat_report', (session, data) => {
    const account = server.accounts ? server.accounts.of(session) : null;
    const fightId = data && typeof data.fight_id === 'string' ? data.fight_id : '';
    const check = checkReport(data);
    if (!fights.has(fightId)) check.errors.unshift(`unknown fight id "${fightId}"`);
    check.ok = check.errors.length === 0;
    if (reports.length >= MAX_REPORTS) reports.shift();
    reports.push({
      user_id: account ? account.id : '',
      fight_id: fightId,
      winner: data ? data.winner : undefined,
      end_combat_enemy_hp: data ? data.end_combat_enemy_hp : undefined,
      entries: data && Array.isArray(data.log) ? data.log.length : 0,
      log: data && Array.isArray(data.log) ? data.log : [],
      check,
    });
    log(`report of ${fightId || '(no id)'}: ${check.ok ? 'valid' : check.errors.slice(0, 3).join('; ')}`);
  });

  server.control.add('fight_data', (args) => {
    if (args.variant !== undefined) {
      if (!Object.prototype.hasOwnProperty.call(fightData.variants, args.variant)) {
        throw new Error(`no fight data variant "${args.variant}"`);
      }
      variant = args.variant;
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
