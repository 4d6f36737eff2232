/*
 * Checks the JSON bodies of push requests, passes messages to the store and writes the inbox
 * answer. The data object is checked once in ParsePushSend and from then on travels as JSON text:
 * SendPush puts it into a message, and InboxJson inserts it unquoted.
 */
#include "server/Push.h"

#include "engine/Json.h"
#include "server/Documents.h"
#include "server/RandomText.h"

namespace server {

std::optional<PushSend> ParsePushSend(std::string_view body, std::string& error) {
  auto doc = ParseObject(body, error);
  if (!doc) return std::nullopt;
  PushSend send;
  // A missing token leaves the field empty, so one check covers both cases. Its form is a separate
  // question, answered by ValidPushToken.
  if (auto token = engine::json::GetString(*doc, "token")) send.token = *token;
  if (send.token.empty()) {
    error = "the body needs \"token\", the device's push token";
    return std::nullopt;
  }
  const engine::json::Value* data = engine::json::Member(*doc, "data");
  if (!data || !data->IsObject()) {
    error = "the body needs \"data\", an object of text values";
    return std::nullopt;
  }
  if (data->MemberCount() > kPushDataEntries) {
    error = "\"data\" may hold at most " + std::to_string(kPushDataEntries) + " values";
    return std::nullopt;
  }
  for (const auto& member : data->GetObject()) {
    if (!member.value.IsString()) {
      error = "every value of \"data\" must be text";
      return std::nullopt;
    }
    // The lengths count bytes, so a letter outside ASCII uses up more than one.
    if (member.name.GetStringLength() > kPushDataKeyLength || member.value.GetStringLength() > kPushDataValueLength) {
      error = "a key or value of \"data\" is too long";
      return std::nullopt;
    }
  }
  send.data = engine::json::Stringify(*data);
  return send;
}

std::optional<std::vector<std::string>> ParsePushAck(std::string_view body, std::string& error) {
  auto doc = ParseObject(body, error);
  if (!doc) return std::nullopt;
  const engine::json::Value* ids = engine::json::Member(*doc, "ids");
  if (!ids || !ids->IsArray()) {
    error = "the body needs \"ids\", a list of message ids";
    return std::nullopt;
  }
  if (ids->Size() > kPushAckIds) {
    error = "at most " + std::to_string(kPushAckIds) + " ids at once";
    return std::nullopt;
  }
  std::vector<std::string> out;
  // One bad id refuses the whole list. An empty list is accepted and gives an empty vector, not
  // nullopt.
  for (const auto& id : ids->GetArray()) {
    if (!id.IsString() || id.GetStringLength() > 64) {
      error = "every id must be a message id";
      return std::nullopt;
    }
    out.emplace_back(id.GetString(), id.GetStringLength());
  }
  return out;
}

// The length must match exactly, unlike ValidCode for links, which accepts a range.
bool ValidPushToken(std::string_view token) {
  return token.size() == kPushTokenLength && IsRandomAlphabet(token);
}

// Raw needs m.data to be complete JSON, since broken text would spoil the whole answer; String
// would send the object as quoted text.
std::string InboxJson(const std::vector<PushMessage>& messages) {
  engine::json::Writer w;
  w.StartObject().Key("messages").StartArray();
  for (const auto& m : messages)
    w.StartObject().Key("id").String(m.id).Key("sender").String(m.sender).Key("data").Raw(m.data).EndObject();
  w.EndArray().EndObject();
  return w.Take();
}

// The data must already be JSON text, as ParsePushSend returns it. The id is drawn here and handed
// back only when the store takes the message; nullopt means the store refused it.
std::optional<std::string> SendPush(PushStore& store, std::string_view token, std::string_view sender,
                                    std::string_view data, int64_t now) {
  PushMessage message{RandomText(kPushMessageIdLength), std::string(sender), std::string(data), now};
  if (!store.Send(token, message, PushLimits{})) return std::nullopt;
  return message.id;
}

}  // namespace server
