// The pixel size a PNG or JPEG picture declares in its header, read without decoding, so a
// picture from outside can be refused before a decoder allocates its pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// None unless the bytes start as a PNG or a JPEG whose header gives the size.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

}  // namespace engine
