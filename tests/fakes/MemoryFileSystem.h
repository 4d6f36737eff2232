// Files in memory, for harnesses that start the game thousands of times (tests, fuzz targets):
// no disk, same calls.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"

namespace zintora::testing {

// Paths are plain map keys compared character by character, with no normalising: "a/b" and "a//b"
// are two files. Folders are mere marks, and a file can be written without one.
class MemoryFileSystem final : public engine::IFileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, bool> folders;

  std::optional<std::string> ReadFile(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteFile(const std::string& path, const std::string& bytes, bool) override {
    files[path] = bytes;
    return true;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    // The content is taken out and the old entry erased before the new one is stored, so renaming
    // a file to its own name keeps it. An existing target is overwritten.
    std::string bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return true;
  }
  bool Remove(const std::string& path) override { return files.erase(path) > 0; }
  bool Exists(const std::string& path) override { return files.count(path) || folders.count(path); }
  bool CreateDirectories(const std::string& path) override {
    folders[path] = true;
    return true;
  }
  bool SyncDirectory(const std::string&) override { return true; }
  std::vector<std::string> ListFiles(const std::string& folder) override {
    std::vector<std::string> names;
    // Lists direct children only: for "a", "a/b.txt" gives "b.txt" while "a/c/d.txt" is left out.
    // Pass the folder without a trailing slash. Names come out sorted because the map is.
    for (const auto& [path, bytes] : files)
      if (path.rfind(folder + "/", 0) == 0 && path.find('/', folder.size() + 1) == std::string::npos)
        names.push_back(path.substr(folder.size() + 1));
    return names;
  }
  std::optional<int64_t> FileSize(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return static_cast<int64_t>(it->second.size());
  }
};

}  // namespace zintora::testing
