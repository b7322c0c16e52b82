#pragma once
// DevLog: the development log. Every line is kept in memory (scripts and tests
// read it back) and, when echo is on (--verbose), printed to standard error.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace cd {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class DevLog {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines written since start-up or the last Clear().
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // True when a line containing `part` was written since the last Clear().
    static bool Contains(std::string_view part);
    static void SetEcho(bool on);
    static bool Echo();
};

}  // namespace cd
