/*
 * Appends analytics records to a JSON-lines file, opening it anew for each record so that nothing
 * stays open between calls.
 */
#include "adkit/AnalyticsEventLog.h"

#include <fstream>
#include <system_error>

#include "platform/services/DevLog.h"

namespace cd {

AnalyticsEventLog::AnalyticsEventLog(const std::filesystem::path& dataDir)
    : file_(dataDir / "analytics.jsonl") {}

void AnalyticsEventLog::Append(const JsonValue& record) {
    std::error_code ec;
    // The error code is ignored because a folder that cannot be made shows up as a failed open
    // below.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) out << JsonReader::Dump(record) << '\n' << std::flush;
    if (!out && !warned_) {
        warned_ = true;
        DevLog::Warning("analytics events cannot be written to " + file_.string());
    }
}

}  // namespace cd
