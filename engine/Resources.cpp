/*
 * Maps content names to files under the assets root, or to URLs for files registered as remote.
 * Resolve and RemoteUrl share the name check and the extension order; Load reads what Resolve
 * finds and never fetches. The root and the remote list live in one process-wide state, and its
 * mutex is held while they are read or replaced.
 */
#include "engine/Resources.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "engine/Files.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::string root = "assets";
  std::string remoteBase;
  std::set<std::string> remote;
};
State& TheState() {
  static State state;
  return state;
}

// Names come from content documents that arrive over the network: a name may only point inside
// the assets folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Only a whole ".." part is refused: "a/../b" fails, while "a..b" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// Order is priority: the empty entry tries the name as given, so a file "db" wins over "db.json".
constexpr const char* kExtensions[] = {"", ".json", ".png", ".jpg", ".svg", ".wav", ".ogg"};

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // A folder does not count, so a folder "Images" cannot hide "Images.json".
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void Resources::SetRoot(const std::string& assetsDir) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.root = assetsDir;
}

const std::string& Resources::Root() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.root;
}

std::optional<std::string> Resources::Resolve(const std::string& name) {
  if (!SafeName(name)) return std::nullopt;
  // Copied out so the file checks below run without holding the lock.
  std::string root;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    root = s.root;
  }
  const std::string base = Files::Join(root, name);
  for (const char* ext : kExtensions) {
    std::string path = base + ext;
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

void Resources::SetRemote(std::string baseUrl, std::set<std::string> files) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.remoteBase = std::move(baseUrl);
  s.remote = std::move(files);
}

std::optional<std::string> Resources::RemoteUrl(const std::string& name) {
  if (!SafeName(name)) return std::nullopt;
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  for (const char* ext : kExtensions) {
    std::string file = name + ext;
    // Nothing is put between base and path, so the base must bring its own trailing slash.
    // "Images/foo" matches a listed "Images/foo.png" and returns the base plus that full path.
    if (s.remote.count(file)) return s.remoteBase + file;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::Load(const std::string& name) {
  auto path = Resolve(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read error gives no result rather than partial bytes; an empty file still gives an empty
  // string.
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace engine
