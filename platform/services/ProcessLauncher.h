#pragma once
// ProcessLauncher: starts a helper program (the desktop's URL opener) as a detached process.
//
// The program gets its arguments as separate argv entries through fork and exec; no shell
// ever sees them, so quotes, ';', '$(...)' and the like in an argument are plain text. The
// started process is detached (a grandchild in its own session, adopted by init), so the
// game neither waits for it nor leaves zombies behind. POSIX only.
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class ProcessLauncher {
  public:
    // The executable that `program` names: a name containing '/' is taken as a path, a
    // bare name is looked up in the folders of $PATH. Empty when there is none.
    static std::string FindProgram(std::string_view program);

    // Starts `path` with `arguments` (argv[1...]) and returns once it has been executed,
    // without waiting for it to finish. False, with `error` set, when it could not be
    // started (fork failed, exec failed: missing, not executable, ...).
    static bool StartDetached(const std::string& path, const std::vector<std::string>& arguments,
                              std::string& error);
};

}  // namespace cd
