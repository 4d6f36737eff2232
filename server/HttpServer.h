// The HTTP front of zintora-server (cpp-httplib, a pool of worker threads):
//   GET  /get_time                         Unix seconds, decimal text
//   GET  /ping                             reachability ("ok")
//   GET  /country/?key=K                   two-letter code of the caller, plain text
//   GET  /images/NAME                      a file of the images folder
//   GET|PUT|PATCH /v1/documents/{collection}/{document}
//        version in X-Version and ETag; If-Match: N | * and If-None-Match: * for conditional writes
// Handlers are thin: documents go to DocumentService, everything else is a few lines here.
// One access-log line per request goes to the console; it holds the path, never the query
// string or a header, so keys and tokens stay out of it.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "server/CountryTable.h"
#include "server/Store.h"

namespace server {

struct ServerConfig {
  std::string bind = "127.0.0.1";
  int port = 8080;               // 0: any free port
  std::string imagesDir;         // empty: no images are served
  std::string countryKey;        // empty: the country lookup refuses every caller
  std::string adminToken;        // empty: no admin writes over HTTP
  std::string defaultCountry;    // answer when neither the table nor X-Country decides
  CountryTable countries;
  int threads = 0;               // worker threads; 0: the library's default
  size_t maxBodyBytes = 1 << 20;
  bool accessLog = true;
};

class HttpServer {
 public:
  HttpServer(ServerConfig config, Store& store);
  ~HttpServer();

  // Binds the listening socket; returns the port (the chosen one for port 0), or -1.
  int Bind();
  // Serves until Stop() is called from another thread; in-flight requests finish first.
  bool Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Equal strings, in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace server
