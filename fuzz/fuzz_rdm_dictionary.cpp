// Kit dictionary files (".dbd"): the strict reader (names written back read back the same)
// and a database opened from the file, with its error handler recording instead of throwing.

#include <string>
#include <vector>

#include "fuzz/FuzzWorkspace.h"
#include "maker/rdm/Rdm.h"

namespace {

void ignoreError(ROMErrInfo_S*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  std::string why;
  if (rdm::readDictionary(bytes, names, why)) {
    std::vector<std::string> again;
    fuzz::require(rdm::readDictionary(rdm::makeDictionary(names), again, why) && again == names,
                  "a dictionary's file names write and read back");
  }
  const std::string path = fuzz::writeInput("db/Input.dbd", data, size);
  StoreTask task("o");
  task.MakeCurrent();
  task.set_dberr(ignoreError, nullptr);
  StoreDb db;
  db.SetName(path.substr(0, path.size() - 4).c_str());
  if (db.Open()) db.Close();
  return 0;
}
