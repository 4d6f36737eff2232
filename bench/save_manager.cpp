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

// `levels` levels of 20 questions; every `openEvery`-th question has been opened (tiles, keys,
// a running heart refill), the others are as the content made them.
void FillPlayer(GameData& data, int levels, int openEvery) {
  LevelsDataBase set;
  for (int l = 0; l < levels; ++l) {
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
      if (q % openEvery == 0) {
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

void FillLargePlayer(GameData& data) { FillPlayer(data, 300, 2); }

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

// What a save costs the main thread, for a player of range(0) levels: both records copied and
// handed to the writer, as at a coin gift, after one question was played and paid. The writer's
// work of the last round is waited for outside the timing.
void BM_SaveHandOver(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  GameData& data = GameData::Instance();
  FillPlayer(data, static_cast<int>(state.range(0)), 2);
  manager.SaveDataAndWait();
  auto& levels = data.levelsDataBase.front().levelProgresses;
  size_t played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QuestionProgress& question = levels.Edit(played % levels.size()).levels[played % 20];
    question.isDone = !question.isDone;
    data.coins += 10;
    ++played;
    state.ResumeTiming();
    manager.SaveData();
    state.PauseTiming();
    manager.WaitForWrites();
    state.ResumeTiming();
  }
  FillLargePlayer(data);
  manager.SaveDataAndWait();
}
BENCHMARK(BM_SaveHandOver)->Arg(300)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saves handed over faster than the disk takes them: the writer keeps only the newest text of
// each record, so the main thread never waits and the disk writes at most one behind.
void BM_SaveBurst(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  const int before = manager.SupersededWrites();
  for (auto _ : state) manager.SaveData();
  manager.WaitForWrites();
  state.counters["superseded"] =
      benchmark::Counter(manager.SupersededWrites() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Start-up's load of a save of range(0) levels, every range(1)-th question opened: the fallback
// chain reads, checks and parses the main file, then the record takes its keys.
void BM_LoadPlayer(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  {
    GameData player;
    FillPlayer(player, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    manager.Save(player);
  }
  for (auto _ : state) {
    auto loaded = std::make_unique<GameData>();
    auto doc = manager.LoadSave(*loaded);
    manager.Unregister(*loaded);
    loaded->LoadSaveData(doc != nullptr, doc.get());
    benchmark::DoNotOptimize(loaded->levelsDataBase.data());
    // A start-up keeps what it loaded; letting it go is no part of the load.
    state.PauseTiming();
    doc.reset();
    loaded.reset();
    state.ResumeTiming();
  }
  const auto size = engine::Files::Get().FileSize(manager.GetSaveFilePath("game_data"));
  state.counters["file_MB"] = static_cast<double>(size.value_or(0)) / 1e6;
}
BENCHMARK(BM_LoadPlayer)
    ->Args({300, 2})
    ->Args({400, 2})
    ->Args({2000, 2})
    ->Args({400, 20})
    ->Args({2000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: the same file read and parsed once into a tree, no checks, no records.
void BM_ParseSameFile(benchmark::State& state) {
  TheSetup();
  SaveManager& manager = *SaveManager::Instance();
  {
    GameData player;
    FillPlayer(player, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    manager.Save(player);
  }
  const std::string path = manager.GetSaveFilePath("game_data");
  for (auto _ : state) {
    auto text = engine::Files::Get().ReadFile(path);
    rapidjson::Document doc;
    doc.ParseInsitu(text->data());
    benchmark::DoNotOptimize(doc.IsObject());
  }
}
BENCHMARK(BM_ParseSameFile)
    ->Args({400, 2})
    ->Args({2000, 2})
    ->Args({400, 20})
    ->Args({2000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadSameBytes(benchmark::State& state) {
  TheSetup();
  const std::string path = SaveManager::Instance()->GetSaveFilePath("game_data");
  SaveManager::Instance()->Save(GameData::Instance());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Files::Get().ReadFile(path));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
