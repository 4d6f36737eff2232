#include "server/Store.h"

#include <filesystem>

#include "server/redis/RedisStore.h"
#include "server/sqlite/SqliteStore.h"

namespace server {

std::unique_ptr<Store> OpenStore(const StoreConfig& config) {
  if (config.kind == "sqlite") {
    if (config.dataDir.empty()) throw StoreError("sqlite: no data folder given");
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    if (ec) throw StoreError("cannot create the data folder " + config.dataDir + ": " + ec.message());
    auto path = std::filesystem::path(config.dataDir) / SqliteStore::kFileName;
    return std::make_unique<SqliteStore>(path.string(), config.connections);
  }
  if (config.kind == "redis") {
    auto address = ParseRedisUrl(config.redisUrl);
    if (!address)
      throw StoreError(
          "redis: malformed address (expected redis://host:port[/db], redis-cluster://host:port,host:port,... "
          "or redis-sentinel://host:port,host:port,.../<master name>[/db])");
    address->waitReplicas = config.waitReplicas;
    address->waitMilliseconds = config.waitMilliseconds;
    return std::make_unique<RedisStore>(*address, config.connections);
  }
  throw StoreError("unknown store kind \"" + config.kind + "\"");
}

}  // namespace server
