/*
 * Runs the office database's TransferDB as two writers, a copy and a move of one small database.
 * siteDatabase lays out the files in folder/src, and transferDatabase then describes the same
 * database to the manager and transfers it to folder/dst. The file names, the library number and
 * the resource's type and id have to agree between the two functions and Dictionary.
 */
#include "tests/safe-replacement/Writer.h"

#include "Components/OfficeDatabase/Orvik/DbManagement.h"
#include "maker/rdm/Rdm.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace safereplacement {
namespace {

// Answers a single lookup, type DBD with id 101, and gives null for others. The pointer returned
// refers to the object's own bytes, so the object has to outlive its users.
class Dictionary : public orvik::IDbResourceModule {
 public:
  const std::string* FindResource(const char* type, unsigned id) const override {
    return std::string(type) == "DBD" && id == 101 ? &bytes_ : nullptr;
  }

 private:
  std::string bytes_ = rdm::makeDictionary({"X.d01", "X.k01"});
};

// The database Site (library 3, named, not fixed) copied (copy 1) or moved (copy 0) from
// folder/src to folder/dst.
Outcome transferDatabase(int copy, const std::string& folder) {
  // Static, so the dictionary is built once and outlives each info that points to it.
  static const Dictionary dictionary;
  // Stands in place before the transfer so that messages are recorded; the last one shown becomes
  // the reason.
  platform::prompt::ScriptedPrompt prompt;
  orvik::CStoreDatabase database;
  orvik::CDbManagement manager;
  orvik::CDbManagement::_DBIMPLINFO info;
  info.pApplication = &dictionary;
  std::snprintf(info.szResourceType, sizeof info.szResourceType, "DBD");
  info.nResourceId = 101;
  info.pDatabase = &database;
  info.nLibraryIndex = 3;
  const bool copied =
      manager.TransferDB(copy, info, (folder + "/src").c_str(), (folder + "/dst").c_str(), "Site", "Site") != 0;
  const auto shown = prompt.shown();
  return {copied, shown.empty() ? std::string() : shown.back().text};
}

Placement siteDatabase(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  // The endings .d01 and .k01 are those of the dictionary's X.d01 and X.k01, and the 3 in
  // Site3.dbd is the library index. Only the data file is tracked as target and source.
  const std::string data = copyInto(observationFile(), folder + "/src", "Site.d01");
  std::ofstream(folder + "/src/Site3.dbd", std::ios::binary) << "dictionary";
  std::ofstream(folder + "/src/Site.k01", std::ios::binary) << "keys";
  return Placement{folder + "/dst/Site.d01", data};
}

// The database's data file at target holds the observation file's bytes.
bool holdsTheData(const std::string& target) {
  // Empty data is refused, so two empty files do not count as a match.
  const std::string placed = bytesOf(target);
  return !placed.empty() && placed == bytesOf(observationFile());
}

}  // namespace

std::vector<Writer> officeDatabaseWriters() {
  Writer copy{"Orvik TransferDB (copy)", siteDatabase,
              [](const std::string& folder) { return transferDatabase(1, folder); }};
  copy.whole = holdsTheData;
  Writer move{"Orvik TransferDB (move)", siteDatabase,
              [](const std::string& folder) { return transferDatabase(0, folder); }};
  move.movesItsSource = true;
  move.whole = holdsTheData;
  return {std::move(copy), std::move(move)};
}

}  // namespace safereplacement
