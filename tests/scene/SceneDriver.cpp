/*
 * Runs the headless game inside a GoogleTest fixture and steps it one frame at a time. SetUp
 * builds the surroundings in order: data folder, manual clock, console sink, faked services and
 * random seed, then the session, save manager and player records, and last the app. Frames
 * advances the clock and runs the app, and the input and waiting helpers end in it, so a tap's
 * first effects are there when the helper returns. The accessors follow pointers that the running
 * scene has put into the session, so they depend on that scene being up. The players functions
 * fill GameData with fixed records, which the SceneSetup presets name as their starting player.
 */
#include "tests/scene/SceneDriver.h"

#include <unistd.h>

#include <map>
#include <set>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/Game.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/content/LoaderController.h"
#include "game/data/FireStoreData.h"
#include "game/data/Random.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSnapshot.h"
#include "game/data/TextCodec.h"
#include "game/data/Utilities.h"
#include "game/levels/LevelCell.h"
#include "game/levels/LevelsRegistration.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/play/Gameplay.h"
#include "game/play/GameplayRound.h"
#include "game/play/Letter.h"
#include "game/play/PlayRegistration.h"
#include "game/play/WordleGame.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"

namespace zintora::testing {

SceneSetup SceneSetup::Shell() {
  SceneSetup s;
  s.seed = 7;
  s.player = players::ThreeLevels;
  return s;
}

SceneSetup SceneSetup::Browsing() {
  SceneSetup s;
  // The question grid hands over to the round, so a test that opens a cell needs both registered.
  s.levels = s.round = true;
  s.storeStandIn = true;
  s.startFrames = 4;
  s.seed = 5;
  s.player = players::TwelveLevels;
  return s;
}

SceneSetup SceneSetup::Round() {
  SceneSetup s;
  s.round = true;
  s.serverTime = true;
  s.storeStandIn = true;
  s.seed = 11;
  s.player = players::RoundLevels;
  return s;
}

SceneSetup SceneSetup::GameStart() {
  SceneSetup s;
  s.start = Start::GameStart;
  s.packagedContent = true;
  s.seed = 3;
  return s;
}

SceneSetup SceneSetup::Returning(std::string country, std::string extraCountry) {
  SceneSetup s = GameStart();
  // The countries are captured by value, because the function runs later, in PrepareData, when
  // these parameters no longer exist.
  s.player = [country, extraCountry](GameData& data) { players::Returning(data, country, extraCountry); };
  return s;
}

void SceneDriver::SetUp() {
  // Outside a test (benchmarks drive the game too) the folder is named after the process.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name()
                          : "run-" + std::to_string(getpid());
  // GoogleTest puts slashes into parameterised names. "Suite/0.Solves/3" becomes
  // "Suite_0.Solves_3", one folder directly under test-tmp instead of a nested path.
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised names
  root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" / name;
  // Every save of a scene test also makes the full comparison of the levels, so a level the game
  // changed without marking it fails the test instead of a player's progress.
  snapshot::MarkCheck::on = info != nullptr;
  // The counter is static, so without this a miss in an earlier test of the same process would
  // fail this one too.
  snapshot::MarkCheck::missed = 0;
  // A run that died before TearDown leaves its folder behind; its save files must not reach this
  // test.
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  engine::Files::Set(nullptr);
  engine::Files::SetDataDir(root_.string());
  if (setup.packagedContent) {
    engine::Resources::SetRoot((std::filesystem::path(ZINTORA_BINARY_DIR) / "assets").string());
    // A failure here leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, where resetting the empty app and session pointers does nothing.
    ASSERT_TRUE(engine::Resources::Resolve("db")) << "the packaged content is built with the game";
  } else {
    engine::Resources::SetRoot((root_ / "assets").string());
  }
  // The clock is built from milliseconds: 1,800,000,000 seconds become 1,800,000,000,000.
  clock_ = std::make_shared<engine::ManualClock>(kServerTime * 1000, 0);
  engine::Clock::Set(clock_);
  // The sink holds a pointer to this fixture, so TearDown has to remove it before the fixture is
  // destroyed. The text arrives as a view and is copied to outlive the call.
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
  Random::Seed(setup.seed);

  NewSession();
  ConnectSubsystems();
  Session().roundFingerTutorialDone = setup.roundFingerDone;
  if (setup.files) setup.files(root_);
  // The save manager first, so the records are saved where the test can see them.
  SaveManager::Create();
  PrepareData(GameData::Instance());
  BeforeStart();
  // With Start::None neither branch runs and app_ stays null until the test starts a scene itself;
  // Frames and the input helpers need it.
  if (setup.start == SceneSetup::Start::MainScene) StartMainScene();
  else if (setup.start == SceneSetup::Start::GameStart) StartGame();
}

// The app goes first, while the session, services, clock and console sink are still in place for
// whatever it does as it shuts down. The globals are cleared afterwards, so nothing of this
// fixture stays reachable for the next test.
void SceneDriver::TearDown() {
  app_.reset();
  session_.reset();
  engine::Http::Set(nullptr);
  fakes::ClearServices();
  engine::Services::Get().analytics.reset();
  engine::Services::Get().cloud.reset();
  engine::Console::SetSink(nullptr);
  engine::Clock::Set(nullptr);
  std::filesystem::remove_all(root_);
  // This expectation is not fatal, so the line after it still switches the check off when it
  // fails.
  EXPECT_EQ(snapshot::MarkCheck::missed, 0) << "levels changed without a mark: a save would have left them out";
  snapshot::MarkCheck::on = false;
}

// Drops the fixture's hold on the old session before the new one is constructed. A single
// assignment would build the new session while the old one was still alive.
void SceneDriver::NewSession() {
  session_.reset();
  session_ = std::make_shared<GameSession>();
}

void SceneDriver::PrepareData(GameData& data) {
  if (setup.player) setup.player(data);
}

void SceneDriver::StartMainScene() {
  // The loading scene has marked analytics ready by the time the main scene runs.
  EventsManager::SetAnalyticsReady(true);
  app_ = std::make_unique<engine::App>(backend_);
  app_->world().SetRunState(session_);
  if (setup.levels) RegisterLevelBrowsing();
  if (setup.round) RegisterQuestionRound();
  RegisterLanguagePopUps();
  RegisterMainScene(app_->world());
  app_->world().LoadSceneAsync(kMainSceneIndex);
  // The load is asynchronous and is carried out by these frames. The steps below rely on it: the
  // server state is set on the running game, and the store node needs the controller's canvas.
  Frames(setup.startFrames);
  if (setup.serverTime) {
    GameHelper& helper = GameHelper::Get();
    helper.internetState = InternetState::yesApi;
    helper.SetServerTime(engine::Clock::UnixSeconds());
  }
  if (setup.storeStandIn && Session().mainMenuController) {
    // store_ is a plain pointer into the scene tree, so it is good only while this scene lives. It
    // starts inactive, which lets a test read "the store was opened" from activeSelf.
    store_ = controller().mainCanvas->AddChild("store");
    store_->SetActive(false);
    controller().storeScreen = store_;
  }
}

// No frame runs here, unlike in StartMainScene, so the test has to step the game itself, for
// instance with RunUntil.
void SceneDriver::StartGame() {
  app_ = std::make_unique<engine::App>(backend_);
  app_->world().SetRunState(session_);
  RegisterGame(*app_, "");
}

// The clock moves before the frame, so the frame already sees the new time. Game time depends only
// on the number of frames, not on how long they take to run; zero or a negative count does
// nothing.
void SceneDriver::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    clock_->Advance(1.0 / 60);
    app_->RunFrame(0);
  }
}

// Adding a half rounds to the nearest frame. Seconds(1.05) runs 63 frames even if the product
// lands just below 63, where plain truncation would lose one.
void SceneDriver::Seconds(double s) { Frames(int(s * 60 + 0.5)); }

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last. The default limit of 20 allows 1200 frames and up to 1201 calls, so `done`
// should be cheap and free of side effects.
bool SceneDriver::RunUntil(const std::function<bool()>& done, double limit) {
  for (int i = 0; i < int(limit * 60); ++i) {
    if (done()) return true;
    Frames();
  }
  return done();
}

// The position is taken from the layout as it stands now, so a node that is still sliding is
// tapped where it is at this moment. A failed assertion returns from this helper only; the calling
// test carries on unless it checks for itself.
void SceneDriver::Tap(engine::Node* node) {
  ASSERT_NE(node, nullptr);
  app_->InjectTap(node->WorldCenter());
  Frames();
}

void SceneDriver::Tap(const std::string& path) {
  engine::Node* n = Find(path);
  ASSERT_NE(n, nullptr) << path;
  Tap(n);
}

void SceneDriver::Type(const std::string& text) {
  engine::InputEvent e;
  e.type = engine::InputEvent::Type::Text;
  e.text = text;
  app_->Inject(e);
  Frames();
}

void SceneDriver::Key(const std::string& key) {
  engine::InputEvent e;
  e.type = engine::InputEvent::Type::Key;
  e.key = key;
  app_->Inject(e);
  Frames();
}

engine::World& SceneDriver::world() { return app_->world(); }
engine::Node* SceneDriver::Find(const std::string& path) { return world().Find(path); }

namespace {
// One node's visible state, compared exactly: the smallest change in any field counts as movement.
// Without a Graphic the colour stays zero, and without a CanvasGroup the fade stays 1, so those
// fields never differ between samples of such a node.
struct Look {
  bool shown;
  float x, y, w, h, rotation, sx, sy, r, g, b, a, fade;
  bool operator==(const Look&) const = default;
};

// Records a node and its subtree under slash-joined paths, such as "Main/Screens". Siblings with
// the same name share a path, and the last one visited overwrites the others.
void Sample(engine::Node* n, const std::string& prefix, std::map<std::string, Look>& out) {
  const std::string path = prefix.empty() ? n->name() : prefix + "/" + n->name();
  const auto& rt = n->rect;
  Look look{n->ActiveInHierarchy(), rt.anchoredPosition.x, rt.anchoredPosition.y, rt.sizeDelta.x, rt.sizeDelta.y,
            rt.rotation, rt.scale.x, rt.scale.y, 0, 0, 0, 0, 1};
  if (auto* g = n->GetBehaviour<engine::Graphic>()) look.r = g->color.r, look.g = g->color.g, look.b = g->color.b, look.a = g->color.a;
  if (auto* cg = n->GetBehaviour<engine::CanvasGroup>()) look.fade = cg->alpha;
  out[path] = look;
  // An inactive node is recorded itself, but its children are left out, so they have no entry
  // until it is switched on.
  if (!n->activeSelf()) return;
  for (const auto& child : n->children()) Sample(child.get(), path, out);
}
}  // namespace

// Samples the scene every five frames and compares each sample with the first, not with the
// previous one, so a node that moved once and then stopped is reported as well. Two seconds give
// 120 / 5 = 24 samples; less than five frames' worth gives none and an empty result. The set
// returns each path once, sorted.
std::vector<std::string> SceneDriver::StillMoving(double seconds) {
  std::map<std::string, Look> first;
  for (engine::Node* root : world().Roots()) Sample(root, "", first);
  std::set<std::string> moving;
  for (int i = 0; i < int(seconds * 60 / 5); ++i) {
    Frames(5);
    std::map<std::string, Look> now;
    for (engine::Node* root : world().Roots()) Sample(root, "", now);
    for (const auto& [path, look] : now) {
      auto it = first.find(path);
      // A node absent from the first sample has nothing to compare with and is skipped, and so is
      // one hidden in both samples. One that was shown or hidden in between does count.
      if (it != first.end() && !(it->second == look) && (look.shown || it->second.shown)) moving.insert(path);
    }
  }
  return {moving.begin(), moving.end()};
}

// A missing node and a hidden one both give false; use Find where the difference matters.
bool SceneDriver::Shown(const std::string& path) {
  engine::Node* n = Find(path);
  return n && n->ActiveInHierarchy();
}

std::string SceneDriver::Text(const std::string& path) {
  engine::Node* n = Find(path);
  if (!n) return "<missing>";
  auto* t = n->GetBehaviour<engine::Text>();
  return t ? t->text : "<no text>";
}

int SceneDriver::PopUpsNamed(const std::string& name) {
  int n = 0;
  if (engine::Node* parent = Find("Main/PopUpManager"))
    for (auto& c : parent->children())
      if (c->name() == name && !c->IsDestroyed()) ++n;
  return n;
}

engine::RecordingAudio& SceneDriver::audio() { return backend_.recordingAudio(); }

size_t SceneDriver::Played(const std::string& clip) {
  size_t n = 0;
  for (auto& c : audio().clips) n += c == clip;
  return n;
}

// The kind must match exactly, the text only in part. It searches everything captured since SetUp
// installed the sink, not just the latest frame.
bool SceneDriver::ConsoleHas(engine::ConsoleKind kind, const std::string& part) const {
  for (auto& [k, t] : console_)
    if (k == kind && t.find(part) != std::string::npos) return true;
  return false;
}

// These accessors dereference without a check, so the scene must have set the pointer first.
// InMainScene tells whether the main menu controller is there.
MainMenuController& SceneDriver::controller() { return *Session().mainMenuController; }
PopUpManager& SceneDriver::popUps() { return *Session().popUpManager; }
LoaderController& SceneDriver::loader() { return *Session().loaderController; }
LevelsDataBase& SceneDriver::set() { return *Utilities::GetCurrentDataBase(); }
int SceneDriver::Scene() { return world().ActiveSceneIndex(); }
bool SceneDriver::InMainScene() { return Scene() == kMainSceneIndex && Session().mainMenuController; }

void SceneDriver::Go(Screens screen) {
  controller().GoToScreen(screen);
  Seconds(0.5);
}

// Null can mean that there is no levels list, that the list has no cell for this index, or that
// the cell carries no LevelCell.
LevelCell* SceneDriver::Cell(int index) {
  if (!Session().levelsScrollRect) return nullptr;
  engine::Node* n = Session().levelsScrollRect->scrollRect->CellForIndex(index);
  return n ? n->GetBehaviour<LevelCell>() : nullptr;
}

void SceneDriver::LoadAds() {
  AdServiceController::Get().InitializeAdService();
  Frames(3);
}

Gameplay& SceneDriver::round() { return *Session().gameplay; }
QuestionProgress& SceneDriver::question() { return *round().questionProgress; }
// The reference is meant for writing, so it comes from EditAll; TearDown fails a test whose levels
// changed without a mark. Both indices count from zero and are not range-checked here.
QuestionProgress& SceneDriver::Record(int level, int q) {
  return set().levelProgresses.EditAll()[size_t(level)].levels[size_t(q)];
}

// The indices are set before the switch, because they tell the round what to open. Open(0, 1) is
// the second question of level 1, and no cell has to be in view for it.
void SceneDriver::Open(int level, int q) {
  controller().currentLevelIndex = level;
  controller().currentCelebIndex = q;
  controller().GoToScreen(Screens::gamePlay);
  Seconds(0.5);
}

void SceneDriver::Leave() {
  controller().GoToScreen(Screens::celebs);
  Seconds(0.5);
}

Letter* SceneDriver::KeyAt(int k) { return round().round().keyboardObjects.at(size_t(k)); }

// Keys that take no taps are passed over, which is how repeated letters work. For "BALL" on
// LQBWLAEKRT the first L is key 0; once that key is used up, the second L goes to key 4. A letter
// without a key records a failure but does not stop the test.
void SceneDriver::TapLetter(char16_t c) {
  for (Letter* k : round().round().keyboardObjects)
    if (k->IsKeyBoard() && k->GetLetter() == c && k->button->IsInteractable()) {
      Tap(k->node());
      return;
    }
  ADD_FAILURE() << "no tappable key " << text::Utf16ToUtf8(std::u16string(1, c));
}

void SceneDriver::TapLetters(const std::u16string& letters) {
  for (char16_t c : letters) TapLetter(c);
}

void SceneDriver::Solve() { TapLetters(round().round().attempt().answer()); }

// An empty tile is stored as a zero character. The question's word must already exist, since it is
// dereferenced unchecked.
std::u16string SceneDriver::Word() {
  std::u16string s;
  for (char16_t c : *question().word) s.push_back(c ? c : u'_');
  return s;
}

int SceneDriver::Requests(const std::string& path) {
  return http_->CountRequests(FireStoreData::ServerBase() + path);
}

void SceneDriver::AnswerCountry(const std::string& body) {
  // The trailing star lets one answer serve whatever follows the country path, while the time path
  // below is registered without one.
  http_->Respond("GET", FireStoreData::ServerBase() + kCountryPath + "*", fakes::FakeHttp::Status(200, body));
}

void SceneDriver::AnswerTime(int64_t unixSeconds) {
  http_->Respond("GET", FireStoreData::ServerBase() + kTimePath,
                 fakes::FakeHttp::Status(200, std::to_string(unixSeconds)));
}

namespace players {

void ThreeLevels(GameData& data) {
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

// Builds a level whose first `done` questions are solved. Ids are num * 100 + k, so level 3 with
// four questions gets 300 to 303; they stay unique up to 100 questions a level. `done` must not
// exceed `questions`, or doneCount would disagree with the flags.
LevelProgress Level(int num, LevelState state, int questions, int done, int stars, int coins) {
  LevelProgress level;
  level.levelNum = num;
  level.imageName = "level" + std::to_string(num) + ".png";
  level.levelState = state;
  level.starAmount = stars;
  level.coinAmount = coins;
  level.doneCount = done;
  for (int k = 0; k < questions; ++k) {
    QuestionProgress q;
    q.id = num * 100 + k;
    q.imageName = "q" + std::to_string(q.id) + ".png";
    q.answer = "ABC";
    q.isDone = k < done;
    level.levels.push_back(q);
  }
  return level;
}

void TwelveLevels(GameData& data) {
  data.isFinishTutorial = true;
  data.isFingerTutorial = true;
  LevelsDataBase set;
  set.dataBase = DataBase::data_worldwide;
  set.stars = 10;
  // Matches the levels below: seven solved in level 1 and three in the bonus level.
  set.questionSolved = 10;
  set.levelProgresses.push_back(Level(1, LevelState::progress, 24, 7));
  LevelProgress bonus = Level(2, LevelState::done, 3, 3);
  bonus.isVip = true;
  set.levelProgresses.push_back(bonus);
  set.levelProgresses.push_back(Level(3, LevelState::locked, 4, 0, 25, 100));
  set.levelProgresses.push_back(Level(4, LevelState::locked, 4, 0, 120, 300));
  // Star prices rise by ten a level, from 170 for level 5 to 240 for level 12, far above the ten
  // stars this player holds.
  for (int i = 5; i <= 12; ++i) set.levelProgresses.push_back(Level(i, LevelState::locked, 4, 0, 120 + 10 * i, 400));
  data.levelsDataBase = {set};
}

// With an empty keyboard, letters and colours are left untouched. Otherwise both get one entry per
// key and must stay the same length.
QuestionProgress Question(int id, const std::string& answer, const std::u16string& keyboard, int hearts) {
  QuestionProgress q;
  q.id = id;
  q.topicId = 1;
  q.imageName = "logo" + std::to_string(id);
  q.answer = answer;
  q.lifeNum = hearts;
  if (!keyboard.empty()) {
    q.letters = Keys(keyboard);
    q.lettersColorState = std::vector<ColorLetterState>(keyboard.size(), ColorLetterState::white);
  }
  return q;
}

void RoundLevels(GameData& data) {
  // This goes to the shared FireStoreData, not into `data`, so it affects the whole game even when
  // the records are filled for another GameData.
  FireStoreData::Instance().minToHeartsRefill = 60;
  data.isFingerTutorial = true;
  LevelsDataBase set;
  set.dataBase = DataBase::data_worldwide;
  LevelProgress first;
  first.levelNum = 1;
  // Each keyboard has ten keys and holds every letter of its answer, repeats included; Solve
  // depends on that. The space in "AB CD" has no key.
  first.levels = {Question(1, "ABCD", u"DXACYBZQWV"), Question(2, "BALL", u"LQBWLAEKRT"),
                  Question(3, "ZINTORA", u"RZAOQINTUY"), Question(4, "AB CD", u"CADBQWERTY")};
  LevelProgress second;
  second.levelNum = 2;
  second.starAmount = 3;
  second.levelState = LevelState::locked;
  second.levels = {Question(5, "HELLO", u"OLHELXQWRT")};
  // The copy carries over the locked state; number, price and questions are then replaced.
  LevelProgress third = second;
  third.levelNum = 3;
  third.starAmount = 20;
  third.levels = {Question(6, "MOON", u"NOMOXQWRTY")};
  set.levelProgresses = {first, second, third};
  data.levelsDataBase = {set};
}

void Returning(GameData& data, const std::string& country, const std::string& extraCountry) {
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

}  // namespace players

}  // namespace zintora::testing
