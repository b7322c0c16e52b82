#pragma once
// FlurryAnalytics: the calls the toolkit makes of the Flurry analytics
// service, shaped like its SDK: a session started with the app's key and a
// few switches, then events logged by name.
#include <string>

namespace cd {

enum class FlurryLogLevel { Verbose, Debug, Info, Warn, Error, Assert };

struct FlurrySessionOptions {
    bool crashReporting = true;
    // Flurry's own log output.
    bool logs = false;
    FlurryLogLevel logLevel = FlurryLogLevel::Verbose;
};

class FlurryAnalytics {
  public:
    virtual ~FlurryAnalytics() = default;
    virtual void Init(const std::string& apiKey, const FlurrySessionOptions& options) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace cd
