#include "server/Seed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "server/Documents.h"

namespace server {

SeedResult SeedContent(Store& store, const std::string& contentDir) {
  namespace fs = std::filesystem;
  SeedResult result;
  fs::path folder = fs::path(contentDir) / std::string(kGeneral);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    result.error = "no folder " + folder.string();
    return result;
  }

  struct Entry {
    std::string name;
    std::string json;
  };
  std::vector<Entry> entries;
  for (const auto& file : fs::directory_iterator(folder, ec)) {
    if (!file.is_regular_file() || file.path().extension() != ".json") continue;
    std::string name = file.path().stem().string();
    if (!ValidName(name)) {
      result.error = file.path().string() + ": the file name is not an acceptable document name";
      return result;
    }
    std::ifstream in(file.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto doc = ParseObject(text, error);
    if (!doc) {
      result.error = file.path().string() + ": " + error;
      return result;
    }
    entries.push_back({name, engine::json::Stringify(*doc)});
  }
  if (ec) {
    result.error = "cannot list " + folder.string() + ": " + ec.message();
    return result;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  for (const auto& e : entries) {
    if (auto stored = store.Get(kGeneral, e.name); stored && stored->json == e.json) {
      ++result.unchanged;
      continue;
    }
    store.Put(kGeneral, e.name, e.json, Expect::Anything());
    ++result.written;
  }
  result.ok = true;
  return result;
}

}  // namespace server
