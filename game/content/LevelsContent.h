// The rules that turn content documents into a content set, shared by the cloud readers
// (FireStoreInit) and the packaged copy (OfflineData): reading a document into plain maps,
// building a new set, merging a newer version into a set without losing progress, the unlocking
// thresholds, the catalogue look-up, and placing and loading a country's extra levels.
//
// A document is read and checked whole (ReadDocument) before any record changes, so a document
// that lacks a required key leaves the set exactly as it was. Everything here runs on the main
// thread and touches only the records it is given, plus the catalogue of FireStoreData.
//
// Deliberate spelling, kept from the game (README, "Kept names"): "defualt".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "game/data/ContentRecords.h"
#include "game/data/FireStoreData.h"
#include "game/data/OrderedMap.h"

namespace zintora {

class LevelsContent {
 public:
  // Marks of levels that belong to no country, and of "no country in play yet" (never a real code).
  static constexpr std::string_view kNoCountry = "NONE";
  static constexpr std::string_view kNoPreviousCountry = "defualt";
  static constexpr std::string_view kExtraPrefix = "extra_";

  struct LevelMap {
    int32_t id = 0;
    std::string image;
    std::string title;                                 // extra levels only
    std::optional<OrderedMap<std::string>> titleLang;  // main levels only
    bool isVip = false;
    bool isSpecialLevel = false;  // main levels only
    int32_t levelNum = 0;
    int32_t order = 0;
    int32_t topicId = 0;
  };
  struct QuestionMap {
    int32_t id = 0;
    int32_t levelNum = 0;
    int32_t topicId = 0;
    std::string answerTxt;
    std::string image;
    std::string keyboard = "en";  // "en" when the key is absent
  };
  struct Document {
    std::vector<LevelMap> levels;
    std::vector<QuestionMap> questions;
  };
  // The main content of a set ("levels", "questions_list") or a country's extra levels
  // ("levels" with fixed titles, "questions").
  enum class Kind { Main, Extra };

  // False, naming the first missing or unusable key in `error`, when a required key is absent.
  static bool ReadDocument(const engine::json::Value& document, Kind kind, Document& out, std::string& error);

  // A new set from a document: levels and questions in document order, thresholds, empty levels
  // removed, sorted by order, the first level open. Does not touch the set's version. A document
  // handed over by value gives its texts to the set instead of copying them.
  static void BuildSet(LevelsDataBase& set, Document&& document);
  static void BuildSet(LevelsDataBase& set, const Document& document);
  // A newer document into a set with progress: content fields change, progress stays; new levels
  // and questions are added, and levels and questions the document no longer lists stay.
  static void MergeSet(LevelsDataBase& set, const Document& document);
  // One question map into its level: a new picture, a changed answer (a solved question is
  // rebuilt complete and green, an unsolved one cleared), or a new question with full hearts.
  static void MergeQuestion(LevelProgress& level, const QuestionMap& question);

  // The star and coin prices of the non-bonus levels, walked in the list's order.
  static void ComputeThresholds(std::vector<LevelProgress>& levels);
  static void SortByOrder(std::vector<LevelProgress>& levels);
  static void RemoveEmptyLevels(std::vector<LevelProgress>& levels);

  // The catalogue entry (FireStoreData::dbInfo) whose "code" is `code`; null when there is none.
  static const FireStoreData::DbInfoEntry* CatalogueEntry(std::string_view code);
  // Its "version" as an int32; none without an entry or a usable version.
  static std::optional<int32_t> CatalogueVersion(std::string_view code);

  // What the extra-country step does after placing the chosen country's levels.
  enum class ExtraStep {
    Finish,            // the levels in play are current: sort and signal the end
    Load,              // read the country's document
    MissingCatalogue,  // the country's levels are in play but its catalogue entry is missing
  };
  // Moves the previous country's levels aside and brings back those of `country`; `version` is
  // the country's catalogue version (none when the catalogue has no entry for it).
  static ExtraStep PlaceExtraCountry(LevelsDataBase& set, const std::string& country,
                                     std::optional<int32_t> version);
  // A country's extra levels into the set: levels refreshed in place by id and topicId or added
  // open, then questions merged. Sorts the levels afterwards.
  static void LoadExtraLevels(LevelsDataBase& set, const Document& document, const std::string& country,
                              int32_t version);
};

}  // namespace zintora
