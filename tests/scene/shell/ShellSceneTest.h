// Shared set-up of the shell's scene tests: a headless app (1080 × 1920, fixed 1/60 s frames) on a
// manual clock and a fresh data folder, fake web opener and haptics, a fresh GameData with one
// content set, and the main scene loaded. Helpers run frames and seconds, tap nodes by path and
// press keys as a player would.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "tests/fakes/FakeServices.h"

namespace zintora::testing {

// A window for queue tests: records the value its opener set, as seen by its set-up.
class TestPopUp : public PopUp {
 public:
  int value = 0;
  int shownValue = -1;
  int setUps = 0;
  engine::Button* actionButton = nullptr;
  int actionTaps = 0;

  static PopUp* Create(engine::Node* parent) {
    auto* p = PopUp::CreateWindow<TestPopUp>(parent, "TestPopUp", {800, 600});
    engine::Node* n = p->window->AddChild("actionButton");
    n->rect.Place({0.5f, 0.5f}, {300, 120});
    n->AddBehaviour<engine::Image>();
    p->actionButton = n->AddBehaviour<engine::Button>();
    p->actionButton->AddListener([p] { ++p->actionTaps; });
    return p;
  }

 protected:
  void SetUp() override {
    ++setUps;
    shownValue = value;
  }
};

class ShellScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    engine::Resources::SetRoot((root_ / "assets").string());
    clock_ = std::make_shared<engine::ManualClock>();
    engine::Clock::Set(clock_);
    engine::Console::SetSink([this](engine::ConsoleKind kind, std::string_view text) {
      console_.push_back({kind, std::string(text)});
    });
    web_ = std::make_shared<fakes::FakeWebOpener>();
    haptics_ = std::make_shared<fakes::FakeHaptics>();
    engine::Services::Get().web = web_;
    engine::Services::Get().haptics = haptics_;
    Random::Seed(7);
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    ShellHooks::Reset();
    PopUpManager::ClearRegisteredTemplates();
    MainMenuController::ClearRegisteredScreens();
    PrepareData(GameData::Instance());
    BeforeLoad();
    app_ = std::make_unique<engine::App>(backend_);
    RegisterLanguagePopUps();
    RegisterMainScene(app_->world());
    app_->world().LoadSceneAsync(kMainSceneIndex);
    Frames(3);
  }

  void TearDown() override {
    app_.reset();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    ShellHooks::Reset();
    PopUpManager::ClearRegisteredTemplates();
    MainMenuController::ClearRegisteredScreens();
    engine::Services::Get().web.reset();
    engine::Services::Get().haptics.reset();
    engine::Console::SetSink(nullptr);
    engine::Clock::Set(nullptr);
    std::filesystem::remove_all(root_);
  }

  // The content set every test starts with: three levels priced 0, 5 and 10 stars.
  virtual void PrepareData(GameData& data) {
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    for (int i = 0; i < 3; ++i) {
      LevelProgress level;
      level.levelNum = i + 1;
      level.starAmount = i * 5;
      level.levelState = i == 0 ? LevelState::progress : LevelState::locked;
      level.levels.resize(4);
      set.levelProgresses.push_back(level);
    }
    data.levelsDataBase = {set};
  }
  // Runs before the scene is built (register screens or templates here).
  virtual void BeforeLoad() {}

  engine::World& world() { return app_->world(); }
  MainMenuController& controller() { return *MainMenuController::instance; }
  PopUpManager& popUps() { return *PopUpManager::Instance; }
  engine::RecordingAudio& audio() { return backend_.recordingAudio(); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock_->Advance(1.0 / 60);
      app_->RunFrame(0);
    }
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  engine::Node* Find(const std::string& path) { return world().Find(path); }
  // Taps the centre of a node as a finger would (hit-testing decides what receives it).
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    app_->InjectTap(node->WorldCenter());
    Frames();
  }
  void Tap(const std::string& path) {
    engine::Node* n = Find(path);
    ASSERT_NE(n, nullptr) << path;
    Tap(n);
  }
  void Key(const std::string& key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Key;
    e.key = key;
    app_->Inject(e);
    Frames();
  }
  bool Shown(const std::string& path) {
    engine::Node* n = Find(path);
    return n && n->ActiveInHierarchy();
  }
  size_t Played(const std::string& clip) const {
    size_t n = 0;
    for (auto& c : const_cast<engine::HeadlessBackend&>(backend_).recordingAudio().clips) n += c == clip;
    return n;
  }
  bool ConsoleHas(engine::ConsoleKind kind, const std::string& part) const {
    for (auto& [k, t] : console_)
      if (k == kind && t.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<fakes::FakeWebOpener> web_;
  std::shared_ptr<fakes::FakeHaptics> haptics_;
  engine::HeadlessBackend backend_{{1080, 1920}};
  std::unique_ptr<engine::App> app_;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console_;
};

}  // namespace zintora::testing
