#pragma once
// AutoplayBatch: `--autoplay all`. Plays every level and the free ride, each
// in a worker process of its own (this program again, `--headless --autoplay
// LEVEL` with the batch's seed, frame length and assets), at most `jobs` at
// a time, and prints one table: level, result, game time, wall time, times
// real time, cash and frames, then a total line. The outcome columns (result,
// cash, frames) are what the game defines for a seed and frame length; the
// times are the machine's.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cd {

// The levels the autopilot plays, numbered as the menu shows them.
constexpr int kAutoplayFirstLevel = 1;
constexpr int kAutoplayLastLevel = 14;

struct AutoplayBatchOptions {
    std::string program;           // the game's executable
    int jobs = 0;                  // workers at a time; 0: one per core
    std::optional<unsigned> seed;  // passed to every worker
    float frameDt = 1.f / 60.f;
    std::string assetsDir;  // empty: the worker's default
};

// One worker's outcome, read from its "attract mode:" lines.
struct AutoplayRow {
    std::string level;   // "1".."9", "free"
    std::string result;  // "completed", "failed", "ended", "running", "missing",
                         // "crashed"
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the worker's processor time (user and system)
    int cash = 0;
    long long frames = 0;
};

// Reads a worker's output; `level` names the row.
AutoplayRow ParseAutoplayOutput(const std::string& level, const std::string& output);

// Runs the batch and writes the table to `out`. Returns 0 when every level
// was completed and the free ride delivered a passenger, 1 otherwise.
int RunAutoplayBatch(const AutoplayBatchOptions& options, std::ostream& out);

}  // namespace cd
