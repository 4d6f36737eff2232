// Which secret each device first proved itself with, whatever the store: device id -> the SHA-256
// of that secret (64 hex digits). A binding is made once and never changed, so an install that
// shows the same secret again is the same install, and someone who knows only the device id
// (it travels in invitation links) is not.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class DeviceKeyStore {
 public:
  virtual ~DeviceKeyStore() = default;
  // The hash bound to `device`: the one bound already, or else `hash`, bound from now on. Of
  // callers racing (in this process or in another one on the same store) one binds, and every
  // one of them gets its hash back.
  virtual std::string Bind(std::string_view device, std::string_view hash, int64_t nowUnixSeconds) = 0;
  // The hash bound to `device`; nullopt when none is.
  virtual std::optional<std::string> Bound(std::string_view device) = 0;
};

}  // namespace server
