// The disk cache of logo pictures: one file per image name in the save folder, holding the bytes
// as the image server sent them, so that each picture crosses the network once per install.
// Deleting the save data deletes the pictures with it.
//
// Image names come from content documents and the server, and the folder also holds the save
// records, so a name reaches the disk only when it is a plain picture file name: letters, digits,
// '_', '.', '-', no "..", no leading '.', at most 255 characters, ending in ".png", ".jpg" or
// ".jpeg". Anything else is never read, written or asked of the server.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zintora {

class ImageCache {
 public:
  // A plain file name that cannot reach outside its folder (the image server's own rule).
  static bool IsSafeName(std::string_view name);
  // A safe name of a picture file: may be cached on the disk and downloaded.
  static bool IsCacheableName(std::string_view name);

  // The cache folder (the save folder), ending in '/'.
  static std::string FolderPath();
  // The cached file of `name`; empty when the name may not be cached.
  static std::string PathOf(std::string_view name);
  static bool Has(std::string_view name);
  // The cached bytes; none (with `error` set) when the file is missing or cannot be read.
  static std::optional<std::string> Read(std::string_view name, std::string& error);
  // Drops a cached file that turned out not to be a picture, so it is downloaded again.
  static void Remove(std::string_view name);
  // Makes the folder when it is not there yet.
  static void EnsureFolder();

  // The packaged resource of a picture: "Images/" and the name with every ".png" removed.
  static std::string PackagedPath(std::string_view name);
};

}  // namespace zintora
