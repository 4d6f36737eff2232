/*
 * Takes a rewarded video through loading, showing and closing with a scripted presenter in place
 * of the player, draining the main thread after each step so that the callbacks have run before
 * they are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Files.h"
#include "engine/MainThread.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopServices.h"


TEST(DesktopAds, FillRateDecidesWhetherAVideoIsThereAndOnlyACompletedOnePays) {
  struct Case { double fill; bool completes; bool loaded; int earned; int paid; };
  // The third row is the telling one: a video left early earns no reward, yet its paid value is
  // still reported once.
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
      // Closing is reported once whether or not the video was completed.
      EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(earned, c.earned);
    EXPECT_EQ(paid, c.paid);
  }
}
