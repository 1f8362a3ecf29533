/*
 * Lists the writers of platform/fs, a file copy, a folder copy and an atomic save, and defines the
 * helpers observationFile and copyInto that the other writers' prepare steps use. All three
 * writers share one layout, the observation file in folder/src and an empty place for it in
 * folder/dst.
 */
#include "tests/safe-replacement/Writer.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/Tree.h"

#include <filesystem>

namespace safereplacement {

std::string observationFile() { return std::string(TERRAK_TESTDATA_DIR) + "/gnss/obs/delf0010.21o"; }

std::string copyInto(const std::string& file, const std::string& folder, const std::string& name) {
  // The folder is made if needed, and an old copy is overwritten; without that option copy_file
  // would fail on a second call.
  std::filesystem::create_directories(folder);
  const std::string copy = folder + "/" + name;
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

namespace {

Placement observationIntoDst(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  return {folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
}

Outcome outcomeOf(const platform::fs::Result& result) { return {result.ok, result.error}; }

}  // namespace

std::vector<Writer> platformWriters() {
  return {
      {"platform/fs copyFile", observationIntoDst,
       [](const std::string& folder) {
         return outcomeOf(platform::fs::copyFile(folder + "/src/delf0010.21o", folder + "/dst/delf0010.21o",
                                                 platform::fs::intoFolder(platform::fs::readsNothing())));
       }},
      {"platform/fs copyRecursive", observationIntoDst,
       [](const std::string& folder) {
         // Takes the folders, so the target's name follows from the file's name in src.
         return outcomeOf(platform::fs::copyRecursive(folder + "/src", folder + "/dst"));
       }},
      {"platform/fs atomicSave into a folder", observationIntoDst,
       [](const std::string& folder) {
         std::string bytes;
         // A failed read ends the run with its own error, before anything is saved.
         if (platform::fs::Result read = platform::fs::readFile(folder + "/src/delf0010.21o", bytes); !read)
           return outcomeOf(read);
         // The bytes come from the file in src, so the save is told of it, while copyFile above
         // passes readsNothing.
         return outcomeOf(platform::fs::atomicSave(folder + "/dst/delf0010.21o", bytes,
                                                   platform::fs::intoFolder({folder + "/src/delf0010.21o"})));
       }},
  };
}

}  // namespace safereplacement
