// The notice that progress could not be saved: shown over the main scene when a write fails,
// in the player's language, gone after a few seconds, shown again by the next failure.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "game/data/SaveManager.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/SaveNotice.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class SaveNoticeTest : public SceneDriver {
 protected:
  SaveNoticeTest() { setup = SceneSetup::Shell(); }
  void TearDown() override {
    SaveManager::reports() = {};
    SceneDriver::TearDown();
  }
  std::string NoticeText() { return Find("Main/SaveNotice/band/text")->GetBehaviour<engine::Text>()->text; }
};

TEST_F(SaveNoticeTest, AFailedWriteShowsTheNoticeForAFewSecondsAndASuccessShowsNothing) {
  ASSERT_TRUE(SaveManager::reports().writeFinished);  // the main scene connects it
  SaveManager::reports().writeFinished(true);
  Frames();
  EXPECT_FALSE(Shown("Main/SaveNotice/band"));

  SaveManager::reports().writeFinished(false);
  Frames();
  ASSERT_TRUE(Shown("Main/SaveNotice/band"));
  EXPECT_EQ(NoticeText(), "PROGRESS COULD NOT BE SAVED");
  Seconds(SaveNotice::kSeconds + 0.2);
  EXPECT_FALSE(Shown("Main/SaveNotice/band"));

  // The next failure, in another language, shows it again.
  GameData::Instance().currentLanguage = 8;
  SaveManager::reports().writeFinished(false);
  Frames();
  ASSERT_TRUE(Shown("Main/SaveNotice/band"));
  EXPECT_EQ(NoticeText(), Languagecontroller::Localize(Languagecontroller::save_failed_notice, {}, 8).text);
  EXPECT_TRUE(Find("Main/SaveNotice/band/text")->GetBehaviour<engine::Text>()->rightToLeft);
}

}  // namespace
}  // namespace zintora::testing
