/*
 * Stands in for a window: input comes from a queue filled by the caller, text is measured by a
 * fixed width per character, and pictures are known only by their size. Render keeps a copy of the
 * draw list, and Screenshot replays that copy into a pixel buffer, using the same text measure,
 * and writes it as a PNG. The PNG encoder builds its own chunks, checksums and uncompressed zlib
 * stream, so no image library is needed.
 */
#include "engine/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>

#include "engine/TextLines.h"
#include "engine/Utf8.h"

namespace engine {

// Appends in the order pushed and leaves the queue empty, so each event is delivered once.
void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
  while (!queue_.empty()) {
    out.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
}

Vec2 HeadlessBackend::MeasureText(const std::string& text, const TextStyle& style, float maxWidth) {
  float em = style.fontSize;
  float charW = em * (style.bold ? 0.6f : 0.55f) + style.characterSpacing;
  float lineH = em * 1.25f * style.lineSpacing;
  // Every character one width; lines break where the SDL layout breaks them.
  const std::u32string cps = utf8::Decode(text);
  const std::vector<text::Break> breaks = text::LineBreaks(cps);
  text::LineUnits units;
  units.count = cps.size();
  units.breakBefore = [&](size_t i) { return breaks[i]; };
  units.isSpace = [&](size_t i) { return cps[i] == U' ' || cps[i] == 0x3000; };
  units.isNewline = [&](size_t i) { return cps[i] == U'\n'; };
  units.width = [&](size_t a, size_t b) { return float(b - a) * charW; };
  const bool wrapping = style.wrap && maxWidth > 0;
  // A width of 0 tells FillLines not to wrap; newlines are still reported to it through isNewline.
  const std::vector<text::Line> lines = text::FillLines(units, wrapping ? maxWidth : 0);
  size_t longest = 0;
  for (const text::Line& l : lines) longest = std::max(longest, l.end - l.begin);
  if (!wrapping && lines.size() == 1) longest = cps.size();  // an unwrapped line keeps its spaces
  return {float(longest) * charW, float(lines.size()) * lineH};
}

namespace {
// PNG stores its numbers with the most significant byte first.
uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
}

std::shared_ptr<Texture> HeadlessBackend::LoadTexture(const std::string& bytes) {
  auto t = std::make_shared<Texture>();
  auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // The 8-byte signature is followed by the first chunk's length and type, 4 bytes each. Width
  // therefore starts at byte 16 and height at 20, and 24 bytes are enough.
  if (bytes.size() >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
    t->width = int(Be32(b + 16));
    t->height = int(Be32(b + 20));
    return t;
  }
  if (bytes.size() > 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walks the JPEG segments until a frame header (C0 to C3), which holds height at offset 5 and
    // width at 7. The bound keeps every read up to i + 8 inside the data.
    for (size_t i = 2; i + 9 < bytes.size();) {
      if (b[i] != 0xFF) { ++i; continue; }
      unsigned char m = b[i + 1];
      if (m >= 0xC0 && m <= 0xC3) {
        t->height = (b[i + 5] << 8) | b[i + 6];
        t->width = (b[i + 7] << 8) | b[i + 8];
        return t;
      }
      size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
      // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
      // the next marker at 20.
      i += 2 + len;
    }
    return nullptr;
  }
  if (bytes.find("<svg") != std::string::npos) {
    std::smatch m;
    std::string head = bytes.substr(0, std::min<size_t>(bytes.size(), 2048));
    t->isVector = true;
    // Used for a side whose size is not found in the first 2048 bytes. Fractions are cut, so
    // "48.5" gives 48.
    t->width = t->height = 100;
    if (std::regex_search(head, m, std::regex(R"(width\s*=\s*"([0-9.]+))"))) t->width = std::stoi(m[1]);
    if (std::regex_search(head, m, std::regex(R"(height\s*=\s*"([0-9.]+))"))) t->height = std::stoi(m[1]);
    return t;
  }
  return nullptr;
}

std::shared_ptr<Texture> HeadlessBackend::ResizeTexture(const std::shared_ptr<Texture>& texture, int width, int height) {
  // Vector pictures are refused, so callers must handle null. For the others a new texture with
  // the given size is returned and the source is left alone.
  if (!texture || texture->isVector) return nullptr;
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  return t;
}

std::string HeadlessBackend::EncodePng(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {};
  // No pixels were ever decoded, so the result has the right size but one flat value, 200, in all
  // four channels.
  std::vector<unsigned char> px(size_t(texture->width) * texture->height * 4, 200);
  return EncodeRgbaPng(texture->width, texture->height, px);
}

namespace {
// Table-driven CRC-32, with the table filled on the first call. The result is not yet inverted;
// Chunk does the final XOR.
uint32_t Crc(const unsigned char* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  static uint32_t table[256];
  static bool init = false;
  if (!init) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    init = true;
  }
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}
void PutBe32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (i * 8)) & 0xFF));
}
void Chunk(std::string& out, const char* type, const std::string& data) {
  // The length covers the data alone, while the checksum covers the type and the data.
  PutBe32(out, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBe32(out, Crc(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}
}  // namespace

// Needs width × height × 4 bytes in rgba; the size is not checked here.
std::string EncodeRgbaPng(int width, int height, const std::vector<unsigned char>& rgba) {
  std::string raw;
  raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
  for (int y = 0; y < height; ++y) {
    // Each row starts with a filter byte, 0 for none. A 2 × 2 picture gives two rows of 9 bytes.
    raw.push_back(0);
    raw.append(reinterpret_cast<const char*>(rgba.data()) + size_t(y) * width * 4, size_t(width) * 4);
  }
  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  // Adler-32 of the unpacked bytes. The order matters: b adds the a that already includes this
  // byte.
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The test
  // for pos == 0 gives empty input the one final block that the stream needs.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    size_t len = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + len >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(char(len & 0xFF));
    z.push_back(char(len >> 8));
    // The format repeats the length with its bits inverted as a check.
    z.push_back(char(~len & 0xFF));
    z.push_back(char((~len >> 8) & 0xFF));
    z.append(raw, pos, len);
    pos += len;
    if (last) break;
  }
  PutBe32(z, (b << 16) | a);
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBe32(ihdr, uint32_t(width));
  PutBe32(ihdr, uint32_t(height));
  // Bit depth 8 and colour type 6, which is RGBA. The explicit length keeps the zero bytes, which
  // would otherwise end the string early.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  return out;
}

bool HeadlessBackend::Screenshot(const std::string& path) {
  int w = int(size_.x), h = int(size_.y);
  std::vector<unsigned char> px(size_t(w) * h * 4, 255);
  std::vector<Rect> clips;
  auto fill = [&](Rect r, Color c) {
    if (!clips.empty()) r = r.Intersect(clips.back());
    // Cut to the picture so that the pixel index stays in range; a rect fully outside draws
    // nothing.
    int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
    int x1 = std::min(w, int(r.x + r.width)), y1 = std::min(h, int(r.y + r.height));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        unsigned char* p = &px[(size_t(y) * w + x) * 4];
        // Blends over what is already there: black at alpha 0.5 on white gives 127. The alpha byte
        // is not touched, so the picture stays opaque.
        float al = std::clamp(c.a, 0.f, 1.f);
        p[0] = (unsigned char)(p[0] * (1 - al) + c.r * 255 * al);
        p[1] = (unsigned char)(p[1] * (1 - al) + c.g * 255 * al);
        p[2] = (unsigned char)(p[2] * (1 - al) + c.b * 255 * al);
      }
  };
  for (auto& cmd : last_.Commands()) {
    switch (cmd.kind) {
      case DrawCommand::Kind::PushClip:
        // Each entry is already cut by those below it, so fill needs to look only at the top one.
        clips.push_back(clips.empty() ? cmd.rect : cmd.rect.Intersect(clips.back()));
        break;
      case DrawCommand::Kind::PopClip:
        if (!clips.empty()) clips.pop_back();
        break;
      case DrawCommand::Kind::Quad: fill(cmd.rect, cmd.color); break;
      case DrawCommand::Kind::Sprite: fill(cmd.rect, cmd.color * Color{0.8f, 0.8f, 0.8f, 1}); break;
      case DrawCommand::Kind::Text: {
        // Text becomes a bar of its measured size, centred in the rect whatever its alignment and
        // drawn at 60% of its alpha.
        Vec2 size = MeasureText(cmd.text, cmd.style, cmd.rect.width);
        Rect bar{cmd.rect.x + (cmd.rect.width - size.x) / 2, cmd.rect.y + (cmd.rect.height - size.y) / 2,
                 std::min(size.x, cmd.rect.width), std::min(size.y, cmd.rect.height)};
        fill(bar, cmd.color.WithAlpha(cmd.color.a * 0.6f));
        break;
      }
    }
  }
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  std::string png = EncodeRgbaPng(w, h, px);
  f.write(png.data(), std::streamsize(png.size()));
  // Also false when the write itself failed, not only when the file could not be opened.
  return bool(f);
}

}  // namespace engine
