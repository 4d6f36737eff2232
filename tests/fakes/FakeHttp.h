// A scripted web client for tests. Records every request and answers it from a handler or a
// table of canned responses. Answers arrive the way real ones do, on the main thread: by default
// on the next MainThread::Drain (a frame); in held mode only when the test delivers them.
// A request nothing answers gets a network error, as if the device were offline.
#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Http.h"

namespace fakes {

class FakeHttp final : public engine::IHttp {
 public:
  using Handler = std::function<std::optional<engine::HttpResponse>(const engine::HttpRequest&)>;

  // Ready-made answers.
  static engine::HttpResponse Status(int status, std::string body = "", engine::HttpHeaders headers = {});
  static engine::HttpResponse NetworkError(std::string error = "Could not connect to the server.");
  static engine::HttpResponse TimedOut();

  void Send(engine::HttpRequest request, engine::HttpCallback callback) override;

  // Canned answer for every request with this method and URL. A URL ending in '*' matches by
  // prefix. Later entries win over earlier ones.
  void Respond(const std::string& method, const std::string& url, engine::HttpResponse response);
  // Consulted before the table; nullopt falls through to it.
  void SetHandler(Handler handler);
  void ClearResponses();

  // Held mode: answers wait until Deliver*; Answer() may replace the answer of a held request.
  void SetHeld(bool held);
  int HeldCount() const;
  // Runs the callbacks of held requests now, in the order they were sent; returns how many ran.
  int DeliverAll();
  bool DeliverNext();
  // Answers the held request `index` (0 = oldest held) with `response`, now.
  bool Answer(size_t index, const engine::HttpResponse& response);

  // Every request sent so far, oldest first.
  std::vector<engine::HttpRequest> Requests() const;
  std::optional<engine::HttpRequest> LastRequest() const;
  // Requests whose URL starts with `urlPrefix`.
  int CountRequests(const std::string& urlPrefix = "") const;
  void ClearRequests();

 private:
  struct Held {
    engine::HttpResponse response;
    engine::HttpCallback callback;
  };
  engine::HttpResponse AnswerFor(const engine::HttpRequest& request) const;

  mutable std::mutex mutex_;
  struct Entry {
    std::string method, url;
    engine::HttpResponse response;
  };
  std::vector<Entry> table_;
  Handler handler_;
  bool held_ = false;
  std::vector<Held> pending_;
  std::vector<engine::HttpRequest> requests_;
};

}  // namespace fakes
