// Fuzz target of the content documents the game reads from the server or its packaged copy:
// a set's main document (built into a new set, then merged into one with progress), a country's
// extra levels, and the settings document. Nothing may crash, and whatever a document leaves in
// the records must save as JSON that loads back to the same text: a document that could make
// the next save unreadable would cost the player's progress.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/content/DocumentText.h"
#include "game/data/FireStoreData.h"
#include "game/content/LevelsContent.h"
#include "game/data/FieldCodec.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"

namespace {

using namespace zintora;
using fuzz::Check;
using fuzz::CheckSavesAndLoadsBack;

// A small set with progress, as a player who solved a question of the first level has it.
LevelsDataBase PlayedSet() {
  LevelsDataBase set;
  LevelProgress level;
  level.id = 1;
  level.levelNum = 1;
  QuestionProgress q;
  q.id = 1;
  q.answer = "AB";
  q.imageName = "a.png";
  q.isDone = true;
  level.levels = {q};
  set.levelProgresses = {level};
  set.version = 1;
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietWorld();
    SaveManager::Create(false);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto doc = ParseDocumentText(input);
  if (!doc) return 0;

  if (mode == 2) {
    FireStoreData settings;
    std::string failedKey;
    settings.ApplyGeneralData(*doc, failedKey);
    CheckSavesAndLoadsBack(settings, "settings save and load back");
    return 0;
  }

  LevelsContent::Document content;
  std::string error;
  const auto kind = mode == 0 ? LevelsContent::Kind::Main : LevelsContent::Kind::Extra;
  if (!LevelsContent::ReadDocument(*doc, kind, content, error)) {
    Check(!error.empty(), "a refused document says why");
    return 0;
  }
  GameData game;
  if (mode == 0) {
    LevelsDataBase fresh;
    LevelsContent::BuildSet(fresh, content);
    for (const auto& level : fresh.levelProgresses) Check(!level.levels.empty(), "no empty level is built");
    LevelsDataBase played = PlayedSet();
    LevelsContent::MergeSet(played, content);
    game.levelsDataBase = {std::move(fresh), std::move(played)};
  } else {
    LevelsDataBase set = PlayedSet();
    LevelsContent::LoadExtraLevels(set, content, "FR", 2);
    game.levelsDataBase = {std::move(set)};
  }
  CheckSavesAndLoadsBack(game, "content saves and loads back");
  return 0;
}
