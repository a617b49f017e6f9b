'use strict';
// The tower event and the home page's event shortcuts, from
// fixtures/tower.json ("$name" values are the account's own, as in the
// character fixture).
//
//   "c_get_tower_event_common_info" {"event_excel_id"} -> "s_update_tower_event_common_info"
//       {"common_info": {..., "event_excel_id"}}
//   "c_get_tower_event_my_game_info" -> "s_update_tower_event_my_game_info" {"my_game_info"}:
//       10 floors, "level_to_play" 3, the player's own room on floor 5
//   "c_get_tower_event_rooms" -> "s_update_tower_event_rooms" {"rooms"} (one busy, one crypt keeper)
//   "c_get_tower_event_log" -> "s_update_tower_event_log" {"log"}; "c_get_tower_event_log_day"
//       {"day"} -> "s_update_tower_event_log_day" {"log_day": {..., "day"}}
//   "c_get_tower_event_ranking" -> "s_update_tower_event_ranking" (150 rows, place 200)
//   "c_tower_event_publish_room" {"room_id"}: the own room becomes public, and its
//       update goes to every subscriber
//   "c_tower_event_crypt_keeper_pop_up_shown" {"room_id"}: recorded
//   "c_tower_event_unsubscribe_rooms_character": no more live room updates
//   "c_get_event_shortcut_data" {"event_excel_id"} -> "s_update_event_shortcut_data"
//       {"event_excel_id", "top_character_name", "character_position"}
// A session that asked for floors or rooms is subscribed to the live room
// updates until it unsubscribes or leaves. Replies carry "event_excel_id".
//
// Control: "tower" {"clear"} returns what was asked and the fixture's fight
// rewards; "tower_room_update" {"room": {...}} merges into the room of that
// "_id" (or adds it) and sends it to the subscribers; "tower_room_gone"
// {"room_id"} removes it and tells the subscribers that the room is no
// longer available; "tower_event_finished" {"finished"} marks the event.

const fs = require('fs');
const path = require('path');
const { valuesOf, fill } = require('./gameData');

const FIXTURE = path.join(__dirname, '..', '..', 'fixtures', 'tower.json');
const MAX_RECORDS = 200;
const MAX_DAY = 366;

function isMap(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function intOf(value) {
  const n = Number(value);
  return Number.isSafeInteger(n) ? n : null;
}

function install(server) {
  const fixture = JSON.parse(fs.readFileSync(FIXTURE, 'utf8'));
  const state = {
    finished: false,
    ownRoom: JSON.parse(JSON.stringify(fixture.my_game_info.room)),
    rooms: JSON.parse(JSON.stringify(fixture.rooms)),
  };
  const subscribers = new Set();
  const asked = [];
  const log = (line) => server.log(`tower: ${line}`);
  const remember = (entry) => {
    if (asked.length >= MAX_RECORDS) asked.shift();
    asked.push(entry);
  };
  const values = (session) => {
    const account = server.accounts.of(session);
    return account ? valuesOf(account) : null;
  };
  const eventOf = (data) => intOf(data && data.event_excel_id);

  function reply(session, data, command, build) {
    const v = values(session);
    if (!v) return;
    const eventId = eventOf(data);
    remember({ command, event_excel_id: eventId, day: data && data.day !== undefined ? data.day : undefined });
    server.protocol.sendPack(session, [build(v, eventId)]);
  }

  function broadcast(subcommand) {
    for (const session of subscribers) {
      if (!session.socket || !session.socket.connected) {
        subscribers.delete(session);
        continue;
      }
      const v = values(session);
      server.protocol.sendPack(session, [v ? fill(subcommand, v) : subcommand]);
    }
  }

  server.protocol.onCommand('c_get_tower_event_common_info', (session, data) => {
    reply(session, data, 'c_get_tower_event_common_info', (v, id) => ({
      command: 's_update_tower_event_common_info',
      common_info: { ...fill(fixture.common_info, v), is_finished: state.finished ? 'True' : 'False', event_excel_id: id },
    }));
  });

  server.protocol.onCommand('c_get_tower_event_my_game_info', (session, data) => {
    subscribers.add(session);
    reply(session, data, 'c_get_tower_event_my_game_info', (v, id) => ({
      command: 's_update_tower_event_my_game_info',
      my_game_info: { ...fill(fixture.my_game_info, v), room: fill(state.ownRoom, v), event_excel_id: id },
    }));
  });

  server.protocol.onCommand('c_get_tower_event_rooms', (session, data) => {
    subscribers.add(session);
    reply(session, data, 'c_get_tower_event_rooms', (v, id) => ({
      command: 's_update_tower_event_rooms',
      rooms: fill(state.rooms, v),
      event_excel_id: id,
    }));
  });

  server.protocol.onCommand('c_get_tower_event_log', (session, data) => {
    reply(session, data, 'c_get_tower_event_log', (v, id) => ({
      command: 's_update_tower_event_log',
      log: { ...fill(fixture.log, v), event_excel_id: id },
    }));
  });

  server.protocol.onCommand('c_get_tower_event_log_day', (session, data) => {
    const day = intOf(data && data.day);
    if (day === null || day < 1 || day > MAX_DAY) {
      log('log day refused');
      return;
    }
    reply(session, data, 'c_get_tower_event_log_day', (v, id) => ({
      command: 's_update_tower_event_log_day',
      log_day: { ...fill(fixture.log_days[String(day)] || { rooms: [] }, v), day, event_excel_id: id },
    }));
  });

  server.protocol.onCommand('c_get_tower_event_ranking', (session, data) => {
    reply(session, data, 'c_get_tower_event_ranking', (v, id) => ({
      command: 's_update_tower_event_ranking',
      ...fill(fixture.ranking, v),
      event_excel_id: id,
    }));
  });

  server.protocol.onCommand('c_tower_event_publish_room', (session, data) => {
    const roomId = data && typeof data.room_id === 'string' ? data.room_id.slice(0, 128) : '';
    remember({ command: 'c_tower_event_publish_room', room_id: roomId });
    if (roomId !== state.ownRoom._id) {
      log(`publish of unknown room ${roomId} refused`);
      return;
    }
    state.ownRoom.is_public = 'True';
    broadcast({ command: 's_update_tower_event_room_data', room_data: state.ownRoom });
  });

  server.protocol.onCommand('c_tower_event_crypt_keeper_pop_up_shown', (session, data) => {
    const roomId = data && typeof data.room_id === 'string' ? data.room_id.slice(0, 128) : '';
    remember({ command: 'c_tower_event_crypt_keeper_pop_up_shown', room_id: roomId });
  });

  server.protocol.onCommand('c_tower_event_unsubscribe_rooms_character', (session) => {
    subscribers.delete(session);
    remember({ command: 'c_tower_event_unsubscribe_rooms_character' });
  });

  server.protocol.onCommand('c_get_event_shortcut_data', (session, data) => {
    reply(session, data, 'c_get_event_shortcut_data', (v, id) => {
      const entry = fixture.shortcuts[String(id)] || { top_character_name: '-', character_position: '-1' };
      return { command: 's_update_event_shortcut_data', ...fill(entry, v), event_excel_id: id };
    });
  });

  server.control.add('tower', (args) => {
    const list = asked.slice();
    if (args && args.clear) asked.length = 0;
    return { asked: list, subscribers: subscribers.size, fight_rewards: fixture.fight_rewards, rooms: state.rooms };
  });

  server.control.add('tower_room_update', (args) => {
    const room = args && args.room;
    if (!isMap(room) || typeof room._id !== 'string' || !room._id) throw new Error('"room" needs an "_id"');
    let target = room._id === state.ownRoom._id ? state.ownRoom : state.rooms.find((r) => r._id === room._id);
    if (!target) {
      target = { _id: room._id };
      state.rooms.push(target);
    }
    Object.assign(target, room);
    broadcast({ command: 's_update_tower_event_room_data', room_data: target });
    return { room: target, subscribers: subscribers.size };
  });

  server.control.add('tower_room_gone', (args) => {
    const roomId = args && typeof args.room_id === 'string' ? args.room_id : '';
    state.rooms = state.rooms.filter((r) => r._id !== roomId);
    broadcast({ command: 's_update_tower_event_room_not_available' });
    return { rooms: state.rooms.length };
  });

  server.control.add('tower_event_finished', (args) => {
    state.finished = !!(args && args.finished);
    return { finished: state.finished };
  });
}

module.exports = { install };
