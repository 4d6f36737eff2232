// Where a key lives in a Redis Cluster: its slot (CRC16 of the key, or of its hash tag, modulo
// 16384), which master serves each slot (from CLUSTER SLOTS), and the redirections a node
// answers with when it does not hold a key (MOVED: the slot moved for good; ASK: ask that node
// once, for this command only, while the slot migrates). No I/O here: both the blocking
// connections and the network loops' connections route through it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct redisReply;

namespace server {

struct RedisNode {
  std::string host;
  int port = 0;
  std::string Name() const { return host + ":" + std::to_string(port); }
  bool operator==(const RedisNode&) const = default;
};

namespace redis {

constexpr int kSlots = 16384;

// CRC16/XMODEM, the checksum Redis Cluster hashes keys with.
uint16_t Crc16(std::string_view data);
// The key's slot: of the text between the first "{" and the next "}" when that is not empty,
// else of the whole key.
int KeySlot(std::string_view key);

struct Redirect {
  bool ask = false;  // ASK (once, after ASKING), else MOVED
  int slot = 0;
  RedisNode node;
};
// Reads "MOVED 3999 127.0.0.1:6381" or "ASK ..."; an empty host (":6381") means the node that
// answered, `asked`. Nullopt for any other error.
std::optional<Redirect> ParseRedirect(std::string_view error, const RedisNode& asked);

class SlotMap {
 public:
  // From a CLUSTER SLOTS reply of `asked`; nullopt when it is not one or names no master.
  static std::optional<SlotMap> FromClusterSlots(const redisReply* reply, const RedisNode& asked);
  // One node for every slot (a Sentinel-managed master).
  static SlotMap Single(const RedisNode& master);

  const RedisNode& Owner(int slot) const { return masters_[owner_[slot]]; }
  const std::vector<RedisNode>& Masters() const { return masters_; }
  // A MOVED answer, before the next full map arrives.
  void Assign(int slot, const RedisNode& node);

 private:
  std::vector<RedisNode> masters_;
  std::array<uint16_t, kSlots> owner_{};
};

}  // namespace redis
}  // namespace server
