/*
 * Runs many headless games as child processes and turns what they print into one result table.
 * RunAutoplayBatch lists the rows, then loops: it fills free worker slots through Start, polls the
 * workers' pipes, and collects a worker when its output ends. The text gathered by then goes to
 * ParseAutoplayOutput, or to ParseReplayOutput for a recording, and the exit status can still
 * overrule the result read from it. A row index ties a worker to its place in the table, so
 * workers may finish in any order.
 */
#include "app/AutoplayBatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <thread>

namespace cd {
namespace {

using Clock = std::chrono::steady_clock;

// A child process between Start and its collection in RunAutoplayBatch. `output` grows with each
// read and is parsed only once the pipe has ended, so a line split between two reads does no harm.
struct Worker {
    size_t row = 0;
    pid_t pid = -1;
    int out = -1;  // read end of the worker's standard output
    std::string output;
    Clock::time_point started;
};

// Starts `program` with `args`, its standard output into a pipe; its
// standard error stays the batch's. False when it could not be started.
bool Start(const std::string& program, const std::vector<std::string>& args, Worker& w) {
    int fds[2];
    // Close-on-exec keeps the pipes of workers already running out of the program started here.
    // The copy that dup2 makes does not carry the flag, so standard output survives execv.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // The pointers refer to the strings of `program` and `args`, which must stay unchanged until
    // execv. Building the array before fork leaves the child nothing to allocate.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit does not flush stdio buffers copied from the
        // parent, and 127 is above 2, so the batch marks the row "crashed".
        _exit(127);
    }
    // The parent must give up its write end, or read would never report the end of the output and
    // the worker would never be collected.
    close(fds[1]);
    w.pid = pid;
    w.out = fds[0];
    w.started = Clock::now();
    return true;
}

// With 9 decimals the default frame length of 1/60 becomes "0.016666668", close enough to read
// back as the same float.
std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

}  // namespace

// Starts from "crashed", so output without an outcome line, even an empty one, keeps that result.
// Lines are taken in order and a later outcome replaces an earlier one. The wall and processor
// times stay 0 for the caller to fill.
AutoplayRow ParseAutoplayOutput(const std::string& level, const std::string& output) {
    AutoplayRow row;
    row.level = level;
    row.result = "crashed";
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        long long frames = 0;
        double seconds = 0;
        int a = 0, b = 0, n = 0;
        char what[32] = {};
        if (std::sscanf(line.c_str(), "attract mode: %lld frames, %lf s of game time", &frames,
                        &seconds) == 2) {
            row.frames = frames;
            row.gameSeconds = seconds;
        } else if (std::sscanf(line.c_str(), "attract mode: level %d %31s", &n, what) == 2) {
            // The word ends at white space, so "completed," with a comma attached would match no
            // case and leave the row as it was.
            const std::string w = what;
            if (w == "completed") {
                row.result = "completed";
                // The second amount is the one kept: "cash 100 -> 250" gives 250.
                const size_t at = line.find("cash ");
                if (at != std::string::npos &&
                    std::sscanf(line.c_str() + at, "cash %d -> %d", &a, &b) == 2)
                    row.cash = b;
            } else if (w == "failed") {
                row.result = "failed";
            } else if (w == "still") {
                row.result = "running";
            } else if (w == "does") {
                row.result = "missing";  // the level data lacks it
            }
        } else if (std::sscanf(line.c_str(), "attract mode: free ride ended after %lf s, %d",
                               &seconds, &n) == 2) {
            row.result = n > 0 ? "ended" : "failed";
            const size_t at = line.find("cash ");
            if (at != std::string::npos &&
                std::sscanf(line.c_str() + at, "cash %d -> %d", &a, &b) == 2)
                row.cash = b;
        } else if (line.rfind("attract mode: free ride still running", 0) == 0) {
            row.result = "running";
        }
    }
    return row;
}

AutoplayRow ParseReplayOutput(const std::string& name, const std::string& output, int exitCode) {
    AutoplayRow row = ParseAutoplayOutput(name, output);
    // The replay's verdict line: "replay: RESULT, cash C, F frames, as
    // recorded", or "..., but the recording ended ..." (exit 1). A recording
    // of another build, level or level data is refused before it plays (exit 2).
    const bool asRecorded = output.find(", as recorded\n") != std::string::npos;
    // Exit status 2 wins over anything printed. Otherwise both status 0 and the verdict text are
    // needed to keep the parsed result: a "completed" run that exits with 1 becomes "differs",
    // while one without an outcome line stays "crashed".
    if (exitCode == 2)
        row.result = "refused";
    else if (exitCode != 0 || !asRecorded)
        row.result = row.result == "crashed" ? "crashed" : "differs";
    return row;
}

std::vector<std::string> StoredReplays(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".replay")
            files.push_back(entry.path().string());
    // Directory order is unspecified, so sorting keeps the table's order stable. It compares text:
    // "10.replay" comes before "2.replay".
    std::sort(files.begin(), files.end());
    return files;
}

int RunAutoplayBatch(const AutoplayBatchOptions& options, std::ostream& out) {
    // The rows: the levels, the free ride, then the recordings.
    std::vector<std::string> levels;
    for (int l = kAutoplayFirstLevel; l <= kAutoplayLastLevel; ++l)
        levels.push_back(std::to_string(l));
    levels.push_back("free");
    // Levels 1 to 14 take rows 0 to 13 and the free ride row 14. Recordings follow, so row 15 is
    // replays[15 - 14 - 1], the first one.
    const size_t freeRide = levels.size() - 1;
    for (const auto& file : options.replays)
        levels.push_back(std::filesystem::path(file).filename().string());
    const auto isReplay = [&](size_t row) { return row > freeRide; };
    int jobs = options.jobs;
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed for
    // the loop to get anywhere.
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // The free ride (the longest run) starts first; the table keeps the
    // rows' order.
    std::vector<size_t> order = {freeRide};
    for (size_t i = 0; i < levels.size(); ++i)
        if (i != freeRide) order.push_back(i);

    std::vector<AutoplayRow> rows(levels.size());
    std::vector<Worker> running;
    size_t started = 0;
    const Clock::time_point batchStart = Clock::now();
    while (started < order.size() || !running.empty()) {
        while (started < order.size() && static_cast<int>(running.size()) < jobs) {
            const size_t next = order[started++];
            std::vector<std::string> args;
            if (isReplay(next)) {
                args = {"--headless", "--replay", options.replays[next - freeRide - 1]};
            } else {
                args = {"--headless", "--autoplay", levels[next], "--frame-dt",
                        Fixed(options.frameDt, 9)};
                if (options.seed)
                    args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
            }
            if (!options.assetsDir.empty())
                args.insert(args.end(), {"--assets", options.assetsDir});
            Worker w;
            w.row = next;
            if (!Start(options.program, args, w)) {
                // Parsing empty text yields a "crashed" row with zero times. The slot stays free,
                // so the inner loop goes on to the next row.
                rows[next] = ParseAutoplayOutput(levels[next], "");
            } else {
                running.push_back(std::move(w));
            }
        }
        // Rebuilt each round so that fds[i] belongs to running[i].
        std::vector<pollfd> fds;
        for (const auto& w : running)
            fds.push_back({w.out, POLLIN, 0});
        // Nothing runs if every start of this round failed; poll without descriptors or a timeout
        // would then wait forever.
        if (fds.empty()) continue;
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // Going backwards, an erase moves only entries already handled, so the lower indexes still
        // match `fds`.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buf[4096];
            // One read per worker and round is enough, as poll reports leftover data again.
            // Draining the pipe also keeps a talkative worker from blocking on a full one.
            const ssize_t got = read(w.out, buf, sizeof buf);
            if (got > 0) {
                w.output.append(buf, static_cast<size_t>(got));
                continue;
            }
            close(w.out);
            int status = 0;
            rusage usage{};
            // Reaps this one child and returns its own processor usage, which keeps the rows'
            // times apart.
            wait4(w.pid, &status, 0, &usage);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            AutoplayRow row = isReplay(w.row) ? ParseReplayOutput(levels[w.row], w.output, code)
                                              : ParseAutoplayOutput(levels[w.row], w.output);
            // A worker killed by a signal has code -1 and counts as "crashed" even if it had
            // printed "completed". Status 2 has a meaning only for recordings.
            if (code < 0 || code > 2 || (code == 2 && !isReplay(w.row))) row.result = "crashed";
            row.wallSeconds = std::chrono::duration<double>(Clock::now() - w.started).count();
            row.cpuSeconds =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
            // `w` refers into `running`, so everything needed from it is taken before the erase.
            rows[w.row] = row;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const double batchWall = std::chrono::duration<double>(Clock::now() - batchStart).count();

    // 120 s of game in 4 s gives "30x"; a row whose worker never started has no wall time and
    // shows "-".
    const auto times = [](double game, double wall) {
        return wall > 0 ? Fixed(game / wall, 0) + "x" : std::string("-");
    };
    // The first column fits the longest recording's name.
    int nameWidth = 7;
    for (const auto& r : rows)
        nameWidth = std::max(nameWidth, static_cast<int>(r.level.size()) + 2);
    out << std::left << std::setw(nameWidth) << "level" << std::setw(11) << "result" << std::right
        << std::setw(11) << "game time" << std::setw(11) << "wall time" << std::setw(13)
        << "times real" << std::setw(7) << "cash" << std::setw(9) << "frames"
        << "\n";
    double game = 0, cpu = 0;
    long long frames = 0;
    int cash = 0;
    // One bad row makes this false for good. "running" fails a level or the free ride but passes
    // for a recording.
    bool ok = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const AutoplayRow& r = rows[i];
        out << std::left << std::setw(nameWidth) << r.level << std::setw(11) << r.result
            << std::right << std::setw(11) << Fixed(r.gameSeconds, 2) + " s" << std::setw(11)
            << Fixed(r.wallSeconds, 2) + " s" << std::setw(13)
            << times(r.gameSeconds, r.wallSeconds) << std::setw(7) << r.cash << std::setw(9)
            << r.frames << "\n";
        game += r.gameSeconds;
        cpu += r.cpuSeconds;
        frames += r.frames;
        cash += r.cash;
        // A level must be completed and the free ride must deliver; a
        // recording must end as it was recorded, whatever that was.
        ok = ok &&
             (isReplay(i) ? r.result != "differs" && r.result != "refused" && r.result != "crashed"
                          : r.result == "completed" || r.result == "ended");
    }
    // The total's wall time is the batch's own (the workers overlap); the
    // workers' processor time gives the speed of one core.
    out << std::left << std::setw(nameWidth) << "total" << std::setw(11) << (ok ? "ok" : "FAILED")
        << std::right << std::setw(11) << Fixed(game, 2) + " s" << std::setw(11)
        << Fixed(batchWall, 2) + " s" << std::setw(13) << times(game, batchWall) << std::setw(7)
        << cash << std::setw(9) << frames << "\n";
    // For example, 600 s of game from 20 s of processor time is 30x here, even if parallel workers
    // finished in 5 s and the total line says 120x.
    out << "one core: " << Fixed(game, 2) << " s of game time in " << Fixed(cpu, 2)
        << " s of processor time, " << times(game, cpu) << " real time; " << jobs << " jobs\n";
    return ok ? 0 : 1;
}

}  // namespace cd
