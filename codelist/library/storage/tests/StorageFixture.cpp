/*
 * Builds the file set-up the storage tests run on and reads the results back. The constructor
 * prepares folder, template and storage before a test body runs; newManager and
 * saveCurrentInFolder then drive the model, while projectQuery, dump and readBytes look at what
 * reached the disk without going through a manager.
 */
#include "StorageFixture.h"

#include "codelist/library/storage/CLDBInterface.h"
#include "maker/tarn025/TarnDump.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kdrtest {

StorageTest::StorageTest() : clock_(std::chrono::system_clock::from_time_t(1797249600)) {  // 2026-12-14 12:00 UTC
  std::filesystem::create_directories(folder_.path() + "/代码表");
  std::filesystem::copy_file(KDR_TEMPLATE_FILE, templatePath());
  InstallCodelistDatabaseStorage(orvik::CApplicationInfo{"/suite/Kdr", "Terrak\\Gradia"});
}

std::string StorageTest::projectFile() const {
  return registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project/Project.db";
}

std::string StorageTest::projectQuery(const char* sql) const {
  sqlite3* db = nullptr;
  std::string value;
  // Read-only access keeps a query from creating a missing database; a failed open gives an empty
  // text.
  if (sqlite3_open_v2(projectFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(db, sql, [](void* out, int count, char** values, char**) {
      auto& text = *static_cast<std::string*>(out);
      // Rows (1, NULL) and (2, x) come back as 1|NULL;2|x; and no rows as an empty text.
      for (int i = 0; i < count; ++i) text += std::string(values[i] ? values[i] : "NULL") + (i + 1 < count ? "|" : ";");
      return 0;
    }, &value, nullptr);
  sqlite3_close(db);
  return value;
}

std::unique_ptr<CCLObjectManager> StorageTest::newManager() {
  auto manager = makeManager();
  manager->GetDefVals().ReadTemplate(2000);
  return manager;
}

void StorageTest::saveCurrentInFolder(CCLObjectManager& m) {
  m.UpdateCurrentCodelistDBName(folderText());
  m.SaveCurrentCodelist();
}

std::string StorageTest::dump(const std::string& name) const {
  std::string listing;
  if (!tarn::dumpFile(nativeFile(name), listing)) return "not readable: " + listing;
  return listing;
}

std::string readBytes(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string golden(const std::string& name, const std::string& actual) {
  const std::string expected = readBytes(std::string(TERRAK_TESTDATA_DIR) + "/codelist/" + name);
  // A missing golden file reads as empty, so a non-empty listing then counts as different and is
  // written out.
  if (expected != actual) std::ofstream(std::string(TERRAK_ARTIFACT_DIR) + "/" + name, std::ios::binary) << actual;
  return expected;
}

}  // namespace kdrtest
