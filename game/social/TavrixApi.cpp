/*
 * Collects leaderboard requests, sends them in batches and hands each answer back to its asker.
 * The public operations build their fields and pass them to CommonRequest, which numbers and
 * queues them. Update empties the queue at most once a second into UploadC, which posts the batch
 * and matches answers to callbacks by id. The instance is found through the session, where Awake
 * registers it and OnDestroy removes it.
 */
#include "game/social/TavrixApi.h"

#include <map>
#include <set>

#include "engine/Console.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/content/DocumentText.h"
#include "game/content/GameHelperRun.h"
#include "game/data/FireStoreData.h"
#include "game/data/GameData.h"
#include "game/data/Utilities.h"

#ifndef ZINTORA_PACKAGE_ID_DEFAULT
// Applies only when the build does not define the id itself; GetPackageName then yields
// "ANDROID_com.zintora.game".
#define ZINTORA_PACKAGE_ID_DEFAULT "com.zintora.game"
#endif

namespace zintora {

TavrixApi& TavrixApi::Get() {
  if (!Session().tavrixApi) {
    engine::World& world = engine::World::Get();
    engine::Node* root = world.CreateRoot("TavrixApi", -99);
    world.DontDestroyOnLoad(root);
    root->AddBehaviour<TavrixApi>();
    // Awake normally fills the slot while the behaviour is being added; this covers the case where
    // it has not run yet, so the return below never dereferences null.
    if (!Session().tavrixApi) Session().tavrixApi = root->GetBehaviour<TavrixApi>();
  }
  return *Session().tavrixApi;
}

void TavrixApi::Awake() {
  if (!Session().tavrixApi) Session().tavrixApi = this;
}

void TavrixApi::Start() { Get(); }

void TavrixApi::OnDestroy() {
  // Only the registered instance clears the slot; destroying a spare one must not unregister the
  // one in use.
  if (Session().tavrixApi == this) Session().tavrixApi = nullptr;
}

// Read when a request is queued and again for the envelope at sending; it is empty while the
// session has no gameHelperRun.
std::string TavrixApi::GetPlayerId() { return Session().gameHelperRun ? Session().gameHelperRun->deviceUdid : ""; }
std::string TavrixApi::GetCountryCode() { return GameData::Instance().countryCode; }
std::string TavrixApi::GetPackageName() { return std::string("ANDROID_") + ZINTORA_PACKAGE_ID_DEFAULT; }
std::string TavrixApi::Url() const { return url.empty() ? FireStoreData::ServerBase() + leaderboard::kPath : url; }

void TavrixApi::UpdateLeaderboardSystem(LeaderBoardTypeEnum type, const std::string& leaderboardId, int32_t stars,
                                        Callback on_finish) {
  CommonRequest(leaderboard::UpdateRequest(type, leaderboardId, stars, GetPlayerId()), std::move(on_finish));
}

void TavrixApi::GetGlobalLeaderboard(LeaderBoardTypeEnum type, Callback on_finish) {
  CommonRequest(leaderboard::GlobalRequest(type, GetPlayerId()), std::move(on_finish));
}

void TavrixApi::GetLocalLeaderboard(LeaderBoardTypeEnum type, Callback on_finish) {
  CommonRequest(leaderboard::LocalRequest(type, GetPlayerId()), std::move(on_finish));
}

void TavrixApi::GetCurrentLeaderboardId(LeaderBoardTypeEnum type, const std::string& leaderboardId,
                                        Callback on_finish) {
  CommonRequest(leaderboard::IdCheckRequest(type, leaderboardId), std::move(on_finish));
}

void TavrixApi::CommonRequest(RequestFields data, Callback on_finish) {
  Request request;
  // The id is kept as a number for the callback lookup and also added to the fields as text, for
  // the server to repeat in its answer: 7 is sent as "7", and the next request gets 8.
  request.id = requestid++;
  data.emplace_back("id", std::to_string(request.id));
  request.data = std::move(data);
  request.on_finish = std::move(on_finish);
  requests.push_back(std::move(request));
}

void TavrixApi::Update(float dt) {
  // The delay also runs down while the queue is empty, so after a quiet second a new request
  // leaves on the next Update. One queued 0.3 seconds after a send waits about 0.7 more.
  delay -= dt;
  if (delay > 0 || requests.empty()) return;
  delay = 1;
  std::vector<Request> batch;
  // The queue is emptied before sending, so a request that a callback queues goes into a later
  // batch.
  batch.swap(requests);
  UploadC(std::move(batch));
}

namespace {

bool UsableUrl(const std::string& url) {
  return (url.rfind("http://", 0) == 0 && url.size() > 7) || (url.rfind("https://", 0) == 0 && url.size() > 8);
}

// The answer element's id as text: the server sends it as a string; a number is read too.
bool IdText(const engine::json::Value& element, std::string& out) {
  if (!element.IsObject()) return false;
  const auto* id = engine::json::Member(element, "id");
  if (!id) return false;
  // Both "12" and 12 give "12", the form of the keys in UploadC's map; a fraction or another type
  // is refused.
  if (id->IsString()) out.assign(id->GetString(), id->GetStringLength());
  else if (id->IsInt64()) out = std::to_string(id->GetInt64());
  else return false;
  return true;
}

}  // namespace

void TavrixApi::UploadC(std::vector<Request> batch) {
  const std::string endpoint = Url();
  // An address that cannot carry a request drops the batch unanswered.
  if (!UsableUrl(endpoint)) return;

  // Shared with the response handler, which can run after this function has returned and the batch
  // is gone.
  auto callbacks = std::make_shared<std::map<std::string, Callback>>();
  // These pointers reach into batch, so the body has to be built from them before this function
  // ends.
  std::vector<const RequestFields*> objects;
  for (const Request& r : batch) {
    objects.push_back(&r.data);
    (*callbacks)[std::to_string(r.id)] = r.on_finish;
  }
  const std::string body = leaderboard::EnvelopeJson(GetPackageName(), Utilities::AppVersion(), GetPlayerId(),
                                                     GetCountryCode(), objects);

  engine::HttpRequest http;
  http.method = "POST";
  http.url = endpoint;
  http.body = body;
  http.headers = {{"Content-Type", "application/json"}};
  // The envelope names the player by device id; these prove this install is that device.
  if (auto device = engine::Services::Get().device)
    for (auto& [name, value] : device->CredentialsFor(endpoint)) http.headers[name] = value;
  http.timeoutSeconds = 10;
  engine::Http::Send(std::move(http), [callbacks](const engine::HttpResponse& response) {
    static const engine::json::Value kError("error");
    auto failAll = [&] {
      for (auto& [id, callback] : *callbacks)
        if (callback) callback(kError, true);
    };
    if (response.networkError) {
      engine::Console::Warning("The leaderboard server could not be reached: " + response.error);
      failAll();
      return;
    }
    // Answers hold ids the save keeps: text that is not UTF-8 would make every later save unreadable.
    auto doc = ParseDocumentText(response.body);
    if (!doc || !doc->IsArray()) {
      engine::Console::Warning("The leaderboard server's answer is not a list of answers");
      failAll();
      return;
    }
    // An exception thrown by a callback also lands in the catch below and fails the whole batch,
    // so callbacks must cope with being called a second time.
    try {
      std::set<std::string> answered;
      for (const auto& element : doc->GetArray()) {
        std::string id;
        auto it = IdText(element, id) ? callbacks->find(id) : callbacks->end();
        if (it == callbacks->end()) throw std::runtime_error("an answer for a request that was not sent");
        // Checked before the callback runs. With answers "4", "5", "4", the first two are
        // delivered, the third throws, and then both requests get the error call.
        if (!answered.insert(id).second) throw std::runtime_error("a second answer for one request");
        // The presence of errorId alone marks an error; its value is left to the callback.
        if (it->second) it->second(element, engine::json::Member(element, "errorId") != nullptr);
      }
    } catch (const std::exception& e) {
      engine::Console::Warning(std::string("The leaderboard server's answer could not be handed out: ") + e.what());
      failAll();
    }
  });
}

}  // namespace zintora
