// One frame (update, layout, draw list) over a tree of screens where only one screen shows:
// the cost should follow the visible nodes, not the whole tree.
#include <benchmark/benchmark.h>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {
// `screens` screens of 200 nodes each (a card with an image, a label and a button); one shows.
void BuildScreens(World& world, int screens, int visibleScreens) {
  Node* root = world.CreateRoot("Main");
  for (int s = 0; s < screens; ++s) {
    Node* screen = root->AddChild("Screen" + std::to_string(s));
    screen->rect.Stretch();
    for (int i = 0; i < 50; ++i) {
      Node* card = screen->AddChild("Card" + std::to_string(i));
      card->rect.Place({(i % 5) / 5.f + 0.1f, (i / 5) / 10.f + 0.05f}, {180, 160});
      card->AddBehaviour<Image>()->cornerRadius = 12;
      card->AddBehaviour<Button>();
      Node* icon = card->AddChild("icon");
      icon->rect.Place({0.5f, 0.6f}, {90, 90});
      icon->AddBehaviour<Image>();
      Node* label = card->AddChild("label");
      label->rect.Place({0.5f, 0.2f}, {170, 40});
      label->AddBehaviour<Text>()->text = "Level " + std::to_string(i);
      card->AddChild("badge")->rect.Place({1, 1}, {30, 30});
    }
    screen->SetActive(s < visibleScreens);
  }
}

void BM_Frame(benchmark::State& state) {
  HeadlessBackend backend({1080, 1920});
  App app(backend);
  BuildScreens(app.world(), int(state.range(0)) / 200, int(state.range(1)) / 200);
  app.RunFrame(0);
  for (auto _ : state) app.RunFrame(0);
  state.counters["draw_commands"] = double(app.drawList().Size());
}
}  // namespace

BENCHMARK(BM_Frame)->ArgNames({"nodes", "visible"})->Args({200, 200})->Args({2000, 200})->Args({2000, 2000});
BENCHMARK_MAIN();
