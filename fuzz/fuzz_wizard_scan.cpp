// The install wizard's directory scan of a folder holding one outside file, for every page
// and family, and the files each listed component resolves to. Every listed component is
// valid, of a kind its page keeps, and resolves to files named in one folder.

#include "fuzz/FuzzWorkspace.h"
#include "software-upload/application/wizard/WizardFiles.h"
#include "software-upload/application/wizard/WizardScan.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("wizard/input.bin", data, size);
  const std::string folder = path.substr(0, path.rfind('/'));
  const int pages[] = {0, 1, 3, 5, 6, 10, 14};
  for (int family : {0, 1, 4}) {
    for (int page : pages) {
      const bool applications = page == fenlo::wizard::kApplicationsPage;
      fenlo::wizard::ComponentList list;
      fenlo::wizard::ScanDirectory(page, folder, list, "", applications, family);
      fuzz::require(list.size() <= 1, "one file gives at most one component");
      for (const upload::CUploadComponent& component : list) {
        fuzz::require(component.valid, "only valid components are listed");
        fuzz::require(fenlo::wizard::PageKeepsKind(page, applications, component.kind), "the page keeps the kind");
        std::vector<std::string> names;
        fenlo::wizard::CollectUploadFiles(component, "ARABIC (indian numbers)", list, folder, names);
        fuzz::require(!names.empty() && names.front() == "input.bin", "the component loads its own file first");
        for (const std::string& name : names) {
          fuzz::require(name.find('/') == std::string::npos, "a file list names no other folder");
        }
      }
    }
  }
  return 0;
}
