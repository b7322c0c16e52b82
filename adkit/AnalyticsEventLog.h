#pragma once
// AnalyticsEventLog: the file the desktop analytics back ends write,
// <data-dir>/analytics.jsonl, one JSON object a line. Each line is flushed
// as it is written; a file that cannot be opened gives one warning line and
// the records are dropped.
#include <filesystem>

#include "platform/net/JsonReader.h"

namespace cd {

class AnalyticsEventLog {
  public:
    explicit AnalyticsEventLog(const std::filesystem::path& dataDir);

    void Append(const JsonValue& record);
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
    bool warned_ = false;
};

}  // namespace cd
