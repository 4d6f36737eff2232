/*
 * Routes the loading signals to the controller held in the session's parts, or to a fallback when
 * that pointer is null. The three failures share one fallback, which loads the packaged content
 * for the current set, while the completion is just logged. The pointer is read afresh at each
 * signal, so a controller removed between two signals is no longer called.
 */
#include "game/content/LoaderCallbacks.h"

#include "engine/Console.h"
#include "game/content/OfflineData.h"
#include "game/data/DataEnums.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"

namespace zintora {

namespace {
// The run's installed controller.
struct Installed {
  ILoaderCallbacks* loader = nullptr;
};
// Returns a reference so that Set can assign through the same accessor the signals read.
ILoaderCallbacks*& Current() { return Session().Part<Installed>().loader; }

void OfflineFallback() {
  engine::Console::Warning("No start-up controller is installed; the offline content is loaded");
  OfflineData::OfflineMode(DataBaseName(GameData::Instance().currentDataBase));
}
}  // namespace

void LoaderCallbacks::Set(ILoaderCallbacks* loader) { Current() = loader; }
ILoaderCallbacks* LoaderCallbacks::Get() { return Current(); }

void LoaderCallbacks::FirestoreFaulted() {
  if (auto* l = Current()) l->FirestoreFaulted();
  else OfflineFallback();
}

void LoaderCallbacks::FirestoreCanceled() {
  if (auto* l = Current()) l->FirestoreCanceled();
  else OfflineFallback();
}

void LoaderCallbacks::FirestoreDataFailed() {
  if (auto* l = Current()) l->FirestoreDataFailed();
  else OfflineFallback();
}

void LoaderCallbacks::FinishLoadingFirestoreData() {
  if (auto* l = Current()) l->FinishLoadingFirestoreData();
  else engine::Console::Log("The content is loaded");
}

}  // namespace zintora
