/*
 * Collects log lines in one process-wide list and can echo them to standard error. Info, Warning
 * and Error all go through Write, which trims the list if it is full, appends the line, then
 * prints it. Lines and Contains read the same list.
 */
#include "platform/services/DevLog.h"

#include <cstdio>

namespace cd {
namespace {
std::vector<LogLine>& Store() {
    static std::vector<LogLine> lines;
    return lines;
}
bool g_echo = false;
// Keep memory bounded in long runs: drop the oldest half past this size.
constexpr size_t kMaxLines = 200000;
}  // namespace

void DevLog::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void DevLog::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void DevLog::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void DevLog::Write(LogLevel level, std::string_view text) {
    auto& lines = Store();
    // At 200000 lines the oldest 100000 go in one erase, so the remaining lines are not shifted on
    // each write. Contains no longer finds what was dropped.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back({level, std::string(text)});
    if (g_echo) {
        const char* tag = level == LogLevel::Error     ? "error"
                          : level == LogLevel::Warning ? "warning"
                                                       : "info";
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

const std::vector<LogLine>& DevLog::Lines() {
    return Store();
}
void DevLog::Clear() {
    Store().clear();
}
bool DevLog::Contains(std::string_view part) {
    for (const auto& l : Store())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}
void DevLog::SetEcho(bool on) {
    g_echo = on;
}
bool DevLog::Echo() {
    return g_echo;
}

}  // namespace cd
