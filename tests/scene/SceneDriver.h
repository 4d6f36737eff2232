// The scene-test driver: the headless game (1080 × 1920, fixed 1/60 s frames on a manual clock
// that moves with every frame) in a fresh data folder, with every platform service faked, a
// scripted web client that answers nothing unless a test says so (offline), fake analytics and
// cloud documents, and the game's run-long statics reset before and after each test.
//
// A test fixture derives from SceneDriver, picks a SceneSetup in its constructor (a preset below,
// adjusted as needed) and may override PrepareData (the player's records before the game starts)
// and BeforeStart (registrations). The test then drives the game as a player does, by node paths:
// tap through hit-testing, type, keys, back; and checks the records and the widgets.
//
//   class MyTest : public SceneDriver {
//    protected:
//     MyTest() { setup = SceneSetup::Round(); }
//   };
//   TEST_F(MyTest, Solves) { Open(0, 0); Solve(); EXPECT_TRUE(question().isDone); }
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Console.h"
#include "engine/Node.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/shell/Screens.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/FakeCloudDocuments.h"
#include "tests/fakes/FakeHttp.h"
#include "tests/fakes/FakeServices.h"

namespace engine {
class ManualClock;
class World;
}  // namespace engine

namespace zintora {
class Gameplay;
class LevelCell;
class Letter;
class LoaderController;
class MainMenuController;
class PopUpManager;
struct LevelsDataBase;
struct QuestionProgress;
}  // namespace zintora

namespace zintora::testing {

// How a test's run starts.
struct SceneSetup {
  enum class Start {
    MainScene,  // the main scene straight away, as after the loading scene
    GameStart,  // the pre-load scene with the whole game registered, as the app starts a run
    None,       // the test calls StartMainScene or StartGame itself
  };
  Start start = Start::MainScene;
  // On the main scene alone, the shell and the language windows are registered, and:
  bool levels = false;           // the levels screen, the question grid and the level windows
  bool round = false;            // the question round
  bool packagedContent = false;  // the build tree's assets; otherwise an empty assets folder
  bool serverTime = false;       // once the main scene is up: the server reachable, its time the clock's
  bool storeStandIn = false;     // an empty, hidden node as the store screen, so coin buttons have a target
  bool roundFingerDone = true;   // the round's finger guide counts as seen in this run
  int startFrames = 3;           // frames run after the main scene is asked for
  uint32_t seed = 1;             // the game's random draws
  std::function<void(GameData&)> player;  // the records before the start; none: a fresh install
  // Files put into the data folder before the save manager reads it (save files of a past run).
  std::function<void(const std::filesystem::path& dataDir)> files;

  // The shell alone: three levels priced 0, 5 and 10 stars.
  static SceneSetup Shell();
  // The levels screen, the question grid, the round and the level windows over twelve levels.
  static SceneSetup Browsing();
  // The question round over three levels of fixed keyboards, server time known.
  static SceneSetup Round();
  // The whole start of a run from the pre-load scene, a fresh install, packaged content.
  static SceneSetup GameStart();
  // As GameStart, for a player who has played before, from `country`.
  static SceneSetup Returning(std::string country = "DE", std::string extraCountry = "DE");
};

// The players SceneSetup's presets start with (a test may start from one and change it).
namespace players {
// Three levels priced 0, 5 and 10 stars, four empty questions each.
void ThreeLevels(GameData& data);
// Tutorials done; level 1 open with 24 questions (7 solved), level 2 a finished bonus level,
// levels 3..12 locked (3: 25 stars or 100 coins; 4: 120 stars or 300 coins).
void TwelveLevels(GameData& data);
// Level 1 open with four questions of fixed keyboards ("ABCD", "BALL", "ZINTORA", "AB CD"),
// level 2 locked at 3 stars, level 3 at 20; hearts refill every 60 minutes.
void RoundLevels(GameData& data);
// Played before: one level of two questions, the country known.
void Returning(GameData& data, const std::string& country, const std::string& extraCountry);

LevelProgress Level(int num, LevelState state, int questions, int done, int stars = 0, int coins = 0);
inline std::vector<char16_t> Keys(const std::u16string& s) { return {s.begin(), s.end()}; }
// A question with its keyboard fixed, so key k is keyboard[k].
QuestionProgress Question(int id, const std::string& answer, const std::u16string& keyboard, int hearts = 8);
}  // namespace players

class SceneDriver : public ::testing::Test {
 protected:
  // The clock's start: the server's time in the tests that tell it.
  static constexpr int64_t kServerTime = 1'800'000'000;
  static constexpr const char* kList = "Main/Screens/LevelsScreen/LevelsScrollRect/content/";
  static constexpr const char* kGrid = "Main/Screens/CelebScreen/scroll/content/";
  static constexpr const char* kRound = "Main/Screens/Gameplay";
  static constexpr const char* kAccept = "Loading/LoaderController/safeArea/accept_/card/acceptButton";
  static constexpr const char* kCountryOk = "Loading/PopUpManager/PopUpLanguages/window/okButton";
  static constexpr const char* kCountryPath = "/country/";
  static constexpr const char* kTimePath = "/get_time";

  void SetUp() override;
  void TearDown() override;

  // The player's records before the game starts; by default setup.player.
  virtual void PrepareData(GameData& data);
  // After the records, before the app is made: register screens, templates, answers.
  virtual void BeforeStart() {}

  // Starts the main scene (registering what setup asks for) or the whole run from the pre-load
  // scene; SetUp calls the one setup.start names.
  void StartMainScene();
  void StartGame();

  // ---- Time ----
  void Frames(int n = 1);
  void Seconds(double s);
  // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
  bool RunUntil(const std::function<bool()>& done, double limit = 20);

  // ---- Input, as a player gives it ----
  // Taps the centre of a node; hit-testing decides what receives it (a covered button is not tapped).
  void Tap(engine::Node* node);
  void Tap(const std::string& path);
  void Type(const std::string& text);
  void Key(const std::string& key);
  // The device's back button (Escape).
  void Back() { Key("Escape"); }

  // ---- Looking ----
  engine::World& world();
  engine::Node* Find(const std::string& path);
  bool Shown(const std::string& path);
  // The text of the node's Text widget; "<missing>" without the node, "<no text>" without a widget.
  std::string Text(const std::string& path);
  template <class W>
  W* Widget(const std::string& path) {
    engine::Node* n = Find(path);
    return n ? n->GetBehaviour<W>() : nullptr;
  }
  // Open windows of this name under the main scene's pop-up manager.
  int PopUpsNamed(const std::string& name);
  // How often a sound clip has been played.
  size_t Played(const std::string& clip);
  engine::RecordingAudio& audio();
  bool ConsoleHas(engine::ConsoleKind kind, const std::string& part) const;

  // ---- The game's objects and records ----
  MainMenuController& controller();
  PopUpManager& popUps();
  LoaderController& loader();
  LevelsDataBase& set();
  int Scene();
  bool InMainScene();
  // Goes to a screen and waits out the switch.
  void Go(Screens screen);
  // The levels list's row for a level index, when it is on screen.
  LevelCell* Cell(int index);
  // Starts the advert service; the fakes' loads arrive on the next frames.
  void LoadAds();

  // ---- The question round ----
  Gameplay& round();
  QuestionProgress& question();
  QuestionProgress& Record(int level, int q);
  std::string RoundPath(const std::string& rest) const { return std::string(kRound) + "/" + rest; }
  // Opens question `q` of level `level` as the question grid does, and waits out the fade.
  void Open(int level, int q);
  // Back to the question grid.
  void Leave();
  Letter* KeyAt(int k);
  // Taps the first tappable key with this letter, through hit-testing.
  void TapLetter(char16_t c);
  void TapLetters(const std::u16string& letters);
  // Types the open question's clean answer.
  void Solve();
  // The open question's tiles, '_' for an empty one.
  std::u16string Word();

  // ---- The web ----
  int Requests(const std::string& path);
  void AnswerCountry(const std::string& body);
  void AnswerTime(int64_t unixSeconds);

  SceneSetup setup;
  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  fakes::FakeServiceSet services_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  std::shared_ptr<fakes::FakeCloudDocuments> cloud_;
  std::shared_ptr<fakes::FakeHttp> http_;
  engine::HeadlessBackend backend_{{1080, 1920}};
  // A fresh run: the previous session's records and objects go (the app first, which holds it).
  void NewSession();
  std::shared_ptr<GameSession> session_;
  std::unique_ptr<engine::App> app_;
  engine::Node* store_ = nullptr;
  std::vector<std::pair<engine::ConsoleKind, std::string>> console_;
};

}  // namespace zintora::testing
