'use strict';
// The members' chest: one chest a member claims once per period.
//
//   "c_get_member_chest_info"
//       "s_update_member_chest_info" {"member_chest_info"}: the record of
//       fixtures/shop.json "member_chest" with the account's
//       "seconds_to_chest_available" (0 until claimed, then the rest of the
//       period) and "first_time_member_chest" ("True" until the first claim).
//   "c_claim_member_chest" {"chest_excel_id": int}
//       a member (character "member_remaining_time" above 0), the record's
//       "excel_id" and the period over: the chest's items added, then
//       "s_update_character_inventory", "s_chest_open" (fixtures/chests.json
//       "chest") and the record again with the new period. Anyone else:
//       "s_send_error" "ERR_NOT_A_MEMBER", a wrong id "ERR_NO_SUCH_ITEM",
//       too early "ERR_MEMBER_CHEST_NOT_AVAILABLE", and nothing granted.
//
// Control: "member_chest" {period_seconds, clear} sets the period of claims
// made from now on, and answers every claim seen (account, excel_id,
// granted, error) and the period.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_LOG = 200;

function install(server) {
  const fixture = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'shop.json'), 'utf8')).member_chest;
  const chest = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'chests.json'), 'utf8')).chest;
  const { period_seconds: fixturePeriod, ...record } = fixture;
  const settings = { period: Number(fixturePeriod) };
  const claimedUntil = new Map(); // account id -> ms when the next chest can be claimed
  const claims = [];
  const log = (line) => server.log(`member chest: ${line}`);

  function remember(entry) {
    if (claims.length >= MAX_LOG) claims.shift();
    claims.push(entry);
  }

  const isMember = (account) => Number(account.character.member_remaining_time) > 0;
  const secondsLeft = (account) =>
    Math.max(0, Math.ceil(((claimedUntil.get(account.id) || 0) - Date.now()) / 1000));

  function infoOf(account) {
    return {
      command: 's_update_member_chest_info',
      member_chest_info: {
        ...record,
        first_time_member_chest: claimedUntil.has(account.id) ? 'False' : 'True',
        seconds_to_chest_available: String(secondsLeft(account)),
      },
    };
  }

  server.protocol.onCommand('c_get_member_chest_info', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    server.protocol.sendPack(session, [infoOf(account)]);
  });

  server.protocol.onCommand('c_claim_member_chest', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const excel = data ? Number(data.chest_excel_id) : NaN;
    let error = null;
    if (!isMember(account)) error = 'ERR_NOT_A_MEMBER';
    else if (!Number.isInteger(excel) || excel !== Number(record.excel_id)) error = 'ERR_NO_SUCH_ITEM';
    else if (secondsLeft(account) > 0) error = 'ERR_MEMBER_CHEST_NOT_AVAILABLE';
    if (error) {
      log(`a claim of ${account.id} refused: ${error}`);
      remember({ account: account.id, excel_id: data ? data.chest_excel_id : undefined, granted: false, error });
      session.socket.emit('s_send_error', { message: error, error_code: 1, must_reboot: false });
      return;
    }
    claimedUntil.set(account.id, Date.now() + settings.period * 1000);
    const state = server.inventory.stateOf(account);
    for (const item of chest.items) {
      if (state.items.has(item._id)) continue;
      state.items.add(item._id);
      state.extra.push(item);
    }
    remember({ account: account.id, excel_id: excel, granted: true, error: null });
    log(`claimed by ${account.id}`);
    server.protocol.sendPack(session, [
      { command: 's_update_character_inventory', inventory: server.inventory.records(account) },
      chest.chest_open,
      infoOf(account),
    ]);
  });

  server.control.add('member_chest', (args) => {
    if (args.period_seconds !== undefined) {
      const period = Number(args.period_seconds);
      if (!Number.isSafeInteger(period) || period < 0) throw new Error('period_seconds: a whole number of seconds, 0 or more');
      settings.period = period;
    }
    const list = claims.slice();
    if (args.clear) claims.length = 0;
    return { claims: list, period_seconds: settings.period };
  });
}

module.exports = { install };
