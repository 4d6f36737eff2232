// One run of the game: its records, its services and the screens that outlive a scene load. The
// app makes one per run (GameSession::Start, from RegisterGame) and its world owns it; a test
// makes a fresh one, so nothing of one run leaks into the next. Code reaches the run through
// Session() as a node reaches its tree: the session of the running world.
//
// Every layer may include this header (it names the classes above it only by declaration): a
// screen sets its own pointer when it wakes and clears it when it goes, and a lower layer that
// must tell a higher one something declares a signal here that the higher layer connects to with
// its owner node (engine/Signal.h).
#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <deque>
#include <vector>

#include "engine/Signal.h"
#include "engine/World.h"

namespace zintora {

class SaveManager;
class MainMenuController;
class PopUpManager;
class GameHelper;
class GameHelperRun;
class SceneController;
class LoaderController;
class SoundController;
class MusicBackround;
class Gameplay;
class LifeTimerController;
class PopUpOutOfHearts;
class LevelsScreen;
class LevelsScrollRect;
class CelebScreen;
class TavrixApi;
class LeaderBoardScreen;
class LeaderBoardButton;
class ChampionScreen;
class ChampionButton;
class LuckyWheelController;
class LuckyWheelButton;
class InviteFriendsButton;

class GameSession : public engine::RunState {
 public:
  GameSession();
  ~GameSession() override;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The running session. A program without a game world (the content tool, unit tests of the
  // records) gets one of its own at first use.
  static GameSession& Get();
  // A fresh session owned by `world` (the previous run's goes with it).
  static GameSession& Start(engine::World& world);

  // Unique in the process: an answer carries the serial of the session that asked, and one
  // that comes back to another session (after a restart in the same process) is dropped.
  const uint64_t serial;

  // ---- The run's objects: set by each when it wakes, cleared when it goes ----
  MainMenuController* mainMenuController = nullptr;
  PopUpManager* popUpManager = nullptr;
  GameHelper* gameHelper = nullptr;
  GameHelperRun* gameHelperRun = nullptr;
  SceneController* sceneController = nullptr;
  LoaderController* loaderController = nullptr;
  SoundController* soundController = nullptr;
  MusicBackround* musicBackround = nullptr;
  Gameplay* gameplay = nullptr;
  LifeTimerController* lifeTimerController = nullptr;
  PopUpOutOfHearts* popUpOutOfHearts = nullptr;
  LevelsScreen* levelsScreen = nullptr;
  LevelsScrollRect* levelsScrollRect = nullptr;
  CelebScreen* celebScreen = nullptr;
  TavrixApi* tavrixApi = nullptr;
  LeaderBoardScreen* leaderBoardScreen = nullptr;
  LeaderBoardButton* leaderBoardButton = nullptr;
  ChampionScreen* championScreen = nullptr;
  ChampionButton* championButton = nullptr;
  LuckyWheelController* luckyWheelController = nullptr;
  LuckyWheelButton* luckyWheelButton = nullptr;
  InviteFriendsButton* inviteFriendsButton = nullptr;

  // ---- Flags of one run ----
  bool roundFingerTutorialDone = false;   // the round's finger tutorial has been shown
  bool celebFingerTutorialDone = false;   // the level-complete screen's one
  int rewardedNotWorkCount = 0;           // rewarded videos that failed to show in a row
  int weekCountryPlace = -1;              // the player's place in the week's country board
  bool storeBuilt = false;                // the coin store's nodes exist in this run's main scene

  // ---- The save manager and the save-backed records (GameData, FireStoreData) ----
  std::unique_ptr<SaveManager> saveManager;
  // A part of the run kept by a layer above (its hooks, registrations, caches): made at first use,
  // dropped with the session. The data layer knows it only by type.
  template <class T>
  T& Part() {
    void*& slot = RecordSlot(typeid(T), [](void* object) { delete static_cast<T*>(object); });
    if (!slot) slot = new T();
    return *static_cast<T*>(slot);
  }

  // The slot of a record type; SingletonDataObject fills it.
  void*& RecordSlot(std::type_index type, void (*destroy)(void*));

 private:
  struct Record {
    std::type_index type;
    void* object;
    void (*destroy)(void*);
  };
  std::deque<Record> records_;  // in the order they were made; a slot stays put
};

// The running session (GameSession::Get()).
inline GameSession& Session() { return GameSession::Get(); }

}  // namespace zintora
