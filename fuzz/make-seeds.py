#!/usr/bin/env python3
"""Writes fuzz/seeds/<target>/ and fuzz/korvane.dict from the local game
server's fixtures and the tests' fixtures. Run it again after a fixture or
the subcommand catalogue changes; the output is committed."""

import glob
import hashlib
import json
import os
import re
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEEDS = os.path.join(ROOT, "fuzz", "seeds")
DICT = os.path.join(ROOT, "fuzz", "korvane.dict")
# libFuzzer takes its default input size from the largest seed.
MAX_SEED = 16 * 1024
PER_NAME = 4

FIXTURES = (
    glob.glob(os.path.join(ROOT, "tools/game-server/fixtures/*.json"))
    + glob.glob(os.path.join(ROOT, "tests/*/fixtures/*.json"))
    + glob.glob(os.path.join(ROOT, "tests/*/fixtures/*/*.json"))
)


def catalogue_names():
    text = open(os.path.join(ROOT, "connection/SubcommandDispatch.cpp")).read()
    return re.findall(r'(?:Bind\(|Binding\{)"([^"]+)"', text)


NAMES = catalogue_names()
seeds = {}


def add(target, data):
    if isinstance(data, str):
        data = data.encode()
    if not data or len(data) > MAX_SEED:
        return
    seeds.setdefault(target, {})[hashlib.sha1(data).hexdigest()[:16]] = data


def dump(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def shortened(value):
    """The value with its longest lists cut until it fits a seed."""
    value = json.loads(dump(value))
    while len(dump(value)) > MAX_SEED - 16:
        lists = []

        def find(v):
            if isinstance(v, list) and len(v) > 1:
                lists.append(v)
            for child in (v.values() if isinstance(v, dict) else v if isinstance(v, list) else []):
                find(child)

        find(value)
        if not lists:
            break
        longest = max(lists, key=lambda l: len(dump(l)))
        del longest[max(1, len(longest) // 2):]
    return value


def walk(value, found_subs, found_lists):
    if isinstance(value, dict):
        if isinstance(value.get("command"), str) and value["command"] in NAMES:
            found_subs.append(value)
        for v in value.values():
            walk(v, found_subs, found_lists)
    elif isinstance(value, list):
        if value and all(isinstance(v, dict) and "command" in v for v in value):
            found_lists.append(value)
        for v in value:
            walk(v, found_subs, found_lists)


subs, packs, keys = [], [], set()
docs = []
for path in sorted(FIXTURES):
    try:
        doc = json.load(open(path))
    except ValueError:
        continue
    docs.append((path, doc))
    walk(doc, subs, packs)


def collect_keys(value):
    if isinstance(value, dict):
        for k, v in value.items():
            keys.add(k)
            collect_keys(v)
    elif isinstance(value, list):
        for v in value:
            collect_keys(v)


for _, doc in docs:
    collect_keys(doc)

# One subcommand: the catalogue index, then its map without "command".
by_name = {}
for sub in subs:
    by_name.setdefault(sub["command"], [])
    if len(by_name[sub["command"]]) < PER_NAME and sub not in by_name[sub["command"]]:
        by_name[sub["command"]].append(sub)
for name, found in by_name.items():
    for sub in found:
        payload = {k: v for k, v in sub.items() if k != "command"}
        add("dispatch_subcommand", bytes([NAMES.index(name)]) + dump(shortened(payload)).encode())
for index, name in enumerate(NAMES):
    add("dispatch_subcommand", bytes([index]) + b"{}")
# A first byte of 255: with the connection manager gone, for the handlers
# that lean on it.
for name in ("s_delete_account", "s_delete_device_info_done", "trigger_initial_data_sent",
             "trigger_get_my_character_data_sent", "s_update_email"):
    add("dispatch_subcommand", bytes([255, NAMES.index(name)]) + b"{}")

# Whole packs, cut to the seed size; some numbered as the next pack after
# sign-in, one a repeat.
for n, pack in enumerate(packs):
    chunk = []
    for sub in pack:
        if len(dump(chunk + [sub])) > MAX_SEED - 64 and chunk:
            add("dispatch_pack", dump({"subcommands": chunk}))
            chunk = []
        chunk.append(sub)
    if chunk:
        head = {"seq": 2} if n % 3 == 0 else ({"seq": 1} if n % 7 == 1 else {})
        add("dispatch_pack", dump(dict(head, subcommands=chunk)))
add("dispatch_pack", dump([{"seq": 2, "subcommands": [{"command": "s_ok"}]}, {"extra": 1}]))


def first(name, key=None):
    for sub in by_name.get(name, []):
        if key is None:
            return {k: v for k, v in sub.items() if k != "command"}
        if key in sub:
            return sub[key]
    return None


def parser_seed(target, selector, value):
    if value is not None:
        add(target, bytes([selector]) + dump(shortened(value)).encode())


parser_seed("catalogue", 0, first("s_update_items_types", "items_types"))
parser_seed("catalogue", 1, first("s_update_items_definition", "items_definition"))
parser_seed("catalogue", 2, first("s_update_items_evolution_info", "items_evolutions"))
parser_seed("catalogue", 3, first("s_update_currencies", "currencies"))
parser_seed("catalogue", 4, first("s_update_village_buildings", "village_buildings"))
campaign = first("s_update_campaign_database")
parser_seed("catalogue", 5, campaign)
progress = first("s_update_character_campaign_progression")
if campaign and progress:
    parser_seed("catalogue", 6, dict(campaign, **progress))
talents = first("s_update_talent_definitions") or {}
upgrades = first("s_update_talent_upgrade_definitions") or {}
saved = first("s_update_saved_character_talents") or {}
parser_seed("catalogue", 7, talents or None)
parser_seed("catalogue", 8, dict(talents, **upgrades) or None)
parser_seed("catalogue", 9, dict(talents, **upgrades, **saved) or None)
parser_seed("catalogue", 10, first("s_load_tutorial_characters"))

parser_seed("inventory", 0, first("s_update_character_inventory"))
parser_seed("inventory", 1, first("s_update_shared_inventory"))
parser_seed("inventory", 2, first("s_update_character_inventory_max_capacity"))
parser_seed("inventory", 3, first("s_update_character_village_buildings"))
parser_seed("inventory", 4, first("s_add_item_to_inventory", "character_item"))
parser_seed("inventory", 5, first("s_update_item_enhance_info", "item_enhance_info"))
parser_seed("inventory", 6, first("s_update_item_fusion_info", "fusion_info"))

# Chest contents: every pool list under a "chest_contents" key.
def chest_lists(value, out):
    if isinstance(value, dict):
        if isinstance(value.get("chest_contents"), list):
            out.append(value["chest_contents"])
        for v in value.values():
            chest_lists(v, out)
    elif isinstance(value, list):
        for v in value:
            chest_lists(v, out)


chests = []
for _, doc in docs:
    chest_lists(doc, chests)
for contents in chests[:PER_NAME]:
    add("chest_content", dump(shortened(contents)))
add("chest_content", dump([{"num_access": 2147483647, "items": [{"item_id": 3, "number": 1}]},
                          {"num_access": 1, "items": []}]))
add("chest_content", dump([{"num_access": 1, "items": [{"item_id": "3", "number": 1.5}]}]))

# Character maps: anything holding a "character" map.
def characters(value, out):
    if isinstance(value, dict):
        if isinstance(value.get("character"), dict):
            out.append(value)
        for v in value.values():
            characters(v, out)
    elif isinstance(value, list):
        for v in value:
            characters(v, out)


found = []
for _, doc in docs:
    characters(doc, found)
for n, character in enumerate(found[:12]):
    parser_seed("character", n % 2, character)
    parser_seed("character", (n + 1) % 2, character)

# Fight data: the message map {"data": {"player", "enemy", "common"}}.
def fights(value, out):
    if isinstance(value, dict):
        if all(isinstance(value.get(k), dict) for k in ("player", "enemy", "common")):
            out.append({"data": value})
        if isinstance(value.get("data"), dict) and "player" in value["data"]:
            out.append({"data": value["data"]})
        for v in value.values():
            fights(v, out)
    elif isinstance(value, list):
        for v in value:
            fights(v, out)


found = []
for _, doc in docs:
    fights(doc, found)
for fight in found:
    add("combat_data", dump(shortened(fight)))

# The wire.
open_packet = '0{"sid":"aB3x","upgrades":["websocket"],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000}'
socketio = [
    "0", '0{"sid":"s1"}', '0/core,{"sid":"s1"}', "1", "1/core,",
    '2["subcommands_pack",{"seq":2,"subcommands":[{"command":"s_ok"}]}]',
    '2/core,17["ack_sent_from_server",{"last_ack":3}]',
    '2["s_login",{"seq":1,"reset":1}]', '31[{"ok":true}]', '3/core,5["done"]',
    '4{"message":"Not authorized"}', '4"refused"',
    '51-["upload",{"_placeholder":true,"num":0}]',
    '62-/core,3[{"_placeholder":true,"num":1},{"_placeholder":true,"num":0}]',
    '2[7,"x"]',
]
for text in socketio:
    add("socketio_packet", text)
engineio = [open_packet, "1", "2", "3", "2probe", "3probe", "5", "6", "bAQID/w==", "b"]
engineio += ["4" + text for text in socketio[:8]]
for text in engineio:
    add("engineio_packet", text)
add("engineio_payload", "\x1e".join(engineio))
add("engineio_payload", "\x1e".join(["4" + t for t in socketio]))
add("engineio_payload", "2\x1e3probe\x1ebAQID")
add("engineio_payload", open_packet)

# JSON text in the forms the reader takes itself and those it leaves to the
# library: escapes, multi-byte text, number edges, repeated keys, errors.
json_texts = [
    '{"a":[1,-2,3.5,1e2,true,false,null],"b":{"c":"d"}}',
    '"\\n\\t\\"\\u00e9\\ud83d\\ude00 plain text"',
    '"\u00e9\u20ac\U0001f600"',
    '[18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]',
    '[0,-0,-0.0,1e400,1e-400,01,1.,.5]',
    '{"k":1,"k":2}',
    '[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]',
    ' \t\r\n{ "x" : [ ] , "y" : { } } ',
    '\ufeff{}',
    '[1,]',
    '"\\ud800"',
]
for text in json_texts:
    add("json_reader", text)
add("json_reader", b'"\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80"')
for path in sorted(FIXTURES)[:PER_NAME]:
    with open(path, "rb") as f:
        add("json_reader", f.read())

# Stored files.
receipts = [
    "korvane-pending-receipts 1\n0\n",
    "korvane-pending-receipts 1\n2\nGPA.3312-5567-0912-44410\norder-991\n",
    "korvane-pending-receipts 1\n1\n{\"Store\":\"GooglePlay\",\"Payload\":\"a\\\\b\\nc\\r\"}\n",
    "",
]
for text in receipts:
    add("pending_receipts", text)
values = {
    "is_tutorial_done": {"type": "int", "value": 1},
    "game_language": {"type": "int", "value": 2},
    "music_volume": {"type": "float", "value": 0.5},
    "user_email": {"type": "string", "value": "someone@example.com"},
    "user_id": {"type": "string", "value": "plain-legacy-id"},
    "last_combat_mode": {"type": "int", "value": 3},
    "tip_id_number": {"type": "int", "value": 30},
    "auto_combat_sequence_equippable_item_summary": {"type": "string", "value": "a,b,,c"},
}
add("settings_store", dump({"format": "korvane-prefs", "version": 1, "values": values}))
add("settings_store", dump({"format": "korvane-prefs", "version": 1, "values": {}}))
add("settings_store", "{\"format\":\"korvane-prefs\"")
for path in sorted(glob.glob(os.path.join(ROOT, "assets/Singletons/FacialAnimationDatabase.json"))):
    add("facial_animations", open(path, "rb").read())
add("facial_animations", dump({"m_blendTime": "x", "m_animations": [
    {"m_id": 7, "m_type": "HURT", "m_probability": 5, "m_morphs": {"a": 1}, "m_events": 3},
    {"m_id": "a", "m_type": "IDLE", "m_probability": -4,
     "m_morphs": [{"m_morphType": "FROWN", "m_morphCurve": [[0, 1], [1]]}],
     "m_events": [{"m_soundType": "LAUGH", "m_timeValue": "0.5"}]}]}))
for path in sorted(glob.glob(os.path.join(ROOT, "assets/AI/*.json"))):
    add("ai_values", open(path, "rb").read())
add("ai_values", dump({"minAggressivity": {"maxAttacksInCombo": 9, "forwardMovementSpeed": [-1, 2]},
                       "maxParry": {"probabilityOfCover": 1.5}, "maxIntelligence": []}))
# Quest maps: the local server's offers as a slot list, one offer with its
# slot, and a running quest; the selector picks the keys and the membership.
quest_slots = json.load(open(os.path.join(ROOT, "tools/game-server/fixtures/quests.json")))["slots"]
quest_offers = [dict(slot[0], seconds_to_end_date=slot[0]["offer_seconds"]) for slot in quest_slots]
parser_seed("quest_data", 0, quest_offers)
parser_seed("quest_data", 1, dict(quest_offers[1], slot=1))
parser_seed("quest_data", 5, dict(quest_offers[0], slot=0, num_ads_viewed=2, time_ratio=0))
for path in sorted(glob.glob(os.path.join(ROOT, "assets/Localization/*.txt"))):
    add("localization", open(path, "rb").read())
add("localization", "#a=one\n#b=\"two \"\"quoted\"\"\"=x\n\xef\xbb\xbf#c={%} coins\n#c_S={%} coin\n")

shutil.rmtree(SEEDS, ignore_errors=True)
for target, files in sorted(seeds.items()):
    os.makedirs(os.path.join(SEEDS, target))
    for name, data in sorted(files.items()):
        with open(os.path.join(SEEDS, target, name), "wb") as out:
            out.write(data)
    print(f"{target}: {len(files)} seeds")

# The dictionary: subcommand names and keys as they appear in JSON text, and
# the wire's own tokens.
tokens = set()
for word in set(NAMES) | keys:
    if 0 < len(word) <= 64 and all(32 <= ord(c) < 127 for c in word):
        tokens.add(json.dumps(word))
tokens |= {'"True"', '"False"', '"-1"', "null", "true", "false", "1e309", "-2147483649",
           "2147483648", '"NaN"', '"_placeholder"', '"num"', "korvane-pending-receipts 1",
           '"korvane-prefs"', '"int"', '"float"', '"string"', "\x1e", "{%}", "<br>", "\\n"}
with open(DICT, "w") as out:
    out.write("# Subcommand names, keys and wire tokens (written by fuzz/make-seeds.py).\n")
    for token in sorted(tokens):
        escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02x" % ord(c)
                          for c in token)
        out.write(f'"{escaped}"\n')
print(f"dictionary: {len(tokens)} tokens")
