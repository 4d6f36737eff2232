// Packaged resources: read-only files under the run's --assets-dir, looked up by name the way
// the content names them ("db", "names", "Images/foo", "flags/FR"): the name as given, then
// with ".json", ".png", ".jpg", ".svg", ".wav", ".ogg" appended.
#pragma once
#include <optional>
#include <string>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::string& assetsDir);
  static const std::string& Root();
  static std::optional<std::string> Load(const std::string& name);
  // The file a name resolves to, if any.
  static std::optional<std::string> Resolve(const std::string& name);
};

}  // namespace engine
