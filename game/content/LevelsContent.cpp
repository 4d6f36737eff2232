/*
 * Turns parsed JSON documents into level and question records, and folds newer documents into
 * records that already carry progress. ReadDocument copies the JSON into plain maps, and the
 * building, merging and loading methods work from those maps alone. Questions reach their level
 * through the pair levelNum and topicId, so the level list has to be complete before questions are
 * handed out. Thresholds depend on list order and on question counts, which fixes when they are
 * computed relative to sorting and removal. For a country's extra levels, PlaceExtraCountry swaps
 * records between the list in play and the list aside, and its result tells the caller whether
 * LoadExtraLevels is needed.
 */
#include "game/content/LevelsContent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "game/data/AnswerText.h"
#include "game/data/TextCodec.h"

namespace zintora {

namespace {

using engine::json::Value;

// Reads the members of one map, remembering the first key that is missing or unusable.
class MapReader {
 public:
  // The reader keeps references and a view, so the map, the `where` text and the error string must
  // outlive it. The error string is written only on a failure.
  MapReader(const Value& map, std::string_view where, std::string& error) : map_(map), where_(where), error_(error) {}

  // Meant to be asked once, after the last key: the getters return harmless values such as 0 or
  // false on failure, and those must not be used unless this is true.
  bool Ok() const { return ok_; }

  int32_t Int(const char* key) {
    const Value* v = Require(key);
    if (!v) return 0;
    if (auto n = FireStoreData::DocumentInt32(*v)) return *n;
    return Fail(key), 0;
  }
  // Takes JSON booleans only; a number such as 1 or a text such as "true" fails the map.
  bool Bool(const char* key) {
    const Value* v = Require(key);
    if (!v) return false;
    if (v->IsBool()) return v->GetBool();
    return Fail(key), false;
  }
  // Into `out`, which keeps its value when the key is absent and optional.
  void String(const char* key, std::string& out, bool optional = false) {
    // Optional excuses only an absent key: one that is present with an unusable type still fails
    // the map.
    const Value* v = optional ? engine::json::Member(map_, key) : Require(key);
    if (!v) return;
    if (v->IsString()) out.assign(v->GetString(), v->GetStringLength());
    else if (auto s = Text(*v)) out = std::move(*s);
    else Fail(key);
  }
  // An absent key gives none without a failure. A value that is not an object, or a single entry
  // that is neither string nor number, fails the map, so a partly read set of texts is never
  // returned.
  std::optional<OrderedMap<std::string>> OptionalTextMap(const char* key) {
    const Value* v = engine::json::Member(map_, key);
    if (!v) return std::nullopt;
    if (!v->IsObject()) return Fail(key), std::nullopt;
    OrderedMap<std::string> out;
    for (const auto& m : v->GetObject()) {
      auto s = Text(m.value);
      if (!s) return Fail(key), std::nullopt;
      out.Set(std::string_view(m.name.GetString(), m.name.GetStringLength()), std::move(*s));
    }
    return out;
  }

 private:
  // Strings by their text; numbers by their written form, as the settings reader takes them.
  static std::optional<std::string> Text(const Value& v) {
    // The explicit length keeps texts that contain a zero character whole.
    if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
    if (v.IsNumber()) return JsonAny::FromValue(v).AsString();
    return std::nullopt;
  }
  const Value* Require(const char* key) {
    const Value* v = engine::json::Member(map_, key);
    if (!v) Fail(key);
    return v;
  }
  // Later failures are ignored, so the message names the first key in reading order, for example:
  // a level lacks a usable "order".
  void Fail(const char* key) {
    if (!ok_) return;
    ok_ = false;
    error_ = std::string(where_) + " lacks a usable \"" + key + "\"";
  }

  const Value& map_;
  std::string_view where_;
  std::string& error_;
  bool ok_ = true;
};

// Packs the pair into one number, levelNum in the upper half: (3, 7) gives 3 * 2^32 + 7 =
// 12884901895. The casts through uint32_t stop a negative topicId from sign-extending over the
// levelNum half.
uint64_t LevelKey(int32_t levelNum, int32_t topicId) {
  return (uint64_t(uint32_t(levelNum)) << 32) | uint32_t(topicId);
}

// The first level of each (levelNum, topicId), which owns the questions that name the pair.
class OwnerIndex {
 public:
  // Stores positions, not pointers, and emplace keeps the first position when a pair repeats.
  // Build it once the list has its final levels and keys: levels added, removed, reordered or
  // rekeyed afterwards are not reflected.
  explicit OwnerIndex(std::vector<LevelProgress>& levels) : levels_(levels) {
    index_.reserve(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) index_.emplace(LevelKey(levels[i].levelNum, levels[i].topicId), i);
  }
  // Null when no level has the pair. The pointer leads into the indexed list and lasts until that
  // list reallocates or its records move.
  LevelProgress* Find(int32_t levelNum, int32_t topicId) const {
    auto it = index_.find(LevelKey(levelNum, topicId));
    return it == index_.end() ? nullptr : &levels_[it->second];
  }

 private:
  std::vector<LevelProgress>& levels_;
  std::unordered_map<uint64_t, size_t> index_;
};

// Levels and questions from maps; a map handed over as an rvalue gives up its texts.
template <class Map>
LevelProgress NewMainLevel(Map&& m) {
  LevelProgress level;
  // Forwarding the map several times is sound because each use moves out one member only, leaving
  // the others readable. With a const map the same expressions copy.
  level.imageName = std::forward<Map>(m).image;
  level.title = " ";  // the cell shows the localised title and number
  level.titleLang = std::forward<Map>(m).titleLang;
  level.isVip = m.isVip;
  level.isSpecialLevel = m.isSpecialLevel;
  level.levelNum = m.levelNum;
  level.order = m.order;
  level.topicId = m.topicId;
  level.id = m.id;
  // Bonus levels start open; the others start locked until a caller or play opens them.
  level.levelState = m.isVip ? LevelState::progress : LevelState::locked;
  return level;
}

// The map's levelNum is not carried over, since it serves only to find the level that receives the
// question.
template <class Map>
QuestionProgress NewQuestion(Map&& m) {
  QuestionProgress q;
  q.answer = std::forward<Map>(m).answerTxt;
  q.imageName = std::forward<Map>(m).image;
  q.id = m.id;
  q.keyboardLang = std::forward<Map>(m).keyboard;
  q.topicId = m.topicId;
  return q;
}

// Null when nothing matches; otherwise a pointer into the vector, which an insertion may
// invalidate.
template <class T>
T* FindFirst(std::vector<T>& items, auto&& pred) {
  auto it = std::find_if(items.begin(), items.end(), pred);
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

// `out` is cleared first and filled as reading goes on, so after a false result it may hold some
// of the document and must not be applied. Reading stops at the first bad level or question.
bool LevelsContent::ReadDocument(const Value& document, Kind kind, Document& out, std::string& error) {
  out = {};
  if (!document.IsObject()) {
    error = "the document is not a JSON object";
    return false;
  }
  const char* questionsKey = kind == Kind::Main ? "questions_list" : "questions";
  const Value* levels = engine::json::Member(document, "levels");
  const Value* questions = engine::json::Member(document, questionsKey);
  if (!levels || !levels->IsArray()) {
    error = "the document lacks a list \"levels\"";
    return false;
  }
  if (!questions || !questions->IsArray()) {
    error = std::string("the document lacks a list \"") + questionsKey + "\"";
    return false;
  }

  out.levels.reserve(levels->Size());
  for (const Value& m : levels->GetArray()) {
    if (!m.IsObject()) {
      error = "a level is not a map";
      return false;
    }
    MapReader r(m, "a level", error);
    LevelMap& l = out.levels.emplace_back();
    l.id = r.Int("id");
    r.String("image", l.image);
    // The two kinds differ in required keys: main levels need isSpecialLevel, extra levels need a
    // fixed title. Localised titles are optional in both.
    if (kind == Kind::Main) {
      l.titleLang = r.OptionalTextMap("title_lang");
      l.isSpecialLevel = r.Bool("isSpecialLevel");
    } else {
      r.String("title", l.title);
      l.titleLang = r.OptionalTextMap("title_lang");
    }
    l.isVip = r.Bool("isVIP");
    l.levelNum = r.Int("levelNum");
    l.order = r.Int("order");
    l.topicId = r.Int("topicId");
    if (!r.Ok()) return false;
  }

  out.questions.reserve(questions->Size());
  for (const Value& m : questions->GetArray()) {
    if (!m.IsObject()) {
      error = "a question is not a map";
      return false;
    }
    MapReader r(m, "a question", error);
    QuestionMap& q = out.questions.emplace_back();
    q.id = r.Int("id");
    q.levelNum = r.Int("levelNum");
    q.topicId = r.Int("topicId");
    r.String("answerTxt", q.answerTxt);
    r.String("image", q.image);
    // When the key is absent the map keeps its default, "en".
    r.String("keyboard", q.keyboard, true);
    if (!r.Ok()) return false;
  }
  return true;
}

// Replaces whatever levels the set had, progress included, and leaves the document's texts moved
// out. Use MergeSet to keep progress.
void LevelsContent::BuildSet(LevelsDataBase& set, Document&& document) {
  auto& levels = set.levelProgresses.EditAll();
  levels.clear();
  levels.reserve(document.levels.size());
  for (LevelMap& m : document.levels) levels.push_back(NewMainLevel(std::move(m)));

  // Each level's list is sized once: a question record is large, and growing the lists one by one
  // moved every question several times.
  const OwnerIndex owners(levels);
  // These pointers hold because the outer list does not change while questions are handed out;
  // only the inner lists grow. A null entry marks a question whose pair matches no level, and that
  // question is dropped.
  std::vector<LevelProgress*> ownerOf(document.questions.size());
  std::vector<uint32_t> counts(levels.size());
  for (size_t i = 0; i < document.questions.size(); ++i) {
    ownerOf[i] = owners.Find(document.questions[i].levelNum, document.questions[i].topicId);
    // The distance from the first element turns the owner's pointer back into its index in
    // `counts`.
    if (ownerOf[i]) ++counts[size_t(ownerOf[i] - levels.data())];
  }
  for (size_t i = 0; i < levels.size(); ++i) levels[i].levels.reserve(counts[i]);
  for (size_t i = 0; i < document.questions.size(); ++i)
    if (ownerOf[i]) ownerOf[i]->levels.push_back(NewQuestion(std::move(document.questions[i])));

  ComputeThresholds(levels);  // in document order, empty levels included
  RemoveEmptyLevels(levels);
  SortByOrder(levels);
  // Opens the level that sorting put first, even if the document listed it later. The check is
  // needed because front() on an empty list is undefined.
  if (!levels.empty()) levels.front().levelState = LevelState::progress;
}

void LevelsContent::BuildSet(LevelsDataBase& set, const Document& document) {
  // The temporary copy selects the rvalue overload, so the caller's document stays intact.
  BuildSet(set, Document(document));
}

void LevelsContent::MergeSet(LevelsDataBase& set, const Document& document) {
  auto& levels = set.levelProgresses.EditAll();
  // The first level of each id, as a scan from the front finds it; kept by index, as the list grows.
  std::unordered_map<int32_t, size_t> byId;
  byId.reserve(levels.size() + document.levels.size());
  for (size_t i = 0; i < levels.size(); ++i) byId.emplace(levels[i].id, i);
  for (const LevelMap& m : document.levels) {
    auto found = byId.find(m.id);
    if (found == byId.end()) {
      // Registering the new id at once makes a repeat of it later in the same document update this
      // level instead of adding a second one.
      byId.emplace(m.id, levels.size());
      levels.push_back(NewMainLevel(m));
      continue;
    }
    LevelProgress* level = &levels[found->second];
    // levelNum, title, state, counters, thresholds and questions stay as they are.
    level->imageName = m.image;
    level->titleLang = m.titleLang;
    level->isSpecialLevel = m.isSpecialLevel;
    level->isVip = m.isVip;
    level->order = m.order;
    level->topicId = m.topicId;
  }

  // Built only now because the loop above may have added levels and changed topicId, which is half
  // of the key. MergeQuestion grows only a level's own question list, so the index stays valid
  // below.
  const OwnerIndex owners(levels);
  for (const QuestionMap& q : document.questions)
    if (LevelProgress* level = owners.Find(q.levelNum, q.topicId)) MergeQuestion(*level, q);

  SortByOrder(levels);
  for (LevelProgress& level : levels) {
    if (level.levelState != LevelState::done) continue;
    // A finished level that gained an unsolved question goes back to progress; one whose questions
    // are all solved stays done.
    const bool open = std::any_of(level.levels.begin(), level.levels.end(),
                                  [](const QuestionProgress& q) { return !q.isDone; });
    if (open) level.levelState = LevelState::progress;
  }
  // Runs after questions are merged, as prices follow the question counts, and before removal, so
  // an empty level still uses up a step of the price scale.
  ComputeThresholds(levels);  // in the sorted order
  RemoveEmptyLevels(levels);
}

void LevelsContent::MergeQuestion(LevelProgress& level, const QuestionMap& m) {
  // Questions are matched by id within this level only.
  QuestionProgress* q = FindFirst(level.levels, [&](const QuestionProgress& x) { return x.id == m.id; });
  if (!q) {
    QuestionProgress added = NewQuestion(m);
    // Eight is the full number of hearts for a question that joins an existing set.
    added.lifeNum = 8;
    level.levels.push_back(std::move(added));
    return;
  }
  q->imageName = m.image;
  // With an unchanged answer the letters laid out so far stay, and so does the keyboard language,
  // even if the document names another.
  if (q->answer == m.answerTxt) return;
  q->answer = m.answerTxt;
  if (q->isDone) {
    // Still solved: the tiles and keys show the new answer complete.
    const std::u16string clean = answer::Clean<char16_t>(text::Utf8ToUtf16(q->answer));
    std::vector<char16_t> letters(clean.begin(), clean.end());
    // One green entry per UTF-16 unit of the cleaned answer, so the colour lists and letter lists
    // keep equal lengths: five units give five entries in all four.
    q->wordColorState = std::vector<ColorLetterState>(letters.size(), ColorLetterState::green);
    q->lettersColorState = q->wordColorState;
    q->word = letters;
    q->letters = std::move(letters);
  } else {
    // Laid out afresh when the question is next opened.
    q->word.reset();
    q->wordColorState.reset();
    q->letters.reset();
    q->lettersColorState.reset();
    q->keyboardLang = m.keyboard;
  }
}

// A level's star price is a share of the questions in the non-bonus levels before it. With 10
// questions per level the first costs 0 stars and 50 coins, the second 5 and 100, and the third
// 0.62 * 20 = 12.4, cut to 12, and 150. Bonus levels are passed over: they get no price and their
// questions do not count.
void LevelsContent::ComputeThresholds(std::vector<LevelProgress>& levels) {
  // 32-bit floats throughout: 0.58f + 0.02f lies just below 0.6f, so the second price is 5, not 6.
  int32_t questions = 0;
  int32_t count = 1;
  float factor = 0.58f;
  for (LevelProgress& level : levels) {
    if (level.isVip) continue;
    const float stars = factor * static_cast<float>(questions);
    level.starAmount = static_cast<int32_t>(stars);
    level.coinAmount = 50 * count;
    questions += static_cast<int32_t>(level.levels.size());
    ++count;
    // The share grows by 0.02 per priced level and stops at 0.8, so a price never asks for more
    // than about four fifths of the earlier questions.
    factor = std::min(factor + 0.02f, 0.8f);
  }
}

// The stable sort keeps levels of equal order in their present sequence.
void LevelsContent::SortByOrder(std::vector<LevelProgress>& levels) {
  std::stable_sort(levels.begin(), levels.end(),
                   [](const LevelProgress& a, const LevelProgress& b) { return a.order < b.order; });
}

void LevelsContent::RemoveEmptyLevels(std::vector<LevelProgress>& levels) {
  std::erase_if(levels, [](const LevelProgress& l) { return l.levels.empty(); });
}

// The first entry with the code wins, and entries whose code is missing or not a string are passed
// over. The pointer leads into the shared catalogue, so do not keep it across a change of dbInfo.
const FireStoreData::DbInfoEntry* LevelsContent::CatalogueEntry(std::string_view code) {
  for (const auto& entry : FireStoreData::Instance().dbInfo) {
    const JsonAny* c = entry.Find("code");
    if (c && c->IsString() && c->AsString() == code) return &entry;
  }
  return nullptr;
}

std::optional<int32_t> LevelsContent::CatalogueVersion(std::string_view code) {
  const FireStoreData::DbInfoEntry* entry = CatalogueEntry(code);
  const JsonAny* v = entry ? entry->Find("version") : nullptr;
  if (!v) return std::nullopt;
  double d = 0;
  if (auto i = v->AsInt()) d = static_cast<double>(*i);
  else if (auto f = v->AsDouble()) d = std::nearbyint(*f);  // halves to even, as the settings reader
  else return std::nullopt;
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too. It also guards the cast below, which is undefined for values outside int32.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(d);
}

LevelsContent::ExtraStep LevelsContent::PlaceExtraCountry(LevelsDataBase& set, const std::string& country,
                                                          std::optional<int32_t> version) {
  auto& inPlay = set.levelProgresses.EditAll();
  auto& aside = set.extraCountrieslevelProgresses.EditAll();
  auto firstExtra = [&]() {
    return FindFirst(inPlay, [](const LevelProgress& l) { return l.extraCountryCode != kNoCountry; });
  };
  // Whether the country's levels in play are older than the catalogue.
  auto refresh = [&](const LevelProgress& first) {
    // The first extra level's version speaks for the whole country: stored 3 against catalogue 4
    // asks for a load, 4 against 4 finishes.
    if (!version) return ExtraStep::MissingCatalogue;
    return first.versionExtraCountry < *version ? ExtraStep::Load : ExtraStep::Finish;
  };

  const LevelProgress* first = firstExtra();
  // A copy is needed because the partition below moves the record that `first` points to. With no
  // extra level in play the placeholder matches no level, so nothing is moved aside.
  const std::string previous = first ? first->extraCountryCode : std::string(kNoPreviousCountry);
  if (first && previous == country) return refresh(*first);

  // The previous country's levels go aside with their progress; the records move, not copies.
  auto movedOut = std::stable_partition(inPlay.begin(), inPlay.end(),
                                        [&](const LevelProgress& l) { return l.extraCountryCode != previous; });
  aside.insert(aside.end(), std::make_move_iterator(movedOut), std::make_move_iterator(inPlay.end()));
  inPlay.erase(movedOut, inPlay.end());

  auto back = std::stable_partition(aside.begin(), aside.end(),
                                    [&](const LevelProgress& l) { return l.extraCountryCode != country; });
  // No saved levels for this country: its document must be read, whatever the catalogue version,
  // which is not looked at here.
  if (back == aside.end()) return ExtraStep::Load;
  inPlay.insert(inPlay.end(), std::make_move_iterator(back), std::make_move_iterator(aside.end()));
  aside.erase(back, aside.end());
  // Looked up again because the list has changed since `first` was taken. The levels just brought
  // back carry the country's code, so one is found.
  return refresh(*firstExtra());
}

void LevelsContent::LoadExtraLevels(LevelsDataBase& set, const Document& document, const std::string& country,
                                    int32_t version) {
  auto& levels = set.levelProgresses.EditAll();
  for (const LevelMap& m : document.levels) {
    // The id alone does not identify a level here; topicId must match too. The pointer is used
    // only before the list grows again.
    LevelProgress* level = FindFirst(
        levels, [&](const LevelProgress& l) { return l.id == m.id && l.topicId == m.topicId; });
    if (!level) {
      // Open from the start, without prices.
      LevelProgress added;
      added.imageName = m.image;
      added.title = m.title;
      added.titleLang = m.titleLang;
      added.isVip = m.isVip;
      added.levelNum = m.levelNum;
      added.order = m.order;
      added.topicId = m.topicId;
      added.id = m.id;
      added.levelState = LevelState::progress;
      added.extraCountryCode = country;
      // Storing the version lets the next PlaceExtraCountry see these levels as current and skip
      // the load.
      added.versionExtraCountry = version;
      levels.push_back(std::move(added));
      continue;
    }
    // State, prices and questions are left alone, so progress survives. Unlike MergeSet, this also
    // takes over levelNum, which the question look-up below relies on.
    level->id = m.id;
    level->imageName = m.image;
    level->isVip = m.isVip;
    level->order = m.order;
    level->title = m.title;
    level->titleLang = m.titleLang;
    level->levelNum = m.levelNum;
    level->topicId = m.topicId;
    level->versionExtraCountry = version;
  }

  // Levels must be in their final keys before indexing, and sorting must wait until the questions
  // are merged, since it would make the stored positions wrong.
  const OwnerIndex owners(levels);
  for (const QuestionMap& q : document.questions)
    if (LevelProgress* level = owners.Find(q.levelNum, q.topicId)) MergeQuestion(*level, q);
  SortByOrder(levels);
}

}  // namespace zintora
