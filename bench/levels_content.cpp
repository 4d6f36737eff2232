// Building a content set from a content document of 400 levels and 6,000 questions, and merging
// a changed version into a played set, each beside a plain parse of the same document text, so
// the cost of the content rules shows as a ratio to the parse they cannot avoid.
#include <benchmark/benchmark.h>

#include <string>

#include "game/content/LevelsContent.h"
#include "game/data/FieldCodec.h"

namespace {

using zintora::LevelsContent;
using zintora::LevelsDataBase;

constexpr int kLevels = 400;
constexpr int kQuestionsPerLevel = 15;

// Version 1, or version 2: orders reversed, every 7th answer changed, one question added per
// level and ten new levels.
std::string ContentDocument(bool changed) {
  std::string s;
  s.reserve(2 << 20);
  s += "{\"levels\":[";
  const int levels = kLevels + (changed ? 10 : 0);
  for (int l = 1; l <= levels; ++l) {
    if (l > 1) s += ',';
    const int order = changed ? levels - l : l;
    s += "{\"id\":" + std::to_string(l) + ",\"image\":\"level_" + std::to_string(l) +
         ".png\",\"title_lang\":{\"en\":\"Level\",\"he\":\"\xD7\xA8\xD7\x9E\xD7\x94\"},\"isVIP\":" +
         (l % 25 == 0 ? "true" : "false") + ",\"isSpecialLevel\":false,\"levelNum\":" + std::to_string(l) +
         ",\"order\":" + std::to_string(order) + ",\"topicId\":1}";
  }
  s += "],\"questions_list\":[";
  bool first = true;
  for (int l = 1; l <= levels; ++l) {
    const int count = l > kLevels ? 5 : kQuestionsPerLevel + (changed ? 1 : 0);
    for (int q = 0; q < count; ++q) {
      const int id = l * 100 + q;
      const bool renamed = changed && id % 7 == 0;
      if (!first) s += ',';
      first = false;
      s += "{\"id\":" + std::to_string(id) + ",\"levelNum\":" + std::to_string(l) +
           ",\"topicId\":1,\"answerTxt\":\"BRAND " + std::to_string(id) + (renamed ? " NEW" : "") +
           "\",\"image\":\"brand_" + std::to_string(id) + ".png\",\"keyboard\":\"en\"}";
    }
  }
  s += "]}";
  return s;
}

const std::string& Version(bool changed) {
  static const std::string v1 = ContentDocument(false);
  static const std::string v2 = ContentDocument(true);
  return changed ? v2 : v1;
}

LevelsContent::Document Read(const std::string& text) {
  auto doc = zintora::fields::ParseJsonTerminated(text.c_str(), text.size());
  LevelsContent::Document out;
  std::string error;
  if (!doc || !LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Main, out, error)) std::abort();
  return out;
}

// A set built from version 1 with every other question solved.
const LevelsDataBase& PlayedSet() {
  static const LevelsDataBase played = [] {
    LevelsDataBase s;
    LevelsContent::BuildSet(s, Read(Version(false)));
    for (auto& level : s.levelProgresses)
      for (size_t i = 0; i < level.levels.size(); i += 2) level.levels[i].isDone = true;
    return s;
  }();
  return played;
}

void SetCounters(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["doc_KiB"] = double(text.size()) / 1024.0;
}

void BM_ParseDocument(benchmark::State& state) {
  const std::string& text = Version(state.range(0) != 0);
  for (auto _ : state) {
    auto doc = zintora::fields::ParseJsonTerminated(text.c_str(), text.size());
    benchmark::DoNotOptimize(doc);
  }
  SetCounters(state, text);
}
BENCHMARK(BM_ParseDocument)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Parse plus the reading of every map, without touching a set: the share of the conversions.
void BM_ReadDocument(benchmark::State& state) {
  const std::string& text = Version(false);
  for (auto _ : state) {
    auto content = Read(text);
    benchmark::DoNotOptimize(content.questions.data());
  }
  SetCounters(state, text);
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

void BM_BuildSet(benchmark::State& state) {
  const std::string& text = Version(false);
  for (auto _ : state) {
    LevelsDataBase s;
    LevelsContent::BuildSet(s, Read(text));
    benchmark::DoNotOptimize(s.levelProgresses.data());
  }
  SetCounters(state, text);
  state.counters["levels"] = kLevels;
  state.counters["questions"] = kLevels * kQuestionsPerLevel;
}
BENCHMARK(BM_BuildSet)->Unit(benchmark::kMillisecond);

void BM_MergeChangedVersion(benchmark::State& state) {
  const std::string& text = Version(true);
  for (auto _ : state) {
    state.PauseTiming();
    LevelsDataBase s = PlayedSet();
    state.ResumeTiming();
    LevelsContent::MergeSet(s, Read(text));
    benchmark::DoNotOptimize(s.levelProgresses.data());
  }
  SetCounters(state, text);
}
BENCHMARK(BM_MergeChangedVersion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
