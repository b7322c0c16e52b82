// Starting helper programs: lookup on $PATH, arguments passed verbatim without a shell,
// exec failures reported to the caller.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/ProcessLauncher.h"
#include "tests/services/ArgumentRecorder.h"

namespace cd {
namespace {

// Checks program lookup and detached starting against real files and processes. Each test makes
// its own ArgumentRecorder, whose temporary folder holds an executable script and any extra files
// the test needs. FindProgram answers with a path, or an empty string when there is nothing to
// start. StartDetached returns whether the program could be executed and fills in an error text if
// not.
TEST(ProcessLauncher, FindsProgramsByNameOnPathOrByPath) {
    ArgumentRecorder recorder;
    const std::string found = ProcessLauncher::FindProgram("sh");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), '/');
    EXPECT_EQ(ProcessLauncher::FindProgram(recorder.Script().string()), recorder.Script().string());

    // Not executable, a folder, or nowhere: nothing to start.
    const auto plain = recorder.Folder() / "plain";
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the mode changes.
    std::ofstream(plain) << "text";
    ::chmod(plain.c_str(), 0644);
    EXPECT_EQ(ProcessLauncher::FindProgram(plain.string()), "");
    // A folder usually has execute bits too, so testing for that permission alone would accept it.
    EXPECT_EQ(ProcessLauncher::FindProgram(recorder.Folder().string()), "");
    EXPECT_EQ(ProcessLauncher::FindProgram("citydrive-no-such-program"), "");
    EXPECT_EQ(ProcessLauncher::FindProgram(""), "");
}

TEST(ProcessLauncher, PassesEveryArgumentVerbatimWithoutAShell) {
    ArgumentRecorder recorder;
    const std::string marker = (recorder.Folder() / "shell-ran").string();
    // The script ends each argument with a NUL, so the empty string and the embedded line break
    // come back intact. Any shell expansion would alter "$HOME *" or create the marker file.
    const std::vector<std::string> arguments = {
        "plain",
        "two words",
        "",
        "-x",
        "'single' \"double\" \\back",
        "a;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "| touch " + marker + " &",
        "line\nbreak",
        "$HOME *",
    };
    const auto out = recorder.Expect("args");
    std::string error;
    ASSERT_TRUE(ProcessLauncher::StartDetached(recorder.Script().string(), arguments, error))
        << error;
    // A successful start does not mean the script has finished, so Read waits for its file.
    auto recorded = ArgumentRecorder::Read(out);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, arguments);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProcessLauncher, ReportsAProgramThatCannotBeExecuted) {
    ArgumentRecorder recorder;
    std::string error;
    const std::string missing = (recorder.Folder() / "missing").string();
    EXPECT_FALSE(ProcessLauncher::StartDetached(missing, {"https://example.org/"}, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A file without a valid executable format and without execute permission.
    const auto plain = recorder.Folder() / "plain";
    std::ofstream(plain) << "text";
    ::chmod(plain.c_str(), 0644);
    // Without this, the message from the first failure could satisfy the check below.
    error.clear();
    EXPECT_FALSE(ProcessLauncher::StartDetached(plain.string(), {}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace cd
