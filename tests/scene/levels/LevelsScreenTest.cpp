// The levels screen: the three states of a row, taps on open and locked levels, the first-start
// finger, the switched-off entries, the inline rating slot, the scroll to a new level and the
// pictures dropped on the way back to the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/content/ImageStore.h"
#include "game/levels/CelebCell.h"
#include "game/levels/PopUpLevelUnlocked.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "game/data/FireStoreData.h"
#include "game/levels/CelebScreen.h"
#include "game/levels/LevelCell.h"
#include "game/levels/LevelsScreen.h"
#include "game/levels/LevelsScrollRect.h"
#include "game/shell/MainMenuController.h"
#include "game/shell/PopUpManager.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "game/locale/Languagecontroller.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// The tests run the built scene through SceneDriver: they tap or switch screens, let frames or
// seconds pass, then read nodes by path or through the fields of a row. Each fixture picks the
// Browsing setup in its constructor, and those that need other saved data change it in PrepareData
// after calling the base version. Rows are filled from set().levelProgresses, so a test that edits
// progress has to refresh the rows afterwards, by ConfigureCell, by ReloadLevels or by leaving the
// screen and coming back.
class LevelsScreenTest : public SceneDriver {
 protected:
  LevelsScreenTest() { setup = SceneSetup::Browsing(); }
};

// One row in progress, one done and two locked. The two locked rows differ in the length of their
// star count, which decides where the star icon sits.
TEST_F(LevelsScreenTest, RowsShowTheirLevelsState) {
  ASSERT_TRUE(Shown("Main/Screens/LevelsScreen"));
  const struct {
    int index;
    bool strip, lock, badge;
    // Only the row in progress has a fully opaque background; done and locked rows share the alpha
    // 127/255, about 0.498.
    float alpha, titleMin;
    // Null where the row is locked: its progress strip is hidden, so its text is not compared.
    const char* text;
  } rows[] = {
      {0, true, false, false, 1.f, 45, "7/24"},
      {1, true, false, true, 127.f / 255.f, 45, "DONE "},
      {2, false, true, false, 127.f / 255.f, 18, nullptr},
      {3, false, true, false, 127.f / 255.f, 18, nullptr},
  };
  for (const auto& r : rows) {
    LevelCell* cell = Cell(r.index);
    ASSERT_NE(cell, nullptr) << r.index;
    EXPECT_EQ(cell->progressStrip->activeSelf(), r.strip) << r.index;
    EXPECT_EQ(cell->lockGroup->activeSelf(), r.lock) << r.index;
    EXPECT_EQ(cell->coinGroup->activeSelf(), r.lock) << r.index;
    EXPECT_EQ(cell->badge->activeSelf(), r.badge) << r.index;
    EXPECT_FLOAT_EQ(cell->background->color.a, r.alpha) << r.index;
    EXPECT_FLOAT_EQ(cell->title->minSize, r.titleMin) << r.index;
    if (r.text) {
      EXPECT_EQ(cell->progressText->text, r.text) << r.index;
    }
  }
  // The fill is the same fraction as the text of row 0: 7 of 24 gives about 0.29. A done row must
  // be exactly full.
  EXPECT_FLOAT_EQ(Cell(0)->progressFill->fillAmount, 7.f / 24.f);
  EXPECT_FLOAT_EQ(Cell(1)->progressFill->fillAmount, 1.f);
  EXPECT_EQ(Cell(2)->starCount->text, "25");
  EXPECT_EQ(Cell(2)->coinAmount->text, "100");
  // A two-digit count such as 25 is narrower, so the star moves 16.9 to stay next to it; with
  // three digits it stays at 0.
  EXPECT_FLOAT_EQ(Cell(2)->starIcon->rect.anchoredPosition.x, 16.9f);
  EXPECT_FLOAT_EQ(Cell(3)->starIcon->rect.anchoredPosition.x, 0.f) << "three-digit star counts";
  EXPECT_EQ(Cell(0)->title->text, "LEVEL 1");
}

class HebrewList : public SceneDriver {
 protected:
  HebrewList() { setup = SceneSetup::Browsing(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.currentLanguage = Languagecontroller::kHebrew;
    // Set along with the language, as choosing a new language in the window does.
    data.isChangeLanguage = true;
  }
};

// A pooled row that showed a localised (right-to-left) text and is reused for a level in progress
// must not show its count reversed ("41/3" for 3/14).
TEST_F(HebrewList, ARecycledRowShowsTheCountLeftToRight) {
  LevelCell* done = Cell(1);
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(done->progressText->rightToLeft) << "the done text is Hebrew";
  // The data of level 0 is put straight into the cell that showed the done level 1, which
  // reproduces the reuse of a pooled row without scrolling. The total comes from the size of
  // levels and the first number from doneCount, so 14 and 3 must read "3/14".
  LevelProgress& open = set().levelProgresses.EditAll()[0];
  open.levels.resize(14);
  open.doneCount = 3;
  done->ConfigureCell(open);
  EXPECT_EQ(done->progressText->text, "3/14");
  EXPECT_FALSE(done->progressText->rightToLeft);
}

// Hebrew and Arabic lay the screen out from the right: the leaderboard entry before the wheel's,
// each entry's icon at its right end, a row's logo at the right, its title right-aligned, its
// bar filling from the right and its bonus badge at the left.
class LevelsInLanguage : public SceneDriver, public ::testing::WithParamInterface<int> {
 protected:
  LevelsInLanguage() { setup = SceneSetup::Browsing(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.currentLanguage = GetParam();
  }
  static float X(engine::Node* n) { return n->WorldCenter().x; }
  float X(const std::string& path) {
    engine::Node* n = Find("Main/Screens/LevelsScreen/" + path);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value. A missing node is reported with its path and yields 0, so the remaining comparisons
    // still run.
    EXPECT_NE(n, nullptr) << path;
    return n ? X(n) : 0;
  }
};

// Each comparison gives a bool that must equal rtl, so one body checks both directions: true is
// required for Hebrew and false for English. Equal positions count as false, so they would fail
// only the Hebrew run.
TEST_P(LevelsInLanguage, EntriesAndRowsStartOnTheSideTheLanguageReadsFrom) {
  // Only Hebrew counts as right-to-left here. Another such language added to the instantiation
  // below needs this condition widened, or its run would expect the left-to-right layout.
  const bool rtl = GetParam() == Languagecontroller::kHebrew;
  EXPECT_EQ(X("leaderBoardEntry") > X("luckyWheelEntry"), rtl);
  for (const char* entry : {"championEntry", "leaderBoardEntry", "luckyWheelEntry"}) {
    const std::string e = entry;
    EXPECT_EQ(X(e + "/iconDisc") > X(e + "/label"), rtl) << entry;
  }
  EXPECT_EQ(X("luckyWheelEntry/spinObj") < X("luckyWheelEntry"), rtl) << "the badge at the outer corner";

  LevelCell* open = Cell(0);
  LevelCell* bonus = Cell(1);
  LevelCell* locked = Cell(2);
  ASSERT_TRUE(open && bonus && locked);
  const float title = X(open->title->node());
  EXPECT_EQ(X(open->levelImage->node()) > title, rtl);
  EXPECT_EQ(open->title->hAlign, rtl ? engine::HAlign::Right : engine::HAlign::Left);
  EXPECT_EQ(open->progressFill->fillFromRight, rtl);
  EXPECT_EQ(X(bonus->badge) < X(bonus->title->node()), rtl);
  EXPECT_EQ(X(locked->lockGroup) > X(locked->coinGroup), rtl) << "the stars needed come first";
  EXPECT_EQ(X(locked->starIcon) > X(locked->starCount->node()), rtl);
  // The offset is mirrored with the layout: +16.9 when the count is to the right of the star,
  // -16.9 when it is to the left.
  EXPECT_FLOAT_EQ(locked->starIcon->rect.anchoredPosition.x, rtl ? -16.9f : 16.9f) << "moved towards its count";
}

INSTANTIATE_TEST_SUITE_P(Directions, LevelsInLanguage,
                         ::testing::Values(Languagecontroller::kEnglish, Languagecontroller::kHebrew));

// The locked row comes first because its window leaves the levels screen in place; tapping the
// open row moves on to the grid and ends the visit to the list.
TEST_F(LevelsScreenTest, AnOpenLevelOpensItsGridAndALockedOneTheUnlockWindow) {
  Tap(std::string(kList) + "Cell2");
  Seconds(0.5);
  EXPECT_TRUE(Shown("Main/PopUpManager/PopUpLevelUnlocked"));
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen"));
  auto* window = Find("Main/PopUpManager/PopUpLevelUnlocked")->GetBehaviour<PopUpLevelUnlocked>();
  // Compares addresses: the window must refer to the entry of the current set itself, not to a
  // copy with equal contents.
  EXPECT_EQ(window->levelProgress, &set().levelProgresses[2]);
  EXPECT_EQ(Text("Main/PopUpManager/PopUpLevelUnlocked/window/stars/starAmount"), "25");
  // The window has to be gone before the next tap, which is meant for a row beneath it.
  window->ClosePopUp();
  Seconds(0.5);

  Tap(std::string(kList) + "Cell1");
  Seconds(0.5);
  EXPECT_EQ(controller().currentLevelIndex, 1);
  EXPECT_EQ(controller().currentScreen, Screens::celebs);
  EXPECT_TRUE(Shown("Main/Screens/CelebScreen"));
}

// A picture header the headless backend reads the size of.
void WritePicture(const std::filesystem::path& path, int width) {
  std::filesystem::create_directories(path.parent_path());
  // The 8-byte PNG signature, the chunk length 13 in big-endian order and the chunk type IHDR. The
  // explicit length 16 is needed because the text contains zero bytes, at which a plain C string
  // would end.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Width and height follow as four bytes each, highest byte first, so 32 is written as 00 00 00
  // 20. Nothing comes after them: the file has a size but no pixels.
  for (int v : {width, width})
    for (int shift : {24, 16, 8, 0}) bytes.push_back(char((v >> shift) & 0xff));
  std::ofstream(path, std::ios::binary) << bytes;
}

// The two files differ only in name and width, so the width of the loaded sprite tells which one
// the row chose: 32 for the plain logo, 64 for the one prefixed "full_".
TEST_F(LevelsScreenTest, ARowShowsTheFullLogoWhenItsQuestionWasSolvedWithIt) {
  LevelProgress& level = set().levelProgresses.EditAll()[0];
  // The row's picture must belong to one of the level's own questions, since it is that question's
  // hasFullLogo which later switches the file.
  level.imageName = level.levels[0].imageName;
  WritePicture(root_ / "assets" / "Images" / level.imageName, 32);
  WritePicture(root_ / "assets" / "Images" / ("full_" + level.imageName), 64);
  Session().levelsScrollRect->ReloadLevels();
  Frames(10);  // the rows below wait for their (failing) downloads one at a time
  ASSERT_TRUE(Cell(0)->levelImage->sprite);
  EXPECT_EQ(Cell(0)->levelImage->sprite->width, 32);
  EXPECT_FALSE(Cell(0)->loader->activeSelf());

  level.levels[0].hasFullLogo = true;
  // The flag alone changes nothing on screen; the rows have to be configured again to pick the
  // other file.
  Session().levelsScrollRect->ReloadLevels();
  Frames(10);
  ASSERT_TRUE(Cell(0)->levelImage->sprite);
  EXPECT_EQ(Cell(0)->levelImage->sprite->width, 64);
}

// Back on the list, what the grid still waited for is dropped so the rows are served first, and
// the grid's pictures are released one per frame, also when the list is left again at once.
TEST_F(LevelsScreenTest, BackOnTheListTheGridsRequestsAreDroppedAndItsPicturesReleased) {
  // Held requests are counted but not answered, so the first download blocks the queue and the
  // others stay in it. It has to be installed before the grid opens and asks for its pictures.
  auto held = std::make_shared<fakes::FakeHttp>();
  held->SetHeld(true);
  engine::Http::Set(held);
  Go(Screens::celebs);
  // Counts the queued downloads whose target is the logo of a grid cell, matched by address.
  // Requests made for the rows of the list are left out.
  auto forGrid = [] {
    return std::count_if(ImageStore::Run().imagesToDownloads.begin(), ImageStore::Run().imagesToDownloads.end(),
                         [](const ImagesToDownload& r) {
                           for (const CelebCell* cell : Session().celebScreen->cells)
                             if (r.imageToDownLoad == cell->logo) return true;
                           return false;
                         });
  };
  ASSERT_GT(forGrid(), 1) << "the grid's pictures wait behind a download that does not answer";

  // Entries added by hand, since no real picture arrives while the requests are held. The two
  // named "question_" must be released; the third has another name and its flag set to true, and
  // must survive.
  for (uint64_t serial : {900001u, 900002u})
    ImageStore::Run().sprites.push_back({nullptr, "question_" + std::to_string(serial), false, serial});
  ImageStore::Run().sprites.push_back({nullptr, "kept", true, 900003u});
  const int askedForGrid = held->CountRequests();
  controller().GoToScreen(Screens::levels);
  // A single frame on the list must be enough to drop the grid's requests and send one for a row.
  // The screen is then left at once, while the release, at one picture per frame, may still be
  // under way.
  Frames(1);
  EXPECT_EQ(forGrid(), 0);
  EXPECT_GT(held->CountRequests(), askedForGrid) << "a row is served, not kept behind the grid's download";
  controller().GoToScreen(Screens::celebs);
  Seconds(0.5);
  // Looks entries up by name rather than by position, because positions shift when others are
  // removed.
  auto named = [](const std::string& name) {
    return std::count_if(ImageStore::Run().sprites.begin(), ImageStore::Run().sprites.end(),
                         [&](const ImagesObject& e) { return e.name == name; });
  };
  EXPECT_EQ(named("question_900001") + named("question_900002"), 0);
  EXPECT_EQ(named("kept"), 1);
}

// Covers the switched-on side: with the default data all three entries show and the wheel's entry
// leads to its screen. The hidden entries are checked with EntriesOff below.
TEST_F(LevelsScreenTest, SwitchedOffEntriesAreHidden) {
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/championEntry"));
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/leaderBoardEntry"));
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/luckyWheelEntry"));
  Tap("Main/Screens/LevelsScreen/luckyWheelEntry");
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::luckyWheel);
}

// The two switches live in the FireStoreData singleton, not in the GameData passed in. They are
// turned off here so that the screen is already in that state when the test body starts.
class EntriesOff : public SceneDriver {
 protected:
  EntriesOff() { setup = SceneSetup::Browsing(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    FireStoreData::Instance().championsQuizIsOn = false;
    FireStoreData::Instance().leaderboardIsOn = false;
  }
};

TEST_F(EntriesOff, HidesTheChampionAndLeaderboardEntries) {
  EXPECT_FALSE(Shown("Main/Screens/LevelsScreen/championEntry"));
  EXPECT_FALSE(Shown("Main/Screens/LevelsScreen/leaderBoardEntry"));
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/luckyWheelEntry"));
}

// While the prompt is shown, the list's sizeDelta.y equals paddingTopSpace to make room for it;
// closing the prompt must bring back regularTopSpace and clear the flag that allows it to open.
TEST_F(LevelsScreenTest, TheRatingSlotShowsWhenDueAndItsCloseRestoresTheList) {
  auto* list = Session().levelsScrollRect;
  ASSERT_TRUE(Shown("Main/Screens/LevelsScreen/rateUs"));
  EXPECT_FLOAT_EQ(list->node()->rect.sizeDelta.y, list->paddingTopSpace);
  Tap("Main/Screens/LevelsScreen/rateUs/card/closeButton");
  EXPECT_FALSE(Shown("Main/Screens/LevelsScreen/rateUs"));
  EXPECT_FLOAT_EQ(list->node()->rect.sizeDelta.y, list->regularTopSpace);
  EXPECT_FALSE(controller().canOpenRateUsMenu);
}

TEST_F(LevelsScreenTest, ANewLevelIsAnnouncedOnceAndTheListScrollsToIt) {
  Go(Screens::celebs);
  // Index 8 is opened while index 2 is still locked. This makes the recomputed pointer
  // distinguishable from the one set here, and gives the list a long way to scroll.
  LevelProgress& opened = set().levelProgresses.EditAll()[8];
  opened.levelState = LevelState::progress;
  controller().nextUnlockedLevel = &opened;
  // The grid is on screen while the flag is set, because the announcement is made on arrival at
  // the levels screen, which also clears the flag.
  controller().isNewLevelOpen = true;
  Go(Screens::levels);
  ASSERT_TRUE(Shown("Main/PopUpManager/PopUpNewLevel"));
  EXPECT_FALSE(controller().isNewLevelOpen);
  EXPECT_EQ(Text("Main/PopUpManager/PopUpNewLevel/window/ribbon/levelText"), "LEVEL 9");
  EXPECT_EQ(controller().nextUnlockedLevel, &set().levelProgresses[2]) << "recomputed: the next level still locked";

  Tap("Main/PopUpManager/PopUpNewLevel/window/letsGoButton");
  auto* list = Session().levelsScrollRect;
  EXPECT_TRUE(list->imageBlock->activeSelf()) << "input waits for the scroll";
  Seconds(4);
  // Counted in cell heights, without the spacing between rows.
  const float h = LevelsScrollRect::kCellHeight;
  // The target keeps two rows above the new level: index 8 gives 8 - 2 = 6 cell heights. A list
  // too short for that stops at its largest offset.
  EXPECT_NEAR(list->scrollRect->Offset(), std::min(h * (8 - 2), list->scrollRect->MaxOffset()), 0.5f);
  EXPECT_FALSE(list->imageBlock->activeSelf());
  EXPECT_FALSE(Shown("Main/PopUpManager/PopUpNewLevel"));

  Go(Screens::celebs);
  Go(Screens::levels);
  EXPECT_FALSE(Shown("Main/PopUpManager/PopUpNewLevel")) << "announced once";
}

// Index 1 minus the two rows kept above would give a negative offset, so the list must stay at 0,
// and the input block must not remain on.
TEST_F(LevelsScreenTest, TheFirstTwoLevelsNeedNoScroll) {
  Session().levelsScrollRect->ScrollToLevel(1);
  Seconds(1);
  EXPECT_FLOAT_EQ(Session().levelsScrollRect->scrollRect->Offset(), 0);
  EXPECT_FALSE(Session().levelsScrollRect->imageBlock->activeSelf());
}

// Makes the save look unplayed. The solved total, the level's doneCount and the isDone of its
// questions are reset together so that they agree with each other.
class FreshInstall : public SceneDriver {
 protected:
  FreshInstall() { setup = SceneSetup::Browsing(); }
  void PrepareData(GameData& data) override {
    SceneDriver::PrepareData(data);
    data.isFinishTutorial = false;
    data.isFingerTutorial = false;
    data.levelsDataBase[0].questionSolved = 0;
    LevelProgress& first = data.levelsDataBase[0].levelProgresses.EditAll()[0];
    first.doneCount = 0;
    for (auto& q : first.levels) q.isDone = false;
  }
};

// During the first start the row is a child of fingerHolder instead of the list, which is why its
// path differs. The tap must both open the grid and end the tutorial, after which the row is found
// under the list again.
TEST_F(FreshInstall, TheFingerLiftsTheFirstRowUntilItIsTapped) {
  auto* list = Session().levelsScrollRect;
  EXPECT_TRUE(list->isTutorialActive);
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/fingerDim"));
  ASSERT_TRUE(Shown("Main/Screens/LevelsScreen/fingerHolder/Cell0"));
  EXPECT_TRUE(Shown("Main/Screens/LevelsScreen/fingerHolder/Cell0/finger"));
  EXPECT_FALSE(Shown("Main/Screens/LevelsScreen/rateUs"));

  Tap("Main/Screens/LevelsScreen/fingerHolder/Cell0");
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::celebs);
  EXPECT_FALSE(list->isTutorialActive);
  EXPECT_FALSE(list->fingerDim->activeSelf());
  Go(Screens::levels);
  EXPECT_NE(Find(std::string(kList) + "Cell0"), nullptr) << "the row is back in the list";
  EXPECT_EQ(Find(std::string(kList) + "Cell0/finger"), nullptr);
  EXPECT_FLOAT_EQ(list->paddingBottom, 30);
}

// The tutorial continues in the grid: the finger sits on the first question and must be gone from
// that cell once the question has been opened.
TEST_F(FreshInstall, TheGridPointsAtTheFirstQuestionOnce) {
  Tap("Main/Screens/LevelsScreen/fingerHolder/Cell0");
  Seconds(0.5);
  EXPECT_TRUE(Shown(std::string(kGrid) + "Cell0/finger"));
  Tap(std::string(kGrid) + "Cell0");
  Seconds(0.5);
  EXPECT_EQ(controller().currentScreen, Screens::gamePlay);
  EXPECT_EQ(Find(std::string(kGrid) + "Cell0/finger"), nullptr);
}

}  // namespace
}  // namespace zintora::testing
