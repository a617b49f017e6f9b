'use strict';
// The campaign as the server sees it: its nodes from initial_data.json and
// each account's progress. An account's "completed_nodes" n means nodes
// 0 .. n-1 are completed and node n is the one available next; the
// character's "s_update_character_campaign_progression" is built from it.
//
//   server.campaign.node(id)                  the node, or undefined
//   server.campaign.isAvailable(account, id)  completed or the next one
//   server.campaign.progressionOf(account)    the wire list
//   server.campaign.win(account, id)          a won fight: true when it
//                                             completed the next node

const fs = require('fs');
const path = require('path');

const FIXTURES = path.join(__dirname, '..', '..', 'fixtures');

function loadNodes() {
  const data = JSON.parse(fs.readFileSync(path.join(FIXTURES, 'initial_data.json'), 'utf8'));
  const nodes = new Map();
  for (const pack of data.packs || []) {
    for (const sub of pack) {
      if (!sub || sub.command !== 's_update_campaign_database') continue;
      const list = (sub.campaign_database && sub.campaign_database.node_data) || [];
      for (const node of list) nodes.set(node.excel_id, node);
    }
  }
  return nodes;
}

function completedOf(account, count) {
  const n = account && account.character ? Number(account.character.completed_nodes) : 0;
  return Number.isSafeInteger(n) ? Math.max(0, Math.min(n, count)) : 0;
}

function install(server) {
  const nodes = loadNodes();
  const ordered = [...nodes.values()].sort((a, b) => a.excel_id - b.excel_id);

  server.campaign = {
    nodes,
    node: (id) => nodes.get(id),
    isAvailable(account, id) {
      return nodes.has(id) && id <= completedOf(account, ordered.length);
    },
    win(account, id) {
      if (!account || !account.character) return false;
      const completed = completedOf(account, ordered.length);
      if (id !== completed || completed >= ordered.length) return false;
      account.character.completed_nodes = completed + 1;
      return true;
    },
    progressionOf(account) {
      const completed = completedOf(account, ordered.length);
      return ordered
        .filter((node) => node.excel_id <= completed)
        .map((node) => ({
          chapter_excel_id: node.chapter_excel_id,
          map_excel_id: node.map_excel_id,
          node_excel_id: node.excel_id,
          available: true,
          completed: node.excel_id < completed,
          obtained_gift: false,
        }));
    },
  };
}

module.exports = { install };
