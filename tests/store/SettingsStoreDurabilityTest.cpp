// Durability: a child process writes and is killed with SIGKILL the moment the call
// returns, before any close or checkpoint; the parent reopens the file and must find every
// change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/store/SettingsStore.h"
#include "tests/store/TempFolder.h"

namespace cd {
namespace {

// Runs `work` on a store opened at `file` in a child process, which then kills itself.
// Returns true when the child died of SIGKILL (and so never closed the store).
bool RunAndKill(const std::filesystem::path& file,
                const std::function<void(SettingsStore&)>& work) {
    pid_t child = ::fork();
    if (child == 0) {
        // No test assertions in here: the child only works and dies.
        auto opened = SettingsStore::Open(file);
        if (!opened.store || opened.store->IsInMemory()) ::_exit(3);
        work(*opened.store);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(SettingsStoreDurability, WritesSurviveAKillRightAfterTheCall) {
    TempFolder folder;
    const auto file = folder / "settings.db";

    ASSERT_TRUE(RunAndKill(file, [](SettingsStore& store) {
        for (int level = 0; level < 200; ++level)
            store.SetInt(std::to_string(level) + "_Star_", level);
        store.SetInt("CASH", 10);
        store.SetInt("CASH", INT_MIN);  // the last write before the kill
    }));
    // The killed writer left its WAL behind: the values below come from recovering it.
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(file.string() + "-wal", ec), 0u);

    auto reopened = SettingsStore::Open(file);
    ASSERT_EQ(reopened.status, StoreOpenStatus::Opened);
    EXPECT_EQ(reopened.store->GetInt("CASH"), INT_MIN);
    for (int level = 0; level < 200; ++level)
        ASSERT_EQ(reopened.store->GetInt(std::to_string(level) + "_Star_"), level);
}

TEST(SettingsStoreDurability, DeletesSurviveAKillRightAfterTheCall) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    {
        auto store = SettingsStore::Open(file).store;
        ASSERT_TRUE(store->SetInt("Sound", 1));
        ASSERT_TRUE(store->SetInt("Music", 1));
        ASSERT_TRUE(store->SetInt("RateUs", 1));
    }

    ASSERT_TRUE(RunAndKill(file, [](SettingsStore& store) { store.DeleteKey("RateUs"); }));
    auto store = SettingsStore::Open(file).store;
    EXPECT_FALSE(store->HasKey("RateUs"));
    EXPECT_EQ(store->GetInt("Sound"), 1);
    store.reset();

    ASSERT_TRUE(RunAndKill(file, [](SettingsStore& store) {
        store.DeleteAll();
        store.SetInt("FirstPlay", 1);
    }));
    store = SettingsStore::Open(file).store;
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_FALSE(store->HasKey("Music"));
    EXPECT_EQ(store->GetInt("FirstPlay"), 1);
}

}  // namespace
}  // namespace cd
