// The picture budget on its own, with fake pictures: what goes first, what a painted frame keeps,
// and that a picture that cannot make its source again keeps it.
#include "engine/sdl/TextureBudget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::sdl::TextureBudget;

constexpr size_t kSource = 100, kCopy = 10;

class FakePicture : public TextureBudget::Entry {
 public:
  FakePicture(std::string label, std::vector<std::string>* log, bool remakeable = true)
      : name(std::move(label)), log_(log), remakeable_(remakeable) {}
  // Decoded and drawn once: a source and one copy.
  void Draw() {
    Touch();
    Account(kSource, kCopy);
  }
  std::string name;

 protected:
  void DropSource() override {
    if (!remakeable_ || sourceBytes() == 0) return;
    log_->push_back(name + ":source");
    Account(0, copyBytes());
  }
  void DropAll() override {
    log_->push_back(name + ":all");
    Account(remakeable_ ? 0 : sourceBytes(), 0);
  }

 private:
  std::vector<std::string>* log_;
  bool remakeable_;
};

// Paints frames until fresh pictures count as old.
void Age(TextureBudget& budget) {
  for (uint64_t i = 0; i <= TextureBudget::kFreshFrames; ++i) budget.EndFrame();
}

TEST(TextureBudget, TrimsLeastRecentlyDrawnFirstSourcesBeforeCopiesAndKeepsTheFrameOnScreen) {
  std::vector<std::string> log;
  TextureBudget budget(1000);
  FakePicture a("a", &log), b("b", &log), c("c", &log);
  for (auto* p : {&a, &b, &c}) {
    p->Join(&budget);
    p->Draw();
  }
  Age(budget);
  // Drawn again in the order c, a: b is the least recent, then c; a is on the frame painted last.
  c.Draw();
  budget.EndFrame();
  a.Draw();
  EXPECT_EQ(budget.bytes(), 3 * (kSource + kCopy));

  struct Case {
    size_t limit;
    std::vector<std::string> dropped;
  };
  const std::vector<Case> cases = {
      {330, {}},                                   // within the limit: nothing goes
      {320, {"b:source"}},                          // one source is enough
      {200, {"c:source"}},                          // then the next least recent source
      {50, {"b:all", "c:all", "a:source"}},         // then whole pictures, then the drawn one's source
      {0, {}},                                      // the copy on screen stays, whatever the limit
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.limit);
    log.clear();
    budget.SetLimit(k.limit);
    a.Touch();  // still on screen
    budget.EndFrame();
    EXPECT_EQ(log, k.dropped);
  }
  EXPECT_EQ(budget.bytes(), kCopy);
  EXPECT_EQ(a.copyBytes(), kCopy);
}

TEST(TextureBudget, NewPicturesAndAnIdleScreenAreKept) {
  std::vector<std::string> log;
  TextureBudget budget(0);
  FakePicture fresh("fresh", &log);
  fresh.Join(&budget);
  fresh.Account(kSource, 0);  // decoded, to be shown in a frame or two
  for (uint64_t i = 0; i < TextureBudget::kFreshFrames; ++i) budget.EndFrame();
  EXPECT_TRUE(log.empty());
  budget.EndFrame();
  budget.EndFrame();
  EXPECT_EQ(log, std::vector<std::string>{"fresh:source"});

  // What the painted frame drew keeps its copies, whatever the limit.
  FakePicture shown("shown", &log);
  shown.Join(&budget);
  Age(budget);
  log.clear();
  shown.Draw();
  budget.EndFrame();
  EXPECT_EQ(log, std::vector<std::string>{"shown:source"});
  EXPECT_EQ(shown.copyBytes(), kCopy);
}

TEST(TextureBudget, APictureOnScreenThatNeedsANewCopyEveryFrameKeepsItsSource) {
  std::vector<std::string> log;
  TextureBudget budget(0);
  FakePicture growing("growing", &log);
  growing.Join(&budget);
  Age(budget);
  for (int frame = 0; frame < 3; ++frame) {  // drawn bigger every frame
    growing.Draw();
    growing.SourceUsed();
    budget.EndFrame();
  }
  EXPECT_TRUE(log.empty());
  growing.Draw();  // the size settled: the copy is enough
  budget.EndFrame();
  EXPECT_EQ(log, std::vector<std::string>{"growing:source"});
}

TEST(TextureBudget, ABurstOfDecodesKeepsOnlyTheNewestSourceAndWhatIsOnScreen) {
  std::vector<std::string> log;
  TextureBudget budget(1000);
  FakePicture shown("shown", &log);
  shown.Join(&budget);
  Age(budget);
  shown.Draw();
  budget.EndFrame();  // on screen now
  budget.SetLimit(kSource + kCopy + kSource / 2);
  // Decoded one after another within the next frame (a level's pictures fetched ahead).
  FakePicture p1("p1", &log), p2("p2", &log), p3("p3", &log);
  for (auto* p : {&p1, &p2, &p3}) {
    p->Account(kSource, 0);
    p->Join(&budget);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"shown:source", "p1:source", "p2:source"}));
  EXPECT_EQ(shown.copyBytes(), kCopy);
  EXPECT_EQ(p3.sourceBytes(), kSource);
  EXPECT_EQ(budget.bytes(), kCopy + kSource);
}

TEST(TextureBudget, APictureThatCannotBeMadeAgainKeepsItsSourceAndLeavingGivesItsBytesBack) {
  std::vector<std::string> log;
  TextureBudget budget(0);
  {
    FakePicture kept("kept", &log, false);
    kept.Join(&budget);
    kept.Draw();
    Age(budget);
    budget.EndFrame();
    EXPECT_EQ(log, std::vector<std::string>{"kept:all"});
    EXPECT_EQ(kept.sourceBytes(), kSource);
    EXPECT_EQ(budget.bytes(), kSource);
  }
  EXPECT_EQ(budget.bytes(), 0u);
  EXPECT_EQ(budget.entries(), 0u);

  // Moving to another budget takes the bytes along; a budget that goes first lets its entries go.
  FakePicture moving("moving", &log);
  auto other = std::make_unique<TextureBudget>(1000);
  moving.Join(&budget);
  moving.Account(kSource, 0);
  moving.Join(other.get());
  EXPECT_EQ(budget.bytes(), 0u);
  EXPECT_EQ(other->bytes(), kSource);
  other.reset();
  EXPECT_EQ(moving.budget(), nullptr);
}

}  // namespace
