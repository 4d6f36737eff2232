// Web requests: GET and POST with headers and a time-out. Requests run on one worker thread
// (libcurl's multi interface); each callback runs on the main thread. A network failure
// (refused, time-out, bad address) is told apart from an HTTP error status. Every answer is
// bounded: a body past the request's limit, or an endless header block, ends the request as a
// network failure, so a broken or hostile server cannot fill the memory.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Signal.h"

namespace engine {

struct HttpResponse {
  bool networkError = false;  // no HTTP answer at all; `error` says why
  bool timedOut = false;
  bool tooLarge = false;      // the answer passed the request's body limit (also a network error)
  int status = 0;             // HTTP status when there was an answer
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string error;
  bool Ok() const { return !networkError && status >= 200 && status < 300; }
};

using HttpHeaders = std::map<std::string, std::string>;
using HttpCallback = std::function<void(const HttpResponse&)>;

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kDefaultMaxBodyBytes = 8 * kMiB;
// The header block of one answer; real servers send a few KiB.
constexpr size_t kMaxHeaderBytes = 256 * 1024;

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  std::string body;
  HttpHeaders headers;
  double timeoutSeconds = 10;
  size_t maxBodyBytes = kDefaultMaxBodyBytes;  // of the answer
};

class IHttp {
 public:
  virtual ~IHttp() = default;
  virtual void Send(HttpRequest request, HttpCallback callback) = 0;
};

class Http {
 public:
  static IHttp& Client();
  static void Set(std::shared_ptr<IHttp> http);  // nullptr restores the real client

  static void Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds,
                  HttpCallback callback) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    r.timeoutSeconds = timeoutSeconds;
    Client().Send(std::move(r), std::move(callback));
  }
  static void Post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                   double timeoutSeconds, HttpCallback callback) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers = headers;
    r.timeoutSeconds = timeoutSeconds;
    Client().Send(std::move(r), std::move(callback));
  }
  static void Send(HttpRequest request, HttpCallback callback) { Client().Send(std::move(request), std::move(callback)); }

  // The same, bound to an owner node: the answer is dropped when the owner is gone by then.
  static void Get(const Node* owner, const std::string& url, const HttpHeaders& headers, double timeoutSeconds,
                  HttpCallback callback) {
    Get(url, headers, timeoutSeconds, BindToOwner(owner, std::move(callback)));
  }
  static void Post(const Node* owner, const std::string& url, const std::string& body, const HttpHeaders& headers,
                   double timeoutSeconds, HttpCallback callback) {
    Post(url, body, headers, timeoutSeconds, BindToOwner(owner, std::move(callback)));
  }
  static void Send(const Node* owner, HttpRequest request, HttpCallback callback) {
    Send(std::move(request), BindToOwner(owner, std::move(callback)));
  }
};

// The libcurl client (one worker thread). Destroying it cancels what is in flight. The first one
// made opens libcurl on the calling thread.
std::shared_ptr<IHttp> MakeCurlHttp();
// Ends the worker of every libcurl client: what is in flight is dropped, later requests get no
// answer. The app calls it once its run is over; it also runs at exit, before the libraries'
// own clean-up.
void StopCurlClients();

}  // namespace engine
