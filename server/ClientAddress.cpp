/*
 * Finds a client's address from a PROXY header or from X-Forwarded-For values. Text addresses pass
 * through ParseAddress into 16 bytes, IPv4 in its mapped form, so one prefix comparison serves
 * both families, and Format turns the bytes back into text. ParseProxyHeader picks the version by
 * signature and keeps nothing between calls: after NeedMore it is called again with the longer
 * bytes from the start. ForwardedClient starts from the connection's address and moves left
 * through the forwarded entries for as long as AddressRanges contains the current one.
 */
#include "server/ClientAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace server {
namespace {

constexpr uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

std::string Format(const std::array<uint8_t, 16>& bytes) {
  char out[INET6_ADDRSTRLEN];
  if (std::memcmp(bytes.data(), kMapped, 12) == 0) inet_ntop(AF_INET, bytes.data() + 12, out, sizeof out);
  else inet_ntop(AF_INET6, bytes.data(), out, sizeof out);
  return out;
}


std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// from_chars stops at the first character that is not a digit, so the test on `end` is what
// refuses "80x".
bool ValidPort(std::string_view text) {
  int port = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

// "PROXY TCP4 <src> <dst> <sport> <dport>\r\n", TCP6 alike, or "PROXY UNKNOWN ...\r\n".
ProxyHeader ParseVersion1(std::string_view bytes) {
  constexpr size_t kMaxLine = 107;
  ProxyHeader h;
  // The line break must lie inside the first 107 bytes too. Once that many have come without one,
  // the header is Invalid, so a peer cannot keep the connection waiting for more.
  size_t end = bytes.substr(0, kMaxLine).find("\r\n");
  if (end == std::string_view::npos) {
    h.state = bytes.size() < kMaxLine ? ProxyHeader::State::NeedMore : ProxyHeader::State::Invalid;
    return h;
  }
  // ParseProxyHeader has matched the six bytes of "PROXY ", which hold no line break, so `end` is
  // at least 6 here.
  std::string_view line = bytes.substr(6, end - 6);
  std::vector<std::string_view> words;
  // Two spaces in a row give an empty word, which then fails the count or the address and port
  // checks.
  while (!line.empty()) {
    size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  // Set before the checks, so that every early return below refuses the header.
  h.state = ProxyHeader::State::Invalid;
  h.length = end + 2;
  if (words.empty()) return h;
  if (words[0] == "UNKNOWN") {
    h.state = ProxyHeader::State::Done;
    return h;
  }
  bool v4 = words[0] == "TCP4";
  if ((!v4 && words[0] != "TCP6") || words.size() != 5 || !ValidPort(words[3]) || !ValidPort(words[4])) return h;
  std::array<uint8_t, 16> src{}, dst{};
  bool srcV4 = false, dstV4 = false;
  if (!ParseAddress(words[1], src, srcV4) || !ParseAddress(words[2], dst, dstV4)) return h;
  // TCP4 names dotted IPv4 addresses only; TCP6 IPv6 ones.
  if (v4 != (words[1].find(':') == std::string_view::npos) || v4 != (words[2].find(':') == std::string_view::npos))
    return h;
  h.source = Format(src);
  h.state = ProxyHeader::State::Done;
  return h;
}

// 12 bytes of signature, version and command, family and transport, a 16-bit length, then the
// addresses and any TLVs.
ProxyHeader ParseVersion2(std::string_view bytes) {
  ProxyHeader h;
  if (bytes.size() < 16) {
    h.state = ProxyHeader::State::NeedMore;
    return h;
  }
  auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  // The length is big-endian and does not count the 16 fixed bytes: 0x00 0x0c gives 16 + 12 = 28.
  size_t length = 16 + (static_cast<size_t>(byte(14)) << 8 | byte(15));
  uint8_t version = byte(12) >> 4, command = byte(12) & 0x0f, family = byte(13) >> 4;
  h.state = ProxyHeader::State::Invalid;
  // Tested before waiting for the rest, so an oversized length is refused at once instead of being
  // buffered.
  if (version != 2 || command > 1 || length > kMaxProxyHeader) return h;
  if (bytes.size() < length) {
    h.state = ProxyHeader::State::NeedMore;
    return h;
  }
  h.length = length;
  // LOCAL: the proxy's own connection (a health check); UNSPEC and UNIX: no client address.
  if (command == 0 || (family != 1 && family != 2)) {
    h.state = ProxyHeader::State::Done;
    return h;
  }
  std::array<uint8_t, 16> src{};
  if (family == 1) {
    // Two 4-byte addresses and two 2-byte ports make 12 bytes; for IPv6 it is 16 + 16 + 4 = 36.
    // The source comes first, and whatever follows the block is still covered by `length`.
    if (length < 16 + 12) return h;
    std::memcpy(src.data(), kMapped, 12);
    std::memcpy(src.data() + 12, bytes.data() + 16, 4);
  } else {
    if (length < 16 + 36) return h;
    std::memcpy(src.data(), bytes.data() + 16, 16);
  }
  h.source = Format(src);
  h.state = ProxyHeader::State::Done;
  return h;
}

// An X-Forwarded-For entry: an address, "a.b.c.d:port" or "[v6]:port".
std::optional<std::string> ForwardedEntry(std::string_view entry) {
  entry = Trim(entry);
  if (!entry.empty() && entry.front() == '[') {
    size_t close = entry.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view after = entry.substr(close + 1);
    if (!after.empty() && (after.front() != ':' || !ValidPort(after.substr(1)))) return std::nullopt;
    entry = entry.substr(1, close - 1);
  } else if (size_t colon = entry.find(':');
             colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
    // Exactly one colon means IPv4 with a port; an IPv6 address without brackets has at least two
    // and is passed on whole.
    if (!ValidPort(entry.substr(colon + 1))) return std::nullopt;
    entry = entry.substr(0, colon);
  }
  return CanonicalAddress(entry);
}

}  // namespace

bool ParseAddress(std::string_view text, std::array<uint8_t, 16>& out, bool& v4) {
  // inet_pton needs a terminated string, and this bound leaves room in `s` for the zero byte.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
  char s[INET6_ADDRSTRLEN];
  std::memcpy(s, text.data(), text.size());
  s[text.size()] = 0;
  in_addr a4{};
  if (inet_pton(AF_INET, s, &a4) == 1) {
    out.fill(0);
    out[10] = out[11] = 0xff;
    std::memcpy(out.data() + 12, &a4, 4);
    v4 = true;
    return true;
  }
  in6_addr a6{};
  if (inet_pton(AF_INET6, s, &a6) == 1) {
    std::memcpy(out.data(), &a6, 16);
    v4 = std::memcmp(out.data(), kMapped, 12) == 0;
    return true;
  }
  return false;
}

bool ParseCidr(std::string_view cidr, std::array<uint8_t, 16>& bytes, int& prefix) {
  const size_t slash = cidr.find('/');
  bool v4 = false;
  if (!ParseAddress(cidr.substr(0, slash), bytes, v4)) return false;
  const int maxBits = v4 ? 32 : 128;
  int bits = maxBits;
  if (slash != std::string_view::npos) {
    std::string_view p = cidr.substr(slash + 1);
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), bits);
    if (p.empty() || ec != std::errc() || end != p.data() + p.size() || bits < 0 || bits > maxBits) return false;
  }
  prefix = v4 ? bits + 96 : bits;
  return true;
}

bool PrefixMatches(const std::array<uint8_t, 16>& a, const std::array<uint8_t, 16>& b, int bits) {
  size_t whole = static_cast<size_t>(bits / 8);
  if (std::memcmp(a.data(), b.data(), whole) != 0) return false;
  int rest = bits % 8;
  // Needed for more than speed: with 128 bits `whole` is 16, and a[whole] would lie past the end.
  if (rest == 0) return true;
  // For 20 bits, two whole bytes are compared and the mask 0xf0 checks the upper half of the
  // third.
  uint8_t mask = static_cast<uint8_t>(0xff << (8 - rest));
  return (a[whole] & mask) == (b[whole] & mask);
}

bool AddressRanges::Parse(std::string_view list) {
  // Ranges are gathered here first, so a bad entry leaves `ranges_` as it was. An empty list or a
  // trailing comma counts as a bad entry.
  std::vector<Range> parsed;
  while (true) {
    size_t comma = list.find(',');
    std::string_view cidr = Trim(list.substr(0, comma));
    Range r;
    if (!ParseCidr(cidr, r.bytes, r.prefix)) return false;
    parsed.push_back(r);
    if (comma == std::string_view::npos) break;
    list = list.substr(comma + 1);
  }
  ranges_.insert(ranges_.end(), parsed.begin(), parsed.end());
  return true;
}

bool AddressRanges::Contains(std::string_view address) const {
  if (ranges_.empty()) return false;
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
  if (!ParseAddress(address, bytes, v4)) return false;
  for (const auto& r : ranges_)
    if (PrefixMatches(bytes, r.bytes, r.prefix)) return true;
  return false;
}

std::optional<std::string> CanonicalAddress(std::string_view text) {
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
  if (!ParseAddress(text, bytes, v4)) return std::nullopt;
  return Format(bytes);
}

ProxyHeader ParseProxyHeader(std::string_view bytes) {
  static constexpr std::string_view kV1 = "PROXY ";
  // The length is given because the signature contains a zero byte, where a plain literal would be
  // cut short.
  static constexpr std::string_view kV2("\r\n\r\n\0\r\nQUIT\n", 12);
  for (auto signature : {kV1, kV2}) {
    // Only the bytes both have are compared: "PRO" gives NeedMore, as does empty input, while
    // "GET" matches neither signature and falls through to NotProxy.
    size_t n = std::min(bytes.size(), signature.size());
    if (bytes.substr(0, n) != signature.substr(0, n)) continue;
    if (n < signature.size()) return {ProxyHeader::State::NeedMore, 0, {}};
    return signature == kV1 ? ParseVersion1(bytes) : ParseVersion2(bytes);
  }
  return {};
}

std::string ForwardedClient(std::string_view connectionClient, const std::vector<std::string_view>& forwardedFor,
                            const AddressRanges& trusted) {
  std::string client(connectionClient);
  if (!trusted.Contains(client)) return client;
  for (auto header = forwardedFor.rbegin(); header != forwardedFor.rend(); ++header) {
    std::string_view list = *header;
    while (true) {
      size_t comma = list.rfind(',');
      std::string_view entry = comma == std::string_view::npos ? list : list.substr(comma + 1);
      // Blank entries are skipped and do not end the walk, unlike ones that fail to parse.
      if (!Trim(entry).empty()) {
        auto address = ForwardedEntry(entry);
        if (!address) return client;
        client = std::move(*address);
        if (!trusted.Contains(client)) return client;
      }
      if (comma == std::string_view::npos) break;
      list = list.substr(0, comma);
    }
  }
  // Every hop was trusted, so the leftmost address read is the answer, or the connection's own if
  // there were no entries.
  return client;
}

}  // namespace server
