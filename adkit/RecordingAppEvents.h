#pragma once
// RecordingAppEvents: the second analytics service for tests: remembers every event.
#include <string>
#include <vector>

#include "adkit/AppEventsAnalytics.h"

namespace cd {

class RecordingAppEvents : public AppEventsAnalytics {
  public:
    std::vector<std::string> events;
    void LogEvent(const std::string& name) override { events.push_back(name); }
};

}  // namespace cd
