'use strict';
// The road scripts/demo plays: the real client against the local game server,
// tapped through its control input as a player would, printed from its trace.
//
//   node scripts/demo-road.js CLIENT SERVER_URL CONTROL_PORT DATA_DIR CLIENT_LOG
//
// Every step waits on the client's answer or on a trace line, each with its
// own time-out; the first step that fails ends the road with its name and
// reason and exit code 1 (the client is stopped).

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const readline = require('readline');

const [clientPath, url, controlPort, dataDir, clientLog] = process.argv.slice(2);
const raw = process.env.DEMO_RAW === '1';
const started = Date.now();

const say = (text) => console.log(`   ${((Date.now() - started) / 1000).toFixed(1).padStart(5)}s  ${text}`);
const stage = (text) => console.log(`== ${text}`);

class StepFailed extends Error {}
const fail = (step, reason) => {
  throw new StepFailed(`${step}: ${reason}`);
};

// The game server's control channel (what a test or an operator may change).
function serverControl(command, body = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: Number(controlPort), path: `/${command}`, method: 'POST' },
      (res) => {
        let text = '';
        res.on('data', (chunk) => (text += chunk));
        res.on('end', () => {
          let answer;
          try {
            answer = JSON.parse(text);
          } catch {
            return reject(new StepFailed(`server control ${command}: answer is not JSON`));
          }
          if (!answer.ok) return reject(new StepFailed(`server control ${command}: ${answer.error}`));
          resolve(answer);
        });
      },
    );
    req.on('error', (error) => reject(new StepFailed(`server control ${command}: ${error.message}`)));
    req.setTimeout(10000, () => req.destroy(new Error('no answer')));
    req.end(JSON.stringify(body));
  });
}

// One run of the client: its trace kept and watched, its control input fed.
class Client {
  constructor(args) {
    this.lines = [];
    this.watchers = new Set();
    this.nextId = 1;
    this.exitCode = null;
    this.exited = new Promise((resolve) => (this.onExit = resolve));
    const log = fs.openSync(clientLog, 'a');
    this.child = spawn(clientPath, args, { stdio: ['pipe', 'pipe', log] });
    fs.closeSync(log);
    this.child.stdin.on('error', () => {});
    // Whatever ends this script ends the client too: without its control
    // input it would go on running.
    process.on('exit', () => this.stop());
    this.child.on('exit', (code, signal) => {
      this.exitCode = code === null ? 128 : code;
      this.signal = signal;
      for (const w of this.watchers) w.gone();
      this.onExit();
    });
    readline.createInterface({ input: this.child.stdout }).on('line', (text) => this.read(text));
  }

  read(text) {
    if (raw) console.log(`   | ${text}`);
    let line;
    try {
      line = JSON.parse(text);
    } catch {
      return;
    }
    if (!line || typeof line !== 'object') return;
    this.lines.push(line);
    try {
      narrate(line);
    } catch {
      // A line of an unexpected shape is only not told.
    }
    for (const w of [...this.watchers]) w.check(line);
  }

  // Where the trace is now: seen(..., from) looks only at the lines after it.
  mark() {
    return this.lines.length;
  }

  // The first trace line (already read or still to come, from that mark on)
  // for which done holds.
  seen(step, done, seconds, from = 0) {
    const old = this.lines.slice(from).find(done);
    if (old) return Promise.resolve(old);
    return new Promise((resolve, reject) => {
      const w = {
        check: (line) => {
          if (!done(line)) return;
          this.watchers.delete(w);
          clearTimeout(timer);
          resolve(line);
        },
        gone: () => {
          this.watchers.delete(w);
          clearTimeout(timer);
          reject(new StepFailed(`${step}: the client ended (exit ${this.exitCode})`));
        },
      };
      const timer = setTimeout(() => {
        this.watchers.delete(w);
        reject(new StepFailed(`${step}: nothing after ${seconds} s`));
      }, seconds * 1000);
      this.watchers.add(w);
      if (this.exitCode !== null) w.gone();
    });
  }

  // One control command; its answer, or the step's failure.
  async command(step, command, seconds = 30) {
    const id = this.nextId++;
    if (this.exitCode !== null) fail(step, `the client ended (exit ${this.exitCode})`);
    this.child.stdin.write(`${JSON.stringify({ id, ...command })}\n`);
    // The client's own wait plus room for its answer.
    const limit = (command.timeout_s || 0) + seconds;
    const answer = await this.seen(step, (l) => l.kind === 'control' && l.id === id, limit);
    if (!answer.ok) fail(step, answer.error || 'refused');
    return answer;
  }

  // A tap on the menu bar, which ignores taps while it slides: tapped again,
  // as a player would, until the screen it opens is shown.
  async tapMenuBar(step, button, screen) {
    for (let tries = 1; ; tries += 1) {
      const from = this.mark();
      await this.click(step, `PermanentCanvas/DropDownMenu/${button}`, 30);
      try {
        return await this.seen(step, (l) => l.kind === 'screen_shown' && l.name === screen, 1.5, from);
      } catch (error) {
        if (tries === 3 || this.exitCode !== null) throw error;
        say(`${button}: nothing opened (the bar was moving), tapping again`);
      }
    }
  }

  click(step, path, timeout_s = 20) {
    say(`tap ${path}`);
    return this.command(step, { cmd: 'click', path, timeout_s });
  }
  waitPath(step, path, timeout_s = 20) {
    return this.command(step, { cmd: 'wait', path, timeout_s });
  }
  async readText(step, path) {
    return (await this.command(step, { cmd: 'read', path })).text;
  }

  async quit() {
    await this.command('quit', { cmd: 'quit' });
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 15000);
    await this.exited;
    clearTimeout(timer);
    if (this.exitCode !== 0) fail('quit', `exit code ${this.exitCode}`);
  }

  stop() {
    if (this.exitCode === null) this.child.kill('SIGTERM');
  }
}

// What the trace tells, one readable line per step of the road.
let burst = null;
const sentOnce = new Set();
const COMMANDS = {
  c_try_to_fight_campaign_node: 'asks to fight the campaign node',
  c_send_combat_report: 'fight report sent',
  c_get_enhance_info: 'asks what improving the item costs',
  c_improve_item_to_next_level: 'improves the item one level',
  c_buy_in_app_purchase: 'store receipt sent to the server',
  c_buy_consumable_item: 'buys with gems',
};
function narrate(l) {
  if (l.kind === 'startup_screen') say(`consent screen "${l.name}"`);
  if (l.kind === 'control' && !l.ok) say(`control ${l.cmd}${l.path ? ` ${l.path}` : ''}: ${l.error}`);
  if (l.kind === 'scene_loaded' && l.name === 'connection') say('connection screen');
  if (l.kind === 'event_received' && l.event === 'subcommands_pack' && burst) {
    for (const name of l.names || []) if (name !== 'trigger_initial_data_sent') burst.add(name);
    burst.packs += 1;
  }
  if (l.kind === 'scene_change') say(`loading ${l.scenes.join(' + ')}`);
  if (l.kind === 'scene_loaded' && !['startup', 'connection', 'loading'].includes(l.name)) say(`scene "${l.name}" loaded`);
  if (l.kind === 'command_sent' && COMMANDS[l.command] && !l.resend && !sentOnce.has(l.command)) {
    sentOnce.add(l.command);
    say(`${COMMANDS[l.command]} ("${l.command}")`);
  }
  if (l.kind === 'combat_started') say(`fight started: ${l.player} against ${l.enemy}${l.auto ? ' (auto)' : ''}`);
  if (l.kind === 'combat_ended')
    say(`fight over after ${Number(l.duration).toFixed(1)} s: ${l.winner} wins (player ${l.player_hp} HP, enemy ${l.enemy_hp} HP)`);
  if (l.kind === 'fight_rewards_shown')
    say(`rewards shown: ${(l.tiles || []).map((t) => (t.tile === 'Item' ? `item ${t.item_id}` : `${t.quantity} ${t.tile}`)).join(', ')}`);
  if (l.kind === 'tutorial_combat') say(l.stage ? `tutorial lesson: ${l.stage}` : `tutorial event ${l.event}`);
  if (l.kind === 'fighter_dressed') say('the menu fighter is dressed');
  if (l.kind !== 'sign_in') return;
  switch (l.step) {
    case 'version_query': say(`version query: ${l.outcome}, staging_version ${JSON.stringify(l.staging_version)}`); break;
    case 'endpoint': say(`endpoint: ${l.choice}`); break;
    case 'connect': say(`connecting to ${l.url} (${l.endpoint})`); break;
    case 'socket_connected': say('connected'); break;
    case 'game_sign_in': say(`game-service sign-in: ${l.status}`); break;
    case 'try_enter_game': say({ login: 'stored credentials: logging in', recover: "no stored account: asking the server for this device's game-service account", first_start_choices: 'nothing stored: first-start choices shown', waiting_for_answer: 'waiting for the found-account answer' }[l.decision] || l.decision); break;
    case 'recovered': say(l.found ? `account found: ${l.user_id} (${l.character_name})` : 'no account for this device yet: registering'); break;
    case 'registered': say(l.ok ? `registered: user ${l.user_id}` : 'registration reply without credentials'); break;
    case 'logged_in': say(`logged in as ${l.user_id}`); burst = Object.assign(new Set(), { packs: 0 }); break;
    case 'initial_data_done': if (burst) say(`${burst.size} catalogues received in ${burst.packs} packs`); burst = null; break;
    case 'device_info': say(l.sent ? 'device registered with its push token' : 'no push token: device not registered'); break;
    case 'character_ready': say(`character "${l.name}" level ${l.level} (${l.class})`); break;
    case 'first_scene': say(`first scene: ${l.scene === 'tutorial_fight' ? 'the first tutorial fight' : l.scene}`); break;
    case 'failure_report': say('no connection after 10 s: failure report sent'); break;
  }
}

async function road() {
  const args = ['--server', url, '--version-url', url, '--log-url', url, '--data-dir', dataDir, '--control'];
  let client = new Client(args);
  try {
    const user = await firstStart(client);
    await client.quit();
    stage('the server marks the tutorial done (its control channel); second start, into the menu');
    await serverControl('set_account', {
      id: user,
      tutorial_done: true,
      last_completed_tutorial_block: 6,
      is_customized: true,
      completed_nodes: 3,
    });
    client = new Client(args);
    await menu(client);
    await inventory(client, user);
    await shop(client, user);
    await campaignFight(client);
    stage('quit');
    await client.quit();
    say(await account(user));
    stage(`road done in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    client.stop();
  }
}

// A new player: the consent screens, registered, the first tutorial fight.
async function firstStart(client) {
  stage('first start: a new player on a fresh data folder, into the tutorial');
  await client.waitPath('terms screen', 'TOSAndPrivacy/Panel/AcceptButton');
  await client.click('accept the terms', 'TOSAndPrivacy/Panel/AcceptButton');
  await client.waitPath('age screen', 'Coppa/Panel/OlderButton');
  await client.click('older than the age limit', 'Coppa/Panel/OlderButton');
  const login = await client.seen('log in', (l) => l.kind === 'sign_in' && l.step === 'logged_in', 30);
  await client.seen('tutorial fight scene', (l) => l.kind === 'sign_in' && l.step === 'first_scene', 30);
  await client.waitPath('intro', 'StartCombatCanvas/SkipButton', 30);
  await client.click('skip the intro', 'StartCombatCanvas/SkipButton');
  await client.seen('tutorial fight', (l) => l.kind === 'combat_started', 30);
  await client.seen('first lesson', (l) => l.kind === 'tutorial_combat' && l.stage === 'movement', 20);
  return login.user_id;
}

async function menu(client) {
  await client.seen('stored credentials', (l) => l.kind === 'sign_in' && l.step === 'logged_in', 30);
  await client.seen('main menu', (l) => l.kind === 'main_menu' && l.step === 13, 40);
  await client.seen('loading screen gone', (l) => l.kind === 'loading_screen' && l.state === 'removed', 30);
}

// A completed campaign node fought again from the campaign map: the fight
// hub, chapter I, its map, the last node won and its pop-up; the intro
// skipped, the fight under auto control, its report, the rewards and back.
async function campaignFight(client) {
  stage('a campaign fight (auto control)');
  await client.tapMenuBar('fight button', 'FightButton', 'FightCanvas');
  await client.click('campaign', 'FightCanvas/CampaignButton');
  await client.click('chapter I', 'CampaignCanvas/Scroll/Content/ChapterBlock0/ImageButton');
  await client.click('play the chapter', 'CampaignCanvas/Scroll/Content/ChapterBlock0/PlayButton');
  await client.seen('campaign map', (l) => l.kind === 'campaign_map', 20);
  await client.click('the last node won', 'MapCanvas/Scroll/Content/NodeBlock2', 30);
  await client.click('fight the node', 'NodePopupCanvas/Panel/FightButton');
  await client.seen('fight scene', (l) => l.kind === 'scene_loaded' && l.name === 'combatLogic', 40);
  await client.waitPath('intro', 'StartCombatCanvas/SkipButton', 30);
  await client.click('skip the intro', 'StartCombatCanvas/SkipButton');
  await client.waitPath('fight controls', 'CombatCanvas/InGameUI/AutoCombatControl/AutoButton', 30);
  await client.click('auto control', 'CombatCanvas/InGameUI/AutoCombatControl/AutoButton');
  await client.seen('fight over', (l) => l.kind === 'combat_ended', 120);
  await client.seen('fight results', (l) => l.kind === 'combat_results_buttons', 40);
  const reports = (await serverControl('combat_reports')).reports || [];
  const verdict = reports.length ? reports[reports.length - 1].verdict : 'none';
  say(`the server's verdict on the report: ${verdict}`);
  if (verdict !== 'accepted') fail('fight report', `verdict ${verdict}`);
  const back = client.mark();
  await client.click('back to the menu', 'EndCombatCanvas/CombatEnd/BottomButtons/CampaignButtons/BackButton');
  await client.seen('menu again', (l) => l.kind === 'main_menu' && l.step === 13, 40, back);
  await client.seen('loading screen gone', (l) => l.kind === 'loading_screen' && l.state === 'removed', 30, back);
}

// The spare dagger improved one level from its card.
async function inventory(client, user) {
  stage('the inventory');
  const dagger = `${user.slice(0, 12)}0005`;
  await client.tapMenuBar('inventory button', 'InventoryButton', 'Inventory');
  await client.waitPath('inventory open', 'Inventory/ArmorFilters');
  say(`capacity ${await client.readText('capacity', 'Inventory/Capacity')}`);
  await client.click('weapons tab', 'Inventory/Tabs/WeaponsTab/Button');
  await client.click('the spare dagger', `Inventory/Grid/Viewport/Content/Weapons/${dagger}/Button`);
  const tab = client.mark();
  await client.click('improve tab', 'ItemIndexCard/Box/Tabs/ImproveTab');
  await client.seen('improve cost', (l) => l.kind === 'event_received' && (l.names || []).includes('s_update_item_enhance_info'), 20,
    client.lines.indexOf(await client.seen('improve cost asked', (l) => l.kind === 'command_sent' && l.command === 'c_get_enhance_info', 20, tab)));
  const before = await client.readText('level', 'ItemIndexCard/Box/Improve/Level');
  const improve = client.mark();
  await client.click('improve', 'ItemIndexCard/Box/Improve/NextLevel/ImproveButton');
  const asked = await client.seen('improve sent', (l) => l.kind === 'command_sent' && l.command === 'c_improve_item_to_next_level', 20, improve);
  await client.seen('improved', (l) => l.kind === 'event_received' && (l.names || []).includes('s_update_item_enhance_info'), 20,
    client.lines.indexOf(asked));
  say(`dagger level ${before} -> ${await client.readText('level', 'ItemIndexCard/Box/Improve/Level')}`);
  await client.click('close the card', 'ItemIndexCard/Box/CloseButton');
  await client.click('leave the inventory', 'Inventory/BackButton');
}

// The account as the server sees it at the end.
async function account(user) {
  const a = (await serverControl('accounts')).accounts.find((entry) => entry.id === user);
  if (!a) fail('the account', `the server has no account ${user}`);
  return `the server's account ${a.id}: "${a.character.name_visible}", ${a.logins} logins, ${await purse(user)}`;
}

// The account's gold and gems as the server holds them.
async function purse(user) {
  const { currencies } = await serverControl('inventory', { id: user });
  return `${currencies[1] || 0} gold, ${currencies[2] || 0} gems`;
}

// A gem pack bought on the store road, then gold for gems after a yes.
async function shop(client, user) {
  stage('the shop');
  say(`the server holds ${await purse(user)}`);
  const gems = 'ShopCanvas/Pages/Gems/Items/Tile0/BuyButton';
  await client.tapMenuBar('store button', 'StoreButton', 'ShopCanvas');
  const buy = client.mark();
  await client.click('buy a gem pack', gems);
  await client.seen('receipt processed', (l) => l.kind === 'event_received' && (l.names || []).includes('s_receipt_processed_in_server'), 30, buy);
  say(`the server took the receipt: ${await purse(user)}`);
  await client.click('gold tab', 'ShopCanvas/Tabs/GoldTab');
  await client.click('buy gold', 'ShopCanvas/Pages/Gold/Items/Tile0/BuyButton');
  const yes = client.mark();
  await client.click('yes', 'YesNoBox/Panel/YesButton');
  const sent = await client.seen('gold bought', (l) => l.kind === 'command_sent' && l.command === 'c_buy_consumable_item', 20, yes);
  await client.seen('gold granted', (l) => l.kind === 'event_received' && (l.names || []).includes('s_update_currency'), 20,
    client.lines.indexOf(sent));
  say(`gold for gems: ${await purse(user)}`);
}

// scripts/profile-road.js plays the same steps.
module.exports = { Client, StepFailed, serverControl, say, stage, firstStart, menu, campaignFight };

if (require.main === module) {
  road().then(
    () => {},
    (error) => {
      console.error(`demo: failed at ${error instanceof StepFailed ? error.message : error.stack}`);
      process.exitCode = 1;
    },
  );
}
