#pragma once
// LumoLogLine: one toolkit log line as a parse writes it. The toolkit logger
// prints it as "LumoLogsManager: " + context + ": " + text, at information or
// error level, and only while the ad configuration's logs switch is on.
// `logsOn` is that switch at the moment the line was written: a parse may
// turn the switch on or off halfway, and the lines before and after must
// follow the switch as it was for them.
#include <string>

#include "platform/services/DevLog.h"

namespace cd {

struct LumoLogLine {
    LogLevel level = LogLevel::Info;
    // Type name of the object on whose behalf the line is written.
    std::string context;
    std::string text;
    bool logsOn = false;

    // "LumoLogsManager: " + context + ": " + text.
    std::string Formatted() const { return "LumoLogsManager: " + context + ": " + text; }
    bool operator==(const LumoLogLine&) const = default;
};

}  // namespace cd
