// Shared set-up of the level browsing scene tests: the headless main scene with the levels
// screen, the question grid, the round and the level windows registered, on a manual clock with
// fake platform services and analytics. The content set has twelve levels: an open one with
// 24 questions of which the first seven are solved, a finished bonus level, and locked ones.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/levels/CelebScreen.h"
#include "game/levels/LevelCell.h"
#include "game/levels/LevelsRegistration.h"
#include "game/levels/LevelsScreen.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/play/Gameplay.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PlayRegistration.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/rewards/AdServiceController.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/FakeHttp.h"
#include "tests/fakes/FakeServices.h"

namespace zintora::testing {

// Builds a complete headless main scene for each test and takes it down again. SetUp puts the
// fakes, the clock and an empty data folder in place first, then the player's records, then the
// app and its registrations, and loads the scene last, since each step relies on the ones before
// it. The game keeps much of its state in statics that outlive a test, so Reset clears them on
// both sides. Tests act through node paths and taps, and time passes only when Frames or Seconds
// advances the manual clock.
class LevelsScene : public ::testing::Test {
 protected:
  static constexpr const char* kList = "Main/Screens/LevelsScreen/LevelsScrollRect/content/";
  static constexpr const char* kGrid = "Main/Screens/CelebScreen/scroll/content/";

  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the suite and test name, so tests running side by side do not share
    // files.
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    // Clears what an aborted run may have left, as its TearDown never ran.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    // SetUp does not create this folder, so no packaged picture is found unless a test writes one.
    engine::Resources::SetRoot((root_ / "assets").string());
    // The clock counts in milliseconds. 1'800'000'000 fits in 32 bits but a thousand times that
    // does not, so the cast must come before the multiplication.
    clock_ = std::make_shared<engine::ManualClock>(int64_t(1'800'000'000) * 1000, 0);
    engine::Clock::Set(clock_);
    engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
    services_.Install();
    // Offline: a picture that is not packaged fails to download at once instead of asking a
    // real server that may or may not be listening.
    engine::Http::Set(std::make_shared<fakes::FakeHttp>());
    analytics_ = std::make_shared<fakes::FakeAnalytics>();
    engine::Services::Get().analytics = analytics_;
    // A fixed seed makes the game's random draws the same in every run.
    Random::Seed(5);
    Reset();
    // Has to follow Reset, which turns the flag off.
    EventsManager::SetAnalyticsReady(true);
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Create();
    GameData& data = GameData::Instance();
    // Both guides count as done, so no finger overlay gets in the way of taps. They are set before
    // PrepareData so that an override can turn them back on.
    data.isFinishTutorial = true;
    data.isFingerTutorial = true;
    PrepareData(data);
    app_ = std::make_unique<engine::App>(backend_);
    RegisterLevelBrowsing();
    RegisterQuestionRound();
    RegisterLanguagePopUps();
    RegisterMainScene(app_->world());
    app_->world().LoadSceneAsync(kMainSceneIndex);
    // The load is asynchronous, so a few frames must run before MainMenuController::instance can
    // be used below.
    Frames(4);
    store_ = MainMenuController::instance->mainCanvas->AddChild("store");
    store_->SetActive(false);
    MainMenuController::instance->storeScreen = store_;
  }

  void TearDown() override {
    // The app goes first, while the services, clock and records its objects may still use are in
    // place. Reset then clears the static pointers into the destroyed scene.
    app_.reset();
    Reset();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    fakes::ClearServices();
    engine::Services::Get().analytics.reset();
    engine::Console::SetSink(nullptr);
    engine::Clock::Set(nullptr);
    engine::Http::Set(nullptr);
    std::filesystem::remove_all(root_);
  }

  static void Reset() {
    GameHelper::instance = nullptr;
    GameHelperRun::instance = nullptr;
    Gameplay::Instance = nullptr;
    // The round's guide starts as finished and the grid's as unfinished, so with the records'
    // tutorial flags switched back, the grid's can still appear.
    Gameplay::finishFingerTutorial = true;
    CelebScreen::finishFingerTutorial = false;
    LifeTimerController::instance = nullptr;
    PopUpOutOfHearts::instance = nullptr;
    AdServiceController::Reset();
    AdsManager::rewardedNotWorkCount = 0;
    RunServiceHooks::Reset();
    ShellHooks::Reset();
    // SetUp registers the windows and screens again for each test, so the old registrations are
    // dropped here.
    PopUpManager::ClearRegisteredTemplates();
    MainMenuController::ClearRegisteredScreens();
    EventsManager::SetAnalyticsReady(false);
  }

  static LevelProgress Level(int num, LevelState state, int questions, int done, int stars = 0, int coins = 0) {
    LevelProgress level;
    level.levelNum = num;
    level.imageName = "level" + std::to_string(num) + ".png";
    level.levelState = state;
    level.starAmount = stars;
    level.coinAmount = coins;
    level.doneCount = done;
    for (int k = 0; k < questions; ++k) {
      QuestionProgress q;
      // Ids stay unique while a level has at most 100 questions: level 1 gives 100 to 123, level 2
      // gives 200 to 202.
      q.id = num * 100 + k;
      q.imageName = "q" + std::to_string(q.id) + ".png";
      q.answer = "ABC";
      // The first `done` questions are the solved ones, which keeps the records in step with
      // doneCount as long as done does not exceed questions.
      q.isDone = k < done;
      level.levels.push_back(q);
    }
    return level;
  }

  virtual void PrepareData(GameData& data) {
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    // 10 stars are fewer than the 25 level 3 asks for, so it stays locked. The 10 solved questions
    // are the 7 of level 1 plus the 3 of the bonus level.
    set.stars = 10;
    set.questionSolved = 10;
    set.levelProgresses.push_back(Level(1, LevelState::progress, 24, 7));
    LevelProgress bonus = Level(2, LevelState::done, 3, 3);
    bonus.isVip = true;
    set.levelProgresses.push_back(bonus);
    set.levelProgresses.push_back(Level(3, LevelState::locked, 4, 0, 25, 100));
    set.levelProgresses.push_back(Level(4, LevelState::locked, 4, 0, 120, 300));
    // The star prices rise from 170 for level 5 to 240 for level 12.
    for (int i = 5; i <= 12; ++i) set.levelProgresses.push_back(Level(i, LevelState::locked, 4, 0, 120 + 10 * i, 400));
    data.levelsDataBase = {set};
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Time moves before the frame runs, so the frame already sees the new time.
      clock_->Advance(1.0 / 60);
      app_->RunFrame(0);
    }
  }
  // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30 frames. Plain truncation could lose one
  // when the product falls just below a whole number.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  engine::World& world() { return app_->world(); }
  engine::Node* Find(const std::string& path) { return world().Find(path); }
  bool Shown(const std::string& path) {
    engine::Node* n = Find(path);
    // A node under a hidden parent counts as hidden, and so does one that does not exist.
    return n && n->ActiveInHierarchy();
  }
  void Tap(const std::string& path) {
    engine::Node* n = Find(path);
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_NE(n, nullptr) << path;
    app_->InjectTap(n->WorldCenter());
    Frames();
  }
  std::string Text(const std::string& path) {
    engine::Node* n = Find(path);
    auto* t = n ? n->GetBehaviour<engine::Text>() : nullptr;
    return t ? t->text : "<missing>";
  }
  MainMenuController& menu() { return *MainMenuController::instance; }
  LevelsDataBase& set() { return *Utilities::GetCurrentDataBase(); }
  LevelCell* Cell(int index) {
    engine::Node* n = LevelsScrollRect::Instance->scrollRect->CellForIndex(index);
    return n ? n->GetBehaviour<LevelCell>() : nullptr;
  }
  // Goes to a screen and waits out the switch.
  void Go(Screens screen) {
    menu().GoToScreen(screen);
    Seconds(0.5);
  }
  void LoadAds() {
    AdServiceController::Get().InitializeAdService();
    Frames(3);
  }

  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  fakes::FakeServiceSet services_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  engine::HeadlessBackend backend_{{1080, 1920}};
  std::unique_ptr<engine::App> app_;
  // Belongs to the scene, so it is valid only while the app lives.
  engine::Node* store_ = nullptr;
};

}  // namespace zintora::testing
