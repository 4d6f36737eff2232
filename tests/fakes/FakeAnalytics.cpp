/*
 * Appends events and user properties to two public vectors, from which the query methods work by
 * linear search, so order and repeats are kept.
 */
#include "tests/fakes/FakeAnalytics.h"

namespace fakes {

std::vector<std::string> FakeAnalytics::Event::ParamText() const {
  std::vector<std::string> out;
  for (const auto& p : params) out.push_back(p.name + "=" + p.value);
  return out;
}

void FakeAnalytics::LogEvent(const std::string& name, const std::vector<engine::AnalyticsParam>& params) {
  events.push_back({name, params});
}

void FakeAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  userProperties.emplace_back(name, value);
}

std::vector<std::string> FakeAnalytics::Names() const {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

int FakeAnalytics::Count(const std::string& name) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& e : events) n += e.name == name;
  return n;
}

// Searches from the newest event back. The pointer refers into events, so a later LogEvent or
// Clear can invalidate it; null means no such event.
const FakeAnalytics::Event* FakeAnalytics::Last(const std::string& name) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

}  // namespace fakes
