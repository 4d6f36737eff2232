// Who the client is behind a load balancer. Only a peer inside the trusted proxy ranges
// (--trusted-proxy) may name the client: by a PROXY protocol header (version 1 or 2) at the start
// of the connection, or by X-Forwarded-For. From any other peer both are ignored (a PROXY header
// is refused outright), so a player cannot choose the address the limits and the country see.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// An address as 16 bytes (IPv4 mapped into ::ffff:0:0/96); `v4` tells which it was.
bool ParseAddress(std::string_view text, std::array<uint8_t, 16>& out, bool& v4);
// One range, "192.0.2.0/24" or "2001:db8::/32" (a bare address is a range of one): its address
// and its prefix in bits of the 128 (an IPv4 prefix counts the 96 bits of the mapping).
bool ParseCidr(std::string_view cidr, std::array<uint8_t, 16>& bytes, int& prefix);
// Whether the first `bits` bits of the two addresses agree.
bool PrefixMatches(const std::array<uint8_t, 16>& a, const std::array<uint8_t, 16>& b, int bits);

// Address ranges: "10.0.0.0/8,127.0.0.1,::1/128". IPv4 ranges also hold the IPv4-mapped IPv6
// forms of their addresses.
class AddressRanges {
 public:
  // Adds every comma-separated range; false (nothing added) when one is not an address or a CIDR range.
  bool Parse(std::string_view list);
  bool Contains(std::string_view address) const;
  bool empty() const { return ranges_.empty(); }

 private:
  struct Range {
    std::array<uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    int prefix = 0;                   // bits, of the 128
  };
  std::vector<Range> ranges_;
};

// The address in the form the socket would report it ("203.0.113.9", "2001:db8::1"); IPv4-mapped
// IPv6 becomes plain IPv4. nullopt when it is not an address.
std::optional<std::string> CanonicalAddress(std::string_view text);

// The PROXY protocol header at the start of a connection's bytes.
struct ProxyHeader {
  enum class State {
    NotProxy,  // the bytes do not start a PROXY header
    NeedMore,  // they may: more bytes are needed to tell
    Invalid,   // a PROXY header, but broken
    Done,
  };
  State state = State::NotProxy;
  size_t length = 0;   // the header's bytes, when Done
  std::string source;  // the client's address, when Done; empty for LOCAL / UNKNOWN (the proxy itself)
};
ProxyHeader ParseProxyHeader(std::string_view bytes);
// The longest header taken: a v1 line is at most 107 bytes, a v2 header carries TLVs of its own.
inline constexpr size_t kMaxProxyHeader = 4096;

// The client of a request that came from `connectionClient` with these X-Forwarded-For values
// (every such header, in order): walking the list from its right end, each address a trusted
// proxy added is passed over, and the first one that is not a trusted proxy is the client. An
// entry that is not an address ends the walk at the last trusted hop, which is then taken as the
// client: nothing a client wrote is believed past a hop no proxy vouches for.
std::string ForwardedClient(std::string_view connectionClient, const std::vector<std::string_view>& forwardedFor,
                            const AddressRanges& trusted);

}  // namespace server
