/*
 * Maps client addresses to country codes by a linear search over ranges kept in the order they
 * were added. Load feeds each line of a text file through Add, which checks it, and Lookup
 * compares all ranges in one 16-byte form, so IPv4 and IPv6 share the same code. ResolveCountry
 * puts the fallbacks behind the table.
 */
#include "server/CountryTable.h"

#include <fstream>

#include "server/ClientAddress.h"

namespace server {
namespace {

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
  Range r;
  if (!ParseCidr(cidr, r.bytes, r.prefix)) return false;
  r.code = std::string(code);
  ranges_.push_back(std::move(r));
  return true;
}

// Adds to what the table already holds. On a bad line it stops, and the ranges of the lines before
// it stay in the table.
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
  // Prefixes count from the start of the mapped form, so an IPv4 /8 is 104 and a /24 is 120, and
  // the /24 wins. Of two equal prefixes the one added first stays, because the comparison is
  // strict.
  for (const auto& r : ranges_)
    if (PrefixMatches(bytes, r.bytes, r.prefix) && (!best || r.prefix > best->prefix)) best = &r;
  if (!best) return std::nullopt;
  return best->code;
}

bool IsLoopback(std::string_view address) {
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
  if (!ParseAddress(address, bytes, v4)) return false;
  // In the mapped form the four IPv4 bytes sit at 12 to 15, so byte 12 is the first octet.
  if (v4) return bytes[12] == 127;
  static const std::array<uint8_t, 16> one = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return bytes == one;
}

std::optional<std::string> ResolveCountry(const CountryTable& table, std::string_view clientAddress,
                                          std::string_view claimed, bool believeClaim,
                                          const std::string& defaultCountry) {
  if (auto code = table.Lookup(clientAddress)) return code;
  // A claim that isn't two capitals, "fr" or an empty header for example, is passed over for the
  // default instead of being returned.
  if (believeClaim && ValidCountryCode(claimed)) return std::string(claimed);
  if (!defaultCountry.empty()) return defaultCountry;
  return std::nullopt;
}

}  // namespace server
