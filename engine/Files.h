// Files and folders: the persistent data folder and the internal files folder (both under the
// run's --data-dir), and the file operations the save manager and caches need. Behind an
// interface so tests can inject faults at any step of a write sequence.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Writes the whole file (creating or truncating it). With `durable`, the bytes are flushed to
  // the disk (fsync) before it returns true.
  virtual bool WriteFile(const std::string& path, const std::string& bytes, bool durable) = 0;
  // Atomically replaces `to` with `from` (rename); false when it could not.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;  // false when missing or not removed
  virtual bool Exists(const std::string& path) = 0;
  virtual bool CreateDirectories(const std::string& path) = 0;
  // Flushes a folder's entries (after a rename) so they survive a power loss.
  virtual bool SyncDirectory(const std::string& path) = 0;
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;  // names only
  virtual std::optional<int64_t> FileSize(const std::string& path) = 0;
};

class Files {
 public:
  static IFileSystem& Get();
  static void Set(std::shared_ptr<IFileSystem> fs);  // nullptr restores the real one

  // Folders of the run (set by the app from --data-dir, created on first use).
  static void SetDataDir(const std::string& dataDir);
  static const std::string& PersistentDataPath();  // <data-dir>/persistent
  static const std::string& InternalFilesPath();   // <data-dir>/internal
  static std::string Join(const std::string& a, const std::string& b);

  // Writes in the background; `done` (optional) runs on the main thread with the result. The
  // bytes go to "<path>.part" and are renamed over `path`, so the file appears whole or not at all.
  static void WriteAsync(const std::string& path, std::string bytes,
                         std::function<void(bool)> done = nullptr);
  // Waits until every background write has finished (quit, tests).
  static void FlushAsyncWrites();
};

// The real POSIX file system.
std::shared_ptr<IFileSystem> MakeRealFileSystem();

}  // namespace engine
