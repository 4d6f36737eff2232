// The content tool's pass over the catalogue (reading it, every check on names, keyboards, the
// curve and the editions, and the documents of both editions) beside a plain JSON parse of the
// same text, at the catalogue's size and at twice and four times that, so the ratio and its growth
// show. The painting is stamped and measured by bench_content_build.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/content/Catalogue.h"
#include "tools/content/Documents.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The catalogue with its main levels repeated `times` times under new ids, numbers and pictures.
fs::path Scaled(int times) {
  const fs::path path = fs::path(ZINTORA_BINARY_DIR) / "bench" / ("catalogue-x" + std::to_string(times) + ".json");
  rapidjson::Document d;
  const std::string text = ReadFile(fs::path(ZINTORA_SOURCE_DIR) / "assets" / "catalogue.json");
  d.Parse(text.c_str(), text.size());
  auto& a = d.GetAllocator();
  rapidjson::Value levels(d["levels"], a);
  for (int t = 1; t < times; ++t) {
    for (const auto& original : levels.GetArray()) {
      rapidjson::Value l(original, a);
      l["id"] = l["id"].GetInt() + 10000 * t;
      l["levelNum"] = l["levelNum"].GetInt() + 1000 * t;
      for (auto& q : l["questions"].GetArray()) {
        q["id"] = q["id"].GetInt() + 10000000 * t;
        const std::string image = "x" + std::to_string(t) + "_" + q["image"].GetString();
        q["image"].SetString(image.c_str(), static_cast<rapidjson::SizeType>(image.size()), a);
        if (q.HasMember("server")) {
          const std::string renamed = "x" + std::to_string(t) + "_" + q["server"]["image"].GetString();
          q["server"]["image"].SetString(renamed.c_str(), static_cast<rapidjson::SizeType>(renamed.size()), a);
        }
      }
      d["levels"].PushBack(l, a);
    }
  }
  // Each copy of the main levels sits on its own stretch of the curve.
  rapidjson::Value bands(d["curve"], a);
  for (int t = 1; t < times; ++t) {
    for (const auto& original : bands.GetArray()) {
      rapidjson::Value b(original, a);
      b["levels"][0] = b["levels"][0].GetInt() + 1000 * t;
      b["levels"][1] = b["levels"][1].GetInt() + 1000 * t;
      d["curve"].PushBack(b, a);
    }
  }
  // The bands must follow each other: fill the gaps between the copies with an empty band.
  rapidjson::Value joined(rapidjson::kArrayType);
  for (auto& b : d["curve"].GetArray()) {
    if (!joined.Empty() && b["levels"][0].GetInt() != joined[joined.Size() - 1]["levels"][1].GetInt() + 1) {
      rapidjson::Value gap(b, a);
      gap["levels"][0] = joined[joined.Size() - 1]["levels"][1].GetInt() + 1;
      gap["levels"][1] = b["levels"][0].GetInt() - 1;
      joined.PushBack(gap, a);
    }
    joined.PushBack(rapidjson::Value(b, a), a);
  }
  d["curve"] = joined;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  d.Accept(writer);
  std::ofstream(path, std::ios::binary) << buffer.GetString();
  return path;
}

void BM_PlainParse(benchmark::State& state) {
  const std::string text = ReadFile(Scaled(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(d.IsObject());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainParse)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The file is read in each round, as the plain parse's text is read once: the reading is the
// tool's own part of the cost.
void BM_CheckAndDocuments(benchmark::State& state) {
  const fs::path path = Scaled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    auto catalogue = content::LoadCatalogue(path.string(), error);
    if (!catalogue) return state.SkipWithError(error.c_str());
    for (bool server : {false, true}) {
      content::NamedDocuments docs;
      if (!content::BuildDocuments(*catalogue, content::DocumentOptions{server, "", ""}, docs, error))
        return state.SkipWithError(error.c_str());
      benchmark::DoNotOptimize(docs.size());
    }
  }
}
BENCHMARK(BM_CheckAndDocuments)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Reading and checking alone, without the documents.
void BM_Check(benchmark::State& state) {
  const fs::path path = Scaled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    auto catalogue = content::LoadCatalogue(path.string(), error);
    if (!catalogue) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(catalogue->levels.size());
  }
}
BENCHMARK(BM_Check)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
