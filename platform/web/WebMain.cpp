// zintora in the browser: the same game and services as the desktop app, on the page's one
// thread. The browser drives the frames (requestAnimationFrame); the page's own server is the
// game's server; the player's files live under /data, kept in the browser's IndexedDB by the
// page (web/pre.js), which also saves the game before the page is hidden or left. A screen that
// stays still is run a few times a second instead of at every animation frame.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameEntry.h"
#include "engine/App.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/CountingHttp.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "engine/Services.h"
#include "engine/sdl/SdlBackend.h"
#include "game/Game.h"
#include "game/play/PlayRegistration.h"
#include "game/rewards/AdServiceController.h"
#include "game/shell/NoticeBand.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/desktop/DesktopCloudDocuments.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopPush.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/DeviceKey.h"
#include "platform/web/WebServices.h"

namespace {

struct WebRun {
  app::Options options;
  std::unique_ptr<engine::sdl::SdlBackend> backend;
  std::unique_ptr<engine::App> app;
  std::optional<engine::Script> script;
  std::shared_ptr<desktop::DesktopPush> push;
  bool ended = false;
  // Frames in a row that painted nothing, and whether the loop runs at the idle pace.
  int stillFrames = 0;
  uint64_t paintedFrames = 0;
  bool idle = false;
  double lastFrameTime = -1;
};
WebRun* run = nullptr;

// After this many frames that painted nothing the screen counts as still and the game runs a
// frame every kIdleFrameMs: its timers still fire, a little late at worst, and a tap, a key or an
// answer from the server brings back a frame per animation frame at once.
constexpr int kStillFramesBeforeIdle = 30;
constexpr int kIdleFrameMs = 200;

void Wake() {
  run->stillFrames = 0;
  if (!run->idle || run->ended) return;
  run->idle = false;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void CountStillFrame() {
  engine::App& application = *run->app;
  const uint64_t painted = run->backend->PaintedFrames();
  // A script counts frames and a scene on its way loads over several: both keep the full pace.
  const bool busy = painted != run->paintedFrames || (run->script && !run->script->done()) ||
                    application.world().SceneLoading();
  run->paintedFrames = painted;
  if (busy) {
    Wake();
    return;
  }
  if (run->idle || ++run->stillFrames < kStillFramesBeforeIdle) return;
  run->idle = true;
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kIdleFrameMs);
}

EM_JS(void, zintora_web_report, (const char* state, const char* detail), {
  if (Module.onZintoraState) Module.onZintoraState(UTF8ToString(state), UTF8ToString(detail));
});

void EndRun() {
  run->ended = true;
  emscripten_cancel_main_loop();
  engine::Files::FlushAsyncWrites();
  EM_ASM(if (Module.zintoraSync) Module.zintoraSync(););
  const bool failed = run->script && run->script->failed();
  zintora_web_report(failed ? "failed" : "ended", failed ? run->script->error().c_str() : "");
}

void RunOneFrame();

// An exception out of a frame would leave the page frozen with no word: the run ends and says why.
void Frame() {
  if (run->ended) return;
  try {
    RunOneFrame();
  } catch (const std::exception& e) {
    engine::Console::Error(std::string("The game stopped: ") + e.what());
    EndRun();
    zintora_web_report("failed", e.what());
  }
}

void RunOneFrame() {
  engine::App& application = *run->app;
  if (application.world().frameCount() % 60 == 0) run->push->Tick();
  if (run->script) {
    run->script->BeforeFrame(application);
    if (run->script->failed()) application.Quit();
  }
  // The frame's time as it passed: a still screen's slower frames move its timers as far as the
  // fast ones would have (the app alone would cap each frame at a tenth of a second).
  double dt = 0;
  if (application.backend().FixedFrameTime() <= 0) {
    const double now = engine::Clock::Get().RealtimeSeconds();
    dt = run->lastFrameTime < 0 ? 1.0 / 60 : std::clamp(now - run->lastFrameTime, 0.001, run->idle ? 0.3 : 0.1);
    run->lastFrameTime = now;
  }
  application.RunFrame(dt);
  if (application.world().frameCount() == 2) zintora_web_report("running", "");
  if (application.quitting()) {
    EndRun();
    return;
  }
  CountStillFrame();
}

}  // namespace

// The player touched the page or an answer came: back to a frame per animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE void zintora_web_wake() {
  if (run && !run->ended) Wake();
}

// The page is hidden (another tab, the phone's home screen) or shown again: the game saves as it
// does when a phone app goes to the background.
extern "C" EMSCRIPTEN_KEEPALIVE void zintora_web_visibility(int hidden) {
  if (!run || run->ended) return;
  run->app->SetPaused(hidden != 0);
  engine::Files::FlushAsyncWrites();
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, &error);
  if (!options) {
    std::fprintf(stderr, "zintora: %s\n", error.c_str());
    zintora_web_report("failed", error.c_str());
    return 2;
  }
  run = new WebRun;
  run->options = *options;
  const app::Options& o = run->options;
  engine::Console::SetVerbose(o.verbose);
  if (!o.scriptPath.empty()) {
    run->script = engine::Script::Load(o.scriptPath, &error);
    if (!run->script) {
      zintora_web_report("failed", error.c_str());
      return 2;
    }
  }
  try {
    run->backend = std::make_unique<engine::sdl::SdlBackend>(o.windowWidth, o.windowHeight, "Zintora");
  } catch (const std::exception& e) {
    zintora_web_report("failed", e.what());
    return 1;
  }
  auto http = std::make_shared<engine::CountingHttp>(engine::MakeCurlHttp());
  engine::Http::Set(http);
  if (run->script) {
    run->script->AddBusyCheck([http] {
      const int n = http->InFlight();
      return n == 0 ? std::string() : std::to_string(n) + (n == 1 ? " web request" : " web requests") + " in flight";
    });
    run->script->AddBusyCheck(zintora::GameBusyReason);
    run->script->AddText("answer", zintora::OpenQuestionAnswer);
  }
  engine::Files::SetDataDir(o.dataDir);
  engine::Resources::SetRoot(o.assetsDir);
  // The pictures the package left beside the page, which serves the game too (web/split_pictures.py).
  if (auto list = engine::Resources::Load("remote.list")) {
    std::set<std::string> files;
    std::istringstream lines(*list);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) files.insert(line);
    engine::Resources::SetRemote(o.server + "/play/assets/", std::move(files));
  }
  run->app = std::make_unique<engine::App>(*run->backend);
  engine::App& application = *run->app;

  auto& services = engine::Services::Get();
  const std::string deviceIdFile = engine::Files::Join(engine::Files::InternalFilesPath(), "device_id");
  const bool installIsNew = !engine::Files::Get().Exists(deviceIdFile);
  auto device = std::make_shared<desktop::DesktopDevice>(
      deviceIdFile, o.deviceLanguage, [&application] { return application.world().screenSize; },
      [&application] {
        engine::Rect r = application.world().safeArea;
        return engine::SafeArea{r.x, r.y, r.width, r.height};
      });
  services.device = device;
  const std::string persistent = engine::Files::PersistentDataPath();
  const desktop::DeviceCredentials credentials(
      device->DeviceId(), desktop::LoadOrMakeDeviceSecret(engine::Files::Join(persistent, "device_secret"),
                                                          installIsNew, "persistent/device_secret"));
  device->SetCredentials(o.server, credentials);
  services.cloud = std::make_shared<desktop::DesktopCloudDocuments>(o.server, credentials);
  services.cloudPlatform = std::make_shared<desktop::DesktopCloudPlatform>();
  auto ads = std::make_shared<desktop::DesktopAds>(
      desktop::DesktopAdsSettings::Load(engine::Files::Join(persistent, "desktop_ads.json")));
  ads->SetPresenter([](bool rewarded, float seconds, std::function<void(bool)> finished) {
    zintora::ShowAdVideoPanel(rewarded, seconds, std::move(finished));
  });
  services.ads = ads;
  services.notifications = std::make_shared<web::WebNotifications>();
  run->push = std::make_shared<desktop::DesktopPush>(o.server, credentials, engine::Files::Join(persistent, "push_token"),
                                                     [] { return engine::Clock::UnixSeconds(); });
  services.push = run->push;
  services.clipboard = std::make_shared<web::WebClipboard>();
  auto share = std::make_shared<web::WebShareSheet>(services.clipboard);
  share->SetSharedHandler([] { zintora::ShareNotice::Show(); });
  services.share = share;
  services.web = std::make_shared<web::WebOpener>();
  auto links = std::make_shared<desktop::DesktopLinks>(o.server, credentials, o.server);
  if (!o.openLink.empty()) links->Open(o.openLink);
  services.links = links;
  services.review = std::make_shared<desktop::DesktopReview>();
  services.haptics = std::make_shared<desktop::DesktopHaptics>();

  app::StartGame(application, o);
  // The browser calls each frame when it paints; main returns and the page keeps the run.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
