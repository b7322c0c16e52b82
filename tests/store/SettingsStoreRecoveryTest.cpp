// Opening unusable files: corrupt ones are moved aside with one error line and a fresh
// store replaces them; when nothing can be written the game gets a memory store and the
// file is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/TempFolder.h"

namespace cd {
namespace fs = std::filesystem;
namespace {

// Plants unusable files or folders at the store's path, opens them with SettingsStore::Open and
// checks the status, the moved-aside copy and the number of error lines. The builders make their
// bytes in a scratch file first, so that the store under test first meets them at Open. Error
// lines are counted in the log shared by the whole process, so it has to be cleared before each
// scenario. Most tests then write to the returned store to prove that the game could go on with
// it.
size_t ErrorLines() {
    size_t count = 0;
    for (const LogLine& line : DevLog::Lines())
        count += line.level == LogLevel::Error;
    return count;
}

// Joins the error lines into one string, used as the failure message so that a wrong status or
// count shows what was logged.
std::string ErrorText() {
    std::string all;
    for (const LogLine& line : DevLog::Lines())
        if (line.level == LogLevel::Error) all += line.text + "\n";
    return all;
}

// The store is closed on return. Closing the last connection makes SQLite copy its WAL into the
// main file, so a caller that reads the file's bytes gets all the keys.
void MakeStore(const fs::path& file, int keys) {
    auto store = SettingsStore::Open(file).store;
    for (int i = 0; i < keys; ++i)
        store->SetInt("key number " + std::to_string(i), i);
}

// Builds a real database and then overwrites the b-tree pages behind its first page.
std::string DamagedDatabase(const fs::path& scratch) {
    // Enough keys to fill many pages; with a single page the loop below would change nothing.
    MakeStore(scratch, 2000);
    std::string bytes = ReadBytes(scratch);
    // Starting at 4096 keeps the first page and its header intact, so the file still passes for
    // SQLite at first sight. The first 64 bytes of each later block are overwritten: 4096 to 4159,
    // 8192 to 8255 and so on. That covers the page headers, and 0xA5 is no valid b-tree page type.
    for (size_t i = 4096; i < bytes.size(); i += 4096)
        for (size_t j = i; j < i + 64 && j < bytes.size(); ++j)
            bytes[j] = static_cast<char>(0xA5);
    return bytes;
}

// A valid SQLite database whose "settings" table has other columns.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('x', 1)",
                 nullptr, nullptr, nullptr);
    // Closed before the file is read, so the bytes are those of a finished database.
    sqlite3_close(db);
    return ReadBytes(scratch);
}

class SettingsStoreRecovery : public testing::Test {
  protected:
    void SetUp() override { DevLog::Clear(); }
    // Must stay above file_, whose initializer uses it: members are initialized in order of
    // declaration.
    TempFolder folder_;
    fs::path file_ = folder_ / "settings.db";
};

TEST_F(SettingsStoreRecovery, CorruptFileIsMovedAsideWithOneLineAndAFreshStoreWorks) {
    // `contents` gets a scratch path it may build a database at, and returns the bytes to plant.
    struct Case {
        const char* name;
        std::function<std::string(const fs::path&)> contents;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path&) {
             std::string bytes(8192, '\0');
             // Gives 7, 138, 13 and so on (modulo 256), which doesn't match the text that starts
             // an SQLite file.
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(i * 131 + 7);
             return bytes;
         }},
        {"text file", [](const fs::path&) { return std::string("Sound=1\nMusic=1\n"); }},
        {"damaged pages", DamagedDatabase},
        {"foreign settings table", ForeignDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the count of one error line would add up over the cases.
        DevLog::Clear();
        TempFolder folder;
        const fs::path file = folder / "settings.db";
        const std::string bytes = c.contents(folder / "scratch.db");
        WriteBytes(file, bytes);

        auto result = SettingsStore::Open(file);
        ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << ErrorText();
        ASSERT_TRUE(result.store);
        EXPECT_FALSE(result.store->IsInMemory());
        // The old file is kept, byte for byte, next to the new one.
        EXPECT_EQ(result.movedAsidePath.parent_path(), folder.Path());
        EXPECT_EQ(result.movedAsidePath.filename().string().rfind("settings.db.corrupt-", 0), 0u);
        // Compared inside EXPECT_TRUE so that a failure doesn't print two whole binary files.
        EXPECT_TRUE(ReadBytes(result.movedAsidePath) == bytes) << "moved-aside file differs";
        EXPECT_EQ(ErrorLines(), 1u) << ErrorText();
        EXPECT_TRUE(DevLog::Contains(file.string() + " is corrupt")) << ErrorText();
        EXPECT_TRUE(DevLog::Contains(result.movedAsidePath.string())) << ErrorText();

        // Zero even for the text file holding "Sound=1": nothing is carried over from the old
        // contents.
        EXPECT_EQ(result.store->GetInt("Sound"), 0);
        ASSERT_TRUE(result.store->SetInt("Sound", 1));
        // Closed first, so the value below has to come from the file.
        result.store.reset();
        auto again = SettingsStore::Open(file);
        EXPECT_EQ(again.status, StoreOpenStatus::Opened);
        EXPECT_EQ(again.store->GetInt("Sound"), 1);
        // Still one: opening the replacement adds no error.
        EXPECT_EQ(ErrorLines(), 1u) << ErrorText();
    }
}

TEST_F(SettingsStoreRecovery, StaleJournalMovesAsideWithItsFile) {
    // Longer than a page: SQLite itself drops the WAL of a file shorter than one page.
    WriteBytes(file_, std::string(8192, 'x'));
    const std::string wal = "leftover write-ahead log";
    WriteBytes(file_.string() + "-wal", wal);
    WriteBytes(file_.string() + "-shm", "index");

    auto result = SettingsStore::Open(file_);
    ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << ErrorText();
    // The journal takes the moved file's new name plus "-wal". Left in place, it would lie beside
    // the fresh settings.db under the name SQLite uses for that file's own WAL.
    EXPECT_EQ(ReadBytes(result.movedAsidePath.string() + "-wal"), wal);
    ASSERT_TRUE(result.store->SetInt("Music", 1));
    EXPECT_EQ(result.store->GetInt("Music"), 1);
}

TEST_F(SettingsStoreRecovery, RepeatedRecoveriesKeepEveryOldFile) {
    std::vector<fs::path> asides;
    for (int round = 0; round < 3; ++round) {
        WriteBytes(file_, "garbage round " + std::to_string(round) + std::string(200, '#'));
        // `result` dies at the end of each round, which closes the fresh store before the next
        // round writes garbage over its file.
        auto result = SettingsStore::Open(file_);
        ASSERT_EQ(result.status, StoreOpenStatus::Recovered);
        asides.push_back(result.movedAsidePath);
    }
    // Same second, different names: none overwrote another.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(ReadBytes(asides[round]).substr(0, 15), "garbage round " + std::to_string(round));
}

TEST_F(SettingsStoreRecovery, EmptyFileIsAnEmptyStoreNotACorruptOne) {
    // SQLite takes a file of zero bytes for a new, empty database.
    WriteBytes(file_, "");
    auto result = SettingsStore::Open(file_);
    EXPECT_EQ(result.status, StoreOpenStatus::Opened);
    EXPECT_EQ(ErrorLines(), 0u) << ErrorText();
    EXPECT_TRUE(result.store->SetInt("FirstPlay", 1));
}

TEST_F(SettingsStoreRecovery, MissingFoldersAreCreated) {
    const fs::path nested = folder_ / "a" / "b" / "citydrive" / "settings.db";
    auto result = SettingsStore::Open(nested);
    ASSERT_EQ(result.status, StoreOpenStatus::Opened) << ErrorText();
    ASSERT_TRUE(result.store->SetInt("Sound", 1));
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SettingsStoreRecovery, PathThatCannotBeOpenedAsAFileIsMovedAside) {
    // A folder where the file should be: no database can be opened there.
    fs::create_directory(file_);
    // Makes the folder non-empty, so the test can tell that it was moved with its contents and not
    // deleted.
    WriteBytes(file_ / "inside", "kept");

    auto result = SettingsStore::Open(file_);
    ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << ErrorText();
    EXPECT_EQ(ReadBytes(result.movedAsidePath / "inside"), "kept");
    EXPECT_EQ(ErrorLines(), 1u) << ErrorText();
    // The reason differs from the "is corrupt" of unusable contents, though the status is
    // Recovered in both cases.
    EXPECT_TRUE(DevLog::Contains(file_.string() + " cannot be read")) << ErrorText();
    EXPECT_TRUE(result.store->SetInt("Sound", 1));
}

TEST_F(SettingsStoreRecovery, FolderThatCannotBeCreatedFallsBackToMemory) {
    // The folder's place is taken by a plain file, so nothing can be created under it.
    const fs::path blocker = folder_ / "data";
    WriteBytes(blocker, "a file, not a folder");
    const fs::path file = blocker / "settings.db";

    auto result = SettingsStore::Open(file);
    // Not Recovered: the obstacle is the parent, and moving settings.db aside would not help.
    ASSERT_EQ(result.status, StoreOpenStatus::InMemory);
    ASSERT_TRUE(result.store);
    EXPECT_TRUE(result.store->IsInMemory());
    EXPECT_EQ(ErrorLines(), 1u) << ErrorText();
    EXPECT_TRUE(DevLog::Contains("cannot use " + file.string())) << ErrorText();
    EXPECT_TRUE(DevLog::Contains("kept in memory")) << ErrorText();
    // The game keeps running on it.
    ASSERT_TRUE(result.store->SetInt("CASH", 500));
    EXPECT_EQ(result.store->GetInt("CASH"), 500);
    // The file in the way isn't the store's, so it must be neither moved nor changed.
    EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
}

}  // namespace
}  // namespace cd
