#include "tools/content/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/content/BrandNames.h"
#include "tools/content/TextUtil.h"

namespace content {

std::string Color::Hex() const {
  static const char* digits = "0123456789ABCDEF";
  std::string s = "#";
  for (uint8_t v : {r, g, b}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

namespace {

using rapidjson::Value;

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw Failure{where + ": " + what};
}

const Value& Need(const Value& obj, const char* key, const std::string& where) {
  if (!obj.IsObject() || !obj.HasMember(key)) Fail(where, std::string("missing \"") + key + "\"");
  return obj[key];
}

int NeedInt(const Value& obj, const char* key, const std::string& where) {
  const Value& v = Need(obj, key, where);
  if (!v.IsInt()) Fail(where, std::string("\"") + key + "\" is not an integer");
  return v.GetInt();
}

std::string NeedString(const Value& obj, const char* key, const std::string& where) {
  const Value& v = Need(obj, key, where);
  if (!v.IsString()) Fail(where, std::string("\"") + key + "\" is not a string");
  return v.GetString();
}

std::string OptString(const Value& obj, const char* key, const std::string& fallback) {
  if (obj.HasMember(key) && obj[key].IsString()) return obj[key].GetString();
  return fallback;
}

bool OptBool(const Value& obj, const char* key) {
  return obj.HasMember(key) && obj[key].IsBool() && obj[key].GetBool();
}

Color ParseColor(const std::string& text, const std::string& where) {
  if (text.size() != 7 || text[0] != '#') Fail(where, "colour \"" + text + "\" is not #RRGGBB");
  auto hex = [&](size_t i) {
    return static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16));
  };
  return Color{hex(1), hex(3), hex(5)};
}

bool OneOf(const std::string& v, std::initializer_list<const char*> options) {
  for (const char* o : options)
    if (v == o) return true;
  return false;
}

LogoDesign ParseLogo(const Value& v, const std::string& where) {
  if (!v.IsObject()) Fail(where, "\"logo\" is not an object");
  LogoDesign d;
  d.layout = NeedString(v, "layout", where);
  d.mark = NeedString(v, "mark", where);
  d.font = NeedString(v, "font", where);
  d.textCase = OptString(v, "case", "none");
  d.hide = NeedString(v, "hide", where);
  d.text = OptString(v, "text", "");
  d.glyph = OptString(v, "glyph", "");
  const Value& colors = Need(v, "colors", where);
  if (!colors.IsArray() || colors.Size() != 4 || !colors[0].IsString() || !colors[1].IsString() ||
      !colors[2].IsString() || !colors[3].IsString())
    Fail(where, "\"colors\" must be four strings: primary, accent, ink, background");
  d.primary = ParseColor(colors[0].GetString(), where);
  d.accent = ParseColor(colors[1].GetString(), where);
  d.ink = ParseColor(colors[2].GetString(), where);
  d.background = ParseColor(colors[3].GetString(), where);
  if (!OneOf(d.layout, {"stacked", "inline", "badge", "wordmark", "tile", "emblem"}))
    Fail(where, "unknown layout \"" + d.layout + "\"");
  if (!OneOf(d.hide, {"cover", "crop"})) Fail(where, "unknown hide \"" + d.hide + "\" (letters are hidden by \"cover\" or \"crop\")");
  // A close-up suits compositions read left to right; the others would lose their mark at
  // the picture's edge.
  if (d.hide == "crop" && d.layout != "inline" && d.layout != "wordmark")
    Fail(where, "hide \"crop\" needs the inline or wordmark layout");
  if (!OneOf(d.textCase, {"upper", "lower", "title", "none"}))
    Fail(where, "unknown case \"" + d.textCase + "\"");
  return d;
}

void CheckAnswer(const std::string& answer, const std::string& keyboard, const std::string& where) {
  if (CleanAnswer(answer).empty()) Fail(where, "the answer has no letter to type");
  if (answer.front() == ' ' || answer.back() == ' ' || answer.find("  ") != std::string::npos)
    Fail(where, "the answer has stray spaces");
  // A letter the keyboard lacks would be the one key no decoy ever matches: unanswerable.
  const std::u32string letters = KeyboardLetters(keyboard);
  for (char32_t c : CleanAnswer(answer))
    if (letters.find(c) == std::u32string::npos)
      Fail(where, "\"" + EncodeUtf8(c) + "\" of \"" + answer + "\" is not on the \"" + keyboard + "\" keyboard");
  if (const std::string why = WellKnownMatch(answer); !why.empty())
    Fail(where, "the name \"" + answer + "\" " + why + "; invent another");
}

constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"};

Question ParseQuestion(const Value& v, const std::string& levelWhere) {
  Question q;
  q.id = NeedInt(v, "id", levelWhere + ", a question");
  const std::string where = levelWhere + ", question " + std::to_string(q.id);
  q.answer = NeedString(v, "answer", where);
  q.keyboard = OptString(v, "keyboard", "en");
  q.image = NeedString(v, "image", where);
  q.logo = ParseLogo(Need(v, "logo", where), where);
  q.serverOnly = OptBool(v, "serverOnly");
  if (!OneOf(q.keyboard, {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "jp"}))
    Fail(where, "unknown keyboard \"" + q.keyboard + "\"");
  CheckAnswer(q.answer, q.keyboard, where);
  if (v.HasMember("server")) {
    const Value& s = v["server"];
    Rebrand r;
    r.answer = NeedString(s, "answer", where + " (server)");
    r.image = NeedString(s, "image", where + " (server)");
    r.logo = ParseLogo(Need(s, "logo", where + " (server)"), where + " (server)");
    CheckAnswer(r.answer, q.keyboard, where + " (server)");
    q.rebrand = r;
  }
  return q;
}

Level ParseLevel(const Value& v, const std::string& ownerWhere, bool extra) {
  Level l;
  l.id = NeedInt(v, "id", ownerWhere + ", a level");
  const std::string where = ownerWhere + ", level " + std::to_string(l.id);
  l.levelNum = NeedInt(v, "levelNum", where);
  l.topicId = NeedInt(v, "topicId", where);
  l.order = NeedInt(v, "order", where);
  l.vip = OptBool(v, "isVIP");
  l.special = OptBool(v, "isSpecialLevel");
  l.serverOnly = OptBool(v, "serverOnly");
  if (extra) l.title = NeedString(v, "title", where);
  if (v.HasMember("title_lang")) {
    for (const auto& m : v["title_lang"].GetObject()) {
      if (!m.value.IsString()) Fail(where, "a title in \"title_lang\" is not a string");
      l.titleLang.emplace_back(m.name.GetString(), m.value.GetString());
    }
  }
  // A bonus level shows its title in the player's language; a country level that names titles
  // by language names all of them.
  if (l.vip || (extra && !l.titleLang.empty())) {
    for (const char* code : kLanguageCodes) {
      bool found = false;
      for (const auto& [k, t] : l.titleLang) found = found || (k == code && !t.empty());
      if (!found) Fail(where, std::string(extra ? "country" : "bonus") + " level lacks its \"" + code + "\" title");
    }
  }
  const Value& qs = Need(v, "questions", where);
  if (!qs.IsArray() || qs.Empty()) Fail(where, "\"questions\" must be a non-empty list");
  for (const auto& q : qs.GetArray()) l.questions.push_back(ParseQuestion(q, where));
  return l;
}

void CheckUnique(const Catalogue& c) {
  std::set<int> levelIds, questionIds;
  std::set<std::pair<int, int>> owners;  // (levelNum, topicId) selects a level
  std::set<std::string> images;
  auto visitLevel = [&](const Level& l, const std::string& where) {
    if (!levelIds.insert(l.id).second) Fail(where, "level id " + std::to_string(l.id) + " is used twice");
    if (!owners.insert({l.levelNum, l.topicId}).second)
      Fail(where, "levelNum and topicId of level " + std::to_string(l.id) + " are used twice");
    for (const Question& q : l.questions) {
      if (!questionIds.insert(q.id).second)
        Fail(where, "question id " + std::to_string(q.id) + " is used twice");
      std::vector<std::string> names = {q.image};
      if (q.rebrand) names.push_back(q.rebrand->image);
      for (const std::string& n : names) {
        if (n.size() < 5 || n.substr(n.size() - 4) != ".png" || n.rfind("full_", 0) == 0 ||
            n.find('/') != std::string::npos)
          Fail(where, "image name \"" + n + "\" must be a plain name ending in .png");
        if (!images.insert(n).second) Fail(where, "image \"" + n + "\" is used twice");
      }
    }
  };
  for (const Level& l : c.levels) visitLevel(l, "main set");
  for (const Country& k : c.countries)
    for (const Level& l : k.levels) visitLevel(l, "extra_" + k.code);
}

Range ParseRange(const Value& band, const char* key, const std::string& where) {
  const Value& v = Need(band, key, where);
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsInt() || !v[1].IsInt() || v[0].GetInt() > v[1].GetInt())
    Fail(where, std::string("\"") + key + "\" must be [min, max]");
  return Range{v[0].GetInt(), v[1].GetInt()};
}

std::vector<Band> ParseCurve(const Value& doc) {
  std::vector<Band> bands;
  if (!doc.HasMember("curve")) return bands;
  const Value& curve = doc["curve"];
  if (!curve.IsArray()) Fail("curve", "must be a list of bands");
  for (const auto& v : curve.GetArray()) {
    const std::string where = "curve, band " + std::to_string(bands.size() + 1);
    Band b;
    const Range levels = ParseRange(v, "levels", where);
    b.firstLevel = levels.min, b.lastLevel = levels.max;
    b.nameLength = ParseRange(v, "nameLength", where);
    b.rareLetters = ParseRange(v, "rareLetters", where);
    b.hiddenPercent = ParseRange(v, "hiddenPercent", where);
    b.cropPercent = ParseRange(v, "cropPercent", where);
    b.hidePercent = NeedInt(v, "hidePercent", where);
    b.cropSidePercent = NeedInt(v, "cropSidePercent", where);
    if (b.hidePercent < 1 || b.hidePercent > 99) Fail(where, "\"hidePercent\" must lie between 1 and 99");
    if (b.cropSidePercent < 30 || b.cropSidePercent > 100) Fail(where, "\"cropSidePercent\" must lie between 30 and 100");
    if (!bands.empty() && b.firstLevel != bands.back().lastLevel + 1)
      Fail(where, "must start at the level after the previous band's last");
    bands.push_back(b);
  }
  return bands;
}

// Puts every ordinary main level on its band, checks its names' lengths there and gives its
// designs the band's way of hiding letters.
void ApplyCurve(Catalogue& c) {
  if (c.curve.empty()) return;
  for (Level& l : c.levels) {
    if (l.vip) continue;
    const std::string where = "main set, level " + std::to_string(l.id);
    for (size_t i = 0; i < c.curve.size(); ++i)
      if (l.levelNum >= c.curve[i].firstLevel && l.levelNum <= c.curve[i].lastLevel) l.band = static_cast<int>(i);
    if (l.band < 0) Fail(where, "levelNum " + std::to_string(l.levelNum) + " lies on no band of the curve");
    const Band& b = c.curve[static_cast<size_t>(l.band)];
    for (Question& q : l.questions) {
      std::vector<std::pair<const std::string*, LogoDesign*>> names = {{&q.answer, &q.logo}};
      if (q.rebrand) names.emplace_back(&q.rebrand->answer, &q.rebrand->logo);
      for (auto [answer, logo] : names) {
        const int length = static_cast<int>(CleanAnswer(*answer).size());
        if (!b.nameLength.Holds(length))
          Fail(where + ", question " + std::to_string(q.id),
               "\"" + *answer + "\" has " + std::to_string(length) + " letters; its band of the curve wants " +
                   std::to_string(b.nameLength.min) + " to " + std::to_string(b.nameLength.max));
        const std::vector<char32_t> letters = CleanAnswer(*answer);
        const int rare = static_cast<int>(std::count_if(letters.begin(), letters.end(), [](char32_t ch) {
          return ch == U'J' || ch == U'K' || ch == U'Q' || ch == U'V' || ch == U'W' || ch == U'X' || ch == U'Z';
        }));
        if (!b.rareLetters.Holds(rare))
          Fail(where + ", question " + std::to_string(q.id),
               "\"" + *answer + "\" has " + std::to_string(rare) + " rare letters; its band of the curve wants " +
                   std::to_string(b.rareLetters.min) + " to " + std::to_string(b.rareLetters.max));
        logo->hidePercent = b.hidePercent;
        logo->cropSidePercent = b.cropSidePercent;
      }
    }
  }
}

// Content only the server edition has reaches a player only when its version is above the
// packaged one's: the game reads a document again only when the catalogue version rises.
void CheckEditions(const Catalogue& c) {
  auto newer = [](const std::vector<Level>& levels) {
    for (const Level& l : levels) {
      if (l.serverOnly) return true;
      for (const Question& q : l.questions)
        if (q.serverOnly || q.rebrand) return true;
    }
    return false;
  };
  if (newer(c.levels) && c.server.mainVersion <= c.packaged.mainVersion)
    Fail("editions", "the server edition's data_worldwide must be above the packaged one's, as it has content of its own");
  for (const Country& k : c.countries)
    if (newer(k.levels) && k.serverVersion <= k.version)
      Fail("extra_" + k.code, "\"serverVersion\" must be above \"version\", as the server edition has content of its own");
}

}  // namespace

std::optional<Catalogue> LoadCatalogue(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the catalogue " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) {
    error = path + ": not valid JSON (offset " + std::to_string(doc.GetErrorOffset()) + ")";
    return std::nullopt;
  }
  try {
    Catalogue c;
    const Value& settings = Need(doc, "settings", "catalogue");
    if (!settings.IsObject()) Fail("catalogue", "\"settings\" is not an object");
    c.settings.CopyFrom(settings, c.settings.GetAllocator());
    const Value& editions = Need(doc, "editions", "catalogue");
    for (auto [name, edition] : {std::pair{"packaged", &c.packaged}, std::pair{"server", &c.server}}) {
      const Value& e = Need(editions, name, "editions");
      edition->generalDBVersion = NeedInt(e, "generalDBVersion", name);
      edition->mainVersion = NeedInt(e, "data_worldwide", name);
    }
    for (const auto& l : Need(doc, "levels", "catalogue").GetArray())
      c.levels.push_back(ParseLevel(l, "main set", false));
    for (const auto& k : Need(doc, "countries", "catalogue").GetArray()) {
      Country country;
      country.code = NeedString(k, "code", "a country");
      const std::string where = "extra_" + country.code;
      country.version = NeedInt(k, "version", where);
      country.serverVersion = NeedInt(k, "serverVersion", where);
      for (const auto& l : Need(k, "levels", where).GetArray())
        country.levels.push_back(ParseLevel(l, where, true));
      // The worldwide set is for every player: its answers stay on the Latin keyboard.
      if (country.code == "WW")
        for (const Level& l : country.levels)
          for (const Question& q : l.questions)
            if (q.keyboard != "en") Fail(where, "question " + std::to_string(q.id) + " needs the \"en\" keyboard");
      c.countries.push_back(std::move(country));
    }
    c.curve = ParseCurve(doc);
    CheckUnique(c);
    ApplyCurve(c);
    CheckEditions(c);
    return c;
  } catch (const Failure& f) {
    error = path + ": " + f.message;
    return std::nullopt;
  }
}

std::vector<QuestionRef> AllQuestions(const Catalogue& catalogue, bool serverEdition) {
  std::vector<QuestionRef> out;
  auto visit = [&](const Level& l, const Country* country) {
    if (l.serverOnly && !serverEdition) return;
    for (const Question& q : l.questions) {
      if (q.serverOnly && !serverEdition) continue;
      QuestionRef ref{&l, country, q};
      if (serverEdition && q.rebrand) {
        ref.question.answer = q.rebrand->answer;
        ref.question.image = q.rebrand->image;
        ref.question.logo = q.rebrand->logo;
      }
      out.push_back(std::move(ref));
    }
  };
  for (const Level& l : catalogue.levels) visit(l, nullptr);
  for (const Country& k : catalogue.countries)
    for (const Level& l : k.levels) visit(l, &k);
  return out;
}

}  // namespace content
