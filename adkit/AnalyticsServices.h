#pragma once
// AnalyticsServices: the two analytics services the toolkit sends to, and
// the record of every event name sent (for scripts: `expect event`). The
// back ends default to the recording ones; the game switches to the desktop
// ones, which append to <data-dir>/analytics.jsonl. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adkit/AppEventsAnalytics.h"
#include "adkit/FlurryAnalytics.h"

namespace cd {

class RecordingAppEvents;
class RecordingFlurry;

class AnalyticsServices {
  public:
    // Desktop back ends writing <dataDir>/analytics.jsonl.
    static void UseDesktop(const std::filesystem::path& dataDir);
    // Fresh recording back ends (the default).
    static void UseRecording();
    // The recording back ends while they are in use, else null.
    static RecordingFlurry* RecordingFlurryService();
    static RecordingAppEvents* RecordingAppEventsService();

    static void StartFlurry(const std::string& apiKey, const FlurrySessionOptions& options);
    static void LogFlurryEvent(const std::string& name);
    static void LogAppEvent(const std::string& name);

    // Every event name sent to either service since start-up or the last
    // clear, in order, each once per LogEvent of the manager.
    static const std::vector<std::string>& SentEvents();
    static void ClearSentEvents();
    // Called by the analytics manager once per event it sends.
    static void NoteSent(const std::string& name);
};

}  // namespace cd
