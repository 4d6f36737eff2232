/*
 * Keeps, for each address key, the times of its events, oldest first. Take and Open reduce the
 * address to its key and hold the mutex while Check drops expired times and compares the rest with
 * the allowance; Take then records the new time. Expiry looks only at the front, so `now` should
 * not run backwards between calls.
 */
#include "server/AddressLimit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace server {
namespace {

// Enough addresses for a busy while; past it the counts start again.
constexpr size_t kMaxAddresses = 100'000;

}  // namespace

std::string AddressLimit::Key(std::string_view address) {
  const std::string text(address);
  unsigned char bytes[16];
  if (text.find(':') == std::string::npos || inet_pton(AF_INET6, text.c_str(), bytes) != 1) return text;
  // An IPv4 address written as IPv6 is that IPv4 address.
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(bytes, kMapped, sizeof kMapped) == 0) {
    char v4[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, bytes + 12, v4, sizeof v4)) return v4;
  }
  // Clearing the lower 64 bits puts a whole /64 under one key: 2001:db8:1:2:3:4:5:6 becomes
  // "2001:db8:1:2::/64".
  std::memset(bytes + 8, 0, 8);
  char v6[INET6_ADDRSTRLEN];
  if (!inet_ntop(AF_INET6, bytes, v6, sizeof v6)) return text;
  return std::string(v6) + "/64";
}

bool AddressLimit::Check(const std::string& key, int64_t now, int64_t& retryAfter) {
  auto it = seen_.find(key);
  if (it == seen_.end()) return true;
  std::deque<int64_t>& times = it->second;
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
  if (times.size() < size_t(events_)) return true;
  // With a window of 60, an oldest event at 100 and `now` 130, the wait is 30.
  retryAfter = std::max<int64_t>(1, times.front() + window_ - now);
  return false;
}

bool AddressLimit::Take(std::string_view address, int64_t now, int64_t& retryAfter) {
  const std::string key = Key(address);
  std::lock_guard lock(mutex_);
  if (!Check(key, now, retryAfter)) return false;
  // A known key adds no entry, so only a new one can trigger the clearing.
  if (seen_.size() >= kMaxAddresses && !seen_.count(key)) seen_.clear();
  seen_[key].push_back(now);
  return true;
}

bool AddressLimit::Open(std::string_view address, int64_t now, int64_t& retryAfter) {
  const std::string key = Key(address);
  std::lock_guard lock(mutex_);
  return Check(key, now, retryAfter);
}

}  // namespace server
