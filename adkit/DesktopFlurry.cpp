/*
 * Simulates Flurry by turning the session start and each event into a record for the shared log; a
 * "session" field marks the start and an "event" field the events, which tells the two apart.
 */
#include "adkit/DesktopFlurry.h"

namespace cd {
namespace {
const char* LevelName(FlurryLogLevel level) {
    switch (level) {
        case FlurryLogLevel::Verbose:
            return "verbose";
        case FlurryLogLevel::Debug:
            return "debug";
        case FlurryLogLevel::Info:
            return "info";
        case FlurryLogLevel::Warn:
            return "warn";
        case FlurryLogLevel::Error:
            return "error";
        case FlurryLogLevel::Assert:
            return "assert";
    }
    // Reached only by a number cast to the enum that matches none of its members.
    return "verbose";
}
}  // namespace

void DesktopFlurry::Init(const std::string& /*apiKey*/, const FlurrySessionOptions& options) {
    JsonValue record;
    record["service"] = "flurry";
    record["session"] = "start";
    record["crashReporting"] = options.crashReporting;
    record["logs"] = options.logs;
    record["logLevel"] = LevelName(options.logLevel);
    log_->Append(record);
}

void DesktopFlurry::LogEvent(const std::string& name) {
    JsonValue record;
    record["service"] = "flurry";
    record["event"] = name;
    log_->Append(record);
}

}  // namespace cd
