// The cloud side of the content loading at start-up, in its order: the settings document
// "General/generalData" (version test, conversions into FireStoreData), the content document of
// the current set (ReadLevelsData: built on the first load, merged when the catalogue is newer),
// and the extra levels of the chosen country (HandleExtraCountries), which end the loading with
// the completion signal. Outcomes go to the start-up controller through LoaderCallbacks; the
// two settings failures go to the hooks instead when those are set.
// A settings document that does not exist or lacks a setting counts as a faulted read, and a
// missing catalogue entry or a content document that lacks a required key as a failed content
// read, so start-up falls back to the offline content instead of waiting for ever.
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
    // Stands in for the level content read when set (tests of the settings alone).
    std::function<void()> readLevelsData;
  };
  static void SetHooks(Hooks hooks);

  // Reads the settings through the run's cloud client (Services::Get().cloud).
  static void Initialize();
  static void ReadGeneralData();
  // The current set's content: a request only when the set is new or older than the catalogue.
  static void ReadLevelsData();
  // Places the chosen country's extra levels, loading them when needed, and signals the end.
  static void HandleExtraCountries();
  static void ExtraCountriesLevelProgress();

  enum class ApplyOutcome { Applied, NotNewer, Failed };
  // The version test and, when the document is newer or the app was updated, every setting in
  // order with generalDBVersion stored last. Shared with the offline copy of the settings.
  static ApplyOutcome ApplySettingsDocument(const engine::json::Value& document);

  static constexpr const char* kCollection = "General";
  static constexpr const char* kSettingsDocument = "generalData";
};

}  // namespace zintora
