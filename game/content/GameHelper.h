// The run-long helper of the game: it lives on a node of its own that survives scene loads and
// holds what every scene shares — the connectivity state, the server time estimate and the event
// raised after each settled time check (Connectivity does the asking), the flag pictures, the
// flag that tells the app's background switch apart from one caused by a full-screen advert, and
// the shared waiting overlay. The start-up duties (device id, services, day change, reminders)
// are GameHelperRun, a second behaviour on the same node.
//
// Created on first use of Get() (a persistent root "GameHelper"); Awake/OnDestroy keep the session's `gameHelper`.
//
// Deliberate spelling, kept from the game (README, "Kept names"): `isInInternetProcces`.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/data/DataEnums.h"
#include "game/data/Utilities.h"

namespace engine {
class Node;
class Texture;
}

namespace zintora {

// An event without arguments. Listeners are removed by the id Subscribe returned; a listener
// removed while the event is being raised is not called afterwards.
class GameEvent {
 public:
  using Id = uint64_t;
  Id Subscribe(std::function<void()> listener);
  void Unsubscribe(Id id);
  void Raise();
  size_t ListenerCount() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  struct Entry {
    Id id;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  Id next_ = 1;
};

class GameHelper : public engine::Behaviour {
 public:
  // The instance, created (on a persistent root) when there is none yet.
  static GameHelper& Get();

  // ---- Connectivity and server time ----
  InternetState internetState = InternetState::noInternet;
  bool isInInternetProcces = false;
  // The server time as last received, at offset zero.
  DateTimeOffset currentDate;
  // The device clock in Unix seconds when that answer arrived.
  int64_t deltaDistance = 0;
  // The monotonic clock then: when the device's wall clock has jumped since, the estimate counts
  // the seconds on this one, so setting the device clock does not move the server time.
  double realtimeAtServerTime = 0;
  static constexpr int64_t kClockJumpSeconds = 30;
  // Raised after each settled time check, on success and on failure.
  GameEvent takeInternetTime;
  bool isAlreadySentFlagEvent = false;

  // Server now: the last server time plus the device seconds elapsed since it arrived.
  int64_t ServerNowUnixSeconds() const;
  // Records a server time answer (Unix seconds) received now.
  void SetServerTime(int64_t unixSeconds);
  // Starts a server time request unless one is under way; the outcome is announced through
  // takeInternetTime. A good answer runs the day-change check first.
  void GetInternetTime();

  // ---- Champions quiz ----
  // Drops the current content set's champions quiz when the day ended on it (needsToDelete).
  static void CheckDeleteChampion();
  // Removes the set's quiz. A finished quiz whose reward is still owed pays it first, at the
  // plain level reward: a quiz the day ends on takes nothing earned with it.
  static void DropChampionQuiz(LevelsDataBase& set);
  // Pays the current set's owed quiz reward of `amount` coins and marks it taken; false when
  // nothing is owed (a video question, or paid already), and then nothing is paid.
  static bool PayChampionPrize(int32_t amount);

  // ---- Country ----
  // The start-up's country lookup: asks the service and takes its answer into GameData;
  // `done` runs in every case, on the main thread.
  static void HandleCountryFlag(std::function<void()> done);
  // The packaged flag of a country, or null; a missing flag is reported once per run.
  std::shared_ptr<engine::Texture> GetCountryFlag(const std::string& countryCode);

  // ---- Adverts ----
  // The coming background/foreground switch belongs to a full-screen advert.
  bool pauseFromAds = false;

  // ---- The shared waiting overlay (above every screen and pop-up) ----
  engine::Node* loadingHelper = nullptr;
  void ShowLoading(bool show);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace zintora
