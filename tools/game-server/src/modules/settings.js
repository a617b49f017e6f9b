'use strict';
// The settings screen's commands: user options, language, e-mail
// verification, name change, account deletion, the support tree and its
// feedback, the rating flag, the web membership's cancel and the debug
// panel's cheats.
//
//   "c_update_user_options" {"chat_notifications", "arena_notifications",
//       "show_chat"}  "s_update_user_options" {"user_options": the booleans received}
//   "c_set_language" {"language": int}  stored; no answer
//   "c_send_verification_email" {"email"}  "s_update_verification_email"
//       {"response_type": the control-set answer, "sent" by default; left
//       out when the answer is set to null}
//   "c_change_name_petition" {"name_visible"}: a taken name (control) or an
//       empty one gives {"success": false}; otherwise "s_update_name_visible"
//       and {"success": true}
//   "c_delete_account"  "s_delete_account" (held while "hold_deletion" is set)
//   "c_get_support_options"  "s_update_support_options" {"support_options":
//       fixtures/support.json, or the control-set tree}
//   "c_send_support_feedback" {...}  recorded; "s_ok" at once, or held while
//       "hold_ok" is set and sent when it is cleared
//   "c_user_rate_app"  "s_update_has_user_rated_app" {"has_user_rated_app": true}
//   "c_cancel_xsolla_subscription"  "s_update_xsolla_info" with
//       "subscription_active" false
//   "debug_add_gems", "debug_add_all_items_to_inventory",
//       "debug_learn_all_talents", "debug_set_campaign_as_completed"
//       recorded; "s_show_waiting_ui" {"flag": false}
//
// Control: "settings" {id} what an account sent (options, language, e-mails,
// names, feedbacks, rated, deletions, cheats); "settings_options" {
// "email_answer" (string or null), "taken_names": [...], "hold_ok",
// "hold_deletion", "support_tree"}; "settings_link" {"link"} sends
// "s_update_discord_link" to every session now.

const fs = require('fs');
const path = require('path');

const SUPPORT = path.join(__dirname, '..', '..', 'fixtures', 'support.json');
const MAX_TEXT = 512;
const MAX_RECORDS = 100;
const CHEATS = ['debug_add_gems', 'debug_add_all_items_to_inventory', 'debug_learn_all_talents',
  'debug_set_campaign_as_completed'];

const text = (value) => (typeof value === 'string' ? value.slice(0, MAX_TEXT) : '');
const push = (list, item) => {
  list.push(item);
  if (list.length > MAX_RECORDS) list.shift();
};

function install(server) {
  const options = { emailAnswer: 'sent', takenNames: new Set(), holdOk: false, holdDeletion: false, tree: null };
  const states = new Map();
  const heldOk = [];
  const heldDeletions = [];
  const log = (line) => server.log(`settings: ${line}`);

  function stateOf(account) {
    let state = states.get(account.id);
    if (!state) {
      state = { options: null, language: null, emails: [], names: [], feedbacks: [], rated: false, deletions: 0, cheats: [] };
      states.set(account.id, state);
    }
    return state;
  }

  function on(name, fn) {
    server.protocol.onCommand(name, (session, data) => {
      const account = server.accounts.of(session);
      if (!account) return;
      fn(session, account, stateOf(account), data && typeof data === 'object' ? data : {});
    });
  }
  const send = (session, subs) => server.protocol.sendPack(session, subs);

  on('c_update_user_options', (session, account, state, data) => {
    const received = {};
    for (const key of ['chat_notifications', 'arena_notifications', 'show_chat'])
      if (typeof data[key] === 'boolean') received[key] = data[key];
    state.options = received;
    send(session, [{ command: 's_update_user_options', user_options: received }]);
  });

  on('c_set_language', (session, account, state, data) => {
    state.language = Number.isInteger(data.language) ? data.language : null;
  });

  on('c_send_verification_email', (session, account, state, data) => {
    push(state.emails, text(data.email));
    const sub = { command: 's_update_verification_email' };
    if (options.emailAnswer !== null) sub.response_type = options.emailAnswer;
    send(session, [sub]);
  });

  on('c_change_name_petition', (session, account, state, data) => {
    const name = text(data.name_visible);
    push(state.names, name);
    if (!name || options.takenNames.has(name)) {
      send(session, [{ command: 's_update_change_name_petition', success: false }]);
      return;
    }
    if (account.character) account.character.name_visible = name;
    send(session, [
      { command: 's_update_name_visible', name_visible: name },
      { command: 's_update_change_name_petition', success: true },
    ]);
  });

  on('c_delete_account', (session, account, state) => {
    state.deletions += 1;
    if (options.holdDeletion) heldDeletions.push(session);
    else send(session, [{ command: 's_delete_account' }]);
  });

  on('c_get_support_options', (session) => {
    const tree = options.tree || JSON.parse(fs.readFileSync(SUPPORT, 'utf8'));
    send(session, [{ command: 's_update_support_options', support_options: tree }]);
  });

  on('c_send_support_feedback', (session, account, state, data) => {
    push(state.feedbacks, {
      game_version: data.game_version,
      platform: text(data.platform),
      feedback_type: text(data.feedback_type),
      free_feedback: text(data.free_feedback),
    });
    if (options.holdOk) heldOk.push(session);
    else send(session, [{ command: 's_ok' }]);
  });

  on('c_user_rate_app', (session, account, state) => {
    state.rated = true;
    send(session, [{ command: 's_update_has_user_rated_app', has_user_rated_app: true }]);
  });

  on('c_cancel_xsolla_subscription', (session) => {
    send(session, [{
      command: 's_update_xsolla_info',
      user_jwt: 'local-token',
      subscription_payment_url: 'https://pay.korvane.example/subscription',
      subscription_active: false,
      has_bought_any_subscription: true,
    }]);
  });

  for (const cheat of CHEATS) {
    on(cheat, (session, account, state) => {
      push(state.cheats, cheat);
      log(`${cheat} for ${account.id}`);
      send(session, [{ command: 's_show_waiting_ui', flag: false }]);
    });
  }

  const accountFor = (args) =>
    (args && typeof args.id === 'string' ? server.accounts.get(args.id) : server.accounts.newest());

  server.control.add('settings', (args) => {
    const account = accountFor(args);
    if (!account) return { error: 'no account' };
    const state = stateOf(account);
    return { id: account.id, ...state };
  });

  server.control.add('settings_options', (args = {}) => {
    if ('email_answer' in args) options.emailAnswer = args.email_answer === null ? null : text(args.email_answer);
    if (Array.isArray(args.taken_names)) options.takenNames = new Set(args.taken_names.map(text));
    if ('support_tree' in args) options.tree = args.support_tree && typeof args.support_tree === 'object' ? args.support_tree : null;
    if ('hold_deletion' in args) {
      options.holdDeletion = Boolean(args.hold_deletion);
      if (!options.holdDeletion) for (const session of heldDeletions.splice(0)) send(session, [{ command: 's_delete_account' }]);
    }
    if ('hold_ok' in args) {
      options.holdOk = Boolean(args.hold_ok);
      if (!options.holdOk) for (const session of heldOk.splice(0)) send(session, [{ command: 's_ok' }]);
    }
    return {
      email_answer: options.emailAnswer,
      taken_names: [...options.takenNames],
      hold_ok: options.holdOk,
      held_ok: heldOk.length,
      hold_deletion: options.holdDeletion,
    };
  });

  server.control.add('settings_link', (args = {}) => {
    const link = text(args.link);
    const sessions = server.protocol.sessions().filter((s) => server.accounts.of(s));
    for (const session of sessions) send(session, [{ command: 's_update_discord_link', discord_link: link }]);
    return { sent: sessions.length };
  });
}

module.exports = { install };
