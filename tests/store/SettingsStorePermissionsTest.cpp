// Stores the game may read but not write, and writes that fail later on: the
// file is never moved aside, its values are read, a failed write keeps its
// value in memory for the run, and the player is told once. Permissions do
// not bind root, so each case runs in a child process as an unprivileged
// user (nobody) when the tests run as root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/services/DevLog.h"
#include "platform/services/PlayerNotice.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/TempFolder.h"

namespace cd {
namespace fs = std::filesystem;
namespace {

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process, as nobody when this process is root (the
// folder is given to nobody first). `body` returns what went wrong, or "".
// Returns the child's complaint, or "" when it passed.
std::string AsPlayer(const fs::path& folder, const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        if (::geteuid() == 0) {
            if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                result = "SKIP cannot become an unprivileged user";
        }
        if (result.empty()) result = body();
        if (::write(pipeEnds[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died: " + out;
    return out;
}

// The checks every read-only case shares: the values were read, the file is
// as it was, nothing went aside, writes keep their value for the run, and
// the player was told once.
std::string ReadOnlyChecks(const fs::path& file, const std::string& before,
                           const std::string& reason) {
    DevLog::Clear();
    PlayerNotice::Clear();
    auto result = SettingsStore::Open(file);
    SettingsStore& store = *result.store;
    if (result.status != StoreOpenStatus::InMemory) return "not kept in memory";
    if (store.GetInt("CASH") != 2147483000) return "the stored cash was not read";
    if (store.GetInt("kKEYMaxUnlockedLvl") != 4) return "the unlocked levels were not read";
    store.SetInt("CASH", 5);
    if (store.GetInt("CASH") != 5) return "a write was not kept for the run";
    if (ReadBytes(file) != before) return "the file changed";
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().find("corrupt") != std::string::npos)
            return "something was moved aside";
    const auto& told = PlayerNotice::Posted();
    if (told.size() != 1 || told[0] != "Progress cannot be saved: " + reason)
        return "the player was told: " + (told.empty() ? std::string("nothing") : told[0]);
    return "";
}

class StorePermissions : public testing::Test {
  protected:
    void SetUp() override {
        DevLog::Clear();
        PlayerNotice::Clear();
        ::chmod(folder_.Path().c_str(), 0755);
    }
    // A store with two values, made by the player (inside the child).
    static void MakeStore(const fs::path& file) {
        auto store = SettingsStore::Open(file).store;
        store->SetInt("CASH", 2147483000);
        store->SetInt("kKEYMaxUnlockedLvl", 4);
    }
    void Expect(const std::string& complaint) {
        if (complaint.rfind("SKIP ", 0) == 0) GTEST_SKIP() << complaint.substr(5);
        EXPECT_EQ(complaint, "");
    }
    TempFolder folder_;
    fs::path file_ = folder_ / "settings.db";
};

TEST_F(StorePermissions, ReadOnlyFileIsReadAndLeftAlone) {
    Expect(AsPlayer(folder_.Path(), [&] {
        MakeStore(file_);
        ::chmod(file_.c_str(), 0444);
        return ReadOnlyChecks(file_, ReadBytes(file_),
                              "the file " + file_.string() + " is read-only");
    }));
}

TEST_F(StorePermissions, FileOfAnotherUserIsReadAndLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the file to another user";
    MakeStore(file_);  // made by root, readable by all
    ::chmod(file_.c_str(), 0644);
    Expect(AsPlayer(folder_.Path(), [&] {
        return ReadOnlyChecks(file_, ReadBytes(file_),
                              "the file " + file_.string() + " is read-only");
    }));
}

TEST_F(StorePermissions, FolderThatCannotBeWrittenIsReadAndLeftAlone) {
    Expect(AsPlayer(folder_.Path(), [&] {
        MakeStore(file_);
        ::chmod(folder_.Path().c_str(), 0555);
        std::string r =
            ReadOnlyChecks(file_, ReadBytes(file_),
                           "the folder " + folder_.Path().string() + " cannot be written");
        ::chmod(folder_.Path().c_str(), 0755);
        return r;
    }));
}

TEST_F(StorePermissions, ReadOnlyJournalIsNoticedAtOpen) {
    Expect(AsPlayer(folder_.Path(), [&] {
        // The first store stays open, so its values are still in the journal.
        auto writer = SettingsStore::Open(file_).store;
        writer->SetInt("CASH", 2147483000);
        writer->SetInt("kKEYMaxUnlockedLvl", 4);
        const std::string wal = file_.string() + "-wal";
        if (::access(wal.c_str(), F_OK) != 0) return std::string("no journal to test with");
        ::chmod(wal.c_str(), 0444);
        return ReadOnlyChecks(file_, ReadBytes(file_), "its journal " + wal + " is read-only");
    }));
}

TEST_F(StorePermissions, UnreadableFileIsLeftAloneAndNothingIsMovedAside) {
    Expect(AsPlayer(folder_.Path(), [&]() -> std::string {
        MakeStore(file_);
        const std::string before = ReadBytes(file_);
        ::chmod(file_.c_str(), 0);
        PlayerNotice::Clear();
        auto result = SettingsStore::Open(file_);
        ::chmod(file_.c_str(), 0644);
        if (result.status != StoreOpenStatus::InMemory) return "not kept in memory";
        if (ReadBytes(file_) != before) return "the file changed";
        if (fs::exists(file_.string() + ".corrupt-")) return "moved aside";
        for (auto& e : fs::directory_iterator(folder_.Path()))
            if (e.path().filename().string().find("corrupt") != std::string::npos)
                return "something was moved aside";
        const auto& told = PlayerNotice::Posted();
        if (told.size() != 1 ||
            told[0].rfind("Progress cannot be saved: cannot read " + file_.string(), 0) != 0)
            return "the player was told: " + (told.empty() ? std::string("nothing") : told[0]);
        // The next start, with the rights back, finds every value.
        if (SettingsStore::Open(file_).store->GetInt("CASH") != 2147483000)
            return "the value is gone";
        return "";
    }));
}

TEST_F(StorePermissions, AWriteThatFailsLaterKeepsEveryValueForTheRun) {
    // A full disk, made with a file size limit the store's journal runs into.
    Expect(AsPlayer(folder_.Path(), [&]() -> std::string {
        auto opened = SettingsStore::Open(file_);
        SettingsStore& store = *opened.store;
        store.SetInt("CASH", 700);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            200000, 200000
        };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no size limit");
        DevLog::Clear();
        PlayerNotice::Clear();
        const std::string big(4000, 'k');
        int failedAt = -1;
        for (int i = 0; i < 1000 && failedAt < 0; ++i)
            if (!store.SetInt(big + std::to_string(i), i)) failedAt = i;
        if (failedAt < 0) return std::string("no write failed");
        if (store.GetInt(big + std::to_string(failedAt)) != failedAt)
            return std::string("the failed write's value is lost");
        if (store.GetInt("CASH") != 700) return std::string("an earlier value is lost");
        if (!store.SetInt("CASH", 900) || store.GetInt("CASH") != 900)
            return std::string("later writes are not kept");
        if (PlayerNotice::Posted().size() != 1 ||
            PlayerNotice::Posted()[0].rfind("Progress cannot be saved: ", 0) != 0)
            return std::string("the player was not told once");
        size_t errors = 0;
        for (const LogLine& line : DevLog::Lines())
            errors += line.level == LogLevel::Error;
        if (errors != 2) return "expected two error lines, got " + std::to_string(errors);
        return std::string();
    }));
}

}  // namespace
}  // namespace cd
