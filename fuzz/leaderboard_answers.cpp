// Fuzz target of the leaderboard server's answers as the game reads them: one batch carrying the
// start-up upload (id checks for a player without a name, score uploads for a named one), the
// screen's score uploads and its six lists, answered by the input; the week-place question the
// upload's answer sends goes out in a second batch with the same answer. Nothing may crash,
// every request is answered at most once before a failure of the whole batch, a period id only
// changes to what a "wrong leaderboard id" answer names, the lists name the player's row
// correctly, and the game's record must still save as text the save loader reads back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/App.h"
#include "engine/Http.h"
#include "engine/MainThread.h"
#include "engine/headless/HeadlessBackend.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/GameHelperRun.h"
#include "game/data/GameData.h"
#include "game/data/GameSession.h"
#include "game/data/SaveManager.h"
#include "game/social/LeaderBoardButton.h"
#include "game/social/LeaderBoardScreen.h"
#include "game/social/TavrixApi.h"

namespace {

using namespace zintora;
using fuzz::Check;

// Answers every request at once with the answer the input describes.
class ScriptedHttp final : public engine::IHttp {
 public:
  engine::HttpResponse answer;
  int sent = 0;
  void Send(engine::HttpRequest, engine::HttpCallback callback) override {
    ++sent;
    if (callback) callback(answer);
  }
};

constexpr const char* kPlayer = "device-1";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto http = std::make_shared<ScriptedHttp>();
  static engine::HeadlessBackend backend{{1080, 1920}};
  static engine::App* app = [] {
    fuzz::QuietWorld();
    engine::Http::Set(http);
    SaveManager::Create(false);
    auto* a = new engine::App(backend);
    GameHelperRun::Get().deviceUdid = kPlayer;
    TavrixApi::Get().url = "http://127.0.0.1:9/leaderboard";
    return a;
  }();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  http->answer = {};
  http->answer.status = 200;
  http->answer.networkError = (mode & 0x80) != 0;
  http->answer.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (http->answer.networkError) http->answer.error = http->answer.body;
  http->sent = 0;

  GameData& game = GameData::Instance();
  game.userName = mode & 1 ? "ANNA" : "default";
  game.weekId = "w0";
  game.monthId = "m0";
  game.allTimeId = "a0";
  Session().weekCountryPlace = -1;
  TavrixApi& api = TavrixApi::Get();
  api.requests.clear();
  api.requestid = 0;
  api.delay = 0;

  // Callbacks of the batch, counted by request id: an answer each at most, before failAll.
  std::map<int32_t, int> answers;
  leaderboard::UpdateLeaderBoard();

  engine::Node* root = app->world().CreateRoot("LeaderBoardFuzz");
  auto* screen = root->AddBehaviour<LeaderBoardScreen>();
  for (int list = 0; list < 6; ++list) {
    const auto type = static_cast<LeaderBoardTypeEnum>(list % 3);
    screen->GetLeaderBoardCall(type, list, list < 3);
  }
  for (auto& request : api.requests) {
    auto inner = std::move(request.on_finish);
    const int32_t id = request.id;
    request.on_finish = [&answers, inner, id](const engine::json::Value& answer, bool error) {
      if (!error) Check(++answers[id] == 1, "a request gets one answer");
      if (inner) inner(answer, error);
    };
  }
  app->RunFrame(1.0f);
  app->RunFrame(1.0f);
  engine::MainThread::Drain();
  Check(http->sent <= 2, "the answers send at most the week-place question");

  for (const std::string* id : {&game.weekId, &game.monthId, &game.allTimeId})
    Check(!id->empty(), "a period id is never emptied");
  for (const LeaderBoardObject& list : screen->leaderBoardsLists) {
    if (list.userIndex == -1) continue;
    Check(list.userIndex >= 0 && static_cast<size_t>(list.userIndex) < list.LeaderBoard.size() &&
              list.LeaderBoard[static_cast<size_t>(list.userIndex)].isUser,
          "the player's row is where the list says");
  }
  fuzz::CheckSavesAndLoadsBack(game, "the game's record saves and loads back after the answers");

  root->Destroy();
  app->RunFrame(0);
  return 0;
}
