#pragma once
// LumoLogsManager: the toolkit logger. A line reads
// "LumoLogsManager: " + the context's type name + ": " + text and goes to the
// development log at information or error level, only while `_LumoLogs` of
// the ad manager instance is on (no ad manager: no lines). One process-wide
// instance, `instance()`.
#include <string_view>

#include "adkit/config/LumoLogLine.h"

namespace cd {

class Component;
class GameObject;

class LumoLogsManager {
  public:
    static LumoLogsManager& instance();

    // Context by type name, for plain objects ("AdMediationServerController").
    void DebugLog(std::string_view contextType, std::string_view text);
    void DebugLogError(std::string_view contextType, std::string_view text);
    // Context by component: its registered type name ("LumoAdsManager").
    void DebugLog(const Component& context, std::string_view text);
    void DebugLogError(const Component& context, std::string_view text);
    // Context by scene object: "GameObject".
    void DebugLog(const GameObject& context, std::string_view text);
    void DebugLogError(const GameObject& context, std::string_view text);

    // A line a configuration parse wrote; its own `logsOn` decides.
    void Write(const LumoLogLine& line);
    // True while lines are written (the ad manager's logs switch).
    bool Enabled() const;

  private:
    void Line(LogLevel level, std::string_view contextType, std::string_view text);
};

}  // namespace cd
