// A web client that passes every request on to another and counts those in flight: sent, and
// their answer not yet handed to the caller's callback. A script's `idle` step waits for the
// count to reach zero.
#pragma once
#include <atomic>
#include <memory>

#include "engine/Http.h"

namespace engine {

class CountingHttp final : public IHttp {
 public:
  explicit CountingHttp(std::shared_ptr<IHttp> inner);
  void Send(HttpRequest request, HttpCallback callback) override;
  int InFlight() const { return *inFlight_; }

 private:
  std::shared_ptr<IHttp> inner_;
  // Shared with the callbacks, which may outlive this client.
  std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace engine
