// Packaged resource lookup by content name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>
#include <fstream>

#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// The root is static state of Resources, so the fixture saves it, points it at a fresh tree on
// disk for each test, and puts it back afterwards for whatever runs next in the process.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders; the
    // removal that follows clears what an earlier run with the same id may have left.
    base_ = fs::temp_directory_path() / ("zintora-res-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    root_ = base_ / "assets";
    // Each file holds its own relative path as text, so a loaded resource tells which of several
    // candidates was picked.
    for (const char* file : {"db.json", "names", "names.json", "Images/foo.png", "Images/foo.jpg",
                             "Images/bar.jpg", "flags/FR.svg", "sounds/tap.ogg", "sounds/tap.wav",
                             "..hidden.json", "Images/sub.json"})
      Write(root_ / file, file);
    fs::create_directories(root_ / "Images" / "sub");
    // This lies beside the root, not under it. "../secret" with .json added would reach a real
    // file, so a missing result shows a refusal and not just an absent file.
    Write(base_ / "secret.json", "outside");
    previous_ = Resources::Root();
    Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    Resources::SetRoot(previous_);
    fs::remove_all(base_);
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(p) << text;
  }

  fs::path base_, root_;
  std::string previous_;
};

TEST_F(ResourcesTest, NameAsGivenThenKnownExtensionsInOrder) {
  struct Case {
    const char* name;
    const char* file;  // under the root; nullptr = not found
  };
  const Case cases[] = {
      {"db", "db.json"},
      {"db.json", "db.json"},
      {"names", "names"},              // the name as given wins over names.json
      {"Images/foo", "Images/foo.png"},  // .png before .jpg
      {"Images/bar", "Images/bar.jpg"},
      {"flags/FR", "flags/FR.svg"},
      {"sounds/tap", "sounds/tap.wav"},  // .wav before .ogg
      {"Images/sub", "Images/sub.json"},  // a folder is not a resource
      {"..hidden", "..hidden.json"},    // dots inside a name are fine
      {"Images", nullptr},
      {"flags/DE", nullptr},
  };
  for (const auto& c : cases) {
    auto path = Resources::Resolve(c.name);
    // A case without a file ends here, because the checks below dereference the path and build a
    // string from c.file.
    if (!c.file) {
      EXPECT_EQ(path, std::nullopt) << c.name;
      continue;
    }
    ASSERT_TRUE(path) << c.name;
    EXPECT_EQ(fs::path(*path), root_ / c.file) << c.name;
    EXPECT_EQ(Resources::Load(c.name), std::string(c.file)) << c.name;
  }
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefused) {
  // The extension is left off on purpose: adding .json to this absolute path would give the file
  // written outside the root.
  const std::string absolute = (base_ / "secret").string();
  // "Images/.." leads back to the root itself rather than out of it and is refused all the same,
  // as is the empty name.
  for (const std::string& name : std::vector<std::string>{"../secret", "Images/../../secret", "Images/..", "..", absolute, ""}) {
    EXPECT_EQ(Resources::Resolve(name), std::nullopt) << name;
    EXPECT_EQ(Resources::Load(name), std::nullopt) << name;
  }
}

TEST_F(ResourcesTest, FilesLeftOnAServerAreFoundByTheirNameAndNothingElseIs) {
  // The names are appended directly to the base, which ends in a slash. The test compares the
  // addresses as text and loads nothing from them.
  Resources::SetRemote("http://127.0.0.1:1/play/assets/", {"Images/far.png", "Images/far.jpg", "Sounds/x"});
  struct Case {
    const char* name;
    const char* url;  // nullptr = not one of them
  };
  // Images/foo exists on disk but is not in the list, so it has no address. Names must match the
  // list as written, apart from an added extension: a detour through ".." or a leading slash finds
  // nothing.
  const Case cases[] = {
      {"Images/far", "http://127.0.0.1:1/play/assets/Images/far.png"},  // .png before .jpg, as on disk
      {"Images/far.jpg", "http://127.0.0.1:1/play/assets/Images/far.jpg"},
      {"Sounds/x", "http://127.0.0.1:1/play/assets/Sounds/x"},
      {"Images/foo", nullptr},
      {"Images/../Images/far", nullptr},
      {"/Images/far", nullptr},
  };
  for (const auto& c : cases) {
    auto url = Resources::RemoteUrl(c.name);
    if (c.url)
      EXPECT_EQ(url, std::string(c.url)) << c.name;
    else
      EXPECT_EQ(url, std::nullopt) << c.name;
  }
  // The list is static too, and TearDown restores only the root, so the test has to empty the list
  // itself.
  Resources::SetRemote("", {});
  EXPECT_EQ(Resources::RemoteUrl("Images/far"), std::nullopt);
}

}  // namespace
