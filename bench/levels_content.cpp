// Building a content set from a content document of 400 or 2,000 levels (15 questions each), and
// merging a changed version into a played set, each beside a plain parse of the same document
// text, so the cost of the content rules shows as a ratio to the parse they cannot avoid.
// BM_BuildToParse times both in turns inside one loop, so the machine's load falls on both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "game/content/LevelsContent.h"
#include "game/data/FieldCodec.h"

namespace {

using zintora::LevelsContent;
using zintora::LevelsDataBase;

constexpr int kQuestionsPerLevel = 15;

// Version 1, or version 2: orders reversed, every 7th answer changed, one question added per
// level and ten new levels.
std::string ContentDocument(int baseLevels, bool changed) {
  std::string s;
  s.reserve(size_t(baseLevels) * 2000);
  s += "{\"levels\":[";
  const int levels = baseLevels + (changed ? 10 : 0);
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
    const int count = l > baseLevels ? 5 : kQuestionsPerLevel + (changed ? 1 : 0);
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

const std::string& Version(int levels, bool changed) {
  static std::map<std::pair<int, bool>, std::string> made;
  auto it = made.find({levels, changed});
  if (it == made.end()) it = made.emplace(std::pair{levels, changed}, ContentDocument(levels, changed)).first;
  return it->second;
}

LevelsContent::Document Read(const std::string& text) {
  auto doc = zintora::fields::ParseJsonTerminated(text.c_str(), text.size());
  LevelsContent::Document out;
  std::string error;
  if (!doc || !LevelsContent::ReadDocument(*doc, LevelsContent::Kind::Main, out, error)) std::abort();
  return out;
}

// A set built from version 1 with every other question solved.
LevelsDataBase PlayedSet(int levels) {
  LevelsDataBase s;
  LevelsContent::BuildSet(s, Read(Version(levels, false)));
  for (auto& level : s.levelProgresses.EditAll())
    for (size_t i = 0; i < level.levels.size(); i += 2) level.levels[i].isDone = true;
  return s;
}

void SetCounters(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["doc_KiB"] = double(text.size()) / 1024.0;
}

void BM_ParseDocument(benchmark::State& state) {
  const std::string& text = Version(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    auto doc = zintora::fields::ParseJsonTerminated(text.c_str(), text.size());
    benchmark::DoNotOptimize(doc);
  }
  SetCounters(state, text);
}
BENCHMARK(BM_ParseDocument)->ArgNames({"levels", "changed"})->ArgsProduct({{400, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Parse plus the reading of every map, without touching a set: the share of the conversions.
void BM_ReadDocument(benchmark::State& state) {
  const std::string& text = Version(int(state.range(0)), false);
  for (auto _ : state) {
    auto content = Read(text);
    benchmark::DoNotOptimize(content.questions.data());
  }
  SetCounters(state, text);
}
BENCHMARK(BM_ReadDocument)->ArgName("levels")->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BuildSet(benchmark::State& state) {
  const int levels = int(state.range(0));
  const std::string& text = Version(levels, false);
  for (auto _ : state) {
    LevelsDataBase s;
    LevelsContent::BuildSet(s, Read(text));
    benchmark::DoNotOptimize(s.levelProgresses.data());
  }
  SetCounters(state, text);
  state.counters["questions"] = levels * kQuestionsPerLevel;
}
BENCHMARK(BM_BuildSet)->ArgName("levels")->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// A plain parse and a whole build (parse, reading, set) of the same text, in turns; the ratio of
// their summed times is the cost of the content rules over the parse. "per_level_us" compares
// 400 with 2,000 levels: linear when it stays flat.
void BM_BuildToParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int levels = int(state.range(0));
  const std::string& text = Version(levels, false);
  Clock::duration parse{}, build{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      auto doc = zintora::fields::ParseJsonTerminated(text.c_str(), text.size());
      benchmark::DoNotOptimize(doc);
    }
    const auto t1 = Clock::now();
    {
      LevelsDataBase s;
      LevelsContent::BuildSet(s, Read(text));
      benchmark::DoNotOptimize(s.levelProgresses.data());
    }
    build += Clock::now() - t1;
    parse += t1 - t0;
  }
  const double n = double(state.iterations());
  const double parseMs = std::chrono::duration<double, std::milli>(parse).count() / n;
  const double buildMs = std::chrono::duration<double, std::milli>(build).count() / n;
  state.counters["parse_ms"] = parseMs;
  state.counters["build_ms"] = buildMs;
  state.counters["build_to_parse"] = buildMs / parseMs;
  state.counters["per_level_us"] = buildMs * 1000.0 / levels;
}
BENCHMARK(BM_BuildToParse)->ArgName("levels")->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MergeChangedVersion(benchmark::State& state) {
  const int levels = int(state.range(0));
  const std::string& text = Version(levels, true);
  const LevelsDataBase played = PlayedSet(levels);
  for (auto _ : state) {
    state.PauseTiming();
    LevelsDataBase s = played;
    state.ResumeTiming();
    LevelsContent::MergeSet(s, Read(text));
    benchmark::DoNotOptimize(s.levelProgresses.data());
  }
  SetCounters(state, text);
}
BENCHMARK(BM_MergeChangedVersion)->ArgName("levels")->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
