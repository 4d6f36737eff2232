#include "server/ServerClock.h"

#include <ctime>
#include <fstream>

namespace server {

ServerClock MakeServerClock(const std::string& clockFile) {
  if (clockFile.empty()) return [] { return static_cast<int64_t>(std::time(nullptr)); };
  return [clockFile] {
    std::ifstream in(clockFile);
    long long seconds = 0;
    if (in >> seconds) return static_cast<int64_t>(seconds);
    return static_cast<int64_t>(std::time(nullptr));
  };
}

}  // namespace server
