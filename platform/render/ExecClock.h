#pragma once
// ExecClock: milliseconds since the exec that started this process, for the
// start figures of --bench and of the bare floor program. The caller may set
// CD_EXEC_NS (the wall clock in nanoseconds, taken just before exec) for a
// sharp figure; without it the process start time from /proc is used, in the
// kernel's clock ticks (10 ms steps). Header only: the floor program links
// nothing of the engine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace cd {

inline double MsSinceExec() {
    timespec now{};
    if (const char* s = std::getenv("CD_EXEC_NS"); s && *s) {
        clock_gettime(CLOCK_REALTIME, &now);
        const double t =
            static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
        return t - std::strtod(s, nullptr) / 1e6;
    }
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    // Field 22 (starttime); the text after ')' starts with field 3.
    for (int field = 2; *p && field < 22; ++p)
        if (*p == ' ') ++field;
    const double ticks = std::strtod(p, nullptr);
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double up =
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return up - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace cd
