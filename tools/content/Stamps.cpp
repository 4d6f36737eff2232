/*
 * Keeps one small text file per job: the digest on the first line, then a line of size, time and
 * name for each output. Record takes those figures from the files on disk, and Fresh measures the
 * files again through the same Signature helper and wants exact equality. The tool's main program
 * removes a job's stamp before the job writes and calls Record last.
 */
#include "tools/content/Stamps.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

// Size and modification time in nanoseconds; false when the file is not there.
bool Signature(const fs::path& file, uintmax_t& size, long long& time) {
  std::error_code ec;
  size = fs::file_size(file, ec);
  if (ec) return false;
  const auto t = fs::last_write_time(file, ec);
  if (ec) return false;
  time = static_cast<long long>(t.time_since_epoch().count());
  return true;
}

}  // namespace

StampBook::StampBook(fs::path root) : root_(std::move(root)), folder_(root_ / "content-stamps") {}

fs::path StampBook::PathOf(const std::string& job) const { return folder_ / (job + ".stamp"); }

bool StampBook::Fresh(const std::string& job, const std::string& digest) const {
  std::ifstream in(PathOf(job), std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != digest) return false;
  bool any = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    uintmax_t size = 0, nowSize = 0;
    long long time = 0, nowTime = 0;
    std::string name;
    // The name is the rest of the line, so it may contain spaces; a line that does not parse makes
    // the stamp stale.
    if (!(fields >> size >> time) || !std::getline(fields >> std::ws, name) || name.empty()) return false;
    if (!Signature(root_ / name, nowSize, nowTime) || nowSize != size || nowTime != time) return false;
    any = true;
  }
  // A digest with no file lines proves nothing was made, so it counts as stale.
  return any;
}

bool StampBook::Record(const std::string& job, const std::string& digest, const std::vector<std::string>& outputs,
                       std::string& error) const {
  std::string text = digest + "\n";
  for (const std::string& name : outputs) {
    uintmax_t size = 0;
    long long time = 0;
    if (!Signature(root_ / name, size, time)) {
      error = "the job " + job + " did not write " + name;
      return false;
    }
    text += std::to_string(size) + " " + std::to_string(time) + " " + name + "\n";
  }
  const fs::path path = PathOf(job);
  std::error_code ec;
  // Job names may hold slashes: "flags/fr" needs content-stamps/flags. A failure here is not
  // checked, but surfaces when the temporary file cannot be opened.
  fs::create_directories(path.parent_path(), ec);
  // Written aside and renamed, so a stamp is whole or absent.
  const fs::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot write " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace content
