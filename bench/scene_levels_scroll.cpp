// Main-thread time of one levels-screen frame while the list scrolls, for a player with 14, 400
// and 2,000 levels (headless backend: update, layout and the draw list, no pixels). The list
// recycles its rows, so the figure should not grow with the number of levels.
#include <benchmark/benchmark.h>

#include "engine/ScrollRect.h"
#include "tests/scene/SceneDriver.h"

namespace zintora::testing {
namespace {

class LevelsScreenRun : public SceneDriver {
 public:
  explicit LevelsScreenRun(int levels) {
    setup = SceneSetup::Browsing();
    setup.player = [levels](GameData& data) {
      players::TwelveLevels(data);
      auto& list = data.levelsDataBase.front().levelProgresses;
      for (int i = int(list.size()) + 1; i <= levels; ++i)
        list.push_back(players::Level(i, LevelState::locked, 4, 0, 120 + 10 * i, 400));
    };
  }
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  engine::ScrollRect* List() {
    engine::Node* n = Find("Main/Screens/LevelsScreen/LevelsScrollRect");
    return n ? n->GetBehaviour<engine::ScrollRect>() : nullptr;
  }
  void Frame() { Frames(1); }
};

void BM_LevelsScrollFrame(benchmark::State& state) {
  LevelsScreenRun run(int(state.range(0)));
  run.Start();
  engine::ScrollRect* list = run.List();
  if (!list) {
    state.SkipWithError("no levels list");
    run.Stop();
    return;
  }
  // A short stretch near the top, back and forth, so the same rows come and go at every size.
  float position = 1;
  float step = -0.002f * 14.f / float(state.range(0));
  for (auto _ : state) {
    position += step;
    if (position < 0.5f || position > 1) step = -step;
    list->SetVerticalNormalizedPosition(position);
    run.Frame();
  }
  state.counters["rows_built"] = double(list->content ? list->content->children().size() : 0);
  run.Stop();
}

}  // namespace
}  // namespace zintora::testing

BENCHMARK(zintora::testing::BM_LevelsScrollFrame)->ArgName("levels")->Arg(14)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
