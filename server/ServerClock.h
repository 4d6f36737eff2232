// The server's clock in Unix seconds: the system's, or, for tests, the seconds written in a file
// that is read again on every call (so a test moves the server through a week without waiting).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace server {

using ServerClock = std::function<int64_t()>;

ServerClock MakeServerClock(const std::string& clockFile);

}  // namespace server
