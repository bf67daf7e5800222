#include "platform/linux/sqlite_store.h"

#include "platform/file_paths.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcStore, "quorv.store", QtCriticalMsg)

// PRAGMA user_version of the layout below.
constexpr int kSchemaVersion = 1;
// How long one wait for a busy database sleeps before it asks again.
constexpr auto kBusyStep = std::chrono::milliseconds(10);

// Keys by their case-folded full path (components joined by "\", "" for the root)
// with the spelling they were created with; values by key and folded name, in the
// order they were first written.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys (
    path   TEXT PRIMARY KEY,
    parent TEXT,
    name   TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS reg_keys_parent ON reg_keys(parent);
CREATE TABLE IF NOT EXISTS reg_values (
    key    TEXT NOT NULL,
    folded TEXT NOT NULL,
    name   TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB NOT NULL,
    UNIQUE (key, folded)
);
INSERT OR IGNORE INTO reg_keys (path, parent, name) VALUES ('', NULL, '');
)sql";

// A key path as the caller gave it: its components, and the folded form used for
// lookups. One trailing backslash is ignored; empty components are refused.
struct KeyPath {
    QStringList parts;
    QStringList foldedParts;
    QString Folded() const { return foldedParts.join(u'\\'); }
    QString FoldedParent() const { return foldedParts.mid(0, foldedParts.size() - 1).join(u'\\'); }
};

std::optional<KeyPath> SplitKey(const QString& key) {
    QString path = key;
    if (path.endsWith(u'\\')) {
        path.chop(1);
    }
    KeyPath split;
    if (path.isEmpty()) {
        return split;
    }
    split.parts = path.split(u'\\');
    for (const QString& part : split.parts) {
        if (part.isEmpty()) {
            return std::nullopt;
        }
        split.foldedParts.append(part.toCaseFolded());
    }
    return split;
}

// One prepared statement; parameters are always bound, never spliced into the SQL.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        Check(
            sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, const QByteArray& blob) {
        // A null pointer would bind NULL; an empty value is a zero-length blob.
        Check(sqlite3_bind_blob(stmt_, index, blob.isEmpty() ? "" : blob.constData(),
                                int(blob.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        Check(sqlite3_bind_int64(stmt_, index, number));
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (!stmt_ || !bound_) {
            return SQLITE_ERROR;
        }
        return sqlite3_step(stmt_);
    }
    bool Run() { return Step() == SQLITE_DONE; }

    QString Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
    }
    QByteArray Blob(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QByteArray(data, sqlite3_column_bytes(stmt_, column));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    void Check(int rc) { bound_ = bound_ && rc == SQLITE_OK; }

    sqlite3_stmt* stmt_ = nullptr;
    bool bound_ = true;
};

// Creates the missing folders of `folder` one by one, user-only like the rest of
// the user's configuration. Folders that exist are left as they are.
bool MakeFolders(const QString& folder) {
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString path;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        if (QFileInfo(path).isDir()) {
            continue;
        }
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return QFileInfo(absolute).isDir();
}

// When the file was last written, in nanoseconds; 0 when it cannot be read. A
// stat, not an open: closing a descriptor of the file would drop SQLite's locks.
std::int64_t FileChangeStamp(const QByteArray& native) {
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        return 0;
    }
    return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool KeyExistsIn(sqlite3* db, const QString& folded) {
    Statement select(db, "SELECT 1 FROM reg_keys WHERE path = ?1");
    return select.Bind(1, folded).Step() == SQLITE_ROW;
}

bool CreateKeyIn(sqlite3* db, const KeyPath& key) {
    KeyPath prefix;
    for (qsizetype i = 0; i < key.parts.size(); ++i) {
        prefix.parts.append(key.parts[i]);
        prefix.foldedParts.append(key.foldedParts[i]);
        Statement insert(db,
                         "INSERT OR IGNORE INTO reg_keys (path, parent, name) VALUES (?1, ?2, ?3)");
        insert.Bind(1, prefix.Folded()).Bind(2, prefix.FoldedParent()).Bind(3, key.parts[i]);
        if (!insert.Run()) {
            return false;
        }
    }
    return true;
}

// nullopt in `value` for a missing value; false when the database could not be read.
bool GetValueIn(sqlite3* db, const KeyPath& key, const QString& name,
                std::optional<RawValue>& value) {
    Statement select(db, "SELECT type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    select.Bind(1, key.Folded()).Bind(2, name.toCaseFolded());
    const int rc = select.Step();
    value.reset();
    if (rc == SQLITE_ROW) {
        value = RawValue{static_cast<std::uint32_t>(select.Int(0)), select.Blob(1)};
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool SetValueIn(sqlite3* db, const KeyPath& key, const QString& name, const RawValue& value) {
    if (!CreateKeyIn(db, key)) {
        return false;
    }
    // An existing value keeps the spelling of its name.
    Statement upsert(db,
                     "INSERT INTO reg_values (key, folded, name, type, data) "
                     "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key, folded) "
                     "DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.Bind(1, key.Folded())
        .Bind(2, name.toCaseFolded())
        .Bind(3, name)
        .Bind(4, std::int64_t{value.type})
        .Bind(5, value.data);
    return upsert.Run();
}

StoreWriteOutcome Outcome(bool ok) {
    return ok ? StoreWriteOutcome::Done : StoreWriteOutcome::Failed;
}

StoreWriteOutcome DeleteValueIn(sqlite3* db, const KeyPath& key, const QString& name) {
    Statement remove(db, "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
    if (!remove.Bind(1, key.Folded()).Bind(2, name.toCaseFolded()).Run()) {
        return StoreWriteOutcome::Failed;
    }
    return sqlite3_changes(db) > 0 ? StoreWriteOutcome::Done : StoreWriteOutcome::Refused;
}

}  // namespace

QString DefaultRegistryFile() {
    const QString config = XdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    if (config.isEmpty()) {
        return {};
    }
    return config + QStringLiteral("QuorvSoft/Quorv Clock/registry.sqlite3");
}

SqliteStore::SqliteStore(QString file, std::chrono::milliseconds busyLimit)
    : file_(std::move(file)), busyLimit_(busyLimit) {}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

bool SqliteStore::Fail(const QString& what) {
    ++faults_;
    lastError_ = what;
    if (db_) {
        lastError_ += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
    }
    qCWarning(lcStore).noquote() << file_ << lastError_;
    return false;
}

// Called by SQLite while another process holds the lock; 0 gives up.
int SqliteStore::OnBusy(void* self, int count) {
    auto* store = static_cast<SqliteStore*>(self);
    const auto now = std::chrono::steady_clock::now();
    // Waiting writers poll, and the one that just committed usually takes the lock
    // again before they look: under many writers one may wait seconds for its
    // turn. Only a database nobody has changed for the whole timeout is given up.
    const std::int64_t stamp = FileChangeStamp(QFile::encodeName(store->file_));
    if (count == 0 || stamp != store->busyFileStamp_) {
        store->busySince_ = now;
        store->busyFileStamp_ = stamp;
    }
    if (now - store->busySince_ >= store->busyLimit_) {
        return 0;
    }
    auto step = std::chrono::duration_cast<std::chrono::milliseconds>(kBusyStep);
    if (store->waitBudget_) {
        if (store->waitBudget_->count() <= 0) {
            return 0;
        }
        step = std::min(step, *store->waitBudget_);
    }
    std::this_thread::sleep_for(step);
    if (store->waitBudget_) {
        const auto slept = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - now);
        *store->waitBudget_ -= std::max(slept, std::chrono::milliseconds(1));
    }
    return 1;
}

void SqliteStore::BoundWaits(std::optional<std::chrono::milliseconds> total) {
    waitBudget_ = total;
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::Open() {
    if (db_) {
        // A file deleted or replaced while open (the user reset the settings) would
        // keep this process on the old copy, apart from every other clock.
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
            moved == 0) {
            return true;
        }
        sqlite3_close(db_);
        db_ = nullptr;
    }
    const QFileInfo info(file_);
    if (!MakeFolders(info.absolutePath())) {
        return Fail(QStringLiteral("cannot create the folder: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QByteArray native = QFile::encodeName(file_);
    // Created here rather than by SQLite so it is the user's alone from the start;
    // no O_TRUNC: an existing file is never cut.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EACCES) {
        return Fail(QStringLiteral("cannot create the file: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    // No SQLITE_OPEN_CREATE: the file exists by now, and if it vanished, opening fails
    // instead of creating one with other permissions.
    if (sqlite3_open_v2(native.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Fail(QStringLiteral("cannot open the database"));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &SqliteStore::OnBusy, this);
    if (!CreateSchema()) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    lastError_.clear();
    return true;
}

bool SqliteStore::CreateSchema() {
    auto version = [this]() -> std::optional<int> {
        Statement select(db_, "PRAGMA user_version");
        if (select.Step() != SQLITE_ROW) {
            return std::nullopt;
        }
        return int(select.Int(0));
    };
    // The first read of the file: one that is not a database fails here, and one of
    // a later version is refused, before anything is written to either.
    std::optional<int> current = version();
    if (!current) {
        return Fail(QStringLiteral("not a usable database"));
    }
    if (*current != 0 && *current != kSchemaVersion) {
        return Fail(QStringLiteral("database of an unknown version %1").arg(*current));
    }
    {
        Statement mode(db_, "PRAGMA journal_mode = DELETE");
        if (mode.Step() != SQLITE_ROW || mode.Text(0).compare(u"delete", Qt::CaseInsensitive)) {
            return Fail(QStringLiteral("cannot use a rollback journal"));
        }
    }
    if (*current == kSchemaVersion) {
        return true;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        return Fail(QStringLiteral("cannot lock the database"));
    }
    // Another process may have made the tables while this one waited for the lock.
    current = version();
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(kSchemaVersion);
    const bool ok = current && (*current == kSchemaVersion ||
                                (*current == 0 && Exec(kSchema) && Exec(setVersion.constData())));
    if (!ok || !Exec("COMMIT")) {
        Fail(QStringLiteral("cannot create the tables"));
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

template <typename Body>
bool SqliteStore::InWriteTransaction(const Body& body) {
    if (!Open()) {
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        return Fail(QStringLiteral("cannot lock the database"));
    }
    const StoreWriteOutcome outcome = body();
    if (outcome != StoreWriteOutcome::Done) {
        if (outcome == StoreWriteOutcome::Failed) {
            Fail(QStringLiteral("write failed"));
        } else {
            lastError_.clear();
        }
        Exec("ROLLBACK");
        return false;
    }
    if (!Exec("COMMIT")) {
        Fail(QStringLiteral("cannot commit"));
        Exec("ROLLBACK");
        return false;
    }
    lastError_.clear();
    return true;
}

// Runs a query over one key's folded path, handing each row to `take`; false on a
// fault, when the rows handed on so far are to be dropped.
template <typename Take>
bool SqliteStore::ReadRows(const char* sql, const QString& key, const Take& take) {
    const std::optional<KeyPath> path = SplitKey(key);
    if (!path || !Open()) {
        return false;
    }
    Statement select(db_, sql);
    select.Bind(1, path->Folded());
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        take(select);
    }
    if (rc != SQLITE_DONE) {
        return Fail(QStringLiteral("read failed"));
    }
    lastError_.clear();
    return true;
}

bool SqliteStore::KeyExists(const QString& key) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && Open() && KeyExistsIn(db_, path->Folded());
}

bool SqliteStore::CreateKey(const QString& key) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && InWriteTransaction([&] { return Outcome(CreateKeyIn(db_, *path)); });
}

std::optional<RawValue> SqliteStore::GetValue(const QString& key, const QString& name) {
    const std::optional<KeyPath> path = SplitKey(key);
    std::optional<RawValue> value;
    if (!path || !Open()) {
        return std::nullopt;
    }
    if (!GetValueIn(db_, *path, name, value)) {
        Fail(QStringLiteral("read failed"));
        return std::nullopt;
    }
    lastError_.clear();
    return value;
}

bool SqliteStore::SetValue(const QString& key, const QString& name, const RawValue& value) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && InWriteTransaction([&] { return Outcome(SetValueIn(db_, *path, name, value)); });
}

bool SqliteStore::DeleteValue(const QString& key, const QString& name) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && InWriteTransaction([&] { return DeleteValueIn(db_, *path, name); });
}

bool SqliteStore::DeleteKey(const QString& key) {
    const std::optional<KeyPath> path = SplitKey(key);
    // The root is never deleted.
    if (!path || path->parts.isEmpty()) {
        return false;
    }
    return InWriteTransaction([&] {
        const QString folded = path->Folded();
        Statement child(db_, "SELECT 1 FROM reg_keys WHERE parent = ?1 LIMIT 1");
        const int children = child.Bind(1, folded).Step();
        if (children == SQLITE_ROW || !KeyExistsIn(db_, folded)) {
            return StoreWriteOutcome::Refused;
        }
        Statement values(db_, "DELETE FROM reg_values WHERE key = ?1");
        Statement self(db_, "DELETE FROM reg_keys WHERE path = ?1");
        return Outcome(children == SQLITE_DONE && values.Bind(1, folded).Run() &&
                       self.Bind(1, folded).Run());
    });
}

QStringList SqliteStore::SubKeys(const QString& key) {
    QStringList names;
    if (!ReadRows("SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY path", key,
                  [&](const Statement& row) { names.append(row.Text(0)); })) {
        names.clear();
    }
    return names;
}

QList<RawNamedValue> SqliteStore::Values(const QString& key) {
    QList<RawNamedValue> values;
    if (!ReadRows("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY rowid", key,
                  [&](const Statement& row) {
                      values.append({row.Text(0), RawValue{static_cast<std::uint32_t>(row.Int(1)),
                                                           row.Blob(2)}});
                  })) {
        values.clear();
    }
    return values;
}

bool SqliteStore::UpdateValue(const QString& key, const QString& name, const ValueChange& change) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && InWriteTransaction([&] {
               std::optional<RawValue> current;
               if (!GetValueIn(db_, *path, name, current)) {
                   return StoreWriteOutcome::Failed;
               }
               const std::optional<RawValue> next = change(current);
               if (next) {
                   return Outcome(SetValueIn(db_, *path, name, *next));
               }
               return current ? DeleteValueIn(db_, *path, name) : StoreWriteOutcome::Done;
           });
}

bool SqliteStore::SetValues(const QString& key, const QList<RawNamedValue>& values) {
    const std::optional<KeyPath> path = SplitKey(key);
    return path && InWriteTransaction([&] {
               for (const RawNamedValue& value : values) {
                   if (!SetValueIn(db_, *path, value.name, value.value)) {
                       return StoreWriteOutcome::Failed;
                   }
               }
               return StoreWriteOutcome::Done;
           });
}
