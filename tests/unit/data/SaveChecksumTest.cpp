// The checksum files beside the save copies: a copy that was damaged after it was written never
// wins over the good one and never reaches it through the next save; files from before the
// checksums still load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Crc32c.h"
#include "game/data/Utilities.h"
#include "tests/unit/data/DataTestSupport.h"
#include "tests/fakes/MemoryFileSystem.h"

namespace zintora::testing {
namespace {

TEST(Crc32c, KnownValues) {
  EXPECT_EQ(Crc32c(""), 0u);
  EXPECT_EQ(Crc32c("123456789"), 0xE3069283u);  // the standard check value
  const std::string long_text(1000, 'z');
  // In pieces, and at every alignment of the fast path, the same value.
  EXPECT_EQ(Crc32c(long_text.substr(3), Crc32c(long_text.substr(0, 3))), Crc32c(long_text));
  for (size_t at = 0; at < 9; ++at)
    EXPECT_EQ(Crc32c(long_text.substr(at, 100)), Crc32c(std::string(100, 'z'))) << at;
}

// The checksum as defined, one bit at a time: what every faster path must agree with.
uint32_t BitByBit(std::string_view bytes, uint32_t crc) {
  uint32_t c = ~crc;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
  }
  return ~c;
}

TEST(Crc32c, EveryLengthAndAlignmentGivesTheDefinedValue) {
  std::string text(300'016, '\0');
  uint32_t seed = 777;
  for (char& c : text) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  std::vector<size_t> sizes;
  for (size_t n = 0; n <= 600; ++n) sizes.push_back(n);
  // Around where the three-stream path starts, and lengths whose thirds end at every byte.
  for (size_t n = 4064; n <= 4160; ++n) sizes.push_back(n);
  for (size_t n : {8191u, 12'288u, 12'289u, 65'535u, 100'003u, 300'000u}) sizes.push_back(n);
  for (size_t size : sizes)
    for (size_t at : {0u, 1u, 5u, 8u, 13u}) {
      const std::string_view piece = std::string_view(text).substr(at, size);
      ASSERT_EQ(Crc32c(piece), BitByBit(piece, 0)) << size << " at " << at;
      ASSERT_EQ(Crc32c(piece, 0xDEADBEEFu), BitByBit(piece, 0xDEADBEEFu)) << size << " at " << at;
    }
}

TEST(Crc32c, LargeTextsGiveTheValueOfTheirPieces) {
  // Large texts take the path that joins the values of parts; pieces this small do not.
  std::string text(300'007, '\0');
  uint32_t seed = 12345;
  for (char& c : text) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  for (size_t size : {4095u, 4096u, 4097u, 4103u, 65'536u, 300'007u}) {
    uint32_t pieces = 0;
    for (size_t at = 0; at < size; at += 1000)
      pieces = Crc32c(std::string_view(text).substr(at, std::min<size_t>(1000, size - at)), pieces);
    EXPECT_EQ(Crc32c(std::string_view(text).substr(0, size)), pieces) << size;
  }
  // And continuing an earlier value.
  EXPECT_EQ(Crc32c(std::string_view(text).substr(7), Crc32c(std::string_view(text).substr(0, 7))), Crc32c(text));
}

class SaveChecksumTest : public DataTest {
 protected:
  // A small player with one opened question, so the flips reach tiles and keys too.
  static void Play(GameData& data) {
    data.coins = 4242;
    data.userName = "flip";
    QuestionProgress q;
    q.imageName = "brand";
    q.answer = "AB";
    q.word = std::vector<char16_t>{u'A', u'\0'};
    q.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
    LevelProgress level;
    level.levels = {q};
    LevelsDataBase set;
    set.levelProgresses = {level};
    data.levelsDataBase = {set};
  }
  std::string Text() const { return Utilities::ConvertToJsonString(GameData::Instance().Save()); }
  std::string SumOf(const std::filesystem::path& p) const { return p.string() + ".sum"; }
};

TEST_F(SaveChecksumTest, EveryCopyHasAChecksumFileOfItsBytes) {
  StartRun();
  GameData::Instance().coins = 9;
  SaveManager::Instance()->SaveDataAndWait();
  const std::string text = ReadText(Main());
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32c(text));
  const std::string expected =
      std::string("{\"crc32c\":\"") + hex + "\",\"size\":" + std::to_string(text.size()) + ",\"generation\":1}";
  EXPECT_EQ(ReadText(SumOf(Main())), expected);
  EXPECT_EQ(ReadText(SumOf(Internal())), expected);
  // Each save is newer than every copy seen at start.
  StartRun();
  SaveManager::Instance()->SaveDataAndWait();
  EXPECT_NE(ReadText(SumOf(Main())).find("\"generation\":2}"), std::string::npos);
}

// Every byte of the main file, of the internal copy and of their checksum files, changed in
// turn: the next start loads the good text and the save after it writes the good text to both.
TEST_F(SaveChecksumTest, NoChangedByteEverReachesTheOtherCopy) {
  auto memory = std::make_shared<MemoryFileSystem>();
  engine::Files::Set(memory);
  StartRun();
  Play(GameData::Instance());
  SaveManager::Instance()->SaveDataAndWait();
  const std::string good = Text();
  const auto pristine = memory->files;
  const std::string main = Main().string(), internal = Internal().string();
  ASSERT_EQ(pristine.at(main), good);

  int tried = 0, damaged = 0, keptAside = 0;
  for (const std::string& target : {main, internal, main + ".sum", internal + ".sum"}) {
    for (size_t i = 0; i < pristine.at(target).size(); ++i) {
      for (unsigned char mask : {0x01, 0x20, 0x80}) {
        memory->files = pristine;
        memory->files[target][i] = static_cast<char>(memory->files[target][i] ^ mask);
        StartRun();
        ++tried;
        const bool loadedGood = Text() == good;
        SaveManager::Instance()->SaveDataAndWait();
        const bool bothGood = memory->files.at(main) == good && memory->files.at(internal) == good;
        if (!loadedGood || !bothGood) {
          ++damaged;
          ADD_FAILURE() << target << " byte " << i << " ^ " << int(mask);
        }
        for (const auto& [path, bytes] : memory->files) keptAside += path.find(".unreadable-") != std::string::npos;
      }
    }
  }
  EXPECT_EQ(damaged, 0);
  EXPECT_GT(keptAside, tried / 4);  // data flips are kept aside; checksum flips leave good data
  std::printf("byte changes tried: %d, loads or copies damaged: %d\n", tried, damaged);
}

TEST_F(SaveChecksumTest, ADamagedCopyThatStillReadsIsKeptAsideAndTheGoodOneLoads) {
  StartRun();
  Play(GameData::Instance());
  SaveManager::Instance()->SaveDataAndWait();
  const std::string good = ReadText(Main());
  std::string damaged = good;
  damaged.replace(damaged.find("\\\"isDone\\\""), 10, "\\\"isDoue\\\"");  // still parses
  WriteText(Main(), damaged);

  StartRun();
  analytics_->Clear();
  EXPECT_EQ(Text(), good);
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Internal);
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "does not match its checksum"));
  EXPECT_FALSE(std::filesystem::exists(Main()));
  bool kept = false;
  for (const auto& e : std::filesystem::directory_iterator(SaveFolder()))
    kept |= e.path().filename().string().rfind("game_data.json.unreadable-", 0) == 0 && ReadText(e.path()) == damaged;
  EXPECT_TRUE(kept);
}

TEST_F(SaveChecksumTest, CopiesWithoutChecksumsStillLoadThroughTheChain) {
  StartRun();
  GameData::Instance().coins = 321;
  const std::string text = Text();
  EndRun();
  WriteText(Main(), text);
  WriteText(Internal(), "{}");
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 321);
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Main);
}

TEST_F(SaveChecksumTest, TextThatIsNotUtf8IsUnreadable) {
  StartRun();
  GameData::Instance().coins = 333;
  const std::string good = Text();
  GameData::Instance().userName = "bad\xC3\x28name";
  std::string bad = Text();
  EndRun();
  WriteText(Main(), bad);  // no checksums: only the parse can refuse it
  WriteText(Internal(), good);
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 333);
  EXPECT_EQ(GameData::Instance().userName, "default");
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Internal);
}

// With the content list broken in every copy, the coins and every other field that reads survive;
// the damaged files are kept aside and the lost field is named.
TEST_F(SaveChecksumTest, NoCopyWholeSalvagesTheFieldsThatRead) {
  StartRun();
  Play(GameData::Instance());
  GameData::Instance().heartNotificationObjects.push_back({});
  SaveManager::Instance()->SaveDataAndWait();
  std::string broken = ReadText(Main());
  const std::string key = "\"level_data_base\":\"[";
  broken.insert(broken.find(key) + key.size(), "{");
  WriteText(Main(), broken);
  WriteText(Internal(), broken);

  StartRun();
  GameData& data = GameData::Instance();
  EXPECT_EQ(data.coins, 4242);
  EXPECT_EQ(data.userName, "flip");
  EXPECT_EQ(data.heartNotificationObjects.size(), 1u);
  EXPECT_TRUE(data.levelsDataBase.empty());
  EXPECT_TRUE(ConsoleHas(engine::ConsoleKind::Error, "start from their defaults: level_data_base"));
  EXPECT_EQ(SaveManager::Instance()->LastLoadSource("game_data"), SaveManager::LoadSource::Main);

  // The next save writes the salvaged state; the damaged files stay as they were.
  SaveManager::Instance()->SaveDataAndWait();
  EXPECT_EQ(ReadText(Main()), Text());
  int kept = 0;
  for (const auto& folder : {SaveFolder(), InternalFolder()})
    for (const auto& e : std::filesystem::directory_iterator(folder))
      kept += e.path().filename().string().find(".unreadable-") != std::string::npos && ReadText(e.path()) == broken;
  EXPECT_EQ(kept, 2);
}

}  // namespace
}  // namespace zintora::testing
