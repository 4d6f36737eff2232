/*
 * Runs the cloud loading as a chain in which each answer starts the next step: settings, content
 * of the current set, extra country. A settings failure stops the chain and goes to a hook or to
 * LoaderCallbacks, whereas a content failure is reported and the chain still goes on to the extra
 * levels. The hooks belong to the session, and document requests are wrapped by ForThisSession so
 * that late answers are dropped. Versions are stored after the data they describe, so an
 * interrupted load does not pass for a finished one.
 */
#include "game/content/FireStoreInit.h"

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/content/DocumentText.h"
#include "game/content/ExtraCountries.h"
#include "game/content/LevelsContent.h"
#include "game/content/LoaderCallbacks.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;

namespace {
// Document answers come back on the main thread's queue; one for an earlier session of this
// process would drive the new run's loading before its screens exist.
engine::DocumentCallback ForThisSession(std::function<void(const engine::DocumentResult&)> handle) {
  // The serial is taken when the request is made and compared when the answer comes. A late answer
  // runs nothing at all, not even the failure path.
  return [serial = Session().serial, handle = std::move(handle)](const engine::DocumentResult& r) {
    if (Session().serial == serial) handle(r);
  };
}

FireStoreInit::Hooks& CurrentHooks() { return Session().Part<FireStoreInit::Hooks>(); }

// A hook replaces the LoaderCallbacks call and does not add to it, so the start-up hears of a
// failure once. Canceled works the same way.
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
  if (!doc || !doc->IsObject()) {
    Faulted();
    Console::Error("The settings document is not a JSON object; the offline settings are used");
    return;
  }
  // Only Failed stops the chain, and ApplySettingsDocument has already logged the reason. NotNewer
  // goes on as Applied does, because the content set has a version test of its own.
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

// `isNew`, `name` and `version` were fixed when the request was made, so the answer is handled as
// what was asked for, even if the catalogue has changed since.
void HandleLevelsData(const engine::DocumentResult& result, bool isNew, const std::string& name, int32_t version) {
  if (result.faulted || result.canceled) {
    ContentReadFailed("Reading the content document " + name + (result.faulted ? " failed: " : " was cancelled: ") +
                      result.error);
    return;
  }
  // Unlike a failed read, an absent document does not bring in the offline copy. The set's version
  // is left alone as well.
  if (!result.exists) {
    Console::Warning("The content document " + name + " does not exist; the content set stays as it was");
    FireStoreInit::HandleExtraCountries();
    return;
  }
  LevelsContent::Document content;
  // Stands when parsing fails, because ReadDocument is then not called and cannot give a reason of
  // its own.
  std::string error = "the document is not JSON";
  auto doc = ParseDocumentText(result.json);
  if (!doc || !LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Main, content, error)) {
    ContentReadFailed("The content document " + name + " is not usable (" + error + "); the offline content is used");
    return;
  }
  // Fetched again instead of being carried over from ReadLevelsData: a pointer from before the
  // request may no longer be valid if sets were added or removed meanwhile.
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("The content set " + name + " went away while its document was read");
    FireStoreInit::HandleExtraCountries();
    return;
  }
  // A new set is built from the document and may take its contents over, while an existing one is
  // merged and only reads them.
  if (isNew) LevelsContent::BuildSet(*set, std::move(content));
  else LevelsContent::MergeSet(*set, content);
  set->version = version;  // only now: a broken read leaves the version, so the next start tries again
  Console::Log("The content set " + name + " is at version " + std::to_string(version));
  FireStoreInit::HandleExtraCountries();
}


// The country's document from the cloud; a failed read hands the loading to the packaged copy.
ExtraCountries::Source CloudSource() {
  ExtraCountries::Source source;
  source.failureFallsBack = true;
  source.read = [](const std::string& name, const std::function<void(const ExtraCountries::Answer&)>& done) {
    auto client = engine::Services::Get().cloud;
    if (!client) {
      Console::Error("Reading the extra-levels document " + name + " failed: no cloud document service");
      // Even without a client `done` must be called, since the loading goes on only from there.
      // The failed answer leads to the packaged copy.
      done({.failed = true});
      return;
    }
    client->GetDocument(FireStoreInit::kCollection, name, ForThisSession([done](const engine::DocumentResult& r) {
      ExtraCountries::Answer answer;
      answer.failed = r.faulted || r.canceled;
      // Declared outside the block because answer.document points into it. It has to live until
      // `done` returns, and `done` must not keep the pointer.
      std::optional<engine::json::Document> doc;
      if (!answer.failed && r.exists) {
        doc = ParseDocumentText(r.json);
        answer.document = doc ? &*doc : nullptr;
        // Set only when there was a text that did not parse. A document that does not exist leaves
        // both fields at their defaults, which tells the two cases apart.
        answer.notJson = !doc;
      }
      done(answer);
    }));
  };
  return source;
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
  client->GetDocument(kCollection, kSettingsDocument,
                     ForThisSession([](const engine::DocumentResult& r) { HandleGeneralData(r); }));
}

void FireStoreInit::ReadLevelsData() {
  // The hook takes the place of the whole content step, including the extra levels, so the
  // completion signal is then not sent from here.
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
    LevelsDataBase fresh;
    fresh.dataBase = static_cast<DataBase>(data.currentDataBase);
    // The empty set is added before the request, so that HandleLevelsData has a set to fill when
    // the answer comes.
    data.levelsDataBase.push_back(std::move(fresh));
  } else if (set->version >= *version) {
    // A set at version 5 with a catalogue at 5 needs no read and goes straight to the extra
    // levels; a catalogue at 6 leads to the request below. A set that was just added skips this
    // comparison.
    HandleExtraCountries();
    return;
  }
  auto client = engine::Services::Get().cloud;
  if (!client) {
    ContentReadFailed("Reading the content document " + name + " failed: no cloud document service");
    return;
  }
  // The version is captured as a plain number, because the optional it comes from is local to this
  // call.
  client->GetDocument(kCollection, name, ForThisSession([isNew, name, v = *version](const engine::DocumentResult& r) {
    HandleLevelsData(r, isNew, name, v);
  }));
}

void FireStoreInit::HandleExtraCountries() { ExtraCountries::Place(CloudSource()); }

// Goes straight to the read, without the placing step that might find the country's levels already
// current.
void FireStoreInit::ExtraCountriesLevelProgress() { ExtraCountries::Load(CloudSource()); }

FireStoreInit::ApplyOutcome FireStoreInit::ApplySettingsDocument(const engine::json::Value& document) {
  const auto* versionNode = engine::json::Member(document, "generalDBVersion");
  const auto version = versionNode ? FireStoreData::DocumentInt32(*versionNode) : std::nullopt;
  if (!version) {
    Console::Error("The settings document has no usable generalDBVersion; nothing of it is applied");
    return ApplyOutcome::Failed;
  }
  const bool appUpdated = Utilities::IsNeedsToUpdateVersion();
  auto& settings = FireStoreData::Instance();
  // With 7 stored, a document at 7 is skipped, but after an app update it is applied all the same.
  // An update also lets an older document through, so a document at 6 would then bring the stored
  // version down to 6.
  if (!(settings.generalDBVersion < *version || appUpdated)) return ApplyOutcome::NotNewer;
  std::string failedKey;
  if (!settings.ApplyGeneralData(document, failedKey)) {
    Console::Error("The settings document lacks a usable value for \"" + failedKey +
                   "\"; the settings read so far stay and its version is not stored");
    return ApplyOutcome::Failed;
  }
  // Reached only when every setting was taken. After a failure partway the old number stays, so a
  // document that was newer still counts as newer on the next try.
  settings.generalDBVersion = *version;
  return ApplyOutcome::Applied;
}

}  // namespace zintora
