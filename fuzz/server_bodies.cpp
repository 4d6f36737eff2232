// Fuzz target of the bodies the short-link and push routes read: any bytes as a link request, a
// push send and an acknowledgement. Nothing may crash; what passes must hold to its rules (a
// long link below the web base, push data that is an object of short texts), and the short
// link's page must never carry the raw link into its markup.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "server/Links.h"
#include "server/Push.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto link = server::ParseLinkRequest(body, error)) {
    const std::string base = "https://play.example.org";
    if (server::IsLinkUnder(link->longLink, base)) {
      if (link->longLink.rfind(base, 0) != 0) std::abort();
      const std::string page = server::LinkPage(link->longLink);
      if (link->longLink.find('<') != std::string::npos && page.find(link->longLink) != std::string::npos) std::abort();
    }
  }
  if (auto send = server::ParsePushSend(body, error)) {
    auto doc = engine::json::Parse(send->data);
    if (!doc || !doc->IsObject() || doc->MemberCount() > server::kPushDataEntries) std::abort();
    for (const auto& member : doc->GetObject())
      if (!member.value.IsString() || member.value.GetStringLength() > server::kPushDataValueLength) std::abort();
  }
  if (auto ids = server::ParsePushAck(body, error))
    if (ids->size() > server::kPushAckIds) std::abort();
  return 0;
}
