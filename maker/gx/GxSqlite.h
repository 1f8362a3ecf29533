#pragma once
// The SQLite plumbing of the job database: one read-only or writable connection and a
// prepared statement that reads its columns by index. Failures raise ODM::DbErrorC.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace gx {

inline constexpr std::int32_t kApplicationId = 0x4A445131;  // "JDQ1"
inline constexpr int kSchemaVersion = 1;

// How many job database files this process has opened for reading so far, for tests that
// count what an operation costs per job.
std::size_t databaseOpens();

class SqliteFile {
 public:
  SqliteFile() = default;
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Opens an existing job database for reading: a regular file, ours (application id,
  // version, tables), whole. Raises DbErrorC naming the file otherwise.
  void openForReading(const std::string& path);
  // Makes a new job database with the schema (the file must not exist).
  void create(const std::string& path);
  void exec(const std::string& sql);
  void close();
  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }

 private:
  void checkSchema();
  sqlite3* db_ = nullptr;
  std::string path_;
};

class Statement {
 public:
  Statement(const SqliteFile& file, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, const std::string& text);
  Statement& bindNull(int index);
  // True while a row is there; raises on an error.
  bool step();
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;

 private:
  const SqliteFile& file_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace gx
