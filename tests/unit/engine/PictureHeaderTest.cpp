// The declared size of outside pictures, read from the header alone.
#include "engine/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the low bytes of v with the highest first, as both picture formats store numbers: Be(13,
// 4) gives 00 00 00 0D. Bits above the asked width are cut off, so Be(0x12345, 2) gives 23 45.
std::string Be(uint64_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return out;
}

// 13 is the length of the IHDR data: four bytes each for width and height and five more. The
// checksum is left out, which makes 29 bytes, with the width at 16 to 19 and the height at 20 to
// 23. Cutting to 20 bytes thus keeps the width and loses the height.
std::string PngHeader(uint32_t w, uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be(13, 4) + "IHDR" + Be(w, 4) + Be(h, 4) + std::string(5, '\0');
}

// The stored length counts its own two bytes but not the marker, so the body "JFIF" is written
// with length 6, and a length below 2 can't be valid.
std::string Segment(unsigned char marker, const std::string& body) {
  return std::string{'\xFF', char(marker)} + Be(uint32_t(body.size() + 2), 2) + body;
}

// Height comes before width, the reverse of PNG: Frame(640, 480) holds 01 E0 and then 02 80. The
// last literal needs its explicit length because it ends in a zero byte.
std::string Frame(uint32_t w, uint32_t h) { return "\x08" + Be(h, 2) + Be(w, 2) + std::string("\x01\x01\x11\x00", 4); }

TEST(PictureHeader, ReadsDeclaredSizesAndRefusesWhatIsNotAHeader) {
  const std::string soi("\xFF\xD8", 2);
  // Refused cases carry 0, 0 as unused sizes. The 7F filling in the tables case would read as
  // 32639 by 32639 if that segment were taken for a frame, and the cut frame stops after one byte
  // of its width.
  const struct {
    const char* what;
    std::string bytes;
    bool found;
    uint32_t w, h;
  } cases[] = {
      {"png", PngHeader(300, 200), true, 300, 200},
      {"png past 32 bits signed", PngHeader(0xFFFFFFFFu, 1), true, 0xFFFFFFFFu, 1},
      {"png cut short", PngHeader(3, 3).substr(0, 20), false, 0, 0},
      {"png without IHDR first", std::string("\x89PNG\r\n\x1a\n", 8) + Be(13, 4) + "IDAT" + Be(1, 8), false, 0, 0},
      {"baseline jpeg after app segments", soi + Segment(0xE0, "JFIF") + Segment(0xDB, "q") + Segment(0xC0, Frame(640, 480)),
       true, 640, 480},
      {"progressive jpeg", soi + Segment(0xC2, Frame(4000, 3000)), true, 4000, 3000},
      {"tables are not a frame", soi + Segment(0xC4, std::string(7, '\x7F')) + Segment(0xC1, Frame(5, 6)), true, 5, 6},
      {"fill bytes before a marker", soi + "\xFF\xFF" + Segment(0xC0, Frame(7, 8)).substr(0), true, 7, 8},
      {"scan before any frame", soi + Segment(0xDA, "s"), false, 0, 0},
      {"segment length below two", soi + std::string("\xFF\xE0\x00\x01", 4) + Segment(0xC0, Frame(1, 1)), false, 0, 0},
      {"frame cut short", soi + Segment(0xC0, Frame(9, 9)).substr(0, 8), false, 0, 0},
      {"segment running past the end", soi + std::string("\xFF\xE1\xFF\xFF", 4), false, 0, 0},
      {"svg", "<svg width=\"99999\" height=\"99999\"/>", false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto size = engine::ReadPictureSize(c.bytes);
    ASSERT_EQ(size.has_value(), c.found) << c.what;
    // A correctly refused input has no size to compare.
    if (!size) continue;
    EXPECT_EQ(size->width, c.w) << c.what;
    EXPECT_EQ(size->height, c.h) << c.what;
  }
}

}  // namespace
