// The content model with its progress: a content set (LevelsDataBase) owns its levels
// (LevelProgress), each level its questions (QuestionProgress) with the half-played state of
// the answer, and the set its champion quiz (ChampionObject) and champion pool. Plain records:
// copying copies the whole subtree, and each record's Fields() list drives its JSON (keys are
// the field names, in this order).
//
// Deliberate spelling, kept from the game (README, "Kept names"): `extraCountrieslevelProgresses`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/DataEnums.h"
#include "game/data/FieldCodec.h"
#include "game/data/MarkedList.h"
#include "game/data/OrderedMap.h"

namespace zintora {

// The initialisers double as the values for missing keys: list elements are read into a fresh
// record, and Read leaves a member alone when its key is absent or its value does not fit. A
// question saved without `lifeNum` therefore gets 5.
struct QuestionProgress {
  std::string imageName;
  bool isDone = false;
  int64_t timeNextLifeURL = 0;
  int64_t timeNextLifeLocal = 0;
  std::string answer;
  std::string keyboardLang = "en";
  int32_t lifeNum = 5;
  int32_t id = 0;
  int32_t topicId = 0;
  // One entry per answer tile; U+0000 is an empty tile. Absent until the question is opened.
  std::optional<std::vector<char16_t>> word;
  // A damaged entry reads as white (0) instead of being dropped, so later entries keep their
  // index.
  std::optional<std::vector<ColorLetterState>> wordColorState;
  std::optional<std::vector<char16_t>> letters;
  std::optional<std::vector<ColorLetterState>> lettersColorState;
  bool hasFullLogo = false;

  // A new member must be added here too: one left out is neither saved nor loaded, yet operator==
  // still compares it. Renaming a key makes existing saves fall back to the default.
  static constexpr auto Fields() {
    using fields::F;
    using Q = QuestionProgress;
    return std::tuple{F("imageName", &Q::imageName), F("isDone", &Q::isDone),
                      F("timeNextLifeURL", &Q::timeNextLifeURL), F("timeNextLifeLocal", &Q::timeNextLifeLocal),
                      F("answer", &Q::answer), F("keyboardLang", &Q::keyboardLang), F("lifeNum", &Q::lifeNum),
                      F("id", &Q::id), F("topicId", &Q::topicId), F("word", &Q::word),
                      F("wordColorState", &Q::wordColorState), F("letters", &Q::letters),
                      F("lettersColorState", &Q::lettersColorState), F("hasFullLogo", &Q::hasFullLogo)};
  }
  // Compares progress as well as content, and an absent optional list differs from an empty one.
  bool operator==(const QuestionProgress&) const = default;
};

struct LevelProgress {
  std::string imageName;
  std::string title;
  // A JSON null clears it; an object replaces the whole map, skipping entries whose value is not a
  // string.
  std::optional<OrderedMap<std::string>> titleLang;
  bool isSpecialLevel = false;
  bool isVip = false;
  int32_t levelNum = 0;
  int32_t order = 0;
  int32_t topicId = 0;
  int32_t doneCount = 0;
  int32_t starAmount = 0;
  int32_t coinAmount = 0;
  // Numeric text is accepted too: "2" reads as locked, while 1.5 is refused and leaves `progress`.
  LevelState levelState = LevelState::progress;
  // The level's questions, despite the name, which is also the saved key.
  std::vector<QuestionProgress> levels;
  int32_t id = 0;
  // An ordinary string, so "NONE" is written out as text and not as null.
  std::string extraCountryCode = "NONE";
  int32_t versionExtraCountry = 0;

  // The order here is the order written. Reading tries the next JSON member first and searches by
  // key on a mismatch, so a file in another order still loads, only more slowly.
  static constexpr auto Fields() {
    using fields::F;
    using L = LevelProgress;
    return std::tuple{F("imageName", &L::imageName), F("title", &L::title), F("titleLang", &L::titleLang),
                      F("isSpecialLevel", &L::isSpecialLevel), F("isVip", &L::isVip), F("levelNum", &L::levelNum),
                      F("order", &L::order), F("topicId", &L::topicId), F("doneCount", &L::doneCount),
                      F("starAmount", &L::starAmount), F("coinAmount", &L::coinAmount),
                      F("levelState", &L::levelState), F("levels", &L::levels), F("id", &L::id),
                      F("extraCountryCode", &L::extraCountryCode),
                      F("versionExtraCountry", &L::versionExtraCountry)};
  }
  bool operator==(const LevelProgress&) const = default;
};

struct ChampionObject {
  int32_t questionSolved = 0;
  // Held by value, so a change to a question here does not reach the level it was copied from.
  LevelProgress levelProgress;  // holds copies of the drawn questions
  bool needsToTakePrize = false;
  bool isFromVideo = false;
  bool needsToDelete = false;

  static constexpr auto Fields() {
    using fields::F;
    using C = ChampionObject;
    return std::tuple{F("questionSolved", &C::questionSolved), F("levelProgress", &C::levelProgress),
                      F("needsToTakePrize", &C::needsToTakePrize), F("isFromVideo", &C::isFromVideo),
                      F("needsToDelete", &C::needsToDelete)};
  }
  bool operator==(const ChampionObject&) const = default;
};

struct LevelsDataBase {
  // Written through Edit, Held or EditAll (MarkedList.h), so a save compares only what changed.
  MarkedList<LevelProgress> levelProgresses;
  MarkedList<LevelProgress> extraCountrieslevelProgresses;
  DataBase dataBase = DataBase::data_worldwide;
  int32_t version = 0;
  int32_t stars = 0;
  int32_t questionSolved = 0;
  int32_t allTimeStars = 0;
  int32_t weekStars = 0;
  int32_t monthStars = 0;
  std::optional<ChampionObject> championObject;
  int32_t championQuestionSolvedDay = 0;
  std::optional<MarkedList<QuestionProgress>> championObjectQuestionList;

  // F() leaves `embedded` false, so the nested records are written as JSON objects and arrays, not
  // as strings of JSON text.
  static constexpr auto Fields() {
    using fields::F;
    using D = LevelsDataBase;
    return std::tuple{F("levelProgresses", &D::levelProgresses),
                      F("extraCountrieslevelProgresses", &D::extraCountrieslevelProgresses),
                      F("dataBase", &D::dataBase), F("version", &D::version), F("stars", &D::stars),
                      F("questionSolved", &D::questionSolved), F("allTimeStars", &D::allTimeStars),
                      F("weekStars", &D::weekStars), F("monthStars", &D::monthStars),
                      F("championObject", &D::championObject),
                      F("championQuestionSolvedDay", &D::championQuestionSolvedDay),
                      F("championObjectQuestionList", &D::championObjectQuestionList)};
  }
  bool operator==(const LevelsDataBase&) const = default;
};

}  // namespace zintora
