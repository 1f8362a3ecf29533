// A code-list file the user picks: opened through the object manager and the code-list
// database storage (header, layers, codes without a layer, short cuts, attributes, the
// name cut and checked), then saved again into a folder of its own.

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/storage/CLDBInterface.h"
#include "fuzz/FuzzWorkspace.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string& work = fuzz::workFolder();
  fuzz::registerSuiteFolders();
  const std::string templates = work + "/suite/Shared/Templates/Codelist";
  std::filesystem::create_directories(templates);
  std::filesystem::create_directories(work + "/runtime");
  std::filesystem::create_directories(work + "/saved");
  std::error_code error;
  std::filesystem::copy_file(KDR_TEMPLATE_FILE, templates + "/KDR.tpl", std::filesystem::copy_options::overwrite_existing,
                             error);
  setenv("XDG_RUNTIME_DIR", (work + "/runtime").c_str(), 1);
  InstallCodelistDatabaseStorage(orvik::CApplicationInfo{work + "/suite/Kdr", "Terrak\\Gradia"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare();
  const std::string path = fuzz::writeInput("lists/input.crf", data, size);
  auto manager = std::make_unique<CCLObjectManager>();
  manager->GetDefVals().ReadTemplate(2000);
  if (!manager->LoadSelectedCodelist(path) || manager->GetCountOfCodelist() != 1) return 0;
  try {
    manager->SetCurrentCodelist(manager->GetCodelist(0));
    manager->UpdateCurrentCodelistDBName(fuzz::workFolder() + "/saved");
    manager->UpdateCurrentCodelistAuthor("fuzz");
    manager->SaveCurrentCodelist();
  } catch (const CCLObjectException&) {
  }
  return 0;
}
