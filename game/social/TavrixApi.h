// The game's only client of its leaderboard server. Operations queue a request object and return
// at once; every frame, once a second has passed since the last send, everything queued leaves in
// one JSON POST, and each element of the answer goes to the callback of the request with the
// same id. The client keeps no leaderboard data: the period ids live in GameData, the lists in
// the leaderboard screen.
//
// Callback contract: on_finish(dataJson, error). On an answer, dataJson is the request's own
// element and error says whether it carries "errorId"; on any failure of the exchange (network,
// time-out, a body that is not an array of answers or not UTF-8, an unknown id, a second answer
// for one request) every callback of the batch gets the JSON string "error" and true, also those
// already called. A request the answer does not mention is never called back.
//
// Lives on a persistent root "TavrixApi", created by Get(); queued requests are not saved.
#pragma once
#include "game/data/GameSession.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "game/data/DataEnums.h"
#include "game/social/LeaderboardRequests.h"

namespace zintora {

class TavrixApi : public engine::Behaviour {
 public:
  using Callback = std::function<void(const engine::json::Value& dataJson, bool error)>;

  struct Request {
    RequestFields data;
    Callback on_finish;
    int32_t id = 0;
  };

  static TavrixApi& Get();

  std::vector<Request> requests;
  float delay = 0;
  int32_t requestid = 0;
  // The endpoint as it stands; empty: the server base followed by "/leaderboard".
  std::string url;

  void UpdateLeaderboardSystem(LeaderBoardTypeEnum type, const std::string& leaderboardId, int32_t stars,
                               Callback on_finish);
  void GetGlobalLeaderboard(LeaderBoardTypeEnum type, Callback on_finish);
  void GetLocalLeaderboard(LeaderBoardTypeEnum type, Callback on_finish);
  void GetCurrentLeaderboardId(LeaderBoardTypeEnum type, const std::string& leaderboardId, Callback on_finish);
  void CommonRequest(RequestFields data, Callback on_finish);

  static std::string GetPlayerId();
  static std::string GetCountryCode();
  static std::string GetPackageName();
  std::string Url() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void UploadC(std::vector<Request> batch);
};

}  // namespace zintora
