#pragma once
// The project database's stored records on SQLite: one file, "Project.db", in the folder
// "Database.Project" of the office database's base folder (or a file the owner names),
// with the table
//   stored_records(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, name TEXT NOT NULL,
//                  header BLOB NOT NULL, data BLOB NOT NULL, UNIQUE(kind, name)).
// Names reach SQL only as bound parameters. One thread at a time.

#include "maker/stores/ProjRecords.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace stores {

inline constexpr const char* kProjectFolder = "Database.Project";
inline constexpr const char* kProjectFile = "Project.db";

class ProjRecordStore : public IProjRecordStore {
 public:
  // databaseFile empty: the project file under the office database's base folder, looked up
  // again each time access opens (the office profile may name another folder meanwhile).
  explicit ProjRecordStore(std::string databaseFile = {});
  ~ProjRecordStore() override;
  ProjRecordStore(const ProjRecordStore&) = delete;
  ProjRecordStore& operator=(const ProjRecordStore&) = delete;

  int OpenAccess(int mode, int options) override;
  void CloseAccess() override;
  void ReleaseInterface() override;
  IProjRecordTable* RecordTable(int kind) override;
  IProjRecord* FindRecord(const char* name, int kind) override;
  IProjRecord* CreateRecord(const char* name, int kind) override;

  // The file in use (empty before the first open of the default one), or last used.
  const std::string& databaseFile() const { return file_; }
  sqlite3* connection() const { return db_; }

 private:
  class Record;
  class Table;
  std::string file_;
  bool defaultFile_;
  sqlite3* db_ = nullptr;
  std::map<int, std::unique_ptr<Table>> tables_;
};

}  // namespace stores
