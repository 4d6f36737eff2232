// Fuzz target of script files (--script): any text is parsed, and a script that parses is run
// against a small headless scene for a bounded number of frames. Nothing may crash or misbehave
// (the sanitizers watch the number handling of waits and frame counts); a refused script says
// which line is wrong. Scripts with screenshots are only parsed: they would write files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Console.h"
#include "engine/Script.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Console::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = engine::Script::Parse(text, &error);
  if (!script) {
    Check(error.rfind("line ", 0) == 0, "a refused script names its line");
    return 0;
  }
  for (const auto& step : script->steps())
    if (step.kind == engine::ScriptStep::Kind::Screenshot) return 0;

  engine::HeadlessBackend backend{{1080, 1920}};
  engine::App app{backend};
  engine::Node* root = app.world().CreateRoot("Main");
  engine::Node* button = root->AddChild("okButton");
  button->rect.Place({0.5f, 0.5f}, {200, 100});
  button->AddBehaviour<engine::Button>();
  for (int frame = 0; frame < 300 && !script->done() && !script->failed(); ++frame) {
    script->BeforeFrame(app);
    app.RunFrame(1.0f / 60);
  }
  return 0;
}
