/*
 * Wraps SQLite for job databases. A SqliteFile owns one connection, obtained either by
 * openForReading, which accepts a file only after checkSchema has passed it, or by create, which
 * writes a new file with the schema. Statements are then prepared on that connection, bound,
 * stepped and read column by column. Failures of opening, preparing and stepping are raised as
 * ODM::DbErrorC with the path in the message.
 */
#include "maker/gx/GxSqlite.h"

#include "maker/gx/GxSchema.h"
#include "maker/gx/OdmError.h"
#include "platform/fs/RegularFile.h"

#include <atomic>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gx {
namespace {

// Compared as an exact set: one table more or one fewer makes checkSchema refuse the file.
const std::set<std::string> kTables = {"job", "coord_system", "projection_parameter", "transformation",
                                       "transformation_parameter", "control_point_pair", "point", "setup",
                                       "measurement", "feature"};

// Counts calls of openForReading, failed ones included; create does not add to it.
std::atomic<std::size_t> opensSoFar{0};

}  // namespace

SqliteFile::~SqliteFile() { close(); }

void SqliteFile::close() {
  // The v2 call tolerates statements that are still unfinalized: SQLite then frees the connection
  // with the last of them.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteFile::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before being freed and the copy goes into the
    // exception.
    const std::string reason = message ? message : "unknown error";
    sqlite3_free(message);
    throw ODM::DbErrorC(path_ + ": " + reason);
  }
}

std::size_t databaseOpens() { return opensSoFar.load(); }

void SqliteFile::openForReading(const std::string& path) {
  close();
  ++opensSoFar;
  path_ = path;
  int fd = -1;
  std::uint64_t size = 0;
  // This descriptor serves only to check the file and learn why it is refused; SQLite opens the
  // path itself afterwards.
  const platform::fs::Result regular = platform::fs::openRegularFile(path, fd, size);
  if (!regular) throw ODM::DbErrorC(regular.error);
  ::close(fd);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and that one must be closed
    // too.
    close();
    throw ODM::DbErrorC(path + ": cannot be opened");
  }
  // The file may come from anywhere, so SQL is kept from corrupting it deliberately, and functions
  // not marked innocuous cannot be run from its schema.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // A file that fails the check is not left open, so later statements on this object report it as
  // closed.
  try {
    checkSchema();
  } catch (...) {
    close();
    throw;
  }
}

void SqliteFile::create(const std::string& path) {
  close();
  path_ = path;
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link also counts as existing.
  if (::lstat(path.c_str(), &st) == 0) throw ODM::DbErrorC(path + ": exists already");
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    close();
    throw ODM::DbErrorC(path + ": cannot be created");
  }
  // Both numbers are kept in the database file's header, where checkSchema reads them back.
  exec("PRAGMA application_id = " + std::to_string(kApplicationId) + "; PRAGMA user_version = " +
       std::to_string(kSchemaVersion) + ";");
  exec(kSchema);
}

// The cheap identity checks come first, so a foreign database is named as such before quick_check
// reads through the file.
void SqliteFile::checkSchema() {
  auto single = [this](const char* sql) {
    Statement s(*this, sql);
    if (!s.step()) throw ODM::DbErrorC(path_ + ": no answer to " + sql);
    return s.text(0);
  };
  if (single("PRAGMA application_id") != std::to_string(kApplicationId))
    throw ODM::DbErrorC(path_ + ": not a job database");
  if (single("PRAGMA user_version") != std::to_string(kSchemaVersion))
    throw ODM::DbErrorC(path_ + ": job database of another version");
  // A sound database answers with the single row "ok"; otherwise the first row describes a
  // problem, so one row is enough.
  if (single("PRAGMA quick_check") != "ok") throw ODM::DbErrorC(path_ + ": damaged job database");
  std::set<std::string> tables;
  Statement master(*this, "SELECT type, name FROM sqlite_master");
  while (master.step()) {
    if (master.text(0) != "table" || !kTables.count(master.text(1)))
      throw ODM::DbErrorC(path_ + ": unexpected schema object " + master.text(1));
    tables.insert(master.text(1));
  }
  // Unknown names were refused in the loop, so a difference here can only be a missing table.
  if (tables != kTables) throw ODM::DbErrorC(path_ + ": tables missing");
  Statement jobs(*this, "SELECT count(*) FROM job");
  if (!jobs.step() || jobs.integer(0) != 1) throw ODM::DbErrorC(path_ + ": must hold exactly one job");
}

Statement::Statement(const SqliteFile& file, const char* sql) : file_(file) {
  if (!file.handle() || sqlite3_prepare_v2(file.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
    throw ODM::DbErrorC(file.path() + ": cannot read (" + (file.handle() ? sqlite3_errmsg(file.handle()) : "closed") +
                        ")");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Parameter indexes start at 1, while the column numbers of the readers below start at 0.
Statement& Statement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}
Statement& Statement::bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}
Statement& Statement::bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be passed.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::bindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw ODM::DbErrorC(file_.path() + ": " + sqlite3_errmsg(file_.handle()));
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }
std::string Statement::text(int column) const {
  // The pointer is fetched before the size, as SQLite asks. It is null for NULL and for empty text
  // alike, so both read as an empty string; isNull tells them apart.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}
bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::optional<std::int64_t> Statement::optionalInteger(int column) const {
  // Asked first because SQLite reads a NULL as the integer 0.
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

}  // namespace gx
