// The code-list template, KDR.tpl, read as the code-list library reads it: the header, the
// built-in default template, every template the id table names, and the lists and limits
// the dialogs and the object manager then ask for.

#include "codelist/library/model/CLException.h"
#include "codelist/library/model/KDRDefaultValues.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/profile/PrivateProfile.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerSuiteFolders();
  const std::string path = fuzz::writeInput("suite/Shared/Templates/Codelist/KDR.tpl", data, size);
  CKDRDefaultValues values;
  try {
    values.SelectTemplate();
  } catch (const CCLTemplateException& error) {
    fuzz::require(!error.GetText().empty(), "a template error has a message");
  }
  for (const auto& [idText, name] : platform::profile::sectionEntries(path, CKDRDefaultValues::TEMPLATE_ID_SECTION)) {
    const long id = std::strtol(idText.c_str(), nullptr, 10);
    if (id < 0 || id > 0xFFFF) continue;
    try {
      values.ReadTemplate(static_cast<std::uint16_t>(id));
    } catch (const CCLTemplateException&) {
      continue;
    }
    fuzz::require(values.m_CodelistNameLength.GetValue() >= 0 && values.m_CodelistNameLength.GetValue() <= 8,
                  "a limit stays within its built-in value");
    std::vector<std::string> texts;
    values.m_AttrType.GetAllowedTexts(texts);
    values.m_CodeObjectType.GetAllowedTexts(texts);
    std::vector<std::string> names;
    fuzz::require(values.m_AttrDefNameList.GetList(names) <= values.m_AttrMaxCount.GetValue(),
                  "an accepted template never names more default attributes than it allows");
  }
  return 0;
}
