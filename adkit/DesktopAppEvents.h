#pragma once
// DesktopAppEvents: the second analytics service on the desktop: every event
// becomes a line of analytics.jsonl ({"service":"app","event":NAME}).
#include <memory>

#include "adkit/AnalyticsEventLog.h"
#include "adkit/AppEventsAnalytics.h"

namespace cd {

class DesktopAppEvents : public AppEventsAnalytics {
  public:
    explicit DesktopAppEvents(std::shared_ptr<AnalyticsEventLog> log) : log_(std::move(log)) {}
    void LogEvent(const std::string& name) override {
        JsonValue record;
        record["service"] = "app";
        record["event"] = name;
        log_->Append(record);
    }

  private:
    std::shared_ptr<AnalyticsEventLog> log_;
};

}  // namespace cd
