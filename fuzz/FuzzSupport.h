// Shared pieces of the fuzz targets: files in memory, a quiet console, invariant checks that
// stop the run, and the check that a record still saves as text the save loader reads back.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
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

// Whether two save texts hold the same values. A double may differ in its last digits: the save
// reader's fast number parse misses some doubles by a few units, more for long digit runs (such
// numbers come from a settings document, never from play). Strings holding JSON (the embedded
// lists) compare as JSON.
inline bool SameValues(const engine::json::Value& a, const engine::json::Value& b);

inline bool SameJsonText(std::string_view a, std::string_view b) {
  if (a == b) return true;
  auto x = engine::json::Parse(a), y = engine::json::Parse(b);
  return x && y && SameValues(*x, *y);
}

inline bool SameValues(const engine::json::Value& a, const engine::json::Value& b) {
  if (a.IsDouble() && b.IsDouble()) {
    const double x = a.GetDouble(), y = b.GetDouble();
    return x == y || std::fabs(x - y) <= 1e-12 * std::fabs(x);
  }
  if (a.GetType() != b.GetType()) return false;
  if (a.IsString())
    return SameJsonText(std::string_view(a.GetString(), a.GetStringLength()),
                        std::string_view(b.GetString(), b.GetStringLength()));
  if (a.IsArray()) {
    if (a.Size() != b.Size()) return false;
    for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
      if (!SameValues(a[i], b[i])) return false;
    return true;
  }
  if (a.IsObject()) {
    if (a.MemberCount() != b.MemberCount()) return false;
    for (auto i = a.MemberBegin(), j = b.MemberBegin(); i != a.MemberEnd(); ++i, ++j)
      if (!SameValues(i->name, j->name) || !SameValues(i->value, j->value)) return false;
    return true;
  }
  return a == b;
}

// What a document or an answer left in a record must save as JSON that loads back to the same
// values: anything else would make the next save unreadable or lose what it held.
template <class Record>
void CheckSavesAndLoadsBack(const Record& record, const char* what) {
  const std::string text = Utilities::ConvertToJsonString(record.Save());
  // Read back as the save loader reads a copy.
  auto doc = fields::ParseJsonTerminated(text.c_str(), text.size(), /*validateUtf8=*/true);
  Check(doc && doc->IsObject(), what);
  Record again;
  Check(again.IsUsableSave(*doc), what);
  again.LoadSaveData(true, &*doc);
  Check(SameJsonText(Utilities::ConvertToJsonString(again.Save()), text), what);
}

}  // namespace zintora::fuzz
