// Shared set-up of the start-up's scene tests: the headless game started at the pre-load scene,
// as the app starts it, on a manual clock, with a fresh data folder, the packaged content of the
// build tree, fake platform services and analytics, an empty fake cloud (so the settings read
// fails and the packaged copy is used unless a test stores documents) and a scripted web client
// for the country lookup, the server time and the reachability check.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/Game.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/GameHelperRun.h"
#include "game/content/LoaderCallbacks.h"
#include "game/content/LoaderController.h"
#include "game/content/SceneController.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/data/SaveManager.h"
#include "game/levels/CelebScreen.h"
#include "game/play/Gameplay.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PlayRegistration.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/FakeCloudDocuments.h"
#include "tests/fakes/FakeHttp.h"
#include "tests/fakes/FakeServices.h"

namespace zintora::testing {

// Statics of the run-long objects: a test's world takes its objects with it.
inline void ResetRunStatics() {
  // Only the pointers are cleared and nothing is deleted, which is why TearDown() destroys the
  // app, and with it the world, before calling this.
  GameHelper::instance = nullptr;
  GameHelperRun::instance = nullptr;
  SceneController::instance = nullptr;
  LoaderController::instance = nullptr;
  LoaderCallbacks::Set(nullptr);
  Gameplay::Instance = nullptr;
  // The two flags with this name go back to opposite values, so they cannot share one reset.
  Gameplay::finishFingerTutorial = true;
  CelebScreen::finishFingerTutorial = false;
  LifeTimerController::instance = nullptr;
  PopUpOutOfHearts::instance = nullptr;
  AdServiceController::Reset();
  RunServiceHooks::Reset();
  ShellHooks::Reset();
  // SetUp() clears these before RegisterGame(), so what an earlier test registered is not carried
  // into the next game.
  PopUpManager::ClearRegisteredTemplates();
  MainMenuController::ClearRegisteredScreens();
  EventsManager::SetAnalyticsReady(false);
}

// Owns one headless game per test. A derived fixture shapes the start through PrepareData() and
// BeforeStart(); the test then moves time itself with Frames(), Seconds() or RunUntil(), and
// nothing waits on the real clock.
class StartupScene : public ::testing::Test {
 protected:
  static constexpr const char* kCountry = "/country/";
  static constexpr const char* kTime = "/get_time";

  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after suite and test, so tests run side by side do not share files. It
    // is emptied first in case an earlier run ended before TearDown().
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    engine::Resources::SetRoot((std::filesystem::path(ZINTORA_BINARY_DIR) / "assets").string());
    // A failure here ends SetUp() and skips the test body, but TearDown() still runs, with app_
    // still null.
    ASSERT_TRUE(engine::Resources::Resolve("db")) << "the packaged content is built with the game";
    // The count of seconds fits an int, but times 1000 it does not, hence the int64_t before the
    // multiplication.
    clock_ = std::make_shared<engine::ManualClock>(int64_t(1'800'000'000) * 1000, 0);
    engine::Clock::Set(clock_);
    // The text is copied because a string_view does not own its characters. The sink captures this
    // fixture, so TearDown() must take it out again.
    engine::Console::SetSink([this](engine::ConsoleKind kind, std::string_view text) {
      console_.push_back({kind, std::string(text)});
    });
    services_.Install();
    analytics_ = std::make_shared<fakes::FakeAnalytics>();
    cloud_ = std::make_shared<fakes::FakeCloudDocuments>();
    engine::Services::Get().analytics = analytics_;
    engine::Services::Get().cloud = cloud_;
    http_ = std::make_shared<fakes::FakeHttp>();
    engine::Http::Set(http_);
    // A fixed seed makes each run draw the same numbers.
    Random::Seed(3);
    ResetRunStatics();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Create();
    // The old GameData was destroyed above, so the hook edits a new one, and does so before the
    // app exists; the start-up then finds the prepared state.
    PrepareData(GameData::Instance());
    BeforeStart();
    app_ = std::make_unique<engine::App>(backend_);
    RegisterGame(*app_, "");
  }

  void TearDown() override {
    // The app goes first, while the clock, web client, services and save manager it may use during
    // destruction are still installed. The folder is removed last, after the save manager is gone.
    app_.reset();
    ResetRunStatics();
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    engine::Http::Set(nullptr);
    fakes::ClearServices();
    engine::Services::Get().analytics.reset();
    engine::Services::Get().cloud.reset();
    engine::Console::SetSink(nullptr);
    engine::Clock::Set(nullptr);
    std::filesystem::remove_all(root_);
  }

  // A fresh install by default.
  virtual void PrepareData(GameData&) {}
  virtual void BeforeStart() {}

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the frame runs, so the frame already sees the new time. Sixty
      // frames make one second.
      clock_->Advance(1.0 / 60);
      app_->RunFrame(0);
    }
  }
  // Adding 0.5 rounds to the nearest frame where the cast alone would cut: 0.01 s is 0.6 of a
  // frame and runs one.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // Runs frames until `done` holds (at most `limit` seconds); false when it never did.
  template <class F>
  bool RunUntil(F done, double limit = 20) {
    // The condition is tested before each frame, so one that already holds costs no time. A limit
    // of 2 allows 120 frames, and the return after the loop tests the state left by the last.
    for (int i = 0; i < int(limit * 60); ++i) {
      if (done()) return true;
      Frames();
    }
    return done();
  }
  engine::World& world() { return app_->world(); }
  engine::Node* Find(const std::string& path) { return world().Find(path); }
  // False for a missing node as well as a hidden one, so a mistyped path also satisfies an
  // EXPECT_FALSE.
  bool Shown(const std::string& path) {
    engine::Node* n = Find(path);
    return n && n->ActiveInHierarchy();
  }
  // Checks that the node exists, not that it is visible. The frame run afterwards lets the game
  // handle the tap before the caller looks at the result.
  void Tap(const std::string& path) {
    engine::Node* n = Find(path);
    ASSERT_NE(n, nullptr) << path;
    app_->InjectTap(n->WorldCenter());
    Frames();
  }
  LoaderController& loader() { return *LoaderController::instance; }
  int Scene() { return world().ActiveSceneIndex(); }
  // Both parts are needed: the callers use MainMenuController::instance, which the scene index
  // alone does not promise.
  bool InMainScene() { return Scene() == kMainSceneIndex && MainMenuController::instance; }
  bool ConsoleHas(engine::ConsoleKind kind, const std::string& part) const {
    for (auto& [k, t] : console_)
      if (k == kind && t.find(part) != std::string::npos) return true;
    return false;
  }
  int Requests(const std::string& path) { return http_->CountRequests(FireStoreData::ServerBase() + path); }
  void AnswerCountry(const std::string& body) {
    // The country path is only a prefix, so the star lets the answer match whatever the game
    // appends to it.
    http_->Respond("GET", FireStoreData::ServerBase() + kCountry + "*", fakes::FakeHttp::Status(200, body));
  }
  void AnswerTime(int64_t unixSeconds) {
    http_->Respond("GET", FireStoreData::ServerBase() + kTime,
                   fakes::FakeHttp::Status(200, std::to_string(unixSeconds)));
  }

  static constexpr const char* kAccept = "Loading/LoaderController/safeArea/accept_/card/acceptButton";
  static constexpr const char* kCountryOk = "Loading/PopUpManager/PopUpLanguages/window/okButton";

  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  fakes::FakeServiceSet services_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  std::shared_ptr<fakes::FakeCloudDocuments> cloud_;
  std::shared_ptr<fakes::FakeHttp> http_;
  // Declared before app_, which is built on it, so it is destroyed later.
  engine::HeadlessBackend backend_{{1080, 1920}};
  std::unique_ptr<engine::App> app_;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console_;
};

// A player who has played before: content in the save, a country known.
class ReturningScene : public StartupScene {
 protected:
  void PrepareData(GameData& data) override {
    data.isFirstEnter = false;
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    LevelProgress level;
    level.levelNum = 1;
    level.levels.resize(2);
    set.levelProgresses = {level};
    data.levelsDataBase = {set};
    data.countryCode = country;
    data.extraCountryCode = extraCountry;
  }
  // PrepareData() reads both codes during SetUp(), so a derived fixture has to set them in its
  // constructor; in the test body it is too late.
  std::string country = "DE";
  std::string extraCountry = "DE";
};

}  // namespace zintora::testing
