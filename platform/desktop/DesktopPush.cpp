/*
 * Registers the device for push messages and reads them by polling an inbox over HTTP. Initialize
 * takes up the saved token or registers for one, ReadInbox passes each message to the game's
 * handler, and ids given to Acknowledge wait in a list until the server accepts them. All of this
 * shares one State, which request callbacks hold weakly, so an answer that arrives after the
 * object is gone does nothing. One flag per kind of request keeps a second from starting while the
 * first is under way. State has no lock, so calls and answers have to come on one thread.
 */
#include "platform/desktop/DesktopPush.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "engine/Utf8.h"
#include "platform/desktop/DesktopNotifications.h"

namespace desktop {

struct DesktopPush::State {
  std::string baseUrl, tokenFile;
  DeviceCredentials device{""};
  std::function<int64_t()> now;
  std::shared_ptr<engine::IHttp> http;
  std::function<void(const std::string&)> onToken;
  std::function<void(const engine::PushMessage&)> onMessage;
  std::function<void(const std::vector<std::string>&)> onAcknowledged;
  std::string token;
  bool initialized = false;
  bool warnedUnregistered = false;
  bool registering = false, reading = false, acking = false;
  // Inbox reads name the device too: a device from before the secrets binds its secret with the
  // push token only it holds. Off once the server refuses the secret (another install has the id).
  bool readAsDevice = true;
  int64_t lastRead = 0;
  // Without duplicates; an id leaves only when the server has answered its acknowledgement with
  // success.
  std::vector<std::string> unsentAcks;
  // GetToken callers waiting for a registration; they are answered when it fails too, with an
  // empty token.
  std::vector<std::function<void(const std::string&)>> tokenWaiters;

  engine::IHttp& Client() const { return http ? *http : engine::Http::Client(); }
};

namespace {
using StatePtr = std::shared_ptr<DesktopPush::State>;

void ReadInbox(const StatePtr& s);
void SendAcks(const StatePtr& s);

// A token travels in a header: visible ASCII only, or every read would fail before it is sent.
bool UsableToken(const std::string& token) {
  // The range leaves out spaces and control characters, so a saved "abc" with a line break after
  // it is refused and Initialize registers anew.
  if (token.empty() || token.size() > 1024) return false;
  for (unsigned char c : token)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

void TokenReady(const StatePtr& s) {
  // Moved out first, because a waiter may call GetToken again and add to the list while this loop
  // runs.
  auto waiters = std::move(s->tokenWaiters);
  s->tokenWaiters.clear();
  for (auto& w : waiters) w(s->token);
}

void Register(const StatePtr& s) {
  // A caller that comes while a registration is running shares its outcome.
  if (s->registering) return;
  s->registering = true;
  engine::HttpRequest r;
  r.method = "POST";
  r.url = s->baseUrl + "/v1/push/register";
  r.headers = {{"Content-Type", "application/json"}};
  r.body = "{}";
  r.maxBodyBytes = 64 * 1024;
  std::weak_ptr<DesktopPush::State> weak = s;
  s->device.Send(s->Client(), std::move(r), [weak](const engine::HttpResponse& response) {
    StatePtr self = weak.lock();
    if (!self) return;
    // Cleared before any outcome is handled, so that a failed registration can be tried again.
    self->registering = false;
    std::optional<std::string> token;
    if (response.Ok())
      if (auto doc = engine::json::Parse(response.body); doc && doc->IsObject())
        token = engine::json::GetString(*doc, "token");
    if (!token || !UsableToken(*token)) {
      if (!self->warnedUnregistered)
        engine::Console::Warning(response.Ok() ? "The push registration answer could not be read."
                                               : "Push messages are not available now: the device could not register.");
      // Never reset, so repeated failures give one warning.
      self->warnedUnregistered = true;
      TokenReady(self);
      return;
    }
    self->token = *token;
    if (!WriteFileAtomically(self->tokenFile, self->token))
      engine::Console::Warning("The push registration could not be kept; the device registers again next time.");
    // The token is already set, so a handler or waiter that asks for it again gets it. The inbox
    // is read last, at once instead of at the next poll.
    if (self->onToken) self->onToken(self->token);
    TokenReady(self);
    ReadInbox(self);
  });
}

std::optional<engine::PushMessage> ParseMessage(const engine::json::Value& v) {
  if (!v.IsObject()) return std::nullopt;
  engine::PushMessage m;
  m.id = engine::json::GetString(v, "id").value_or("");
  m.sender = engine::json::GetString(v, "sender").value_or("");
  // An id and a "data" object are required; a missing sender just stays empty.
  if (m.id.empty() || !v.HasMember("data") || !v["data"].IsObject()) return std::nullopt;
  // The id goes back in the acknowledgement, which must be UTF-8 JSON; the rest reaches the game.
  if (!engine::utf8::IsValid(m.id) || !engine::utf8::IsValid(m.sender)) return std::nullopt;
  for (auto& member : v["data"].GetObject()) {
    // Only string values are kept: {"a": "1", "b": 2} gives a message with "a" alone.
    if (!member.value.IsString()) continue;
    // Built with explicit lengths, so a null character inside the text does not cut it short.
    std::string key(member.name.GetString(), member.name.GetStringLength());
    std::string value(member.value.GetString(), member.value.GetStringLength());
    if (!engine::utf8::IsValid(key) || !engine::utf8::IsValid(value)) return std::nullopt;
    m.data[std::move(key)] = std::move(value);
  }
  return m;
}

void ReadInbox(const StatePtr& s) {
  // Set at the start of every attempt, even one that ends in registering or fails, so Tick waits
  // the full interval before the next instead of repeating at each call.
  s->lastRead = s->now();
  if (s->token.empty()) {
    Register(s);
    return;
  }
  if (s->reading) return;
  s->reading = true;
  engine::HttpRequest r;
  r.url = s->baseUrl + "/v1/push/inbox";
  r.headers = {{"X-Push-Token", s->token}};
  r.maxBodyBytes = DesktopPush::kMaxInboxBytes;
  std::weak_ptr<DesktopPush::State> weak = s;
  auto read = [weak](const engine::HttpResponse& response) {
    StatePtr self = weak.lock();
    if (!self) return;
    self->reading = false;
    // Stands before the 403 case so that a refused secret does not cost the device its token.
    // `reading` is already cleared, so the repeated read can start, and with readAsDevice off this
    // happens once.
    if (self->readAsDevice && DeviceCredentials::Refused(response)) {
      self->readAsDevice = false;  // the token alone still reads the inbox
      return ReadInbox(self);
    }
    if (!response.networkError && response.status == 403) {
      engine::Console::Warning("The server no longer knows this device's push registration; registering again.");
      // Forgotten in memory and on disk; otherwise the next start would load the same rejected
      // token. A successful Register reads the inbox again by itself.
      self->token.clear();
      engine::Files::Get().Remove(self->tokenFile);
      Register(self);
      return;
    }
    if (!response.Ok()) return;  // offline or busy: the next read tries again
    auto doc = engine::json::Parse(response.body);
    if (!doc || !doc->IsObject() || !doc->HasMember("messages") || !(*doc)["messages"].IsArray()) {
      engine::Console::Warning("The push inbox answer could not be read; it is ignored.");
      return;
    }
    int unreadable = 0;
    for (auto& v : (*doc)["messages"].GetArray()) {
      auto m = ParseMessage(v);
      if (!m) {
        // Counted so that one answer gives one warning, however many messages it concerns.
        ++unreadable;
        continue;
      }
      if (self->onMessage) self->onMessage(*m);
    }
    if (unreadable > 0) engine::Console::Warning("A push message that could not be read was ignored.");
    // Sends ids left over from an earlier failure, even when this answer held no messages.
    SendAcks(self);
  };
  if (s->readAsDevice && s->device.HasSecret()) s->device.Send(s->Client(), std::move(r), std::move(read));
  else s->Client().Send(std::move(r), std::move(read));
}

void SendAcks(const StatePtr& s) {
  if (s->acking || s->unsentAcks.empty() || s->token.empty()) return;
  s->acking = true;
  // A snapshot of what this request carries. If a and b are sent and c is acknowledged meanwhile,
  // the answer removes a and b only, and the SendAcks call at the end sends c.
  auto ids = s->unsentAcks;
  engine::json::Writer w;
  w.StartObject().Key("ids").StartArray();
  for (auto& id : ids) w.String(id);
  w.EndArray().EndObject();
  engine::HttpRequest r;
  r.method = "POST";
  r.url = s->baseUrl + "/v1/push/ack";
  r.headers = {{"X-Push-Token", s->token}, {"Content-Type", "application/json"}};
  r.body = w.Take();
  r.maxBodyBytes = 64 * 1024;
  std::weak_ptr<DesktopPush::State> weak = s;
  s->Client().Send(std::move(r), [weak, ids](const engine::HttpResponse& response) {
    StatePtr self = weak.lock();
    if (!self) return;
    self->acking = false;
    if (!response.Ok()) return;  // kept, sent again with the next read
    std::erase_if(self->unsentAcks,
                  [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    if (self->onAcknowledged) self->onAcknowledged(ids);
    SendAcks(self);
  });
}
}  // namespace

DesktopPush::DesktopPush(std::string baseUrl, DeviceCredentials device, std::string tokenFile, std::function<int64_t()> now,
                         std::shared_ptr<engine::IHttp> http)
    : state_(std::make_shared<State>()) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  // Trailing slashes are gone by now, since the request paths begin with one and would otherwise
  // give "//v1/push/inbox".
  state_->baseUrl = std::move(baseUrl);
  state_->device = std::move(device);
  state_->tokenFile = std::move(tokenFile);
  state_->now = std::move(now);
  state_->http = std::move(http);
}

void DesktopPush::Initialize(std::function<void(const std::string&)> onToken,
                             std::function<void(const engine::PushMessage&)> onMessage) {
  state_->onToken = std::move(onToken);
  state_->onMessage = std::move(onMessage);
  // Set together with the handlers before the first read, so no message can arrive without its
  // handler.
  state_->initialized = true;
  if (state_->token.empty())
    if (auto saved = engine::Files::Get().ReadFile(state_->tokenFile); saved && UsableToken(*saved))
      state_->token = *saved;
  // A saved token is reported before the server has confirmed it. If the inbox read then gets a
  // 403, onToken is called a second time with the new one.
  if (!state_->token.empty() && state_->onToken) state_->onToken(state_->token);
  ReadInbox(state_);
}

void DesktopPush::GetToken(std::function<void(const std::string&)> done) {
  if (!done) return;
  // With a token, or before Initialize, the answer is whatever is there now, possibly empty; no
  // registration starts before Initialize.
  if (!state_->token.empty() || !state_->initialized) {
    engine::MainThread::Post([done = std::move(done), token = state_->token] { done(token); });
    return;
  }
  // Added before Register, so that even an immediate answer finds this waiter.
  state_->tokenWaiters.push_back(std::move(done));
  Register(state_);
}

void DesktopPush::Refresh() {
  if (state_->initialized) ReadInbox(state_);
}

void DesktopPush::Acknowledge(const std::vector<std::string>& ids) {
  // A message can be read again before its acknowledgement has gone through, so an id may come
  // twice; it is queued once. Without a token the ids just wait here.
  for (auto& id : ids)
    if (std::find(state_->unsentAcks.begin(), state_->unsentAcks.end(), id) == state_->unsentAcks.end())
      state_->unsentAcks.push_back(id);
  SendAcks(state_);
}

void DesktopPush::SetAcknowledgedHandler(std::function<void(const std::vector<std::string>&)> handler) {
  state_->onAcknowledged = std::move(handler);
}

void DesktopPush::Tick() {
  if (!state_->initialized) return;
  // Counts from the last attempt, so a Refresh also puts off the next timed read.
  if (state_->now() - state_->lastRead >= kPollSeconds) ReadInbox(state_);
}

}  // namespace desktop
