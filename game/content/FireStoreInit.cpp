#include "game/content/FireStoreInit.h"


#include "engine/Console.h"
#include "engine/Services.h"
#include "game/content/FireStoreData.h"
#include "game/data/FieldCodec.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;

namespace {
FireStoreInit::Hooks& CurrentHooks() {
  static FireStoreInit::Hooks hooks;
  return hooks;
}

void Faulted() {
  if (CurrentHooks().firestoreFaulted) CurrentHooks().firestoreFaulted();
}

void HandleGeneralData(const engine::DocumentResult& result) {
  if (result.faulted) {
    Faulted();
    Console::Error("Reading the settings document failed: " + result.error);
    return;
  }
  if (result.canceled) {
    if (CurrentHooks().firestoreCanceled) CurrentHooks().firestoreCanceled();
    Console::Error("Reading the settings document was cancelled: " + result.error);
    return;
  }
  if (!result.exists) {
    Faulted();
    Console::Error("The settings document does not exist; the offline settings are used");
    return;
  }
  auto doc = fields::ParseJson(result.json);
  if (!doc || !doc->IsObject()) {
    Faulted();
    Console::Error("The settings document is not a JSON object; the offline settings are used");
    return;
  }
  if (FireStoreInit::ApplySettingsDocument(*doc) == FireStoreInit::ApplyOutcome::Failed) {
    Faulted();
    return;
  }
  FireStoreInit::ReadLevelsData();
}
}  // namespace

void FireStoreInit::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }

void FireStoreInit::Initialize() {
  // The run's cloud client lives in the services and is reused by every call; it answers from
  // the server only, never from a local copy, so an offline read fails.
  ReadGeneralData();
}

void FireStoreInit::ReadGeneralData() {
  auto client = engine::Services::Get().cloud;
  if (!client) {
    Faulted();
    Console::Error("Reading the settings document failed: no cloud document service");
    return;
  }
  client->GetDocument(kCollection, kSettingsDocument, [](const engine::DocumentResult& r) { HandleGeneralData(r); });
}

void FireStoreInit::ReadLevelsData() {
  if (CurrentHooks().readLevelsData) CurrentHooks().readLevelsData();
  else Console::Warning("No level content reader is set up");
}

FireStoreInit::ApplyOutcome FireStoreInit::ApplySettingsDocument(const engine::json::Value& document) {
  const auto* versionNode = engine::json::Member(document, "generalDBVersion");
  const auto version = versionNode ? FireStoreData::DocumentInt32(*versionNode) : std::nullopt;
  if (!version) {
    Console::Error("The settings document has no usable generalDBVersion; nothing of it is applied");
    return ApplyOutcome::Failed;
  }
  const bool appUpdated = Utilities::IsNeedsToUpdateVersion();
  auto& settings = FireStoreData::Instance();
  if (!(settings.generalDBVersion < *version || appUpdated)) return ApplyOutcome::NotNewer;
  std::string failedKey;
  if (!settings.ApplyGeneralData(document, failedKey)) {
    Console::Error("The settings document lacks a usable value for \"" + failedKey +
                   "\"; the settings read so far stay and its version is not stored");
    return ApplyOutcome::Failed;
  }
  settings.generalDBVersion = *version;
  return ApplyOutcome::Applied;
}

}  // namespace zintora
