#pragma once
// SettingsStore: the game's persistent settings, integer values under text keys.
//
// On disk it is one SQLite file with the table
//   settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// in WAL journal mode. Every write is its own transaction, committed before the call
// returns, with synchronous=FULL: the WAL is flushed to the device at each commit, so a
// value survives the process being killed (kill -9) right after the call, and also a power
// cut or an OS crash. Settings are written rarely (button presses, level ends), so the cost
// of one flush per write is acceptable; NORMAL would survive kill -9 as well but could lose
// the last writes on a power cut, which on a phone is an empty battery.
//
// Keys are arbitrary text (empty, quotes, any UTF-8, embedded NUL bytes) and always reach
// SQLite as bound parameters. Values read back exactly over the full 32-bit range. A key
// that is absent reads 0.
//
// Opening never leaves the game without a store, and never loses a value:
//   - a damaged file (SQLite's not-a-database or malformed, damaged pages, a foreign
//     schema), or a folder where the file should be, is moved aside to
//     "<file>.corrupt-<UTC time>" (with its WAL file), one error line naming the file goes
//     to the DevLog, and a fresh store is started at the same path;
//   - a file the game may read but not write (read-only file or journal, another owner, a
//     read-only disk, a folder it cannot write, no free inodes) is read: its values are
//     kept in memory for this run, and the file is left alone;
//   - when the folder cannot be created, or the file cannot even be read, the store
//     starts empty in memory and the file is left alone.
// Each such case writes one error line and tells the player once through PlayerNotice
// ("Progress cannot be saved: REASON" / "Saved progress was damaged and has been set
// aside: FILE"). A write that fails later on (full disk, I/O error) moves every value
// into memory the same way, the failed one included, and returns false; only a write
// blocked past the busy wait by another writer just fails. Failed reads give 0.
//
// Main thread only. A store is not copyable; it closes its database when destroyed.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cd {

enum class StoreOpenStatus {
    Opened,     // the file was opened or created
    Recovered,  // the old file was moved aside (see movedAsidePath) and a fresh one created
    InMemory,   // the file could not be used; values live in memory until the process ends
};

class SettingsStore {
  public:
    struct OpenResult {
        // Never null, except when SQLite cannot even open an in-memory database.
        std::unique_ptr<SettingsStore> store;
        StoreOpenStatus status = StoreOpenStatus::InMemory;
        // Where the unusable file went (Recovered only), else empty.
        std::filesystem::path movedAsidePath;
    };

    // Opens or creates the store file, creating missing parent folders. See the header
    // comment for what happens to an unusable file.
    static OpenResult Open(const std::filesystem::path& file);
    // A store that keeps its values in memory only (tests, scripts, fallback).
    static std::unique_ptr<SettingsStore> OpenInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value under `key`, 0 when absent.
    int GetInt(std::string_view key) const;
    // Stores `value` under `key`; true once committed.
    bool SetInt(std::string_view key, int value);
    // True when a value is stored under `key`.
    bool HasKey(std::string_view key) const;
    // Removes `key` (absent keys are fine); true once committed.
    bool DeleteKey(std::string_view key);
    // Removes every key in one transaction; true once committed.
    bool DeleteAll();

    // True for a store without a file (OpenInMemory, or the fallback of Open).
    bool IsInMemory() const { return file_.empty(); }
    // The database file, empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }

    // The process-wide store that game code uses (Constants, playerPrefz, scripts). Until
    // SetCurrent is called, and after SetCurrent(nullptr), it is an empty in-memory store
    // created on first use. Main thread only.
    static SettingsStore& Current();
    // Makes `store` the current store and returns the previous one (null when none had
    // been created yet), so a caller can put it back.
    static std::unique_ptr<SettingsStore> SetCurrent(std::unique_ptr<SettingsStore> store);

  private:
    SettingsStore(sqlite3* db, std::filesystem::path file);
    // Compiles the cached statements; an SQLite result code (SQLITE_OK on success).
    int Prepare();
    // Ends a call with SQLite result `rc` (SQLITE_ROW or SQLITE_DONE count as success):
    // logs the first failure of a streak, clears the streak on success.
    bool Report(int rc, const char* what, std::string_view key) const;
    // After a failed write: unless the failure is passing (another writer's
    // lock), moves every value into memory for the rest of the run, leaves the
    // file alone, and tells the player once. True when it did.
    bool KeepInMemory(int rc);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Set after a failed call is logged, cleared by the next success: a broken disk gives
    // one line per streak of failures, not one per frame.
    mutable bool failing_ = false;
};

}  // namespace cd
