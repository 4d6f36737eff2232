// The data folder of one content test: test-tmp/<suite>.<test> in the build tree, with the packaged
// resources in its "assets" folder, the game's files and resources pointed at it, and the player's
// records and the save manager started fresh from it. Close drops them and the folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/Files.h"
#include "engine/Resources.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/SaveManager.h"

namespace zintora::testing {

class GameFolder {
 public:
  // `assetFolders`: folders made under "assets" ("Images", "flags").
  void Open(std::initializer_list<const char*> assetFolders) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(ZINTORA_BINARY_DIR) / "test-tmp" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets");
    for (const char* folder : assetFolders) std::filesystem::create_directories(root_ / "assets" / folder);
    engine::Files::Set(nullptr);
    engine::Files::SetDataDir(root_.string());
    engine::Resources::SetRoot((root_ / "assets").string());
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Create();
  }

  void Close() {
    GameData::DestroyInstance();
    FireStoreData::DestroyInstance();
    SaveManager::Destroy();
    std::filesystem::remove_all(root_);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace zintora::testing
