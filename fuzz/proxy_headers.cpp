// Fuzz target of what a peer sends before its first request and of X-Forwarded-For: the PROXY
// protocol header (v1 and v2) and the client chosen from a forwarded chain. Nothing may crash; a
// header taken is never longer than the bytes, and every client address is in its canonical form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "server/ClientAddress.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  server::ProxyHeader h = server::ParseProxyHeader(bytes);
  if (h.state == server::ProxyHeader::State::Done) {
    Check(h.length > 0 && h.length <= bytes.size() && h.length <= server::kMaxProxyHeader, "the header's length");
    Check(h.source.empty() || server::CanonicalAddress(h.source) == h.source, "the source is an address");
  } else {
    Check(h.source.empty(), "no source without a header");
  }

  static const server::AddressRanges trusted = [] {
    server::AddressRanges r;
    r.Parse("10.0.0.0/8,2001:db8::/32");
    return r;
  }();
  // The bytes as X-Forwarded-For headers, split at each line break.
  std::vector<std::string_view> headers;
  for (size_t start = 0; start <= bytes.size();) {
    size_t nl = bytes.find('\n', start);
    if (nl == std::string_view::npos) nl = bytes.size();
    headers.push_back(bytes.substr(start, nl - start));
    start = nl + 1;
  }
  std::string client = server::ForwardedClient("10.0.0.1", headers, trusted);
  Check(server::CanonicalAddress(client) == client, "the client is an address");
  Check(server::ForwardedClient("192.0.2.1", headers, trusted) == "192.0.2.1", "an untrusted peer is the client");
  server::AddressRanges parsed;
  parsed.Parse(bytes);
  return 0;
}
