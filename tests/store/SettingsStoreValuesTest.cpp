// Reading and writing values: round trips over odd keys and the full int range, absent
// keys, deletion, the on-disk layout, and the process-wide current store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/TempFolder.h"

namespace cd {
namespace {

using namespace std::string_literals;

// Writes values through SettingsStore and reads them back through the same store, a reopened one,
// a second connection or plain SQLite, so that both the calls and the file they leave are checked.
// The entry table supplies keys and values for the round trip and deletion tests, and ExpectAll
// compares a store with it. Tests on disk open one file through the fixture, and resetting the
// store before opening it again forces the values to come from that file. The last test swaps the
// process-wide store and puts the earlier one back at its end.
struct Entry {
    std::string key;
    int value;
};

// Keys chosen to break string-built SQL, text handling or key comparison.
const std::vector<Entry> kEntries = {
    {"Sound", 1},
    {"", 7},
    {"it's", INT_MIN},
    {"\"quoted\"", INT_MAX},
    {"'); DROP TABLE settings; --", -1},
    {"%", 11},
    {"_", 12},
    {"ключ", 123456789},
    {"日本語のキー", -987654321},
    {"car 🚗", 42},
    {"a\0b"s, 21},
    {"a", 22},
    {"A", 23},
    {" a ", 24},
    {"3_Star_", 0},
    {std::string(10000, 'k'), INT_MAX - 1},
};

// HasKey is needed beside GetInt because "3_Star_" holds 0, which an absent key would also give.
// Messages show the key's size, as one key has 10000 characters and another contains a NUL.
void ExpectAll(const SettingsStore& store, const char* when) {
    for (const Entry& e : kEntries) {
        EXPECT_TRUE(store.HasKey(e.key)) << when << ": key of size " << e.key.size();
        EXPECT_EQ(store.GetInt(e.key), e.value) << when << ": key of size " << e.key.size();
    }
}

class SettingsStoreValues : public testing::Test {
  protected:
    void SetUp() override { DevLog::Clear(); }
    // Each call opens a separate connection to the same file, so a test may hold two at once. The
    // status check doesn't stop the test; callers that need a store assert it themselves.
    std::unique_ptr<SettingsStore> OpenFile() {
        auto result = SettingsStore::Open(file_);
        EXPECT_EQ(result.status, StoreOpenStatus::Opened);
        return std::move(result.store);
    }
    // Declared before file_, which is built from it.
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "settings.db";
};

TEST_F(SettingsStoreValues, OddKeysAndExtremeValuesRoundTripInMemoryAndOnDisk) {
    auto memory = SettingsStore::OpenInMemory();
    ASSERT_TRUE(memory);
    auto disk = OpenFile();
    ASSERT_TRUE(disk);
    for (SettingsStore* store : {memory.get(), disk.get()}) {
        // All entries are written before any is checked, so a key that overwrote a similar one
        // shows up: if "A" and "a" were the same key, "a" would read 23 instead of 22.
        for (const Entry& e : kEntries)
            EXPECT_TRUE(store->SetInt(e.key, e.value));
        ExpectAll(*store, store->IsInMemory() ? "in memory" : "on disk");
    }
    // Closes the first connection, so the next check can't be met from its memory.
    disk.reset();
    disk = OpenFile();
    ExpectAll(*disk, "after reopening");
    EXPECT_FALSE(DevLog::Contains("SettingsStore"));
}

TEST_F(SettingsStoreValues, EmptyViewWithoutDataIsTheEmptyKey) {
    auto store = OpenFile();
    // A default string_view has no data pointer; it must not turn into an SQL NULL key.
    ASSERT_TRUE(store->SetInt(std::string_view{}, 5));
    // The view without data and "" must name the same row, in both directions.
    EXPECT_EQ(store->GetInt(""), 5);
    EXPECT_TRUE(store->HasKey(std::string_view{}));
    EXPECT_TRUE(store->DeleteKey(std::string_view{}));
    EXPECT_FALSE(store->HasKey(""));
}

TEST_F(SettingsStoreValues, AbsentKeysReadZeroAndOverwritesKeepTheLastValue) {
    auto store = OpenFile();
    EXPECT_EQ(store->GetInt("Music"), 0);
    EXPECT_FALSE(store->HasKey("Music"));
    // Reading does not create the key.
    EXPECT_FALSE(store->HasKey("Music"));

    ASSERT_TRUE(store->SetInt("CASH", 100));
    ASSERT_TRUE(store->SetInt("CASH", store->GetInt("CASH") + 50));
    EXPECT_EQ(store->GetInt("CASH"), 150);
    // A stored zero is present, unlike an absent key.
    ASSERT_TRUE(store->SetInt("claimer1", 0));
    // HasKey is the only way to tell this zero from a key that was never set.
    EXPECT_TRUE(store->HasKey("claimer1"));
    EXPECT_EQ(store->GetInt("claimer1"), 0);
}

TEST_F(SettingsStoreValues, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEmptiesTheFile) {
    auto store = OpenFile();
    for (const Entry& e : kEntries)
        ASSERT_TRUE(store->SetInt(e.key, e.value));

    ASSERT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a"), 0);
    // Neighbours that differ by case, a NUL byte or spaces stay.
    EXPECT_EQ(store->GetInt("A"), 23);
    // The s suffix keeps all three bytes; a plain literal would end at the NUL and ask for "a",
    // which is gone.
    EXPECT_EQ(store->GetInt("a\0b"s), 21);
    EXPECT_EQ(store->GetInt(" a "), 24);
    // Deleting a key that isn't there counts as success.
    EXPECT_TRUE(store->DeleteKey("never stored"));

    ASSERT_TRUE(store->DeleteAll());
    for (const Entry& e : kEntries) {
        EXPECT_FALSE(store->HasKey(e.key));
        EXPECT_EQ(store->GetInt(e.key), 0);
    }
    // The store stays usable, and the erase is on disk.
    ASSERT_TRUE(store->SetInt("FirstPlay", 1));
    // Reopening shows that the erase and the write after it both reached the file.
    store.reset();
    store = OpenFile();
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetInt("FirstPlay"), 1);
}

TEST_F(SettingsStoreValues, FileIsWalDatabaseWithIntegerValuesUnderExactKeys) {
    {
        auto store = OpenFile();
        ASSERT_TRUE(store->SetInt("it's", INT_MIN));
        ASSERT_TRUE(store->SetInt("ключ", INT_MAX));
    }
    sqlite3* db = nullptr;
    // Plain SQLite bypasses SettingsStore, so the layout is checked on its own and not through the
    // code that wrote it.
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // Finalized before `stmt` is used again; a statement left open would also make sqlite3_close
    // fail.
    sqlite3_finalize(stmt);

    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM settings ORDER BY value", -1,
                           &stmt, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    // Each row becomes "key|type|value". Sorting by value fixes the order, with INT_MIN before
    // INT_MAX.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                       "|" + reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + "|" +
                       std::to_string(sqlite3_column_int64(stmt, 2)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"it's|integer|-2147483648", "ключ|integer|2147483647"}));
}

TEST_F(SettingsStoreValues, WriteIsCommittedWhenTheCallReturns) {
    auto writer = OpenFile();
    // Both connections stay open, so the reader sees a change only once the writer has committed
    // it.
    auto reader = OpenFile();
    ASSERT_TRUE(writer->SetInt("kKEYMaxUnlockedLvl", 3));
    // A second connection sees it at once: nothing waits in an open transaction.
    EXPECT_EQ(reader->GetInt("kKEYMaxUnlockedLvl"), 3);
    ASSERT_TRUE(writer->DeleteKey("kKEYMaxUnlockedLvl"));
    EXPECT_FALSE(reader->HasKey("kKEYMaxUnlockedLvl"));
}

TEST_F(SettingsStoreValues, WriteBlockedByAnotherWriterFailsWithOneLogLine) {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("CASH", 10));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without having to write anything; a plain BEGIN
    // would wait for the first write and block nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->SetInt("CASH", 20));
    EXPECT_FALSE(store->DeleteAll());
    // Readers are not blocked by a WAL writer.
    EXPECT_EQ(store->GetInt("CASH"), 10);
    size_t errors = 0;
    for (const LogLine& line : DevLog::Lines())
        errors += line.level == LogLevel::Error;
    // Two calls failed but only the first, for "CASH", was logged.
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(DevLog::Contains("cannot write \"CASH\" in " + file_.string()));

    // Ending the transaction frees the lock, and the same store can write again without being
    // reopened.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->SetInt("CASH", 30));
    EXPECT_EQ(store->GetInt("CASH"), 30);
}

TEST(SettingsStoreCurrent, DefaultsToAnEmptyMemoryStoreAndSwapsOwnership) {
    // Takes the current store out and keeps it, so that the last line can restore it for other
    // tests.
    auto saved = SettingsStore::SetCurrent(nullptr);
    SettingsStore& fallback = SettingsStore::Current();
    EXPECT_TRUE(fallback.IsInMemory());
    EXPECT_EQ(fallback.GetInt("Sound"), 0);
    ASSERT_TRUE(fallback.SetInt("Sound", 1));
    // Current() returns the same fallback each time; a new one per call would read 0.
    EXPECT_EQ(SettingsStore::Current().GetInt("Sound"), 1);

    TempFolder folder;
    auto opened = SettingsStore::Open(folder / "settings.db");
    // Taken before the move below, which leaves opened.store null.
    SettingsStore* disk = opened.store.get();
    auto previous = SettingsStore::SetCurrent(std::move(opened.store));
    ASSERT_TRUE(previous);
    // Ownership of the fallback passed to `previous`, so it is still alive with its value.
    EXPECT_EQ(previous->GetInt("Sound"), 1);
    EXPECT_EQ(&SettingsStore::Current(), disk);
    EXPECT_EQ(SettingsStore::Current().GetInt("Sound"), 0);

    // Clearing it gives a new empty memory store, not the old one.
    SettingsStore::SetCurrent(nullptr);
    EXPECT_TRUE(SettingsStore::Current().IsInMemory());
    EXPECT_FALSE(SettingsStore::Current().HasKey("Sound"));
    SettingsStore::SetCurrent(std::move(saved));
}

}  // namespace
}  // namespace cd
