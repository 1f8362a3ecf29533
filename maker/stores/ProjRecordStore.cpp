/*
 * Keeps named data blocks as SQLite rows and hands them out as objects holding a row id, a name
 * and a reference to the store. Each read, write or removal runs its own query on the store's
 * connection, so contents come fresh from the database, while a table's list of entries is taken
 * once, when it is built. OpenAccess must succeed first. After CloseAccess the objects still exist
 * but their queries fail, and none may be used once the store is destroyed.
 */
#include "maker/stores/ProjRecordStore.h"

#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace stores {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS stored_records(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
    "name TEXT NOT NULL, header BLOB NOT NULL, data BLOB NOT NULL, UNIQUE(kind, name))";

using Header = std::array<unsigned char, kRecordHeaderSize>;

// A prepared statement finalised when it goes.
class Statement {
 public:
  // A null connection, or SQL that does not prepare, leaves statement_ null; bind then does
  // nothing and step gives SQLITE_ERROR. That is how a record used after CloseAccess fails without
  // a check of its own.
  Statement(sqlite3* db, const char* sql) {
    if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }
  Statement& bind(int index, std::int64_t value) {
    if (ok()) sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& bind(int index, const std::string& text) {
    if (ok()) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bindBlob(int index, const void* bytes, std::size_t size) {
    // SQLite binds a null pointer as NULL, which the NOT NULL data column refuses, so an empty
    // block goes in through a non-null pointer with size 0.
    if (ok()) sqlite3_bind_blob64(statement_, index, size ? bytes : "", size, SQLITE_TRANSIENT);
    return *this;
  }
  int step() { return ok() ? sqlite3_step(statement_) : SQLITE_ERROR; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The name must fit in kRecordNameLimit bytes; the zero-filled array then supplies its terminator.
// The length is stored lowest byte first whatever the machine's own order: 300 is 0x12C and gives
// 2C 01 00 00 at offsets 49 to 52.
Header makeHeader(const std::string& name, int kind, std::int32_t length) {
  Header header{};
  std::memcpy(header.data(), name.data(), name.size());
  header[kRecordKindOffset] = static_cast<unsigned char>(kind);
  const auto value = static_cast<std::uint32_t>(length);
  for (int i = 0; i < 4; ++i) header[kRecordLengthOffset + i] = static_cast<unsigned char>(value >> (8 * i));
  return header;
}

std::int32_t lengthOf(const Header& header) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{header[kRecordLengthOffset + i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

std::string defaultDatabaseFile() {
  const std::string base = orvik::BaseFolder();
  if (base.empty()) return {};
  const std::string folder = base + "/" + kProjectFolder;
  if (!orvik::MakePath(folder.c_str())) return {};
  return folder + "/" + kProjectFile;
}

}  // namespace

class ProjRecordStore::Record : public IProjRecord {
 public:
  Record(ProjRecordStore& store, std::int64_t id, std::string name, bool ownedByTable)
      : store_(store), id_(id), name_(std::move(name)), ownedByTable_(ownedByTable) {}

  const unsigned char* Header() override { return loadHeader() ? header_.data() : nullptr; }

  int ReadBlock(void** block, std::int32_t* length) override {
    if (block == nullptr || length == nullptr) return 0;
    *block = nullptr;
    *length = 0;
    // Header and data come from one row of one query, so the length belongs to the block read with
    // it.
    Statement read(store_.db_, "SELECT header, data FROM stored_records WHERE id = ?1");
    if (read.bind(1, id_).step() != SQLITE_ROW) return 0;
    if (!copyHeader(read.get(), 0)) return 0;
    const std::int32_t wanted = lengthOf(header_);
    const auto stored = static_cast<std::size_t>(sqlite3_column_bytes(read.get(), 1));
    // The header's length decides. If it says 10, a stored block of 12 bytes yields its first 10
    // and one of 8 is refused; a length with the top bit set reads as negative and is refused too.
    if (wanted < 0 || stored < static_cast<std::size_t>(wanted)) return 0;
    if (wanted == 0) return 1;
    // SQLite's own pointer dies with the statement, so the caller gets a copy.
    void* copy = std::malloc(static_cast<std::size_t>(wanted));
    if (copy == nullptr) return 0;
    std::memcpy(copy, sqlite3_column_blob(read.get(), 1), static_cast<std::size_t>(wanted));
    *block = copy;
    *length = wanted;
    return 1;
  }

  int WriteBlock(const void* block, std::int32_t length) override {
    if (length < 0 || (length > 0 && block == nullptr) || !loadHeader()) return 0;
    // The type is qualified because the method Header hides it inside this class. The kind byte
    // comes from the header just reloaded.
    const ::stores::Header header = makeHeader(name_, header_[kRecordKindOffset], length);
    Statement write(store_.db_, "UPDATE stored_records SET header = ?1, data = ?2 WHERE id = ?3");
    write.bindBlob(1, header.data(), header.size()).bindBlob(2, block, static_cast<std::size_t>(length)).bind(3, id_);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the change count shows whether
    // the record was still there. The cached header changes only after that.
    if (write.step() != SQLITE_DONE || sqlite3_changes(store_.db_) != 1) return 0;
    header_ = header;
    return 1;
  }

  const char* Name() override { return name_.c_str(); }

  int Remove() override {
    Statement remove(store_.db_, "DELETE FROM stored_records WHERE id = ?1");
    return remove.bind(1, id_).step() == SQLITE_DONE && sqlite3_changes(store_.db_) == 1 ? 1 : 0;
  }

  void Release() override {
    if (!ownedByTable_) delete this;
  }

 private:
  bool copyHeader(sqlite3_stmt* row, int column) {
    if (static_cast<std::size_t>(sqlite3_column_bytes(row, column)) != kRecordHeaderSize) return false;
    std::memcpy(header_.data(), sqlite3_column_blob(row, column), kRecordHeaderSize);
    return true;
  }
  bool loadHeader() {
    Statement read(store_.db_, "SELECT header FROM stored_records WHERE id = ?1");
    return read.bind(1, id_).step() == SQLITE_ROW && copyHeader(read.get(), 0);
  }

  ProjRecordStore& store_;
  std::int64_t id_;
  std::string name_;
  bool ownedByTable_;
  ::stores::Header header_{};
};

class ProjRecordStore::Table : public IProjRecordTable {
 public:
  Table(ProjRecordStore& store, int kind) : store_(store), kind_(kind) {
    Statement list(store_.db_, "SELECT id, name FROM stored_records WHERE kind = ?1 ORDER BY name");
    list.bind(1, kind_);
    while (list.step() == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
      entries_.push_back(std::make_unique<Record>(store_, sqlite3_column_int64(list.get(), 0), name ? name : "", true));
    }
  }
  void SetPosition(int position) override { position_ = position < 0 ? 0 : position; }
  // Counts from the position, as EntryAt does: with 5 entries and position 2 this gives 3, and
  // EntryAt(0) is the third entry. A position past the end gives 0.
  int Count() override {
    const int count = static_cast<int>(entries_.size()) - position_;
    return count > 0 ? count : 0;
  }
  IProjRecord* EntryAt(int index) override {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<std::size_t>(position_ + index)].get();
  }
  // Deletes by kind, so records created after this table was built go too. Clearing the list
  // destroys the records EntryAt handed out; on failure list and position stay as they were.
  int DeleteAll() override {
    Statement remove(store_.db_, "DELETE FROM stored_records WHERE kind = ?1");
    if (remove.bind(1, kind_).step() != SQLITE_DONE) return 0;
    entries_.clear();
    position_ = 0;
    return 1;
  }

 private:
  ProjRecordStore& store_;
  int kind_;
  int position_ = 0;
  std::vector<std::unique_ptr<Record>> entries_;
};

// file_ is declared before defaultFile_, so the test for empty sees the name already moved in.
ProjRecordStore::ProjRecordStore(std::string databaseFile)
    : file_(std::move(databaseFile)), defaultFile_(file_.empty()) {}

ProjRecordStore::~ProjRecordStore() {
  tables_.clear();
  CloseAccess();
}

int ProjRecordStore::OpenAccess(int, int) {
  // Opens are not counted: a second call just succeeds, and a single CloseAccess ends access for
  // both callers.
  if (db_ != nullptr) return 1;
  if (defaultFile_) file_ = defaultDatabaseFile();
  if (file_.empty()) return 0;
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK ||
      sqlite3_busy_timeout(db_, 5000) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can leave a handle even when it fails, so it is closed here as well. db_
    // must return to null because the other methods take non-null to mean open.
    sqlite3_close(db_);
    db_ = nullptr;
    return 0;
  }
  return 1;
}

// Tables outlive the close: callers walk a table's names after closing.
void ProjRecordStore::CloseAccess() {
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void ProjRecordStore::ReleaseInterface() { CloseAccess(); }

IProjRecordTable* ProjRecordStore::RecordTable(int kind) {
  if (db_ == nullptr) return nullptr;
  std::unique_ptr<Table>& table = tables_[kind];
  // The new table is read before the old one of this kind is destroyed; pointers to the old table
  // and its entries are dead afterwards.
  table = std::make_unique<Table>(*this, kind);
  return table.get();
}

IProjRecord* ProjRecordStore::FindRecord(const char* name, int kind) {
  if (db_ == nullptr || name == nullptr) return nullptr;
  Statement find(db_, "SELECT id FROM stored_records WHERE kind = ?1 AND name = ?2");
  if (find.bind(1, kind).bind(2, std::string(name)).step() != SQLITE_ROW) return nullptr;
  return new Record(*this, sqlite3_column_int64(find.get(), 0), name, false);
}

IProjRecord* ProjRecordStore::CreateRecord(const char* name, int kind) {
  if (db_ == nullptr || name == nullptr) return nullptr;
  const std::string text(name);
  if (text.empty() || text.size() > kRecordNameLimit) return nullptr;
  const Header header = makeHeader(text, kind, 0);
  Statement insert(db_, "INSERT INTO stored_records(kind, name, header, data) VALUES(?1, ?2, ?3, ?4)");
  insert.bind(1, kind).bind(2, text).bindBlob(3, header.data(), header.size()).bindBlob(4, nullptr, 0);
  // A second record of the same kind and name breaks the UNIQUE rule, so the insert fails and the
  // caller gets null.
  if (insert.step() != SQLITE_DONE) return nullptr;
  // id is an INTEGER PRIMARY KEY and so is the rowid itself, which makes the last inserted rowid
  // the new record's id.
  return new Record(*this, sqlite3_last_insert_rowid(db_), text, false);
}

}  // namespace stores
