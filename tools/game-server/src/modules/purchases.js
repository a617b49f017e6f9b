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
// Receipts are kept per server run, with the account that redeemed them; the
// log never shows a receipt's text.
//
// Control: "purchases" {clear} every buy seen (account, store, product,
// granted, answered) and the grants; "purchase_faults" {"hold_answers": bool}
// grants but sends no answer, as a server whose reply is lost.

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
      remember({ account: account.id, store, product: null, granted: false, answered: false });
      return;
    }
    const product = productOf(receipt);
    const goods = product && Object.prototype.hasOwnProperty.call(shop.iap_products, product) ? shop.iap_products[product] : null;
    if (!goods) {
      log(`a receipt of store ${store} names no known product; left unanswered`);
      remember({ account: account.id, store, product, granted: false, answered: false });
      return;
    }
    const subcommands = [];
    const first = !granted.has(receipt);
    if (first) {
      granted.set(receipt, account.id);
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
    remember({ account: account.id, store, product, granted: first, answered });
    if (answered) server.protocol.sendPack(session, subcommands);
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

  server.control.add('purchases', (args) => {
    const list = buys.slice();
    const grants = [...granted.values()];
    if (args.clear) buys.length = 0;
    return { buys: list, grants };
  });

  server.control.add('purchase_faults', (args) => {
    if (typeof args.hold_answers === 'boolean') faults.holdAnswers = args.hold_answers;
    return { hold_answers: faults.holdAnswers };
  });
}

module.exports = { install };
