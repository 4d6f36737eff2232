/*
 * Carries out file operations on a replaceable file system, keeps the run's two data folders, and
 * writes whole files in the background. The installed file system and the folder paths sit in one
 * process-wide state behind a mutex. A background write takes the file system in force when it is
 * requested, goes through the queue to a temporary file and a rename, and posts its result to the
 * main thread. Changing the file system or the data folder makes the next folder request create
 * its folder again.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Console.h"
#include "engine/MainThread.h"
#include "engine/WorkQueue.h"

namespace engine {
namespace {

// ---- The real file system ----

class PosixFileSystem final : public IFileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    // Read straight into a string of the file's size: a large save is not copied as it grows.
    struct stat st;
    // Pipes, devices and files that report size 0 skip this and are read in chunks below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      bytes.resize(static_cast<size_t>(st.st_size));
      size_t got = 0;
      while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
          if (errno == EINTR) continue;
          ::close(fd);
          return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
      }
      // Drops the zero bytes that resize put in place of data that never came: with a size of 100
      // and 60 bytes read, 60 remain.
      bytes.resize(got);
      if (got < static_cast<size_t>(st.st_size)) {
        ::close(fd);
        return bytes;  // the file shrank while it was read
      }
    }
    // Also runs after a full read by size, to pick up bytes appended since fstat; usually the
    // first read returns 0 and ends it.
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
  }

  // Truncates the file first, so a failure midway leaves it cut short under its name. Callers that
  // must keep the old content write to another name and rename, as WriteWhole does.
  bool WriteFile(const std::string& path, const std::string& bytes, bool durable) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return false;
      }
      // write may take only part: if 4 of 10 bytes went out, the next round sends the other 6.
      p += n;
      left -= static_cast<size_t>(n);
    }
    bool ok = true;
    if (durable && ::fsync(fd) != 0) ok = false;
    // close() reports delayed write errors on some file systems; a failed close is a failed write.
    if (::close(fd) != 0) ok = false;
    return ok;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  bool Remove(const std::string& path) override { return ::remove(path.c_str()) == 0; }

  bool Exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool CreateDirectories(const std::string& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return std::filesystem::is_directory(path, ec);
  }

  bool SyncDirectory(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }

  std::vector<std::string> ListFiles(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      // Has its own error code, so an entry whose type cannot be read is skipped without ending
      // the listing.
      std::error_code typeEc;
      if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting gives callers the same order on every run.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::optional<int64_t> FileSize(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<int64_t>(st.st_size);
  }
};

// ---- The run's file system and folders ----

struct State {
  std::mutex mutex;
  std::shared_ptr<IFileSystem> fs = MakeRealFileSystem();
  std::string dataDir = "data";
  std::string persistent, internal;
  bool persistentMade = false, internalMade = false;
};
State& TheState() {
  // Never destroyed: the background writer may still use it while statics go away.
  static State* state = new State;
  return *state;
}

// Hands out shared ownership, so the file system outlives a Files::Set made while the caller still
// uses it.
std::shared_ptr<IFileSystem> CurrentFs() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.fs;
}

// Serves both folders through member pointers. The path is rebuilt when the data folder has
// changed: "data" and "internal" give "data/internal". The result refers to the string in the
// state, which a later call may rewrite after SetDataDir.
const std::string& Folder(std::string State::*path, bool State::*made, const char* leaf) {
  State& s = TheState();
  std::shared_ptr<IFileSystem> fs;
  {
    std::lock_guard lock(s.mutex);
    if (s.*path != Files::Join(s.dataDir, leaf)) {
      s.*path = Files::Join(s.dataDir, leaf);
      s.*made = false;
    }
    if (s.*made) return s.*path;
    // Set before the attempt, so a failure is reported once and not tried again until Set or
    // SetDataDir clears the flag.
    s.*made = true;
    fs = s.fs;
  }
  if (!fs->CreateDirectories(s.*path))
    Console::Error(std::string("Could not create the ") + leaf + " folder in the data folder.");
  return s.*path;
}

// ---- Background writes ----

struct WriteJob {
  std::shared_ptr<IFileSystem> fs;
  std::string path, bytes;
  std::function<void(bool)> done;
};

// The file appears whole or not at all: a reader (or the next run after a kill) never sees a
// half-written file under its real name.
bool WriteWhole(const WriteJob& job) {
  // Lies in the same folder as the target, since rename cannot cross file systems.
  const std::string temp = job.path + ".part";
  // Not durable: the rename protects against a killed process, but nothing here forces the bytes
  // to disk before a power loss.
  if (!job.fs->WriteFile(temp, job.bytes, false)) {
    job.fs->Remove(temp);
    return false;
  }
  if (!job.fs->Rename(temp, job.path)) {
    job.fs->Remove(temp);
    return false;
  }
  return true;
}

using AsyncWriter = WorkQueue<WriteJob>;

AsyncWriter& Writer() {
  static AsyncWriter writer([](WriteJob& job) {
    const bool ok = WriteWhole(job);
    // The callback is moved out of the job and runs later with the result, so it must not rely on
    // the job still existing.
    if (job.done) MainThread::Post([done = std::move(job.done), ok] { done(ok); });
  });
  return writer;
}

}  // namespace

std::shared_ptr<IFileSystem> MakeRealFileSystem() { return std::make_shared<PosixFileSystem>(); }

// The reference carries no ownership: do not keep it across a Set, which may release the file
// system behind it.
IFileSystem& Files::Get() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return *s.fs;
}

void Files::Set(std::shared_ptr<IFileSystem> fs) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.fs = fs ? std::move(fs) : MakeRealFileSystem();
  // A new file system has not seen the folders yet.
  s.persistentMade = s.internalMade = false;
}

void Files::SetDataDir(const std::string& dataDir) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.dataDir = dataDir;
  s.persistentMade = s.internalMade = false;
}

const std::string& Files::PersistentDataPath() {
  return Folder(&State::persistent, &State::persistentMade, "persistent");
}

const std::string& Files::InternalFilesPath() {
  return Folder(&State::internal, &State::internalMade, "internal");
}

// Drops one slash when both sides have one, so "a/" and "/b" give "a/b". An empty side returns the
// other unchanged, so an empty first part leaves "/b" absolute.
std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const bool aSlash = a.back() == '/';
  const bool bSlash = b.front() == '/';
  if (aSlash && bSlash) return a + b.substr(1);
  if (aSlash || bSlash) return a + b;
  return a + "/" + b;
}

void Files::WriteAsync(const std::string& path, std::string bytes, std::function<void(bool)> done) {
  Writer().Add({CurrentFs(), path, std::move(bytes), std::move(done)});
}

void Files::FlushAsyncWrites() { Writer().Wait(); }

}  // namespace engine
