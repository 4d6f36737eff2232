// The save manager: file places, the reading fallback chain with its events, loading key by
// key, the write sequence under failures and power loss, and the wrapped file form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "game/data/Utilities.h"
#include "tests/unit/data/DataTestSupport.h"
#include "tests/unit/data/FaultyFileSystem.h"

namespace zintora::testing {
namespace {

using engine::ConsoleKind;
namespace fs = std::filesystem;

// Gives the exact text of a save that is default except for its coins. The tests use it both as
// file content and as the expected result, and the coin value tells which copy was loaded.
std::string SaveTextWithCoins(int coins) {
  GameData data;
  data.coins = coins;
  return Utilities::ConvertToJsonString(data.Save());
}

// Cuts one member and the comma after it: {"a":1,"b":2} without a becomes {"b":2}. The member must
// be present, must not be the last one, and its value must hold no comma or closing brace, because
// the first of these is taken as its end.
std::string Without(std::string text, const std::string& member) {
  const auto at = text.find("\"" + member + "\":");
  const auto end = text.find_first_of(",}", at);
  text.erase(at, end - at + (text[end] == ',' ? 1 : 0));
  return text;
}

// Lists the files that were set aside after a failed load. A missing folder gives an empty list,
// since iterating over it would throw. The names are sorted because directory order is
// unspecified.
std::vector<std::string> UnreadableCopies(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos)
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SaveManagerTest : public DataTest {};

// Pins the file names as well as the order of the two records. The failed-step test below depends
// on game_data being saved before firestore_data.
TEST_F(SaveManagerTest, PathsFollowTheFolderAndIdPattern) {
  SaveManager& manager = StartRun();
  EXPECT_EQ(SaveManager::SaveFolderPath(), (root_ / "persistent" / "SaveFiles").string());
  EXPECT_EQ(SaveManager::SaveFolderPathExtraAndroid(), (root_ / "internal" / "SaveFiles").string());
  EXPECT_EQ(manager.GetSaveFilePath("game_data"), Main().string());
  EXPECT_EQ(manager.GetSaveFilePathNew("game_data"), Temp().string());
  EXPECT_EQ(manager.GetSaveFilePathExtraAndroid("game_data"), Internal().string());
  ASSERT_EQ(manager.saveables.size(), 2u);
  EXPECT_EQ(manager.saveables[0]->SaveId(), "game_data");
  EXPECT_EQ(manager.saveables[1]->SaveId(), "firestore_data");
}

TEST_F(SaveManagerTest, SaveWritesMainAndInternalCopyAndLeavesNoTemporaryFile) {
  StartRun();
  EXPECT_TRUE(analytics_->events.empty());  // first start: no folder, so no lost-save event
  GameData::Instance().coins = 777;
  SaveManager::Instance()->SaveDataAndWait();
  EXPECT_EQ(ReadText(Main()), SaveTextWithCoins(777));
  EXPECT_EQ(ReadText(Internal()), ReadText(Main()));
  EXPECT_EQ(ReadText(Internal("firestore_data")), ReadText(Main("firestore_data")));
  EXPECT_FALSE(fs::exists(Temp()));
  EXPECT_FALSE(fs::exists(InternalFolder() / "game_data_new.json"));

  // A second start reads back what the first one wrote. The source must be the main file, and no
  // fallback event may be sent.
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 777);
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Main);
  EXPECT_TRUE(analytics_->events.empty());
}

// Fixes the exact order of the steps. Data and checksum are flushed under temporary names before
// any rename, so a rename never puts unflushed text in place of a good file. The main folder is
// finished before the internal one is touched, so one of the two copies is whole at each moment.
TEST_F(SaveManagerTest, EachWriteIsFlushedThenRenamedThenTheFolderFlushed) {
  StartRun();
  // Installed after the start, so the log holds just the steps of this one save.
  auto faulty = std::make_shared<FaultyFileSystem>();
  engine::Files::Set(faulty);
  ASSERT_TRUE(SaveManager::Instance()->Save(GameData::Instance()));
  std::vector<std::string> expected;
  for (const auto& [folder, main] : {std::pair{SaveFolder(), Main()}, std::pair{InternalFolder(), Internal()}}) {
    const std::string temp = (folder / "game_data_new.json").string();
    expected.insert(expected.end(), {
        "write " + temp + " (flushed)",
        "write " + temp + ".sum (flushed)",
        "rename " + temp + " -> " + main.string(),
        "rename " + temp + ".sum -> " + main.string() + ".sum",
        "sync " + folder.string(),
    });
  }
  EXPECT_EQ(faulty->log, expected);
}

// Resuming writes nothing, while pausing and quitting do. The file is read right after each hook,
// so the hook must not return before the write is done.
TEST_F(SaveManagerTest, LifecycleHooksSave) {
  StartRun();
  GameData::Instance().coins = 5;
  SaveManager::Instance()->OnApplicationPause(false);
  EXPECT_FALSE(fs::exists(Main()));
  SaveManager::Instance()->OnApplicationPause(true);
  EXPECT_EQ(ReadText(Main()), SaveTextWithCoins(5));
  GameData::Instance().coins = 6;
  SaveManager::Instance()->OnApplicationQuit();
  EXPECT_EQ(ReadText(Main()), SaveTextWithCoins(6));
}

// Which copies exist, and what each holds.
enum class Copy { Missing, Good, Corrupt };
// One start of the game: the files that lie on disk beforehand and what the load must then report.
// Each copy holds its own coin value, so the loaded number names the copy that was used.
struct ChainCase {
  const char* name;
  Copy main, temp, internal;
  // With no copy at all, this alone separates a lost save from a first start: the folder exists in
  // the first case and not in the second, and just the first sends an event.
  bool folderExists;
  int coins;                          // loaded: 111 main, 222 temporary, 333 internal, 100 none
  std::vector<std::string> events;    // analytics events of the load
  SaveManager::LoadSource source;
};

class FallbackChain : public SaveManagerTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(FallbackChain, LoadsTheFirstReadableCopy) {
  const ChainCase& c = GetParam();
  auto place = [](const fs::path& p, Copy what, int coins) {
    if (what == Copy::Good) WriteText(p, SaveTextWithCoins(coins));
    // Cutting the text at 200 characters leaves JSON that never closes, so parsing must fail.
    if (what == Copy::Corrupt) WriteText(p, SaveTextWithCoins(coins).substr(0, 200));  // torn write
  };
  if (c.folderExists) fs::create_directories(SaveFolder());
  place(Main(), c.main, 111);
  place(Temp(), c.temp, 222);
  place(Internal(), c.internal, 333);

  StartRun();
  EXPECT_EQ(GameData::Instance().coins, c.coins);
  // The record firestore_data loads second, so its event is the last one and can be dropped from
  // the end. In the LostSave case both records send the same event, and removing one leaves the
  // single event expected for game_data.
  std::vector<std::string> gameDataEvents = analytics_->Names();
  // firestore_data has no files in these cases: drop its own lost-save event.
  if (c.folderExists && !gameDataEvents.empty() && gameDataEvents.back() == EventsManager::EventErrorFilesNotFound)
    gameDataEvents.pop_back();
  EXPECT_EQ(gameDataEvents, c.events);
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), c.source);
  // A damaged main file must be logged even when another copy saves the day, as the player would
  // otherwise notice nothing.
  if (c.main == Copy::Corrupt) {
    EXPECT_TRUE(ConsoleHas(ConsoleKind::Error, "could not be read"));
  }
}

// Most cases put good copies in the later places too, so they prove the order of choice and not
// just that some copy loads. The names become part of the test names and may hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Copies, FallbackChain,
    ::testing::Values(
        ChainCase{"MainFirst", Copy::Good, Copy::Good, Copy::Good, true, 111, {}, SaveManager::LoadSource::Main},
        ChainCase{"TemporaryWhenMainMissing", Copy::Missing, Copy::Good, Copy::Good, true, 222,
                  {"error_load_from_new_file"}, SaveManager::LoadSource::Temporary},
        ChainCase{"InternalWhenBothMissing", Copy::Missing, Copy::Missing, Copy::Good, false, 333,
                  {"error_load_from_extra_file"}, SaveManager::LoadSource::Internal},
        ChainCase{"LostSave", Copy::Missing, Copy::Missing, Copy::Missing, true, 100,
                  {"error_files_not_found"}, SaveManager::LoadSource::None},
        ChainCase{"FirstStart", Copy::Missing, Copy::Missing, Copy::Missing, false, 100, {},
                  SaveManager::LoadSource::None},
        ChainCase{"CorruptMainFallsToTemporary", Copy::Corrupt, Copy::Good, Copy::Good, true, 222,
                  {"error_load_from_new_file"}, SaveManager::LoadSource::Temporary},
        ChainCase{"CorruptMainFallsToInternal", Copy::Corrupt, Copy::Missing, Copy::Good, true, 333,
                  {"error_load_from_extra_file"}, SaveManager::LoadSource::Internal},
        ChainCase{"CorruptMainAndTemporary", Copy::Corrupt, Copy::Corrupt, Copy::Good, true, 333,
                  {"error_load_from_extra_file"}, SaveManager::LoadSource::Internal}),
    [](const ::testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

// All three copies are damaged in different ways. The load falls back to the default 100 coins and
// renames the files instead of deleting them: two in the save folder, main and temporary, and one
// in the internal folder.
TEST_F(SaveManagerTest, NoReadableCopyStartsFreshAndKeepsTheFilesAside) {
  WriteText(Main(), "garbage");
  WriteText(Temp(), SaveTextWithCoins(222).substr(0, 50));
  WriteText(Internal(), "{\"coins\":");
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 100);
  EXPECT_TRUE(ConsoleHas(ConsoleKind::Error, "No copy of the save record game_data could be read"));
  EXPECT_FALSE(fs::exists(Main()));
  EXPECT_FALSE(fs::exists(Internal()));
  ASSERT_EQ(UnreadableCopies(SaveFolder()).size(), 2u);
  ASSERT_EQ(UnreadableCopies(InternalFolder()).size(), 1u);

  // The fresh state saved next overwrites none of them.
  SaveManager::Instance()->SaveDataAndWait();
  // The default state now takes the main place, while the damaged texts must still be there
  // unchanged under their new names.
  EXPECT_EQ(ReadText(Main()), SaveTextWithCoins(100));
  EXPECT_EQ(ReadText(InternalFolder() / UnreadableCopies(InternalFolder())[0]), "{\"coins\":");
  std::vector<std::string> kept;
  for (const auto& name : UnreadableCopies(SaveFolder())) kept.push_back(ReadText(SaveFolder() / name));
  // Sorted by content, because the order of the file names does not tell which text each one
  // holds.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"garbage", SaveTextWithCoins(222).substr(0, 50)}));
}

// The outer JSON stays valid and its 111 coins could be read, but the string inside holds a list
// that breaks off. The copy is then rejected as a whole and the internal one supplies 333, so no
// half-loaded record results.
TEST_F(SaveManagerTest, AnEmbeddedListThatDoesNotParseMakesTheCopyUnreadable) {
  std::string damaged = SaveTextWithCoins(111);
  const std::string key = R"("heart_notification_objects":"[]")";
  // If the default text ever stops containing this key, find gives npos and replace throws, so the
  // test cannot pass without its damage.
  damaged.replace(damaged.find(key), key.size(), R"("heart_notification_objects":"[{\"id\":")");
  WriteText(Main(), damaged);
  WriteText(Internal(), SaveTextWithCoins(333));
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 333);
}

// One main file text and the values a load must give. Untouched fields show their defaults: 3
// hints, no life tutorial and 100 coins.
struct KeyCase {
  const char* name;
  std::string text;
  int freeHints;
  bool lifeTutorial;
  int coins;
};

TEST_F(SaveManagerTest, AbsentKeysKeepTheirValuesAndUnknownOnesAreIgnored) {
  const std::string base = SaveTextWithCoins(250);
  // Text that spells a number or a boolean is converted, so "42" loads as 42. Text that does not,
  // and a number beyond the integer range such as 1e300, leave the default in place. A bad value
  // costs its own key and not the whole record.
  const std::vector<KeyCase> cases = {
      {"no free_hints_amount", Without(base, "free_hints_amount"), 3, false, 250},
      {"no is_life_tutorial", Without(base, "is_life_tutorial"), 3, false, 250},
      {"unknown key", base.substr(0, base.size() - 1) + R"(,"future_key":{"x":[1,2]}})", 3, false, 250},
      {"numeric text", R"({"coins":"42","is_life_tutorial":"true"})", 3, true, 42},
      {"mistyped value", R"({"coins":"lots","free_hints_amount":1e300})", 3, false, 100},
      {"empty record", "{}", 3, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(Main(), c.text);
    // Each case needs a new start, otherwise values loaded by the previous one could pass for kept
    // defaults.
    StartRun();
    EXPECT_EQ(GameData::Instance().freeHintsAmount, c.freeHints);
    EXPECT_EQ(GameData::Instance().isLifeTutorial, c.lifeTutorial);
    EXPECT_EQ(GameData::Instance().coins, c.coins);
    EXPECT_EQ(GameData::Instance().userName, "default");
  }
}

// An empty list is still written under its key, as a string holding an empty array, not as null or
// a bare array.
TEST_F(SaveManagerTest, EmptyContentListSavesAsTheTextOfAnEmptyArray) {
  StartRun();
  SaveManager::Instance()->SaveDataAndWait();
  EXPECT_NE(ReadText(Main()).find(R"("level_data_base":"[]")"), std::string::npos);
}

// Run 1 saves coins 111 / hint cost 60; run 2 saves 222 / 70 through a file layer that fails one
// step, a failing write leaving half its bytes as on a full disk. Whatever step fails, the next
// start finds one of the two saves, never a fresh state, and no temporary file is left taking
// space but the checksum that vouches for a data file already renamed.
TEST_F(SaveManagerTest, AFailedStepLosesOnlyThatWrite) {
  constexpr int kSteps = 10;  // per record: two folders of five steps
  // Steps 0 to 9 belong to game_data and 10 to 19 to firestore_data. Step 13, for example, is the
  // fourth step of firestore_data in the main folder, the rename of its checksum.
  for (int failAt = 0; failAt < 2 * kSteps; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    // Each round starts from empty folders and without the failing layer of the round before, so
    // the first save of 111 and 60 succeeds.
    fs::remove_all(root_ / "persistent");
    fs::remove_all(root_ / "internal");
    engine::Files::Set(nullptr);
    StartRun();
    GameData::Instance().coins = 111;
    FireStoreData::Instance().hintCost = 60;
    SaveManager::Instance()->SaveDataAndWait();

    StartRun();
    // Events and messages of the setup are dropped, so the count of one below refers to the
    // failing save alone.
    analytics_->Clear();
    console_.clear();
    GameData::Instance().coins = 222;
    FireStoreData::Instance().hintCost = 70;
    // Set after the start, because the steps are counted from the first operation of this save.
    auto faulty = std::make_shared<FaultyFileSystem>();
    faulty->failAt = failAt;
    faulty->failedWriteLeavesPart = true;
    engine::Files::Set(faulty);
    SaveManager::Instance()->SaveDataAndWait();

    // One failure, reported once, and the other record still written.
    ASSERT_EQ(analytics_->Count("error_while_saving"), 1);
    const std::string message = analytics_->Last("error_while_saving")->params.at(0).value;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find(root_.string()), std::string::npos) << message;  // no local paths to analytics
    EXPECT_EQ(analytics_->Last("error_while_saving")->params.at(0).name, "from");
    const std::string failedId = failAt < kSteps ? "game_data" : "firestore_data";
    EXPECT_TRUE(ConsoleHas(ConsoleKind::Error, "An exception occured while saving " + failedId));
    // This record stops at the failure, the other runs fully.
    EXPECT_EQ(std::count_if(faulty->log.begin(), faulty->log.end(), [](const std::string& step) {
                return !step.starts_with("remove ");
              }), kSteps + failAt % kSteps + 1);
    for (const fs::path& folder : {SaveFolder(), InternalFolder()})
      for (const char* id : {"game_data", "firestore_data"}) {
        const fs::path temp = folder / (std::string(id) + "_new.json");
        // Index 3 of the five steps is the checksum rename. When it fails, the new data already
        // has its final name but its checksum still has the temporary one, so that file must stay.
        // In any other case it has to be gone. For failAt 18 this is the internal folder, as 18 %
        // 10 is 8.
        const bool vouching = id == failedId && failAt % 5 == 3 && folder == (failAt % kSteps < 5 ? SaveFolder() : InternalFolder());
        EXPECT_FALSE(fs::exists(temp)) << temp;
        EXPECT_EQ(fs::exists(temp.string() + ".sum"), vouching) << temp;
      }

    engine::Files::Set(nullptr);
    StartRun();
    const int coins = GameData::Instance().coins;
    const int hintCost = FireStoreData::Instance().hintCost;
    // Either value is allowed, depending on how far the write got. A default value would mean that
    // both saves were lost.
    EXPECT_TRUE(coins == 111 || coins == 222) << coins;
    EXPECT_TRUE(hintCost == 60 || hintCost == 70) << hintCost;
    // The record that did not fail must have its new value exactly, which shows that one failure
    // does not stop the other record.
    if (failAt >= kSteps) {
      EXPECT_EQ(coins, 222);
    } else {
      EXPECT_EQ(hintCost, 70);
    }
  }
}

TEST_F(SaveManagerTest, PowerLossAtAnyStepKeepsALoadableSave) {
  // A save of both records takes 20 steps, counted from 0, so the last round puts the loss after
  // all of them.
  for (int lossAt = 0; lossAt <= 20; ++lossAt) {
    SCOPED_TRACE("power lost at step " + std::to_string(lossAt));
    fs::remove_all(root_ / "persistent");
    fs::remove_all(root_ / "internal");
    engine::Files::Set(nullptr);
    StartRun();
    GameData::Instance().coins = 111;
    SaveManager::Instance()->SaveDataAndWait();

    StartRun();
    GameData::Instance().coins = 222;
    auto faulty = std::make_shared<FaultyFileSystem>();
    faulty->powerLossAt = lossAt;
    engine::Files::Set(faulty);
    SaveManager::Instance()->SaveDataAndWait();
    // Has to run before the ordinary file layer returns and the next start reads the disk.
    faulty->PowerLoss();

    engine::Files::Set(nullptr);
    StartRun();
    const int coins = GameData::Instance().coins;
    EXPECT_TRUE(coins == 111 || coins == 222) << coins;
    // Steps 0 and 1 write the data and its checksum. From step 2 on both are on disk, so the new
    // save must be found under its temporary or its final name, even if no rename survived.
    if (lossAt >= 2) {
      EXPECT_EQ(coins, 222);  // the new text and its checksum were flushed
    }
  }
}

TEST_F(SaveManagerTest, SingletonCreatedBeforeTheManagerIsNeverSaved) {
  GameData::Instance().coins = 1;
  EXPECT_TRUE(ConsoleHas(ConsoleKind::Error, "created before the save manager"));
  // The early instance must be gone before the manager starts, so that the next access creates a
  // new one that takes the 500 coins from the file.
  GameData::DestroyInstance();
  WriteText(Main(), SaveTextWithCoins(500));
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 500);
}

// The wrapped form is base64 over the text in UTF-16, low byte first: "A" gives the bytes 41 00
// and so "QQA=".
TEST(SaveWrapping, KnownValuesAndRoundTrip) {
  EXPECT_EQ(Utilities::EncryptData("{}"), "ewB9AA==");  // 7B 00 7D 00
  EXPECT_EQ(Utilities::EncryptData("A"), "QQA=");
  // The emoji lies outside the 16-bit range and takes two UTF-16 units, which must be joined again
  // on the way back.
  const std::string mixed = "{\"n\":\"שלום ✓ 日本 😀\"}";
  EXPECT_EQ(Utilities::DecryptData(Utilities::EncryptData(mixed)), mixed);
  // A line break inside the base64 text is skipped.
  EXPECT_EQ(Utilities::DecryptData("ewB9\nAA=="), "{}");
  // In order: characters outside the alphabet, a length that is no multiple of four, three padding
  // signs, a single byte that is half a UTF-16 unit, padding in the middle, and data after the
  // padding. Each must give an empty result and not a partial text.
  for (const char* bad : {"{}", "ewB9AA=", "ewB9A===", "QQ==", "e=B9AA==", "ewB9AA==ewB9"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Utilities::DecryptData(bad).has_value());
  }
}

TEST_F(SaveManagerTest, WrappedFilesRoundTripAndEitherFormReads) {
  StartRun(/*encryption=*/true);
  GameData::Instance().coins = 321;
  SaveManager::Instance()->SaveDataAndWait();
  const std::string file = ReadText(Main());
  EXPECT_EQ(Utilities::DecryptData(file), SaveTextWithCoins(321));
  // Base64 has no brace, so this proves that no plain JSON reached the file.
  EXPECT_EQ(file.find('{'), std::string::npos);

  StartRun(true);
  EXPECT_EQ(GameData::Instance().coins, 321);
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Main);

  // A changed setting does not lose the save: the other form is read too.
  StartRun(false);
  EXPECT_EQ(GameData::Instance().coins, 321);
  EXPECT_TRUE(ConsoleHas(ConsoleKind::Warning, "stored in the other form"));
  // Saving writes the form of the current setting, so the file is converted to plain text by the
  // first save after the change.
  SaveManager::Instance()->SaveDataAndWait();
  EXPECT_EQ(ReadText(Main()), SaveTextWithCoins(321));
  // The opposite direction: a plain file is read while wrapping is switched on.
  StartRun(true);
  EXPECT_EQ(GameData::Instance().coins, 321);
}

}  // namespace
}  // namespace zintora::testing
