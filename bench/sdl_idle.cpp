// Process CPU per frame of a real SDL window (offscreen driver) showing 50 cards: when nothing
// changes (moving:0), one card moving by a pixel each frame (moving:1) and every card moving, as
// a scrolled list does (moving:2), in the same run; ZINTORA_FULL_REPAINT=1 gives the figures of
// painting every changed frame whole. The counter
// `core_pct_at_60fps` is the share of one core the screen costs at 60 frames a second,
// every thread of the process (the software renderer's included).
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdlib>
#include <ctime>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace {
Node* BuildCards(World& world) {
  Node* root = world.CreateRoot("Main");
  Node* first = nullptr;
  for (int i = 0; i < 50; ++i) {
    Node* card = root->AddChild("Card" + std::to_string(i));
    card->rect.Place({(i % 5) / 5.f + 0.1f, (i / 5) / 10.f + 0.05f}, {90, 80});
    card->AddBehaviour<Image>()->cornerRadius = 12;
    Node* label = card->AddChild("label");
    label->rect.Place({0.5f, 0.2f}, {85, 20});
    label->AddBehaviour<Text>()->text = "Level " + std::to_string(i);
    if (!first) first = card;
  }
  return first;
}

void BM_SdlFrame(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const int64_t moving = state.range(0);
  sdl::SdlBackend backend(540, 960);
  App app(backend);
  Node* card = BuildCards(app.world());
  for (int i = 0; i < 3; ++i) app.RunFrame(1.0 / 60);
  std::clock_t cpuStart = std::clock();
  int64_t frames = 0;
  for (auto _ : state) {
    const float step = (frames % 2 == 0) ? 1.f : -1.f;
    if (moving == 1) card->rect.anchoredPosition.x += step;
    if (moving == 2)
      for (auto& c : card->parent()->children()) c->rect.anchoredPosition.y += step;
    app.RunFrame(1.0 / 60);
    ++frames;
  }
  double cpuPerFrame = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(frames);
  state.counters["core_pct_at_60fps"] = cpuPerFrame * 60 * 100;
}
}  // namespace

BENCHMARK(BM_SdlFrame)->ArgName("moving")->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
