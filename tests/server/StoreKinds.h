// The two stores as type parameters, so a store contract is one typed test suite run on both:
// SQLite in a temporary folder and a private redis-server. Open() may be called again to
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

using StoreKinds = ::testing::Types<SqliteKind, RedisKind>;

struct StoreKindNames {
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, SqliteKind> ? "Sqlite" : "Redis";
  }
};

}  // namespace testing_server
