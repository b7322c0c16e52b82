#pragma once
// DesktopFlurry: Flurry on the desktop, simulated: the session start and
// every event become lines of analytics.jsonl ({"service":"flurry",...}).
// The key itself is not written.
#include <memory>

#include "adkit/AnalyticsEventLog.h"
#include "adkit/FlurryAnalytics.h"

namespace cd {

class DesktopFlurry : public FlurryAnalytics {
  public:
    explicit DesktopFlurry(std::shared_ptr<AnalyticsEventLog> log) : log_(std::move(log)) {}
    void Init(const std::string& apiKey, const FlurrySessionOptions& options) override;
    void LogEvent(const std::string& name) override;

  private:
    std::shared_ptr<AnalyticsEventLog> log_;
};

}  // namespace cd
