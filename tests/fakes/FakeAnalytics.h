// Fake analytics service: records every event and user property the game sends, in order.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Services.h"

namespace fakes {

class FakeAnalytics final : public engine::IAnalytics {
 public:
  struct Event {
    std::string name;
    std::vector<engine::AnalyticsParam> params;
    // "name=value" pairs in order, for compact assertions.
    std::vector<std::string> ParamText() const;
  };

  void LogEvent(const std::string& name, const std::vector<engine::AnalyticsParam>& params) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetSharing(bool on) override { sharing.push_back(on); }

  std::vector<std::string> Names() const;
  int Count(const std::string& name) const;
  const Event* Last(const std::string& name) const;
  void Clear() { events.clear(); userProperties.clear(); }

  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> userProperties;
  std::vector<bool> sharing;  // every choice told, in order
};

}  // namespace fakes
