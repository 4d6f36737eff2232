// The language and country windows: the current language on top, a new language reloading the
// main scene and reopening the window, the country list's preselection, its two openings and
// its confirm rules.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "game/locale/ui/PopUpChangeLanguage.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/shell/PopUp.h"
#include "game/shell/PopUpManager.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/MainScene.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// The tests open the language or country window through the popup manager, let 0.4 seconds pass,
// then tap rows or call the window's handlers and read the result from GameData and the window's
// fields. A choice that changes something reloads a scene, so a window pointer taken earlier must
// not be used after it; the new window is looked up by path. Whether a reload took place is seen
// from the popup manager's address or from a counter in a registered scene.
class Languages : public SceneDriver {
 protected:
  Languages() { setup = SceneSetup::Shell(); }
  PopUpChangeLanguage* OpenLanguage() {
    auto* p = dynamic_cast<PopUpChangeLanguage*>(popUps().OpenChangeLanguagePopUp());
    Seconds(0.4);
    return p;
  }
  // One argument sets both flags, since only the settings opening may be left without a choice.
  // They are set before any time passes, so the window knows which opening it is from its first
  // frame.
  PopUpLanguages* OpenCountry(bool fromSettings) {
    PopUpLanguages* p = popUps().OpenLanguagesPopup();
    p->isFromSettings = fromSettings;
    p->canClosePopUp = fromSettings;
    Seconds(0.4);
    return p;
  }
};

TEST_F(Languages, CurrentLanguageIsSelectedAndOnTop) {
  GameData::Instance().currentLanguage = Languagecontroller::kJapanese;
  PopUpChangeLanguage* p = OpenLanguage();
  ASSERT_NE(p, nullptr);
  // The selected row is moved to the front of the list, while imagesLang stays indexed by
  // language. Only the order of the children shows the move.
  EXPECT_EQ(p->list->Child(0), p->imagesLang[Languagecontroller::kJapanese]->node());
  EXPECT_TRUE(p->imagesLang[Languagecontroller::kJapanese]->node()->Find("check")->activeSelf());
  EXPECT_FALSE(p->imagesLang[0]->node()->Find("check")->activeSelf());
  EXPECT_EQ(p->choose_language_title->text, std::string(Languagecontroller::choose_language_title[10]));
}

TEST_F(Languages, TappingTheCurrentLanguageDoesNothing) {
  PopUpChangeLanguage* p = OpenLanguage();
  // Drops the sounds recorded so far, so that a clip found later can only come from the tap.
  audio().clips.clear();
  Tap(p->imagesLang[0]->node());
  Frames(3);
  EXPECT_TRUE(audio().clips.empty());
  EXPECT_FALSE(GameData::Instance().isChangeLanguage);
  // The same manager object means that no scene was reloaded.
  EXPECT_EQ(Session().popUpManager, &popUps());
  EXPECT_FALSE(p->isClosing());
}

TEST_F(Languages, NewLanguageReloadsTheSceneAndReopensTheWindow) {
  // Kept for comparison only: the reload builds a new manager, and this one must not be used
  // afterwards.
  PopUpManager* before = Session().popUpManager;
  PopUpChangeLanguage* p = OpenLanguage();
  Tap("Main/PopUpManager/PopUpChangeLanguage/window/list/Lang8");
  (void)p;
  EXPECT_EQ(Played("Sounds/click"), 1u);
  EXPECT_TRUE(GameData::Instance().isChangeLanguage);
  EXPECT_EQ(GameData::Instance().currentLanguage, Languagecontroller::kHebrew);
  Frames(3);
  ASSERT_NE(Session().popUpManager, nullptr);
  EXPECT_NE(Session().popUpManager, before);
  auto* reopened = Find("Main/PopUpManager/PopUpChangeLanguage");
  ASSERT_NE(reopened, nullptr);
  Seconds(0.4);
  auto* window = reopened->GetBehaviour<PopUpChangeLanguage>();
  EXPECT_EQ(window->list->Child(0)->name(), "Lang8");
  EXPECT_TRUE(window->choose_language_title->rightToLeft);
  // The request to reopen has to be used up, or the window would be asked for again on a later
  // load.
  EXPECT_FALSE(ShellHooks::Get().isNeedsToOpenChooseLanguage);
}

TEST_F(Languages, StartUpCountryChoiceHasNoExitAndPreselectsTheWorld) {
  int continued = 0;
  // Stands in for the rest of the start-up and counts its calls, which must come to exactly one
  // after the confirmation.
  ShellHooks::Get().secondInit = [&] { ++continued; };
  PopUpLanguages* p = OpenCountry(false);
  EXPECT_FALSE(p->exitButton->node()->activeSelf());
  EXPECT_EQ(p->currentDataClick, 0);
  EXPECT_EQ(p->list->Child(0)->name(), "Country0");
  EXPECT_EQ(p->countiresText[6]->text, "FRANCE");
  app_->InjectTap({540, 40});  // the background does not close it
  Frames();
  EXPECT_FALSE(p->isClosing());

  Tap(p->countryImages[6]->node());
  EXPECT_EQ(p->currentDataClick, 6);
  // The selection is visible in the height of each row's mark: the new row's goes up and the
  // previous row's goes down, so two rows never look selected together.
  EXPECT_FLOAT_EQ(p->countryImages[6]->node()->Child(0)->rect.anchoredPosition.y, PopUpLanguages::kMarkOnHeight);
  EXPECT_FLOAT_EQ(p->countryImages[0]->node()->Child(0)->rect.anchoredPosition.y, PopUpLanguages::kMarkOffHeight);
  EXPECT_EQ(p->list->Child(0)->name(), "Country0");  // the order does not change
  Tap("Main/PopUpManager/PopUpLanguages/window/okButton");
  EXPECT_EQ(GameData::Instance().extraCountryCode, "FR");
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(p->isClosing());
}

// The stored code decides both the selected index and the top row: JP is row 11, which moves to
// the front.
TEST_F(Languages, SettingsCountryChoicePreselectsTheStoredCountry) {
  GameData::Instance().extraCountryCode = "JP";
  PopUpLanguages* p = OpenCountry(true);
  EXPECT_TRUE(p->exitButton->node()->activeSelf());
  EXPECT_EQ(p->currentDataClick, 11);
  EXPECT_EQ(p->list->Child(0)->name(), "Country11");
}

// None of these codes has a row of its own, so each falls back to row 0. The window is closed and
// given time to go before the next one opens.
TEST_F(Languages, CodesOutsideTheListPreselectTheWorld) {
  for (const char* code : {"IL", "US", "NONE"}) {
    GameData::Instance().extraCountryCode = code;
    PopUpLanguages* p = OpenCountry(true);
    EXPECT_EQ(p->currentDataClick, 0) << code;
    p->ClosePopUp();
    Seconds(0.4);
  }
}

TEST_F(Languages, ConfirmingTheStoredCountryFromSettingsReloadsNothing) {
  GameData::Instance().extraCountryCode = "DE";
  PopUpLanguages* p = OpenCountry(true);
  PopUpManager* manager = Session().popUpManager;
  p->OkButton();
  Frames(3);
  EXPECT_EQ(Session().popUpManager, manager);
  EXPECT_EQ(GameData::Instance().extraCountryCode, "DE");
}

TEST_F(Languages, NewCountryFromSettingsRebuildsTheContent) {
  int loaded = 0;
  // Replaces the loading scene with a counter, so the test sees that it was loaded once without
  // running its contents.
  world().RegisterScene(kLoadingSceneIndex, "Loading", [&](engine::Node*) { ++loaded; });
  GameData::Instance().extraCountryCode = "DE";
  PopUpLanguages* p = OpenCountry(true);
  // Row 16 carries the code ES. It differs from the stored DE, and that difference is what makes
  // the confirmation reload.
  p->LangButton(16);
  p->OkButton();
  Frames(3);
  EXPECT_EQ(GameData::Instance().extraCountryCode, "ES");
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(world().ActiveSceneIndex(), kLoadingSceneIndex);
}

}  // namespace
}  // namespace zintora::testing
