// Fuzz target of the server's document requests, below the HTTP front: any body, stored
// document, caller, collection, name, merge flag and precondition go through DocumentService
// and its access rules over an in-memory store. Nothing may crash, and the rules must hold: a
// player never writes "General", nobody writes without a device id or under a bad name, what is
// stored is always a readable object, and another device's document may only gain the caller as
// a new invitee with everything else exactly as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/Console.h"
#include "server/DocumentService.h"
#include "server/Documents.h"
#include "server/Store.h"

namespace {

using namespace server;

class MemoryStore final : public Store {
 public:
  std::map<std::pair<std::string, std::string>, StoredDocument> docs;
  std::optional<StoredDocument> Get(std::string_view collection, std::string_view name) override {
    auto it = docs.find({std::string(collection), std::string(name)});
    if (it == docs.end()) return std::nullopt;
    return it->second;
  }
  WriteOutcome Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
                   int64_t writes = 1) override {
    auto& slot = docs[{std::string(collection), std::string(name)}];
    const bool existed = slot.version > 0;
    if (expect.kind == Expect::Kind::Absent && existed) return {};
    if (expect.kind == Expect::Kind::Version && slot.version != expect.version) return {};
    slot.json = std::string(json);
    slot.version += writes;
    return {true, slot.version, !existed};
  }
  std::string Describe() const override { return "memory"; }
};

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

// Every top-level member but "invitees", as text, in order.
std::map<std::string, std::string> Rest(const engine::json::Value& doc) {
  std::map<std::string, std::string> out;
  for (const auto& m : doc.GetObject())
    if (std::string_view(m.name.GetString(), m.name.GetStringLength()) != "invitees")
      out[std::string(m.name.GetString(), m.name.GetStringLength())] = engine::json::Stringify(m.value);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Console::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  if (size < 2) return 0;
  static const char* const kDevices[] = {"", "devA", "devB", "dev.C"};
  static const char* const kNames[] = {"devA", "devB", "generalData", "..", "a b", ""};
  static const char* const kCollections[] = {"inviteUsers", "General", "other"};
  Caller caller;
  caller.admin = (data[0] & 3) == 0 && (data[0] & 4);
  caller.deviceId = kDevices[(data[0] >> 3) % 4];
  const std::string collection = kCollections[(data[0] >> 5) % 3];
  const std::string name = kNames[data[1] % 6];
  const bool merge = data[1] & 8;
  Precondition pre;
  pre.kind = static_cast<Precondition::Kind>((data[1] >> 4) % 4);
  pre.version = (data[1] >> 6);

  // Stored document, then the request body, apart at the first empty line.
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t split = input.find("\n\n");
  const std::string storedText = split == std::string::npos ? "" : input.substr(0, split);
  const std::string body = split == std::string::npos ? input : input.substr(split + 2);

  MemoryStore store;
  std::string error;
  std::optional<engine::json::Document> before;
  // Stored as the server stores what it accepts: its own writing of the parsed object.
  if (!storedText.empty() && (before = ParseObject(storedText, error))) {
    const std::string normal = engine::json::Stringify(*before);
    store.Put(collection, name, normal, Expect::Anything());
    before = ParseObject(normal, error);
  }
  const auto stored = store.Get(collection, name);

  DocumentService service(store);
  const DocumentReply reply = service.Write(caller, collection, name, body, merge, pre);
  const bool ok = reply.status == 200 || reply.status == 201;
  if (!ok) {
    Check(store.Get(collection, name).has_value() == stored.has_value(), "a refused write stores nothing");
    if (stored) Check(store.Get(collection, name)->json == stored->json, "a refused write changes nothing");
  } else {
    Check(caller.admin || collection == kInviteUsers, "only the admin writes General");
    Check(KnownCollection(collection) && ValidName(name), "only known collections and good names are written");
    Check(caller.admin || !caller.deviceId.empty(), "a player is named by a device id");
    const auto now = store.Get(collection, name);
    Check(now.has_value(), "a write is stored");
    auto after = ParseObject(now->json, error);
    Check(after.has_value(), "what is stored reads back as an object");
    if (!caller.admin && caller.deviceId != name) {
      // Another device's document: the caller appended once, the rest is as it was.
      const auto* list = engine::json::Member(*after, "invitees");
      Check(list && list->IsArray() && !list->Empty(), "the append is there");
      const auto& last = (*list)[list->Size() - 1];
      Check(engine::json::GetString(last, "udid") == caller.deviceId && last.MemberCount() == 2,
            "the appended invitee is the caller");
      const auto* old = before ? engine::json::Member(*before, "invitees") : nullptr;
      Check(list->Size() == (old && old->IsArray() ? old->Size() : 0) + 1, "exactly one invitee was added");
      if (old && old->IsArray())
        for (rapidjson::SizeType i = 0; i < old->Size(); ++i)
          Check(engine::json::Stringify((*old)[i]) == engine::json::Stringify((*list)[i]), "earlier invitees unchanged");
      if (before) Check(Rest(*before) == Rest(*after), "the rest of another device's document is unchanged");
      else Check(after->MemberCount() == 1, "a new foreign document holds only the invitee");
    }
  }
  const DocumentReply read = service.Read(caller, collection, name);
  if (read.status == 200) Check(ParseObject(read.body, error).has_value(), "a read answers an object");
  return 0;
}
