// The image files the game downloads: names that may be asked for, and their content types.
// Only plain file names inside the images folder are served; anything that could reach
// elsewhere (separators, "..", other characters) is refused before the disk is touched.
#pragma once
#include <string_view>

namespace server {

bool ValidImageName(std::string_view name);
// By extension; "application/octet-stream" when unknown.
std::string_view ImageContentType(std::string_view name);

}  // namespace server
