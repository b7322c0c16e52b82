#include "platform/store/SettingsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/services/DevLog.h"
#include "platform/services/PlayerNotice.h"

namespace cd {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
// Another process holding the write lock (a second game instance on the same data folder)
// is waited for this long before the call fails.
constexpr int kBusyTimeoutMs = 1000;
// Side files of a database that must follow it when it is moved aside: left behind, a WAL
// or rollback journal could be replayed into the fresh database.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};

// Why a file could not be opened, which decides what Open does with it.
enum class Failure {
    None,
    Corrupt,     // not a database, damaged, or not our schema: move aside
    Unreadable,  // cannot be opened for reading and writing: move aside if the folder allows
    Other,       // busy, disk full, I/O error, folder not writable: leave it, use memory
};

// Why the last open failed (Failure::None when it did not).
struct OpenError {
    Failure failure = Failure::None;
    std::string reason;
};

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Failure::Corrupt;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return Failure::Unreadable;
        default:
            return Failure::Other;
    }
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

// Runs a statement that yields at most one text row of interest (pragmas); `firstText`
// receives the first column of the first row, if any.
int QueryText(sqlite3* db, const char* sql, std::string* firstText) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds `key` as parameter 1. An empty view may carry a null pointer, which SQLite would
// bind as NULL rather than as the empty text.
int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    static const char kEmpty[] = "";
    const char* data = key.data() ? key.data() : kEmpty;
    return sqlite3_bind_text64(stmt, 1, data, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a cached statement and drops its bindings (which point into the caller's key)
// when a call ends, whichever way it ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool FolderWritable(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Renames `file` (and its journals) to a free "<file>.corrupt-<stamp>[-N]" name and drops
// its shared-memory index. Returns the new path, or empty with `error` set.
fs::path MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path aside = base;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);

    // Journals first: the main file must not stay next to a journal that is not its own.
    for (const char* suffix : kJournalSuffixes) {
        fs::path journal = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(journal, ec))) continue;
        fs::rename(journal, aside.string() + suffix, ec);
        if (ec) {
            error = "cannot move " + journal.string() + ": " + ec.message();
            return {};
        }
    }
    fs::remove(file.string() + "-shm", ec);
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot move it: " + ec.message();
        return {};
    }
    return aside;
}

// Why nothing can be written at `file`, in the player's words where the system
// says; `fallback` (SQLite's reason) otherwise.
std::string WhyNotWritable(const fs::path& file, const fs::path& folder,
                           const std::string& fallback) {
    auto denied = [](const fs::path& p) {
        if (::access(p.c_str(), W_OK) == 0) return 0;
        return errno;
    };
    const bool exists = ::access(file.c_str(), F_OK) == 0;
    if (int e = exists ? denied(file) : 0) {
        if (e == EROFS) return "the disk holding " + file.string() + " is read-only";
        return "the file " + file.string() + " is read-only";
    }
    if (int e = denied(folder)) {
        if (e == EROFS) return "the disk holding " + folder.string() + " is read-only";
        return "the folder " + folder.string() + " cannot be written";
    }
    struct statvfs fsInfo {};
    if (::statvfs(folder.c_str(), &fsInfo) == 0) {
        if (fsInfo.f_files > 0 && fsInfo.f_favail == 0)
            return "the disk holding " + folder.string() + " has no free inodes";
        if (fsInfo.f_bavail == 0) return "the disk holding " + folder.string() + " is full";
    }
    return fallback;
}

// Copies every row of the settings table of `from` into `to`; false when the
// rows cannot be read.
bool CopyRows(sqlite3* from, sqlite3* to) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(from, "SELECT key, value FROM settings", -1, &read, nullptr) ==
                  SQLITE_OK &&
              sqlite3_prepare_v2(to, kUpsert, -1, &write, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        sqlite3_bind_value(write, 1, sqlite3_column_value(read, 0));
        sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 1));
        ok = sqlite3_step(write) == SQLITE_DONE;
        sqlite3_reset(write);
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return ok;
}

// Opens `file` only for reading, as a store the game may read but not write.
// Null when it cannot even be read; `rc` then tells why.
sqlite3* OpenForReading(const fs::path& file, int& rc) {
    // mode=ro reads the journal as well; immutable=1 reads a file whose
    // folder does not even allow the shared-memory index.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        char* uri = sqlite3_mprintf("file:%s%s", file.c_str(), options);
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_free(uri);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            std::string check;
            rc = QueryText(db, "SELECT count(*) FROM settings", &check);
            if (rc == SQLITE_OK) return db;
        }
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) return nullptr;
    }
    return nullptr;
}

std::unique_ptr<SettingsStore>& CurrentSlot() {
    static std::unique_ptr<SettingsStore> current;
    return current;
}

// Opens `file` as a settings database and checks it through: durable commits, page
// integrity, our table, WAL journal. On failure it closes the file again, fills `error` and
// returns null.
sqlite3* OpenFile(const fs::path& file, OpenError& error) {
    sqlite3* db = nullptr;
    auto fail = [&](int rc, std::string reason) -> sqlite3* {
        error.failure = Classify(rc);
        error.reason = std::move(reason);
        sqlite3_close_v2(db);
        return nullptr;
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed, closing must not checkpoint a WAL found next to it into
    // it, nor delete that WAL: both go aside as they were.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly opens a file it may not write read-only; the game could not save.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Checks first, and only reads: an unusable file is moved aside as it was found.
    rc = QueryText(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if (check != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check);

    // Does nothing to a file that has the table; the upsert then compiles only against our
    // columns and primary key.
    rc = QueryText(db, kSchema, nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsert, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK)
        return fail(SQLITE_CORRUPT, "not a settings database: " + ErrorText(db, rc));

    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    if (mode != "wal") return fail(SQLITE_CANTOPEN, "cannot use a WAL journal (mode " + mode + ")");
    // A journal the game may not write would fail every later write of the run.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = file.string() + suffix;
        if (::access(side.c_str(), F_OK) == 0 && ::access(side.c_str(), W_OK) != 0)
            return fail(SQLITE_READONLY, "its journal " + side + " is read-only");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

}  // namespace

SettingsStore::SettingsStore(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

SettingsStore::~SettingsStore() {
    for (sqlite3_stmt* stmt : {get_, set_, delete_, deleteAll_})
        sqlite3_finalize(stmt);
    // Closing checkpoints the WAL into the main file; a killed process skips this and the
    // next open replays the WAL instead.
    sqlite3_close_v2(db_);
}

int SettingsStore::Prepare() {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, kSelect},
        {&set_, kUpsert},
        {&delete_, kDelete},
        {&deleteAll_, kDeleteAll},
    };
    for (const Statement& s : statements) {
        int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

SettingsStore::OpenResult SettingsStore::Open(const fs::path& file) {
    // Opens, checks and prepares the store at `path`; null with `error` filled on failure.
    auto openChecked = [](const fs::path& path,
                          OpenError& error) -> std::unique_ptr<SettingsStore> {
        sqlite3* db = OpenFile(path, error);
        if (!db) return nullptr;
        std::unique_ptr<SettingsStore> store(new SettingsStore(db, path));
        int rc = store->Prepare();
        if (rc != SQLITE_OK) {
            error.failure = Classify(rc);
            error.reason = "cannot prepare its statements: " + ErrorText(db, rc);
            return nullptr;
        }
        return store;
    };
    auto inMemory = [&](const std::string& reason) {
        DevLog::Error("SettingsStore: cannot use " + file.string() + " (" + reason +
                      "); settings are kept in memory for this run and will not be saved");
        return OpenResult{OpenInMemory(), StoreOpenStatus::InMemory, {}};
    };

    std::error_code ec;
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    if (ec) {
        PlayerNotice::Post("Progress cannot be saved: cannot create the folder " + folder.string());
        return inMemory("cannot create folder " + folder.string() + ": " + ec.message());
    }

    OpenError first;
    if (auto store = openChecked(file, first))
        return OpenResult{std::move(store), StoreOpenStatus::Opened, {}};

    // Only damage moves the file aside (SQLite's not-a-database or malformed,
    // a failed page check, a table of another shape), and a folder standing
    // where the file should be. A file the game may only read is read: its
    // values stay in memory for the run and the file is left alone.
    const bool exists = fs::exists(fs::symlink_status(file, ec));
    const bool notAFile = exists && !fs::is_regular_file(file, ec);
    int readRc = SQLITE_OK;
    sqlite3* reader = nullptr;
    bool damaged = first.failure == Failure::Corrupt;
    if (exists && !notAFile && !damaged) {
        reader = OpenForReading(file, readRc);
        damaged = !reader && Classify(readRc) == Failure::Corrupt;
    }
    if (reader) {
        const std::string why = WhyNotWritable(file, folder, first.reason);
        OpenResult result{OpenInMemory(), StoreOpenStatus::InMemory, {}};
        const bool copied = result.store && CopyRows(reader, result.store->db_);
        sqlite3_close_v2(reader);
        DevLog::Error("SettingsStore: cannot use " + file.string() + " (" + why + "); " +
                      (copied ? "its values are read, but" : "its values cannot be read;") +
                      " settings are kept in memory for this run and will not be saved");
        PlayerNotice::Post("Progress cannot be saved: " + why);
        return result;
    }
    if (!exists || !(damaged || notAFile) || !FolderWritable(folder)) {
        const std::string why =
            exists && !damaged ? WhyNotWritable(file, folder, first.reason) : first.reason;
        PlayerNotice::Post("Progress cannot be saved: " +
                           (exists && !damaged && readRc != SQLITE_OK
                                ? "cannot read " + file.string() + " (" + why + ")"
                                : why));
        return inMemory(why);
    }

    std::string moveError;
    fs::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        PlayerNotice::Post("Progress cannot be saved: " + moveError);
        return inMemory(first.reason + "; " + moveError);
    }

    const char* what = damaged ? "is corrupt" : "cannot be read";
    const std::string movedLine = "SettingsStore: " + file.string() + " " + what + " (" +
                                  first.reason + "); moved it aside to " + aside.string();
    PlayerNotice::Post("Saved progress was damaged and has been set aside: " + aside.string());
    OpenError again;
    auto fresh = openChecked(file, again);
    if (!fresh) {
        DevLog::Error(movedLine);
        PlayerNotice::Post("Progress cannot be saved: " + again.reason);
        return inMemory(again.reason);
    }
    DevLog::Error(movedLine + " and started a fresh store");
    return OpenResult{std::move(fresh), StoreOpenStatus::Recovered, aside};
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = QueryText(db, kSchema, nullptr);
    if (rc != SQLITE_OK) {
        DevLog::Error("SettingsStore: cannot open an in-memory store: " + ErrorText(db, rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, {}));
    rc = store->Prepare();
    if (rc != SQLITE_OK) {
        DevLog::Error("SettingsStore: cannot open an in-memory store: " + ErrorText(db, rc));
        return nullptr;
    }
    return store;
}

bool SettingsStore::Report(int rc, const char* what, std::string_view key) const {
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        failing_ = false;
        return true;
    }
    if (!failing_) {
        DevLog::Error("SettingsStore: cannot " + std::string(what) + " \"" + std::string(key) +
                      "\" in " + (IsInMemory() ? std::string("memory") : file_.string()) + ": " +
                      ErrorText(db_, rc));
    }
    failing_ = true;
    return false;
}

int SettingsStore::GetInt(std::string_view key) const {
    StatementUse use(get_);
    int rc = BindKey(get_, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get_);
    if (!Report(rc, "read", key) || rc != SQLITE_ROW) return 0;
    // Only this class writes the file, so the value fits; a value from another writer is
    // clamped rather than wrapped.
    sqlite3_int64 value = sqlite3_column_int64(get_, 0);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    int rc;
    {
        StatementUse use(set_);
        rc = BindKey(set_, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set_, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    }
    if (Report(rc, "write", key)) return true;
    if (KeepInMemory(rc)) {
        StatementUse use(set_);
        BindKey(set_, key);
        sqlite3_bind_int64(set_, 2, value);
        sqlite3_step(set_);
    }
    return false;
}

bool SettingsStore::KeepInMemory(int rc) {
    // Another writer holding the lock past the busy wait is passing, and the
    // file is still the store: that write just failed. Any other failure
    // (read-only file or journal, full disk, I/O error) would fail every
    // later write of the run too.
    const int primary = rc & 0xff;
    if (IsInMemory() || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
    const fs::path file = file_;
    const std::string why = WhyNotWritable(
        file, file.parent_path().empty() ? fs::path(".") : file.parent_path(), ErrorText(db_, rc));
    auto memory = OpenInMemory();
    if (!memory) return false;
    const bool copied = CopyRows(db_, memory->db_);
    // The memory store's connection and statements become this store's.
    std::swap(db_, memory->db_);
    std::swap(get_, memory->get_);
    std::swap(set_, memory->set_);
    std::swap(delete_, memory->delete_);
    std::swap(deleteAll_, memory->deleteAll_);
    file_.clear();
    failing_ = false;
    DevLog::Error("SettingsStore: cannot write " + file.string() + " (" + why + "); " +
                  (copied ? "" : "its values could not all be read; ") +
                  "settings are kept in memory for this run and will not be saved");
    PlayerNotice::Post("Progress cannot be saved: " + why);
    return true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    StatementUse use(get_);
    int rc = BindKey(get_, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get_);
    return Report(rc, "read", key) && rc == SQLITE_ROW;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    int rc;
    {
        StatementUse use(delete_);
        rc = BindKey(delete_, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    }
    if (Report(rc, "delete", key)) return true;
    if (KeepInMemory(rc)) {
        StatementUse use(delete_);
        BindKey(delete_, key);
        sqlite3_step(delete_);
    }
    return false;
}

bool SettingsStore::DeleteAll() {
    int rc;
    {
        StatementUse use(deleteAll_);
        rc = sqlite3_step(deleteAll_);
    }
    if (Report(rc, "delete", "every key")) return true;
    if (KeepInMemory(rc)) {
        StatementUse use(deleteAll_);
        sqlite3_step(deleteAll_);
    }
    return false;
}

SettingsStore& SettingsStore::Current() {
    auto& current = CurrentSlot();
    if (!current) current = OpenInMemory();
    if (!current) {
        // Only when SQLite cannot allocate an empty in-memory database.
        std::fputs("SettingsStore: no store can be opened, stopping\n", stderr);
        std::abort();
    }
    return *current;
}

std::unique_ptr<SettingsStore> SettingsStore::SetCurrent(std::unique_ptr<SettingsStore> store) {
    return std::exchange(CurrentSlot(), std::move(store));
}

}  // namespace cd
