/*
 * Keeps code lists in an SQLite file and reads them back row by row, inside one transaction that
 * runs from create or open until commit or close. Long reads in seq order use walks, statements
 * left standing on a row so that the next call costs one step; other look-ups use statements
 * cached per connection. Writes stop the walks first, and new attributes wait in memory for
 * batched insertion, so whatever reads or commits their table has to write them out before. A
 * failed step or a damaged value clears ok_, which only the next create or open sets again; until
 * then results can't be relied on.
 */
#include "maker/tarn025/TarnDatabase.h"

#include "platform/fs/RegularFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarn {
namespace {

// Shared by all Database objects. The latest failure that has a system error overwrites it, and it
// stays until takeSystemError fetches it.
int lastSystemError = 0;

// Keeps the system's error behind a failed call on db (SQLite gives none for a full disk).
void noteFailureOf(sqlite3* db) {
  // exec comes here with a null connection too, when no file is open.
  if (db == nullptr) return;
  const int code = sqlite3_errcode(db) == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(db);
  // Zero means that the file system was not the cause, as with a broken constraint; an earlier
  // error that was not fetched yet then stays.
  if (code != 0) lastSystemError = code;
}

// Written into the header by create and demanded by checkSchema: with another value, files written
// before would no longer open.
constexpr int kApplicationId = 0x54524E32;  // "TRN2"

// Inserts leave seq out, so SQLite numbers the rows itself from 1 upwards; seq is therefore the
// order of insertion, and reading after 0 starts at the first row. Only codelist.list is unique,
// so the schema doesn't refuse duplicate ids or names elsewhere. A table or index added here must
// also go into kTables or kIndexes, or checkSchema refuses the file.
constexpr const char* kSchema =
    "CREATE TABLE codelist (list INTEGER PRIMARY KEY, name BLOB NOT NULL, author BLOB NOT NULL,"
    " date REAL NOT NULL, template_id INTEGER NOT NULL);"
    "CREATE TABLE layer (seq INTEGER PRIMARY KEY, list INTEGER NOT NULL, id INTEGER NOT NULL,"
    " name BLOB NOT NULL);"
    "CREATE TABLE code (seq INTEGER PRIMARY KEY, list INTEGER NOT NULL, id INTEGER NOT NULL,"
    " layer_id INTEGER NOT NULL, code BLOB NOT NULL, name BLOB NOT NULL, object_type INTEGER NOT NULL);"
    "CREATE TABLE shortcut (seq INTEGER PRIMARY KEY, list INTEGER NOT NULL, code_id INTEGER NOT NULL,"
    " shortcut INTEGER NOT NULL);"
    "CREATE TABLE attribute (seq INTEGER PRIMARY KEY, list INTEGER NOT NULL, code_id INTEGER NOT NULL,"
    " id INTEGER NOT NULL, name BLOB NOT NULL, value_type INTEGER NOT NULL, text BLOB NOT NULL,"
    " flags INTEGER NOT NULL, default_value REAL NOT NULL);"
    "CREATE INDEX code_by_text ON code (list, code, seq);"
    "CREATE INDEX shortcut_by_code ON shortcut (list, code_id, seq);"
    "CREATE INDEX attribute_by_code ON attribute (list, code_id, seq);";

// Never through a symbolic link; a connection is used by one thread at a time (as the whole
// manager is), so it goes without a mutex of its own.
constexpr int kOpenFlags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;

// Up to 32 MiB of pages stay in memory (a list at the template's limits, 10,000 codes of 20
// attributes, takes about 11 MiB): a writer writes each page once, at commit, and a reader
// reads the pages the opening check has read only once.
constexpr const char* kCacheSize = "PRAGMA cache_size = -32768";

// A file must hold exactly these tables: checkSchema refuses one that lacks a table as well as one
// with a table more.
const std::set<std::string> kTables = {"codelist", "layer", "code", "shortcut", "attribute"};
// Look-ups of a code by its text and of the short cut and attributes of a code; files
// written before they existed have none and are read alike, only slower.
const std::set<std::string> kIndexes = {"code_by_text", "shortcut_by_code", "attribute_by_code"};

// The columns of the row a statement stands on. A value of the wrong type marks the
// database bad.
class Columns {
 public:
  Columns(sqlite3_stmt* stmt, bool& ok) : stmt_(stmt), ok_(ok) {}

  // The type is asked before the value is fetched, because SQLite leaves it undefined after a
  // conversion. A value comes back even when it is damaged, so callers test ok_ before they use
  // it.
  std::int64_t integer(int col) {
    if (sqlite3_column_type(stmt_, col) != SQLITE_INTEGER) ok_ = false;
    return sqlite3_column_int64(stmt_, col);
  }
  // A 16-bit value, or a mark of damage.
  int small(int col) {
    const std::int64_t v = integer(col);
    // 65535 passes; -1 and 65536 clear ok_.
    if (v < 0 || v > 65535) ok_ = false;
    return static_cast<int>(v);
  }
  double real(int col) {
    const int type = sqlite3_column_type(stmt_, col);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) ok_ = false;
    const double v = sqlite3_column_double(stmt_, col);
    // Catches a stored infinity. A NaN can't get this far, since SQLite stores it as NULL and the
    // type test above rejects that.
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  std::string blob(int col) {
    const int type = sqlite3_column_type(stmt_, col);
    if (type != SQLITE_BLOB && type != SQLITE_TEXT) ok_ = false;
    // SQLite returns a null pointer for an empty blob, which becomes an empty string below. The
    // size is asked after the pointer, the order SQLite recommends, and zero bytes inside the
    // value are kept.
    const void* data = sqlite3_column_blob(stmt_, col);
    const int size = sqlite3_column_bytes(stmt_, col);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
  }

 protected:
  sqlite3_stmt* stmt_ = nullptr;
  // A reference to the flag of the Database, so that one bad value marks the whole connection.
  bool& ok_;
};

// One use of a statement prepared once per open file (kept in the database's cache): its
// bindings and its state are cleared when the use ends, so a bound text only has to live as
// long as the use. A failed step or a value of the wrong type marks the database bad.
class Statement : public Columns {
 public:
  // The first use of a text prepares it into its cache slot, later uses find it there. Two uses of
  // the same text must not overlap, as they would share one statement and the end of the first
  // would reset the second. A failed prepare leaves the slot null, so bind and step do nothing and
  // ok_ reports the failure.
  Statement(Database::Cache& cache, sqlite3* db, const char* sql, bool& ok) : Columns(nullptr, ok), db_(db) {
    if (!db) {
      ok_ = false;
      return;
    }
    sqlite3_stmt*& slot = cache[sql];
    if (!slot && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
      sqlite3_finalize(slot);
      slot = nullptr;
      ok_ = false;
    }
    stmt_ = slot;
  }
  ~Statement() {
    if (!stmt_) return;
    // The reset ends the read that the statement may still have open. Clearing the bindings then
    // drops the pointers to texts that were bound without a copy.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1. Callers widen an int to std::int64_t because a plain int would be
  // ambiguous between this overload and the one for double.
  Statement& bind(int i, std::int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& bind(int i, double v) {
    if (stmt_) sqlite3_bind_double(stmt_, i, v);
    return *this;
  }
  // Bound without a copy: the text outlives the use (a temporary would not).
  Statement& bind(int i, const std::string& v) {
    // An empty string is bound as an empty blob, not as NULL, so the NOT NULL columns take it. A
    // comparison with a bound text goes byte by byte, and SQLite never treats a blob as equal to a
    // value stored as TEXT.
    if (stmt_) sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return *this;
  }
  Statement& bind(int i, std::string&& v) = delete;
  // True while a row is there.
  bool step() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // The end of the rows and a failure both return false; only ok_ tells them apart.
    if (rc != SQLITE_DONE) {
      ok_ = false;
      noteFailureOf(db_);
    }
    return false;
  }

 private:
  sqlite3* db_;
};

// These readers take the columns by position, so a SELECT that feeds them has to list seq first
// and the others in the order of the row's fields.
LayerRow layerOf(Columns& c) { return LayerRow{c.integer(0), c.small(1), c.blob(2)}; }
CodeRow codeOf(Columns& c) { return CodeRow{c.integer(0), c.small(1), c.small(2), c.blob(3), c.blob(4), c.small(5)}; }
AttributeRow attributeOf(Columns& c) {
  return AttributeRow{c.integer(0), c.small(1), c.small(2), c.blob(3), c.small(4), c.blob(5), c.small(6), c.real(7)};
}

// The row read, unless a value of it was damaged.
template <typename Row>
std::optional<Row> whole(const Row& row, bool ok) {
  return ok ? std::optional<Row>(row) : std::nullopt;
}

// Walks without a filter go by seq ("+list" keeps the planner off the indexes).
constexpr const char* kLayerWalkSql = "SELECT seq, id, name FROM layer WHERE list=? AND seq>? ORDER BY seq";
// Through code_by_text the rows of a list would come in the order of their code and need sorting
// before the first could be returned; along seq they come in order at once.
constexpr const char* kCodeWalkSql =
    "SELECT seq, id, layer_id, code, name, object_type FROM code WHERE +list=? AND seq>? ORDER BY seq";
constexpr const char* kAttributeWalkSql =
    "SELECT seq, code_id, id, name, value_type, text, flags, default_value FROM attribute"
    " WHERE +list=? AND seq>? ORDER BY seq";
// The attributes of one code go through their index.
constexpr const char* kCodeAttributeWalkSql =
    "SELECT seq, code_id, id, name, value_type, text, flags, default_value FROM attribute"
    " WHERE list=? AND seq>? AND code_id=? ORDER BY seq";

}  // namespace

// Closing without a commit rolls back what was written.
Database::~Database() { close(); }

bool Database::exec(const char* sql) {
  // Walks are stopped before any SQL runs here; a SELECT still standing on a row would keep its
  // read lock past a COMMIT.
  stopWalks();
  if (!db_ || sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    ok_ = false;
    noteFailureOf(db_);
  }
  // Returns the state of the connection and not just of this call: after an earlier failure it is
  // false even when this SQL succeeded.
  return ok_;
}

Opened Database::create(const std::string& path) {
  close();
  struct stat st {};
  // Anything found at the path refuses the creation. lstat doesn't follow links, so a symbolic
  // link that leads nowhere counts as well.
  if (::lstat(path.c_str(), &st) == 0) return Opened::Failed;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOpenFlags, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it has to be closed all
    // the same.
    close();
    return Opened::Failed;
  }
  ok_ = true;
  writable_ = true;
  release_ = kRelease;
  const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kRelease) + ";";
  // The marks in the header belong to the transaction that writes the schema: a new file is
  // committed (and synced) once.
  if (!exec(kCacheSize) || !exec("BEGIN IMMEDIATE") || !exec(pragmas.c_str()) || !exec(kSchema)) {
    close();
    return Opened::Failed;
  }
  // Set only when the schema is in; if an earlier step fails, closing the connection undoes the
  // transaction. The caller still has to commit, otherwise the schema is rolled back too.
  inTransaction_ = true;
  return Opened::Ok;
}

Opened Database::open(const std::string& path, bool writable) {
  close();
  int fd = -1;
  std::uint64_t size = 0;
  // Tells a missing file from one that can't be used. The descriptor serves only this check and is
  // closed before SQLite opens the path, because closing any descriptor of a file drops the POSIX
  // locks the process holds on it.
  if (!platform::fs::openRegularFile(path, fd, size)) return errno == ENOENT ? Opened::Missing : Opened::NotOurs;
  ::close(fd);
  const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | kOpenFlags;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    close();
    return Opened::NotOurs;
  }
  ok_ = true;
  writable_ = writable;
  // Both settings come before the first statement reads the file: SQL on this connection then
  // can't write to the schema table directly, and functions named in the file's schema run only if
  // they are marked as harmless.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (!exec(kCacheSize) || !checkSchema()) {
    close();
    return Opened::NotOurs;
  }
  // One transaction from open to close: a writer's, or a reader's that takes the file's lock
  // once instead of at every statement.
  if (!exec(writable ? "BEGIN IMMEDIATE" : "BEGIN")) {
    // BEGIN IMMEDIATE asks for the write lock at once, so a second writer fails here and not at
    // its first insert. The plain BEGIN of a reader takes no lock until its first SELECT.
    close();
    return Opened::Failed;
  }
  inTransaction_ = true;
  return Opened::Ok;
}

// The marks in the header are tested first, so a foreign file is turned away before quick_check
// reads all of it. Each check has its own block, which resets its statement before the next one
// runs.
bool Database::checkSchema() {
  {
    Statement id(cache_, db_, "PRAGMA application_id", ok_);
    if (!id.step() || id.integer(0) != kApplicationId) return false;
  }
  {
    Statement version(cache_, db_, "PRAGMA user_version", ok_);
    if (!version.step()) return false;
    const std::int64_t release = version.integer(0);
    // The release has to fit in 16 bits with a high byte that isn't zero: 256 passes, 255 and
    // 65536 don't. It is kept in release_ but not compared with kRelease here.
    if (release < 256 || release > 65535) return false;
    release_ = static_cast<int>(release);
  }
  {
    Statement check(cache_, db_, "PRAGMA quick_check", ok_);
    // A sound database gives the single row "ok"; otherwise the first row already describes a
    // problem.
    if (!check.step() || check.blob(0) != "ok") return false;
  }
  std::set<std::string> tables;
  Statement master(cache_, db_, "SELECT type, name FROM sqlite_master", ok_);
  while (master.step()) {
    const std::string type = master.blob(0);
    const std::string name = master.blob(1);
    if (type == "index" && kIndexes.count(name)) continue;
    // Refuses views, triggers, and unknown tables and indexes. A UNIQUE constraint in kSchema
    // would make SQLite add an index under a name of its own, which would be refused here as well.
    if (type != "table" || !kTables.count(name)) return false;
    tables.insert(name);
  }
  // The loop also ends when a step fails, hence the test of ok_. Equal sets mean that no table is
  // missing.
  return ok_ && tables == kTables;
}

bool Database::commit() {
  if (!db_ || !inTransaction_) return false;
  // Attributes still in memory have to reach the table before COMMIT, or they would be lost.
  writeWaitingAttributes();
  // From here on close runs no ROLLBACK and a second commit returns false. If ok_ is false, COMMIT
  // is not run, and closing the connection undoes the open transaction.
  inTransaction_ = false;
  return ok_ && exec("COMMIT");
}

void Database::close() {
  // Statements go before the connection: with one left, sqlite3_close_v2 would only mark the
  // connection for closing and keep the file open.
  for (auto& entry : cache_) sqlite3_finalize(entry.second);
  cache_.clear();
  for (Walk& walk : walks_) {
    sqlite3_finalize(walk.stmt);
    walk = Walk{};
  }
  // What was remembered belongs to the file being closed and would give wrong ids and names for
  // the next one. Attributes still waiting are dropped unwritten.
  largestCodeId_.clear();
  attributesByCode_.clear();
  attributesLooked_ = attributesAllFollowed_ = false;
  waitingAttributes_.clear();
  if (db_) {
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
  inTransaction_ = false;
  writable_ = false;
}

std::vector<ListRow> Database::lists() {
  std::vector<ListRow> rows;
  Statement s(cache_, db_, "SELECT list, name, author, date, template_id FROM codelist ORDER BY list", ok_);
  while (s.step()) {
    ListRow row;
    row.list = s.integer(0);
    row.name = s.blob(1);
    row.author = s.blob(2);
    row.date = s.real(3);
    row.templateId = s.small(4);
    rows.push_back(std::move(row));
    // The 10,001st list counts as damage. The rows read so far are still returned, so the caller
    // has to look at ok_.
    if (rows.size() > 10000) ok_ = false;
    if (!ok_) break;
  }
  return rows;
}

// The caller chooses the list number, unlike seq. A number already in use breaks the primary key
// and marks the connection bad.
bool Database::insertList(const ListRow& row) {
  stopWalks();
  Statement s(cache_, db_, "INSERT INTO codelist (list, name, author, date, template_id) VALUES (?,?,?,?,?)", ok_);
  s.bind(1, row.list).bind(2, row.name).bind(3, row.author).bind(4, row.date);
  s.bind(5, std::int64_t{row.templateId}).step();
  return ok_;
}

// A list number that isn't there changes no row and still returns true.
bool Database::updateList(const ListRow& row) {
  stopWalks();
  Statement s(cache_, db_, "UPDATE codelist SET name=?, author=?, date=?, template_id=? WHERE list=?", ok_);
  s.bind(1, row.name).bind(2, row.author).bind(3, row.date).bind(4, std::int64_t{row.templateId}).bind(5, row.list);
  s.step();
  return ok_;
}

bool Database::walkTo(Walk& walk, const char* sql, std::int64_t list, std::int64_t after, std::int64_t filter) {
  if (!db_) {
    ok_ = false;
    return false;
  }
  // The walk goes on only if the caller asks for the row after the one it stands on; any other
  // request starts it again. With seq 1, 2 and 5, after=0 binds the statement and finds 1, and
  // after=1 takes one more step to 2. Asking with after=1 again no longer matches last=2, so the
  // statement restarts at seq>1 and finds 2 once more.
  if (!walk.active || walk.list != list || walk.filter != filter || walk.last != after) {
    if (!walk.stmt && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &walk.stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(walk.stmt);
      walk.stmt = nullptr;
      ok_ = false;
      return false;
    }
    // SQLite refuses to bind to a statement that stands on a row, so the reset has to come first.
    sqlite3_reset(walk.stmt);
    sqlite3_bind_int64(walk.stmt, 1, list);
    sqlite3_bind_int64(walk.stmt, 2, after);
    // Only the walk over the attributes of one code has a third parameter; the others pass 0 as
    // their filter.
    if (sqlite3_bind_parameter_count(walk.stmt) > 2) sqlite3_bind_int64(walk.stmt, 3, filter);
    walk.list = list;
    walk.filter = filter;
  }
  const int rc = sqlite3_step(walk.stmt);
  if (rc == SQLITE_ROW) {
    walk.active = true;
    walk.last = sqlite3_column_int64(walk.stmt, 0);
    return true;
  }
  // Must be cleared at the end, because another sqlite3_step would run the finished statement from
  // its old start again.
  walk.active = false;
  if (rc != SQLITE_DONE) {
    ok_ = false;
    noteFailureOf(db_);
  }
  sqlite3_reset(walk.stmt);
  return false;
}

// The row type follows from what read returns. An empty result means the end, a failure or a
// damaged value, and ok_ separates the first from the other two.
template <typename Read>
auto Database::walkRow(WalkKind kind, const char* sql, std::int64_t list, std::int64_t after, std::int64_t filter,
                       Read read) {
  Walk& walk = walks_[kind];
  using Row = decltype(read(std::declval<Columns&>()));
  if (!walkTo(walk, sql, list, after, filter)) return std::optional<Row>();
  // A plain Columns, because a Statement would reset the walk when it goes out of scope and lose
  // its place.
  Columns c(walk.stmt, ok_);
  const Row row = read(c);
  return whole(row, ok_);
}

// A SELECT that is under way while its table changes may or may not show the new rows. The
// statements stay prepared, and the next walkTo starts again at seq>after, so a caller's loop
// continues where it was.
void Database::stopWalks() {
  for (Walk& walk : walks_) {
    if (walk.active) sqlite3_reset(walk.stmt);
    walk.active = false;
  }
}

// Callers go through the rows by passing the seq of the last one, starting with 0. Without a name
// the walk serves them; with a name each call is a search of its own.
std::optional<LayerRow> Database::layerAfter(std::int64_t list, std::int64_t after, const std::string* name) {
  if (!name) return walkRow(kLayerWalk, kLayerWalkSql, list, after, 0, layerOf);
  Statement s(cache_, db_, "SELECT seq, id, name FROM layer WHERE list=? AND seq>? AND name=? ORDER BY seq LIMIT 1",
              ok_);
  s.bind(1, list).bind(2, after).bind(3, *name);
  if (!s.step()) return std::nullopt;
  const LayerRow row = layerOf(s);
  return whole(row, ok_);
}

std::optional<CodeRow> Database::codeAfter(std::int64_t list, std::int64_t after, const int* layerId,
                                           const std::string* code) {
  if (!layerId && !code) return walkRow(kCodeWalk, kCodeWalkSql, list, after, 0, codeOf);
  // By code text through its index; by layer alone along seq.
  static constexpr const char* kSql[] = {
      "SELECT seq, id, layer_id, code, name, object_type FROM code WHERE +list=? AND seq>? AND layer_id=?"
      " ORDER BY seq LIMIT 1",
      "SELECT seq, id, layer_id, code, name, object_type FROM code WHERE list=? AND seq>? AND code=?"
      " ORDER BY seq LIMIT 1",
      "SELECT seq, id, layer_id, code, name, object_type FROM code WHERE list=? AND seq>? AND layer_id=? AND code=?"
      " ORDER BY seq LIMIT 1"};
  // Picks the text by the filters given: both take entry 2, the layer alone entry 0, the code
  // alone entry 1.
  Statement s(cache_, db_, kSql[layerId && code ? 2 : layerId ? 0 : 1], ok_);
  s.bind(1, list).bind(2, after);
  // Parameters 1 and 2 are taken. With both filters the layer is 3 and the code 4; with the code
  // alone, the code is 3.
  int next = 3;
  if (layerId) s.bind(next++, std::int64_t{*layerId});
  if (code) s.bind(next++, *code);
  if (!s.step()) return std::nullopt;
  const CodeRow row = codeOf(s);
  return whole(row, ok_);
}

// A code may have several short cuts; each call gives one, and passing its seq as after gives the
// next.
std::optional<ShortcutRow> Database::shortcutAfter(std::int64_t list, std::int64_t after, int codeId) {
  Statement s(cache_, db_,
              "SELECT seq, code_id, shortcut FROM shortcut WHERE list=? AND seq>? AND code_id=? ORDER BY seq LIMIT 1",
              ok_);
  s.bind(1, list).bind(2, after).bind(3, std::int64_t{codeId});
  if (!s.step()) return std::nullopt;
  const ShortcutRow row{s.integer(0), s.small(1), s.small(2)};
  return whole(row, ok_);
}

std::optional<AttributeRow> Database::attributeAfter(std::int64_t list, std::int64_t after, const int* codeId,
                                                     const std::string* name) {
  // Rows that still wait are not in the table, and the SELECT would miss them.
  if (!waitingAttributes_.empty()) writeWaitingAttributes();
  if (!name && codeId) return walkRow(kCodeAttributeWalk, kCodeAttributeWalkSql, list, after, *codeId, attributeOf);
  if (!name) return walkRow(kAttributeWalk, kAttributeWalkSql, list, after, 0, attributeOf);
  static constexpr const char* kSql[] = {
      "SELECT seq, code_id, id, name, value_type, text, flags, default_value FROM attribute"
      " WHERE +list=? AND seq>? AND name=? ORDER BY seq LIMIT 1",
      "SELECT seq, code_id, id, name, value_type, text, flags, default_value FROM attribute"
      " WHERE list=? AND seq>? AND code_id=? AND name=? ORDER BY seq LIMIT 1"};
  Statement s(cache_, db_, kSql[codeId ? 1 : 0], ok_);
  s.bind(1, list).bind(2, after);
  int next = 3;
  if (codeId) s.bind(next++, std::int64_t{*codeId});
  s.bind(next, *name);
  if (!s.step()) return std::nullopt;
  const AttributeRow row = attributeOf(s);
  return whole(row, ok_);
}

// The seq of the row passed in is ignored; SQLite gives the new row its own.
bool Database::insert(std::int64_t list, const LayerRow& row) {
  stopWalks();
  Statement s(cache_, db_, "INSERT INTO layer (list, id, name) VALUES (?,?,?)", ok_);
  s.bind(1, list).bind(2, std::int64_t{row.id}).bind(3, row.name).step();
  return ok_;
}

bool Database::insert(std::int64_t list, const CodeRow& row) {
  stopWalks();
  Statement s(cache_, db_, "INSERT INTO code (list, id, layer_id, code, name, object_type) VALUES (?,?,?,?,?,?)", ok_);
  s.bind(1, list).bind(2, std::int64_t{row.id}).bind(3, std::int64_t{row.layerId}).bind(4, row.code);
  s.bind(5, row.name).bind(6, std::int64_t{row.objectType}).step();
  // The largest id is followed only if maxCodeId has already looked it up; otherwise its later
  // query finds this row anyway. With 7 known, adding id 5 leaves 7 and adding id 9 makes it 9.
  if (const auto known = largestCodeId_.find(list); known != largestCodeId_.end() && ok_)
    known->second = std::max(known->second, row.id);
  return ok_;
}

bool Database::insert(std::int64_t list, const ShortcutRow& row) {
  stopWalks();
  Statement s(cache_, db_, "INSERT INTO shortcut (list, code_id, shortcut) VALUES (?,?,?)", ok_);
  s.bind(1, list).bind(2, std::int64_t{row.codeId}).bind(3, std::int64_t{row.shortCut}).step();
  return ok_;
}

bool Database::insert(std::int64_t list, const AttributeRow& row) {
  stopWalks();
  // Asked before the row is queued, so that the first look at the table can't meet a row this
  // connection wrote itself.
  const bool allFollowed = attributesAllFollowed();
  // The row may stay in memory after a true return, so an error in writing it can show as late as
  // a later insert, a read or the commit.
  waitingAttributes_.emplace_back(list, row);
  if (waitingAttributes_.size() >= kAttributeBatch) writeWaitingAttributes();
  if (!ok_) return false;
  const auto key = std::make_pair(list, row.codeId);
  auto known = attributesByCode_.find(key);
  // If all attributes are followed, a code without an entry has none yet, and an empty entry is
  // right. Otherwise the code is left out, since an entry with only this row would hide those in
  // the table; attributesOf reads them all when asked.
  if (known == attributesByCode_.end() && allFollowed) known = attributesByCode_.emplace(key, CodeAttributes{}).first;
  if (known != attributesByCode_.end()) {
    known->second.largestId = std::max(known->second.largestId, row.id);
    known->second.names.insert(row.name);
  }
  return true;
}

// Writes the waiting rows in the order they were queued, which becomes their seq order: full
// batches with one INSERT each, the rest singly. If a batch were 10 rows, 23 waiting ones would
// take two batch statements and three single ones.
bool Database::writeWaitingAttributes() {
  stopWalks();
  // Built once and then reused, so the cache finds the same statement for each batch. Eight
  // parameters for each of kAttributeBatch rows have to stay within SQLite's limit for one
  // statement.
  static const std::string batchSql = [] {
    std::string sql = "INSERT INTO attribute (list, code_id, id, name, value_type, text, flags, default_value) VALUES ";
    for (std::size_t i = 0; i < kAttributeBatch; ++i) sql += i ? ",(?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?)";
    return sql;
  }();
  // Name and text are bound without a copy and point into waitingAttributes_, which must not
  // change until the statement's use ends.
  auto bindRow = [](Statement& s, int first, const std::pair<std::int64_t, AttributeRow>& waiting) {
    const AttributeRow& row = waiting.second;
    s.bind(first, waiting.first).bind(first + 1, std::int64_t{row.codeId}).bind(first + 2, std::int64_t{row.id});
    s.bind(first + 3, row.name).bind(first + 4, std::int64_t{row.valueType}).bind(first + 5, row.text);
    s.bind(first + 6, std::int64_t{row.flags}).bind(first + 7, row.defaultValue);
  };
  std::size_t written = 0;
  for (; ok_ && waitingAttributes_.size() - written >= kAttributeBatch; written += kAttributeBatch) {
    Statement s(cache_, db_, batchSql.c_str(), ok_);
    // Row i takes parameters 8*i+1 to 8*i+8: row 0 has 1 to 8, row 2 has 17 to 24.
    for (std::size_t i = 0; i < kAttributeBatch; ++i)
      bindRow(s, static_cast<int>(8 * i + 1), waitingAttributes_[written + i]);
    s.step();
  }
  for (; ok_ && written < waitingAttributes_.size(); ++written) {
    Statement s(cache_, db_,
                "INSERT INTO attribute (list, code_id, id, name, value_type, text, flags, default_value)"
                " VALUES (?,?,?,?,?,?,?,?)",
                ok_);
    bindRow(s, 1, waitingAttributes_[written]);
    s.step();
  }
  // Emptied even after a failure; ok_ is false then, so commit refuses to keep the transaction.
  waitingAttributes_.clear();
  return ok_;
}

// Asks the table each time, unlike maxCodeId. A list without layers gives 0, and so does a failed
// query.
int Database::maxLayerId(std::int64_t list) {
  Statement s(cache_, db_, "SELECT COALESCE(MAX(id), 0) FROM layer WHERE list=?", ok_);
  s.bind(1, list);
  return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

int Database::maxCodeId(std::int64_t list) {
  // Codes are only added, and only through this connection while it writes: the largest id
  // is looked up once and then followed.
  if (const auto known = largestCodeId_.find(list); known != largestCodeId_.end()) return known->second;
  Statement s(cache_, db_, "SELECT COALESCE(MAX(id), 0) FROM code WHERE list=?", ok_);
  s.bind(1, list);
  const int largest = s.step() ? static_cast<int>(s.integer(0)) : 0;
  // The 0 from a failed query is returned but not remembered.
  if (ok_) largestCodeId_[list] = largest;
  return largest;
}

bool Database::attributesAllFollowed() {
  // Attributes are only added, and only through this connection while it writes: when the
  // table holds none at the first look, every attribute it will hold is followed in memory.
  if (!attributesLooked_) {
    // Set before the query, so the table is looked at once per open file; close clears it.
    attributesLooked_ = true;
    Statement s(cache_, db_, "SELECT 1 FROM attribute LIMIT 1", ok_);
    // The step has to run before ok_ is read: a failed step returns false just as an empty table
    // does, and only ok_ shows the difference.
    attributesAllFollowed_ = !s.step() && ok_;
  }
  return attributesAllFollowed_;
}

Database::CodeAttributes& Database::attributesOf(std::int64_t list, int codeId) {
  // The names and largest id of a code are read once and then followed.
  const auto key = std::make_pair(list, codeId);
  if (const auto known = attributesByCode_.find(key); known != attributesByCode_.end()) return known->second;
  CodeAttributes read;
  // If everything is followed in memory, a code without an entry has no attributes, and the query
  // can be skipped.
  if (!attributesAllFollowed()) {
    // insert left these rows out of the map for codes not yet read, so they must be in the table
    // before it is queried.
    if (!waitingAttributes_.empty()) writeWaitingAttributes();
    Statement s(cache_, db_, "SELECT id, name FROM attribute WHERE list=? AND code_id=?", ok_);
    s.bind(1, list).bind(2, std::int64_t{codeId});
    while (s.step()) {
      read.largestId = std::max(read.largestId, static_cast<int>(s.integer(0)));
      read.names.insert(s.blob(1));
    }
  }
  // A failed read marks the connection bad for good: what is kept then no longer matters.
  return attributesByCode_[key] = std::move(read);
}

// Attributes not yet written count as well: insert adds them to the entry of a known code, and for
// any other code attributesOf writes them out before reading.
bool Database::hasAttribute(std::int64_t list, int codeId, const std::string& name) {
  return attributesOf(list, codeId).names.count(name) > 0;
}

int Database::maxAttributeId(std::int64_t list, int codeId) { return attributesOf(list, codeId).largestId; }

// Copies one list with its ids into this database as list 1, which must not exist here yet. seq is
// assigned anew in the same order. Inserting stops only the walks of this object, so those of
// from, another connection, run through in one pass.
bool Database::copyList(Database& from, const ListRow& list) {
  ListRow copy = list;
  copy.list = 1;
  if (!insertList(copy)) return false;
  for (auto row = from.layerAfter(list.list, 0, nullptr); row && ok_; row = from.layerAfter(list.list, row->seq, nullptr))
    insert(1, *row);
  for (auto row = from.codeAfter(list.list, 0, nullptr, nullptr); row && ok_;
       row = from.codeAfter(list.list, row->seq, nullptr, nullptr))
    insert(1, *row);
  {
    // shortcutAfter needs a code id, so the short cuts of the whole list are read with a statement
    // of their own. Here code_id is column 0, and the 0 given as seq is ignored by insert.
    Statement s(from.cache_, from.db_, "SELECT code_id, shortcut FROM shortcut WHERE list=? ORDER BY seq", from.ok_);
    s.bind(1, list.list);
    while (ok_ && s.step()) insert(1, ShortcutRow{0, s.small(0), s.small(1)});
  }
  for (auto row = from.attributeAfter(list.list, 0, nullptr, nullptr); row && ok_;
       row = from.attributeAfter(list.list, row->seq, nullptr, nullptr))
    insert(1, *row);
  // The loops end alike at the last row and at a damaged one, so from.ok_ is what shows that the
  // copy is whole. The last attributes may still be waiting and are written at commit.
  return ok_ && from.ok_;
}

int takeSystemError() { return std::exchange(lastSystemError, 0); }

}  // namespace tarn
