/*
 * Routes each analytics call to the back end held in one function-local Backends object. The Use
 * functions swap both services together and set the recording pointers to match, so those pointers
 * are null exactly while the desktop back ends are in use. The list of sent names is separate: the
 * Log functions do not fill it, NoteSent does, and a switch of back ends keeps it.
 */
#include "adkit/AnalyticsServices.h"

#include "adkit/AnalyticsEventLog.h"
#include "adkit/DesktopAppEvents.h"
#include "adkit/DesktopFlurry.h"
#include "adkit/RecordingAppEvents.h"
#include "adkit/RecordingFlurry.h"

namespace cd {
namespace {

struct Backends {
    std::unique_ptr<FlurryAnalytics> flurry = std::make_unique<RecordingFlurry>();
    std::unique_ptr<AppEventsAnalytics> app = std::make_unique<RecordingAppEvents>();
    // Declared after flurry and app because members are initialised in declaration order and these
    // read the owners.
    RecordingFlurry* recordingFlurry = static_cast<RecordingFlurry*>(flurry.get());
    RecordingAppEvents* recordingApp = static_cast<RecordingAppEvents*>(app.get());
    std::vector<std::string> sent;
};

Backends& B() {
    static Backends backends;
    return backends;
}

}  // namespace

void AnalyticsServices::UseDesktop(const std::filesystem::path& dataDir) {
    // Both back ends share one log object and so one file.
    auto log = std::make_shared<AnalyticsEventLog>(dataDir);
    B().flurry = std::make_unique<DesktopFlurry>(log);
    B().app = std::make_unique<DesktopAppEvents>(log);
    B().recordingFlurry = nullptr;
    B().recordingApp = nullptr;
}

void AnalyticsServices::UseRecording() {
    auto flurry = std::make_unique<RecordingFlurry>();
    auto app = std::make_unique<RecordingAppEvents>();
    // Taken before the moves below, which leave the local owners null.
    B().recordingFlurry = flurry.get();
    B().recordingApp = app.get();
    B().flurry = std::move(flurry);
    B().app = std::move(app);
}

RecordingFlurry* AnalyticsServices::RecordingFlurryService() {
    return B().recordingFlurry;
}
RecordingAppEvents* AnalyticsServices::RecordingAppEventsService() {
    return B().recordingApp;
}

void AnalyticsServices::StartFlurry(const std::string& apiKey,
                                    const FlurrySessionOptions& options) {
    B().flurry->Init(apiKey, options);
}
void AnalyticsServices::LogFlurryEvent(const std::string& name) {
    B().flurry->LogEvent(name);
}
void AnalyticsServices::LogAppEvent(const std::string& name) {
    B().app->LogEvent(name);
}

const std::vector<std::string>& AnalyticsServices::SentEvents() {
    return B().sent;
}
void AnalyticsServices::ClearSentEvents() {
    B().sent.clear();
}
void AnalyticsServices::NoteSent(const std::string& name) {
    B().sent.push_back(name);
}

}  // namespace cd
