// The rules of push messages that need no store: the bodies of a send and an acknowledgement,
// the shape of tokens, and the inbox answer.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/PushStore.h"

namespace server {

inline constexpr size_t kPushTokenLength = 32;
inline constexpr size_t kPushMessageIdLength = 16;
// A message's data: at most this many text values, each key and value at most this long.
inline constexpr size_t kPushDataEntries = 16;
inline constexpr size_t kPushDataKeyLength = 64;
inline constexpr size_t kPushDataValueLength = 1024;
// Ids one acknowledgement may name.
inline constexpr size_t kPushAckIds = 1000;

struct PushSend {
  std::string token;
  std::string data;  // the "data" object, compact
};

// {"token": T, "data": {"type": "coins", "data": "50"}}: data an object of text values. On
// failure `error` is a sentence for the client.
std::optional<PushSend> ParsePushSend(std::string_view body, std::string& error);
// {"ids": ["...", ...]}
std::optional<std::vector<std::string>> ParsePushAck(std::string_view body, std::string& error);

// A token or message id as this server makes them.
bool ValidPushToken(std::string_view token);

// {"messages": [{"id": "...", "sender": "...", "data": {...}}, ...]}
std::string InboxJson(const std::vector<PushMessage>& messages);

// Builds a message for `token` from the sender and data and stores it; the new id, or nullopt
// when no device holds the token. Shared by the send route and the push command.
std::optional<std::string> SendPush(PushStore& store, std::string_view token, std::string_view sender,
                                    std::string_view data, int64_t nowUnixSeconds);

}  // namespace server
