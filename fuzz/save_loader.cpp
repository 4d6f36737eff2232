// Fuzz target of the save loader: any bytes as a save file (plain or wrapped, as the main or the
// temporary file, or as all three copies) and as a settings document. Nothing may crash or
// hang, a copy that cannot be read must never win over the good copy beside it, whatever is
// loaded must save and load again to the same text, and unreadable copies are kept aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "game/analytics/EventsManager.h"
#include "game/content/DocumentText.h"
#include "game/content/FireStoreInit.h"
#include "game/data/FieldCodec.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/MemoryFileSystem.h"

namespace {

using namespace zintora;

using zintora::testing::MemoryFileSystem;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "save loader invariant broken: %s\n", what);
    abort();
  }
}

std::string GoodSaveText() {
  GameData good;
  good.coins = 4242;
  good.userName = "good copy";
  LevelsDataBase set;
  LevelProgress level;
  QuestionProgress q;
  q.answer = "AB";
  q.word = std::vector<char16_t>{u'A', u'\0'};
  q.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
  level.levels = {q};
  set.levelProgresses = {level};
  good.levelsDataBase = {set};
  return Utilities::ConvertToJsonString(good.Save());
}

std::string StateText() { return Utilities::ConvertToJsonString(GameData::Instance().Save()); }

void EndRun() {
  GameData::DestroyInstance();
  FireStoreData::DestroyInstance();
  SaveManager::Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto analytics = [] {
    engine::Console::SetQuiet(true);
    engine::Clock::Set(std::make_shared<engine::ManualClock>());
    auto fake = std::make_shared<fakes::FakeAnalytics>();
    engine::Services::Get().analytics = fake;
    EventsManager::SetAnalyticsReady(true);
    return fake;
  }();
  analytics->Clear();
  if (size == 0) return 0;
  const int mode = data[0] % 6;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto fs = std::make_shared<MemoryFileSystem>();
  engine::Files::Set(fs);
  engine::Files::SetDataDir("/fuzz");
  static const std::string good = GoodSaveText();
  const std::string folder = engine::Files::PersistentDataPath() + "/SaveFiles";
  const std::string internalFolder = engine::Files::InternalFilesPath() + "/SaveFiles";
  const std::string main = folder + "/game_data.json", temp = folder + "/game_data_new.json";
  const std::string internal = internalFolder + "/game_data.json";
  fs->folders[folder] = fs->folders[internalFolder] = true;
  const bool encrypted = mode == 1 || mode == 4;

  if (mode == 5) {
    // The settings document.
    EndRun();
    SaveManager::Create(false);
    // As the game reads a settings document: text that is not UTF-8 is refused before it is applied.
    if (auto doc = ParseDocumentText(input); doc && doc->IsObject()) FireStoreInit::ApplySettingsDocument(*doc);
    SaveManager::Instance()->SaveDataAndWait();
    const std::string saved = Utilities::ConvertToJsonString(FireStoreData::Instance().Save());
    EndRun();
    SaveManager::Create(false);
    Check(Utilities::ConvertToJsonString(FireStoreData::Instance().Save()) == saved, "settings reload");
    EndRun();
    return 0;
  }

  if (mode == 3) {
    // All three copies from the input; the good copy is not there.
    const size_t third = input.size() / 3;
    fs->files[main] = input.substr(0, third);
    fs->files[temp] = input.substr(third, third);
    fs->files[internal] = input.substr(2 * third);
  } else {
    fs->files[mode == 2 ? temp : main] = encrypted ? Utilities::EncryptData(input) : input;
    if (mode == 4) fs->files[main] = input;  // wrapped text read as plain, then the other way
    fs->files[internal] = encrypted ? Utilities::EncryptData(good) : good;
  }
  const auto before = fs->files;

  EndRun();
  SaveManager::Create(encrypted);
  const auto source = SaveManager::Instance()->LastLoadSource("game_data");
  if (mode != 3) {
    Check(source != SaveManager::LoadSource::None, "a good copy was present");
    if (source == SaveManager::LoadSource::Internal) Check(StateText() == good, "the good copy loads as it was");
  }
  if (source == SaveManager::LoadSource::None) {
    // Every copy was unreadable: each is kept aside under another name, unchanged.
    for (const auto& [path, bytes] : before) {
      if (path.find("game_data") == std::string::npos) continue;
      bool kept = false;
      for (const auto& [p, b] : fs->files) kept |= p.rfind(path + ".unreadable-", 0) == 0 && b == bytes;
      Check(kept, "an unreadable copy was kept aside");
    }
  }

  const std::string loaded = StateText();
  SaveManager::Instance()->SaveDataAndWait();
  Check(fs->files[main] == fs->files[internal], "main and internal copy agree");
  EndRun();
  SaveManager::Create(encrypted);
  Check(StateText() == loaded, "what was loaded saves and loads to the same text");
  EndRun();
  return 0;
}
