// Shared pieces of the fuzz targets: files in memory, a quiet console, invariant checks that
// stop the run, and the check that a record still saves as text the save loader reads back.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Utf8.h"
#include "game/data/FieldCodec.h"
#include "game/data/Utilities.h"
#include "tests/fakes/MemoryFileSystem.h"

namespace zintora::fuzz {

using zintora::testing::MemoryFileSystem;

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Console silenced, a manual clock, files in memory under /fuzz.
inline std::shared_ptr<MemoryFileSystem> QuietWorld() {
  engine::Console::SetQuiet(true);
  engine::Clock::Set(std::make_shared<engine::ManualClock>());
  auto fs = std::make_shared<MemoryFileSystem>();
  engine::Files::Set(fs);
  engine::Files::SetDataDir("/fuzz");
  return fs;
}

// What a document or an answer left in a record must save as JSON that loads back to the same
// text: anything else would make the next save unreadable or lose what it held.
template <class Record>
void CheckSavesAndLoadsBack(const Record& record, const char* what) {
  const std::string text = Utilities::ConvertToJsonString(record.Save());
  // Read back as the save loader reads a copy.
  Check(engine::utf8::IsValid(text), what);
  Record again;
  std::vector<std::string> lost;
  Check(again.LoadSaveText(text, &lost) && lost.empty(), what);
  Check(Utilities::ConvertToJsonString(again.Save()) == text, what);
}

}  // namespace zintora::fuzz
