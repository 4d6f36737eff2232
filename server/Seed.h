// Loads the content tool's server edition into the store: DIR/General/<document>.json, one file
// per document of the read-only "General" collection. Every file is checked before anything is
// written, so a bad file leaves the store as it was. Documents whose content is unchanged are
// not rewritten, so their versions stay and seeding on every start is cheap.
#pragma once
#include <string>

#include "server/Store.h"

namespace server {

struct SeedResult {
  bool ok = false;
  int written = 0;
  int unchanged = 0;
  std::string error;  // when !ok
};

SeedResult SeedContent(Store& store, const std::string& contentDir);

}  // namespace server
