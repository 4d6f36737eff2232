/*
 * Keeps one push token per device and a list of messages per token in Redis. Register writes the
 * device's token and then the token's own device key, whose existence is how the scripts know a
 * token. Send, Inbox and Ack each run one script on that key and the inbox, so the check and the
 * change cannot be split by another client. Inbox items are text with the oldest at the head;
 * Encode, Decode and the patterns in the scripts all rely on the same layout and must change
 * together.
 */
#include "server/redis/RedisPush.h"

#include <hiredis/hiredis.h>

#include <charconv>

#include "engine/Json.h"
#include "server/Store.h"
#include "server/redis/RedisStore.h"

namespace server {
namespace {

// Drops the inbox's head while it is `cutoff` seconds old or older.
#define ZT_DROP_OLD                                                          \
  "local cutoff = tonumber(ARGV[1])\n"                                       \
  "while true do\n"                                                          \
  "  local head = redis.call('LINDEX', KEYS[2], 0)\n"                        \
  "  if not head then break end\n"                                           \
  "  local at = tonumber(string.match(head, '^(%-?%d+) '))\n"                \
  "  if at and at > cutoff then break end\n"                                 \
  "  redis.call('LPOP', KEYS[2])\n"                                          \
  "end\n"

// KEYS[1] the token's device, KEYS[2] its inbox; ARGV: cutoff, item, most kept, seconds kept.
// Returns 0 for an unknown token, else 1.
const redis::Script kSend{
    "if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end\n"
    "redis.call('RPUSH', KEYS[2], ARGV[2])\n"
    "redis.call('LTRIM', KEYS[2], -tonumber(ARGV[3]), -1)\n"
    ZT_DROP_OLD
    "redis.call('EXPIRE', KEYS[2], ARGV[4])\n"
    "return 1\n"};

// KEYS as above; ARGV[1] the cutoff. Returns {0} for an unknown token, else {1, item, ...}.
const redis::Script kInbox{
    "if redis.call('EXISTS', KEYS[1]) == 0 then return {0} end\n"
    ZT_DROP_OLD
    "local out = {1}\n"
    "for _, item in ipairs(redis.call('LRANGE', KEYS[2], 0, -1)) do out[#out + 1] = item end\n"
    "return out\n"};

// KEYS as above; ARGV the ids. Returns -1 for an unknown token, else how many were removed.
const redis::Script kAck{
    "if redis.call('EXISTS', KEYS[1]) == 0 then return -1 end\n"
    "local wanted = {}\n"
    "for i = 1, #ARGV do wanted[ARGV[i]] = true end\n"
    "local removed = 0\n"
    "for _, item in ipairs(redis.call('LRANGE', KEYS[2], 0, -1)) do\n"
    "  local id = string.match(item, '^%-?%d+ (%S+) ')\n"
    "  if id and wanted[id] then\n"
    "    removed = removed + redis.call('LREM', KEYS[2], 1, item)\n"
    "    wanted[id] = nil\n"
    "  end\n"
    "end\n"
    "return removed\n"};

#undef ZT_DROP_OLD

// The tag here is the device and in TokenKey the token, so on a cluster the two can lie in
// different slots and no single script may touch both.
std::string DeviceKey(std::string_view device) { return "zt:push-device:{" + std::string(device) + "}"; }
// Both keys of a token share its hash tag, which lets a script use them together on a cluster.
std::string TokenKey(std::string_view token, const char* part) {
  return "zt:push:{" + std::string(token) + "}:" + part;
}

// "<sent second> <id> {"sender":...,"data":{...}}"
std::string Encode(const PushMessage& m) {
  // `data` goes in unquoted, so it must already be JSON, and Decode accepts only an object there.
  // The id must hold no space, since spaces mark where it ends.
  engine::json::Writer w;
  w.StartObject().Key("sender").String(m.sender).Key("data").Raw(m.data).EndObject();
  return std::to_string(m.sentAt) + " " + m.id + " " + w.Take();
}

// Only the first two spaces split the item; later ones belong to the JSON. "1700 ab {...}" gives
// second 1700 and id ab. A missing sender becomes empty, while a bad time or missing data refuses
// the item.
std::optional<PushMessage> Decode(std::string_view item) {
  auto first = item.find(' ');
  auto second = first == std::string_view::npos ? first : item.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  PushMessage m;
  auto [end, ec] = std::from_chars(item.data(), item.data() + first, m.sentAt);
  if (ec != std::errc() || end != item.data() + first) return std::nullopt;
  m.id = std::string(item.substr(first + 1, second - first - 1));
  auto doc = engine::json::Parse(item.substr(second + 1));
  if (!doc || !doc->IsObject()) return std::nullopt;
  const engine::json::Value* data = engine::json::Member(*doc, "data");
  if (!data || !data->IsObject()) return std::nullopt;
  m.sender = engine::json::GetString(*doc, "sender").value_or("");
  m.data = engine::json::Stringify(*data);
  return m;
}

}  // namespace

std::string RedisPush::Register(std::string_view device, std::string_view fresh, int64_t) {
  const std::string deviceKey = DeviceKey(device);
  redis::Pool::Lease c(pool_);
  // NX keeps a token the device already has, and the GET then reads whichever one won. Two
  // registrations at once therefore return the same token, and `fresh` may go unused.
  c->Checked({"SET", deviceKey, fresh, "NX"});
  redis::Reply held = c->Checked({"GET", deviceKey});
  if (held->type != REDIS_REPLY_STRING) throw StoreError("redis: the push token just kept is missing");
  const std::string token = redis::Text(held.get());
  // Also when the token was there already: a registration cut short before this line is mended.
  c->Checked({"SET", TokenKey(token, "device"), device});
  return token;
}

std::optional<std::string> RedisPush::TokenOf(std::string_view device) {
  redis::Pool::Lease c(pool_);
  redis::Reply held = c->Checked({"GET", DeviceKey(device)});
  if (held->type != REDIS_REPLY_STRING) return std::nullopt;
  return redis::Text(held.get());
}

// The script adds the item, trims to the newest `perToken`, then drops old heads. Sent at 1000
// with a maximum age of 600, the cutoff is 400: a head from 400 goes, one from 401 stays and ends
// the search. The whole inbox expires `maxAgeSeconds` after its last send. False means the token
// is unknown and nothing was stored.
bool RedisPush::Send(std::string_view token, const PushMessage& message, PushLimits limits) {
  const std::string cutoff = std::to_string(message.sentAt - limits.maxAgeSeconds), item = Encode(message),
                    most = std::to_string(limits.perToken), kept = std::to_string(limits.maxAgeSeconds);
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Eval(kSend, 2, {TokenKey(token, "device"), TokenKey(token, "inbox"), cutoff, item, most, kept});
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: unexpected reply to a push send");
  return r->integer == 1;
}

// Reading removes only heads that are too old; the rest stay until Ack, so a second read returns
// them again.
std::optional<std::vector<PushMessage>> RedisPush::Inbox(std::string_view token, int64_t now, PushLimits limits) {
  const std::string cutoff = std::to_string(now - limits.maxAgeSeconds);
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Eval(kInbox, 2, {TokenKey(token, "device"), TokenKey(token, "inbox"), cutoff});
  if (r->type != REDIS_REPLY_ARRAY || r->elements < 1 || r->element[0]->type != REDIS_REPLY_INTEGER)
    throw StoreError("redis: unexpected reply to an inbox read");
  // The leading number tells an unknown token, {0}, from a known one with an empty inbox, {1}.
  if (r->element[0]->integer == 0) return std::nullopt;
  std::vector<PushMessage> messages;
  // An item that cannot be decoded is left out of the answer but stays in the list.
  for (size_t i = 1; i < r->elements; ++i)
    if (auto m = Decode(redis::Text(r->element[i]))) messages.push_back(std::move(*m));
  return messages;
}

// The two keys come first and the ids follow as the script's arguments. Each id removes at most
// one item, and repeated or absent ids add nothing: a, a, b with only a in the inbox gives 1.
std::optional<int> RedisPush::Ack(std::string_view token, const std::vector<std::string>& ids) {
  std::vector<std::string> keys = {TokenKey(token, "device"), TokenKey(token, "inbox")};
  std::vector<std::string_view> args(keys.begin(), keys.end());
  args.insert(args.end(), ids.begin(), ids.end());
  redis::Pool::Lease c(pool_);
  redis::Reply r = c->Eval(kAck, 2, args);
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("redis: unexpected reply to an acknowledgement");
  if (r->integer < 0) return std::nullopt;
  return static_cast<int>(r->integer);
}

PushStore& RedisStore::Push() {
  // Built on first use, and once even when several threads ask together; the reference is good for
  // as long as the store lives.
  std::call_once(pushOnce_, [this] { push_ = std::make_unique<RedisPush>(pool_); });
  return *push_;
}

}  // namespace server
