// The stores as type parameters, so a store contract is one typed test suite run on each:
// SQLite in a temporary folder, a private redis-server and a private Redis Cluster. Open() may be called again to
// reopen the same data, as a restarted server would.
//   TYPED_TEST_SUITE(MyStoreTest, StoreKinds, StoreKindNames);
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "Processes.h"
#include "server/Store.h"

namespace testing_server {

struct SqliteKind {
  TempDir dir;
  std::unique_ptr<server::Store> Open(int connections = 4) {
    return server::OpenStore({"sqlite", dir.path(), "", connections});
  }
};

struct RedisKind {
  RedisProcess redis;
  std::unique_ptr<server::Store> Open(int connections = 4) {
    return server::OpenStore({"redis", "", redis.url(), connections});
  }
};

// Three masters of a cluster shared by the tests of one process, emptied for each.
struct RedisClusterKind {
  static RedisCluster& Cluster() {
    static RedisCluster cluster(3);
    return cluster;
  }
  RedisClusterKind() { Cluster().Flush(); }
  std::unique_ptr<server::Store> Open(int connections = 4) {
    return server::OpenStore({"redis", "", Cluster().url(), connections});
  }
};

using StoreKinds = ::testing::Types<SqliteKind, RedisKind, RedisClusterKind>;

struct StoreKindNames {
  template <typename T>
  static std::string GetName(int) {
    if (std::is_same_v<T, SqliteKind>) return "Sqlite";
    return std::is_same_v<T, RedisKind> ? "Redis" : "RedisCluster";
  }
};

}  // namespace testing_server
