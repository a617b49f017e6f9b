'use strict';
// Chest openings and the treasure crypt, both offered from the control
// channel (fixtures/chests.json):
//
//   control "open_chest" {id}    the chest's items join the account's
//       inventory ("s_update_character_inventory" with every item), then
//       "s_chest_open" with the received evolutions, the pools and the look.
//   control "offer_crypt" {id}   "s_update_show_treasure_crypt" with the offer.
//   "c_buy_single_treasure_crypt_card"   the next reward of the fixture's order:
//       "s_update_currency" (gems, the first pick free), then
//       "s_update_buy_single_treasure_crypt_card" {"consumables_and_quantity"}.
//       Not enough gems: "s_send_error" "ERR_NOT_ENOUGH_CURRENCY".
//   "c_buy_all_treasure_crypt_cards"     every reward left, the same way.
//   "c_close_treasure_crypt_screen"      ends the crypt.
//   control "crypt" {clear}      the crypt commands received, in order.

const fs = require('fs');
const path = require('path');

const FIXTURE = path.join(__dirname, '..', '..', 'fixtures', 'chests.json');
const GEMS = 2;
const CARDS = 6;

function install(server) {
  const fixture = JSON.parse(fs.readFileSync(FIXTURE, 'utf8'));
  const crypts = new Map();  // account id -> {picks}
  const received = [];
  const log = (line) => server.log(`chests: ${line}`);

  function sessionsFor(args) {
    const all = server.protocol.sessions().filter((s) => server.accounts.of(s));
    return args.id ? all.filter((s) => server.accounts.of(s).id === args.id) : all;
  }

  server.control.add('open_chest', (args) => {
    const sessions = sessionsFor(args);
    if (sessions.length === 0) throw new Error('no signed-in session');
    for (const session of sessions) {
      const account = server.accounts.of(session);
      const state = server.inventory.stateOf(account);
      for (const item of fixture.chest.items) {
        if (state.items.has(item._id)) continue;
        state.items.add(item._id);
        state.extra.push(item);
      }
      const inventory = server.inventory.records(account);
      server.protocol.sendPack(session, [
        { command: 's_update_character_inventory', inventory },
        fixture.chest.chest_open,
      ]);
    }
    return { sessions: sessions.length };
  });

  server.control.add('offer_crypt', (args) => {
    const sessions = sessionsFor(args);
    if (sessions.length === 0) throw new Error('no signed-in session');
    for (const session of sessions) {
      crypts.set(server.accounts.of(session).id, { picks: 0 });
      server.protocol.sendPack(session, [
        { command: 's_update_show_treasure_crypt', treasure_crypt_info: fixture.crypt.treasure_crypt_info },
      ]);
    }
    return { sessions: sessions.length };
  });

  server.control.add('crypt', (args) => {
    const list = received.slice();
    if (args.clear) received.length = 0;
    return { commands: list };
  });

  function pay(session, account, price) {
    const state = server.inventory.stateOf(account);
    const gems = state.currencies.get(GEMS) || 0;
    if (gems < price) {
      session.socket.emit('s_send_error', { message: 'ERR_NOT_ENOUGH_CURRENCY', error_code: 1, must_reboot: false });
      return false;
    }
    state.currencies.set(GEMS, gems - price);
    server.protocol.sendPack(session, [{ command: 's_update_currency', currency_id: GEMS, quantity: gems - price }]);
    return true;
  }

  function buy(session, command, count, price) {
    received.push(command);
    const account = server.accounts.of(session);
    const crypt = account && crypts.get(account.id);
    if (!crypt) return;
    const left = CARDS - crypt.picks;
    const n = Math.min(count, left);
    if (!pay(session, account, crypt.picks === 0 && count === 1 ? 0 : price)) return;
    const rewards = fixture.crypt.rewards_in_order.slice(crypt.picks, crypt.picks + n);
    crypt.picks += n;
    const reply = count === 1 ? 's_update_buy_single_treasure_crypt_card' : 's_update_buy_all_treasure_crypt_cards';
    log(`${command}: ${rewards.length} reward(s)`);
    server.protocol.sendPack(session, [{ command: reply, consumables_and_quantity: rewards }]);
  }

  const info = fixture.crypt.treasure_crypt_info;
  server.protocol.onCommand('c_buy_single_treasure_crypt_card', (session) =>
    buy(session, 'c_buy_single_treasure_crypt_card', 1, Number(info.single_card_price)));
  server.protocol.onCommand('c_buy_all_treasure_crypt_cards', (session) =>
    buy(session, 'c_buy_all_treasure_crypt_cards', CARDS, Number(info.all_cards_price)));
  server.protocol.onCommand('c_close_treasure_crypt_screen', (session) => {
    received.push('c_close_treasure_crypt_screen');
    const account = server.accounts.of(session);
    if (account) crypts.delete(account.id);
  });
}

module.exports = { install };
