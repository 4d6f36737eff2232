/*
 * Maps picture names to files in the save folder and guards that mapping. PathOf is the gate: it
 * returns an empty path for a name that fails IsCacheableName, and Has, Read and Remove treat the
 * empty path as nothing to touch. PackagedPath is separate and does no check of its own, so its
 * caller has to check the name.
 */
#include "game/content/ImageCache.h"

#include <cctype>

#include "engine/Files.h"
#include "game/data/SaveManager.h"

namespace zintora {
namespace {

// Only `s` is lowered, so `suffix` must be given in lower case: "A.PNG" matches ".png". The cast
// is needed because std::tolower is undefined for negative char values.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

bool ImageCache::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.' || name.find("..") != std::string_view::npos)
    return false;
  // Explicit ASCII ranges keep the result independent of the locale, and separators such as '/'
  // and '\' fall outside them.
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == '_' || ch == '.' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

bool ImageCache::IsCacheableName(std::string_view name) {
  // The extension keeps pictures from landing on the save records ("game_data.json") and on the
  // temporary files of background writes (".part") that share the folder.
  return IsSafeName(name) &&
         (EndsWithNoCase(name, ".png") || EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".jpeg"));
}

std::string ImageCache::FolderPath() {
  // The save manager names the folder once it runs; before that (tools, tests) it is the same place.
  std::string folder = SaveManager::Instance() ? SaveManager::SaveFolderPath()
                                               : engine::Files::PersistentDataPath() + "/SaveFiles";
  // PathOf appends the name directly, so the separator has to be there exactly once.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ImageCache::PathOf(std::string_view name) {
  if (!IsCacheableName(name)) return {};
  return FolderPath() + std::string(name);
}

bool ImageCache::Has(std::string_view name) {
  const std::string path = PathOf(name);
  return !path.empty() && engine::Files::Get().Exists(path);
}

std::optional<std::string> ImageCache::Read(std::string_view name, std::string& error) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    error = "The picture name " + std::string(name) + " is not a plain picture file name";
    return std::nullopt;
  }
  auto bytes = engine::Files::Get().ReadFile(path);
  // `error` is written only on failure; on success it keeps what the caller had in it.
  if (!bytes) error = "Could not read the cached picture " + std::string(name);
  return bytes;
}

void ImageCache::Remove(std::string_view name) {
  const std::string path = PathOf(name);
  if (!path.empty()) engine::Files::Get().Remove(path);
}

void ImageCache::EnsureFolder() { engine::Files::Get().CreateDirectories(FolderPath()); }

std::string ImageCache::PackagedPath(std::string_view name) {
  std::string stripped(name);
  // Removes the text anywhere, not just at the end: "a.png_b.png" becomes "a_b". The match is
  // case-sensitive, so ".PNG" stays.
  for (size_t at = stripped.find(".png"); at != std::string::npos; at = stripped.find(".png", at))
    stripped.erase(at, 4);
  return "Images/" + stripped;
}

}  // namespace zintora
