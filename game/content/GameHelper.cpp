/*
 * Provides the session's helper, which keeps the server's time, settles the champion quiz's prize,
 * shows the loading cover and passes network requests to Connectivity. Get creates the helper on a
 * root that outlives scene changes, Awake registers it in the session and OnDestroy takes it out
 * again. SetServerTime records one moment on three clocks, and ServerNowUnixSeconds counts on from
 * it. GameEvent is the listener list through which changes are announced.
 */
#include "game/content/GameHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/content/Connectivity.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/shell/MainMenuController.h"

namespace zintora {

// Ids come from a running counter and are not handed out again after a removal, so unsubscribing a
// stale id removes nothing.
GameEvent::Id GameEvent::Subscribe(std::function<void()> listener) {
  Id id = next_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void GameEvent::Unsubscribe(Id id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void GameEvent::Raise() {
  // Listeners may (un)subscribe while being called: walk the ids that were there at the start.
  std::vector<Id> ids;
  for (const auto& e : listeners_) ids.push_back(e.id);
  for (Id id : ids) {
    // Looked up again for each id: a listener removed by an earlier one is skipped, and one added
    // during the raise waits for the next raise.
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) continue;
    // Called through a copy, because a listener that unsubscribes itself would otherwise destroy
    // the function while it is running.
    auto fn = it->fn;
    if (fn) fn();
  }
}

GameHelper& GameHelper::Get() {
  if (!Session().gameHelper) {
    engine::World& world = engine::World::Get();
    engine::Node* root = world.CreateRoot("GameHelper", -100);
    world.DontDestroyOnLoad(root);
    root->AddBehaviour<GameHelper>();
    // Awake runs at once on an active root; a helper created another way still needs the session's `gameHelper`.
    if (!Session().gameHelper) Session().gameHelper = root->GetBehaviour<GameHelper>();
  }
  return *Session().gameHelper;
}

void GameHelper::Awake() {
  // The first helper stays registered; a second one does not replace it, and OnDestroy clears the
  // entry only for the registered one.
  if (!Session().gameHelper) Session().gameHelper = this;
  Connectivity::NewRun();
}

void GameHelper::OnDestroy() {
  if (Session().gameHelper == this) Session().gameHelper = nullptr;
  // The flags were decoded for this run's backend.
  Connectivity::ClearFlags();
  // The loading cover is a root of its own, not a child of this node, so it has to be destroyed
  // separately.
  if (loadingHelper && engine::World::Exists()) loadingHelper->Destroy();
  loadingHelper = nullptr;
}

// Counts the seconds since the last answer on two clocks. If the server said 1000 and both clocks
// have moved on by 30, the result is 1030. With the device clock then set an hour ahead the wall
// count is 3630, and once that gap exceeds kClockJumpSeconds the steady 30 is used, still giving
// 1030.
int64_t GameHelper::ServerNowUnixSeconds() const {
  const int64_t wall = engine::Clock::UnixSeconds() - deltaDistance;
  // The small addition keeps a difference such as 29.9999999, left by floating-point rounding,
  // from being floored to 29.
  const auto steady = static_cast<int64_t>(
      std::floor(engine::Clock::Get().RealtimeSeconds() - realtimeAtServerTime + 1e-6));
  // A device clock set forward or back since the answer must not move the server's time: when the
  // wall clock and the monotonic one disagree by more than a small drift, the monotonic one counts.
  const int64_t elapsed = std::llabs(wall - steady) > kClockJumpSeconds ? steady : wall;
  return currentDate.ToUnixSeconds() + elapsed;
}

// The three values describe the same moment and must be set together, or the elapsed time would be
// measured from the wrong start.
void GameHelper::SetServerTime(int64_t unixSeconds) {
  currentDate = {engine::DateTime::FromUnixMillis(unixSeconds * 1000), 0};
  deltaDistance = engine::Clock::UnixSeconds();
  realtimeAtServerTime = engine::Clock::Get().RealtimeSeconds();
}

void GameHelper::CheckDeleteChampion() {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (set && set->championObject && set->championObject->needsToDelete) DropChampionQuiz(*set);
}

void GameHelper::DropChampionQuiz(LevelsDataBase& set) {
  if (!set.championObject) return;
  // A prize still owed is paid before the quiz goes, except for a quiz from a video.
  // PayChampionPrize clears needsToTakePrize, so a prize taken there is not paid a second time
  // here.
  if (set.championObject->needsToTakePrize && !set.championObject->isFromVideo) {
    GameData::Instance().coins += FireStoreData::Instance().levelCompleteReward;
    if (Session().mainMenuController) Session().mainMenuController->UpdateCoins();
  }
  set.championObject.reset();
}

// Returns false and leaves the coins alone when there is no quiz, the prize was already taken, or
// the quiz came from a video.
bool GameHelper::PayChampionPrize(int32_t amount) {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set || !set->championObject) return false;
  ChampionObject& quiz = *set->championObject;
  if (!quiz.needsToTakePrize || quiz.isFromVideo) return false;
  GameData::Instance().coins += amount;
  quiz.needsToTakePrize = false;
  return true;
}

void GameHelper::GetInternetTime() {
  Connectivity::GetInternetTime(*this, [] {
    // Read when the answer arrives, not when the request is made, as the run object may be absent
    // by then.
    if (Session().gameHelperRun) Session().gameHelperRun->HandleDayPass();
  });
}

void GameHelper::HandleCountryFlag(std::function<void()> done) { Connectivity::HandleCountryFlag(std::move(done)); }

std::shared_ptr<engine::Texture> GameHelper::GetCountryFlag(const std::string& countryCode) {
  return Connectivity::GetCountryFlag(*this, countryCode);
}

void GameHelper::ShowLoading(bool show) {
  // Built on the first request to show and then only switched on and off. Hiding before anything
  // was shown creates nothing.
  if (!loadingHelper && show) {
    engine::World& world = engine::World::Get();
    loadingHelper = world.CreateRoot("LoadingHelper", 900);
    world.DontDestroyOnLoad(loadingHelper);
    auto* dim = loadingHelper->AddBehaviour<engine::Image>();
    dim->color = engine::Color{0, 0, 0, 0.55f};
    engine::Node* label = loadingHelper->AddChild("loader");
    label->rect.Place({0.5f, 0.5f}, {600, 160});
    auto* t = label->AddBehaviour<engine::Text>();
    t->text = "• • •";
    t->fontSize = 90;
    t->bold = true;
    t->color = engine::Color{1, 1, 1, 1};
  }
  if (loadingHelper) loadingHelper->SetActive(show);
}

}  // namespace zintora
