// The image store against a loopback image server: where a picture is found (memory, packaged,
// disk cache, server), the widget queue, holders, prefetching, pruning and refused names.
#include <gtest/gtest.h>

#include "tests/unit/content/ImageServerFixture.h"

namespace zintora::testing {
namespace {

// The real file system, but writes of files whose name contains `refused` fail.
class RefusingWrites final : public engine::IFileSystem {
 public:
  // Matches by substring of the whole path, folders included, so the text should occur in no other
  // path the test writes. A temporary name built from the file's name is refused as well.
  explicit RefusingWrites(std::string refused) : refused_(std::move(refused)) {}
  std::optional<std::string> ReadFile(const std::string& path) override { return real_->ReadFile(path); }
  bool WriteFile(const std::string& path, const std::string& bytes, bool durable) override {
    // A refused write returns false before the real file system is called, so it leaves neither an
    // empty nor a partial file. Everything else passes straight through.
    return path.find(refused_) == std::string::npos && real_->WriteFile(path, bytes, durable);
  }
  bool Rename(const std::string& from, const std::string& to) override { return real_->Rename(from, to); }
  bool Remove(const std::string& path) override { return real_->Remove(path); }
  bool Exists(const std::string& path) override { return real_->Exists(path); }
  bool CreateDirectories(const std::string& path) override { return real_->CreateDirectories(path); }
  bool SyncDirectory(const std::string& path) override { return real_->SyncDirectory(path); }
  std::vector<std::string> ListFiles(const std::string& folder) override { return real_->ListFiles(folder); }
  std::optional<int64_t> FileSize(const std::string& path) override { return real_->FileSize(path); }

 private:
  std::shared_ptr<engine::IFileSystem> real_ = engine::MakeRealFileSystem();
  std::string refused_;
};

// Gives an empty string when the file cannot be opened, so comparing the result with non-empty
// bytes also checks that the file exists. Binary mode keeps the bytes from being translated on
// some platforms.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Where a picture comes from ----

TEST_F(ImageStoreTest, PackagedPictureIsShownAtOnceWithoutTheNetworkAndIsKept) {
  // No frame is run between GetImage and the checks on the widget, so the picture must have been
  // set inside the call itself.
  Package("brand.png", Png(7, 7));
  ImageStore::GetImage("brand.png", widgets_[0], loaders_[0], false);
  EXPECT_EQ(SpriteWidth(0), 7);
  EXPECT_FALSE(LoaderShown(0));
  EXPECT_FALSE(ImageStore::Run().downloadInProcces);
  ASSERT_EQ(ImageStore::Run().sprites.size(), 1u);
  EXPECT_TRUE(ImageStore::Run().sprites[0].isResources);

  // Pruning drops sprites over the following frames, not in this call. Five frames would be enough
  // to lose this one if isResources did not protect it.
  ImageStore::DeleteSprites(screen_);
  Frames(5);
  EXPECT_EQ(ImageStore::Run().sprites.size(), 1u);
  EXPECT_TRUE(server_.Asked().empty());
}

TEST_F(ImageStoreTest, DownloadedPictureIsCachedOnDiskAndReadFromThereNextRun) {
  const std::string bytes = Png(5, 3);
  server_.Put("cola.png", bytes);
  ImageStore::GetImage("cola.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 5);
  EXPECT_FALSE(LoaderShown(0));
  // The cache file is written asynchronously, so it must be flushed before it is read here, and
  // before Reset() starts the simulated new run.
  engine::Files::FlushAsyncWrites();
  EXPECT_EQ(ReadFile(CacheFile("cola.png")), bytes);  // the bytes as the server sent them

  // A new run: nothing in memory, the server no longer has it.
  ImageStore::Reset();
  // The server logs a request before it decides to fail it. A count that stays at 1 therefore
  // shows that the second run did not even try the network.
  server_.Fail("cola.png");
  widgets_[1]->sprite = nullptr;
  ImageStore::GetImage("cola.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(1), 5);
  EXPECT_FALSE(LoaderShown(1));
  EXPECT_EQ(server_.AskedFor("cola.png"), 1);
}

// The copies differ in width, 4 on disk and 9 on the server, so the width shows which one was
// used. Once the file is deleted, a width of 4 can come only from memory.
TEST_F(ImageStoreTest, MemoryIsAskedBeforeTheDiskAndTheDiskBeforeTheServer) {
  CacheOnDisk("disk.png", Png(4, 4));
  server_.Put("disk.png", Png(9, 9));
  ImageStore::GetImage("disk.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 4);
  EXPECT_EQ(server_.AskedFor("disk.png"), 0);

  // From memory: shown in the same call, no step needed.
  std::filesystem::remove(CacheFile("disk.png"));
  ImageStore::GetImage("disk.png", widgets_[1], loaders_[1], false);
  EXPECT_EQ(SpriteWidth(1), 4);
  EXPECT_FALSE(LoaderShown(1));
}

// The server checks its failing names before its pictures, so it answers 503 although the picture
// is there. The store neither retries by itself nor remembers the failure: the count goes from 1
// to 2 only through the second GetImage.
TEST_F(ImageStoreTest, FailedDownloadKeepsTheLoaderAndTheNextRequestTriesAgain) {
  server_.Fail("late.png");
  server_.Put("late.png", Png(6, 6));
  ImageStore::GetImage("late.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(widgets_[0]->sprite, nullptr);
  EXPECT_TRUE(LoaderShown(0));
  EXPECT_FALSE(std::filesystem::exists(CacheFile("late.png")));

  server_.Fail("late.png", false);
  ImageStore::GetImage("late.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 6);
  EXPECT_FALSE(LoaderShown(0));
  EXPECT_EQ(server_.AskedFor("late.png"), 2);
}

// A picture the package left on a server: fetched from there, kept like a download; without a
// network the player is told once per failure and trying again fetches it.
TEST_F(ImageStoreTest, PackagedPictureLeftOnAServerIsFetchedFromThereAndRetriedWhenOffline) {
  const std::string base = server_.BaseUrl();
  server_.Put("Images/far.png", Png(8, 2));
  engine::Resources::SetRemote("http://127.0.0.1:1/", {"Images/far.png"});  // nothing listens there
  std::vector<std::function<void()>> told;
  // The hook keeps a reference to the local list, so it must not be called once the test has
  // ended. TearDown clears it.
  ImageStore::Unreachable() = [&told](std::function<void()> tryAgain) { told.push_back(std::move(tryAgain)); };
  ImageStore::GetImage("far.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(LoaderShown(0));
  ASSERT_EQ(told.size(), 1u);

  // The network is back.
  engine::Resources::SetRemote(base, {"Images/far.png"});
  // The retry carries the request with it: no new GetImage is made, yet the same widget and loader
  // are served.
  told[0]();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 8);
  EXPECT_FALSE(LoaderShown(0));
  // The remote copy is asked for by its full resource path, folder included. The count of 0 for
  // the bare name shows that the store did not fall back to the image server's own naming.
  EXPECT_EQ(server_.AskedFor("Images/far.png"), 1);
  EXPECT_EQ(server_.AskedFor("far.png"), 0);
  engine::Files::FlushAsyncWrites();
  EXPECT_EQ(ReadFile(CacheFile("far.png")), Png(8, 2));

  // An answer that is not a picture, or a picture of the image server, is no network failure.
  server_.Fail("Images/gone.png");
  engine::Resources::SetRemote(base, {"Images/gone.png"});
  // The server refuses gone.png with 503 and does not know plain.png, which is not in the remote
  // list and so takes the usual route. In both cases a server did answer, so the player is not
  // told again.
  ImageStore::GetImage("gone.png", widgets_[1], loaders_[1], false);
  ImageStore::GetImage("plain.png", widgets_[2], loaders_[2], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(told.size(), 1u);
}

// The server sends this with status 200 and the type image/png, so the bytes themselves have to be
// judged. Caching them would keep the picture broken in later runs as well.
TEST_F(ImageStoreTest, AnswerThatIsNotAPictureIsNotCached) {
  server_.Put("junk.png", "<html>gateway</html>");
  ImageStore::GetImage("junk.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(LoaderShown(0));
  engine::Files::FlushAsyncWrites();
  EXPECT_FALSE(std::filesystem::exists(CacheFile("junk.png")));
  EXPECT_TRUE(ImageStore::Run().sprites.empty());
}

// A header that declares a size; the rest would be whatever a decoder is made to allocate.
std::string DeclaredPng(uint32_t width, uint32_t height, size_t padding = 0) {
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  // The 16 bytes are the 8-byte PNG signature, the 4-byte chunk length and the 4 letters of the
  // chunk type.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores width and height with the highest byte first, so 2049 becomes 00 00 08 01.
  for (uint32_t v : {width, height})
    for (int shift : {24, 16, 8, 0}) bytes.push_back(char((v >> shift) & 0xff));
  return bytes + std::string(padding, '\0');
}

// Checks both sides of the limit: a declared width of 2049 is refused, while 2048 by 2048 passes.
// heavy.png declares a harmless 16 by 16 but is 24 header bytes longer than kMaxPictureBytes, so
// its size in bytes alone must stop it.
TEST_F(ImageStoreTest, OversizedPicturesAreRefusedBeforeDecodingAndNotCached) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wide.png", DeclaredPng(2049, 16)},
      {"tall.png", DeclaredPng(16, 100000)},
      {"heavy.png", DeclaredPng(16, 16, ImageStore::kMaxPictureBytes)},  // past the body limit
  };
  for (const auto& c : cases) server_.Put(c.name, c.bytes);
  server_.Put("edge.png", DeclaredPng(2048, 2048));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ImageStore::GetImage(cases[i].name, widgets_[0], loaders_[0], false);
    ASSERT_TRUE(Settle()) << cases[i].name;
    EXPECT_TRUE(LoaderShown(0)) << cases[i].name;
  }
  ImageStore::GetImage("edge.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(Settle());
  // edge.png has no pixel data at all. It still counts as shown because the headless backend reads
  // just the declared size.
  EXPECT_EQ(SpriteWidth(1), 2048);

  // Neither the widget queue nor the prefetch keeps them on disk.
  LevelProgress level;
  for (const auto& c : cases) {
    QuestionProgress q;
    q.imageName = c.name;
    level.levels.push_back(q);
  }
  // The prefetch writes files without making sprites of them, so it needs the same size checks on
  // its own path.
  ImageStore::DownLoadImagesBackground(level);
  ASSERT_TRUE(RunUntil([] { return !ImageStore::Run().downloadBackgroundInProcces; }));
  engine::Files::FlushAsyncWrites();
  for (const auto& c : cases) EXPECT_FALSE(std::filesystem::exists(CacheFile(c.name))) << c.name;
  EXPECT_TRUE(std::filesystem::exists(CacheFile("edge.png")));
}

// Recovery takes two requests. The first finds the bad file, deletes it and leaves the loader on
// without turning to the server, and the second finds no file and downloads. Without the deletion
// each later request would stop at the same file.
TEST_F(ImageStoreTest, CachedFileThatIsNotAPictureIsDroppedAndFetchedAgain) {
  CacheOnDisk("torn.png", "not a picture");
  server_.Put("torn.png", Png(3, 3));
  ImageStore::GetImage("torn.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(LoaderShown(0));
  EXPECT_FALSE(std::filesystem::exists(CacheFile("torn.png")));

  ImageStore::GetImage("torn.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 3);
}

TEST_F(ImageStoreTest, FailedCacheWriteIsLoggedAndThePictureStillShown) {
  server_.Put("ro.png", Png(2, 2));
  // Put in place before the request, so that the write started by the download already goes
  // through it.
  engine::Files::Set(std::make_shared<RefusingWrites>("ro.png"));
  ImageStore::GetImage("ro.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(Settle());
  engine::Files::FlushAsyncWrites();
  // The message may come only in a later frame, so frames are run for up to two seconds. The
  // result is not used because the expectation below checks the same thing.
  RunUntil([&] { return ConsoleHas("Error writing to file: "); }, std::chrono::seconds(2));
  EXPECT_TRUE(ConsoleHas("Error writing to file: "));
  EXPECT_EQ(SpriteWidth(0), 2);
  EXPECT_FALSE(std::filesystem::exists(CacheFile("ro.png")));
  // Back to the default, so that the clean-up and later tests do not write through the refusing
  // file system.
  engine::Files::Set(nullptr);
}

// ---- The widget queue ----

TEST_F(ImageStoreTest, TwoRequestsForOneWidgetShowOnlyTheSecond) {
  server_.Put("first.png", Png(3, 3));
  server_.Put("second.png", Png(8, 8));
  // Holding the answers keeps the first request open for as long as the test needs, so the
  // replacement happens during the download and not before or after it by chance.
  server_.Hold();
  ImageStore::GetImage("first.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(server_.WaitAsked(1));  // the first is in flight when it is replaced
  ImageStore::GetImage("second.png", widgets_[0], loaders_[0], false);
  // The second request reaches the server while the first is still held, so a replaced request
  // does not block the queue.
  ASSERT_TRUE(server_.WaitAsked(2));
  server_.Open();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(0), 8);
  // The first answer is ignored: it cannot overwrite the newer picture, even arriving last.
  Frames(5);
  EXPECT_EQ(SpriteWidth(0), 8);
  // The dropped answer is not kept in memory either, so asking for first.png later starts a new
  // lookup.
  EXPECT_EQ(ImageStore::FindInMemory("first.png"), nullptr);
}

// Asking again for the same widget moves its request to the end instead of adding one. The queue
// a, b, c becomes a, c, b, which is why it still has three entries and why the server sees c
// before b.
TEST_F(ImageStoreTest, OneRequestIsInServiceAndWidgetsFillInQueueOrder) {
  for (const char* name : {"a.png", "b.png", "c.png"}) server_.Put(name, Png(2, 2));
  server_.Hold();
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  ImageStore::GetImage("c.png", widgets_[2], loaders_[2], false);
  ASSERT_TRUE(server_.WaitAsked(1));
  // Asking again for another widget does not disturb the request in service.
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  // The condition never holds, so this simply runs frames for 100 ms. That gives a second request,
  // if one were wrongly sent, time to reach the server before its log is checked.
  RunUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(server_.Asked(), std::vector<std::string>{"a.png"});
  ASSERT_EQ(ImageStore::Run().imagesToDownloads.size(), 3u);
  EXPECT_EQ(ImageStore::Run().imagesToDownloads.front().imageNameToDownLoad, "a.png");

  server_.Open();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server_.Asked(), (std::vector<std::string>{"a.png", "c.png", "b.png"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SpriteWidth(i), 2) << i;
}

TEST_F(ImageStoreTest, HiddenWidgetCountsAsFinishedAndTheQueueMovesOn) {
  server_.Put("a.png", Png(2, 2));
  server_.Put("b.png", Png(4, 4));
  server_.Hold();
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(server_.WaitAsked(1));
  widgets_[0]->node()->SetActive(false);
  // The server still holds the answer for a.png here, so the queue shrinks because the widget was
  // hidden and not because its download ended.
  ASSERT_TRUE(RunUntil([] { return ImageStore::Run().imagesToDownloads.size() == 1; }));
  EXPECT_EQ(ImageStore::Run().imagesToDownloads.front().imageNameToDownLoad, "b.png");
  ASSERT_TRUE(server_.WaitAsked(2));
  server_.Open();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(1), 4);
  // Showing the widget again does not revive its request. The late answer is not applied, and the
  // loader stays on until someone asks for the picture again.
  widgets_[0]->node()->SetActive(true);
  Frames(3);
  EXPECT_EQ(widgets_[0]->sprite, nullptr);
  EXPECT_TRUE(LoaderShown(0));
}

TEST_F(ImageStoreTest, WidgetHiddenAndShownAgainInOneFrameDoesNotStallTheQueue) {
  server_.Put("a.png", Png(2, 2));
  server_.Put("b.png", Png(4, 4));
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  // Wait until a's picture is being made (its steps run on the widget), then hide and show it.
  ASSERT_TRUE(RunUntil([] { return ImageStore::FindInMemory("a.png") == nullptr && engine::World::Get().scheduler().PendingCount() > 1; }));
  // Both calls fall between two frames, so a check of the active state made once per frame would
  // never see the widget hidden. If the queue waited for steps that the hiding had ended, Settle()
  // would run into its time limit and return false.
  widgets_[0]->node()->SetActive(false);
  widgets_[0]->node()->SetActive(true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(1), 4);
}

TEST_F(ImageStoreTest, DestroyedWidgetIsNeverTouchedAndTheQueueMovesOn) {
  server_.Put("a.png", Png(2, 2));
  server_.Put("b.png", Png(4, 4));
  server_.Hold();
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(server_.WaitAsked(1));
  // Child 0 is the cell that owns both widgets_[0] and loaders_[0]. After the next frame those
  // pointers dangle, so the test must not look at them and checks the second widget instead.
  screen_->Child(0)->Destroy();
  Frames(1);  // the cell is deleted at the end of the frame
  server_.Open();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(1), 4);
}

// The widget's state is checked when the request is made: nothing is queued, so activating the
// widget later would not start a download by itself.
TEST_F(ImageStoreTest, InactiveWidgetIsSkippedWithoutALookup) {
  widgets_[0]->node()->SetActive(false);
  server_.Put("a.png", Png(2, 2));
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  EXPECT_TRUE(ImageStore::Run().imagesToDownloads.empty());
  EXPECT_FALSE(ImageStore::Run().downloadInProcces);
  Frames(3);
  EXPECT_TRUE(server_.Asked().empty());
}

TEST_F(ImageStoreTest, ClearedRequestsAreDroppedAndTheirAnswersIgnored) {
  server_.Put("a.png", Png(2, 2));
  server_.Put("b.png", Png(4, 4));
  server_.Hold();
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ImageStore::GetImage("b.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(server_.WaitAsked(1));
  // Clearing also lowers downloadInProcces although the request for a.png is still open. If the
  // flag stayed up, the request for c.png below would wait for an answer that nobody uses.
  ImageStore::ClearImagesList();
  EXPECT_TRUE(ImageStore::Run().imagesToDownloads.empty());
  EXPECT_FALSE(ImageStore::Run().downloadInProcces);

  // A request made after the clear is served at once, beside the dropped one still in flight.
  server_.Put("c.png", Png(6, 6));
  ImageStore::GetImage("c.png", widgets_[2], loaders_[2], false);
  // The two requests are a.png and c.png. b.png was still waiting in the queue when it was
  // cleared, so the server never hears of it.
  ASSERT_TRUE(server_.WaitAsked(2));
  server_.Open();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(2), 6);
  EXPECT_EQ(widgets_[0]->sprite, nullptr);
  EXPECT_EQ(widgets_[1]->sprite, nullptr);
  EXPECT_EQ(server_.AskedFor("b.png"), 0);
}

TEST_F(ImageStoreTest, StoreEndsWithTheWorldItServed) {
  Package("packed.png", Png(2, 2));
  server_.Put("a.png", Png(5, 5));
  server_.Hold();
  // Puts a sprite into memory, so that the check for an empty list after the change of world means
  // something. Packaged sprites survive pruning but not the end of their world.
  ImageStore::GetImage("packed.png", widgets_[1], loaders_[1], false);
  ImageStore::GetImage("a.png", widgets_[0], loaders_[0], false);
  ASSERT_TRUE(server_.WaitAsked(1));
  // Destroys the old app with its widgets and fills widgets_ and loaders_ again. From here on the
  // indexes refer to the new world.
  StartWorld();
  EXPECT_TRUE(ImageStore::Run().imagesToDownloads.empty());
  EXPECT_FALSE(ImageStore::Run().downloadInProcces);
  EXPECT_TRUE(ImageStore::Run().sprites.empty());

  // The old world's answer finds nothing to serve; the new world's requests are served.
  server_.Open();
  // Asks for the same name as the old request, so an answer matched by name alone could be
  // credited to the wrong world.
  ImageStore::GetImage("a.png", widgets_[2], loaders_[2], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(2), 5);
}

// ---- Holders ----

TEST_F(ImageStoreTest, HolderIsFilledBeforeReturningWhenThePictureIsInMemory) {
  // The widget request loads the sprite first. The holder is then filled inside DownLoadSprite,
  // with no frame in between, and shares that same sprite instead of decoding another.
  Package("full_brand.png", Png(5, 5));
  ImageStore::GetImage("full_brand.png", widgets_[0], loaders_[0], true);
  auto holder = std::make_shared<SpriteContainer>();
  ImageStore::DownLoadSprite("full_brand.png", holder);
  ASSERT_TRUE(holder->arrived());
  EXPECT_EQ(holder->sprite, widgets_[0]->sprite);
}

// A holder has no widget and no loader. Its owner learns of the arrival by asking arrived(), so
// frames have to run in the meantime. The picture also goes to the disk and into memory, as one
// fetched for a widget does.
TEST_F(ImageStoreTest, HolderIsFilledFromTheServerAndTheFileKept) {
  server_.Put("full_x.png", Png(9, 4));
  auto holder = std::make_shared<SpriteContainer>();
  ImageStore::DownLoadSprite("full_x.png", holder);
  EXPECT_FALSE(holder->arrived());
  ASSERT_TRUE(RunUntil([&] { return holder->arrived(); }));
  EXPECT_EQ(holder->sprite->width, 9);
  engine::Files::FlushAsyncWrites();
  EXPECT_TRUE(std::filesystem::exists(CacheFile("full_x.png")));
  EXPECT_NE(ImageStore::FindInMemory("full_x.png"), nullptr);
}

TEST_F(ImageStoreTest, HolderStaysEmptyWhenThePictureCannotBeHad) {
  server_.Fail("full_gone.png");
  auto holder = std::make_shared<SpriteContainer>();
  ImageStore::DownLoadSprite("full_gone.png", holder);
  ASSERT_TRUE(server_.WaitAsked(1));
  // A failed fetch gives the holder no signal, so the test can only let time pass and see that it
  // is still empty.
  RunUntil([] { return false; }, std::chrono::milliseconds(150));
  EXPECT_FALSE(holder->arrived());
}

// ---- Prefetching the next level ----

TEST_F(ImageStoreTest, PrefetchFetchesOnlyWhatIsNeitherPackagedNorCached) {
  // One picture for each place the prefetch looks before the server: the package and the disk
  // cache. The other two names exist on the server alone.
  Package("packed.png", Png(2, 2));
  CacheOnDisk("cached.png", Png(2, 2));
  server_.Put("fresh.png", Png(3, 3));
  server_.Put("other.png", Png(3, 3));
  LevelProgress level;
  // fresh.png is listed twice, as when two questions of a level share a picture.
  for (const char* name : {"packed.png", "cached.png", "fresh.png", "other.png", "fresh.png"}) {
    QuestionProgress q;
    q.imageName = name;
    level.levels.push_back(q);
  }
  ImageStore::DownLoadImagesBackground(level);
  ASSERT_TRUE(RunUntil([] { return !ImageStore::Run().downloadBackgroundInProcces; }));
  engine::Files::FlushAsyncWrites();
  // The name asked twice is skipped the second time: its file is written or being written.
  EXPECT_EQ(server_.Asked(), (std::vector<std::string>{"fresh.png", "other.png"}));
  EXPECT_TRUE(std::filesystem::exists(CacheFile("fresh.png")));
  EXPECT_TRUE(std::filesystem::exists(CacheFile("other.png")));
  EXPECT_TRUE(ImageStore::Run().imagesToDownloadsBackground.empty());
  // Only the packaged picture was made a sprite.
  ASSERT_EQ(ImageStore::Run().sprites.size(), 1u);
  EXPECT_EQ(ImageStore::Run().sprites[0].name, "packed.png");
}

// ---- Pruning ----

TEST_F(ImageStoreTest, PruningKeepsLevelPicturesAndTheirFullLogosOnePerFrame) {
  GameData& data = GameData::Instance();
  LevelsDataBase set;
  // The set carries the data base in use now, so that its levels are the ones whose pictures
  // pruning has to keep.
  set.dataBase = static_cast<DataBase>(data.currentDataBase);
  LevelProgress level;
  level.imageName = "cell.png";
  set.levelProgresses = {level};
  data.levelsDataBase = {set};

  for (const char* name : {"cell.png", "full_cell.png", "q1.png", "q2.png"}) server_.Put(name, Png(2, 2));
  // Kept and pruned names alternate, so removing an entry must not make the scan lose its place or
  // drop a neighbour. The level names only cell.png; full_cell.png is kept because it is that name
  // with "full_" in front.
  const char* names[] = {"cell.png", "q1.png", "full_cell.png", "q2.png"};
  // The pictures are loaded one after the other because they share a widget, and a new request for
  // a widget replaces one that is still open.
  for (const char* name : names) {
    ImageStore::GetImage(name, widgets_[0], loaders_[0], false);
    ASSERT_TRUE(Settle()) << name;
  }
  ASSERT_EQ(ImageStore::Run().sprites.size(), 4u);
  engine::Files::FlushAsyncWrites();

  // The call itself removes nothing. The first frame drops q1.png, the second drops q2.png, so the
  // count goes 4, 3, 2 and then stays there.
  ImageStore::DeleteSprites(screen_);
  EXPECT_EQ(ImageStore::Run().sprites.size(), 4u);
  Frames(1);
  EXPECT_EQ(ImageStore::Run().sprites.size(), 3u);
  EXPECT_EQ(ImageStore::FindInMemory("q1.png"), nullptr);
  Frames(1);
  EXPECT_EQ(ImageStore::Run().sprites.size(), 2u);
  Frames(3);
  EXPECT_NE(ImageStore::FindInMemory("cell.png"), nullptr);
  EXPECT_NE(ImageStore::FindInMemory("full_cell.png"), nullptr);
  // A pruned picture comes back from the disk, not the network.
  ImageStore::GetImage("q1.png", widgets_[1], loaders_[1], false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SpriteWidth(1), 2);
  // Still the single request from the first load, which shows that pruning freed the memory but
  // left the cached file alone.
  EXPECT_EQ(server_.AskedFor("q1.png"), 1);
}

// ---- Names that must not reach the disk or the server ----

TEST(ImageNames, OnlyPlainPictureFileNamesReachTheDisk) {
  // Two rules in one table. IsSafeName looks at the form of the name: no separators, no leading
  // dot, no double dots, plain characters only. IsCacheableName also wants a picture extension at
  // the very end, in either case, so Photo-2.JPG passes while brand.png.part and game_data.json
  // are well formed but not cacheable.
  struct Case {
    const char* name;
    bool safe, cacheable;
  } cases[] = {
      {"brand.png", true, true},        {"full_brand.png", true, true}, {"Photo-2.JPG", true, true},
      {"logo.jpeg", true, true},        {"logo1", true, false},         {"game_data.json", true, false},
      {"brand.png.part", true, false},  {"../brand.png", false, false}, {"..", false, false},
      {"a/b.png", false, false},        {"/etc/x.png", false, false},   {"a\\b.png", false, false},
      {".hidden.png", false, false},    {"a..png", false, false},       {"", false, false},
      {"space name.png", false, false}, {"brand.png%2F", false, false}, {"br\xc3\xa4nd.png", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageCache::IsSafeName(c.name), c.safe) << c.name;
    EXPECT_EQ(ImageCache::IsCacheableName(c.name), c.cacheable) << c.name;
  }
  // Each letter would be accepted, so this name is refused for its length alone.
  EXPECT_FALSE(ImageCache::IsSafeName(std::string(256, 'a')));
  // The packaged path drops the extension and adds the folder, giving a resource name and not a
  // file name.
  EXPECT_EQ(ImageCache::PackagedPath("full_brand.png"), "Images/full_brand");
}

// Tries the three ways into the store with each name: a widget, a holder and the prefetch. The
// server has a picture ready under every one of them, so an empty request log shows that the names
// were refused before any request. game_data.json has no path in it and is refused for not being a
// picture name, which keeps a download from writing a file of that name.
TEST_F(ImageStoreTest, RefusedNamesAreNeitherFetchedNorWritten) {
  for (const char* name : {"../escape.png", "sub/dir.png", "game_data.json"}) {
    server_.Put(name, Png(2, 2));
    ImageStore::GetImage(name, widgets_[0], loaders_[0], false);
    ASSERT_TRUE(Settle()) << name;
    EXPECT_EQ(widgets_[0]->sprite, nullptr) << name;
    EXPECT_TRUE(LoaderShown(0)) << name;
    auto holder = std::make_shared<SpriteContainer>();
    ImageStore::DownLoadSprite(name, holder);
    LevelProgress level;
    level.levels.resize(1);
    level.levels[0].imageName = name;
    ImageStore::DownLoadImagesBackground(level);
    Frames(3);
  }
  // Waits for writes that may still be under way, since a file written a moment later would escape
  // the checks below.
  engine::Files::FlushAsyncWrites();
  EXPECT_TRUE(server_.Asked().empty());
  EXPECT_FALSE(std::filesystem::exists(root_ / "persistent" / "escape.png"));
  EXPECT_FALSE(std::filesystem::exists(CacheFile("game_data.json")));
}

}  // namespace
}  // namespace zintora::testing
