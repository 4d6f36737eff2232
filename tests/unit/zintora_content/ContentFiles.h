// Shared helpers of the content tests: the built content folders, JSON loading, and the
// answer rules (special symbols, clean answer) the checks are stated in.
#pragma once
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace content_test {

inline const std::filesystem::path kBinary = ZINTORA_BINARY_DIR;
inline const std::filesystem::path kSource = ZINTORA_SOURCE_DIR;
inline const std::filesystem::path kAssets = kBinary / "assets";
inline const std::filesystem::path kServer = kBinary / "server-content";

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Parses a file; an empty object when the file is missing or broken (the test then fails on
// the first key it looks for).
inline rapidjson::Document LoadJson(const std::filesystem::path& path) {
  rapidjson::Document d;
  const std::string text = ReadFile(path);
  d.Parse(text.c_str(), text.size());
  if (d.HasParseError() || !d.IsObject()) d.SetObject();
  return d;
}

inline std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// The ten characters an answer may hold that get no tile.
inline bool IsSpecialSymbol(char32_t c) {
  return c == U'\'' || c == U'-' || c == U' ' || c == U'|' || c == U'.' || c == U'"' || c == 0x5F2 || c == 0x5F4 || c == 0x5F3 || c == U'`';
}

inline std::u32string CleanAnswer(const std::string& answer) {
  std::u32string out;
  for (char32_t c : Decode(answer))
    if (!IsSpecialSymbol(c)) out.push_back(c);
  return out;
}

inline std::string Str(const rapidjson::Value& v, const char* key) {
  return v.IsObject() && v.HasMember(key) && v[key].IsString() ? v[key].GetString() : std::string();
}

// A packaged picture is found under Images/ by its name without ".png".
inline std::filesystem::path PackagedPicture(const std::string& imageName) {
  std::string n = imageName;
  if (n.size() > 4 && n.substr(n.size() - 4) == ".png") n.resize(n.size() - 4);
  return kAssets / "Images" / (n + ".png");
}

inline const std::vector<std::string>& ExtraCountries() {
  static const std::vector<std::string> codes = {"WW", "FR", "DE", "ES", "IT", "BR", "PL", "JP", "MX", "GB"};
  return codes;
}

}  // namespace content_test
