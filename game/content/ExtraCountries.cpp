/*
 * Carries out the step LevelsContent chooses for the extra country: finish, read the document, or
 * deal with a missing catalogue entry. Place makes the choice, Load starts the read through the
 * source, and Loaded checks the answer and puts the levels into the set. The paths end in a
 * LoaderCallbacks call, either the completion signal or FirestoreDataFailed, and a new path needs
 * one as well, or the loading would not end.
 */
#include "game/content/ExtraCountries.h"

#include "engine/Console.h"
#include "game/content/LevelsContent.h"
#include "game/content/LoaderCallbacks.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

namespace zintora {

using engine::Console;

namespace {

void Finish() {
  LoaderCallbacks::FinishLoadingFirestoreData();
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) LevelsContent::SortByOrder(set->levelProgresses.EditAll());
}

// A failure of the source: the cloud hands over to the packaged copy; the copy keeps the set.
void Failed(const ExtraCountries::Source& source, const std::string& why) {
  // With a fallback, nothing is sorted or finished here, as the packaged copy takes over the
  // loading. Otherwise this is the end of the road, so the levels are put in order and the
  // completion is signalled.
  if (source.failureFallsBack) {
    Console::Error(why + "; the offline content is used");
    LoaderCallbacks::FirestoreDataFailed();
    return;
  }
  Console::Error(why + "; the set stays as it was");
  if (LevelsDataBase* set = Utilities::GetCurrentDataBase()) LevelsContent::SortByOrder(set->levelProgresses.EditAll());
  LoaderCallbacks::FinishLoadingFirestoreData();
}

void Loaded(const ExtraCountries::Source& source, const std::string& country, std::optional<int32_t> version,
            const ExtraCountries::Answer& answer) {
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  if (answer.failed) {
    Console::Warning("no country ip");
    LoaderCallbacks::FirestoreDataFailed();
    return;
  }
  // Looked up afresh, because the answer may come well after the read was started and the set may
  // have changed or gone since.
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("There is no current content set for the extra levels of " + country);
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  // Having no document is a normal outcome for a country without extra levels and ends the loading
  // as a success. A document that is not JSON also has a null pointer, so notJson is tested to
  // send it on to the failure below.
  if (!answer.document && !answer.notJson) {
    LevelsContent::SortByOrder(set->levelProgresses.EditAll());
    Console::Log("There are no extra levels for " + country + source.from);
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  LevelsContent::Document content;
  // Preset for the null document: the condition below then stops before ReadDocument, which would
  // otherwise supply the reason.
  std::string error = "the document is not JSON";
  if (!answer.document || !LevelsContent::ReadDocument(*answer.document, LevelsContent::Kind::Extra, content, error)) {
    Failed(source, "The extra-levels document " + name + source.from + " is not usable (" + error + ")");
    return;
  }
  // A version is needed only when there are levels to load. An empty document passes without a
  // catalogue entry, and that is the only case in which value_or(0) below yields its 0.
  if (!content.levels.empty() && !version) {
    Failed(source, "The catalogue has no usable entry for " + name);
    return;
  }
  LevelsContent::LoadExtraLevels(*set, content, country, version.value_or(0));
  Console::Log("The extra levels of " + country + " are loaded" + source.from);
  LoaderCallbacks::FinishLoadingFirestoreData();
}

}  // namespace

void ExtraCountries::Place(const Source& source) {
  LevelsDataBase* set = Utilities::GetCurrentDataBase();
  if (!set) {
    Console::Error("There is no current content set to place extra levels in");
    LoaderCallbacks::FinishLoadingFirestoreData();
    return;
  }
  const std::string& country = GameData::Instance().extraCountryCode;
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  switch (LevelsContent::PlaceExtraCountry(*set, country, LevelsContent::CatalogueVersion(name))) {
    case LevelsContent::ExtraStep::Finish:
      Console::Log("The extra levels of " + country + " are current");
      Finish();
      return;
    case LevelsContent::ExtraStep::Load:
      Load(source);
      return;
    case LevelsContent::ExtraStep::MissingCatalogue:
      if (source.failureFallsBack) {
        Failed(source, "The catalogue has no usable entry for " + name + " while its levels are in play");
      } else {
        Console::Error("The catalogue has no usable entry for " + name +
                       " while its levels are in play; they stay as they are");
        Finish();
      }
      return;
  }
}

void ExtraCountries::Load(const Source& source) {
  // A copy, since the answer may arrive after the player's record has changed. The levels are then
  // still loaded under the country whose document was read.
  const std::string country = GameData::Instance().extraCountryCode;
  const std::string name = std::string(LevelsContent::kExtraPrefix) + country;
  const std::optional<int32_t> version = LevelsContent::CatalogueVersion(name);
  // The callback holds its own copy of the source, because callers may pass a temporary that is
  // gone before the answer comes.
  source.read(name, [source, country, version](const Answer& answer) { Loaded(source, country, version, answer); });
}

}  // namespace zintora
