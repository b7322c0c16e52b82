#pragma once
// RecordingFlurry: Flurry for tests: remembers every session start (with its
// key and switches) and every event.
#include <string>
#include <vector>

#include "adkit/FlurryAnalytics.h"

namespace cd {

class RecordingFlurry : public FlurryAnalytics {
  public:
    struct Session {
        std::string apiKey;
        FlurrySessionOptions options;
    };
    std::vector<Session> sessions;
    std::vector<std::string> events;

    void Init(const std::string& apiKey, const FlurrySessionOptions& options) override {
        sessions.push_back({apiKey, options});
    }
    void LogEvent(const std::string& name) override { events.push_back(name); }
};

}  // namespace cd
