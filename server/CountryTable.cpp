#include "server/CountryTable.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>
#include <fstream>

namespace server {
namespace {

// Parses an address into 16 bytes (IPv4 mapped into ::ffff:0:0/96); `v4` tells which it was.
bool ParseAddress(std::string_view text, std::array<uint8_t, 16>& out, bool& v4) {
  std::string s(text);
  in_addr a4{};
  if (inet_pton(AF_INET, s.c_str(), &a4) == 1) {
    out.fill(0);
    out[10] = out[11] = 0xff;
    std::memcpy(out.data() + 12, &a4, 4);
    v4 = true;
    return true;
  }
  in6_addr a6{};
  if (inet_pton(AF_INET6, s.c_str(), &a6) == 1) {
    std::memcpy(out.data(), &a6, 16);
    static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    v4 = std::memcmp(out.data(), mapped, 12) == 0;
    return true;
  }
  return false;
}

bool PrefixMatches(const std::array<uint8_t, 16>& a, const std::array<uint8_t, 16>& b, int bits) {
  int whole = bits / 8;
  if (std::memcmp(a.data(), b.data(), static_cast<size_t>(whole)) != 0) return false;
  int rest = bits % 8;
  if (rest == 0) return true;
  uint8_t mask = static_cast<uint8_t>(0xff << (8 - rest));
  return (a[static_cast<size_t>(whole)] & mask) == (b[static_cast<size_t>(whole)] & mask);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ValidCountryCode(std::string_view code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

bool CountryTable::Add(std::string_view cidr, std::string_view code) {
  if (!ValidCountryCode(code)) return false;
  auto slash = cidr.find('/');
  Range r;
  bool v4 = false;
  if (!ParseAddress(cidr.substr(0, slash), r.bytes, v4)) return false;
  int maxBits = v4 ? 32 : 128;
  int bits = maxBits;
  if (slash != std::string_view::npos) {
    std::string_view p = cidr.substr(slash + 1);
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), bits);
    if (ec != std::errc() || end != p.data() + p.size() || bits < 0 || bits > maxBits) return false;
  }
  r.prefix = v4 ? bits + 96 : bits;
  r.code = std::string(code);
  ranges_.push_back(std::move(r));
  return true;
}

bool CountryTable::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the country table " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = line;
    if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = Trim(text);
    if (text.empty()) continue;
    auto space = text.find_first_of(" \t");
    bool ok = space != std::string_view::npos && Add(text.substr(0, space), Trim(text.substr(space)));
    if (!ok) {
      error = path + ":" + std::to_string(number) + ": expected \"CIDR CODE\", for example \"192.0.2.0/24 FR\"";
      return false;
    }
  }
  return true;
}

std::optional<std::string> CountryTable::Lookup(std::string_view address) const {
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
  if (!ParseAddress(address, bytes, v4)) return std::nullopt;
  const Range* best = nullptr;
  for (const auto& r : ranges_)
    if (PrefixMatches(bytes, r.bytes, r.prefix) && (!best || r.prefix > best->prefix)) best = &r;
  if (!best) return std::nullopt;
  return best->code;
}

bool IsLoopback(std::string_view address) {
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
  if (!ParseAddress(address, bytes, v4)) return false;
  if (v4) return bytes[12] == 127;
  static const std::array<uint8_t, 16> one = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return bytes == one;
}

std::optional<std::string> ResolveCountry(const CountryTable& table, std::string_view clientAddress,
                                          std::string_view claimed, bool believeClaim,
                                          const std::string& defaultCountry) {
  if (auto code = table.Lookup(clientAddress)) return code;
  if (believeClaim && ValidCountryCode(claimed)) return std::string(claimed);
  if (!defaultCountry.empty()) return defaultCountry;
  return std::nullopt;
}

}  // namespace server
