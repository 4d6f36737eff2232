// The documents on a network loop when Redis is more than one node: a Redis Cluster (each
// command to the master that serves its key's slot, over one pipelined LoopConnection per
// master) or a Sentinel-managed master (every slot on the master Sentinel names).
//
// The map comes from CLUSTER SLOTS (or Sentinel) on the first command, and again after a MOVED,
// a node that cannot be reached, a lost connection, or a refusal that ran nothing (READONLY,
// TRYAGAIN, CLUSTERDOWN, a master that says it is a replica). Commands that arrive while a map
// is on its way wait for it. ASK goes to the named node once, after ASKING. A command that was
// certainly not run (its node unreachable, a refusal) is sent once more on the new map; a read
// also after a lost connection; a write that may have run is answered with the failure.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/redis/RedisLoop.h"
#include "server/redis/RedisSlots.h"

namespace server::redis {

class LoopRouter final : public LoopStore {
 public:
  LoopRouter(boost::asio::io_context& loop, const RedisAddress& address, std::string putSha);
  ~LoopRouter() override;

  void Get(std::string_view collection, std::string_view name, Found done) override;
  void Put(std::string_view collection, std::string_view name, std::string_view json, Expect expect,
           int64_t writes, Stored done) override;
  void Run(std::function<void()> task) override;

  // How many maps it has asked for (tests).
  int Refreshes() const { return refreshes_; }

 private:
  struct Op;
  void Dispatch(const std::shared_ptr<Op>& op);
  void Answered(const std::shared_ptr<Op>& op, const RedisNode& node, bool failing, const char* error,
                WriteOutcome outcome, std::optional<StoredDocument> document);
  void Deliver(const Op& op, const char* error, WriteOutcome outcome, std::optional<StoredDocument> document);
  void Park(const std::shared_ptr<Op>& op);
  void Refresh();
  void AskForSlots(std::vector<RedisNode> candidates, size_t next);
  void AskSentinel(size_t next);
  void Refreshed(std::optional<SlotMap> map, const std::string& error);
  LoopConnection& To(const RedisNode& node);

  boost::asio::io_context& loop_;
  const RedisAddress address_;
  const std::string putSha_;
  std::optional<SlotMap> map_;
  std::map<std::string, std::unique_ptr<LoopConnection>> nodes_, sentinels_;  // by "host:port"
  std::vector<std::shared_ptr<Op>> parked_;  // waiting for the map
  bool refreshing_ = false;
  int refreshes_ = 0;
};

}  // namespace server::redis
