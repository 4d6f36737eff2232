// The countdown text of the game's timers: hours, minutes and seconds as "HH:MM:SS". Hours are the
// whole hours of the span, so a full day reads 24:00:00 rather than wrapping to 00:00:00.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace zintora {

inline std::string FormatCountdown(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
  return buf;
}

}  // namespace zintora
