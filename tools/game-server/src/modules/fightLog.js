'use strict';
// The fight log's wire layouts, as the server reads a "c_send_combat_report":
// every entry's keys in their order (its own keys, then the common ones) and
// the form of each value. checkReport returns what breaks them.

// Forms: decimal text (general form, at most 7 significant digits, "."),
// a lower-case name, any text, a JSON number, fixed words.
const DECIMAL = /^-?(\d+(\.\d+)?|\d(\.\d+)?E[+-]\d{2,3})$/;

function significantDigits(text) {
  const mantissa = text.replace(/^-/, '').split('E')[0].replace('.', '');
  const trimmed = mantissa.replace(/^0+/, '');
  return trimmed.length === 0 ? 1 : trimmed.replace(/0+$/, '').length || 1;
}

const FORMS = {
  decimal: (v) => typeof v === 'string' && DECIMAL.test(v) && significantDigits(v) <= 7,
  name: (v) => typeof v === 'string' && v.length > 0 && v === v.toLowerCase(),
  text: (v) => typeof v === 'string',
  number: (v) => typeof v === 'number' && Number.isFinite(v),
  capitalBool: (v) => v === 'True' || v === 'False',
  lowerBool: (v) => v === 'true' || v === 'false',
  status: (v) => v === 'starts' || v === 'ends',
  valueText: (v) => v === '' || FORMS.decimal(v),
  tickId: (v) => FORMS.decimal(v) && /^\d+$/.test(v) && Number(v) >= 1,
};

const SKILL_NAMES = ['tremor', 'devastating_attack', 'intercept', 'demoralizing_howl',
  'bleeding_strike', 'blind_rage', 'hemorrhage'];
const SKILL_EFFECTS = ['stun', 'damage', 'player_stat_increase', 'enemy_stat_decrease', 'bleeding'];

const LAYOUTS = {
  ATTACK: [
    ['attacker', 'name'], ['attack_id', 'decimal'], ['damage', 'decimal'], ['is_critical', 'capitalBool'],
    ['skills_multiplier_value', 'decimal'], ['passives_multiplier_value', 'decimal'],
    ['total_multiplier_value', 'decimal'], ['bleed_value', 'decimal'], ['bleed_duration', 'decimal'],
    ['attack_multiplier_value', 'decimal'], ['blocked', 'lowerBool'], ['skill_used', 'text'], ['notes', 'text'],
  ],
  BLEEDING: [
    ['attacker', 'name'], ['total_damage', 'decimal'], ['total_duration', 'decimal'], ['tick_damage', 'decimal'],
    ['attack_id', 'decimal'], ['tick_id', 'tickId'], ['seconds_between_ticks', 'decimal'], ['notes', 'text'],
  ],
  SKILL: [['attacker', 'name'], ['skill_name', 'text']],
  // "duration" and "value" only when it starts; see layoutOf.
  SKILL_EFFECT: [['skill_effect', 'text'], ['info', 'text'], ['subject', 'name'], ['status', 'status']],
  REFLECTED_DAMAGE: [['subject', 'text'], ['original_damage', 'decimal'], ['reflected_damage', 'decimal']],
  ROLL: [['consumed_by', 'name']],
  CHEAT_DEATH: [['user', 'name']],
};

const COMMON = [['player_hp', 'decimal'], ['enemy_hp', 'decimal'],
  ['time_since_combat_start', 'number'], ['log_id', 'number']];

const NOTES = new Set(['', 'invulnerability', 'miss']);

function layoutOf(entry) {
  const own = LAYOUTS[entry.type];
  if (!own) return null;
  let keys = [['type', 'text'], ...own];
  if (entry.type === 'SKILL_EFFECT' && entry.status === 'starts') {
    keys = [...keys, ['duration', 'number'], ['value', 'valueText']];
  }
  return [...keys, ...COMMON];
}

function checkEntry(entry, index) {
  const errors = [];
  const at = (what) => errors.push(`entry ${index}: ${what}`);
  if (entry === null || typeof entry !== 'object' || Array.isArray(entry)) {
    at('not a map');
    return errors;
  }
  const layout = layoutOf(entry);
  if (!layout) {
    at(`unknown type ${JSON.stringify(entry.type)}`);
    return errors;
  }
  const expected = layout.map(([key]) => key);
  const actual = Object.keys(entry);
  if (expected.join(',') !== actual.join(',')) {
    at(`${entry.type} keys ${actual.join(',')} instead of ${expected.join(',')}`);
  }
  for (const [key, form] of layout) {
    if (key in entry && !FORMS[form](entry[key])) at(`${entry.type} "${key}" ${JSON.stringify(entry[key])} is not ${form}`);
  }
  if (entry.type === 'SKILL' && !SKILL_NAMES.includes(entry.skill_name)) at(`unknown special attack ${entry.skill_name}`);
  if (entry.type === 'SKILL_EFFECT' && !SKILL_EFFECTS.includes(entry.skill_effect)) {
    at(`unknown effect ${entry.skill_effect}`);
  }
  if ((entry.type === 'ATTACK' || entry.type === 'BLEEDING') && !NOTES.has(entry.notes)) at(`odd notes ${entry.notes}`);
  if (entry.type === 'ATTACK' && entry.total_multiplier_value !== '1') at('total_multiplier_value is not "1"');
  if (typeof entry.log_id === 'number' && !Number.isInteger(entry.log_id)) at('log_id is not whole');
  return errors;
}

// The report: its fields, then every entry; log ids grow by one.
function checkReport(data) {
  const errors = [];
  const types = {};
  if (data === null || typeof data !== 'object') return { ok: false, errors: ['no report map'], types };
  if (typeof data.fight_id !== 'string') errors.push('"fight_id" is not text');
  if (data.winner !== 0 && data.winner !== 1) errors.push(`"winner" ${JSON.stringify(data.winner)} is not 0 or 1`);
  if (!Number.isInteger(data.end_combat_enemy_hp)) errors.push('"end_combat_enemy_hp" is not an integer');
  if (!Array.isArray(data.log)) {
    errors.push('"log" is not a list');
    return { ok: false, errors, types };
  }
  let lastId = null;
  let lastTime = null;
  data.log.forEach((entry, index) => {
    errors.push(...checkEntry(entry, index));
    if (entry && typeof entry === 'object') {
      types[entry.type] = (types[entry.type] || 0) + 1;
      if (lastId !== null && entry.log_id !== lastId + 1) errors.push(`entry ${index}: log_id ${entry.log_id} after ${lastId}`);
      if (lastTime !== null && entry.time_since_combat_start < lastTime) errors.push(`entry ${index}: time goes back`);
      lastId = entry.log_id;
      lastTime = entry.time_since_combat_start;
    }
  });
  return { ok: errors.length === 0, errors, types };
}

module.exports = { checkReport, checkEntry, LAYOUTS };
