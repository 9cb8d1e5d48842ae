// Analytics events: a name and a few parameters, each an int or a text. Where they go is the
// backend's business (a file of JSON lines on the desktop); recording one never fails the
// caller, whatever happens to the event.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {

using AnalyticsValue = std::variant<int, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Never throws.
  virtual void Record(std::string_view name, const AnalyticsParams& params = {}) = 0;
};

// Keeps every event in order.
class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
    bool operator==(const Event&) const = default;
  };
  void Record(std::string_view name, const AnalyticsParams& params = {}) override {
    events.push_back({std::string(name), params});
  }
  std::vector<Event> events;
};

}  // namespace device
