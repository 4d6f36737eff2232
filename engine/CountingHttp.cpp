/*
 * Raises the count before passing a request on and lowers it just before the callback, which
 * therefore no longer counts itself.
 */
#include "engine/CountingHttp.h"

#include <utility>

namespace engine {

CountingHttp::CountingHttp(std::shared_ptr<IHttp> inner) : inner_(std::move(inner)) {}

void CountingHttp::Send(HttpRequest request, HttpCallback callback) {
  ++*inFlight_;
  inner_->Send(std::move(request), [count = inFlight_, callback = std::move(callback)](const HttpResponse& r) {
    --*count;
    if (callback) callback(r);
  });
}

}  // namespace engine
