/*
 * Turns keys into cluster slots and slots into nodes. KeySlot hashes a key with Crc16, and a
 * SlotMap, built from a CLUSTER SLOTS reply or from a single master, holds an index into its
 * master list for each slot. ParseRedirect reads the node's correction, which Assign can then
 * write into the map.
 */
#include "server/redis/RedisSlots.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>

namespace server::redis {
namespace {

bool ParsePort(std::string_view text, int& port) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return ec == std::errc() && end == text.data() + text.size() && port > 0 && port <= 65535;
}

}  // namespace

uint16_t Crc16(std::string_view data) {
  uint16_t crc = 0;
  for (unsigned char byte : data) {
    crc ^= static_cast<uint16_t>(byte << 8);
    // The top bit decides whether the polynomial is folded in after the shift; the cast drops what
    // moves past 16 bits.
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

int KeySlot(std::string_view key) {
  if (auto open = key.find('{'); open != std::string_view::npos) {
    auto close = key.find('}', open + 1);
    // "zt:doc:{a/b}" hashes only "a/b", while "x{}y" has nothing between its braces and is hashed
    // whole.
    if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
  }
  // kSlots is a power of two, so the mask equals the modulo: 49153 & 16383 gives 1.
  return Crc16(key) & (kSlots - 1);
}

std::optional<Redirect> ParseRedirect(std::string_view error, const RedisNode& asked) {
  Redirect r;
  if (error.rfind("MOVED ", 0) == 0) {
    error.remove_prefix(6);
  } else if (error.rfind("ASK ", 0) == 0) {
    r.ask = true;
    error.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  auto space = error.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  auto [end, ec] = std::from_chars(error.data(), error.data() + space, r.slot);
  // The range check matters beyond parsing, because Assign uses the slot as an array index
  // unchecked.
  if (ec != std::errc() || end != error.data() + space || r.slot < 0 || r.slot >= kSlots) return std::nullopt;
  std::string_view node = error.substr(space + 1);
  // The last colon splits off the port, so an IPv6 host keeps its own colons.
  auto colon = node.rfind(':');
  if (colon == std::string_view::npos || !ParsePort(node.substr(colon + 1), r.node.port)) return std::nullopt;
  r.node.host = colon == 0 ? asked.host : std::string(node.substr(0, colon));
  return r;
}

std::optional<SlotMap> SlotMap::FromClusterSlots(const redisReply* reply, const RedisNode& asked) {
  if (!reply || reply->type != REDIS_REPLY_ARRAY) return std::nullopt;
  SlotMap map;
  for (size_t i = 0; i < reply->elements; ++i) {
    const redisReply* range = reply->element[i];
    if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) return std::nullopt;
    const redisReply *first = range->element[0], *last = range->element[1], *master = range->element[2];
    if (first->type != REDIS_REPLY_INTEGER || last->type != REDIS_REPLY_INTEGER || master->type != REDIS_REPLY_ARRAY ||
        master->elements < 2 || master->element[0]->type != REDIS_REPLY_STRING ||
        master->element[1]->type != REDIS_REPLY_INTEGER)
      return std::nullopt;
    // Checked before the loop below writes owner_ at these positions.
    if (first->integer < 0 || last->integer >= kSlots || first->integer > last->integer) return std::nullopt;
    RedisNode node{std::string(master->element[0]->str, master->element[0]->len), static_cast<int>(master->element[1]->integer)};
    // Redis names the node that answered by an empty host when it does not know its own address.
    if (node.host.empty() || node.host == "?") node.host = asked.host;
    // A master with several ranges is listed once. Ranges 0-99 of A, 100-199 of B and 200-299 of A
    // give masters {A, B} and indexes 0, 1, 0.
    auto at = std::find(map.masters_.begin(), map.masters_.end(), node);
    if (at == map.masters_.end()) at = map.masters_.insert(at, node);
    const auto index = static_cast<uint16_t>(at - map.masters_.begin());
    for (long long s = first->integer; s <= last->integer; ++s) map.owner_[static_cast<size_t>(s)] = index;
  }
  // Slots no master serves go to the first: it answers them with an error of its own.
  if (map.masters_.empty()) return std::nullopt;
  return map;
}

SlotMap SlotMap::Single(const RedisNode& master) {
  SlotMap map;
  // owner_ starts as zeros, so every slot already points at this one entry.
  map.masters_.push_back(master);
  return map;
}

void SlotMap::Assign(int slot, const RedisNode& node) {
  auto at = std::find(masters_.begin(), masters_.end(), node);
  // Appending leaves the indexes stored for other slots valid; inserting elsewhere would shift
  // them.
  if (at == masters_.end()) at = masters_.insert(at, node);
  owner_[static_cast<size_t>(slot)] = static_cast<uint16_t>(at - masters_.begin());
}

}  // namespace server::redis
