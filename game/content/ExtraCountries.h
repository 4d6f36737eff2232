// The extra-country step that ends every content load, for the cloud and for the packaged copy
// alike: the chosen country's extra levels are placed in the current set (the previous country's
// moved aside, earlier ones brought back), its document is read when they are missing or older
// than the catalogue, and the loading ends with the completion signal. A source says only where the
// document comes from and what a failure there does: the cloud hands the loading over to the
// packaged copy, the copy leaves the set as it was and ends the loading.
#pragma once
#include <functional>
#include <string>

#include "engine/Json.h"

namespace zintora {

class ExtraCountries {
 public:
  // What reading the country's document gave.
  struct Answer {
    bool failed = false;                            // the read itself failed (faulted, cancelled)
    const engine::json::Value* document = nullptr;  // null and not failed: there is no such document
    bool notJson = false;                           // there is one, but it is not JSON
  };

  struct Source {
    // Console lines name it: "" for the cloud, " from the offline copy" for the copy.
    std::string from;
    // Reads the document `name` and calls `done` once, on the main thread.
    std::function<void(const std::string& name, const std::function<void(const Answer&)>& done)> read;
    // True: a failure hands the loading over to the packaged copy. False: the set stays as it
    // was and the loading ends.
    bool failureFallsBack = false;
  };

  // Places the chosen country's extra levels, loading them when needed, and signals the end.
  static void Place(const Source& source);
  // Reads the chosen country's document and loads its levels; signals the end.
  static void Load(const Source& source);
};

}  // namespace zintora
