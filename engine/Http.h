// Web requests: GET and POST with headers and a time-out. Requests run on one worker thread
// (libcurl's multi interface); each callback runs on the main thread. A network failure
// (refused, time-out, bad address) is told apart from an HTTP error status.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
  bool networkError = false;  // no HTTP answer at all; `error` says why
  bool timedOut = false;
  int status = 0;             // HTTP status when there was an answer
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string error;
  bool Ok() const { return !networkError && status >= 200 && status < 300; }
};

using HttpHeaders = std::map<std::string, std::string>;
using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  std::string body;
  HttpHeaders headers;
  double timeoutSeconds = 10;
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
    Client().Send({"GET", url, "", headers, timeoutSeconds}, std::move(callback));
  }
  static void Post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                   double timeoutSeconds, HttpCallback callback) {
    Client().Send({"POST", url, body, headers, timeoutSeconds}, std::move(callback));
  }
};

// The libcurl client (one worker thread). Destroying it cancels what is in flight.
std::shared_ptr<IHttp> MakeCurlHttp();

}  // namespace engine
