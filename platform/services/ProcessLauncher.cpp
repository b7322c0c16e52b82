#include "platform/services/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace cd {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Runs in the forked children, so only async-signal-safe calls: the parent may have
// other threads (audio, SDL) whose locks a child must never touch.
[[noreturn]] void ReportAndExit(int fd, int code) {
    ssize_t ignored = ::write(fd, &code, sizeof code);
    (void)ignored;
    ::_exit(127);
}

[[noreturn]] void RunGrandchild(const char* path, char* const* argv, int reportFd) {
    ::setsid();  // out of the game's process group: a Ctrl-C on the game leaves it be
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO) ::close(devNull);
    }
    ::execve(path, argv, environ);
    ReportAndExit(reportFd, errno);  // the report pipe closes by itself on a good exec
}

}  // namespace

std::string ProcessLauncher::FindProgram(std::string_view program) {
    if (program.empty()) return {};
    std::string name(program);
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* pathVar = std::getenv("PATH");
    std::string_view folders = pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t colon = folders.find(':');
        // An empty entry means the working folder.
        std::string_view folder = folders.substr(0, colon);
        std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return {};
}

bool ProcessLauncher::StartDetached(const std::string& path,
                                    const std::vector<std::string>& arguments, std::string& error) {
    // argv is built before forking: the children may not allocate.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The grandchild writes errno here when exec fails; on success exec closes the write
    // end (close-on-exec) and the parent reads end-of-file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }

    pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot fork: ") + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t grandchild = ::fork();
        if (grandchild < 0) ReportAndExit(report[1], errno);
        if (grandchild == 0) RunGrandchild(argv[0], argv.data(), report[1]);
        ::_exit(0);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t got;
    while ((got = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        error = "cannot start " + path + ": " + std::strerror(code);
        return false;
    }
    return true;
}

}  // namespace cd
