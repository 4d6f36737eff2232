// Where push messages wait, whatever the store: one token per device, handed out once and
// given again on every later registration, and per token an inbox of messages in the order they
// were sent, until the device acknowledges them. An inbox keeps at most `perToken` messages (a
// new one pushes the oldest out) and none older than `maxAgeSeconds`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct PushMessage {
  std::string id;
  std::string sender;
  std::string data;    // a JSON object of text values, as sent
  int64_t sentAt = 0;  // Unix seconds
};

struct PushLimits {
  int perToken = 100;
  int64_t maxAgeSeconds = 7 * 24 * 3600;
};

class PushStore {
 public:
  virtual ~PushStore() = default;
  // The device's token: the one it holds already, or else `fresh`, which it holds from now on.
  virtual std::string Register(std::string_view device, std::string_view fresh, int64_t nowUnixSeconds) = 0;
  // The token `device` holds; nullopt when it never registered.
  virtual std::optional<std::string> TokenOf(std::string_view device) = 0;
  // Appends to the token's inbox; false (and nothing kept) when no device holds the token.
  virtual bool Send(std::string_view token, const PushMessage& message, PushLimits limits) = 0;
  // The waiting messages, oldest first; nullopt when no device holds the token.
  virtual std::optional<std::vector<PushMessage>> Inbox(std::string_view token, int64_t nowUnixSeconds,
                                                        PushLimits limits) = 0;
  // Removes those of `ids` that wait in the token's inbox and returns how many; nullopt when no
  // device holds the token. Ids of other inboxes are never touched.
  virtual std::optional<int> Ack(std::string_view token, const std::vector<std::string>& ids) = 0;
};

}  // namespace server
