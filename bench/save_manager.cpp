// Saving and loading a large player (300 levels of 20 questions, half of them opened with tiles
// and keyboards) through the save manager, beside the floor it cannot beat: the same bytes
// written with the same flushes and renames, and read back, with no JSON work at all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Console.h"
#include "engine/Files.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"

namespace {

using namespace zintora;

void FillLargePlayer(GameData& data) {
  LevelsDataBase set;
  for (int l = 0; l < 300; ++l) {
    LevelProgress level;
    level.imageName = "level_" + std::to_string(l);
    level.levelNum = l + 1;
    level.order = l;
    level.starAmount = l * 12;
    level.levelState = LevelState::progress;
    for (int q = 0; q < 20; ++q) {
      QuestionProgress question;
      question.imageName = "brand_" + std::to_string(l) + "_" + std::to_string(q);
      question.answer = "BRAND NAME " + std::to_string(q);
      question.id = l * 20 + q;
      question.topicId = l;
      if (q % 2 == 0) {
        const std::u16string answer = u"BRANDNAME1";
        question.word = std::vector<char16_t>(answer.begin(), answer.end());
        (*question.word)[3] = u'\0';
        question.wordColorState = std::vector<ColorLetterState>(answer.size(), ColorLetterState::yellow);
        const std::u16string keys = u"QWERTYUIOPASDFGH";
        question.letters = std::vector<char16_t>(keys.begin(), keys.end());
        question.lettersColorState = std::vector<ColorLetterState>(keys.size(), ColorLetterState::white);
        question.lifeNum = 3;
        question.timeNextLifeURL = 1767225600 + q;
      }
      level.levels.push_back(std::move(question));
    }
    set.levelProgresses.push_back(std::move(level));
  }
  data.levelsDataBase = {std::move(set)};
}

struct Setup {
  std::filesystem::path root = std::filesystem::path(ZINTORA_BINARY_DIR) / "bench-tmp" / "save_manager";
  Setup() {
    engine::Console::SetQuiet(true);
    std::filesystem::remove_all(root);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root.string());
    SaveManager::Create(false);
    FillLargePlayer(GameData::Instance());
  }
};
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_SaveLargePlayer(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  manager.enableEncryption = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(manager.Save(GameData::Instance()));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(manager.ToFileText(GameData::Instance().Save()).size()));
  manager.enableEncryption = false;
}
BENCHMARK(BM_SaveLargePlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes, the same two flushed writes, renames and folder flushes: the disk's share.
void BM_WriteSameBytes(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  manager.enableEncryption = state.range(0) != 0;
  const std::string text = manager.ToFileText(GameData::Instance().Save());
  manager.enableEncryption = false;
  auto& fs = engine::Files::Get();
  const std::string a = SaveManager::SaveFolderPath(), b = SaveManager::SaveFolderPathExtraAndroid();
  for (auto _ : state) {
    fs.WriteFile(a + "/raw_new.json", text, true);
    fs.Rename(a + "/raw_new.json", a + "/raw.json");
    fs.SyncDirectory(a);
    fs.WriteFile(b + "/raw_new.json", text, true);
    fs.Rename(b + "/raw_new.json", b + "/raw.json");
    fs.SyncDirectory(b);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WriteSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The JSON work of a save alone, without the disk.
void BM_SaveTextOnly(benchmark::State& state) {
  TheSetup();
  for (auto _ : state) benchmark::DoNotOptimize(Utilities::ConvertToJsonString(GameData::Instance().Save()));
}
BENCHMARK(BM_SaveTextOnly)->Unit(benchmark::kMillisecond);

void BM_LoadLargePlayer(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  manager.Save(GameData::Instance());
  for (auto _ : state) {
    // The start-up path: the fallback chain reads, checks and parses the main file, then the
    // record takes its keys.
    GameData loaded;
    auto doc = manager.LoadSave(loaded);
    manager.Unregister(loaded);
    loaded.LoadSaveData(doc.has_value(), doc ? &*doc : nullptr);
    benchmark::DoNotOptimize(loaded.levelsDataBase.data());
  }
}
BENCHMARK(BM_LoadLargePlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSameBytes(benchmark::State& state) {
  TheSetup();
  const std::string path = SaveManager::Instance()->GetSaveFilePath("game_data");
  SaveManager::Instance()->Save(GameData::Instance());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Files::Get().ReadFile(path));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
