'use strict';
// A player who taps around: the real client against the local game server,
// played through --control by a seeded random walk, its invariants checked
// at every step (see scripts/explore for the options).
//
//   node scripts/explore.js --client build/dev/app/korvane [--steps N] [--seed S]
//        [--faults] [--fresh] [--replay REPORT [--finding K]] [--report FILE]
//
// Each step dumps the UI, then taps a visible, interactable widget (those not
// tapped yet first), or now and then presses back, types into an input field,
// swipes a list or fights. With --faults the server's control channel, at
// seeded steps, restarts, goes silent, cuts the transport, holds the next
// answer or refuses the next request of a command the walk has sent. Every
// step and fault is recorded, so --replay plays a finding's steps again.

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const readline = require('readline');

const root = path.resolve(__dirname, '..');

// ---------------------------------------------------------------------------
// Options

function parseArgs(argv) {
  const o = {
    client: path.join(root, 'build/dev/app/korvane'),
    steps: 300,
    seed: 1,
    faults: false,
    fresh: false,
    replay: '',
    finding: 0,
    report: '',
    // The longest wait a screen may hold every tap (the loading screen's
    // 30 s), plus a margin for reconnections on a loaded machine.
    stuckSeconds: 60,
    // Resident memory growth allowed per 100 steps after the first 100.
    memoryMbPer100: 40,
    quiet: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    const whole = (text) => {
      if (!/^\d+$/.test(text)) throw new Error(`${a} needs a whole number`);
      return Number(text);
    };
    if (a === '--client') o.client = path.resolve(value());
    else if (a === '--steps') o.steps = whole(value());
    else if (a === '--seed') o.seed = whole(value());
    else if (a === '--faults') o.faults = true;
    else if (a === '--fresh') o.fresh = true;
    else if (a === '--replay') o.replay = path.resolve(value());
    else if (a === '--finding') o.finding = whole(value());
    else if (a === '--report') o.report = path.resolve(value());
    else if (a === '--stuck-seconds') o.stuckSeconds = whole(value());
    else if (a === '--memory-mb') o.memoryMbPer100 = whole(value());
    else if (a === '--quiet') o.quiet = true;
    else throw new Error(`unknown option ${a}`);
  }
  return o;
}

// ---------------------------------------------------------------------------
// Seeded choices (mulberry32)

function makeRandom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
    chance: (p) => next() < p,
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

// ---------------------------------------------------------------------------
// What the walk keeps away from and what it watches

// Taps that end the session or the account (creation's back button logs out).
const DENIED = [/\/LogoutButton$/, /\/DeleteAccountButton$/, /^QuitAppUI\/.*YesButton$/, /DeleteAccount/,
  /CustomizationUI\/EditingPage\/BackButton$/];
// Commands a tap sends once: a second one for the same tap is a fault.
const ONCE_PER_TAP = new Set([
  'c_buy_chest', 'c_buy_consumable_item', 'c_buy_in_app_purchase', 'c_buy_single_treasure_crypt_card',
  'c_buy_all_treasure_crypt_cards', 'c_forge_item', 'c_fuse_item', 'c_melt_item', 'c_multi_melt_items',
  'c_clone_item', 'c_improve_item_to_next_level', 'c_improve_item_to_max_level',
  'c_improve_building_to_next_level', 'c_collect_campaign_node_gift_item', 'c_collect_village_tharnite',
  'c_claim_member_chest', 'c_end_quest_on_character', 'c_start_new_quest_on_character',
  'c_try_to_fight_campaign_node', 'c_try_to_fight_arena', 'c_try_to_fight_tower_event',
  'c_talent_upgrade_petition', 'c_unpack_currency_pack',
]);
// Once-per-tap commands that are told apart by their receipt.
const BY_RECEIPT = new Set(['c_buy_in_app_purchase']);
// Fight requests an auto-battle chain sends by itself.
const CHAIN_REQUESTS = new Set(['c_try_to_fight_campaign_node']);
// Commands a refusal may hit besides those: what screens wait on.
const REFUSABLE = [...ONCE_PER_TAP, 'c_get_enhance_info', 'c_get_forge_data', 'c_get_shop_chests_info',
  'c_get_fusion_info', 'c_get_melting_info', 'c_get_arena_attack_list', 'c_get_member_chest_info',
  'c_get_current_server_quests', 'c_change_equipped_items', 'c_customize_character', 'c_set_class'];
// Codes the local server sends, so the client has a text for each.
const ERRORS = ['ERR_GENERIC', 'ERR_NOT_ENOUGH_CURRENCY', 'ERR_NO_SUCH_ITEM', 'ERR_NOT_ENOUGH_SPACE', 'ERR_NOT_ENOUGH_ENERGY'];
// Roads from the menu's home to screens a random walk seldom meets: the taps a
// player makes, each waited for. The walk takes one now and then while its
// screen is unseen, and goes on at random from where it ends.
const ROADS = {
  ArenaCanvas: ['DropDownMenu/FightButton', 'FightCanvas/ArenaButton'],
  RanksCanvas: ['DropDownMenu/FightButton', 'FightCanvas/ArenaButton', 'ArenaCanvas/Window/Tabs/RankingTab',
    'ArenaCanvas/Window/Ranking/Tabs/Global', 'ArenaCanvas/Window/Ranking/GlobalHeader/RanksButton'],
  VillageCanvas: ['DropDownMenu/VillageButton'],
  VillageBuildingInfoCanvas: ['DropDownMenu/VillageButton', 'village:'],
  NotificationsInfo: ['DownMenu/SettingsButton', 'SettingsCanvas/Tabs/GeneralTab',
    'SettingsCanvas/Pages/General/NotificationsInfoButton'],
  ChangeNameCanvas: ['DownMenu/SettingsButton', 'SettingsCanvas/Tabs/AccountTab',
    'SettingsCanvas/Pages/Account/ChangeNameButton'],
  ItemIndexCard: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ArmorTab/Button', 'Inventory/Grid/Viewport/Content/Armor/*/Button'],
  MultiMeltSummary: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ArmorTab/Button', 'hold:Inventory/Grid/*/Button',
    'Inventory/MultiMelt/BottomBar/SummaryButton'],
  Container: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ArmorTab/Button', 'Inventory/Grid/*/Button',
    'ItemIndexCard/Box/Tabs/FuseTab', 'ItemIndexCard/*/FuseButton'],
  TalentsCanvas: ['DropDownMenu/InventoryButton', 'InventoryStatsCanvas/TalentsButton'],
  InfoBox: ['DropDownMenu/FightButton', 'FightCanvas/ArenaButton', 'ArenaCanvas/Window/Tabs/RankingTab',
    'ArenaCanvas/*/InfoButton'],
  Forge: ['DropDownMenu/StoreButton', 'Forge/ForgeButton'],
  ForgeConfirmBox: ['DropDownMenu/StoreButton', 'Forge/ForgeButton', 'Forge/Main/Looks/*', 'Forge/Main/Rarities/Rarity1',
    'type:Forge/Main/NameInput', 'Forge/Main/ForgeButton'],
  ShopGemsPopUp: ['DropDownMenu/StoreButton', 'Forge/ForgeButton', 'Forge/Main/Looks/*', 'Forge/Main/Rarities/Rarity6',
    'type:Forge/Main/NameInput', 'Forge/Main/ForgeButton', 'ForgeConfirmBox/Panel/YesButton', 'MessageBox/Box/Button'],
  ResetClassCanvas: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ConsumablesTab/Button',
    'Inventory/Consumables/*/StackableItemButton/InfoButton'],
  ResetTalentsCanvas: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ConsumablesTab/Button',
    'Inventory/Consumables/*/StackableItemButton/InfoButton'],
  MoreInfoWindow: ['DropDownMenu/InventoryButton', 'Inventory/Tabs/ConsumablesTab/Button',
    'Inventory/Consumables/*/StackableItemButton/InfoButton', 'ResetClassCanvas/ConfirmButton', 'ClassSelectorCanvas/*/InfoButton'],
  DifficultyWarningCanvas: ['DropDownMenu/FightButton', 'FightCanvas/CampaignButton', 'CampaignCanvas/Scroll/Content/ChapterBlock1/PlayButton',
    'MapCanvas/Scroll/Content/NodeBlock0', 'NodePopupCanvas/Panel/FightButton'],
  AutoBattlePopupCanvas: ['DropDownMenu/FightButton', 'FightCanvas/CampaignButton', 'CampaignCanvas/Scroll/Content/ChapterBlock0/PlayButton',
    'MapCanvas/Scroll/Content/NodeBlock0', 'NodePopupCanvas/Panel/AutoFightButton'],
  ParticipantsPopUp: ['HomeBanner/Mask/EventPanel1/PlayButton', 'TowerEventCanvas/Tabs/RoomsTab',
    'TowerEventCanvas/Pages/Rooms/*/ParticipantsButton'],
  ChatInteractionWindow: ['DownMenu/ChatButton', 'ChatCanvas/ChatPanel/Messages/Line_*'],
};
// Pop-ups that may stand over a screen with one way out.
const POP_UPS = /^(MessageBox|NewMessageBox|CurrencyObtained|ItemObtained|InfoBox)\//;
// Screens whose object stays active when closed: what shows while open.
const VISIBLE_PART = { TreasureCrypt: 'TreasureCrypt/Screen' };
// Widgets a finger presses that are no buttons (item tiles: a tap, a long press).
const ITEM_TILE = /^Inventory\/Grid\/Viewport\/Content\/[A-Za-z]+\/([0-9a-f]{16,24})\/Button$/;
const PRESSABLE = /\blongPressInteractable=1\b/;
const UNTRANSLATED = /(^|[\s(\[])#[A-Za-z_][A-Za-z0-9_]*/;
const ERROR_CODE = /\bERR_[A-Z0-9_]+/;
const SANITIZER = /ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: |UndefinedBehaviorSanitizer|SUMMARY: AddressSanitizer/;
const CLOSE_NAMES = /(^|\/)(CloseButton|BackButton|Close|Back|ExitButton|NoButton|OkButton|OKButton|TapArea)$/;
// A close by what its label says ("tap to continue" areas have none).
const CLOSE_TEXTS = /^(ok|close|back|continue|no)$/i;
const KINDS = 'InputField|Button|Toggle|Slider|ScrollRect|Text|Image|Canvas|Rect';
const DUMP_LINE = new RegExp(`^(.*?) (${KINDS}) "((?:[^"\\\\]|\\\\.)*)" active=(\\d) interactable=(\\d)(.*)$`);

function parseDump(lines) {
  const widgets = [];
  for (const line of lines) {
    const m = DUMP_LINE.exec(line);
    if (!m) continue;
    widgets.push({
      path: m[1],
      kind: m[2],
      text: m[3].replace(/\\n/g, '\n').replace(/\\(.)/g, '$1'),
      active: m[4] === '1',
      interactable: m[5] === '1',
      fields: m[6],
    });
  }
  return widgets;
}

// ---------------------------------------------------------------------------
// Processes

function serverControl(port, command, body = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: `/${command}`, method: 'POST' }, (res) => {
      let text = '';
      res.on('data', (chunk) => (text += chunk));
      res.on('end', () => {
        try {
          resolve(JSON.parse(text));
        } catch {
          reject(new Error(`server control ${command}: answer is not JSON`));
        }
      });
    });
    req.on('error', (error) => reject(new Error(`server control ${command}: ${error.message}`)));
    req.setTimeout(20000, () => req.destroy(new Error('no answer')));
    req.end(JSON.stringify(body));
  });
}

async function startServer(logFile) {
  const log = fs.openSync(logFile, 'w');
  const child = spawn(process.execPath, [path.join(root, 'tools/game-server/server.js'), '--port', '0',
    '--path', '/core/', '--ping-interval', '4000', '--ping-timeout', '4000'], { stdio: ['pipe', 'pipe', log] });
  fs.closeSync(log);
  process.on('exit', () => child.kill('SIGTERM'));
  const ready = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the game server did not start')), 20000);
    readline.createInterface({ input: child.stdout }).on('line', (text) => {
      try {
        const line = JSON.parse(text);
        if (line.event === 'listening') {
          clearTimeout(timer);
          resolve(line);
        }
      } catch {
        // not the line we wait for
      }
    });
    child.on('exit', () => reject(new Error('the game server ended at start')));
  });
  return { child, port: ready.port, control: ready.control_port };
}

// The client: its trace read line by line through the walk's checks, its
// control input fed one command at a time.
class Client {
  constructor(exe, args, logFile, onLine) {
    this.onLine = onLine;
    this.watchers = new Set();
    this.nextId = 1;
    this.exitCode = null;
    this.signal = null;
    this.logFile = logFile;
    this.exited = new Promise((resolve) => (this.onExit = resolve));
    const log = fs.openSync(logFile, 'w');
    this.child = spawn(exe, args, { stdio: ['pipe', 'pipe', log] });
    fs.closeSync(log);
    this.child.stdin.on('error', () => {});
    process.on('exit', () => this.stop());
    this.child.on('exit', (code, signal) => {
      this.exitCode = code === null ? 128 : code;
      this.signal = signal;
      for (const w of [...this.watchers]) w.gone();
      this.onExit();
    });
    readline.createInterface({ input: this.child.stdout }).on('line', (text) => this.read(text));
  }

  read(text) {
    let line;
    try {
      line = JSON.parse(text);
    } catch {
      return;
    }
    if (!line || typeof line !== 'object') return;
    this.onLine(line);
    for (const w of [...this.watchers]) w.check(line);
  }

  // The first line from now on for which done holds, or null after seconds.
  next(done, seconds) {
    return new Promise((resolve) => {
      const w = {
        check: (line) => {
          if (!done(line)) return;
          finish(line);
        },
        gone: () => finish(null),
      };
      const finish = (value) => {
        this.watchers.delete(w);
        clearTimeout(timer);
        resolve(value);
      };
      const timer = setTimeout(() => finish(null), seconds * 1000);
      this.watchers.add(w);
      if (this.exitCode !== null) finish(null);
    });
  }

  // One control command; its answer, or {ok:false,error} when none came.
  async command(command, seconds = 30) {
    if (this.exitCode !== null) return { ok: false, error: 'client ended' };
    const id = this.nextId++;
    const answer = this.next((l) => l.kind === 'control' && l.id === id, (command.timeout_s || 0) + seconds);
    this.child.stdin.write(`${JSON.stringify({ id, ...command })}\n`);
    return (await answer) || { ok: false, error: this.exitCode !== null ? 'client ended' : 'no answer' };
  }

  rssMb() {
    try {
      const status = fs.readFileSync(`/proc/${this.child.pid}/status`, 'utf8');
      const m = /VmRSS:\s+(\d+) kB/.exec(status);
      return m ? Number(m[1]) / 1024 : null;
    } catch {
      return null;
    }
  }

  stop() {
    if (this.exitCode === null) this.child.kill('SIGTERM');
  }
}

// ---------------------------------------------------------------------------
// The walk

class Walk {
  constructor(options, plan) {
    this.o = options;
    this.plan = plan; // recorded steps to play again, or null
    this.random = makeRandom(options.seed);
    this.steps = [];
    this.findings = [];
    this.findingKeys = new Set();
    this.tapped = new Map(); // path -> times
    this.screensShown = new Map(); // name -> times
    this.screensKnown = new Set();
    this.scenesLoaded = new Set();
    this.loadedNow = new Set();
    this.creationSteps = 0;
    this.cryptSteps = 0;
    this.openScreens = new Map(); // path -> {name, unloads: scene unloads when shown}
    this.unloads = 0;
    this.step = 0;
    this.tapStep = 0; // the last tap's step, or "sign-in N" since the N-th sign-in
    this.signIns = 0;
    this.sentByTap = new Map(); // tap step -> Map(command -> fresh sendings)
    this.runByTap = new Map(); // tap step -> Map(command -> runs on the server)
    this.notes = [];
    this.autoChain = false;
    this.inFight = false;
    this.fightRunning = false;
    this.rss = [];
    this.pendingRefusals = new Set();
    this.blockedSince = null;
    this.blockers = new Set();
    this.sentCommands = new Set();
    this.seenTexts = new Set();
    this.road = []; // the taps left of the road being taken
    this.roadName = '';
    this.roadsTaken = new Map(); // road -> times taken
    this.roadWait = 0;
    this.itemIds = new Set(); // the player's items, from the inventory's tiles
    this.villagePoints = new Map(); // building -> [x, y]
  }

  say(text) {
    if (!this.o.quiet) console.log(`   ${String(this.step).padStart(5)}  ${text}`);
  }

  // A finding: the invariant, what was seen and the steps that led to it.
  find(invariant, detail, key = `${invariant}:${detail}`) {
    if (this.findingKeys.has(key)) return;
    this.findingKeys.add(key);
    const finding = {
      invariant,
      detail,
      step: this.step,
      screen: this.topScreen(),
      steps: this.steps.slice(-12).map((s) => s.step),
    };
    this.findings.push(finding);
    if (this.logs && this.lastDump) {
      finding.dump = path.join(this.logs, `finding-${this.findings.length}-dump.txt`);
      fs.writeFileSync(finding.dump, `${this.lastDump.join('\n')}\n`);
    }
    console.log(`!! step ${this.step}: ${invariant}: ${detail}`);
  }

  topScreen() {
    const names = [...this.openScreens.values()].map((open) => open.name);
    return names.length ? names[names.length - 1] : '';
  }

  checkText(text, where) {
    if (typeof text !== 'string' || text === '') return;
    const key = UNTRANSLATED.exec(text);
    // One finding per family of keys ("#talent_name_1", "#talent_name_3").
    if (key) this.find('untranslated key on screen', `${where}: "${text.slice(0, 80)}"`, `key:${key[0].trim().replace(/[_\d]+$/, '')}`);
    const code = ERROR_CODE.exec(text);
    if (code) this.find('error code on screen', `${where}: "${text.slice(0, 80)}"`, `code:${code[0]}`);
  }

  // Every trace line of the client.
  onLine(l) {
    if (this.traceFile) fs.appendFileSync(this.traceFile, `${JSON.stringify({ walk_step: this.step, ...l })}\n`);
    switch (l.kind) {
      case 'screens':
        for (const name of l.screens || []) this.screensKnown.add(name);
        break;
      case 'scene_loaded':
        this.scenesLoaded.add(l.name);
        if (l.mode === 'single') this.loadedNow.clear();
        this.loadedNow.add(l.name);
        if (l.name === 'combatLogic') this.inFight = true;
        break;
      case 'scene_unloaded':
        if (l.name === 'combatLogic') this.inFight = false;
        if (l.name === 'combatLogic') this.fightRunning = false;
        this.loadedNow.delete(l.name);
        // Screens of that scene may have gone with it, without a close line.
        this.unloads += 1;
        break;
      case 'screen_shown': {
        const key = l.path || l.name;
        this.screensKnown.add(l.name);
        this.screensShown.set(l.name, (this.screensShown.get(l.name) || 0) + 1);
        const open = this.openScreens.get(key);
        if (open && open.unloads === this.unloads) this.find('screen shown twice without a close', key);
        this.openScreens.delete(key);
        this.openScreens.set(key, { name: l.name, unloads: this.unloads });
        for (const t of l.texts || []) this.checkText(t, l.name);
        break;
      }
      case 'screen_closed':
        this.openScreens.delete(l.path || l.name);
        break;
      case 'dialog_shown':
        for (const field of ['title', 'text']) this.checkText(l[field], `dialog ${l.dialog}`);
        break;
      case 'command_sent':
        this.onCommandSent(l);
        break;
      case 'sign_in':
        // What a sign-in sends again by itself (the receipts still pending)
        // is that sign-in's, not the last tap's: once each per sign-in.
        if (l.step === 'logged_in') this.tapStep = `sign-in ${++this.signIns}`;
        break;
      case 'combat_started':
        this.fightRunning = true;
        break;
      case 'combat_ended':
        this.fightRunning = false;
        break;
      case 'combat_results':
        // A level gained with the rewards of every third fight from the
        // first: the results' pop-up, then the menu's e-mail prompt.
        this.results = (this.results || 0) + 1;
        if (!this.plan && !l.tutorial && this.results % 3 === 1) {
          const args = { subcommands: [{ command: 'trigger_character_has_leveled_up' }] };
          this.record({ fault: 'send_pack', args });
          this.fault('send_pack', args);
        }
        break;
      case 'village':
        this.villagePoints.set(l.building, [Math.round(l.x), Math.round(l.y)]);
        break;
      case 'auto_combat':
        this.autoChain = l.event !== 'summary';
        break;
      default:
        break;
    }
  }

  atMenuHome(widgets) {
    const home = widgets.find((w) => w.path === 'HomeCanvas' && w.kind === 'Canvas');
    if (!home || !home.active) return false;
    // Home when nothing else the stack showed is still on screen.
    const shown = new Set(widgets.filter((w) => w.active).map((w) => w.path));
    return [...this.openScreens.entries()].every(([key, open]) => open.name === 'HomeCanvas' || !shown.has(key));
  }

  record(action, extra = {}) {
    const entry = { step: this.step, ...action, ...extra };
    this.steps.push(entry);
    return entry;
  }

  // The client's fresh sendings (not its resends of what went unacknowledged)
  // of once-per-tap commands, counted against the step whose tap sent them.
  onCommandSent(l) {
    if (!ONCE_PER_TAP.has(l.command) || l.resend) return;
    if (this.autoChain && CHAIN_REQUESTS.has(l.command)) return;
    const step = this.tapStep;
    const counts = this.sentByTap.get(step) || new Map();
    this.sentByTap.set(step, counts);
    // A store purchase goes out once the store has taken it, a tap or more
    // later: two of them after one tap are two purchases unless one receipt
    // went twice.
    const key = BY_RECEIPT.has(l.command) ? `${l.command}:${JSON.stringify((l.data || {}).receipt)}` : l.command;
    const n = (counts.get(key) || 0) + 1;
    counts.set(key, n);
    if (n === 2 && step !== 0) {
      const tap = this.steps.find((s) => s.step === step && s.result === 'ok');
      const after = typeof step === 'number' ? `step ${step} (${tap ? tap.path || tap.kind : '?'})` : step;
      this.find('command sent twice for one tap', `${l.command} after ${after}`, `twice:${l.command}:${step}`);
    }
  }

  // The server's command log since the last look: what it ran of the
  // once-per-tap commands, per tap. More runs than the client's fresh
  // sendings are its resends after a reconnection, run again by the server
  // (whose numbering a reconnection starts over): kept as a note.
  async readCommands() {
    const answer = await serverControl(this.server.control, 'commands', { clear: true }).catch(() => null);
    if (!answer || !answer.ok) return;
    for (const c of answer.commands || []) {
      if (c.outcome !== 'processed' && c.outcome !== 'refused') continue;
      this.sentCommands.add(c.command);
      if (c.outcome === 'refused') this.pendingRefusals.delete(c.command);
      if (!ONCE_PER_TAP.has(c.command)) continue;
      const step = this.tapStep;
      const runs = this.runByTap.get(step) || new Map();
      this.runByTap.set(step, runs);
      const n = (runs.get(c.command) || 0) + 1;
      runs.set(c.command, n);
      let fresh = 0;
      for (const [key, count] of this.sentByTap.get(step) || []) if (key === c.command || key.startsWith(`${c.command}:`)) fresh += count;
      if (n > Math.max(1, fresh) && !(this.autoChain && CHAIN_REQUESTS.has(c.command))) {
        this.notes.push({ step: this.step, tap_step: step, note: `${c.command} run ${n} times by the server after a resend` });
      }
    }
  }

  candidates(widgets) {
    return widgets.filter((w) => w.active && w.interactable && !DENIED.some((re) => re.test(w.path)) &&
      (['Button', 'Toggle', 'InputField'].includes(w.kind) || PRESSABLE.test(w.fields)));
  }

  // The next tap of the road under way, once it shows; a few steps' grace,
  // then the road is left (null).
  roadStep(widgets) {
    // A building of the village, tapped where it shows.
    if (this.road[0] === 'village:' && this.villagePoints.size && widgets.some((w) => w.path === 'VillageCanvas' && w.active)) {
      this.road.shift();
      this.roadWait = 0;
      const [x, y] = this.random.pick([...this.villagePoints.values()]);
      return { kind: 'tap', x, y, road: this.roadName };
    }
    const matches = (w) => {
      const pattern = this.road[0].replace(/^(hold|type):/, '').split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&')).join('.+');
      return new RegExp(`(^|/)${pattern}$`).test(w.path);
    };
    let shown = this.candidates(widgets).filter(matches);
    // A tab already chosen shows but takes no tap: the road goes on past it.
    while (!shown.length && this.road.length > 1 && widgets.some((w) => w.active && !w.interactable && matches(w))) {
      this.road.shift();
      shown = this.candidates(widgets).filter(matches);
    }
    if (!shown.length) {
      this.roadWait += 1;
      if (this.roadWait <= 10) return { kind: 'sleep', seconds: 0.5, road: this.roadName };
      this.say(`left the road to ${this.roadName} at ${this.road[0]}`);
      this.road = [];
      return null;
    }
    const how = /^(hold|type):/.exec(this.road.shift());
    this.roadWait = 0;
    const path = this.random.pick(shown).path;
    if (how && how[1] === 'hold') return { kind: 'hold', path, seconds: 1.2, road: this.roadName };
    if (how) return { kind: 'type', path, text: `Edge${this.random.int(10, 99)}`, submit: true, road: this.roadName };
    return { kind: 'click', path, road: this.roadName };
  }

  // Now and then in the menu: a road to a screen not seen yet, from where its
  // first tap shows (the menu's bars show on most screens).
  startRoad(widgets) {
    if (this.plan || this.inFight || !this.loadedNow.has('menuScene') || !this.random.chance(0.15)) return null;
    const first = (name) => {
      const end = ROADS[name][0];
      return this.candidates(widgets).some((w) => w.path === end || w.path.endsWith(`/${end}`));
    };
    const open = Object.keys(ROADS).filter((name) => !this.screensShown.has(name) && (this.roadsTaken.get(name) || 0) < 3 && first(name));
    if (!open.length) return null;
    this.roadName = this.random.pick(open);
    this.roadsTaken.set(this.roadName, (this.roadsTaken.get(this.roadName) || 0) + 1);
    this.road = [...ROADS[this.roadName]];
    this.roadWait = 0;
    this.say(`road to ${this.roadName}`);
    return this.roadStep(widgets);
  }

  fightVisible(widgets) {
    return this.inFight && widgets.some((w) => w.path === 'CombatCanvas/InGameUI' && w.active);
  }

  // The next action: recorded (a replay) or chosen.
  choose(widgets) {
    const r = this.random;
    let buttons = this.candidates(widgets).filter((w) => w.kind !== 'InputField');
    const inputs = this.candidates(widgets).filter((w) => w.kind === 'InputField');
    const lists = widgets.filter((w) => w.active && w.kind === 'ScrollRect');
    const cards = [];
    const crypt = widgets.some((w) => w.path === 'TreasureCrypt/Screen' && w.active);
    for (const w of widgets) {
      if (!w.active || !crypt) continue;
      for (const m of w.fields.matchAll(/card\d+=(\d+(?:\.\d+)?),(\d+(?:\.\d+)?),down/g)) cards.push([Number(m[1]), Number(m[2])]);
    }
    const roll = r.next();
    if (roll < 0.07) return { kind: 'back' };
    const empty = inputs.filter((w) => w.text === '');
    if ((roll < 0.12 && inputs.length) || (empty.length && r.chance(0.3))) {
      const field = empty.length ? r.pick(empty) : r.pick(inputs);
      const odd = ['hello', 'x', '12345', 'Ünïcødé', 'a b c', '', 'ZZZZZZZZZZZZZZZZZZZZ', '<b>'];
      const text = r.chance(0.6) ? `${r.pick(['Brakka', 'Vorn', 'Tessa', 'Kold'])}${r.int(10, 99)}` : r.pick(odd);
      return { kind: 'type', path: field.path, text, submit: r.chance(0.5) };
    }
    if (roll < 0.17 && lists.length) {
      const list = r.pick(lists);
      const x = r.int(500, 1400);
      const up = r.chance(0.5);
      return { kind: 'swipe', path: list.path, from: [x, up ? 300 : 800], to: [x, up ? 800 : 300] };
    }
    if (roll < 0.45 && this.fightVisible(widgets)) {
      const f = r.next();
      if (f < 0.35) return { kind: 'tap', x: r.int(1100, 1800), y: r.int(300, 800) };
      if (f < 0.55) return { kind: 'hold', x: r.int(1100, 1800), y: r.int(300, 800), seconds: 0.9 };
      if (f < 0.75) return { kind: 'swipe', from: [420, 400], to: [420, 700], seconds: 0.08, finger: 2 };
      const dx = r.chance(0.5) ? -260 : 260;
      return { kind: 'swipe', from: [300, 300], to: [300 + dx, 300], seconds: 1.2, finger: 1 };
    }
    // The village's buildings are tapped where they show (no widgets).
    const village = widgets.some((w) => w.path === 'VillageCanvas' && w.active) &&
      !widgets.some((w) => w.path === 'VillageBuildingInfoCanvas' && w.active);
    if (village && this.villagePoints.size && r.chance(0.35)) {
      const [x, y] = r.pick([...this.villagePoints.values()]);
      return { kind: 'tap', x, y };
    }
    if (cards.length && r.chance(0.25)) {
      const [x, y] = r.pick(cards);
      return { kind: 'tap', x, y };
    }
    if (buttons.length) {
      // What the top screen shows is what a player taps most.
      const keys = [...this.openScreens.keys()];
      const top = keys.length ? keys[keys.length - 1] : '';
      const onTop = top ? buttons.filter((w) => w.path.startsWith(`${top}/`)) : [];
      if (onTop.length && r.chance(0.6)) buttons = onTop;
      const fresh = buttons.filter((w) => !this.tapped.has(w.path));
      const pool = fresh.length && r.chance(0.8) ? fresh : buttons;
      const w = r.pick(pool);
      if (PRESSABLE.test(w.fields) && r.chance(0.3)) return { kind: 'hold', path: w.path, seconds: 1.2 };
      return { kind: 'click', path: w.path };
    }
    return { kind: 'sleep', seconds: 0.5 };
  }

  // The next tap towards the end of creation, or null when none shows.
  finishCreation(widgets) {
    const shown = (end) => this.candidates(widgets).find((w) => w.path.endsWith(end));
    const input = shown('NamePage/NameInput');
    if (input && !/^Explorer\d+$/.test(input.text)) {
      return { kind: 'type', path: input.path, text: `Explorer${this.random.int(1000, 9999)}`, submit: false };
    }
    for (const end of ['NamePage/SetNameButton', 'YesNoWindow/YesButton', 'EditingPage/FinishButton', 'Box/Button']) {
      const w = shown(end);
      if (w) return { kind: 'click', path: w.path };
    }
    return null;
  }

  // Plays one action; the control answer.
  async act(action) {
    const c = this.client;
    // What the client sends from now on came from this step's tap.
    if (['click', 'tap', 'hold', 'type', 'back', 'hammer'].includes(action.kind)) this.tapStep = this.step;
    switch (action.kind) {
      case 'click': return c.command({ cmd: 'click', path: action.path });
      case 'back': return c.command({ cmd: 'back' });
      case 'type': return c.command({ cmd: 'type', path: action.path, text: action.text, submit: action.submit, clear: true });
      case 'swipe': return c.command({ cmd: 'swipe', from: action.from, to: action.to, seconds: action.seconds || 0.3, finger: action.finger || 0 });
      case 'tap': return c.command({ cmd: 'tap', x: action.x, y: action.y });
      case 'hold':
        if (action.path) return c.command({ cmd: 'hold', path: action.path, seconds: action.seconds });
        return c.command({ cmd: 'hold', x: action.x, y: action.y, seconds: action.seconds });
      case 'sleep': return c.command({ cmd: 'sleep', seconds: action.seconds });
      case 'hammer': {
        // Five quick blows, not each awaited: a round trip a blow lets the bar drain.
        const answers = [];
        for (let i = 0; i < 5; i++) answers.push(c.command({ cmd: 'click', path: action.path }));
        const all = await Promise.all(answers);
        return all.find((a) => !a.ok) || all[0];
      }
      default: return { ok: false, error: `unknown action ${action.kind}` };
    }
  }

  // A fault at a seeded step: its description, or null.
  async fault(kind, args) {
    const port = this.server.control;
    const answer = await serverControl(port, kind, args).catch((error) => ({ ok: false, error: error.message }));
    if (!answer.ok) this.say(`fault ${kind} not taken: ${answer.error}`);
    if (kind === 'refuse_next' && answer.ok) this.pendingRefusals.add(args.command);
    return answer.ok;
  }

  chooseHappening() {
    const r = this.random;
    const roll = r.next();
    // The crypt lives with the menu: offered there.
    if (roll < 0.25 && this.loadedNow.has('menuScene') && !this.inFight) return { fault: 'offer_crypt', args: {} };
    // Gifts the server announces: an item the player holds, an energy pack.
    if (roll < 0.4 && this.itemIds.size) {
      return { fault: 'send_pack', args: { subcommands: [{ command: 's_items_given', items: [{ item_id: r.pick([...this.itemIds]) }] }] } };
    }
    if (roll < 0.55) {
      return { fault: 'send_pack', args: { subcommands: [{ command: 's_consumables_given', consumables_and_quantity: [{ consumable: 8, quantity: 1 }] }] } };
    }
    const who = r.pick([['npc-ayla', 'Ayla#2211'], ['npc-brom', 'Brom#0420'], ['npc-kesh', 'Kesh#7788']]);
    return { fault: 'chat_post', args: { as: who[0], name: who[1], channel_id: 'english', message: r.pick(['hi all', 'anyone for the tower?', 'gg']) } };
  }

  chooseFault() {
    const r = this.random;
    const kinds = ['restart', 'silence', 'close_transport', 'hold_next_answer', 'refuse_next', 'refuse_next'];
    const kind = r.pick(kinds);
    if (kind === 'restart') return { fault: 'restart', args: { down_ms: r.int(300, 3000) } };
    if (kind === 'hold_next_answer') return { fault: kind, args: { ms: r.int(1500, 8000) } };
    if (kind === 'refuse_next') {
      const seen = REFUSABLE.filter((name) => this.sentCommands.has(name) && !this.pendingRefusals.has(name));
      const pool = seen.length ? seen : REFUSABLE.filter((name) => !this.pendingRefusals.has(name));
      return { fault: kind, args: { command: r.pick(pool), error: r.pick(ERRORS), error_code: 1 } };
    }
    return { fault: kind, args: {} };
  }

  // The invariants every step checks on the dump.
  checkDump(widgets) {
    for (const w of widgets) {
      // What the player typed is theirs (an input field and its text).
      if (!w.active || !['Text', 'Button', 'Toggle'].includes(w.kind) || /\/NameInput\/|InputField\//.test(w.path)) continue;
      this.checkText(w.text, w.path);
    }
  }

  checkAlive() {
    const c = this.client;
    let log = '';
    try {
      log = fs.readFileSync(c.logFile, 'utf8');
    } catch {
      // no log yet
    }
    const m = SANITIZER.exec(log);
    if (m) this.find('sanitizer report', log.slice(m.index, m.index + 300).split('\n')[0], 'sanitizer');
    if (c.exitCode !== null && !this.quitting) this.find('client ended', `exit ${c.exitCode}${c.signal ? ` (${c.signal})` : ''}`, 'ended');
    return c.exitCode === null;
  }

  checkMemory() {
    const mb = this.client.rssMb();
    if (mb === null) return;
    this.rss.push({ step: this.step, mb: Math.round(mb) });
    const base = this.rss.find((e) => e.step >= (this.memoryFrom || 0) + 100);
    if (!base || this.step <= base.step) return;
    const allowed = this.o.memoryMbPer100 * Math.max(1, (this.step - base.step) / 100);
    if (mb - base.mb > allowed) {
      this.find('memory grows', `${base.mb} MB at step ${base.step}, ${Math.round(mb)} MB at step ${this.step}`, 'memory');
    }
  }

  // A tap that every candidate failed: a blocker over all of them.
  noteBlocked(blocked, by) {
    if (!blocked) {
      this.blockedSince = null;
      this.blockers.clear();
      return;
    }
    if (this.blockedSince === null) this.blockedSince = Date.now();
    if (by) this.blockers.add(by);
    const seconds = (Date.now() - this.blockedSince) / 1000;
    if (seconds > this.o.stuckSeconds) {
      this.find('stuck: every tap covered', `${[...this.blockers].join(', ')} for ${Math.round(seconds)} s`,
        `stuck:${[...this.blockers].sort().join(',')}`);
    }
  }

  async settle() {
    await this.client.command({ cmd: 'sleep', seconds: 0.25 });
  }

  async dump() {
    const answer = await this.client.command({ cmd: 'dump' });
    this.lastDump = answer.ok ? answer.lines || [] : [];
    if (process.env.EXPLORE_DUMPS === '1' && this.logs) {
      fs.appendFileSync(path.join(this.logs, 'dumps.txt'), `== step ${this.step}\n${this.lastDump.join('\n')}\n`);
    }
    const widgets = parseDump(this.lastDump);
    for (const w of widgets) {
      const id = ITEM_TILE.exec(w.path);
      if (id && this.itemIds.size < 50) this.itemIds.add(id[1]);
    }
    // Screens no longer in the tree were destroyed (their scene went).
    const listed = new Set(widgets.map((w) => w.path));
    for (const key of [...this.openScreens.keys()]) if (!listed.has(key)) this.openScreens.delete(key);
    // The crypt's canvas stays up when it closes; its screen part goes.
    const parts = new Set(widgets.filter((w) => w.active).map((w) => w.path));
    for (const [key, part] of Object.entries(VISIBLE_PART)) if (this.openScreens.has(key) && !parts.has(part)) this.openScreens.delete(key);
    return widgets;
  }

  // One step of the walk (or of the replay).
  // A recorded step played again: its fault, or its actions (a covered tap
  // and the retries after it) in order.
  async replayStep(group) {
    this.step += 1;
    for (const recorded of group) {
      if (recorded.fault === 'reinstall') {
        await this.reinstall();
        continue;
      }
      if (recorded.fault) {
        await this.fault(recorded.fault, recorded.args);
        this.record({ fault: recorded.fault, args: recorded.args });
        this.say(`fault ${recorded.fault} ${JSON.stringify(recorded.args)}`);
        continue;
      }
      const action = { ...recorded };
      for (const key of ['step', 'result', 'probe']) delete action[key];
      if (!recorded.probe) this.checkDump(await this.dump());
      const answer = await this.act(action);
      if (answer.ok && action.path && ['click', 'tap', 'hold'].includes(action.kind)) {
        this.tapped.set(action.path, (this.tapped.get(action.path) || 0) + 1);
      }
      this.record(action, { result: answer.ok ? 'ok' : answer.error, ...(recorded.probe ? { probe: true } : {}) });
      this.say(`${action.kind} ${action.path || ''}${answer.ok ? '' : ` (${answer.error})`}`);
    }
    await this.client.command({ cmd: 'sleep', seconds: group.some((r) => r.probe) ? 0.6 : 0.25 });
  }

  async walkStep() {
    this.step += 1;
    // The membership ends once its screens were seen (or half-way): what a
    // player who is no member meets is walked too.
    if (!this.o.fresh && !this.membershipEnded && this.step > 5 &&
        (this.step > this.o.steps / 2 || (this.screensShown.has('VillageCanvas') && this.screensShown.has('VillageBuildingInfoCanvas')))) {
      this.membershipEnded = true;
      for (const [kind, args] of [['set_account', { member_remaining_time: 0 }],
        ['send_pack', { subcommands: [{ command: 's_update_is_user_member', member_remaining_time: 0 }] }]]) {
        await this.fault(kind, args);
        this.record({ fault: kind, args });
      }
      this.say('server: the membership ended');
      return;
    }
    // The talent scrolls used up, class scrolls in their place.
    if (!this.o.fresh && !this.classScrolls && this.step > 5 &&
        (this.step > this.o.steps * 0.4 || this.screensShown.has('ResetTalentsCanvas'))) {
      this.classScrolls = true;
      await this.giveScrolls(19, 0);
      await this.giveScrolls(20, 3);
      this.say('server: class scrolls in place of talent scrolls');
      return;
    }
    // What other players and the server do unasked: a chat line, a crypt offered.
    if (this.step > 5 && this.random.chance(0.015)) {
      const h = this.chooseHappening();
      await this.fault(h.fault, h.args);
      this.record(h);
      this.say(`server: ${h.fault} ${JSON.stringify(h.args)}`);
      return;
    }
    if (this.o.faults && this.step > 5 && this.random.chance(0.04)) {
      const f = this.chooseFault();
      await this.fault(f.fault, f.args);
      this.record(f);
      this.say(`fault ${f.fault} ${JSON.stringify(f.args)}`);
      return;
    }
    const widgets = await this.dump();
    this.checkDump(widgets);
    // Creation is a road with one way out (a look, then a name the server
    // takes): after a while there, a player finishes it.
    if (widgets.some((w) => w.path === 'CustomizationCanvas/CustomizationUI' && w.active)) this.creationSteps += 1;
    else this.creationSteps = 0;
    let action = this.creationSteps > 40 ? this.finishCreation(widgets) : null;
    // The crypt holds the player until its free pick: after a while there,
    // a player takes it and leaves.
    const crypt = this.forcedWayOut(widgets);
    this.cryptSteps = crypt ? this.cryptSteps + 1 : 0;
    if (!action && this.cryptSteps > 12) action = crypt;
    if (!action && this.road.length) action = this.roadStep(widgets);
    if (!action && !this.road.length) action = this.startRoad(widgets);
    if (!action) action = this.choose(widgets);
    let answer = await this.act(action);
    if (action.road && action.kind === 'click' && !answer.ok) this.road = [];
    if (action.kind === 'click' && !answer.ok && /^covered by/.test(answer.error || '')) {
      // Covered: a player tries what else shows before calling it stuck.
      const others = this.candidates(widgets).filter((w) => w.path !== action.path);
      let by = answer.covered_by || answer.error.replace(/^covered by /, '');
      for (let tries = 0; tries < 3 && others.length && !answer.ok; tries++) {
        // Whatever covers it is likely where the taps go: its canvas first.
        const canvas = `${by.split('/')[0]}/`;
        const under = others.filter((w) => w.path.startsWith(canvas));
        const pool = under.length ? under : others;
        const other = pool[this.random.int(0, pool.length - 1)];
        others.splice(others.indexOf(other), 1);
        this.record(action, { result: answer.error });
        action = { kind: 'click', path: other.path };
        answer = await this.act(action);
        if (!answer.ok && /^covered by/.test(answer.error || '')) by = answer.covered_by || by;
        else break;
      }
      this.noteBlocked(!answer.ok && /^covered by/.test(answer.error || ''), by);
    } else if (action.kind === 'click') {
      this.noteBlocked(false);
    } else if (action.kind === 'sleep' && !this.fightRunning && !action.road) {
      // Nothing shows that a player could tap.
      this.noteBlocked(true, 'nothing to tap');
    }
    if (answer.ok && ['click', 'tap', 'hold'].includes(action.kind)) {
      if (action.path) this.tapped.set(action.path, (this.tapped.get(action.path) || 0) + 1);
    }
    this.record(action, { result: answer.ok ? 'ok' : answer.error });
    if (!this.o.quiet) {
      const what = action.path || (action.x !== undefined ? `${action.x},${action.y}` : '') || (action.from ? `${action.from}->${action.to}` : '');
      this.say(`${action.kind} ${what}${answer.ok ? '' : ` (${answer.error})`}`);
    }
    await this.settle();
  }

  // From where it stands, back or a visible close reaches the menu within
  // ten steps (only from the menu's own scene).
  async homeProbe() {
    let widgets = await this.dump();
    if (this.inFight || !this.loadedNow.has('menuScene') || this.atMenuHome(widgets)) return;
    const from = this.topScreen();
    const tried = new Set();
    const started = Date.now();
    for (let i = 0; i < 10; i++) {
      this.step += 1;
      const closes = this.candidates(widgets).filter((w) => w.kind === 'Button' && !tried.has(w.path) &&
        (CLOSE_NAMES.test(w.path) || CLOSE_TEXTS.test(w.text.trim())));
      const keys = [...this.openScreens.keys()];
      const top = keys.length ? keys[keys.length - 1] : '';
      const onTop = closes.filter((w) => top && w.path.startsWith(`${top}/`));
      const pool = onTop.length ? onTop : closes;
      // The crypt lets go only after its free pick: start, a card, close.
      const crypt = this.forcedWayOut(widgets);
      const action = crypt || (pool.length && this.random.chance(onTop.length ? 0.8 : 0.5) ? { kind: 'click', path: this.random.pick(pool).path } : { kind: 'back' });
      const answer = await this.act(action);
      if (action.path && !crypt) tried.add(action.path);
      // A screen waiting on the server, or the crypt's road out, is given its
      // wait, not counted.
      const waiting = !answer.ok && /^covered by WaitingUI/.test(answer.error || '');
      if ((waiting || crypt) && Date.now() - started < this.o.stuckSeconds * 1000) {
        i -= 1;
        tried.delete(action.path);
      }
      this.record(action, { result: answer.ok ? 'ok' : answer.error, probe: true });
      this.say(`home: ${action.kind} ${action.path || ''}${answer.ok ? '' : ` (${answer.error})`}`);
      await this.client.command({ cmd: 'sleep', seconds: 0.6 });
      widgets = await this.dump();
      if (this.atMenuHome(widgets) || this.inFight) return;
      if (!this.checkAlive()) return;
    }
    this.find('no way home', `ten backs or closes from ${from || '?'} did not reach the menu (now ${this.topScreen() || '?'})`,
      `home:${from}`);
  }

  // Screens with one way out: the crypt (its free pick) and the forge's
  // hammering, whose bar fills only under quick blows. The next step out, or
  // null when neither is open.
  forcedWayOut(widgets) {
    const game = widgets.some((w) => w.path === 'ForgeMinigame/Game' && w.active);
    if (game) {
      const back = this.candidates(widgets).find((w) => w.path === 'ForgeMinigame/Game/GoBackButton');
      if (back) return { kind: 'click', path: back.path };
      if (this.candidates(widgets).some((w) => w.path === 'ForgeMinigame/Game/TapButton')) {
        return { kind: 'hammer', path: 'ForgeMinigame/Game/TapButton' };
      }
      return { kind: 'sleep', seconds: 0.5 };
    }
    // A class reset's selector: a class, and yes.
    if (widgets.some((w) => w.path === 'ClassSelectorCanvas' && w.active)) {
      const shown = this.candidates(widgets);
      const yes = shown.find((w) => w.path === 'YesNoBox/Panel/YesButton');
      if (yes) return { kind: 'click', path: yes.path };
      const classes = shown.filter((w) => /^ClassSelectorCanvas\/[A-Za-z]+Panel\/[A-Za-z]+Button$/.test(w.path) && !/InfoButton$/.test(w.path));
      if (classes.length) return { kind: 'click', path: this.random.pick(classes).path };
      const close = shown.find((w) => w.path.startsWith('ClassSelectorCanvas/') && CLOSE_NAMES.test(w.path));
      if (close) return { kind: 'click', path: close.path };
    }
    return this.cryptWayOut(widgets);
  }

  // The next step out of the treasure crypt, or null when it is not open.
  cryptWayOut(widgets) {
    const canvas = widgets.find((w) => w.path === 'TreasureCrypt' && w.kind === 'Canvas');
    if (!canvas || !canvas.active || !widgets.some((w) => w.path === 'TreasureCrypt/Screen' && w.active)) return null;
    const shown = this.candidates(widgets);
    // A message or a gift over the crypt is read and closed first.
    const ok = shown.find((w) => POP_UPS.test(w.path) && (CLOSE_NAMES.test(w.path) || w.path === 'MessageBox/Box/Button'));
    if (ok) return { kind: 'click', path: ok.path };
    const yes = shown.find((w) => w.path === 'YesNoBox/Panel/YesButton');
    if (yes) return { kind: 'click', path: yes.path };
    const button = shown.find((w) => /^TreasureCrypt\/.*\/(CloseButton|StartButton)$/.test(w.path));
    if (button) return { kind: 'click', path: button.path };
    const down = [...canvas.fields.matchAll(/card\d+=(\d+),(\d+),down/g)].map((m) => [Number(m[1]), Number(m[2])]);
    if (/\bpicking=1\b/.test(canvas.fields) && down.length) {
      const [x, y] = this.random.pick(down);
      return { kind: 'tap', x, y };
    }
    return { kind: 'sleep', seconds: 0.5 };
  }

  async run(server, data, logs) {
    this.server = server;
    this.logs = logs;
    // EXPLORE_TRACE=1 keeps the client's whole trace, each line with its step.
    if (process.env.EXPLORE_TRACE === '1') {
      this.traceFile = path.join(logs, 'trace.jsonl');
      fs.writeFileSync(this.traceFile, '');
    }
    this.data = data;
    this.installs = 1;
    if (!this.o.fresh) {
      // A returning player has won fights before: the menu asks for a rating.
      fs.mkdirSync(data, { recursive: true });
      fs.writeFileSync(path.join(data, 'prefs.json'), JSON.stringify({
        format: 'korvane-prefs', version: 1, values: { fights_played_for_rating: { type: 'int', value: 6 } },
      }));
    }
    this.client = this.startClient(data, path.join(logs, 'client.log'));
    await this.prefix();
    if (!this.o.fresh) {
      // Scrolls of talents in the bag: what the talents' reset needs (the
      // class's come later, as the bag's first tile).
      await this.giveScrolls(19, 3);
    }
    const total = this.plan ? this.plan.length : this.o.steps;
    let probeAt = this.random.int(30, 60);
    // A long walk installs the game again part-way: a new data folder on
    // the same device, whose platform account the server knows.
    const reinstallAt = !this.plan && !this.o.fresh && total >= 300 ? Math.floor(total * 0.6) : -1;
    for (let i = 0; i < total; i++) {
      if (!this.checkAlive()) break;
      if (i === reinstallAt && !this.inFight) {
        this.step += 1;
        this.record({ fault: 'reinstall', args: {} });
        await this.reinstall();
        continue;
      }
      if (this.plan) await this.replayStep(this.plan[i]);
      else await this.walkStep();
      await this.readCommands();
      if (this.step % 25 === 0) this.checkMemory();
      if (!this.plan && this.step >= probeAt) {
        await this.homeProbe();
        probeAt = this.step + this.random.int(40, 90);
      }
    }
    this.checkAlive();
    await this.readCommands();
    this.checkMemory();
    this.quitting = true;
    await this.client.command({ cmd: 'quit' }, 20);
    const timer = setTimeout(() => this.client.child.kill('SIGKILL'), 20000);
    await this.client.exited;
    clearTimeout(timer);
    if (this.client.exitCode !== 0 && !this.findingKeys.has('ended')) {
      this.find('client ended', `quit gave exit ${this.client.exitCode}${this.client.signal ? ` (${this.client.signal})` : ''}`, 'ended');
    }
    this.checkAlive();
  }

  async giveScrolls(currency, quantity) {
    for (const [kind, args] of [['set_currency', { currency, quantity }],
      ['send_pack', { subcommands: [{ command: 's_update_currency', currency_id: currency, quantity }] }]]) {
      await this.fault(kind, args);
      if (this.step > 0) this.record({ fault: kind, args });
    }
  }

  startClient(data, logFile) {
    const url = `http://127.0.0.1:${this.server.port}`;
    const args = ['--server', url, '--version-url', url, '--log-url', url, '--data-dir', data, '--control'];
    return new Client(this.o.client, args, logFile, (l) => this.onLine(l));
  }

  // The game ended and installed afresh on the same device: the consent
  // screens again, then the account the platform id finds is taken.
  async reinstall() {
    this.say('the game is installed again');
    this.quitting = true;
    await this.client.command({ cmd: 'quit' }, 20);
    const timer = setTimeout(() => this.client.child.kill('SIGKILL'), 20000);
    await this.client.exited;
    clearTimeout(timer);
    this.checkAlive();
    if (this.client.exitCode !== 0) this.find('client ended', `quit gave exit ${this.client.exitCode}`, 'ended');
    this.quitting = false;
    this.installs += 1;
    this.openScreens.clear();
    this.loadedNow.clear();
    this.inFight = false;
    this.fightRunning = false;
    this.autoChain = false;
    this.memoryFrom = this.step;
    this.client = this.startClient(`${this.data}-${this.installs}`, path.join(this.logs, `client-${this.installs}.log`));
    const c = this.client;
    const must = async (what, answer) => {
      const a = await answer;
      if (!a.ok) {
        const exit = c.exitCode !== null ? ` (exit ${c.exitCode}${c.signal ? `, ${c.signal}` : ''})` : '';
        throw new Error(`reinstall: ${what}: ${a.error}${exit}`);
      }
    };
    await must('terms', c.command({ cmd: 'click', path: 'TOSAndPrivacy/Panel/AcceptButton', timeout_s: 60 }));
    await must('age', c.command({ cmd: 'click', path: 'Coppa/Panel/OlderButton', timeout_s: 30 }));
    await must('account found', c.command({ cmd: 'click', path: 'ConnectionAccountFound/Panel/YesButton', timeout_s: 60 }));
    if (!(await c.next((l) => l.kind === 'main_menu' && l.step === 13, 120))) throw new Error('reinstall: no menu');
  }

  // What a player must do before the walk: the consent screens; a fresh
  // player's first tutorial fight runs to its end, a returning one reaches
  // the menu.
  async prefix() {
    const c = this.client;
    const must = async (what, answer) => {
      const a = await answer;
      if (!a.ok) throw new Error(`prefix: ${what}: ${a.error}`);
    };
    await must('terms', c.command({ cmd: 'wait', path: 'TOSAndPrivacy/Panel/AcceptButton', timeout_s: 60 }));
    await must('terms', c.command({ cmd: 'click', path: 'TOSAndPrivacy/Panel/AcceptButton' }));
    await must('age', c.command({ cmd: 'wait', path: 'Coppa/Panel/OlderButton', timeout_s: 30 }));
    await must('age', c.command({ cmd: 'click', path: 'Coppa/Panel/OlderButton' }));
    if (this.o.fresh) {
      if (!(await c.next((l) => l.kind === 'combat_started', 120))) throw new Error('prefix: no tutorial fight');
      this.say('the tutorial fight started');
    } else {
      if (!(await c.next((l) => l.kind === 'main_menu' && l.step === 13, 120))) throw new Error('prefix: no menu');
      await c.next((l) => l.kind === 'loading_screen' && l.state === 'removed', 30);
      this.say('in the menu');
    }
  }

  report(extra) {
    const known = [...new Set([...this.screensKnown, ...this.screensShown.keys()])].sort();
    return {
      options: { seed: this.o.seed, steps: this.o.steps, faults: this.o.faults, fresh: this.o.fresh },
      ...extra,
      steps_walked: this.step,
      screens: {
        known,
        reached: known.filter((n) => this.screensShown.has(n)),
        not_reached: known.filter((n) => !this.screensShown.has(n)),
        shown_times: Object.fromEntries([...this.screensShown.entries()].sort()),
      },
      scenes_loaded: [...this.scenesLoaded].sort(),
      buttons_tapped: Object.fromEntries([...this.tapped.entries()].sort()),
      commands_sent: [...this.sentCommands].sort(),
      notes: this.notes,
      memory_mb: this.rss,
      findings: this.findings,
      steps: this.steps,
    };
  }
}

// ---------------------------------------------------------------------------

async function main() {
  let o = parseArgs(process.argv.slice(2));
  let plan = null;
  if (o.replay) {
    const old = JSON.parse(fs.readFileSync(o.replay, 'utf8'));
    const finding = o.finding ? old.findings[o.finding - 1] : old.findings[0];
    const last = finding ? finding.step : Infinity;
    // Grouped by step: a covered tap and its retries are one step.
    const groups = new Map();
    for (const entry of old.steps) {
      if (entry.step > last) break;
      if (!groups.has(entry.step)) groups.set(entry.step, []);
      groups.get(entry.step).push(entry);
    }
    plan = [...groups.values()];
    o = { ...o, seed: old.options.seed, faults: old.options.faults, fresh: old.options.fresh, steps: plan.length };
    console.log(`== replaying ${plan.length} recorded steps of ${o.replay}${finding ? ` up to finding "${finding.invariant}" at step ${finding.step}` : ''}`);
  }
  if (!fs.existsSync(o.client)) throw new Error(`no client at ${o.client}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-explore-'));
  const logs = path.join(root, 'build', 'explore-logs', `seed-${o.seed}${o.fresh ? '-fresh' : ''}`);
  fs.mkdirSync(logs, { recursive: true });
  const reportFile = o.report || path.join(root, 'build', 'explore-logs', `report-seed-${o.seed}${o.fresh ? '-fresh' : ''}${o.replay ? '-replay' : ''}.json`);
  const server = await startServer(path.join(logs, 'server.log'));
  const control = (command, body) => serverControl(server.control, command, body);
  // Fights end by their time in under a minute; the first one sooner.
  await control('fight_data', { expire_seconds: o.fresh ? 25 : 60 });
  if (!o.fresh) {
    // A member past the arena's and the forge's levels with talent points to spend: what the
    // village, the arena and the talents need.
    await control('account_defaults', {
      tutorial_done: true, last_completed_tutorial_block: 6, is_customized: true, completed_nodes: 12,
      level: 16, available_talent_points: 5, member_remaining_time: 30 * 86400,
    });
  }
  console.log(`== explore: seed ${o.seed}, ${o.steps} steps${o.faults ? ', faults' : ''}${o.fresh ? ', fresh player' : ''}; logs in ${logs}`);
  const walk = new Walk(o, plan);
  const started = Date.now();
  let error = null;
  try {
    await walk.run(server, path.join(work, 'data'), logs);
  } catch (e) {
    error = e.message;
    walk.find('walk failed', e.message, 'walk');
    walk.client?.stop();
  }
  server.child.kill('SIGTERM');
  const report = walk.report({ seconds: Math.round((Date.now() - started) / 1000), error, logs });
  fs.writeFileSync(reportFile, `${JSON.stringify(report, null, 1)}\n`);
  fs.rmSync(work, { recursive: true, force: true });

  console.log(`== ${report.steps_walked} steps in ${report.seconds} s; screens reached ${report.screens.reached.length} of ${report.screens.known.length}` +
    `; ${Object.keys(report.buttons_tapped).length} buttons tapped; ${report.findings.length} findings`);
  if (report.screens.not_reached.length) console.log(`   not reached: ${report.screens.not_reached.join(', ')}`);
  for (const [i, f] of report.findings.entries()) {
    console.log(`   finding ${i + 1}: step ${f.step} [${f.screen || '-'}] ${f.invariant}: ${f.detail}`);
  }
  console.log(`   report: ${reportFile}${report.findings.length ? ` (play a finding again: scripts/explore --replay ${reportFile} --finding 1)` : ''}`);
  process.exitCode = report.findings.length ? 1 : 0;
}

main().catch((error) => {
  console.error(`explore: ${error.message}`);
  process.exitCode = 2;
});
