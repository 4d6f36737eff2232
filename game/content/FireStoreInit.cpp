/*
 * Runs the start-up loading as a chain of cloud reads in which each answer handler either starts
 * the next stage or reports an outcome. Settings come first, then the current content set, then
 * the extra levels of the chosen country. A settings failure stops the chain here, while a failed
 * content read brings in the offline copy and still goes on to the extra levels. No set pointer is
 * kept across a request: the handlers look the current set up again when the answer arrives.
 */
#include "game/content/FireStoreInit.h"

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/content/DocumentText.h"
#include "game/content/LevelsContent.h"
#include "game/content/LoaderCallbacks.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;

namespace {
// A function-local static is built on first use, so the hooks are ready whichever of SetHooks and
// the readers runs first. Empty hooks mean the LoaderCallbacks defaults.
FireStoreInit::Hooks& CurrentHooks() {
  static FireStoreInit::Hooks hooks;
  return hooks;
}

void Faulted() {
  if (CurrentHooks().firestoreFaulted) CurrentHooks().firestoreFaulted();
  else LoaderCallbacks::FirestoreFaulted();
}

void Canceled() {
  if (CurrentHooks().firestoreCanceled) CurrentHooks().firestoreCanceled();
  else LoaderCallbacks::FirestoreCanceled();
}

void HandleGeneralData(const engine::DocumentResult& result) {
  if (result.faulted) {
    Faulted();
    Console::Error("Reading the settings document failed: " + result.error);
    return;
  }
  if (result.canceled) {
    Canceled();
    Console::Error("Reading the settings document was cancelled: " + result.error);
    return;
  }
  if (!result.exists) {
    Faulted();
    Console::Error("The settings document does not exist; the offline settings are used");
    return;
  }
  auto doc = ParseDocumentText(result.json);
  // ApplySettingsDocument looks members up by name, so an array or a bare value is turned away
  // before it gets there.
  if (!doc || !doc->IsObject()) {
    Faulted();
    Console::Error("The settings document is not a JSON object; the offline settings are used");
    return;
  }
  // Only Failed stops the chain. NotNewer goes on like Applied, because the content set has a
  // version of its own and may be out of date while the settings are current.
  if (FireStoreInit::ApplySettingsDocument(*doc) == FireStoreInit::ApplyOutcome::Failed) {
    Faulted();
    return;
  }
  FireStoreInit::ReadLevelsData();
}

// A content read that did not work: the offline copy takes over, then the extra levels are
// placed as after a success.
void ContentReadFailed(const std::string& why) {
  LoaderCallbacks::FirestoreDataFailed();
  Console::Error(why);
  FireStoreInit::HandleExtraCountries();
}

// Each path out of here passes through HandleExtraCountries, directly or by way of
// ContentReadFailed; a path that skipped it would leave the loading without its completion signal.
void HandleLevelsData(const engine::DocumentResult& result, bool isNew, const std::string& name, int32_t version) {
  if (result.faulted || result.canceled) {
    ContentReadFailed("Reading the content document " + name + (result.faulted ? " failed: " : " was cancelled: ") +
                      result.error);
    return;
  }
  // A document that does not exist is no failed read: the offline copy is not called in and the
  // set keeps its content and version.
  if (!result.exists) {
    Console::Warning("The content document " + name + " does not exist; the content set stays as it was");
    FireStoreInit::HandleExtraCountries();
    return;
  }
  LevelsContent::Document content;
  // This text is reported when parsing fails, since the test below then never reaches ReadDocument
  // to supply a reason.
  std::string error = "the document is not JSON";
  auto doc = ParseDocumentText(result.json);
  if (!doc || !LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Main, content, error)) {
    ContentReadFailed("The content document " + name + " is not usable (" + error + "); the offline content is used");
    return;
  }
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("The content set " + name + " went away while its document was read");
    FireStoreInit::HandleExtraCountries();
    return;
  }
  // BuildSet takes the content by move, so content must not be read after this point.
  if (isNew) LevelsContent::BuildSet(*set, std::move(content));
  else LevelsContent::MergeSet(*set, content);
  set->version = version;  // only now: a broken read leaves the version, so the next start tries again
  Console::Log("The content set " + name + " is at version " + std::to_string(version));
  FireStoreInit::HandleExtraCountries();
}

void Finish() {
  LoaderCallbacks::FinishLoadingFirestoreData();
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) LevelsContent::SortByOrder(set->levelProgresses);
}

void HandleExtraDocument(const engine::DocumentResult& result, const std::string& country,
                         std::optional<int32_t> version) {
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  if (result.faulted || result.canceled) {
    Console::Warning("no country ip");
    LoaderCallbacks::FirestoreDataFailed();
    return;
  }
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("There is no current content set for the extra levels of " + country);
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  // Having no document is normal for a country without extra levels, so the loading completes
  // instead of falling back to the offline content.
  if (!result.exists) {
    LevelsContent::SortByOrder(set->levelProgresses);
    Console::Log("There are no extra levels for " + country);
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  LevelsContent::Document content;
  std::string error = "the document is not JSON";
  auto doc = ParseDocumentText(result.json);
  if (!doc || !LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Extra, content, error)) {
    Console::Error("The extra-levels document " + name + " is not usable (" + error + "); the offline content is used");
    LoaderCallbacks::FirestoreDataFailed();
    return;
  }
  // Levels cannot be placed without a catalogue version to go with them. An empty document needs
  // none and passes on with version 0.
  if (!content.levels.empty() && !version) {
    Console::Error("The catalogue has no usable entry for " + name + "; the offline content is used");
    LoaderCallbacks::FirestoreDataFailed();
    return;
  }
  LevelsContent::LoadExtraLevels(*set, content, country, version.value_or(0));
  Console::Log("The extra levels of " + country + " are loaded");
  LoaderCallbacks::FinishLoadingFirestoreData();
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
  // The hook replaces the whole content stage: nothing after it runs from here, including the
  // extra levels and the completion signal.
  if (CurrentHooks().readLevelsData) {
    CurrentHooks().readLevelsData();
    return;
  }
  auto& data = GameData::Instance();
  const std::string name = DataBaseName(data.currentDataBase);
  const std::optional<int32_t> version = LevelsContent::CatalogueVersion(name);
  if (!version) {
    // Checked before a new set is added, so the offline copy builds the set afresh.
    ContentReadFailed("The catalogue has no usable entry for the content set " + name +
                      "; the offline content is used");
    return;
  }
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  const bool isNew = set == nullptr;
  if (isNew) {
    // The new set is added before the request goes out, because HandleLevelsData finds its target
    // through GetCurrentDataBase. The push may move the other sets in memory, so pointers taken
    // earlier must not be used after it.
    LevelsDataBase fresh;
    fresh.dataBase = static_cast<DataBase>(data.currentDataBase);
    data.levelsDataBase.push_back(std::move(fresh));
  } else if (set->version >= *version) {
    // With the catalogue at 7, a set at 7 or above needs no request and only its extra levels are
    // checked; a set at 6 goes on to be read and merged.
    HandleExtraCountries();
    return;
  }
  auto client = engine::Services::Get().cloud;
  if (!client) {
    ContentReadFailed("Reading the content document " + name + " failed: no cloud document service");
    return;
  }
  // Captures by value what was decided at request time: whether to build or merge, and the
  // catalogue version the set receives once its content is in.
  client->GetDocument(kCollection, name, [isNew, name, v = *version](const engine::DocumentResult& r) {
    HandleLevelsData(r, isNew, name, v);
  });
}

void FireStoreInit::HandleExtraCountries() {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("There is no current content set to place extra levels in");
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  const std::string& country = GameData::Instance().extraCountryCode;
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  // PlaceExtraCountry compares the set with the catalogue and picks the ending: Finish signals at
  // once, Load signals when its answer has been handled, and MissingCatalogue reports a data
  // failure.
  switch (LevelsContent::PlaceExtraCountry(*set, country, LevelsContent::CatalogueVersion(name))) {
    case LevelsContent::ExtraStep::Finish:
      Console::Log("The extra levels of " + country + " are current");
      Finish();
      return;
    case LevelsContent::ExtraStep::Load:
      ExtraCountriesLevelProgress();
      return;
    case LevelsContent::ExtraStep::MissingCatalogue:
      Console::Error("The catalogue has no usable entry for " + name +
                     " while its levels are in play; the offline content is used");
      LoaderCallbacks::FirestoreDataFailed();
      return;
  }
}

void FireStoreInit::ExtraCountriesLevelProgress() {
  const std::string country = GameData::Instance().extraCountryCode;
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  const std::optional<int32_t> version = LevelsContent::CatalogueVersion(name);
  auto client = engine::Services::Get().cloud;
  if (!client) {
    // A missing service is dressed up as a faulted read, so it ends through the same branch as a
    // failed request.
    engine::DocumentResult noService;
    noService.faulted = true;
    noService.error = "no cloud document service";
    HandleExtraDocument(noService, country, version);
    return;
  }
  // Country and version travel with the request, so the answer is handled for the country that was
  // asked about even if GameData has changed since.
  client->GetDocument(kCollection, name, [country, version](const engine::DocumentResult& r) {
    HandleExtraDocument(r, country, version);
  });
}

FireStoreInit::ApplyOutcome FireStoreInit::ApplySettingsDocument(const engine::json::Value& document) {
  const auto* versionNode = engine::json::Member(document, "generalDBVersion");
  // A missing member and a value that does not convert both end up as no version.
  const auto version = versionNode ? FireStoreData::DocumentInt32(*versionNode) : std::nullopt;
  if (!version) {
    Console::Error("The settings document has no usable generalDBVersion; nothing of it is applied");
    return ApplyOutcome::Failed;
  }
  const bool appUpdated = Utilities::IsNeedsToUpdateVersion();
  auto& settings = FireStoreData::Instance();
  // With 4 stored, a document at 5 is applied. With 5 stored it is NotNewer, unless the app was
  // updated, which applies it again.
  if (!(settings.generalDBVersion < *version || appUpdated)) return ApplyOutcome::NotNewer;
  std::string failedKey;
  // A failure part of the way leaves earlier settings changed, but the stored version stays at its
  // old value, so the same document still counts as newer on the next read.
  if (!settings.ApplyGeneralData(document, failedKey)) {
    Console::Error("The settings document lacks a usable value for \"" + failedKey +
                   "\"; the settings read so far stay and its version is not stored");
    return ApplyOutcome::Failed;
  }
  settings.generalDBVersion = *version;
  return ApplyOutcome::Applied;
}

}  // namespace zintora
