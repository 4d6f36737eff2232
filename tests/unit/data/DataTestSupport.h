// Shared set-up of the data tests: a fresh data folder per test, a manual clock, the analytics
// fake marked ready, captured console entries, and "runs" of the game: StartRun() is a start of
// the app (the save manager restores the singletons), EndRun() forgets them as a quit does.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Services.h"
#include "game/analytics/EventsManager.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"
#include "tests/fakes/FakeAnalytics.h"

namespace zintora::testing {

// Gives each data test an isolated world and lets it act out several starts of the game over the
// same files. SetUp installs process-wide replacements for files, clock, analytics and console,
// and TearDown removes them again, so a derived fixture that overrides either must call the base
// version. Between the two, StartRun() and EndRun() replace the singletons while the folder on
// disk stays, which is how a test sees what one run saved for the next. The free helpers read and
// write files directly, and a file that cannot be read comes back as an empty string.
inline std::string ReadText(const std::filesystem::path& p) {
  auto s = engine::MakeRealFileSystem()->ReadFile(p.string());
  return s ? *s : std::string();
}

// Creates missing parent folders first. A failed ASSERT ends only this helper, so the calling test
// is marked as failed but carries on.
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  ASSERT_TRUE(engine::MakeRealFileSystem()->WriteFile(p.string(), text, false));
}

inline std::string Fixture(const std::string& name) {
  // Trailing line ends are stripped in the loop, so a fixture stored as "{}" plus a line break
  // compares equal to a text without one.
  std::string text = ReadText(std::filesystem::path(ZINTORA_SOURCE_DIR) / "tests/fixtures/data" / name);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Suite and test name together make the folder, such as "Suite.Name", so different tests do
    // not share files.
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run left behind if it stopped before TearDown.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    clock_ = std::make_shared<engine::ManualClock>();
    engine::Clock::Set(clock_);
    analytics_ = std::make_shared<fakes::FakeAnalytics>();
    engine::Services::Get().analytics = analytics_;
    EventsManager::SetAnalyticsReady(true);
    // The sink captures this fixture, so TearDown has to remove it before the object goes away.
    // The text is a view and is copied to outlive the call.
    engine::Console::SetSink([this](engine::ConsoleKind kind, std::string_view text) {
      console_.emplace_back(kind, std::string(text));
    });
  }

  void TearDown() override {
    // Ends the run first, while the sink is still in place, so that messages printed during the
    // shutdown are also searched for the path.
    EndRun();
    // The data folder may sit under the player's home: no message names it.
    for (const auto& [kind, text] : console_)
      EXPECT_EQ(text.find(root_.string()), std::string::npos) << "the console printed a full path: " << text;
    SaveManager::reports() = {};
    engine::Console::SetSink(nullptr);
    EventsManager::SetAnalyticsReady(false);
    engine::Services::Get().analytics.reset();
    engine::Files::Set(nullptr);
    engine::Clock::Set(nullptr);
    std::filesystem::remove_all(root_);
  }

  // Ending the previous run first makes a second call act as a restart. The reports are connected
  // before Create so that they are in place for whatever it reports.
  SaveManager& StartRun(bool encryption = false) {
    EndRun();
    EventsManager::ConnectSaveReports();
    return SaveManager::Create(encryption);
  }
  void EndRun() {
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
  }

  std::filesystem::path SaveFolder() const { return root_ / "persistent" / "SaveFiles"; }
  std::filesystem::path InternalFolder() const { return root_ / "internal" / "SaveFiles"; }
  std::filesystem::path Main(const std::string& id = "game_data") const { return SaveFolder() / (id + ".json"); }
  std::filesystem::path Temp(const std::string& id = "game_data") const { return SaveFolder() / (id + "_new.json"); }
  std::filesystem::path Internal(const std::string& id = "game_data") const {
    return InternalFolder() / (id + ".json");
  }

  // Both the kind and the substring must match within one entry; the order of entries does not
  // matter.
  bool ConsoleHas(engine::ConsoleKind kind, const std::string& part) const {
    for (const auto& [k, t] : console_)
      if (k == kind && t.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path root_;
  // The same object the engine uses, so a test that moves this clock moves the game's time.
  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console_;
};

}  // namespace zintora::testing
