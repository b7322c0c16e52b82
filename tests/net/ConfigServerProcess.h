/*
 * Forks a child that runs the server binary and reads its standard output through a pipe until the
 * first line is complete; the port the system chose is parsed from that line. When the pipe, the
 * fork or the start-up line fails, port_ stays 0, so a test checks Running() before it uses Port()
 * or BaseUrl(). Stop() ends and reaps the child, and the destructor calls it too.
 */
#pragma once
// ConfigServerProcess: runs the built citydrive-config-server as a child
// process on a free loopback port for the length of a test. The child is
// stopped with SIGTERM when the object goes, and dies with the test process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace cd::test {

// Tests fill this by position, so the order of the fields matters. A zero delay or status leaves
// its option off the command line.
struct ConfigServerOptions {
    std::string root;
    int delayMs = 0;
    int status = 0;
    std::vector<std::string> extra = {};  // more options, as given on the command line
};

class ConfigServerProcess {
  public:
    explicit ConfigServerProcess(const ConfigServerOptions& options) {
        std::vector<std::string> args = {CITYDRIVE_CONFIG_SERVER, "--root", options.root, "--port",
                                         "0"};
        if (options.delayMs > 0) {
            args.push_back("--delay-ms");
            args.push_back(std::to_string(options.delayMs));
        }
        if (options.status != 0) {
            args.push_back("--status");
            args.push_back(std::to_string(options.status));
        }
        args.insert(args.end(), options.extra.begin(), options.extra.end());
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // _exit skips the exit handlers and stream buffers that fork copied from the parent.
            _exit(127);
        }
        // If the parent kept this end open, it would never read an end of file when the child dies
        // early.
        close(out[1]);
        fd_ = out[0];
        if (pid_ < 0) return;
        ReadFirstLine();
        const std::string prefix = "listening on http://127.0.0.1:";
        if (firstLine_.rfind(prefix, 0) == 0 && firstLine_.back() == '/')
            port_ = std::stoi(firstLine_.substr(prefix.size()));
    }

    ~ConfigServerProcess() { Stop(); }
    ConfigServerProcess(const ConfigServerProcess&) = delete;
    ConfigServerProcess& operator=(const ConfigServerProcess&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    pid_t Pid() const { return pid_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& FirstLine() const { return firstLine_; }

    // Stops the server; returns its exit status (-1 when it was not running).
    int Stop() {
        int status = -1;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int raw = 0;
            // waitpid also reaps the child. Death by a signal leaves status at -1.
            if (waitpid(pid_, &raw, 0) == pid_ && WIFEXITED(raw)) status = WEXITSTATUS(raw);
            pid_ = -1;
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        port_ = 0;
        return status;
    }

  private:
    void ReadFirstLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits in slices of 100 ms so that the deadline is checked even when the child prints
            // nothing.
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(fd_, &c, 1) != 1) return;
            if (c == '\n') return;
            firstLine_ += c;
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int port_ = 0;
    std::string firstLine_;
};

}  // namespace cd::test
