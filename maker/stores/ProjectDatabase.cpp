// The project database of the project library: one SQLite file per project, opened with
// nested counting, holding the code-list file table (CodelistFile, in registration order).
// The default project lies in the office database's base folder.

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "maker/stores/ProjectDatabase.h"

namespace {

// These give the same folder and file name as the defaults in ProjRecordStore.h. Both sides create
// their table only if it is absent, so one default file can hold both.
constexpr const char* kProjectFolder = "Database.Project";
constexpr const char* kProjectName = "Project";
constexpr const char* kProjectExtension = ".db";
constexpr int kBusyMilliseconds = 10000;
constexpr std::size_t kNameBytes = sizeof(CODELIST_FILE_ENTRY::name) - 1;
constexpr std::size_t kPathBytes = sizeof(CODELIST_FILE_ENTRY::path) - 1;

// The casts make length count bytes, not characters, to match the byte limits of the 313-byte
// record. The range of CodelistId is that of a 32-bit unsigned number, so rowOf narrows it without
// loss. AUTOINCREMENT keeps Seq values from being reused, so an entry still held after its row is
// deleted cannot come to mean a newer row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS CodelistFile("
    "Seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "Name BLOB NOT NULL CHECK(length(CAST(Name AS BLOB)) BETWEEN 1 AND 40),"
    "Path BLOB NOT NULL CHECK(length(CAST(Path AS BLOB)) BETWEEN 1 AND 255),"
    "CodelistId INTEGER NOT NULL CHECK(CodelistId BETWEEN 0 AND 4294967295),"
    "Unused INTEGER NOT NULL DEFAULT 0,"
    "Created REAL NOT NULL)";

struct Connection {
  sqlite3* db = nullptr;
  int opens = 0;
};

// One connection and one open count serve the whole process, so every ProjectDatabase object works
// on the same open project.
Connection& connection() {
  static Connection c;
  return c;
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// A text field of a row: its bytes up to a NUL, at most width bytes.
void copyField(sqlite3_stmt* row, int column, char* field, std::size_t width) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
  const std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
  // Copies at most width bytes into a field of width + 1 that is zeroed first, so a terminator is
  // left: a name column has width 40 and its field 41 bytes. A NULL or empty column gives an empty
  // text.
  const std::size_t length = bytes ? strnlen(bytes, std::min(size, width)) : 0;
  std::memset(field, 0, width + 1);
  if (length) std::memcpy(field, bytes, length);
}

struct Row {
  sqlite3_int64 seq = 0;
  CODELIST_FILE_ENTRY record{};
};

Row rowOf(sqlite3_stmt* statement) {
  Row row;
  row.seq = sqlite3_column_int64(statement, 0);
  copyField(statement, 1, row.record.name, kNameBytes);
  copyField(statement, 2, row.record.path, kPathBytes);
  row.record.codelistId = static_cast<std::uint32_t>(sqlite3_column_int64(statement, 3));
  row.record.unused = static_cast<std::uint32_t>(sqlite3_column_int64(statement, 4));
  row.record.created = sqlite3_column_double(statement, 5);
  return row;
}

constexpr const char* kSelect = "SELECT Seq, Name, Path, CodelistId, Unused, Created FROM CodelistFile";

// True also when no row has that Seq, since a DELETE without a match still ends in SQLITE_DONE.
// Deleting an entry twice through separate copies is therefore no error.
bool deleteRow(sqlite3_int64 seq) {
  Statement statement(connection().db, "DELETE FROM CodelistFile WHERE Seq = ?");
  if (!statement) return false;
  sqlite3_bind_int64(statement.get(), 1, seq);
  return sqlite3_step(statement.get()) == SQLITE_DONE;
}

class Table;

// Holds a copy of its row, so its data stays readable after the project is closed. table_ settles
// ownership: with a table, Release does nothing and the table destroys the entry; without one,
// Release deletes it, and that is still due after Delete.
class Entry final : public stores::ICodelistFile {
 public:
  Entry(Row row, Table* table) : row_(row), table_(table) {}
  const CODELIST_FILE_ENTRY* GetData() const override { return &row_.record; }
  void Delete() override;
  void Release() override {
    if (!table_) delete this;
  }
  sqlite3_int64 seq() const { return row_.seq; }

 private:
  Row row_;
  Table* table_;  // the table that owns this entry, or null
};

class Table final : public stores::ICodelistFileTable {
 public:
  explicit Table(std::vector<Row> rows) {
    for (Row& row : rows) entries_.push_back(std::make_unique<Entry>(row, this));
  }
  int GetCount() const override { return static_cast<int>(entries_.size()); }
  stores::ICodelistFile* GetAt(int index) override {
    if (index < 0 || index >= GetCount()) throw orvik::CDatabaseTaskException(2);
    return entries_[static_cast<std::size_t>(index)].get();
  }
  // The result is a separate copy that outlives the table. Deleting through it removes the
  // database row, but this table goes on listing its own entry.
  stores::ICodelistFile* FindByName(const char* name) override {
    if (!name) return nullptr;
    for (const auto& entry : entries_)
      if (std::strcmp(entry->GetData()->name, name) == 0) return new Entry(Row{entry->seq(), *entry->GetData()}, nullptr);
    return nullptr;
  }
  void Release() override { delete this; }
  void Forget(const Entry* entry) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->get() == entry) {
        entries_.erase(it);
        return;
      }
  }

 private:
  // Held by pointer, so when Forget erases one entry and the later indexes shift down, the other
  // entries stay at their addresses and pointers from GetAt remain good.
  std::vector<std::unique_ptr<Entry>> entries_;
};

void Entry::Delete() {
  if (!deleteRow(row_.seq)) throw orvik::CDatabaseTaskException(2);
  // The table drops an entry it owns; this object must not be used afterwards then.
  if (table_) table_->Forget(this);
}

// The condition is pasted into the SQL, so it must be fixed text with a leading space and one
// parameter for value; null selects every row. With " WHERE CodelistId = ?" and 7, only rows of
// list 7 come back, lowest Seq first.
bool readRows(std::vector<Row>& rows, const char* condition, sqlite3_int64 value) {
  const std::string sql = std::string(kSelect) + (condition ? condition : "") + " ORDER BY Seq";
  Statement statement(connection().db, sql.c_str());
  if (!statement) return false;
  if (condition) sqlite3_bind_int64(statement.get(), 1, value);
  int step;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(rowOf(statement.get()));
  // The loop also ends on an error, so only SQLITE_DONE means the list is complete; on false, rows
  // may hold a part of it.
  return step == SQLITE_DONE;
}

// Gives an empty string when there is no base folder, the folder cannot be made or the name is
// refused, and Open then fails. A null or empty folder or name selects its default.
std::string projectPath(const char* folder, const char* name) {
  std::string chosen = folder ? folder : "";
  if (chosen.empty()) {
    const std::string base = orvik::BaseFolder();
    if (base.empty()) return {};
    chosen = base + "/" + kProjectFolder;
  }
  if (!orvik::MakePath(chosen.c_str())) return {};
  const std::string file = name && *name ? name : kProjectName;
  if (!orvik::CDbManagement::IsSafeName(file.c_str())) return {};
  return orvik::WithSeparator(chosen) + file + kProjectExtension;
}

}  // namespace

namespace stores {

int ProjectDatabase::Open(const char* folder, const char* name) {
  Connection& c = connection();
  // While a project is open, folder and name are not looked at: the call adds one to the count and
  // the first project stays in use.
  if (c.opens > 0) {
    ++c.opens;
    return 1;
  }
  const std::string path = projectPath(folder, name);
  if (path.empty()) return 0;
  if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle to close. The count stays 0 on failure, so a failed
    // Open needs no Close.
    sqlite3_close(c.db);
    c.db = nullptr;
    return 0;
  }
  sqlite3_busy_timeout(c.db, kBusyMilliseconds);
  if (!execute(c.db, kSchema) || !execute(c.db, "PRAGMA quick_check")) {
    sqlite3_close(c.db);
    c.db = nullptr;
    return 0;
  }
  c.opens = 1;
  return 1;
}

void ProjectDatabase::Close() {
  Connection& c = connection();
  // After two Opens the first Close takes the count from 2 to 1 and returns, and the second
  // reaches 0 and closes. A Close with nothing open stops at the first test, so the count cannot
  // go negative.
  if (c.opens == 0 || --c.opens > 0) return;
  sqlite3_close(c.db);
  c.db = nullptr;
}

void ProjectDatabase::Release() {}

// Null covers a closed project, a failed query and an unknown id alike. If several rows share the
// id, the earliest registered one is returned.
ICodelistFile* ProjectDatabase::FindCodelistFile(std::uint32_t id) {
  std::vector<Row> rows;
  if (!connection().db || !readRows(rows, " WHERE CodelistId = ?", id) || rows.empty()) return nullptr;
  return new Entry(rows.front(), nullptr);
}

// The table is a snapshot: lists added later do not appear in it. No rows gives an empty table,
// whereas null means closed or failed.
ICodelistFileTable* ProjectDatabase::GetCodelistFileTable() {
  std::vector<Row> rows;
  if (!connection().db || !readRows(rows, nullptr, 0)) return nullptr;
  return new Table(std::move(rows));
}

int ProjectDatabase::AddCodelistFile(const char* name, const char* path, std::uint32_t id, double created) {
  sqlite3* db = connection().db;
  if (!db || !name || !path) return 0;
  const std::size_t nameBytes = std::strlen(name);
  const std::size_t pathBytes = std::strlen(path);
  if (nameBytes == 0 || nameBytes > kNameBytes || pathBytes == 0 || pathBytes > kPathBytes) return 0;
  // Updating in place keeps Seq, so a list registered again stays at its old position in the
  // order. The numbered parameters mean the same in both statements, which lets one loop bind
  // them.
  Statement replace(db, "UPDATE CodelistFile SET Name = ?1, Path = ?2, Unused = 0, Created = ?4 WHERE CodelistId = ?3");
  Statement append(db, "INSERT INTO CodelistFile(Name, Path, CodelistId, Unused, Created) VALUES(?1, ?2, ?3, 0, ?4)");
  if (!replace || !append) return 0;
  for (sqlite3_stmt* statement : {replace.get(), append.get()}) {
    sqlite3_bind_blob(statement, 1, name, static_cast<int>(nameBytes), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, path, static_cast<int>(pathBytes), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, id);
    sqlite3_bind_double(statement, 4, created);
  }
  // Takes the write lock before the update, so no other connection can add the same id between an
  // update that matched nothing and the insert.
  if (!execute(db, "BEGIN IMMEDIATE")) return 0;
  bool ok = sqlite3_step(replace.get()) == SQLITE_DONE;
  if (ok && sqlite3_changes(db) == 0) ok = sqlite3_step(append.get()) == SQLITE_DONE;
  if (ok && execute(db, "COMMIT")) return 1;
  // Reached when a step or the COMMIT itself fails; without it the shared connection could stay
  // inside the transaction and the next BEGIN would fail.
  execute(db, "ROLLBACK");
  return 0;
}

}  // namespace stores
