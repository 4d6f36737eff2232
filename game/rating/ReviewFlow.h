// The review steps shared by both rating prompts: the platform's in-app review when it has one,
// else the game's store page in the browser, so a high rating always reaches a place where the
// game can be rated. The store page is a build setting (ZINTORA_STORE_PAGE_URL); without one it
// is the local server's "/store" page.
#pragma once
#include <functional>
#include <string>

namespace zintora::ReviewFlow {

std::string StorePageUrl();
// `done` runs once in every outcome, on the main thread.
void Run(std::function<void()> done);

}  // namespace zintora::ReviewFlow
