/*
 * Gives tests a private environment, a fake resource module and small SQLite helpers. A test
 * builds an Environment, hands a DictionaryModule to makeInfo and passes the resulting info to the
 * database manager. sqliteText and sqliteExec open the file by themselves, so they show or change
 * what is on disk without going through the code under test.
 */
#pragma once
// What the office database tests share: a private Windows folder (the profile's home) and
// run-time folder (the named locks), a scripted prompt, a database library's dictionary.

#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Components/OfficeDatabase/Orvik/DbManagement.h"
#include "maker/rdm/Rdm.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

namespace orvik::test {

// Answers just for type DBD with id 101, the pair makeInfo fills in; the pointer handed out lives
// as long as the module.
class DictionaryModule : public IDbResourceModule {
 public:
  explicit DictionaryModule(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string* FindResource(const char* type, unsigned id) const override {
    return std::string(type) == "DBD" && id == 101 ? &bytes_ : nullptr;
  }
  std::string bytes_;
};

struct RecordingLoader : IInitialDataLoader {
  std::vector<std::pair<std::string, std::string>> loaded;  // part, bytes
  void LoadInitialData(const char* part, const unsigned char* bytes, int count) override {
    loaded.emplace_back(part, std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)));
  }
};

struct Environment {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir runtime;
  // Reads the path of runtime, so that folder must be declared before it.
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  platform::prompt::ScriptedPrompt prompt;
  testsupport::TempDir data;
};

inline CDbManagement::_DBIMPLINFO makeInfo(const IDbResourceModule* module, CStoreDatabase* db, int library,
                                           bool fixed) {
  CDbManagement::_DBIMPLINFO info;
  info.pApplication = module;
  std::snprintf(info.szResourceType, sizeof info.szResourceType, "DBD");
  info.nResourceId = 101;
  info.pDatabase = db;
  info.bFixedLocation = fixed ? 1 : 0;
  info.nLibraryIndex = static_cast<std::uint8_t>(library);
  return info;
}

// Returns the first column of the last row, as each row overwrites value. A failed open, a NULL or
// no row gives an empty text.
inline std::string sqliteText(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(db, sql, [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) = values[0] ? values[0] : "";
      return 0;
    }, &value, nullptr);
  sqlite3_close(db);
  return value;
}

inline bool sqliteExec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  // SQLite normally hands out a handle even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return ok;
}

}  // namespace orvik::test
