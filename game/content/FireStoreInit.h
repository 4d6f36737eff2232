// Reading the settings document "General/generalData" at start-up: the version test, the
// conversions into FireStoreData and the hand-over to the level content. Outcomes go to the
// start-up controller through hooks (until it exists as a class of its own): a faulted read,
// a cancelled one, or, on success whether or not anything was applied, ReadLevelsData.
// A document that does not exist or lacks a setting counts as a faulted read, so start-up
// falls back to the offline content instead of waiting for ever.
#pragma once
#include <functional>
#include <string>

#include "engine/Json.h"

namespace zintora {

class FireStoreInit {
 public:
  struct Hooks {
    std::function<void()> firestoreFaulted;   // LoaderController::FirestoreFaulted
    std::function<void()> firestoreCanceled;  // LoaderController::FirestoreCanceled
    std::function<void()> readLevelsData;     // the cloud level content read
  };
  static void SetHooks(Hooks hooks);

  // Reads the settings through the run's cloud client (Services::Get().cloud).
  static void Initialize();
  static void ReadGeneralData();
  static void ReadLevelsData();

  enum class ApplyOutcome { Applied, NotNewer, Failed };
  // The version test and, when the document is newer or the app was updated, every setting in
  // order with generalDBVersion stored last. Shared with the offline copy of the settings.
  static ApplyOutcome ApplySettingsDocument(const engine::json::Value& document);

  static constexpr const char* kCollection = "General";
  static constexpr const char* kSettingsDocument = "generalData";
};

}  // namespace zintora
