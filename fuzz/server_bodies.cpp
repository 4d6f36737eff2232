// Fuzz target of the bodies the short-link, push and events routes read: any bytes as a link
// request, a push send, an acknowledgement and a batch of analytics events. Nothing may crash; what passes must hold to its rules (a
// long link below the web base, push data that is an object of short texts), and the short
// link's page must never carry the raw link into its markup; an events batch keeps only the
// event table's names and parameters, and an operator's page escapes what it shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "game/analytics/EventTable.h"
#include "server/EventReport.h"
#include "server/Events.h"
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
  if (auto batch = server::ParseEventBatch(body, 1, error)) {
    if (batch->batch.events.size() > server::kMaxEvents) std::abort();
    server::EventReport report;
    for (const auto& e : batch->batch.events) {
      const auto* kind = zintora::events::FindEvent(e.name);
      if (!kind) std::abort();
      for (const auto& [name, value] : e.params) {
        if (!zintora::events::HasParam(*kind, name) || value.size() > server::kMaxValueBytes) std::abort();
        if (e.name == "failed_in_5_tries" && name == "answer") report.hardest.push_back({value, 1, 0});
      }
    }
    if (server::EventReportHtml(report).find("<script") != std::string::npos) std::abort();
  }
  return 0;
}
