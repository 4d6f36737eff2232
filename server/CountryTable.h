// Client address ranges to two-letter country codes, for the country lookup. The table is a text
// file, one "CIDR CODE" pair a line ("192.0.2.0/24 FR", "2001:db8::/32 DE"), with "#" comments
// and blank lines; IPv4 and IPv6 both. The narrowest range that holds an address wins.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Two ASCII capitals.
bool ValidCountryCode(std::string_view code);

class CountryTable {
 public:
  // Adds one range; false when the text is not a CIDR range or the code is not two capitals.
  bool Add(std::string_view cidr, std::string_view code);
  // Reads a table file; on failure `error` names the file and line.
  bool Load(const std::string& path, std::string& error);

  // The code for an address as the socket reports it ("203.0.113.9", "::1",
  // "::ffff:203.0.113.9"); nullopt when no range holds it.
  std::optional<std::string> Lookup(std::string_view address) const;

  size_t size() const { return ranges_.size(); }

 private:
  struct Range {
    std::array<uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    int prefix = 0;                   // bits, of the 128
    std::string code;
  };
  std::vector<Range> ranges_;
};

// True for 127.0.0.0/8, ::1 and their mapped forms.
bool IsLoopback(std::string_view address);

// The answer of the country lookup for a client: the table first, then the claimed X-Country
// when `believeClaim` (it came through a trusted proxy, which set it), then the default (empty:
// none). nullopt: not known.
std::optional<std::string> ResolveCountry(const CountryTable& table, std::string_view clientAddress,
                                          std::string_view claimed, bool believeClaim,
                                          const std::string& defaultCountry);

}  // namespace server
