#!/usr/bin/env python3
"""Writes the catalogue names of the ten language files in assets/Localization/.

The server's catalogues name their entries by id; the client shows the text of a key
made from the id. This script owns those keys and nothing else:

  #item_name_<id>            every item definition of the local server's initial data:
                             set and piece ("Iron helmet"), a numbered hair or beard,
                             a piece of a rarity for the chests' placeholders
  #talent_name_<id>          every talent definition
  #talent_requirement_<req>  every upgrade requirement: "none", or an upgrade's talent
                             and level
  #npc_<name>                the opponents the server names ("npc_0", "npc_tower")

Every other text of the files is written by hand. Item and opponent names are proper
names; the words around them are in each language.

Deterministic: the same inputs give byte-identical files.
  gen.py           write the files
  gen.py --check   exit 1, listing the keys that differ, unless the files are current
"""

import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEXTS = ROOT / "assets" / "Localization"
FIXTURES = ROOT / "tools" / "game-server" / "fixtures"
SERVER = ROOT / "tools" / "game-server" / "src"

LANGUAGES = ["english", "spanish", "french", "german", "italian", "portuguese", "chinese",
             "russian", "japanese", "korean"]
OWNED = ("#item_name_", "#talent_name_", "#talent_requirement_", "#npc_")

# Pieces by the first word of a definition's resource name.
PIECES = {
    "helmet": ["helmet", "Casco", "Casque", "Helm", "Elmo", "Elmo", "头盔", "Шлем", "兜", "투구"],
    "chest": ["armour", "Armadura", "Armure", "Rüstung", "Armatura", "Armadura", "胸甲", "Доспех",
              "鎧", "갑옷"],
    "gloves": ["gloves", "Guantes", "Gants", "Handschuhe", "Guanti", "Luvas", "手套", "Перчатки",
               "籠手", "장갑"],
    "legs": ["greaves", "Grebas", "Jambières", "Beinschienen", "Schinieri", "Grevas", "护腿",
             "Поножи", "すね当て", "각반"],
    "shield": ["shield", "Escudo", "Bouclier", "Schild", "Scudo", "Escudo", "盾牌", "Щит", "盾",
               "방패"],
    "dagger": ["dagger", "Daga", "Dague", "Dolch", "Pugnale", "Adaga", "匕首", "Кинжал", "短剣",
               "단검"],
    "sword": ["sword", "Espada", "Épée", "Schwert", "Spada", "Espada", "长剑", "Меч", "剣", "검"],
    "greataxe": ["greataxe", "Gran hacha", "Grande hache", "Großaxt", "Grande ascia",
                 "Grande machado", "巨斧", "Секира", "大斧", "대도끼"],
    "mace": ["mace", "Maza", "Masse", "Streitkolben", "Mazza", "Maça", "钉锤", "Булава", "メイス",
             "철퇴"],
    "warhammer": ["warhammer", "Martillo de guerra", "Marteau de guerre", "Kriegshammer",
                  "Martello da guerra", "Martelo de guerra", "战锤", "Боевой молот", "戦槌",
                  "전쟁 망치"],
}
# Sets by the second word, and how each language puts set and piece together.
SETS = {
    "iron": ["Iron", "de hierro", "de fer", "aus Eisen", "di ferro", "de ferro", "铁", "из железа",
             "鉄", "강철"],
    "ash": ["Ashen", "de ceniza", "de cendre", "der Asche", "di cenere", "de cinzas", "灰烬",
            "из пепла", "灰", "잿빛"],
    "raven": ["Raven", "del cuervo", "du corbeau", "des Raben", "del corvo", "do corvo", "渡鸦",
              "ворона", "大鴉", "까마귀"],
}
SET_PATTERNS = ["{set} {piece}", "{piece} {set}", "{piece} {set}", "{piece} {set}",
                "{piece} {set}", "{piece} {set}", "{set}{piece}", "{piece} {set}", "{set}の{piece}",
                "{set} {piece}"]
NUMBERED = {
    "hair": ["Hairstyle", "Peinado", "Coiffure", "Frisur", "Acconciatura", "Penteado", "发型",
             "Причёска", "髪型", "머리 모양"],
    "beard": ["Beard", "Barba", "Barbe", "Bart", "Barba", "Barba", "胡须", "Борода", "ひげ",
              "수염"],
}
# A piece of a rarity ("Helmet (Rare)"), from the files' own type and rarity texts.
RARITY_PATTERN = "{type} ({rarity})"
TYPES = ["HELMET", "CHEST", "GLOVES", "LEGS", "SHIELD", "DAGGER", "LIGHT_SWORD", "LIGHT_MACE",
         "LIGHT_AXE", "HEAVY_SWORD", "HEAVY_MACE", "HEAVY_AXE", "LIGHT_HAMMER", "HEAVY_HAMMER",
         "BEARD", "HAIR", "EMPTY", "EMPTY_HELMET", "EMPTY_CHEST", "EMPTY_LEGS", "EMPTY_GLOVES"]
RARITIES = ["COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "RUNIC"]

TALENTS = {
    1: ["Shield Wall", "Muro de escudos", "Mur de boucliers", "Schildwall", "Muro di scudi",
        "Muralha de escudos", "盾墙", "Стена щитов", "盾の壁", "방패벽"],
    2: ["Holy Strike", "Golpe sagrado", "Frappe sacrée", "Heiliger Schlag", "Colpo sacro",
        "Golpe sagrado", "神圣打击", "Святой удар", "聖なる一撃", "신성한 일격"],
    3: ["Iron Will", "Voluntad de hierro", "Volonté de fer", "Eiserner Wille", "Volontà di ferro",
        "Vontade de ferro", "钢铁意志", "Железная воля", "鉄の意志", "강철 의지"],
    4: ["Guardian's Oath", "Juramento del guardián", "Serment du gardien", "Eid des Wächters",
        "Giuramento del guardiano", "Juramento do guardião", "守护者誓言", "Клятва стража",
        "守護者の誓い", "수호자의 맹세"],
    5: ["Crushing Blow", "Golpe aplastante", "Coup écrasant", "Vernichtender Schlag",
        "Colpo devastante", "Golpe esmagador", "粉碎打击", "Сокрушительный удар", "粉砕の一撃",
        "분쇄의 일격"],
    6: ["Last Stand", "Última defensa", "Dernier rempart", "Letztes Gefecht", "Ultima difesa",
        "Última resistência", "背水一战", "Последний рубеж", "最後の砦", "최후의 저항"],
    101: ["Battle Cry", "Grito de guerra", "Cri de guerre", "Kampfschrei", "Grido di battaglia",
          "Grito de guerra", "战吼", "Боевой клич", "雄叫び", "전투의 함성"],
    102: ["Cleave", "Tajo", "Fendoir", "Spalten", "Fendente", "Talho", "顺劈", "Рассечение",
          "薙ぎ払い", "베어 가르기"],
    103: ["Berserk", "Furia", "Berserk", "Berserker", "Furia", "Fúria", "狂暴", "Берсерк", "狂戦士",
          "광전사"],
    104: ["Bloodlust", "Sed de sangre", "Soif de sang", "Blutrausch", "Sete di sangue",
          "Sede de sangue", "嗜血", "Жажда крови", "血の渇き", "피의 갈망"],
    105: ["Earthshaker", "Sacudetierras", "Ébranleur", "Erderschütterer", "Scuotiterra",
          "Abalo sísmico", "撼地", "Сотрясатель земли", "地揺らし", "대지 진동"],
    106: ["Warlord", "Señor de la guerra", "Seigneur de guerre", "Kriegsherr", "Signore della guerra",
          "Senhor da guerra", "军阀", "Полководец", "武将", "전쟁 군주"],
    201: ["Shadow Step", "Paso sombrío", "Pas de l'ombre", "Schattenschritt", "Passo d'ombra",
          "Passo sombrio", "暗影步", "Шаг тени", "影歩き", "그림자 걸음"],
    202: ["Poisoned Blade", "Hoja envenenada", "Lame empoisonnée", "Giftklinge",
          "Lama avvelenata", "Lâmina envenenada", "淬毒之刃", "Отравленный клинок", "毒の刃",
          "독칼날"],
    203: ["Ambush", "Emboscada", "Embuscade", "Hinterhalt", "Imboscata", "Emboscada", "伏击",
          "Засада", "待ち伏せ", "매복"],
    204: ["Smoke Veil", "Velo de humo", "Voile de fumée", "Rauchschleier", "Velo di fumo",
          "Véu de fumaça", "烟幕", "Дымовая завеса", "煙幕", "연막"],
    205: ["Deadly Focus", "Concentración letal", "Concentration mortelle", "Tödlicher Fokus",
          "Concentrazione letale", "Foco mortal", "致命专注", "Смертельная сосредоточенность",
          "必殺の集中", "치명적 집중"],
    206: ["Death Mark", "Marca de muerte", "Marque de mort", "Todesmal", "Marchio di morte",
          "Marca da morte", "死亡印记", "Метка смерти", "死の刻印", "죽음의 표식"],
}
REQUIREMENT_NONE = ["None", "Ninguno", "Aucun", "Keine", "Nessuno", "Nenhum", "无", "Нет", "なし",
                    "없음"]
REQUIREMENT_PATTERNS = ["{talent}, level {level}", "{talent}, nivel {level}",
                        "{talent}, niveau {level}", "{talent}, Stufe {level}",
                        "{talent}, livello {level}", "{talent}, nível {level}",
                        "{talent} {level}级", "{talent}, уровень {level}",
                        "{talent} レベル{level}", "{talent} 레벨 {level}"]

# The campaign's opponents keep their proper names in every language; the two the
# server names by their role are translated.
NPC_NAMES = ["Garrik", "Brannoc", "Edda", "Tolvar", "Morwen", "Hask", "Ulric", "Seren",
             "Dagny", "Korv", "Ysolde", "Bertram", "Rusk", "Alvar", "Innes", "Maelis",
             "Orm", "Tessa", "Valdric", "Hroth", "Nimue", "Castor", "Greta", "Draven"]
NPC_ROLES = {
    "npc_tower": ["Tower Guardian", "Guardián de la torre", "Gardien de la tour", "Turmwächter",
                  "Guardiano della torre", "Guardião da torre", "高塔守卫", "Страж башни",
                  "塔の守護者", "탑의 수호자"],
    "npc_tutorial": ["Training Master", "Maestro de armas", "Maître d'armes", "Waffenmeister",
                     "Maestro d'armi", "Mestre de armas", "训练教官", "Мастер боя", "訓練教官",
                     "훈련 교관"],
}


def initial_data(command):
    packs = json.loads((FIXTURES / "initial_data.json").read_text(encoding="utf-8"))["packs"]
    for pack in packs:
        for subcommand in pack:
            if subcommand.get("command") == command:
                return subcommand
    sys.exit(f"gen.py: no {command} in the initial data")


def npc_names():
    """The opponents' names the server sends: campaign nodes, NPC characters and its own."""
    names = set()

    def walk(node):
        if isinstance(node, dict):
            if node.get("is_npc") is True and isinstance(node.get("character_name"), str):
                names.add(node["character_name"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for path in sorted(FIXTURES.glob("*.json")):
        walk(json.loads(path.read_text(encoding="utf-8")))
    for node in initial_data("s_update_campaign_database")["campaign_database"]["node_data"]:
        names.add(node["character_name"])
    for path in sorted(SERVER.rglob("*.js")):
        names.update(re.findall(r"character_name:\s*'([A-Za-z][A-Za-z0-9_]*)'",
                                path.read_text(encoding="utf-8")))
    return sorted(n for n in names if not n.startswith("$"))


def read_texts(language):
    texts = {}
    for line in (TEXTS / f"{language}.txt").read_text(encoding="utf-8").split("\n"):
        if "=" in line:
            key, text = line.split("=", 1)
            texts.setdefault(key.strip(), text.strip())
    return texts


def item_name(definition, i, texts):
    words = definition["resource_name"].split("_")
    kind = definition["type"]
    if words[0] in PIECES and len(words) > 1 and words[1] in SETS:
        piece = PIECES[words[0]][i]
        return SET_PATTERNS[i].format(set=SETS[words[1]][i], piece=piece)
    if words[0] in NUMBERED:
        return f"{NUMBERED[words[0]][i]} {int(words[1])}"
    type_text = texts[f"#item_type_{TYPES.index(kind)}"]
    if words[0] == "empty" and kind not in ("EMPTY",):
        rarity = texts[f"#rarity_{RARITIES.index(definition['rarity']) + 1}"]
        return RARITY_PATTERN.format(type=type_text, rarity=rarity)
    return type_text


def entries(i, texts):
    out = {}
    for definition in initial_data("s_update_items_definition")["items_definition"]:
        out[f"#item_name_{definition['excel_id']}"] = item_name(definition, i, texts)
    for talent in initial_data("s_update_talent_definitions")["talent_definitions"]:
        out[f"#talent_name_{talent['excel_id']}"] = TALENTS[talent["excel_id"]][i]
    upgrades = {u["_id"]: u for u in
                initial_data("s_update_talent_upgrade_definitions")["talent_upgrade_definitions"]}
    for upgrade in upgrades.values():
        requirement = upgrade["requirement"]
        if requirement == "none":
            text = REQUIREMENT_NONE[i]
        else:
            needed = upgrades[requirement]
            text = REQUIREMENT_PATTERNS[i].format(
                talent=TALENTS[needed["talent_definition_excel_id"]][i], level=needed["upgrade"])
        out[f"#talent_requirement_{requirement}"] = text
    numbered = iter(NPC_NAMES)
    for name in npc_names():
        if name in NPC_ROLES:
            out[f"#{name}"] = NPC_ROLES[name][i]
        elif re.fullmatch(r"npc_\d+", name):
            out[f"#{name}"] = NPC_NAMES[int(name[4:]) % len(NPC_NAMES)]
        else:
            out[f"#{name}"] = next(numbered)
    return out


def rewrite(language, i):
    """The file with its owned keys rewritten where they stand and new ones appended."""
    path = TEXTS / f"{language}.txt"
    generated = entries(i, read_texts(language))
    out, written = [], set()
    for line in path.read_text(encoding="utf-8").split("\n"):
        key = line.split("=", 1)[0].strip()
        if not key.startswith(OWNED):
            out.append(line)
        elif key in generated and key not in written:
            out.append(f"{key}={generated[key]}")
            written.add(key)
    out += [f"{key}={text}" for key, text in sorted(generated.items()) if key not in written]
    return path, "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for i, language in enumerate(LANGUAGES):
        path, text = rewrite(language, i)
        if path.read_text(encoding="utf-8") != text:
            stale.append(path.name)
            if not args.check:
                path.write_text(text, encoding="utf-8")
    if args.check and stale:
        print("gen.py: not current: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
