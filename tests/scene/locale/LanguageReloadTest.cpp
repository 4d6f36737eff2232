// In the whole game, a new language reloads the main scene and a new country the loading scene
// through the scene loader: the fade covers the old scene, the new one loads beneath it, the fade
// uncovers it.
#include <gtest/gtest.h>

#include "game/content/SceneController.h"
#include "game/locale/Languagecontroller.h"
#include "game/locale/ui/PopUpLanguages.h"
#include "game/shell/MainScene.h"
#include "game/shell/PopUpManager.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class LanguageReload : public SceneDriver {
 protected:
  LanguageReload() { setup = SceneSetup::Returning(); }
  void SetUp() override {
    SceneDriver::SetUp();
    ASSERT_TRUE(RunUntil([&] { return InMainScene(); }, 10));
    Seconds(1);  // the fade has uncovered the main scene
    ASSERT_FALSE(fader().node()->ActiveInHierarchy());
  }
  SceneController& fader() { return *Session().sceneController; }
  // After a choice: the fade covers the old scene first, then `scene` loads and is uncovered.
  void ExpectReloadBehindTheFade(int scene) {
    EXPECT_EQ(fader().lastTrigger(), "fade_out");
    EXPECT_TRUE(fader().node()->ActiveInHierarchy());
    EXPECT_TRUE(InMainScene()) << "the old scene stays under the fade until it is covered";
    ASSERT_TRUE(RunUntil([&] { return fader().lastTrigger() == "fade_in"; }, 3));
    EXPECT_EQ(Scene(), scene);
  }
};

TEST_F(LanguageReload, ANewLanguageReloadsTheMainSceneBehindTheFade) {
  popUps().OpenChangeLanguagePopUp();
  Seconds(0.4);
  Tap("Main/PopUpManager/PopUpChangeLanguage/window/list/Lang8");
  EXPECT_EQ(GameData::Instance().currentLanguage, Languagecontroller::kHebrew);
  ExpectReloadBehindTheFade(kMainSceneIndex);
  EXPECT_TRUE(RunUntil([&] { return Find("Main/PopUpManager/PopUpChangeLanguage") != nullptr; }, 1))
      << "the window opens again in the new language";
}

TEST_F(LanguageReload, ANewCountryFromTheSettingsReloadsTheLoadingSceneBehindTheFade) {
  auto* window = popUps().OpenLanguagesPopup();
  window->isFromSettings = true;
  window->canClosePopUp = true;
  Seconds(0.4);
  Tap("Main/PopUpManager/PopUpLanguages/window/listPanel/scroll/list/Country6");
  Tap("Main/PopUpManager/PopUpLanguages/window/okButton");
  EXPECT_EQ(GameData::Instance().extraCountryCode, "FR");
  ExpectReloadBehindTheFade(kLoadingSceneIndex);
}

}  // namespace
}  // namespace zintora::testing
