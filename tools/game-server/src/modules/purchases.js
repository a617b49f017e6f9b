'use strict';
// Real-money purchases: the receipts the client hands over and what they
// grant.
//
//   "c_buy_in_app_purchase" {"receipt", "store"}
//       store receipt (any store but "xsolla"): the receipt's JSON names its
//       "productId", a product of fixtures/shop.json "iap_products". The
//       first time a receipt arrives its goods are added to the account's
//       currency ("s_update_currency" with the new amount), then
//       "s_receipt_processed_in_server" {"receipt"}. A receipt already
//       granted is confirmed again and grants nothing: a client resends
//       whatever it has not seen confirmed. A receipt that does not name a
//       product is left unanswered (the client keeps it pending).
//
//   "c_get_shop_consumables_info" {"currencies_tag"}
//       "s_update_shop_consumables_info" {"shop_consumables_info", "tag"}: the
//       offers of fixtures/shop.json "consumables" under that tag ([] for an
//       unknown one).
//   "c_buy_consumable_item" {"consumable_id"}
//       an in-game offer the account can pay: the price taken, the goods
//       added, "s_update_currency" for both. A real-money offer, an unknown
//       id or too little currency: "s_send_error" "ERR_NOT_ENOUGH_CURRENCY".
//
//   "c_get_shop_chests_info"
//       "s_update_shop_chests_info" {"shop_chests_info"}: fixtures/shop.json
//       "chests" with the account's purchases of each chest.
//   "c_buy_chest" {"chest_instance_id"}
//       within the chest's "max_purchases" (below 0: no limit) and paid:
//       "s_update_currency", the inventory with the chest's items and
//       "s_chest_open" (fixtures/chests.json "chest"). Otherwise
//       "s_send_error" "ERR_NOT_ENOUGH_CURRENCY".
//
//   "c_buy_in_app_purchase" {"receipt": order id, "store": "xsolla"}
//       a paid web order: granted once like a receipt, as fixtures/shop.json
//       "web_order_product". A product with "member_seconds" (the
//       membership) answers "s_update_is_user_member" instead of currency
//       and makes the account's character a member.
//   "c_get_xsolla_info"
//       "s_update_xsolla_info" with the account's made-up token and the
//       membership's https payment address.
//
// Receipts are kept per server run, with the account that redeemed them; the
// log never shows a receipt's text.
//
// Control: "store_to_use" {id, store, at_sign_in} sends "s_update_store_to_use"
// to the account's sessions (all signed-in ones without id); with at_sign_in
// true the initial data names that store from then on too ("" goes back to
// the fixture's); "purchases" {clear} every buy seen (account, session,
// receipt's product, store, granted, answered) and the grants;
// "purchase_faults" {"hold_answers": bool} grants but sends no answer, as a
// server whose reply is lost.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_RECEIPT = 4096;
const MAX_LOG = 200;

function readShop() {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, 'shop.json'), 'utf8'));
}

function productOf(receipt) {
  try {
    const parsed = JSON.parse(receipt);
    return parsed && typeof parsed.productId === 'string' ? parsed.productId : null;
  } catch (e) {
    return null;
  }
}

function install(server) {
  const shop = readShop();
  const granted = new Map(); // receipt -> account id
  const buys = [];
  const faults = { holdAnswers: false };
  // What "s_update_store_to_use" of the initial data names; null: the fixture's.
  let storeAtSignIn = null;
  server.purchases = { storeAtSignIn: () => storeAtSignIn };
  const log = (line) => server.log(`purchases: ${line}`);

  function remember(entry) {
    if (buys.length >= MAX_LOG) buys.shift();
    buys.push(entry);
  }

  server.protocol.onCommand('c_buy_in_app_purchase', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const receipt = data && data.receipt;
    const store = data && data.store;
    if (typeof receipt !== 'string' || receipt.length === 0 || receipt.length > MAX_RECEIPT || typeof store !== 'string') {
      log('a buy without a usable receipt; left unanswered');
      remember({ account: account.id, session: session.id, store, product: null, granted: false, answered: false });
      return;
    }
    // A web order's receipt is its decimal order id; the payment service
    // reported it paid to the client, which sends nothing before.
    const web = store === 'xsolla';
    if (web && !/^[0-9]{1,18}$/.test(receipt)) {
      log('a web order without a decimal id; left unanswered');
      remember({ account: account.id, session: session.id, store, product: null, granted: false, answered: false });
      return;
    }
    const product = web ? shop.web_order_product : productOf(receipt);
    const goods = product && Object.prototype.hasOwnProperty.call(shop.iap_products, product) ? shop.iap_products[product] : null;
    if (!goods) {
      log(`a receipt of store ${store} names no known product; left unanswered`);
      remember({ account: account.id, session: session.id, store, product, granted: false, answered: false });
      return;
    }
    const subcommands = [];
    const key = `${store === 'xsolla' ? 'xsolla' : 'store'}:${receipt}`;
    const first = !granted.has(key);
    if (first && goods.member_seconds) {
      granted.set(key, account.id);
      members.set(account.id, goods.member_seconds);
      // What the next sign-in sends, and what the members' chest checks.
      account.character.member_remaining_time = goods.member_seconds;
      subcommands.push({ command: 's_update_is_user_member', member_remaining_time: goods.member_seconds });
      log(`membership granted to ${account.id}`);
    } else if (first) {
      granted.set(key, account.id);
      const state = server.inventory.stateOf(account);
      const quantity = (state.currencies.get(goods.currency_id) || 0) + goods.quantity;
      state.currencies.set(goods.currency_id, quantity);
      subcommands.push({ command: 's_update_currency', currency_id: goods.currency_id, quantity });
      log(`granted ${product} to ${account.id}`);
    } else {
      log(`a receipt of ${product} already granted; confirmed again`);
    }
    subcommands.push({ command: 's_receipt_processed_in_server', receipt });
    const answered = !faults.holdAnswers;
    remember({ account: account.id, session: session.id, store, product, granted: first, answered });
    if (answered) server.protocol.sendPack(session, subcommands);
  });

  // Web payments: each account's made-up token and the store it is told to use.
  const members = new Map(); // account id -> membership seconds
  server.protocol.onCommand('c_get_xsolla_info', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    server.protocol.sendPack(session, [{
      command: 's_update_xsolla_info',
      user_jwt: `jwt.${Buffer.from(account.id).toString('base64')}.local`,
      subscription_payment_url: `https://pay.example.invalid/subscribe?account=${encodeURIComponent(account.id)}`,
      subscription_active: members.has(account.id) ? 'True' : 'False',
      has_bought_any_subscription: members.has(account.id) ? 'True' : 'False',
    }]);
  });

  server.control.add('store_to_use', (args) => {
    const store = typeof args.store === 'string' ? args.store : '';
    if (args.at_sign_in === true) storeAtSignIn = store === '' ? null : store;
    const sessions = server.protocol.sessions().filter((s) => {
      const account = server.accounts.of(s);
      return account && (!args.id || account.id === args.id);
    });
    for (const session of sessions) server.protocol.sendPack(session, [{ command: 's_update_store_to_use', store }]);
    return { sessions: sessions.length };
  });

  const offers = new Map();
  for (const list of Object.values(shop.consumables || {})) for (const offer of list) offers.set(Number(offer.excel_id), offer);

  server.protocol.onCommand('c_get_shop_consumables_info', (session, data) => {
    if (!server.accounts.of(session)) return;
    const tag = data && typeof data.currencies_tag === 'string' ? data.currencies_tag : '';
    const list = (shop.consumables && shop.consumables[tag]) || [];
    server.protocol.sendPack(session, [{ command: 's_update_shop_consumables_info', shop_consumables_info: list, tag }]);
  });

  server.protocol.onCommand('c_buy_consumable_item', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const offer = offers.get(Number(data && data.consumable_id));
    const state = server.inventory.stateOf(account);
    const pay = offer ? Number(offer.consumable_to_pay) : NaN;
    const price = offer ? Math.max(0, Number(offer.quantity_to_pay || 0)) : NaN;
    const held = state.currencies.get(pay) || 0;
    if (!offer || offer.iap || !Number.isInteger(pay) || pay < 0 || !Number.isInteger(price) || held < price) {
      log('a consumable buy refused');
      remember({ account: account.id, consumable: data && data.consumable_id, granted: false, answered: true });
      session.socket.emit('s_send_error', { message: 'ERR_NOT_ENOUGH_CURRENCY', error_code: 1, must_reboot: false });
      return;
    }
    const buy = Number(offer.consumable_to_buy);
    state.currencies.set(pay, held - price);
    const bought = (state.currencies.get(buy) || 0) + Number(offer.quantity_to_buy || 0);
    state.currencies.set(buy, bought);
    remember({ account: account.id, consumable: offer.excel_id, granted: true, answered: true });
    server.protocol.sendPack(session, [
      { command: 's_update_currency', currency_id: pay, quantity: state.currencies.get(pay) },
      { command: 's_update_currency', currency_id: buy, quantity: bought },
    ]);
  });

  // Chests: each account's purchases per chest, counted against the limit.
  const chestFixture = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'chests.json'), 'utf8')).chest;
  const chestBuys = new Map(); // account id -> Map(chest id -> purchases)
  const chestsOf = (account) => {
    if (!chestBuys.has(account.id)) chestBuys.set(account.id, new Map());
    return chestBuys.get(account.id);
  };
  const slots = new Map();
  for (const section of shop.chests || []) for (const slot of section.section_slots) slots.set(slot.id, slot);

  server.protocol.onCommand('c_get_shop_chests_info', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const bought = chestsOf(account);
    const info = (shop.chests || []).map((section) => ({
      ...section,
      section_slots: section.section_slots.map((slot) => ({ ...slot, current_user_purchases: String(bought.get(slot.id) || 0) })),
    }));
    server.protocol.sendPack(session, [{ command: 's_update_shop_chests_info', shop_chests_info: info }]);
  });

  server.protocol.onCommand('c_buy_chest', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const id = data && data.chest_instance_id;
    const slot = typeof id === 'string' ? slots.get(id) : undefined;
    const bought = chestsOf(account);
    const count = slot ? bought.get(slot.id) || 0 : 0;
    const max = slot ? Number(slot.max_purchases) : NaN;
    const state = server.inventory.stateOf(account);
    const pay = slot ? Number(slot.currency_id) : NaN;
    const price = slot ? Math.max(0, Number(slot.price)) : NaN;
    const held = state.currencies.get(pay) || 0;
    if (!slot || (max >= 0 && count >= max) || !Number.isInteger(price) || held < price) {
      log('a chest buy refused');
      remember({ account: account.id, chest: id, granted: false, answered: true });
      session.socket.emit('s_send_error', { message: 'ERR_NOT_ENOUGH_CURRENCY', error_code: 1, must_reboot: false });
      return;
    }
    bought.set(slot.id, count + 1);
    state.currencies.set(pay, held - price);
    for (const item of chestFixture.items) {
      if (state.items.has(item._id)) continue;
      state.items.add(item._id);
      state.extra.push(item);
    }
    remember({ account: account.id, chest: slot.id, granted: true, answered: true });
    log(`chest ${slot.id} bought by ${account.id}`);
    server.protocol.sendPack(session, [
      { command: 's_update_currency', currency_id: pay, quantity: held - price },
      { command: 's_update_character_inventory', inventory: server.inventory.records(account) },
      chestFixture.chest_open,
    ]);
  });

  server.control.add('purchases', (args) => {
    const list = buys.slice();
    const grants = [...granted.values()];
    const web = [...granted.keys()].filter((k) => k.startsWith('xsolla:')).length;
    if (args.clear) buys.length = 0;
    return { buys: list, grants, web_grants: web };
  });

  server.control.add('purchase_faults', (args) => {
    if (typeof args.hold_answers === 'boolean') faults.holdAnswers = args.hold_answers;
    return { hold_answers: faults.holdAnswers };
  });
}

module.exports = { install };
