'use strict';
// Timed quests in slots, per account, from fixtures/quests.json (each slot a
// list of offers taken in turn; an offer ends after its "offer_seconds").
//
//   "c_get_current_server_quests"      -> "s_update_quest_ads_data" and
//       "s_update_quest_slots" {"current_slots": every slot's offer}; with
//       {"slot"}: "current_slots" holds that slot's offer alone, with "slot"
//   "c_get_active_character_quest"     -> "s_update_active_character_quest"
//       {"current_character_quest": the running quest, or null}
//   "c_start_new_quest_on_character" {"quest_definition_id", "slot"}: the
//       slot's offer starts (member duration for a member); the active quest
//       is sent. A wrong id or slot, or a quest already running: "s_send_error"
//       "ERR_QUEST_NOT_AVAILABLE"
//   "c_add_ad_viewed_on_quest_character": the end moves "time_saved_per_ad"
//       earlier and "num_ads_viewed" rises; the active quest is sent
//   "c_end_quest_on_character" {"has_been_completed"}: "s_trigger_quest_ended"
//       {"character_quest_status"} (the chosen outcome when collected, 3 when
//       cancelled); a success adds the reward ("s_update_currency" with the
//       new total); the slot moves on to its next offer. Collecting before the
//       end: "s_send_error" "ERR_QUEST_NOT_COMPLETED". Outcome null keeps the
//       quest running.
//
// Control: "quests" {"outcome": 1 | 2 | null, "duration": seconds (0: the
// fixture's), "member": bool, "clear": bool} sets what follows and answers
// the state of every account's quests and the commands taken.

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');
const MAX_COMMANDS = 200;
const CANCELLED = 3;

function readJson(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

function intOf(value) {
  const n = typeof value === 'number' ? value : Number(String(value));
  return Number.isInteger(n) ? n : null;
}

// Starting amounts of the currencies the character fixture sends.
function startingCurrencies() {
  const amounts = new Map();
  for (const pack of readJson('character.json').packs || []) {
    for (const sub of pack) {
      if (sub && sub.command === 's_update_currency') amounts.set(sub.currency_id, intOf(sub.quantity) || 0);
    }
  }
  return amounts;
}

function install(server) {
  const fixture = readJson('quests.json');
  const settings = { outcome: 1, duration: 0, member: false };
  const states = new Map();
  const commands = [];
  const log = (line) => server.log(`quests: ${line}`);
  const now = () => Date.now();

  function stateOf(account) {
    let state = states.get(account.id);
    if (!state) {
      state = {
        offer: fixture.slots.map(() => 0),
        offerEnds: fixture.slots.map((slot) => now() + slot[0].offer_seconds * 1000),
        active: null,
        currencies: startingCurrencies(),
      };
      states.set(account.id, state);
    }
    return state;
  }

  function offerOf(state, slot) {
    const offers = fixture.slots[slot];
    // An offer past its end is replaced, as the real server does.
    while (state.offerEnds[slot] <= now()) nextOffer(state, slot);
    return offers[state.offer[slot] % offers.length];
  }

  function nextOffer(state, slot) {
    const offers = fixture.slots[slot];
    state.offer[slot] = (state.offer[slot] + 1) % offers.length;
    state.offerEnds[slot] = Math.max(state.offerEnds[slot], now()) + offers[state.offer[slot]].offer_seconds * 1000;
  }

  function questMap(quest, secondsToEnd) {
    return {
      id: quest.id,
      level_needed: quest.level_needed,
      quest_duration: quest.quest_duration,
      quest_duration_subs: quest.quest_duration_subs,
      risk: quest.risk,
      reward_currency_id: quest.reward_currency_id,
      reward_quantity: quest.reward_quantity,
      seconds_to_end_date: Math.max(0, Math.round(secondsToEnd)),
    };
  }

  function offerMap(state, slot) {
    return questMap(offerOf(state, slot), (state.offerEnds[slot] - now()) / 1000);
  }

  function activeMap(state) {
    const active = state.active;
    if (!active) return null;
    return {
      ...questMap(active.quest, (active.endMs - now()) / 1000),
      slot: active.slot,
      num_ads_viewed: active.numAdsViewed,
    };
  }

  function remember(entry) {
    if (commands.length >= MAX_COMMANDS) commands.shift();
    commands.push(entry);
  }

  function sendError(session, message) {
    session.socket.emit('s_send_error', { message, error_code: 1, must_reboot: false });
  }

  function sendActive(session, state) {
    server.protocol.sendPack(session, [
      { command: 's_update_active_character_quest', current_character_quest: activeMap(state) },
    ]);
  }

  function withAccount(name, fn) {
    server.protocol.onCommand(name, (session, data) => {
      const account = server.accounts.of(session);
      if (!account) return;
      const entry = { command: name };
      remember(entry);
      fn(session, stateOf(account), data || {}, entry);
    });
  }

  withAccount('c_get_current_server_quests', (session, state, data, entry) => {
    if (data.slot === undefined) {
      entry.slot = null;
      server.protocol.sendPack(session, [
        { command: 's_update_quest_ads_data', ...fixture.ads },
        { command: 's_update_quest_slots', current_slots: fixture.slots.map((_, i) => offerMap(state, i)) },
      ]);
      return;
    }
    const slot = intOf(data.slot);
    entry.slot = slot;
    if (slot === null || slot < 0 || slot >= fixture.slots.length) {
      sendError(session, 'ERR_QUEST_SLOT_NOT_FOUND');
      return;
    }
    server.protocol.sendPack(session, [
      { command: 's_update_quest_slots', current_slots: [{ ...offerMap(state, slot), slot }] },
    ]);
  });

  withAccount('c_get_active_character_quest', (session, state) => sendActive(session, state));

  withAccount('c_start_new_quest_on_character', (session, state, data, entry) => {
    const slot = intOf(data.slot);
    const id = intOf(data.quest_definition_id);
    Object.assign(entry, { slot, quest_definition_id: id });
    const valid = slot !== null && slot >= 0 && slot < fixture.slots.length;
    const quest = valid ? offerOf(state, slot) : null;
    if (!quest || quest.id !== id || state.active) {
      log(`start refused: quest ${id} in slot ${slot}`);
      sendError(session, 'ERR_QUEST_NOT_AVAILABLE');
      return;
    }
    const seconds = settings.duration > 0 ? settings.duration
      : settings.member ? quest.quest_duration_subs : quest.quest_duration;
    state.active = { quest, slot, endMs: now() + seconds * 1000, numAdsViewed: 0 };
    sendActive(session, state);
  });

  withAccount('c_add_ad_viewed_on_quest_character', (session, state) => {
    if (!state.active) {
      sendError(session, 'ERR_NO_ACTIVE_QUEST');
      return;
    }
    state.active.endMs -= fixture.ads.time_saved_per_ad * 1000;
    state.active.numAdsViewed += 1;
    sendActive(session, state);
  });

  withAccount('c_end_quest_on_character', (session, state, data, entry) => {
    const completed = data.has_been_completed === true || String(data.has_been_completed) === 'True';
    entry.has_been_completed = completed;
    const active = state.active;
    if (!active) {
      sendError(session, 'ERR_NO_ACTIVE_QUEST');
      return;
    }
    if (completed && active.endMs > now()) {
      sendError(session, 'ERR_QUEST_NOT_COMPLETED');
      return;
    }
    const status = completed ? settings.outcome : CANCELLED;
    entry.status = status;
    if (status === null) {
      server.protocol.sendPack(session, [{ command: 's_trigger_quest_ended', character_quest_status: null }]);
      return;
    }
    state.active = null;
    nextOffer(state, active.slot);
    const subcommands = [{ command: 's_trigger_quest_ended', character_quest_status: status }];
    if (status === 1) {
      const currency = active.quest.reward_currency_id;
      const total = (state.currencies.get(currency) || 0) + active.quest.reward_quantity;
      state.currencies.set(currency, total);
      subcommands.push({ command: 's_update_currency', currency_id: currency, quantity: total });
    }
    server.protocol.sendPack(session, subcommands);
  });

  server.control.add('quests', (args) => {
    if ('outcome' in args) {
      const outcome = args.outcome === null ? null : intOf(args.outcome);
      if (args.outcome !== null && outcome === null) throw new Error('outcome must be an integer or null');
      settings.outcome = outcome;
    }
    if ('duration' in args) {
      const duration = intOf(args.duration);
      if (duration === null || duration < 0) throw new Error('duration must be a whole number of seconds');
      settings.duration = duration;
    }
    if ('member' in args) settings.member = args.member === true;
    if (args.clear) {
      states.clear();
      commands.length = 0;
    }
    const accounts = {};
    for (const [id, state] of states) {
      accounts[id] = {
        offers: fixture.slots.map((_, i) => offerOf(state, i).id),
        active: activeMap(state),
        currencies: Object.fromEntries(state.currencies),
      };
    }
    return { settings: { ...settings }, accounts, commands: commands.slice() };
  });
}

module.exports = { install };
