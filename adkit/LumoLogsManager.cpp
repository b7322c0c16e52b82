/*
 * Formats log lines and passes them to the development log. The public overloads differ just in
 * how they name the context, and they meet in Line, which checks the switch. Write takes a
 * separate path, for lines whose switch was already decided.
 */
#include "adkit/LumoLogsManager.h"

#include <string>

#include "adkit/LumoAdsManager.h"
#include "platform/engine/Component.h"
#include "platform/services/DevLog.h"

namespace cd {

LumoLogsManager& LumoLogsManager::instance() {
    static LumoLogsManager logger;
    return logger;
}

// Looks the ad manager up on every call, so a change of its switch counts from the next line on.
bool LumoLogsManager::Enabled() const {
    const LumoAdsManager* ads = LumoAdsManager::Instance();
    return ads != nullptr && ads->_LumoLogs;
}

void LumoLogsManager::Line(LogLevel level, std::string_view contextType, std::string_view text) {
    if (!Enabled()) return;
    DevLog::Write(level, "LumoLogsManager: " + std::string(contextType) + ": " + std::string(text));
}

void LumoLogsManager::DebugLog(std::string_view contextType, std::string_view text) {
    Line(LogLevel::Info, contextType, text);
}
void LumoLogsManager::DebugLogError(std::string_view contextType, std::string_view text) {
    Line(LogLevel::Error, contextType, text);
}
void LumoLogsManager::DebugLog(const Component& context, std::string_view text) {
    Line(LogLevel::Info, context.TypeName(), text);
}
void LumoLogsManager::DebugLogError(const Component& context, std::string_view text) {
    Line(LogLevel::Error, context.TypeName(), text);
}
void LumoLogsManager::DebugLog(const GameObject&, std::string_view text) {
    Line(LogLevel::Info, "GameObject", text);
}
void LumoLogsManager::DebugLogError(const GameObject&, std::string_view text) {
    Line(LogLevel::Error, "GameObject", text);
}

// Follows the line's own flag and not Enabled(), so a switch changed after the parse does not
// affect lines it already produced.
void LumoLogsManager::Write(const LumoLogLine& line) {
    if (line.logsOn) DevLog::Write(line.level, line.Formatted());
}

}  // namespace cd
