/*
 * Parses the packaged JSON and takes it through three steps in order: the settings, the current
 * set's content and the extra countries. The parsed document lives on OfflineMode's stack and the
 * steps borrow references into it, so nothing may hold on to them after the call. A step that
 * finds its part unusable reports it and lets the next one run, and both ways through OfflineMode
 * end in the extra-country step.
 */
#include "game/content/OfflineData.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "game/content/DocumentText.h"
#include "game/content/ExtraCountries.h"
#include "game/content/FireStoreInit.h"
#include "game/content/LevelsContent.h"
#include "game/content/LoaderCallbacks.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;

namespace {

// The country's document from the copy's "General" map, read at once.
ExtraCountries::Source OfflineSource(const engine::json::Value& general) {
  ExtraCountries::Source source;
  source.from = " from the offline copy";
  // The map is captured by reference and the answer is given inside the call, so the source must
  // not outlive the map. An absent document is answered with a null pointer.
  source.read = [&general](const std::string& name, const std::function<void(const ExtraCountries::Answer&)>& done) {
    done({.document = general.IsObject() ? engine::json::Member(general, name) : nullptr});
  };
  return source;
}

// The content document of the set, read whole; none (with a console error) when unusable.
std::optional<LevelsContent::Document> ReadContent(const engine::json::Value& general, const std::string& name) {
  const engine::json::Value* d = engine::json::Member(general, name);
  // The reason logged when the name is not in the map. A document that is present but unreadable
  // passes through ReadDocument, which receives this string for its own reason.
  std::string error = "it is missing";
  LevelsContent::Document content;
  if (d && LevelsContent::ReadDocument(*d, LevelsContent::Kind::Main, content, error)) return content;
  Console::Error("The offline content document " + name + " is not usable (" + error +
                 "); the content set stays as it was");
  return std::nullopt;
}

void LoadContent(const engine::json::Value& general, const std::string& dataBaseStr) {
  auto& data = GameData::Instance();
  const std::string setName = DataBaseName(data.currentDataBase);
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  // Without a set one is appended first and filled afterwards. If its document proves unusable,
  // the empty set stays in the list with its version not raised.
  if (!set) {
    LevelsDataBase fresh;
    fresh.dataBase = static_cast<DataBase>(data.currentDataBase);
    data.levelsDataBase.push_back(std::move(fresh));
    // Taken after push_back, which may move the elements. Another push_back would make this
    // pointer invalid.
    set = &data.levelsDataBase.back();
    const auto version = LevelsContent::CatalogueVersion(setName);
    auto content = ReadContent(general, dataBaseStr);
    if (!content) return;
    LevelsContent::BuildSet(*set, std::move(*content));
    // The content is kept even without a catalogue version. As the set stays at version 0, a later
    // load with a usable version above 0 takes the merge path below.
    if (!version) {
      Console::Error("The catalogue has no usable entry for the content set " + setName +
                     "; the set is built from the offline copy and keeps version 0");
      return;
    }
    set->version = *version;
    Console::Log("The content set " + setName + " is built from the offline copy at version " +
                 std::to_string(*version));
    return;
  }
  const auto version = LevelsContent::CatalogueVersion(setName);
  if (!version) {
    Console::Error("The catalogue has no usable entry for the content set " + setName +
                   "; the set is left as it was");
    return;
  }
  // Compared before the document is read, so an up-to-date set costs no reading. With the
  // catalogue at 5, a set at 5 is left alone and a set at 4 is merged and raised to 5.
  if (set->version >= *version) return;
  const auto content = ReadContent(general, dataBaseStr);
  if (!content) return;
  LevelsContent::MergeSet(*set, *content);
  // Raised only after the merge. A failed read returns earlier with the old version, so the next
  // load tries again.
  set->version = *version;
  Console::Log("The content set " + setName + " is merged from the offline copy to version " +
               std::to_string(*version));
}

}  // namespace

void OfflineData::OfflineMode(const std::string& dataBaseStr) {
  // Stands in for the map when the copy is unusable, so that the extra-country step can still run
  // and bring the loading to its end.
  const engine::json::Value emptyGeneral(rapidjson::kObjectType);
  const auto text = engine::Resources::Load(kResource);
  std::optional<engine::json::Document> db;
  if (text) db = ParseDocumentText(*text);
  const engine::json::Value* general = db && db->IsObject() ? engine::json::Member(*db, "General") : nullptr;
  if (!general || !general->IsObject()) {
    Console::Error(std::string("The offline copy \"") + kResource +
                   "\" is missing or has no \"General\" map; only the content already held is used");
    HandleExtraCountries(emptyGeneral);
    return;
  }

  const engine::json::Value* settings = engine::json::Member(*general, FireStoreInit::kSettingsDocument);
  if (settings && settings->IsObject()) FireStoreInit::ApplySettingsDocument(*settings);
  else Console::Error("The offline copy has no settings document; the settings held stay");

  LoadContent(*general, dataBaseStr);
  HandleExtraCountries(*general);
}

void OfflineData::HandleExtraCountries(const engine::json::Value& general) {
  ExtraCountries::Place(OfflineSource(general));
}

void OfflineData::ExtraCountriesLevelProgress(const engine::json::Value& general) {
  ExtraCountries::Load(OfflineSource(general));
}

}  // namespace zintora
