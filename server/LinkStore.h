// Where short links live, whatever the store: a code and the long link it stands for, kept for
// good, so a code once given out never names anything else. Creation also counts against the
// creating device's hourly allowance, in the same step, so parallel requests cannot overrun it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct LinkAllowance {
  int links = 20;               // per device within the window
  int64_t windowSeconds = 3600;
};

struct LinkCreation {
  enum class Result { Stored, CodeTaken, TooMany };
  Result result = Result::Stored;
  int64_t retryAfterSeconds = 0;  // TooMany: until the oldest link of the window leaves it
};

class LinkStore {
 public:
  virtual ~LinkStore() = default;
  // Keeps `code` -> `longLink` unless the code was ever stored, or `device` already made
  // `allowance.links` links in the window ending at `now`. Nothing is kept or counted otherwise.
  virtual LinkCreation Create(std::string_view code, std::string_view longLink, std::string_view device,
                              int64_t nowUnixSeconds, LinkAllowance allowance) = 0;
  virtual std::optional<std::string> Resolve(std::string_view code) = 0;
};

}  // namespace server
