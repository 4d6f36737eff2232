#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Files.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopServices.h"

namespace {
std::string TempFile(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("zintora-desktop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}
}  // namespace

TEST(DesktopNotifications, PendingRemindersOutliveTheGameAndFallDueOnce) {
  std::string file = TempFile("reminders.json");
  std::filesystem::remove(file);
  int64_t now = 1000;
  {
    desktop::DesktopNotifications n(file, [&] { return now; });
    n.Schedule({1, "Hearts", "Your hearts are full", 1100, "heart"});
    n.Schedule({2, "Wheel", "Spin again", 5000, "wheel"});
    n.Schedule({1, "Hearts", "Replaced", 1200, "heart"});  // same id replaces
  }
  desktop::DesktopNotifications again(file, [&] { return now; });
  auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[1].text, "Replaced");
  now = 1300;
  again.Poll();
  ASSERT_EQ(again.Pending().size(), 1u);
  EXPECT_EQ(again.Pending()[0].id, 2);
  again.Cancel(2);
  EXPECT_TRUE(desktop::DesktopNotifications(file, [&] { return now; }).Pending().empty());
}

TEST(DesktopAds, FillRateDecidesWhetherAVideoIsThereAndOnlyACompletedOnePays) {
  struct Case { double fill; bool completes; bool loaded; int earned; int paid; };
  const Case cases[] = {{0.0, true, false, 0, 0}, {1.0, true, true, 1, 1}, {1.0, false, true, 0, 1}};
  for (auto& c : cases) {
    desktop::DesktopAdsSettings settings;
    settings.fillRate = c.fill;
    desktop::DesktopAds ads(settings, 7);
    ads.SetPresenter([&](bool, float, std::function<void(bool)> finished) { finished(c.completes); });
    int paid = 0, earned = 0, closed = 0;
    ads.SetPaidHandler([&](const engine::AdPaidValue& v) {
      ++paid;
      EXPECT_EQ(v.adapter, "DesktopStandInAdapter");
    });
    bool loaded = false;
    ads.LoadRewarded([&](bool ok) { loaded = ok; });
    engine::MainThread::Drain();
    EXPECT_EQ(loaded, c.loaded);
    if (loaded) {
      ads.ShowRewarded([&] { ++earned; }, [&] { ++closed; });
      engine::MainThread::Drain();
      EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(earned, c.earned);
    EXPECT_EQ(paid, c.paid);
  }
}
