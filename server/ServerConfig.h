// What zintora-server serves and how much it lets any one client hold. Filled from the command
// line (server/Options.cpp); the routes read the first group, the HTTP front the second.
#pragma once
#include <cstddef>
#include <string>

#include "server/ClientAddress.h"
#include "server/CountryTable.h"

namespace server {

// Past this many network threads a load on loopback gained little (about 6 % from 8 to 15 on a
// 15-core machine, against 36 % from 4 to 8), while each one more competes with the store's
// threads, the SQLite writer above all.
inline constexpr int kDefaultIoThreads = 8;

struct ServerConfig {
  std::string bind = "127.0.0.1";
  int port = 8080;               // 0: any free port
  std::string dataDir;           // the store's folder; also holds an operator's own legal pages
  std::string imagesDir;         // empty: no images are served
  std::string webRoot;           // the game built for the browser, served at /play; empty: none
  // Put before the relative addresses of the settings it serves ("http://host:port", no
  // trailing slash). Empty: the listening address, unless that is a wildcard.
  std::string publicBase;
  // Short links may point only at or below this address (the game's web page); empty: publicBase.
  std::string webBase;
  std::string countryKey;        // empty: the country lookup refuses every caller
  std::string adminToken;        // empty: no admin writes over HTTP
  std::string pushSender;        // the sender of every push message (the game checks it)
  std::string defaultCountry;    // answer when neither the table nor X-Country decides
  CountryTable countries;
  bool accessLog = true;
  // Leaderboards: the largest score a player may send, and (tests only) a file holding the
  // Unix seconds the periods are computed from instead of the system clock.
  int leaderboardMaxAmount = 1'000'000;
  std::string testClockFile;
  // Analytics events: the key of the installs' keyed hash (empty: no events are taken), and how
  // long they are kept.
  std::string eventsKey;
  int eventsRetentionDays = 90;

  // The front. Network threads parse and write, and wait on a store that can wait on their
  // events (Redis); other store calls run on the workers.
  int ioThreads = 0;             // 0: one per core, at most kDefaultIoThreads
  int threads = 0;               // store workers for writes, and as many for reads; 0: 8
  size_t maxBodyBytes = 1 << 20;
  size_t maxHeaderBytes = 16 << 10;
  int maxConnections = 10000;    // in total; also kept under the process's file limit
  int maxConnectionsPerAddress = 256;
  size_t maxQueuedRequests = 8192;  // waiting for the store; past it a request is answered 503
  int headerTimeoutSeconds = 10;    // from the first byte (or the connection) to the end of the headers
  int idleTimeoutSeconds = 60;      // a kept-alive connection with no request
  int bodyTimeoutSeconds = 30;      // reading a body, and writing an answer

  // Behind a load balancer. Peers in trustedProxies name the client (PROXY protocol,
  // X-Forwarded-For) and may pass X-Country; testTrustXCountry believes X-Country from anyone.
  AddressRanges trustedProxies;
  bool testTrustXCountry = false;
  int drainSeconds = 10;            // after SIGTERM, how long answers in progress may take
  // "host:port" of a second listener that answers /metrics without the admin token; empty: none.
  std::string metricsBind;
};

}  // namespace server
