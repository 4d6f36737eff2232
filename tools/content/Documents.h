// The cloud documents of the collection "General" built from the catalogue: the settings
// document "generalData", the content document "data_worldwide" and one "extra_XX" per
// country, for either edition (the packaged copy or the newer server edition).
#pragma once
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/content/Catalogue.h"

namespace content {

struct DocumentOptions {
  bool serverEdition = false;
  std::string serverUrl;   // replaces "{server}" in the settings
  std::string countryKey;  // replaces "{countryKey}"
};

// (document name, document) in a fixed order: generalData, data_worldwide, extra_XX...
using NamedDocuments = std::vector<std::pair<std::string, rapidjson::Document>>;

// Fails (returns false, error set) when the catalogue's settings lack a key the readers need.
bool BuildDocuments(const Catalogue& catalogue, const DocumentOptions& options, NamedDocuments& out,
                    std::string& error);

// The "db" resource: {"General": {name: document, ...}}.
rapidjson::Document BuildOfflineCopy(NamedDocuments& documents);

// Pretty JSON text with a final newline; identical input gives identical bytes.
std::string ToJsonText(const rapidjson::Value& value);

}  // namespace content
