#include "engine/PictureHeader.h"

namespace engine {
namespace {

uint32_t Be16(const unsigned char* b) { return (uint32_t(b[0]) << 8) | b[1]; }
uint32_t Be32(const unsigned char* b) { return (Be16(b) << 16) | Be16(b + 2); }

std::optional<PictureSize> Png(const unsigned char* b, size_t n) {
  // Signature, then the first chunk, which must be IHDR: length 13, width, height.
  if (n < 24 || std::string_view(reinterpret_cast<const char*>(b), 8) != "\x89PNG\r\n\x1a\n") return std::nullopt;
  if (Be32(b + 8) != 13 || std::string_view(reinterpret_cast<const char*>(b + 12), 4) != "IHDR") return std::nullopt;
  return PictureSize{Be32(b + 16), Be32(b + 20)};
}

std::optional<PictureSize> Jpeg(const unsigned char* b, size_t n) {
  if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t i = 2;
  while (i + 1 < n) {
    if (b[i] != 0xFF) return std::nullopt;
    unsigned char marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;             // end or scan before a frame
    if (i + 2 > n) return std::nullopt;
    const uint32_t length = Be16(b + i);
    if (length < 2) return std::nullopt;
    // Start of frame: every C0..CF but C4 (tables), C8 (reserved) and CC (coding).
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 7 || i + 7 > n) return std::nullopt;
      return PictureSize{Be16(b + i + 5), Be16(b + i + 3)};
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (auto png = Png(b, bytes.size())) return png;
  return Jpeg(b, bytes.size());
}

}  // namespace engine
