// The POSIX file system and the run's folders, on a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/Files.h"
#include "engine/MainThread.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

// Most tests call real_ directly. Those that go through Files change state shared by the whole
// process, which TearDown puts back.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel out of each other's folders; the
    // remove_all below clears what an earlier run with the same id may have left.
    root_ = fs::temp_directory_path() / ("zintora-files-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    real_ = engine::MakeRealFileSystem();
  }
  void TearDown() override {
    // The order matters: pending writes finish first, then their completions run, then the
    // installed file system is dropped. The folder goes last, when no write can still be heading
    // for it.
    Files::FlushAsyncWrites();
    engine::MainThread::Drain();
    Files::Set(nullptr);
    fs::remove_all(root_);
  }
  std::string P(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
  std::shared_ptr<engine::IFileSystem> real_;
};

TEST_F(FilesTest, WriteReadOverwriteAndSize) {
  // The explicit length keeps the zero byte; without it the string would end after "bin". The 0xFF
  // shows that the content is not treated as text.
  const std::string bytes("bin\0ary\xff", 8);
  ASSERT_TRUE(real_->WriteFile(P("a"), bytes, true));
  EXPECT_EQ(real_->ReadFile(P("a")), bytes);
  EXPECT_EQ(real_->FileSize(P("a")), 8);
  ASSERT_TRUE(real_->WriteFile(P("a"), "xy", false));
  EXPECT_EQ(real_->ReadFile(P("a")), "xy") << "a write truncates";
  // An empty file reads as an empty string, which differs from the nullopt of a missing file.
  ASSERT_TRUE(real_->WriteFile(P("empty"), "", true));
  EXPECT_EQ(real_->ReadFile(P("empty")), "");
}

// Failures come back as return values. WriteFile does not create parent folders, and ListFiles
// gives an empty list for a missing folder, so its result alone cannot tell missing from empty.
TEST_F(FilesTest, MissingThingsAreReportedNotInvented) {
  EXPECT_EQ(real_->ReadFile(P("nope")), std::nullopt);
  EXPECT_EQ(real_->FileSize(P("nope")), std::nullopt);
  EXPECT_FALSE(real_->Exists(P("nope")));
  EXPECT_FALSE(real_->Remove(P("nope")));
  EXPECT_FALSE(real_->Rename(P("nope"), P("other")));
  EXPECT_FALSE(real_->WriteFile(P("no/such/folder/f"), "x", true));
  EXPECT_FALSE(real_->SyncDirectory(P("nope")));
  EXPECT_TRUE(real_->ListFiles(P("nope")).empty());
  EXPECT_EQ(real_->FileSize(root_.string()), std::nullopt) << "a folder has no file size";
}

// These are the steps of replacing a file whole: write beside it, rename over it, then sync the
// folder so that the new name itself reaches the disk. A reader sees the old content or the new,
// never a mixture.
TEST_F(FilesTest, RenameReplacesTheTarget) {
  ASSERT_TRUE(real_->WriteFile(P("save"), "old", true));
  ASSERT_TRUE(real_->WriteFile(P("save.tmp"), "new", true));
  ASSERT_TRUE(real_->Rename(P("save.tmp"), P("save")));
  EXPECT_TRUE(real_->SyncDirectory(root_.string()));
  EXPECT_EQ(real_->ReadFile(P("save")), "new");
  EXPECT_FALSE(real_->Exists(P("save.tmp")));
}

TEST_F(FilesTest, FoldersListAndRemove) {
  ASSERT_TRUE(real_->CreateDirectories(P("x/y/z")));
  EXPECT_TRUE(real_->CreateDirectories(P("x/y/z"))) << "an existing folder is fine";
  ASSERT_TRUE(real_->WriteFile(P("x/b.png"), "1", false));
  ASSERT_TRUE(real_->WriteFile(P("x/a.png"), "2", false));
  // b.png was written first, so the expected order shows that the names are sorted. The subfolder
  // y is left out.
  EXPECT_EQ(real_->ListFiles(P("x")), (std::vector<std::string>{"a.png", "b.png"})) << "names only, no folders";
  EXPECT_TRUE(real_->Remove(P("x/a.png")));
  EXPECT_FALSE(real_->Exists(P("x/a.png")));
}

TEST_F(FilesTest, DataFoldersAreCreatedOnFirstUse) {
  Files::SetDataDir(root_.string() + "/run");
  // Setting the folder touches no disk; asking for a path creates it.
  EXPECT_FALSE(fs::exists(root_ / "run"));
  EXPECT_EQ(Files::PersistentDataPath(), root_.string() + "/run/persistent");
  EXPECT_TRUE(fs::is_directory(root_ / "run" / "persistent"));
  EXPECT_EQ(Files::InternalFilesPath(), root_.string() + "/run/internal");
  EXPECT_TRUE(fs::is_directory(root_ / "run" / "internal"));
  // A path remembered from the first folder would fail here: the change has to take effect on the
  // next call, including the creation of the folder.
  Files::SetDataDir(root_.string() + "/other");
  EXPECT_EQ(Files::PersistentDataPath(), root_.string() + "/other/persistent");
  EXPECT_TRUE(fs::is_directory(root_ / "other" / "persistent"));
}

// An empty part adds no separator. Otherwise Join("", "b") would give "/b", which turns a relative
// path into an absolute one.
TEST(FilesJoin, SeparatorsAreNotDoubled) {
  EXPECT_EQ(Files::Join("a", "b"), "a/b");
  EXPECT_EQ(Files::Join("a/", "b"), "a/b");
  EXPECT_EQ(Files::Join("a/", "/b"), "a/b");
  EXPECT_EQ(Files::Join("", "b"), "b");
  EXPECT_EQ(Files::Join("a", ""), "a");
}

TEST_F(FilesTest, AsyncWriteReachesDiskAndReportsOnTheMainThread) {
  std::vector<bool> results;
  Files::WriteAsync(P("pic.png"), "png-bytes", [&](bool ok) { results.push_back(ok); });
  Files::WriteAsync(P("missing/dir/pic.png"), "x", [&](bool ok) { results.push_back(ok); });
  Files::WriteAsync(P("quiet.png"), "no callback");
  // Waits for the disk work only. The completions are queued for the main thread and run in the
  // Drain below.
  Files::FlushAsyncWrites();
  EXPECT_EQ(real_->ReadFile(P("pic.png")), "png-bytes");
  EXPECT_EQ(real_->ReadFile(P("quiet.png")), "no callback");
  EXPECT_FALSE(real_->Exists(P("pic.png.part")));
  EXPECT_TRUE(results.empty()) << "completions wait for the main thread";
  engine::MainThread::Drain();
  // Results follow the order of the calls. The second write fails because its folder does not
  // exist, and the third has no callback, so two entries remain.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

// Records the operations that reach the file system.
class RecordingFs final : public engine::IFileSystem {
 public:
  std::vector<std::string> log;
  std::map<std::string, std::string> files;
  // Makes the second step of a write fail after the first has succeeded.
  bool failRename = false;
  std::optional<std::string> ReadFile(const std::string& p) override {
    auto it = files.find(p);
    return it == files.end() ? std::nullopt : std::optional(it->second);
  }
  bool WriteFile(const std::string& p, const std::string& b, bool) override {
    log.push_back("write " + p);
    files[p] = b;
    return true;
  }
  // A refused rename leaves the source in `files`, so a partial file stays visible until somebody
  // removes it.
  bool Rename(const std::string& f, const std::string& t) override {
    log.push_back("rename " + f + " " + t);
    if (failRename) return false;
    files[t] = files[f];
    files.erase(f);
    return true;
  }
  bool Remove(const std::string& p) override {
    log.push_back("remove " + p);
    return files.erase(p) > 0;
  }
  bool Exists(const std::string& p) override { return files.count(p) > 0; }
  bool CreateDirectories(const std::string&) override { return true; }
  bool SyncDirectory(const std::string&) override { return true; }
  std::vector<std::string> ListFiles(const std::string&) override { return {}; }
  std::optional<int64_t> FileSize(const std::string&) override { return std::nullopt; }
};

TEST_F(FilesTest, AsyncWriteGoesThroughTheInstalledFileSystemWholeOrNotAtAll) {
  auto fake = std::make_shared<RecordingFs>();
  Files::Set(fake);
  Files::WriteAsync("c/img", "bytes");
  // The log and the files are read only after this returns, when the write has ended.
  Files::FlushAsyncWrites();
  EXPECT_EQ(fake->log, (std::vector<std::string>{"write c/img.part", "rename c/img.part c/img"}));
  EXPECT_EQ(fake->files.at("c/img"), "bytes");

  fake->log.clear();
  fake->failRename = true;
  // Starts as true, so that false proves the callback ran and reported the failure.
  bool result = true;
  Files::WriteAsync("c/img2", "bytes", [&](bool ok) { result = ok; });
  Files::FlushAsyncWrites();
  engine::MainThread::Drain();
  EXPECT_FALSE(result);
  // The fake did store c/img2.part before the rename failed, so its absence means that it was
  // removed afterwards.
  EXPECT_FALSE(fake->Exists("c/img2.part")) << "a failed write leaves no partial file";
  EXPECT_FALSE(fake->Exists("c/img2"));
}

}  // namespace
