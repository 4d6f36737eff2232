// Two runs in one process: what the first run leaves in its services, caches and settings is gone
// when the second starts, as when the game quits and starts again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "engine/Backend.h"
#include "game/Game.h"
#include "game/analytics/EventsManager.h"
#include "game/content/Connectivity.h"
#include "game/content/ImageStore.h"
#include "game/content/LoaderCallbacks.h"
#include "game/data/FireStoreData.h"
#include "game/data/SaveManager.h"
#include "game/data/Utilities.h"
#include "game/notify/FirebaseNotificationController.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/Ui.h"
#include "game/social/FireBaseDynamicLink.h"
#include "game/social/FireStoreInvites.h"
#include "game/social/UserNamesData.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

// Fills process-wide state in a first run, restarts the game in the same process and checks that
// none of it shows through. The test walks one table whose rows pair a function that leaves
// something behind with one that reports whether it is still there. All the leaving functions run
// first, then a single restart, then all the reporting ones. An icon texture is compared
// separately, by pointer, once the second main scene has started. QuietLoader's empty overrides
// let it be installed as a start-up controller that reacts to nothing.
struct QuietLoader : ILoaderCallbacks {
  void FirestoreFaulted() override {}
  void FirestoreCanceled() override {}
  void FirestoreDataFailed() override {}
  void FinishLoadingFirestoreData() override {}
};

class NewRun : public SceneDriver {
 protected:
  NewRun() { setup = SceneSetup::Shell(); }
  // The game quits and a new run begins in the same process, up to its main scene (which the
  // loading scene would have marked analytics ready for).
  void NewRunBeforeItsMainScene() {
    // The first run's app is let go before the new session is made, so the second run is not set
    // up while the first still holds on.
    app_.reset();
    NewSession();
    ConnectSubsystems();
    SaveManager::Create();
  }
};

TEST_F(NewRun, NothingOfTheFirstRunIsSeenInTheSecond) {
  // Declared ahead of the table because one row installs its address; it lives to the end of the
  // test, past the check made in the second run.
  QuietLoader loader;
  struct Case {
    const char* what;
    std::function<void()> leave;  // in the first run
    // Returns true when the leftover is still visible, so the expected answer after the restart is
    // false.
    std::function<bool()> seen;   // in the second
  };
  const Case cases[] = {
      {"a push grant not yet paid",
       [] {
         FirebaseNotificationController::OnMessageReceived(
             {"m1", FirebaseNotificationController::PushSender(), {{"type", "coins"}, {"data", "40"}}});
       },
       [] { return FirebaseNotificationController::Run().coins != 0; }},
      {"the push token", [] { FirebaseNotificationController::OnTokenReceived("token-1"); },
       [] { return !FirebaseNotificationController::Token().empty(); }},
      {"the invitation link", [] { FireBaseDynamicLink::Run().link = "http://127.0.0.1:8080/l/abc"; },
       [] { return !FireBaseDynamicLink::Run().link.empty(); }},
      {"a friend not yet paid for", [] { FireStoreInvites::Run().IsHavePrizeFromInviteFriends = true; },
       [] { return FireStoreInvites::Run().IsHavePrizeFromInviteFriends; }},
      {"the name word lists", [] { UserNamesData::InitUserNames(); }, [] { return UserNamesData::Run().loaded; }},
      {"a picture in memory",
       [] { ImageStore::Run().sprites.push_back({nullptr, "question_1", true, 1}); },
       [] { return !ImageStore::Run().sprites.empty(); }},
      {"a failed time request's wait",
       [] { Connectivity::Run().timeBackoff.Failed(engine::Clock::Get().UnixMillis()); },
       [] { return Connectivity::Run().timeBackoff.Wait() > 0; }},
      {"the reachability address", [] { Connectivity::Run().reachabilityUrl = "http://127.0.0.1:9/reach"; },
       [] { return !Connectivity::Run().reachabilityUrl.empty(); }},
      {"the server base", [] { FireStoreData::SetServerBase("http://127.0.0.1:9"); },
       [] { return FireStoreData::ServerBase() != FireStoreDefaults::kServerBase; }},
      {"the country service key", [] { FireStoreData::SetCountryServiceKey("other"); },
       [] { return FireStoreData().ipLink.find("key=other") != std::string::npos; }},
      {"the app version", [] { Utilities::SetAppVersion(std::string("9.9.9")); },
       [] { return Utilities::AppVersion() == "9.9.9"; }},
      {"analytics marked ready", [] { EventsManager::SetAnalyticsReady(true); },
       [] { return EventsManager::IsAnalyticsReady(); }},
      {"the installed start-up controller", [&loader] { LoaderCallbacks::Set(&loader); },
       [] { return LoaderCallbacks::Get() != nullptr; }},
      {"an advert held loaded", [] { AdServiceController::Get().rewardedAd = true; },
       [] { return AdServiceController::Get().rewardedAd; }},
  };
  // One restart serves the whole table, so rows must not undo each other: the two Connectivity
  // rows, for example, touch timeBackoff and reachabilityUrl separately.
  for (const Case& c : cases) c.leave();
  // Holding the pointer keeps the old texture alive, so a new one cannot be given the same address
  // and pass for it in the last check.
  const std::shared_ptr<engine::Texture> firstIcon = ui::IconTexture(ui::IconKind::Star, ui::kStar);
  // With a null first icon the inequality at the end would hold for any icon at all and prove
  // nothing.
  ASSERT_TRUE(firstIcon != nullptr);
  NewRunBeforeItsMainScene();
  // Checked before the main scene starts, so that its own set-up cannot hide or imitate a
  // leftover.
  for (const Case& c : cases) EXPECT_FALSE(c.seen()) << c.what;
  StartMainScene();
  EXPECT_NE(ui::IconTexture(ui::IconKind::Star, ui::kStar), firstIcon) << "an icon drawn by the first run's backend";
}

}  // namespace
}  // namespace zintora::testing
