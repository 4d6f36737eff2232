// Packaged resources: read-only files under the run's --assets-dir, looked up by name the way
// the content names them ("db", "names", "Images/foo", "flags/FR"): the name as given, then
// with ".json", ".png", ".jpg", ".svg", ".wav", ".ogg" appended.
#pragma once
#include <optional>
#include <set>
#include <string>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::string& assetsDir);
  static const std::string& Root();
  static std::optional<std::string> Load(const std::string& name);
  // The file a name resolves to, if any.
  static std::optional<std::string> Resolve(const std::string& name);

  // Packaged files left on a server instead (a browser's page fetches its larger pictures only
  // when a level shows them): `files` are paths under the assets folder ("Images/foo.png"),
  // found at `baseUrl` followed by the path.
  static void SetRemote(std::string baseUrl, std::set<std::string> files);
  // Where a name that is not in the assets folder is fetched from, if it is one of those files.
  static std::optional<std::string> RemoteUrl(const std::string& name);
};

}  // namespace engine
