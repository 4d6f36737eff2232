// The notice that the saved progress could not be read: when every copy of the player's record
// is unreadable (or reads only in part) the first main scene names, in the player's language,
// what starts afresh; once a run, the unreadable copies kept aside; nothing for a save that reads
// or a first start.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/Text.h"
#include "game/data/Utilities.h"
#include "game/locale/Languagecontroller.h"
#include "game/shell/MainScene.h"
#include "game/shell/SaveNotice.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char* kBand = "Main/LostSaveNotice/band";

// A save of 345 coins in `language`, with one record list's text replaced by `list` (e.g. not JSON).
std::string SaveText(int language, const std::string& key = "", const std::string& list = "") {
  GameData data;
  data.coins = 345;
  data.currentLanguage = language;
  data.isChangeLanguage = true;
  data.isFirstEnter = false;
  std::string text = Utilities::ConvertToJsonString(data.Save());
  if (!key.empty()) {
    const std::string member = "\"" + key + "\":\"";
    const size_t at = text.find(member) + member.size();
    text.replace(at, text.find('"', at + 2) - at, list);  // the list texts hold no quotation mark when empty
  }
  return text;
}

void WriteBoth(const fs::path& dataDir, const std::string& text) {
  for (const char* folder : {"persistent", "internal"}) {
    fs::create_directories(dataDir / folder / "SaveFiles");
    std::ofstream(dataDir / folder / "SaveFiles" / "game_data.json") << text;
  }
}

int KeptAside(const fs::path& dataDir) {
  int n = 0;
  for (const char* folder : {"persistent", "internal"})
    for (const auto& e : fs::directory_iterator(dataDir / folder / "SaveFiles"))
      n += e.path().filename().string().starts_with("game_data.json.unreadable-");
  return n;
}

struct Case {
  const char* what;
  std::string saved;  // in both copies; empty: no save at all
  const Languagecontroller::Translation* notice;  // none: no notice
  int language;
  int coins;
};

class LostSaveNoticeTest : public SceneDriver, public ::testing::WithParamInterface<Case> {
 protected:
  LostSaveNoticeTest() {
    setup = SceneSetup::Shell();
    setup.player = nullptr;  // the records are what the files give
    setup.files = [](const fs::path& dataDir) {
      if (!GetParam().saved.empty()) WriteBoth(dataDir, GetParam().saved);
    };
  }
};

TEST_P(LostSaveNoticeTest, NamesWhatStartsAfreshOnceInThePlayersLanguage) {
  const Case& c = GetParam();
  EXPECT_EQ(GameData::Instance().coins, c.coins);
  Seconds(1);
  if (!c.notice) {
    EXPECT_FALSE(Shown(kBand));
    return;
  }
  ASSERT_TRUE(Shown(kBand));
  auto* label = Widget<engine::Text>(std::string(kBand) + "/text");
  ASSERT_NE(label, nullptr);
  const LocalizedText expected = Languagecontroller::Localize(*c.notice, {}, c.language);
  EXPECT_EQ(label->text, expected.text);
  EXPECT_EQ(label->rightToLeft, expected.rightToLeft);
  EXPECT_EQ(KeptAside(root_), 2) << "both unreadable copies are kept aside";

  Seconds(SaveNotice::kLostSeconds);
  EXPECT_FALSE(Shown(kBand));
  // The main scene again in the same run (a language change, a reset): told already.
  world().LoadSceneAsync(kMainSceneIndex);
  Seconds(2);
  EXPECT_FALSE(Shown(kBand));
}

using L = Languagecontroller;
INSTANTIATE_TEST_SUITE_P(
    Saves, LostSaveNoticeTest,
    ::testing::Values(
        Case{"first start", "", nullptr, 0, 100},
        Case{"a save that reads", SaveText(8), nullptr, 8, 345},
        Case{"no copy reads", "{\"coins\":345,", &L::save_lost_notice, 0, 100},
        Case{"no copy reads, not even as JSON", std::string("\x01\x02garbage", 9), &L::save_lost_notice, 0, 100},
        Case{"the levels lost, in Hebrew", SaveText(8, "level_data_base", "[{"), &L::save_levels_lost_notice, 8, 345},
        Case{"the levels lost, in Arabic", SaveText(9, "level_data_base", "[{"), &L::save_levels_lost_notice, 9, 345},
        Case{"the reminders lost, in Japanese", SaveText(10, "heart_notification_objects", "[{"),
             &L::save_reminders_lost_notice, 10, 345},
        Case{"another list lost", SaveText(0, "invited_friends_paid_unmarked", "[{"), &L::save_part_lost_notice, 0,
             345}),
    [](const ::testing::TestParamInfo<Case>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace zintora::testing
