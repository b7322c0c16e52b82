#pragma once
// AutoplayBatch: `--autoplay all`. Plays every level and the free ride, each
// in a worker process of its own (this program again, `--headless --autoplay
// LEVEL` with the batch's seed, frame length and assets), then every stored
// recording (`--headless --replay FILE`, which brings its own seed and frame
// length), at most `jobs` at a time, and prints one table: level (or the
// recording's file name), result, game time, wall time, times real time, cash
// and frames, then a total line. The outcome columns (result, cash, frames)
// are what the game defines for a seed and frame length; the times are the
// machine's.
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
    std::string assetsDir;             // empty: the worker's default
    std::vector<std::string> replays;  // recordings played back after the levels
};

// The recordings (*.replay) in `dir`, by name; none when it is no folder.
std::vector<std::string> StoredReplays(const std::string& dir);

// One worker's outcome, read from its "attract mode:" lines.
struct AutoplayRow {
    std::string level;   // "1".."14", "free", or a recording's file name
    std::string result;  // "completed", "failed", "ended", "running", "missing",
                         // "crashed"; for a recording also "differs" (it did not
                         // end as recorded) and "refused" (not one to play here)
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the worker's processor time (user and system)
    int cash = 0;
    long long frames = 0;
};

// Reads a worker's output; `level` names the row.
AutoplayRow ParseAutoplayOutput(const std::string& level, const std::string& output);
// Reads the output and exit status of a worker that played a recording back.
AutoplayRow ParseReplayOutput(const std::string& name, const std::string& output, int exitCode);

// Runs the batch and writes the table to `out`. Returns 0 when every level
// was completed, the free ride delivered a passenger and every recording
// ended as recorded, 1 otherwise.
int RunAutoplayBatch(const AutoplayBatchOptions& options, std::ostream& out);

}  // namespace cd
