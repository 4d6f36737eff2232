/*
 * Keeps documents as Redis hashes and reads and writes them over a pool of blocking connections.
 * Get fetches both fields in one command, and Put runs the compare-and-set script, with
 * ExpectArgument encoding the condition and OutcomeOf decoding the reply. OnLoop loads the same
 * script once and gives a network loop its own non-blocking access to the same keys. Durability
 * asks the masters for their persistence settings and turns them into warnings.
 */
#include "server/redis/RedisStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>
#include <map>

#include "server/redis/RedisLoop.h"
#include "server/redis/RedisRouter.h"

namespace server {
namespace {

bool ParseInt(std::string_view text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be digits that fit: "12x" is refused although from_chars reads 12 from it.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// KEYS[1] the document; ARGV[1] "any", "absent" or the expected version; ARGV[2] the JSON;
// ARGV[3] how much the version rises. Returns the new version, or -1 when the expectation does
// not hold.
const redis::Script RedisStore::kPutScript{
    "local cur = tonumber(redis.call('HGET', KEYS[1], 'version') or '0')\n"
    "local want = ARGV[1]\n"
    "if want == 'absent' then\n"
    "  if cur ~= 0 then return -1 end\n"
    "elseif want ~= 'any' then\n"
    "  if cur ~= tonumber(want) then return -1 end\n"
    "end\n"
    "redis.call('HSET', KEYS[1], 'json', ARGV[2])\n"
    "return redis.call('HINCRBY', KEYS[1], 'version', ARGV[3])\n"};

// The words must match the ones kPutScript compares with; anything else reaches its tonumber as a
// version.
std::string RedisStore::ExpectArgument(Expect expect) {
  if (expect.kind == Expect::Kind::Anything) return "any";
  if (expect.kind == Expect::Kind::Absent) return "absent";
  return std::to_string(expect.version);
}

WriteOutcome RedisStore::OutcomeOf(long long reply, int64_t writes) {
  WriteOutcome outcome;
  // The script's -1: the expectation did not hold and nothing was written, so the default outcome
  // goes back.
  if (reply < 0) return outcome;
  outcome.applied = true;
  outcome.version = reply;
  // With writes 3, a new document goes from 0 to 3 and counts as created, while one at version 1
  // goes to 4 and does not.
  outcome.created = reply == writes;  // an existing document was at version 1 or more
  return outcome;
}

// The pool's opener reads address_ through this, so address_ has to be declared, and so
// initialised, before pool_.
RedisStore::RedisStore(RedisAddress address, int connections)
    : address_(std::move(address)),
      pool_(connections, 1, [this] { return redis::Connection::Open(address_); }) {}

RedisStore::~RedisStore() = default;

std::string RedisStore::DocumentKey(std::string_view collection, std::string_view name) {
  std::string key = "zt:doc:{";
  key.append(collection).append("/").append(name).append("}");
  return key;
}

std::optional<StoredDocument> RedisStore::Get(std::string_view collection, std::string_view name) {
  redis::Pool::Lease c(pool_);
  std::string key = DocumentKey(collection, name);
  redis::Reply r = c->Checked({"HMGET", key, "json", "version"});
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) throw StoreError("redis: unexpected reply to HMGET");
  redisReply* json = r->element[0];
  redisReply* version = r->element[1];
  // HMGET answers a missing key with nil for both fields, so an absent document ends here and not
  // as an error.
  if (json->type != REDIS_REPLY_STRING || version->type != REDIS_REPLY_STRING) return std::nullopt;
  StoredDocument doc;
  doc.json.assign(json->str, json->len);
  if (!ParseInt(std::string_view(version->str, version->len), doc.version))
    throw StoreError("redis: bad version field in " + key);
  return doc;
}

WriteOutcome RedisStore::Put(std::string_view collection, std::string_view name, std::string_view json,
                             Expect expect, int64_t writes) {
  std::string key = DocumentKey(collection, name);
  std::string want = ExpectArgument(expect);
  redis::Pool::Lease c(pool_);
  // The order is fixed by the script: the key as KEYS[1], then the expectation, the JSON and the
  // version step as ARGV[1] to ARGV[3].
  redis::Reply r = c->Eval(kPutScript, 1, {key, want, json, std::to_string(writes)});
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: unexpected reply to the write script");
  return OutcomeOf(r->integer, writes);
}

DurabilityReport RedisStore::Durability() {
  redis::Pool::Lease c(pool_);
  // Every master holds a share of the data: the report is the worst of theirs.
  std::map<std::string, std::map<std::string, std::optional<std::string>>> settings;
  for (const char* name : {"appendonly", "appendfsync", "save"}) {
    for (auto& [master, r] : c->OnEveryMaster({"CONFIG", "GET", name})) {
      // The entry is made before the reply is judged, so a master that refuses CONFIG still
      // appears below, with an empty value, and gets its note.
      auto& value = settings[master][name];
      if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 && r->element[1]->type == REDIS_REPLY_STRING)
        value = std::string(r->element[1]->str, r->element[1]->len);
    }
  }
  const bool several = settings.size() > 1;
  DurabilityReport report;
  for (auto& [master, values] : settings) {
    // With one master the store's own description names it; with several, the notes must tell them
    // apart.
    const std::string who = several ? master : Describe();
    auto appendOnly = values["appendonly"], fsync = values["appendfsync"], save = values["save"];
    if (!appendOnly || !save) {
      // Hosted Redis often disables CONFIG; its persistence is then the host's to promise.
      report.notes.push_back("cannot read the persistence settings of " + who +
                             " (CONFIG GET is refused); make sure it keeps its data on disk");
      continue;
    }
    bool aof = *appendOnly == "yes";
    // An empty or blank save setting means that no snapshot schedule exists; "3600 1" means one
    // does.
    bool snapshots = save->find_first_not_of(' ') != std::string::npos;
    if (!aof && !snapshots) {
      // One such master is enough to set this for the whole report, since its share of the
      // documents would be lost.
      report.keepsNothing = true;
      if (several) report.notes.push_back(who + " keeps nothing on disk");
      continue;
    }
    // From here on something reaches the disk, and a note is added only for a window of loss. With
    // the append-only file on, an fsync setting that is unreadable or neither "no" nor "everysec"
    // adds none.
    if (!aof) {
      report.notes.push_back(who + " keeps only snapshots (save " + *save +
                             "): a crash of Redis loses the writes since the last one; appendonly yes is safer");
    } else if (fsync && *fsync == "no") {
      report.notes.push_back(who + " has appendfsync no: a power loss may lose the last 30 seconds or so of writes");
    } else if (fsync && *fsync == "everysec") {
      report.notes.push_back(who + " has appendfsync everysec: a power loss may lose the last second of writes");
    }
  }
  return report;
}

void RedisStore::Ping() {
  redis::Pool::Lease c(pool_);
  c->Checked({"PING"});
}

std::unique_ptr<LoopStore> RedisStore::OnLoop(boost::asio::io_context& loop) {
  // Network loops may ask at the same time, and one load serves them all. If it throws, the flag
  // stays unset and the next call tries again.
  std::call_once(putShaOnce_, [this] {
    redis::Pool::Lease c(pool_);
    putSha_ = redis::Text(c->Checked({"SCRIPT", "LOAD", kPutScript.text}).get());
  });
  // A single server needs no slot map, so its loop talks to the connection directly; Cluster and
  // Sentinel addresses go through the router.
  if (address_.kind == RedisAddress::Kind::Single)
    return std::make_unique<redis::LoopConnection>(loop, address_, putSha_);
  return std::make_unique<redis::LoopRouter>(loop, address_, putSha_);
}

std::string RedisStore::Describe() const { return DescribeRedis(address_); }

}  // namespace server
