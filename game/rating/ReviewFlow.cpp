/*
 * Sends a player who wants to rate the game either to the platform's review or to the store page,
 * then reports back through `done`. Without a review service both happen before Run returns;
 * otherwise they wait for the service's answer.
 */
#include "game/rating/ReviewFlow.h"

#include <memory>

#include "engine/Console.h"
#include "engine/Services.h"
#include "game/data/FireStoreData.h"
#include "game/shell/UiEffects.h"

#ifndef ZINTORA_STORE_PAGE_URL_DEFAULT
#define ZINTORA_STORE_PAGE_URL_DEFAULT ""
#endif

namespace zintora::ReviewFlow {

std::string StorePageUrl() {
  std::string configured = ZINTORA_STORE_PAGE_URL_DEFAULT;
  return configured.empty() ? FireStoreData::ServerBase() + "/store" : configured;
}

void Run(std::function<void()> done) {
  // Held by shared pointer so that the callback outlives Run until the review service answers. An
  // empty `done` is allowed and is tested before each call.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  auto review = engine::Services::Get().review;
  if (!review) {
    Utilities::OpenUrl(StorePageUrl());
    if (*finish) (*finish)();
    return;
  }
  review->RequestReview([finish](bool available) {
    if (!available) {
      engine::Console::Log("In-app review is not available here; opening the store page.");
      Utilities::OpenUrl(StorePageUrl());
    }
    if (*finish) (*finish)();
  });
}

}  // namespace zintora::ReviewFlow
