// The settings, statistics and reset windows as a player uses them: the switches and what they
// play, the buttons that lead on, the copied install id, the statistics in the device's number
// format, and the reset with what it changes, what it keeps, the save and the reload.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Text.h"
#include "engine/World.h"
#include "game/content/GameHelper.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/rating/RatingRegistration.h"
#include "game/settings/GameStatistics.h"
#include "game/settings/SettingsRegistration.h"
#include "game/shell/MainScene.h"
#include "game/shell/MusicBackround.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

constexpr const char* kSettings = "Main/PopUpManager/PopUpSettings";

// Starts the shell without a round and is also the base of the Statistics and Reset fixtures,
// which put their own data in place through PrepareData.
class Settings : public SceneDriver {
 protected:
  Settings() { setup = SceneSetup::Shell(); }
  // Rating windows are registered along with the settings ones because one of the settings buttons
  // leads to PopUpRateUs.
  void BeforeStart() override {
    RegisterSettingsPopUps();
    RegisterRatingPopUps();
  }
  // Goes in through the top bar as a player would. That tap may click too, so tests read the click
  // count only after this call.
  void OpenSettings() {
    Tap("Main/TopBar/topBarSettings");
    Seconds(0.4);
    ASSERT_TRUE(Shown(kSettings));
  }
  std::string TextOf(const std::string& path) {
    engine::Node* n = Find(path);
    auto* t = n ? n->GetBehaviour<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
};

TEST_F(Settings, SoundClicksOnlyWhenGoingOff) {
  OpenSettings();
  const size_t before = Played("Sounds/click");
  // This tap is still heard although it turns the sound off, so the click is played before the
  // setting takes effect. The second tap happens in silence and leaves the count where it was.
  Tap(std::string(kSettings) + "/window/soundButton");
  EXPECT_FALSE(GameData::Instance().isSoundOn);
  EXPECT_EQ(Played("Sounds/click"), before + 1);
  Tap(std::string(kSettings) + "/window/soundButton");
  EXPECT_TRUE(GameData::Instance().isSoundOn);
  EXPECT_EQ(Played("Sounds/click"), before + 1);
}

TEST_F(Settings, MusicOnWhileFadingOutFadesInAgainFromSilence) {
  MusicBackround& music = *Session().musicBackround;
  // The fade is set to two seconds and the wait below to three, so the music is at its full volume
  // before the switch is touched.
  music.fadeTime = 2;
  music.maxVolume = 0.5f;
  Seconds(3);
  OpenSettings();
  Tap(std::string(kSettings) + "/window/musicButton");
  EXPECT_FALSE(GameData::Instance().isMusicOn);
  EXPECT_TRUE(music.FadingOut());
  // A quarter of the fade-out: the volume has dropped, but the music is still fading when it is
  // switched on again.
  Seconds(0.5);
  EXPECT_LT(audio().musicVolume, 0.5f);
  Tap(std::string(kSettings) + "/window/musicButton");
  EXPECT_TRUE(GameData::Instance().isMusicOn);
  EXPECT_FALSE(music.FadingOut());
  EXPECT_TRUE(music.FadingIn());
  // The fade-in starts from silence. Had it gone on from the half-faded volume, the value here
  // would be well above 0.05.
  EXPECT_LT(audio().musicVolume, 0.05f);
  EXPECT_TRUE(audio().playing);
}

TEST_F(Settings, SwitchesFlipTheirSettings) {
  struct Case {
    const char* button;
    // A pointer to the member lets one loop read a different setting in each row.
    bool GameData::*flag;
    bool start;
  };
  // The third column is the value a new player starts with: vibration on, the other three off.
  const Case cases[] = {
      {"vibrationButton", &GameData::isVibrationOn, true},
      {"colorBlindSwitchRow/colorBlindSwitch", &GameData::isColorBlindOn, false},
      {"reducedMotionSwitchRow/reducedMotionSwitch", &GameData::isReducedMotionOn, false},
      {"bigTextSwitchRow/bigTextSwitch", &GameData::isBigTextOn, false},
  };
  OpenSettings();
  for (const Case& c : cases) {
    GameData& data = GameData::Instance();
    EXPECT_EQ(data.*c.flag, c.start) << c.button;
    // Read again for each switch, so the check asks for exactly one click from this tap.
    const size_t clicks = Played("Sounds/click");
    Tap(std::string(kSettings) + "/window/" + c.button);
    EXPECT_EQ(data.*c.flag, !c.start) << c.button;
    EXPECT_EQ(Played("Sounds/click"), clicks + 1) << c.button;
    // The second tap proves that the switch works both ways and puts the setting back before the
    // next row.
    Tap(std::string(kSettings) + "/window/" + c.button);
    EXPECT_EQ(data.*c.flag, c.start) << c.button;
  }
  // The label's row is a tap target too.
  Tap(std::string(kSettings) + "/window/bigTextSwitchRow/label");
  EXPECT_TRUE(GameData::Instance().isBigTextOn);
}

TEST_F(Settings, EachButtonOpensItsWindowAndClosesSettings) {
  const std::pair<const char*, const char*> cases[] = {
      {"resetGameButton", "PopUpResetGame"},     {"statisticsButton", "PopUpStatistics"},
      {"rateUsButton", "PopUpRateUs"},             {"languageButton", "PopUpChangeLanguage"},
      {"countryButton", "PopUpLanguages"},
  };
  for (auto [button, window] : cases) {
    OpenSettings();
    Tap(std::string(kSettings) + "/window/" + button);
    Seconds(0.5);
    // Settings must be gone from the scene, not just hidden, when the window it led to is up.
    EXPECT_EQ(Find(kSettings), nullptr) << button;
    EXPECT_TRUE(Shown(std::string("Main/PopUpManager/") + window)) << button;
    // Reached from settings, the language window has to know where it came from and must allow
    // closing, since the player already has a country and may change their mind.
    if (std::string(window) == "PopUpLanguages") {
      auto* languages = Find("Main/PopUpManager/PopUpLanguages")->GetBehaviour<PopUpLanguages>();
      EXPECT_TRUE(languages->isFromSettings);
      EXPECT_TRUE(languages->canClosePopUp);
    }
    // Closed again so that the next round of the loop can start from the top bar.
    popUps().CurrentPopUp()->ClosePopUp();
    Seconds(0.5);
  }
}

TEST_F(Settings, LegalPagesOpenInTheBrowserAndTheVersionCopiesThePushToken) {
  OpenSettings();
  Tap(std::string(kSettings) + "/window/termsOfUseButton");
  Tap(std::string(kSettings) + "/window/privacyPolicyButton");
  // Checked with ASSERT because the next two lines read both entries. They are in the order of the
  // taps, terms first.
  ASSERT_EQ(services_.web->opened.size(), 2u);
  EXPECT_NE(services_.web->opened[0].find("terms-of-use"), std::string::npos);
  EXPECT_NE(services_.web->opened[1].find("privacy-policy"), std::string::npos);
  EXPECT_EQ(TextOf(std::string(kSettings) + "/window/versionButton/version"), "V" + Utilities::AppVersion());
  // Without internet nothing is copied.
  GameHelper::Get().internetState = InternetState::noInternet;
  // The clipboard is still empty when this is tapped, so the check below can tell that nothing was
  // written.
  Tap(std::string(kSettings) + "/window/versionButton");
  Frames(2);
  EXPECT_TRUE(services_.clipboard->text.empty());
  GameHelper::Get().internetState = InternetState::yesApi;
  Tap(std::string(kSettings) + "/window/versionButton");
  Frames(2);
  // Online, the same button copies the push token and shows the note that says so.
  EXPECT_EQ(services_.clipboard->text, services_.push->token);
  EXPECT_TRUE(Shown(std::string(kSettings) + "/window/copiedText"));
}

TEST_F(Settings, WithoutAPushServiceTheVersionCopiesTheInstallId) {
  // Removed before the settings open. With no push service there is no token, so the device's id
  // is copied in its place.
  engine::Services::Get().push.reset();
  OpenSettings();
  Tap(std::string(kSettings) + "/window/versionButton");
  EXPECT_EQ(services_.clipboard->text, services_.device->deviceId);
  EXPECT_TRUE(Shown(std::string(kSettings) + "/window/copiedText"));
}

class Statistics : public Settings {
 protected:
  // 120 questions in four levels, 45 solved, one level done.
  void PrepareData(GameData& data) override {
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    // Four levels of 30 questions make 120, and 30 + 10 + 5 + 0 make 45. Only the first level is
    // complete, and only it is marked done.
    const int done[] = {30, 10, 5, 0};
    for (int i = 0; i < 4; ++i) {
      LevelProgress level;
      level.levels.resize(30);
      level.doneCount = done[i];
      level.levelState = i == 0 ? LevelState::done : LevelState::progress;
      set.levelProgresses.push_back(level);
    }
    // Replaces whatever sets the data held, so the figures come from this one alone.
    data.levelsDataBase = {set};
    data.totalHintUsed = 12;
    data.totalFails = 7;
  }
};

TEST_F(Statistics, ShowTheSetsFiguresWithTheDevicesDecimalComma) {
  // Set before the window opens, because the percentage is turned into text with this separator.
  services_.device->decimalSeparator = ",";
  popUps().OpenStatisticsPopup();
  Seconds(0.4);
  const std::string w = "Main/PopUpManager/PopUpStatistics/window/";
  // Row 2 is the rest, 120 - 45 = 75, and row 3 is 45 / 120 = 37.5 percent, written with the
  // comma. Rows 4 and 5 are the hint and fail counters, row 6 the levels done.
  const std::pair<int, const char*> rows[] = {{0, "120"}, {1, "45"}, {2, "75"}, {3, "37,5%"},
                                              {4, "12"},  {5, "7"},  {6, "1"}};
  for (auto [row, value] : rows) EXPECT_EQ(TextOf(w + "row" + std::to_string(row) + "/value"), value) << row;
  EXPECT_EQ(TextOf(w + "row0/label"), "TOTAL QUESTIONS");
  Tap(w + "backButton");
  Seconds(0.4);
  EXPECT_EQ(Find("Main/PopUpManager/PopUpStatistics"), nullptr);
}

// With no questions the share would be 0 / 0. The result has to be 0.0, and a third of a hundred
// is cut to one decimal, 33,3. The percent sign is not part of FormatProgress.
TEST(StatisticsFigures, EmptySetShowsNoProgressRatherThanNaN) {
  GameData data;
  LevelsDataBase empty;
  const GameStatistics s = ComputeStatistics(&empty, data);
  EXPECT_EQ(s.totalQuestions, 0);
  EXPECT_EQ(FormatProgress(s.progressPercent, "."), "0.0");
  EXPECT_EQ(FormatProgress(100.0 / 3, ","), "33,3");
}

// Gives every field a value that a reset would visibly change, so the test can tell what was
// cleared from what was kept.
class Reset : public Settings {
 protected:
  void PrepareData(GameData& data) override {
    LevelsDataBase set;
    set.dataBase = DataBase::data_worldwide;
    set.stars = set.questionSolved = set.allTimeStars = set.weekStars = set.monthStars = 9;
    set.championQuestionSolvedDay = 77;
    for (int i = 0; i < 3; ++i) {
      LevelProgress level;
      level.levelNum = i + 1;
      // Only the third level is VIP, which lets the test see that a reset treats it differently
      // from the second.
      level.isVip = i == 2;
      level.doneCount = 2;
      level.levelState = LevelState::done;
      QuestionProgress half;
      half.isDone = i == 0;
      half.lifeNum = 3;
      half.timeNextLifeURL = 1767225600;
      // A half-typed answer with its colours and letters. These fields are optional, and the reset
      // has to empty them.
      half.word = std::vector<char16_t>{u'A', u'\0'};
      half.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
      half.letters = std::vector<char16_t>{u'A', u'B'};
      half.lettersColorState = std::vector<ColorLetterState>{ColorLetterState::white, ColorLetterState::white};
      level.levels = {half, half};
      set.levelProgresses.push_back(level);
    }
    // A full copy under another content set, there to show that the reset touches only the set
    // being played.
    LevelsDataBase other = set;
    other.dataBase = static_cast<DataBase>(2);
    data.levelsDataBase = {set, other};
    data.levelCompleted = 1;
    data.isFacebookPrizeCollect = data.isInstagramPrizeCollect = data.isTikTokPrizeCollect = true;
    data.isYoutubePrizeCollect = true;
    data.coins = 555;
    data.freeHintsAmount = 6;
    data.totalHintUsed = 4;
    data.totalFails = 3;
    // Settings, language and country differ from a new player's, so a reset that went back to
    // defaults would be noticed.
    data.isSoundOn = false;
    data.isColorBlindOn = true;
    data.currentLanguage = 2;
    data.countryCode = "FR";
  }
  void OpenReset() {
    world().RegisterScene(kLoadingSceneIndex, "Loading", [this](engine::Node*) { ++loadingBuilt_; });
    popUps().OpenResetGamePopup();
    Seconds(0.4);
  }
  int loadingBuilt_ = 0;
};

TEST_F(Reset, StartsTheSetOverKeepsTheRestSavesAndReloads) {
  OpenReset();
  Tap("Main/PopUpManager/PopUpResetGame/window/resetButton");

  const GameData& data = GameData::Instance();
  const LevelsDataBase& set = data.levelsDataBase[0];
  // None of the five can be negative after the reset, so a sum of 0 means that each is 0.
  EXPECT_EQ(set.stars + set.questionSolved + set.allTimeStars + set.weekStars + set.monthStars, 0);
  // -1 stands for no level completed; 0 would already name the first one.
  EXPECT_EQ(data.levelCompleted, -1);
  // All three levels were done before. The first and the VIP one are open again, while the second
  // is locked until the first is finished.
  const LevelState states[] = {LevelState::progress, LevelState::locked, LevelState::progress};
  for (int i = 0; i < 3; ++i) {
    const LevelProgress& level = set.levelProgresses[i];
    EXPECT_EQ(level.levelState, states[i]) << i;
    EXPECT_EQ(level.doneCount, 0);
    for (const QuestionProgress& q : level.levels) {
      EXPECT_FALSE(q.isDone);
      // Each optional converts to true when it holds a value, so this one check fails if any of
      // the four is left.
      EXPECT_FALSE(q.word || q.wordColorState || q.letters || q.lettersColorState);
      EXPECT_EQ(q.lifeNum, 8);
      EXPECT_EQ(q.timeNextLifeURL, 1767225600);  // refill times are kept
    }
  }
  // Untouched: the other content set, the follow prizes (their coins stay, so a reset must not pay
  // them again), coins, hints, counters, settings, language, country, the champions quiz day.
  EXPECT_EQ(data.levelsDataBase[1].stars, 9);
  // The copied set still has its solved question as well as its stars, so its levels were not
  // reset either.
  EXPECT_TRUE(data.levelsDataBase[1].levelProgresses[0].levels[0].isDone);
  EXPECT_TRUE(data.isFacebookPrizeCollect && data.isInstagramPrizeCollect && data.isTikTokPrizeCollect);
  EXPECT_TRUE(data.isYoutubePrizeCollect);
  EXPECT_EQ(data.coins, 555);
  EXPECT_EQ(data.freeHintsAmount, 6);
  EXPECT_EQ(data.totalHintUsed, 4);
  EXPECT_EQ(data.totalFails, 3);
  EXPECT_FALSE(data.isSoundOn);
  EXPECT_TRUE(data.isColorBlindOn);
  EXPECT_EQ(data.currentLanguage, 2);
  EXPECT_EQ(data.countryCode, "FR");
  // Kept although it belongs to the set that was reset, so the quiz day already solved stays
  // solved.
  EXPECT_EQ(set.championQuestionSolvedDay, 77);

  // Already on the disk when the reload starts.
  std::ifstream file(SaveManager::Instance()->GetSaveFilePath("game_data"));
  std::stringstream text;
  text << file.rdbuf();
  // The file is searched as plain text, so these strings must match the saved form exactly, with
  // no space after the colon. One is a value the reset changed, the other a value it kept.
  EXPECT_NE(text.str().find("\"level_completed\":-1"), std::string::npos);
  EXPECT_NE(text.str().find("\"coins\":555"), std::string::npos);

  // The reload comes a little after the tap, and the counter makes sure that it happens once.
  Seconds(1.5);
  EXPECT_EQ(loadingBuilt_, 1);
}

TEST_F(Reset, NoButtonOnlyCloses) {
  OpenReset();
  Tap("Main/PopUpManager/PopUpResetGame/window/noButton");
  // The same wait as after a real reset, so a reload that came late would still be caught.
  Seconds(1.5);
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].stars, 9);
  EXPECT_EQ(loadingBuilt_, 0);
  EXPECT_EQ(Find("Main/PopUpManager/PopUpResetGame"), nullptr);
}

}  // namespace
}  // namespace zintora::testing
