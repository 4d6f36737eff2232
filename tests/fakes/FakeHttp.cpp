/*
 * Answers HTTP requests from a handler or a table of canned responses, and records them. Send
 * picks the response at once, then either posts the callback to the main thread or, while held,
 * queues it for DeliverNext, DeliverAll or Answer, which call it directly on the caller's thread.
 * One mutex guards the shared state and is released before handlers and delivered callbacks run.
 */
#include "tests/fakes/FakeHttp.h"

#include "engine/MainThread.h"

namespace fakes {

using engine::HttpRequest;
using engine::HttpResponse;

HttpResponse FakeHttp::Status(int status, std::string body, engine::HttpHeaders headers) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

HttpResponse FakeHttp::NetworkError(std::string error) {
  HttpResponse r;
  r.networkError = true;
  r.error = std::move(error);
  return r;
}

// A timeout counts as a network error too, so both flags are set.
HttpResponse FakeHttp::TimedOut() {
  HttpResponse r = NetworkError("The request timed out.");
  r.timedOut = true;
  return r;
}

void FakeHttp::Send(HttpRequest request, engine::HttpCallback callback) {
  // Chosen before locking, because AnswerFor takes the mutex itself, and before the request is
  // moved into the record. Requests a handler sends are thus recorded ahead of the one it is
  // answering.
  HttpResponse response = AnswerFor(request);
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
  if (!callback) return;
  if (held_) {
    pending_.push_back({std::move(response), std::move(callback)});
    return;
  }
  engine::MainThread::Post([callback = std::move(callback), response = std::move(response)] {
    callback(response);
  });
}

HttpResponse FakeHttp::AnswerFor(const HttpRequest& request) const {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  // The handler runs unlocked: it may send requests of its own.
  if (handler) {
    // An empty answer from the handler falls through to the table.
    if (auto answer = handler(request)) return *answer;
  }
  std::lock_guard lock(mutex_);
  // Newest first, so a later Respond overrides an earlier one for the same URL.
  for (auto it = table_.rbegin(); it != table_.rend(); ++it) {
    if (it->method != request.method) continue;
    const bool prefix = !it->url.empty() && it->url.back() == '*';
    const bool match = prefix ? request.url.compare(0, it->url.size() - 1, it->url, 0, it->url.size() - 1) == 0
                              : request.url == it->url;
    if (match) return it->response;
  }
  return NetworkError("Could not connect to the server (no canned answer for " + request.method + " " +
                      request.url + ").");
}

void FakeHttp::Respond(const std::string& method, const std::string& url, HttpResponse response) {
  std::lock_guard lock(mutex_);
  table_.push_back({method, url, std::move(response)});
}

void FakeHttp::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void FakeHttp::ClearResponses() {
  std::lock_guard lock(mutex_);
  table_.clear();
  handler_ = nullptr;
}

// Ending the hold leaves queued answers waiting; they still have to be delivered.
void FakeHttp::SetHeld(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
}

int FakeHttp::HeldCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

// Also delivers, and counts, answers that callbacks add to the queue during the loop.
int FakeHttp::DeliverAll() {
  int count = 0;
  while (DeliverNext()) ++count;
  return count;
}

bool FakeHttp::DeliverNext() {
  Held next;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return false;
    next = std::move(pending_.front());
    pending_.erase(pending_.begin());
  }
  // Unlocked: a callback commonly sends the next request.
  next.callback(next.response);
  return true;
}

// Replaces the response chosen at Send. The index is a place in the current queue, so after
// answering 0 the next request becomes 0.
bool FakeHttp::Answer(size_t index, const HttpResponse& response) {
  Held next;
  {
    std::lock_guard lock(mutex_);
    if (index >= pending_.size()) return false;
    next = std::move(pending_[index]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  next.callback(response);
  return true;
}

// Returns a copy, so the caller can read it without the lock.
std::vector<HttpRequest> FakeHttp::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::optional<HttpRequest> FakeHttp::LastRequest() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  return requests_.back();
}

// An empty prefix counts every request.
int FakeHttp::CountRequests(const std::string& urlPrefix) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& r : requests_)
    if (r.url.compare(0, urlPrefix.size(), urlPrefix) == 0) ++count;
  return count;
}

void FakeHttp::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace fakes
