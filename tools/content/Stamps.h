// The stamps that make a content build incremental, kept in the build tree under
// content-stamps/: for each job (one logo, one flag, the sounds, one contact sheet) the digest of
// everything the job reads, and the size and time of each file it wrote. A job is skipped when
// its stamp holds the same digest and its files are still as it left them; a job whose stamp
// is missing, differs or points at a changed or missing file runs again.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace content {

class StampBook {
 public:
  // root: the output folder; outputs are named relative to it.
  explicit StampBook(std::filesystem::path root);

  bool Fresh(const std::string& job, const std::string& digest) const;
  // Written after the job's files: a job cut short leaves no stamp, so it runs again.
  bool Record(const std::string& job, const std::string& digest, const std::vector<std::string>& outputs,
              std::string& error) const;
  // The stamp file of a job, e.g. content-stamps/logos/brand.png.stamp.
  std::filesystem::path PathOf(const std::string& job) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path root_, folder_;
};

}  // namespace content
