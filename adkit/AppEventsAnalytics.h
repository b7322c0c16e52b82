#pragma once
// AppEventsAnalytics: the second analytics service. It needs no key from the
// game; it only receives plain event names.
#include <string>

namespace cd {

class AppEventsAnalytics {
  public:
    virtual ~AppEventsAnalytics() = default;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace cd
