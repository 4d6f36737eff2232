// The background writer: a save returns once its text is handed over, a newer save of a record
// replaces one that has not started, and the pause, the quit and Save() wait for the disk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/data/Utilities.h"
#include "tests/unit/data/DataTestSupport.h"

namespace zintora::testing {
namespace {

// The real files, with the first write held until the test lets it go (or five seconds pass,
// so a save that wrongly waits fails instead of hanging).
class GatedFileSystem final : public engine::IFileSystem {
 public:
  int dataWrites = 0;  // writes of game_data's temporary file

  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  bool Held() {
    std::lock_guard lock(mutex_);
    return held_;
  }

  bool WriteFile(const std::string& path, const std::string& bytes, bool durable) override {
    {
      std::unique_lock lock(mutex_);
      if (path.ends_with("game_data_new.json") && path.find("persistent") != std::string::npos) ++dataWrites;
      if (!released_) {
        held_ = true;
        cv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      }
    }
    return real_->WriteFile(path, bytes, durable);
  }
  std::optional<std::string> ReadFile(const std::string& path) override { return real_->ReadFile(path); }
  bool Rename(const std::string& from, const std::string& to) override { return real_->Rename(from, to); }
  bool Remove(const std::string& path) override { return real_->Remove(path); }
  bool Exists(const std::string& path) override { return real_->Exists(path); }
  bool CreateDirectories(const std::string& path) override { return real_->CreateDirectories(path); }
  bool SyncDirectory(const std::string& path) override { return real_->SyncDirectory(path); }
  std::vector<std::string> ListFiles(const std::string& folder) override { return real_->ListFiles(folder); }
  std::optional<int64_t> FileSize(const std::string& path) override { return real_->FileSize(path); }

 private:
  std::shared_ptr<engine::IFileSystem> real_ = engine::MakeRealFileSystem();
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false, held_ = false;
};

class SaveWriterTest : public DataTest {
 protected:
  static std::string TextWithCoins(int coins) {
    GameData data;
    data.coins = coins;
    return Utilities::ConvertToJsonString(data.Save());
  }
  // Until the writer holds its first write.
  static void UntilHeld(GatedFileSystem& fs) {
    for (int i = 0; i < 5000 && !fs.Held(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST_F(SaveWriterTest, ASaveReturnsBeforeTheDiskAndANewerOneReplacesAWaitingOne) {
  StartRun();
  auto gated = std::make_shared<GatedFileSystem>();
  engine::Files::Set(gated);
  SaveManager& manager = *SaveManager::Instance();
  GameData::Instance().coins = 1;
  manager.Queue(GameData::Instance());  // taken by the writer, held at its first write
  UntilHeld(*gated);
  GameData::Instance().coins = 2;
  manager.SaveData();  // waits behind it
  GameData::Instance().coins = 3;
  const auto before = std::chrono::steady_clock::now();
  manager.SaveData();  // replaces the waiting one
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));  // returned at once
  EXPECT_FALSE(std::filesystem::exists(Main()));

  gated->Release();
  EXPECT_TRUE(manager.WaitForWrites());
  EXPECT_EQ(ReadText(Main()), TextWithCoins(3));
  EXPECT_EQ(ReadText(Internal()), TextWithCoins(3));
  EXPECT_EQ(gated->dataWrites, 2);  // coins 1, then 3; coins 2 was never written
  EXPECT_EQ(manager.SupersededWrites(), 2);  // game_data and firestore_data each once

  engine::Files::Set(nullptr);
  StartRun();
  EXPECT_EQ(GameData::Instance().coins, 3);
}

TEST_F(SaveWriterTest, FailuresAreReportedOnTheMainThreadAndTheNextSaveTriesAgain) {
  std::vector<bool> finished;
  StartRun();
  SaveManager::reports().writeFinished = [&](bool written) { finished.push_back(written); };
  // The save folder's place taken by a file: every write there fails.
  std::filesystem::remove_all(SaveFolder());
  WriteText(SaveFolder(), "not a folder");
  GameData::Instance().coins = 7;
  EXPECT_FALSE(SaveManager::Instance()->SaveDataAndWait());
  EXPECT_EQ(finished, (std::vector<bool>{false, false}));
  EXPECT_EQ(analytics_->Count("error_while_saving"), 2);

  std::filesystem::remove(SaveFolder());
  finished.clear();
  EXPECT_TRUE(SaveManager::Instance()->SaveDataAndWait());
  EXPECT_EQ(finished, (std::vector<bool>{true, true}));
  EXPECT_EQ(ReadText(Main()), TextWithCoins(7));
}

// Going to the background waits for the disk only while a change to the player's record is not
// on it; changed remote settings and an unchanged record are written behind the pause.
TEST_F(SaveWriterTest, ThePauseWaitsOnlyForChangedPlayerProgress) {
  StartRun();
  SaveManager& manager = *SaveManager::Instance();
  ASSERT_TRUE(manager.SaveDataAndWait());
  {
    auto gated = std::make_shared<GatedFileSystem>();
    engine::Files::Set(gated);
    FireStoreData::Instance().hintCost = 75;
    const auto before = std::chrono::steady_clock::now();
    manager.OnApplicationPause(true);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    gated->Release();
    EXPECT_TRUE(manager.WaitForWrites());
  }
  auto gated = std::make_shared<GatedFileSystem>();
  engine::Files::Set(gated);
  GameData::Instance().coins = 41;
  std::atomic<bool> returned = false;
  std::thread pause([&] {
    manager.OnApplicationPause(true);
    returned = true;
  });
  UntilHeld(*gated);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  gated->Release();
  pause.join();
  EXPECT_EQ(ReadText(Main()), TextWithCoins(41));  // on the disk when the pause returned
  EXPECT_TRUE(manager.WaitForWrites());
  engine::Files::Set(nullptr);
}

}  // namespace
}  // namespace zintora::testing
