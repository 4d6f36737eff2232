// Shared set-up of the question round's scene tests: the headless main scene with the round
// registered, a manual clock moved with every frame, fake platform services (adverts,
// notifications, share sheet, haptics) and analytics, server time known, and a content set whose
// questions carry fixed keyboards, so that key k is a known letter. Helpers open a question, tap
// keys by letter or index, solve the open question and read the round's records.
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
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/analytics/EventsManager.h"
#include "game/content/GameHelper.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Random.h"
#include "game/data/SaveManager.h"
#include "game/data/TextCodec.h"
#include "game/data/Utilities.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/play/Gameplay.h"
#include "game/play/Letter.h"
#include "game/play/LifeTimerController.h"
#include "game/play/PlayRegistration.h"
#include "game/play/PopUpOutOfHearts.h"
#include "game/rewards/AdServiceController.h"
#include "game/rewards/AdsManager.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/Ui.h"
#include "tests/fakes/FakeAnalytics.h"
#include "tests/fakes/FakeServices.h"

namespace zintora::testing {

// Copies the letters one by one, so the index in the string is the index of the key or tile.
inline std::vector<char16_t> Keys(const std::u16string& s) { return {s.begin(), s.end()}; }

// SetUp clears the state that lives as long as the process, fills in the data, then starts the app
// and loads the scene; TearDown undoes this in the order the objects depend on each other. The
// helpers act through input events and frames, so a test takes the same route as a player.
class PlayScene : public ::testing::Test {
 protected:
  // Unix time in seconds. The manual clock starts from the same value in milliseconds, so the
  // local and server times agree and due moments can be compared directly.
  static constexpr int64_t kServerTime = 1'800'000'000;

  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test has a directory named after its suite and itself, so tests run side by side don't
    // touch each other's saves. Names of parameterised tests contain slashes and give nested
    // directories, which create_directories below also makes.
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    // Clears what an interrupted run may have left. A directory that does not exist is no error.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    engine::Resources::SetRoot((root_ / "assets").string());
    clock_ = std::make_shared<engine::ManualClock>(kServerTime * 1000, 0);
    engine::Clock::Set(clock_);
    engine::Console::SetSink([](engine::ConsoleKind, std::string_view) {});
    services_.Install();
    analytics_ = std::make_shared<fakes::FakeAnalytics>();
    engine::Services::Get().analytics = analytics_;
    EventsManager::SetAnalyticsReady(true);
    // A fixed seed makes the random draws the same on each run.
    Random::Seed(11);

    // These objects and registrations are static and outlive a test, so what an earlier one left
    // is dropped before anything new is built.
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    ShellHooks::Reset();
    PopUpManager::ClearRegisteredTemplates();
    MainMenuController::ClearRegisteredScreens();
    // Run-long objects of an earlier test's world are gone with it.
    GameHelper::instance = nullptr;
    Gameplay::Instance = nullptr;
    Gameplay::finishFingerTutorial = true;
    LifeTimerController::instance = nullptr;
    PopUpOutOfHearts::instance = nullptr;
    AdServiceController::Reset();
    AdsManager::rewardedNotWorkCount = 0;

    // The save manager first, so the game's records are saved where the test can see them.
    SaveManager::Create();
    FireStoreData::Instance().minToHeartsRefill = 60;
    GameData& data = GameData::Instance();
    data.isFingerTutorial = true;
    // Called from here and not from the constructor, so an override in a derived fixture takes
    // effect. It runs before the scene loads, so the levels are there when the menu starts.
    PrepareData(data);

    app_ = std::make_unique<engine::App>(backend_);
    RegisterQuestionRound();
    RegisterLanguagePopUps();
    // The round, windows and scene are registered before the load below asks for them.
    RegisterMainScene(app_->world());
    app_->world().LoadSceneAsync(kMainSceneIndex);
    // Loading is asynchronous, so a few frames run before the helper and the menu controller are
    // used.
    Frames(3);
    GameHelper& helper = GameHelper::Get();
    helper.internetState = InternetState::yesApi;
    helper.SetServerTime(kServerTime);
    // An empty, hidden node serves as the coin store. A test reads its active flag to see whether
    // the game tried to open the store.
    store_ = controller().mainCanvas->AddChild("store");
    store_->SetActive(false);
    controller().storeScreen = store_;
  }

  void TearDown() override {
    // The app goes first, while the data, services and clock that its objects may still use exist.
    // The static pointers are cleared afterwards, so none is left pointing into the destroyed
    // world.
    app_.reset();
    GameHelper::instance = nullptr;
    Gameplay::Instance = nullptr;
    LifeTimerController::instance = nullptr;
    PopUpOutOfHearts::instance = nullptr;
    AdServiceController::Reset();
    // Cleared before the game data is destroyed, so it does not keep pointing at a question that
    // is gone.
    WordleGame::question = nullptr;
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    ShellHooks::Reset();
    PopUpManager::ClearRegisteredTemplates();
    MainMenuController::ClearRegisteredScreens();
    EventsManager::SetAnalyticsReady(false);
    fakes::ClearServices();
    engine::Services::Get().analytics.reset();
    engine::Console::SetSink(nullptr);
    engine::Clock::Set(nullptr);
    // Last, once the save manager is gone and can't write into the directory any more.
    std::filesystem::remove_all(root_);
  }

  static QuestionProgress Question(int id, const std::string& answer, const std::u16string& keyboard, int hearts = 8) {
    QuestionProgress q;
    q.id = id;
    q.topicId = 1;
    q.imageName = "logo" + std::to_string(id);
    q.answer = answer;
    q.lifeNum = hearts;
    // An empty keyboard leaves both fields as they are. Otherwise they get equal lengths, because
    // one key index is used for both.
    if (!keyboard.empty()) {
      q.letters = Keys(keyboard);
      q.lettersColorState = std::vector<ColorLetterState>(keyboard.size(), ColorLetterState::white);
    }
    return q;
  }

  // Level 1 (open): four questions; level 2 locked at 3 stars; level 3 locked at 20 stars.
  virtual void PrepareData(GameData& data) {
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    LevelProgress first;
    first.levelNum = 1;
    // The position in the keyboard string is the key's index. For ABCD, key 0 is D, key 2 is A and
    // key 5 is B; for BALL, the two Ls are keys 0 and 4.
    first.levels = {Question(1, "ABCD", u"DXACYBZQWV"), Question(2, "BALL", u"LQBWLAEKRT"),
                    Question(3, "ZINTORA", u"RZAOQINTUY"), Question(4, "AB CD", u"CADBQWERTY")};
    LevelProgress second;
    second.levelNum = 2;
    second.starAmount = 3;
    second.levelState = LevelState::locked;
    second.levels = {Question(5, "HELLO", u"OLHELXQWRT")};
    // Starts as a copy of the second level, so it is locked too; the number, price and questions
    // are then replaced.
    LevelProgress third = second;
    third.levelNum = 3;
    third.starAmount = 20;
    third.levels = {Question(6, "MOON", u"NOMOXQWRTY")};
    set.levelProgresses = {first, second, third};
    data.levelsDataBase = {set};
  }

  engine::World& world() { return app_->world(); }
  MainMenuController& controller() { return *MainMenuController::instance; }
  Gameplay& round() { return *Gameplay::Instance; }
  // Valid once a question has been opened, as the round has no record before that.
  QuestionProgress& question() { return *round().questionProgress; }
  LevelsDataBase& set() { return *Utilities::GetCurrentDataBase(); }
  // Both indexes count from zero: Record(0, 1) is the second question of level 1, BALL.
  QuestionProgress& Record(int level, int q) { return set().levelProgresses[size_t(level)].levels[size_t(q)]; }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the frame runs, so the frame already sees the new time.
      clock_->Advance(1.0 / 60);
      app_->RunFrame(0);
    }
  }
  // The half rounds to the nearest frame, as the cast alone would cut off a product just below a
  // whole number: 1.05 seconds gives 63 frames.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  engine::Node* Find(const std::string& path) { return world().Find(path); }
  bool Shown(const std::string& path) {
    engine::Node* n = Find(path);
    // A node that does not exist counts as not shown, and so does an active one under a hidden
    // parent.
    return n && n->ActiveInHierarchy();
  }
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    // The tap is aimed at a point on the screen, not at the node, so whatever lies on top there
    // receives it. One frame then handles it.
    app_->InjectTap(node->WorldCenter());
    Frames();
  }
  void Tap(const std::string& path) {
    engine::Node* n = Find(path);
    ASSERT_NE(n, nullptr) << path;
    Tap(n);
  }
  void Type(const std::string& text) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Text;
    e.text = text;
    app_->Inject(e);
    Frames();
  }
  void Key(const std::string& key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Key;
    e.key = key;
    app_->Inject(e);
    Frames();
  }

  static constexpr const char* kRound = "Main/Screens/Gameplay";
  std::string Path(const std::string& rest) const { return std::string(kRound) + "/" + rest; }

  // Opens question `q` of level `level` as the question grid would, and waits out the fade.
  void Open(int level, int q) {
    // Both indexes are set before the screen changes, since they tell the round which question to
    // open.
    controller().currentLevelIndex = level;
    controller().currentCelebIndex = q;
    controller().GoToScreen(Screens::gamePlay);
    Seconds(0.5);
  }
  void Leave() {
    controller().GoToScreen(Screens::celebs);
    Seconds(0.5);
  }

  // An index outside the keyboard throws instead of reading past its end.
  Letter* KeyAt(int k) { return round().keyboardObjects.at(size_t(k)); }
  // Taps the first key on the keyboard with this letter, through hit-testing.
  void TapLetter(char16_t c) {
    // Keys already placed in a tile are passed over, so a repeated letter takes the next one: in
    // BALL the first L is key 0 and the second is key 4.
    for (Letter* k : round().keyboardObjects)
      if (k->IsKeyBoard() && k->GetLetter() == c && k->button->IsInteractable()) {
        Tap(k->node());
        return;
      }
    // Records the failure and lets the test go on.
    ADD_FAILURE() << "no tappable key " << text::Utf16ToUtf8(std::u16string(1, c));
  }
  void TapLetters(const std::u16string& letters) {
    for (char16_t c : letters) TapLetter(c);
  }
  // Types the clean answer of the open question.
  void Solve() { TapLetters(WordleGame::answerTxt); }
  std::u16string Word() {
    std::u16string s;
    // A zero marks an empty tile and is shown as an underscore, so a row with one gap reads like
    // AB_D.
    for (char16_t c : *question().word) s.push_back(c ? c : u'_');
    return s;
  }
  std::string Text(const std::string& path) {
    engine::Node* n = Find(path);
    // The two marker texts tell a wrong path from a node without text when a comparison fails.
    if (!n) return "<missing>";
    auto* t = n->GetBehaviour<engine::Text>();
    return t ? t->text : "<no text>";
  }
  int PopUpsNamed(const std::string& name) {
    int n = 0;
    if (engine::Node* parent = Find("Main/PopUpManager"))
      for (auto& c : parent->children())
        if (c->name() == name && !c->IsDestroyed()) ++n;
    return n;
  }
  // Loads of the fakes answer on the main thread: lets them arrive.
  void LoadAds() {
    AdServiceController::Get().InitializeAdService();
    Frames(3);
  }

  std::filesystem::path root_;
  std::shared_ptr<engine::ManualClock> clock_;
  fakes::FakeServiceSet services_;
  std::shared_ptr<fakes::FakeAnalytics> analytics_;
  engine::HeadlessBackend backend_{{1080, 1920}};
  // Declared after the backend it is built on, so it is also destroyed before it.
  std::unique_ptr<engine::App> app_;
  engine::Node* store_ = nullptr;
};

}  // namespace zintora::testing
