'use strict';
// The tutorial's progress and the timed events of the fight hub.
//
//   "c_set_last_completed_tutorial_block" {"block": n} -> the account keeps n,
//       answered by "s_update_last_completed_tutorial_block"
//   "c_complete_tutorial" -> the account is done, "s_update_tutorial_done"
//   "c_get_server_events" -> "s_update_server_events" {"events": [...]} from
//       fixtures/server_events.json; "$base" in a picture address stands for
//       this server's own address (its /test/image.png is a real picture)
//
// Control: "server_events" {"events": [...]} replaces the list sent (rows
// as the fixture writes them), {} returns it.

const fs = require('fs');
const path = require('path');

const FIXTURE = path.join(__dirname, '..', '..', 'fixtures', 'server_events.json');
const MAX_BLOCK = 1000;
const MAX_EVENTS = 100;

function install(server) {
  let events = JSON.parse(fs.readFileSync(FIXTURE, 'utf8')).events;
  const log = (line) => server.log(`tutorial: ${line}`);

  server.protocol.onCommand('c_set_last_completed_tutorial_block', (session, data) => {
    const account = server.accounts.of(session);
    if (!account) return;
    const block = Number(data.block);
    if (!Number.isInteger(block) || block < -1 || block > MAX_BLOCK) {
      log('completed block refused');
      return;
    }
    account.character.last_completed_tutorial_block = block;
    log(`${account.id} completed block ${block}`);
    server.protocol.sendPack(session, [
      { command: 's_update_last_completed_tutorial_block', last_completed_tutorial_block: String(block) },
    ]);
  });

  server.protocol.onCommand('c_complete_tutorial', (session) => {
    const account = server.accounts.of(session);
    if (!account) return;
    account.character.tutorial_done = true;
    log(`${account.id} finished the tutorial`);
    server.protocol.sendPack(session, [{ command: 's_update_tutorial_done', tutorial_done: 'True' }]);
  });

  server.protocol.onCommand('c_get_server_events', (session) => {
    const base = `http://127.0.0.1:${server.port}`;
    const rows = events.map((row) => {
      const out = { ...row };
      if (typeof out.image_url === 'string') out.image_url = out.image_url.replace('$base', base);
      return out;
    });
    server.protocol.sendPack(session, [{ command: 's_update_server_events', events: rows }]);
  });

  server.control.add('server_events', (args) => {
    if (Array.isArray(args.events)) events = args.events.slice(0, MAX_EVENTS);
    return { events };
  });
}

module.exports = { install };
