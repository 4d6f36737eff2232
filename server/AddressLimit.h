// How often one client address may do something within a sliding window, counted in this
// server's memory (each server behind a load balancer counts on its own). The address is the
// request's client address; an IPv6 client counts by its /64, which one host can fill at will.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class AddressLimit {
 public:
  AddressLimit(int events, int64_t windowSeconds) : events_(events), window_(windowSeconds) {}
  // Counts one event for `address` at `now`; false, with nothing counted and the seconds until
  // the oldest event leaves the window in `retryAfter`, when the address has used its allowance.
  bool Take(std::string_view address, int64_t now, int64_t& retryAfter);
  // The same test without counting.
  bool Open(std::string_view address, int64_t now, int64_t& retryAfter);

  // The key an address is counted under.
  static std::string Key(std::string_view address);

 private:
  bool Check(const std::string& key, int64_t now, int64_t& retryAfter);

  const int events_;
  const int64_t window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<int64_t>> seen_;
};

}  // namespace server
