#!/usr/bin/env python3
"""Grows assets/catalogue.json: the server edition's main levels after the hand-made ones, and the
second and third level of every country set, with invented names and varied logo designs.

    tools/content/grow_catalogue.py [--looks BUILD] [assets/catalogue.json]

Deterministic: the same script gives the same catalogue. It replaces what it made before (main
levels from GENERATED_FROM, country levels past the first) and leaves the hand-made entries alone.
Names follow the difficulty curve of the catalogue ("curve"); names the well-known-mark lists of
the content tool refuse are drawn again, and zintora-content checks everything once more.

A generated question may carry "look": a number that draws its design again. With --looks BUILD
(a build folder whose logo-report/ is current) the later logo of every pair that looks too alike
gets the next number; run the build and this again until the content tool passes.
"""
import colorsys
import json
import random
import re
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GENERATED_FROM = 15      # first generated main levelNum
LAST_LEVEL = 62          # last main levelNum
QUESTIONS_PER_LEVEL = 12
RARE = set("JKQVWXZ")

LATIN_FONTS = ["sans", "sans-bold", "sans-italic", "sans-bolditalic", "display", "display-bold", "display-italic",
               "display-bolditalic", "serif", "serif-bold", "serif-italic", "serif-bolditalic", "serifdisplay",
               "serifdisplay-bold", "serifdisplay-italic", "serifdisplay-bolditalic", "mono-bold"]
CJK_FONTS = ["cjk", "cjk-bold", "cjk-serif", "cjk-serif-bold"]
MARKS = ["circle", "square", "hexagon", "shield", "diamond", "blob", "speech", "ring", "burst", "leaf", "drop", "flame",
         "bolt", "star", "sun", "mountain", "wave", "heart", "crown", "cloud", "planet", "spark", "petals", "rings",
         "chevrons", "arrow", "cup", "gear", "pin", "moon", "cube", "bars", "pinwheel", "paw", "tri", "dots", "swirl",
         "infinity", "globe", "cherry", "house", "book", "bubbles", "fish", "knot"]
LAYOUTS = ["stacked", "inline", "badge", "wordmark", "tile", "emblem"]
CASES = ["upper", "lower", "title"]

# Themes of the main levels: syllables that open a name, endings that close it, marks that suit.
THEMES = {
    "food": (["crum", "nib", "mun", "sav", "tof", "pud", "bis", "gra", "lem", "oat", "pep", "sal", "hon", "cin", "mal"],
             ["bit", "let", "oni", "ella", "crust", "ber", "ollo", "ino", "muff", "ery", "ade", "ito"],
             ["cup", "cherry", "leaf", "flame", "drop", "heart", "sun", "dots"]),
    "travel": (["rov", "tre", "vo", "wan", "sky", "mil", "por", "glid", "nav", "sol", "jet", "cara"],
               ["via", "ora", "trek", "port", "aro", "ley", "onda", "away", "isle", "ventur", "ista", "go"],
               ["pin", "globe", "planet", "mountain", "wave", "arrow", "cloud", "sun"]),
    "games": (["pix", "zap", "blip", "dun", "quest", "roll", "ti", "bo", "klo", "gam", "ple", "wiz"],
              ["ado", "ix", "oid", "arena", "loop", "bit", "ozo", "ock", "umble", "ette", "ingo", "apop"],
              ["cube", "star", "bolt", "spark", "dots", "pinwheel", "diamond", "chevrons"]),
    "fashion": (["vel", "lus", "sil", "tex", "mod", "bel", "cou", "fil", "ros", "lin", "sat", "pli"],
                ["elle", "ique", "ora", "ette", "ana", "ine", "vera", "ello", "issa", "aine", "oir", "ina"],
                ["crown", "diamond", "petals", "knot", "ring", "heart", "moon", "swirl"]),
    "tech": (["byt", "sync", "neo", "flux", "cir", "dat", "mega", "lum", "volt", "orb", "cod", "nex"],
             ["tron", "ix", "ly", "ware", "ora", "io", "node", "byte", "onic", "ify", "ex", "ium"],
             ["gear", "bolt", "cube", "bars", "infinity", "planet", "chevrons", "hexagon"]),
    "sport": (["spri", "kick", "ral", "tur", "vim", "dash", "pol", "ath", "hur", "strid", "gol", "fle"],
              ["ex", "ion", "ora", "stride", "dash", "ix", "ado", "ster", "onic", "ero", "ball", "pace"],
              ["arrow", "bolt", "shield", "flame", "star", "chevrons", "ring", "tri"]),
    "music": (["mel", "har", "rhy", "son", "tem", "chor", "jiv", "lyr", "bal", "ton", "drum", "vio"],
              ["ody", "ola", "etto", "ique", "beat", "ora", "ando", "tune", "ino", "uba", "ella", "ix"],
              ["wave", "swirl", "rings", "speech", "bars", "spark", "infinity", "circle"]),
    "home": (["cos", "nest", "hea", "lan", "fur", "tid", "quil", "dor", "ham", "pil", "bro", "ker"],
             ["nook", "ery", "wick", "ora", "hearth", "ello", "home", "ish", "ette", "aby", "sy", "ton"],
             ["house", "leaf", "cup", "moon", "square", "knot", "heart", "book"]),
    "pets": (["paw", "pur", "wag", "fet", "kit", "pup", "whis", "bark", "nib", "fur", "tab", "mos"],
             ["kin", "ly", "oo", "ster", "ette", "ums", "ble", "paws", "ito", "ers", "y", "bo"],
             ["paw", "fish", "heart", "bubbles", "house", "leaf", "star", "blob"]),
    "garden": (["blo", "fer", "mos", "ros", "thy", "sage", "ivy", "tul", "pet", "lil", "ver", "bram"],
               ["som", "ora", "bloom", "ella", "ley", "root", "ina", "grove", "ette", "mint", "bud", "elle"],
               ["leaf", "petals", "sun", "drop", "mountain", "cloud", "pinwheel", "wave"]),
    "toys": (["bim", "tod", "wob", "jum", "tid", "pog", "gig", "dib", "bop", "zin", "nob", "fid"],
             ["bly", "dle", "ble", "bo", "ix", "pop", "oo", "ette", "kin", "ly", "umps", "aloo"],
             ["star", "blob", "dots", "pinwheel", "bubbles", "cube", "heart", "spark"]),
    "books": (["lit", "pag", "scri", "fol", "ink", "tal", "ver", "lex", "nov", "quil", "lor", "epi"],
              ["ora", "ix", "ary", "ella", "ex", "io", "ando", "ette", "ium", "ley", "ique", "ist"],
              ["book", "moon", "star", "speech", "knot", "crown", "swirl", "circle"]),
}
WORDS = {  # second words for names of two words
    "food": ["BITES", "KITCHEN", "BAKERY", "PANTRY", "JAMS", "SNACKS"],
    "travel": ["TOURS", "LINES", "TRAILS", "VOYAGES", "WAYS", "HOSTELS"],
    "games": ["ARCADE", "PLAY", "QUEST", "STUDIO", "DICE", "CARDS"],
    "fashion": ["ATELIER", "WEAR", "BOUTIQUE", "THREADS", "STYLE", "KNITS"],
    "tech": ["LABS", "SYSTEMS", "CLOUD", "DEVICES", "NETWORKS", "WORKS"],
    "sport": ["ATHLETIC", "GEAR", "CLUB", "RUNNERS", "LEAGUE", "FIT"],
    "music": ["RECORDS", "SOUND", "STRINGS", "RADIO", "BAND", "AUDIO"],
    "home": ["HOME", "LIVING", "LINENS", "LAMPS", "DECOR", "TILES"],
    "pets": ["PETS", "TREATS", "KENNEL", "PAWS", "GROOMING", "FEEDS"],
    "garden": ["GARDENS", "SEEDS", "FLOWERS", "GROWERS", "ORCHARD", "NURSERY"],
    "toys": ["TOYS", "BLOCKS", "PUZZLES", "PLAYTHINGS", "KITES", "MARBLES"],
    "books": ["BOOKS", "PRESS", "STORIES", "PAGES", "LIBRARY", "QUILLS"],
}

# Country sets: syllables of the country's language and the letters of its keyboard; the
# two new levels' titles in twelve languages.
COUNTRY_SOUNDS = {
    "WW": ("en", ["ka", "lu", "mbo", "zo", "ri", "tan", "ya", "no", "shi", "ba", "ko", "mi", "ra", "do", "su"], ["ra", "ni", "ko", "la", "bo", "ya"]),
    "FR": ("fr", ["bou", "cro", "pé", "la", "mon", "gri", "tar", "fro", "é", "mi", "cha", "bri", "vo", "pli", "sa"],
           ["lette", "ette", "eau", "ier", "ère", "elle", "çon", "ot", "in", "é"]),
    "DE": ("de", ["knus", "wür", "brö", "schn", "pum", "zwi", "blü", "hei", "mü", "tra", "flö", "wol", "ber", "stu"],
           ["li", "chen", "hof", "werk", "haus", "mann", "ling", "el", "ix", "ke"]),
    "ES": ("es", ["chis", "so", "ma", "pi", "ñe", "ca", "lu", "to", "ri", "gue", "bo", "fue", "ja", "mo"],
           ["ón", "ito", "ía", "ero", "illo", "ña", "ado", "ín", "ola", "ero"]),
    "IT": ("it", ["ge", "pa", "buo", "zin", "caf", "lu", "cio", "mo", "tor", "ve", "fio", "ric", "bel", "pi"],
           ["ino", "etto", "ella", "ù", "à", "è", "one", "ini", "otto", "ata"]),
    "BR": ("pt", ["tu", "ja", "ca", "sam", "bo", "pi", "ma", "ce", "lu", "fa", "gua", "ri", "ta", "xa"],
           ["ão", "inho", "ê", "ário", "ita", "ção", "ú", "ola", "ito", "á"]),
    "PL": ("pl", ["kró", "pie", "śli", "ła", "żu", "gro", "mi", "bie", "czy", "szu", "dzi", "wro", "pa", "ko"],
           ["ek", "owo", "ka", "ik", "uś", "eł", "ąż", "ń", "ski", "ęk"]),
    "JP": ("jp", ["モフ", "ソラ", "ふわ", "ユメ", "ニコ", "ぽか", "キラ", "さく", "ミル", "こな", "ハル", "もち", "ラク", "ひな"],
           ["タン", "マル", "りん", "ノキ", "ポン", "ほし", "ロン", "みつ", "ネコ", "はな"]),
    "MX": ("es", ["ta", "chi", "nopa", "fres", "ma", "pa", "to", "gua", "ji", "ca", "lo", "mez", "ra"],
           ["lindo", "ín", "ito", "ón", "ote", "uca", "ía", "ero", "illa", "ado"]),
    "GB": ("en", ["crum", "bis", "tea", "blim", "chip", "mar", "scon", "pud", "kip", "wim", "dod", "fen", "har", "lud"],
           ["worth", "thorpe", "ington", "by", "wick", "ley", "shire", "ham", "ford", "ton"]),
}
COUNTRY_TITLES = [
    {"en": "LOCAL FAVOURITES", "fr": "FAVORIS DU COIN", "de": "LIEBLINGE VON HIER", "es": "FAVORITOS LOCALES",
     "pt": "FAVORITOS LOCAIS", "ru": "МЕСТНЫЕ ЛЮБИМЦЫ", "pl": "LOKALNI ULUBIEŃCY", "it": "PREFERITI LOCALI",
     "he": "מועדפים מקומיים", "ar": "المفضلة المحلية", "ja": "地元の人気者", "id": "FAVORIT LOKAL"},
    {"en": "CITY STREETS", "fr": "RUES DE LA VILLE", "de": "STRASSEN DER STADT", "es": "CALLES DE LA CIUDAD",
     "pt": "RUAS DA CIDADE", "ru": "ГОРОДСКИЕ УЛИЦЫ", "pl": "ULICE MIASTA", "it": "VIE DELLA CITTÀ",
     "he": "רחובות העיר", "ar": "شوارع المدينة", "ja": "街角めぐり", "id": "JALAN KOTA"},
]
TITLE_LANGUAGE = {"WW": "en", "FR": "fr", "DE": "de", "ES": "es", "IT": "it", "BR": "pt", "PL": "pl", "JP": "ja",
                  "MX": "es", "GB": "en"}
KEYBOARDS = {
    "en": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "fr": "ABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÇ", "de": "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ",
    "es": "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÜÑ", "pt": "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚ",
    "pl": "ABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ", "it": "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙ",
    "jp": "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
          "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン",
}
SYMBOLS = set("'- |.\"`")


def fnv(text):
    h = 0xCBF29CE484222325
    for b in text.encode():
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def hash_list(name):
    text = (ROOT / "tools" / "content" / name).read_text()
    return {int(x, 16) for x in re.findall(r"0x([0-9a-f]{16})ull", text)}


MARK_HASHES, NEAR_HASHES = hash_list("WellKnownMarks.inc"), hash_list("WellKnownNearMarks.inc")


def fold(name):  # as FoldName of the tool
    out = []
    for ch in name.lower():
        base = {"ł": "l", "đ": "d", "ø": "o"}.get(ch, unicodedata.normalize("NFD", ch)[0])
        if "a" <= base <= "z":
            out.append(base)
        elif ord(ch) >= 0x80 and ch not in SYMBOLS and ch not in "״׳ײ":
            out.append(ch)
    return "".join(out)


def well_known(word):  # as WellKnownMatch of the tool, for one word
    f = fold(word)
    if not f:
        return False
    if fnv(f) in MARK_HASHES:
        return True
    if len(f) < 5:
        return False
    if fnv(f) in NEAR_HASHES:
        return True
    for i in range(len(f)):
        rest = f[:i] + f[i + 1:]
        if fnv(rest) in NEAR_HASHES or (len(f) >= 6 and fnv(rest) in MARK_HASHES):
            return True
    return False


def clean(answer):
    return [c for c in answer if c not in SYMBOLS and c not in "״׳ײ"]


def slug(answer, qid):
    s = "".join(c for c in unicodedata.normalize("NFD", answer.lower()) if "a" <= c <= "z" or c == " ").strip()
    s = re.sub(" +", "_", s)
    return (s if s and len(s) == len(s.encode()) else f"brand_{qid}") + ".png"


class Designer:
    """Logo designs that no question of a level, and no two questions anywhere, share whole."""

    def __init__(self, rng, used_palettes):
        self.rng = rng
        self.used = set(used_palettes)

    def palette(self):
        while True:
            h = self.rng.random()
            primary = colorsys.hls_to_rgb(h, self.rng.uniform(0.38, 0.52), self.rng.uniform(0.6, 0.9))
            accent = colorsys.hls_to_rgb((h + self.rng.uniform(0.3, 0.6)) % 1, self.rng.uniform(0.5, 0.62), self.rng.uniform(0.7, 0.95))
            ink = colorsys.hls_to_rgb((h + self.rng.uniform(-0.05, 0.05)) % 1, self.rng.uniform(0.1, 0.2), self.rng.uniform(0.3, 0.7))
            back = (1, 1, 1) if self.rng.random() < 0.4 else colorsys.hls_to_rgb(self.rng.random(), self.rng.uniform(0.93, 0.97), self.rng.uniform(0.4, 0.9))
            colours = ["#%02X%02X%02X" % tuple(round(v * 255) for v in c) for c in (primary, accent, ink, back)]
            if tuple(colours) not in self.used:
                self.used.add(tuple(colours))
                return colours

    def level(self, count, marks_first, fonts, rtl=False):
        marks = list(dict.fromkeys(marks_first + self.rng.sample(MARKS, len(MARKS))))[:count]
        self.rng.shuffle(marks)
        layouts = (LAYOUTS * 3)[:count]
        self.rng.shuffle(layouts)
        designs = []
        for i in range(count):
            layout = layouts[i]
            hide = "crop" if layout in ("inline", "wordmark") and self.rng.random() < 0.5 else "cover"
            designs.append({"layout": layout, "mark": marks[i], "font": self.rng.choice(fonts),
                            "case": "none" if fonts is CJK_FONTS else self.rng.choice(CASES), "hide": hide,
                            "colors": self.palette()})
        return designs


LEVEL_LOOK_DISTANCE, LOOK_DISTANCE = 16, 6  # kLevelLookDistance and kLookDistance of Looks.h, as margins


def look_alikes(catalogue, build):
    """Ids of the later question of every pair of logos that look too alike, by the reports."""
    owner, looks = {}, {}
    for where, levels in [("main", catalogue["levels"])] + [(k["code"], k["levels"]) for k in catalogue["countries"]]:
        for level in levels:
            for q in level["questions"]:
                for image in [q["image"]] + ([q["server"]["image"]] if "server" in q else []):
                    owner[image] = (q["id"], (where, level["id"]))
                    report = build / "logo-report" / (image + ".txt")
                    if report.exists():
                        looks[image] = int(report.read_text().split()[5], 16)
    images = sorted(looks, key=lambda i: owner[i][0])
    redraw = set()
    for i, a in enumerate(images):
        for b in images[i + 1:]:
            if owner[a][0] == owner[b][0]:
                continue
            d = bin(looks[a] ^ looks[b]).count("1")
            if d < LOOK_DISTANCE + 2 or (owner[a][1] == owner[b][1] and d < LEVEL_LOOK_DISTANCE + 4):
                redraw.add(owner[b][0])
    return redraw


def band_of(curve, level_num):
    for band in curve:
        if band["levels"][0] <= level_num <= band["levels"][1]:
            return band
    raise SystemExit(f"levelNum {level_num} lies on no band of the curve")


RARE_PARTS = ["zo", "ka", "vi", "jo", "qui", "zu", "kel", "vex", "jax", "kwi", "zen", "vo", "win", "zip", "kin", "jun",
              "xo", "val", "zar", "kov", "wex", "jaz", "quo", "vik"]
VOWELS = set("AEIOUYÀÁÂÃÄÈÉÊÍÓÔÕÖÙÚÜĄĘ")


def joins_well(parts):
    """Parts that read as one word: no part twice in a row, no vowel meeting a vowel, and no run
    of three consonants where two parts meet."""
    for a, b in zip(parts, parts[1:]):
        if a == b:
            return False
        a, b = a.upper(), b.upper()
        if a[-1] in VOWELS and b[0] in VOWELS:
            return False
        seam = a[-2:] + b[:2]
        if any(all(c not in VOWELS for c in seam[i:i + 3]) for i in range(len(seam) - 2)):
            return False
    return True


def main_name(rng, theme, band, taken):
    starts, ends, _ = THEMES[theme]
    lo, hi = band["nameLength"]
    rare_lo, rare_hi = band["rareLetters"]
    for _ in range(50000):
        middle = [rng.choice(starts + RARE_PARTS) for _ in range(rng.randint(0, 2))]
        first = rng.choice(RARE_PARTS if rare_lo and rng.random() < 0.5 else starts)
        parts = [first] + middle + [rng.choice(ends)]
        if not joins_well(parts):
            continue
        word = "".join(parts).upper()
        name = word
        roll = rng.random()
        if roll < 0.18:
            name = f"{word} {rng.choice(WORDS[theme])}"
        elif roll < 0.24 and len(parts) >= 2:
            name = f"{''.join(parts[:-1])}-{parts[-1]}".upper()
        elif roll < 0.28:
            name = f"{word}'S"
        elif roll < 0.31:
            name = f"{word} CO."
        letters = clean(name)
        rare = sum(c in RARE for c in letters)
        if not lo <= len(letters) <= hi or not rare_lo <= rare <= rare_hi:
            continue
        if re.search(r"(.)\1\1", name) or name in taken or any(well_known(w) for w in [name] + name.split()):
            continue
        taken.add(name)
        return name
    raise SystemExit(f"no {theme} name fits band {band['levels']}")


def country_name(rng, code, taken):
    keyboard, starts, ends = COUNTRY_SOUNDS[code]
    for _ in range(20000):
        parts = [rng.choice(starts)] + [rng.choice(starts) for _ in range(rng.randint(0, 1))] + [rng.choice(ends)]
        if keyboard != "jp" and not joins_well(parts):
            continue
        if len(set(parts)) < len(parts):
            continue
        name = "".join(parts)
        name = name.upper() if keyboard != "jp" else name
        if keyboard not in ("jp",) and rng.random() < 0.15:
            second = [rng.choice(starts), rng.choice(ends)]
            if not joins_well(second):
                continue
            name = f"{name} {''.join(second).upper()}"
        letters = clean(name)
        if not 4 <= len(letters) <= 13 or (keyboard == "jp" and len(letters) > 5):
            continue
        alphabet = KEYBOARDS[keyboard]
        if any(c not in alphabet for c in letters) or re.search(r"(.)\1\1", name) or name in taken:
            continue
        if any(well_known(w) for w in [name] + name.split()):
            continue
        taken.add(name)
        return name, keyboard
    raise SystemExit(f"no name fits the {code} set")


def redesign(design, qid, salt, level_marks, designer):
    rng = random.Random(f"{qid}:{salt}")
    design = dict(design)
    design["mark"] = rng.choice([m for m in MARKS if m not in level_marks])
    design["layout"] = rng.choice(LAYOUTS)
    design["hide"] = design["hide"] if design["layout"] in ("inline", "wordmark") else "cover"
    saved, designer.rng = designer.rng, rng
    design["colors"] = designer.palette()
    designer.rng = saved
    return design


def grow(path, build=None):
    catalogue = json.loads(path.read_text())
    salts = {q["id"]: q["look"] for level in catalogue["levels"] + [l for k in catalogue["countries"] for l in k["levels"]]
             for q in level["questions"] if "look" in q}
    if build:
        for qid in look_alikes(catalogue, build):
            salts[qid] = salts.get(qid, 0) + 1
    rng = random.Random(20270104)
    curve = catalogue["curve"]
    catalogue["levels"] = [l for l in catalogue["levels"] if l.get("isVIP") or l["levelNum"] < GENERATED_FROM]
    for country in catalogue["countries"]:
        country["levels"] = country["levels"][:1]
    taken, palettes = set(), set()
    for level in catalogue["levels"] + [l for k in catalogue["countries"] for l in k["levels"]]:
        for q in level["questions"]:
            taken.add(q["answer"])
            palettes.add(tuple(q["logo"]["colors"]))
            if "server" in q:
                taken.add(q["server"]["answer"])
    designer = Designer(rng, palettes)
    themes = list(THEMES)
    for num in range(GENERATED_FROM, LAST_LEVEL + 1):
        theme = themes[(num - GENERATED_FROM) % len(themes)]
        band = band_of(curve, num)
        level = {"id": 200 + num, "levelNum": num, "topicId": 1, "order": num * 10, "isVIP": False, "isSpecialLevel": False,
                 "serverOnly": True, "theme": theme, "questions": []}
        for k, design in enumerate(designer.level(QUESTIONS_PER_LEVEL, THEMES[theme][2], LATIN_FONTS), start=1):
            qid = 100000 + num * 100 + k
            answer = main_name(rng, theme, band, taken)
            level["questions"].append(question(qid, answer, "en", design, salts, designer, level))
        catalogue["levels"].append(level)
    for index, country in enumerate(catalogue["countries"]):
        first = country["levels"][0]
        for extra, titles in enumerate(COUNTRY_TITLES, start=1):
            level_id = 110 + index * 2 + extra
            level = {"id": level_id, "levelNum": first["levelNum"] + extra, "topicId": first["topicId"],
                     "order": first["order"] + 40 * extra, "isVIP": False, "serverOnly": True,
                     "title": titles[TITLE_LANGUAGE[country["code"]]], "title_lang": dict(titles), "questions": []}
            fonts = CJK_FONTS if country["code"] == "JP" else [f for f in LATIN_FONTS if not f.startswith("mono")]
            for k, design in enumerate(designer.level(11, [], fonts), start=1):
                qid = level_id * 100 + k
                answer, keyboard = country_name(rng, country["code"], taken)
                level["questions"].append(question(qid, answer, keyboard, design, salts, designer, level))
            country["levels"].append(level)
        country["serverVersion"] = max(country["serverVersion"], country["version"] + 1)
    path.write_text(to_text(catalogue))


def question(qid, answer, keyboard, design, salts, designer, level):
    q = {"id": qid, "answer": answer, "keyboard": keyboard, "image": slug(answer, qid), "logo": design}
    if salts.get(qid):
        q["look"] = salts[qid]
        marks = {other["logo"]["mark"] for other in level["questions"]}
        q["logo"] = redesign(design, qid, salts[qid], marks, designer)
    return q


def to_text(value, indent=0):
    """The catalogue's own layout: a question, a band of the curve and a list of plain values on
    one line each, everything else one entry a line."""
    one_line = lambda v: json.dumps(v, ensure_ascii=False)
    if isinstance(value, dict) and value and not ("answer" in value or "nameLength" in value):
        pad = " " * (indent + 2)
        items = [f"{pad}{one_line(k)}: {to_text(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}" + ("\n" if indent == 0 else "")
    if isinstance(value, list) and any(isinstance(v, (dict, list)) for v in value):
        pad = " " * (indent + 2)
        return "[\n" + ",\n".join(pad + to_text(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    return one_line(value)


if __name__ == "__main__":
    args = sys.argv[1:]
    looks = None
    if args[:1] == ["--looks"]:
        looks, args = Path(args[1]), args[2:]
    grow(Path(args[0]) if args else ROOT / "assets" / "catalogue.json", looks)
