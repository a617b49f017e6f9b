'use strict';
// The chat: language channels from fixtures/chat.json and private
// conversations between two characters.
//
//   "c_chat_get_channels"        "s_chat_get_channels" {"channels": [{"id", "name"}]}
//   "c_chat_get_conversations"   "s_chat_get_conversations" {"conversations": [{"id",
//                                "conversation_id", "character_id", "character_name",
//                                "unread_messages"}]}: the caller's, not closed by it
//   "c_chat_join_channel"        the caller's one channel; "s_chat_join_channel"
//                                {"messages"}: its last 50, newest first
//   "c_chat_send_message"        "s_chat_new_message" to every client in the
//                                channel, the sender too
//   "c_chat_send_private_message" {"to_character_id", "message"}: the
//                                conversation of the two (made on the first
//                                message, reopened for both), one more unread
//                                for the addressee; "s_chat_new_private_message"
//                                to both characters' clients, except that a
//                                blocked sender never reaches the blocker
//   "c_chat_get_conversation"    "s_chat_get_conversation" {"messages"}, newest
//                                first (none for a "temp_" id); the caller's
//                                unread count goes to 0
//   "c_chat_get_conversation_by_character_id" {"other_character_id"}:
//                                "s_chat_get_conversation_by_character_id"
//                                {"conversation_id" ("" when none yet),
//                                "character_id", "character_name", "messages"}
//   "c_chat_set_private_message_read" {"message_id"}  a read mark
//   "c_chat_close_conversation"  hidden from the caller's list until a new message
//   "c_block_character" {"other_character_id"}  "s_chat_blocked_character"
//                                {"blocked_character_id"}
//   "c_unblock_all_blocked_characters"  "s_unblock_all_blocked_characters"
//   "c_chat_test_message" {"from_character_id", "message"}  a private message
//                                from that character to the caller
//
// Texts are relayed as received. Control: "chat_post" {"as": character id,
// "name"?, "channel_id" | "to_character_id", "message"} posts as any
// character; "chat_state" {"clear"} lists what arrived (posts with whom
// they reached, read marks, joins, closes, blocks).

const fs = require('fs');
const path = require('path');

const FIXTURE = path.join(__dirname, '..', '..', 'fixtures', 'chat.json');
const MAX_LOG = 10000;
const MAX_TEXT = 64 << 10;

function text(value) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

function install(server) {
  const fixture = JSON.parse(fs.readFileSync(FIXTURE, 'utf8'));
  const history = Number(fixture.join_history) || 50;
  const kept = Number(fixture.kept_per_conversation) || 500;
  const channels = new Map();
  for (const c of fixture.channels || []) channels.set(String(c.id), { id: String(c.id), name: String(c.name), messages: [] });
  const conversations = new Map(); // id -> {id, members: [a, b], names, messages, unread, closed}
  const blocks = new Map(); // blocker -> Set of blocked
  const joined = new WeakMap(); // session -> channel id
  const log = [];
  let nextMessage = 1;
  let nextConversation = 1;

  function remember(entry) {
    if (log.length >= MAX_LOG) log.shift();
    log.push(entry);
  }

  function characterOf(session) {
    const account = server.accounts.of(session);
    return account ? account.character : null;
  }

  function characterById(id) {
    for (const account of server.accounts.all()) {
      if (account.character.character_id === id) return account.character;
    }
    return null;
  }

  function sessionsOf(characterId) {
    return server.protocol.sessions().filter((s) => {
      const c = characterOf(s);
      return c && c.character_id === characterId;
    });
  }

  function send(session, command, payload) {
    server.protocol.sendPack(session, [{ command, ...payload }]);
  }

  function keep(list, message) {
    list.push(message);
    if (list.length > kept) list.shift();
  }

  function newestFirst(list, count) {
    return list.slice(-count).reverse();
  }

  function blocked(blocker, sender) {
    const set = blocks.get(blocker);
    return Boolean(set && set.has(sender));
  }

  function conversationOf(a, b) {
    for (const c of conversations.values()) {
      if (c.members.includes(a) && c.members.includes(b) && a !== b) return c;
    }
    return null;
  }

  function otherOf(conversation, me) {
    return conversation.members[0] === me ? conversation.members[1] : conversation.members[0];
  }

  function postToChannel(author, channelId, message) {
    const channel = channels.get(channelId);
    if (!channel) return { reached: [], error: 'no such channel' };
    const line = {
      message_id: `m${nextMessage++}`,
      channel_id: channel.id,
      character_id: author.character_id,
      character_name: author.name_visible,
      character_rank: author.rank ?? 0,
      date: Math.floor(Date.now() / 1000),
      message,
    };
    keep(channel.messages, line);
    const reached = [];
    for (const session of server.protocol.sessions()) {
      if (joined.get(session) !== channel.id) continue;
      send(session, 's_chat_new_message', line);
      const c = characterOf(session);
      reached.push(c ? c.character_id : session.id);
    }
    remember({ kind: 'channel', channel_id: channel.id, message_id: line.message_id, from: author.character_id, message, reached });
    return { message_id: line.message_id, reached };
  }

  function postPrivate(author, toId, message) {
    const to = characterById(toId);
    if (!to || toId === author.character_id) return { reached: [], error: 'no such character' };
    let conversation = conversationOf(author.character_id, toId);
    if (!conversation) {
      conversation = {
        id: `c${nextConversation++}`,
        members: [author.character_id, toId],
        messages: [],
        unread: new Map(),
        closed: new Set(),
      };
      conversations.set(conversation.id, conversation);
    }
    const line = {
      message_id: `m${nextMessage++}`,
      conversation_id: conversation.id,
      character_id: author.character_id,
      character_name: author.name_visible,
      character_rank: author.rank ?? 0,
      to_character_id: toId,
      date: Math.floor(Date.now() / 1000),
      message,
    };
    const isBlocked = blocked(toId, author.character_id);
    const reached = [];
    const deliver = (characterId) => {
      for (const session of sessionsOf(characterId)) {
        send(session, 's_chat_new_private_message', line);
        reached.push(characterId);
      }
    };
    deliver(author.character_id);
    conversation.closed.delete(author.character_id);
    if (!isBlocked) {
      keep(conversation.messages, line);
      conversation.unread.set(toId, (conversation.unread.get(toId) || 0) + 1);
      conversation.closed.delete(toId);
      deliver(toId);
    }
    remember({ kind: 'private', conversation_id: conversation.id, message_id: line.message_id, from: author.character_id, to: toId, message, blocked: isBlocked, reached });
    return { message_id: line.message_id, conversation_id: conversation.id, reached };
  }

  function on(name, fn) {
    server.protocol.onCommand(name, (session, data) => {
      const me = characterOf(session);
      if (!me) return;
      fn(session, me, data && typeof data === 'object' ? data : {});
    });
  }

  on('c_chat_get_channels', (session) => {
    send(session, 's_chat_get_channels', { channels: [...channels.values()].map((c) => ({ id: c.id, name: c.name })) });
  });

  on('c_chat_get_conversations', (session, me) => {
    const list = [];
    for (const c of conversations.values()) {
      if (!c.members.includes(me.character_id) || c.closed.has(me.character_id)) continue;
      const other = characterById(otherOf(c, me.character_id));
      list.push({
        id: c.id,
        conversation_id: c.id,
        character_id: otherOf(c, me.character_id),
        character_name: other ? other.name_visible : '',
        unread_messages: c.unread.get(me.character_id) || 0,
      });
    }
    send(session, 's_chat_get_conversations', { conversations: list });
  });

  on('c_chat_join_channel', (session, me, data) => {
    const channel = channels.get(text(data.channel_id));
    remember({ kind: 'join', character_id: me.character_id, channel_id: text(data.channel_id), known: Boolean(channel) });
    if (!channel) return;
    joined.set(session, channel.id);
    send(session, 's_chat_join_channel', { messages: newestFirst(channel.messages, history) });
  });

  on('c_chat_send_message', (session, me, data) => {
    const message = text(data.message).slice(0, MAX_TEXT);
    postToChannel(me, text(data.channel_id), message);
  });

  on('c_chat_send_private_message', (session, me, data) => {
    postPrivate(me, text(data.to_character_id), text(data.message).slice(0, MAX_TEXT));
  });

  on('c_chat_get_conversation', (session, me, data) => {
    const c = conversations.get(text(data.conversation_id));
    if (!c || !c.members.includes(me.character_id)) {
      send(session, 's_chat_get_conversation', { messages: [] });
      return;
    }
    c.unread.set(me.character_id, 0);
    send(session, 's_chat_get_conversation', { messages: newestFirst(c.messages, history) });
  });

  on('c_chat_get_conversation_by_character_id', (session, me, data) => {
    const otherId = text(data.other_character_id);
    const other = characterById(otherId);
    const c = conversationOf(me.character_id, otherId);
    send(session, 's_chat_get_conversation_by_character_id', {
      conversation_id: c ? c.id : '',
      character_id: otherId,
      character_name: other ? other.name_visible : '',
      messages: c ? newestFirst(c.messages, history) : [],
    });
  });

  on('c_chat_set_private_message_read', (session, me, data) => {
    remember({ kind: 'read', character_id: me.character_id, message_id: text(data.message_id) });
  });

  on('c_chat_close_conversation', (session, me, data) => {
    const c = conversations.get(text(data.conversation_id));
    if (c && c.members.includes(me.character_id)) c.closed.add(me.character_id);
    remember({ kind: 'close', character_id: me.character_id, conversation_id: text(data.conversation_id), known: Boolean(c) });
  });

  on('c_block_character', (session, me, data) => {
    const otherId = text(data.other_character_id);
    if (!blocks.has(me.character_id)) blocks.set(me.character_id, new Set());
    blocks.get(me.character_id).add(otherId);
    remember({ kind: 'block', character_id: me.character_id, blocked: otherId });
    send(session, 's_chat_blocked_character', { blocked_character_id: otherId });
  });

  on('c_unblock_all_blocked_characters', (session, me) => {
    blocks.delete(me.character_id);
    remember({ kind: 'unblock_all', character_id: me.character_id });
    send(session, 's_unblock_all_blocked_characters', {});
  });

  on('c_chat_test_message', (session, me, data) => {
    const from = characterById(text(data.from_character_id));
    if (from) postPrivate(from, me.character_id, text(data.message).slice(0, MAX_TEXT));
  });

  server.control.add('chat_post', (args) => {
    const id = text(args.as);
    const known = characterById(id);
    const author = known || { character_id: id, name_visible: text(args.name) || id, rank: 0 };
    const message = text(args.message);
    if (args.channel_id !== undefined) return postToChannel(author, text(args.channel_id), message);
    if (args.to_character_id !== undefined) return postPrivate(author, text(args.to_character_id), message);
    throw new Error('chat_post needs "channel_id" or "to_character_id"');
  });

  server.control.add('chat_state', (args) => {
    const list = log.slice();
    if (args && args.clear) log.length = 0;
    return {
      log: list,
      channels: [...channels.values()].map((c) => ({ id: c.id, name: c.name, messages: c.messages.length })),
      conversations: [...conversations.values()].map((c) => ({
        id: c.id,
        members: c.members,
        messages: c.messages.length,
        unread: Object.fromEntries(c.unread),
        closed: [...c.closed],
      })),
      blocks: Object.fromEntries([...blocks].map(([k, v]) => [k, [...v]])),
    };
  });
}

module.exports = { install };
