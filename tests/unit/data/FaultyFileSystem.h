// A file system over the real one that can fail one chosen step of a write sequence, or lose
// power at a chosen step. Power loss follows what a disk keeps: bytes written without a flush
// are torn (the file is left empty), and a rename whose folder was not flushed is undone.
// Steps are the changing operations: WriteFile, Rename, Remove, SyncDirectory, CreateDirectories.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"

namespace zintora::testing {

class FaultyFileSystem final : public engine::IFileSystem {
 public:
  int failAt = -1;       // this step fails (does nothing, returns false); the later ones work
  bool failedWriteLeavesPart = false;  // a failing write leaves half its bytes, as a full disk does
  int powerLossAt = -1;  // from this step on nothing reaches the disk; call PowerLoss() after
  int steps = 0;         // changing steps seen so far
  std::vector<std::string> log;  // "write <path>", "rename <from> -> <to>", ...

  std::optional<std::string> ReadFile(const std::string& path) override { return real_->ReadFile(path); }
  bool Exists(const std::string& path) override { return real_->Exists(path); }
  std::vector<std::string> ListFiles(const std::string& folder) override { return real_->ListFiles(folder); }
  std::optional<int64_t> FileSize(const std::string& path) override { return real_->FileSize(path); }

  bool WriteFile(const std::string& path, const std::string& bytes, bool durable) override {
    if (!Step("write " + path + (durable ? " (flushed)" : ""))) {
      if (failedWriteLeavesPart && steps - 1 == failAt) real_->WriteFile(path, bytes.substr(0, bytes.size() / 2), false);
      return false;
    }
    if (!durable) torn_.push_back(path);
    else std::erase(torn_, path);
    return real_->WriteFile(path, bytes, durable);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (!Step("rename " + from + " -> " + to)) return false;
    renames_.push_back({from, to, real_->ReadFile(to), real_->ReadFile(from)});
    // Unflushed bytes stay unflushed under their new name.
    std::erase(torn_, to);
    for (auto& path : torn_)
      if (path == from) path = to;
    return real_->Rename(from, to);
  }
  bool Remove(const std::string& path) override {
    if (!Step("remove " + path)) return false;
    return real_->Remove(path);
  }
  bool CreateDirectories(const std::string& path) override {
    if (!Step("mkdir " + path)) return false;
    return real_->CreateDirectories(path);
  }
  bool SyncDirectory(const std::string& path) override {
    if (!Step("sync " + path)) return false;
    std::erase_if(renames_, [&](const Pending& r) {
      return std::filesystem::path(r.to).parent_path() == std::filesystem::path(path);
    });
    return real_->SyncDirectory(path);
  }

  // What the disk holds after the power came back.
  void PowerLoss() {
    for (auto it = renames_.rbegin(); it != renames_.rend(); ++it) {
      if (it->previousTo) real_->WriteFile(it->to, *it->previousTo, false);
      else real_->Remove(it->to);
      if (it->moved) real_->WriteFile(it->from, *it->moved, false);
    }
    for (const auto& path : torn_)
      if (real_->Exists(path)) real_->WriteFile(path, "", false);
    renames_.clear();
    torn_.clear();
  }

 private:
  struct Pending {
    std::string from, to;
    std::optional<std::string> previousTo, moved;
  };
  bool Step(const std::string& what) {
    const int n = steps++;
    if (powerLossAt >= 0 && n >= powerLossAt) return false;
    log.push_back(what);
    return n != failAt;
  }
  std::shared_ptr<engine::IFileSystem> real_ = engine::MakeRealFileSystem();
  std::vector<std::string> torn_;
  std::vector<Pending> renames_;
};

}  // namespace zintora::testing
