// The recent-documents entries of an INI file as the list reads them (at most the maximum
// count, a lone 0xB0 read as a line feed); a list checked against
// the files (none of which exist here) is emptied and reads back empty; a document added
// reads back first and whole.

#include "Nvx/Dll/NvxLastDocuments.h"
#include "fuzz/FuzzWorkspace.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("recent.ini", data, size);
  CNvxLastDocuments list(path, 6);
  const std::vector<CString> documents = list.GetAllDocuments();
  fuzz::require(documents.size() <= 6, "at most the maximum count is read");
  for (const CString& document : documents)
    fuzz::require(document.find('\xB0') == CString::npos || document.size() > 1,
                  "a lone stored line feed reads as a line feed");
  const CString added = "C:\\\xB2\xE2\xC1\xBF\\\xB0\xA1;x.tesk";
  list.AddDocument(added);
  fuzz::require(!list.GetAllDocuments().empty() && list.GetAllDocuments().front() == added,
                "an added document reads back first and whole");
  fuzz::require(list.CheckAllDocuments().empty(), "no stored file exists in the work folder");
  fuzz::require(list.GetAllDocuments().empty(), "a checked list without files reads back empty");
  return 0;
}
