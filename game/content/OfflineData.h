// The packaged copy of the cloud collection "General" (resource "db": {"General": {document
// name: document}}), used whenever the cloud cannot be: the settings under the same version
// rule as the cloud's, the current set's content built or merged by the same rules, then the
// chosen country's extra levels, and the completion signal. Runs synchronously on the main
// thread; the copy is parsed at each call and nothing of it is kept.
//
// The copy ships with the app and is expected to be complete. When a part of it is missing or
// unusable that part is skipped with a console error (the set keeps what it had, its version
// is not raised) and the loading still ends with the completion signal.
#pragma once
#include <string>

#include "engine/Json.h"

namespace zintora {

class OfflineData {
 public:
  static constexpr const char* kResource = "db";

  // `dataBaseStr`: the document name of the current set (DataBaseName of currentDataBase).
  static void OfflineMode(const std::string& dataBaseStr);
  // The extra-country step over the copy's "General" map; ends with the completion signal.
  static void HandleExtraCountries(const engine::json::Value& general);
  static void ExtraCountriesLevelProgress(const engine::json::Value& general);
};

}  // namespace zintora
