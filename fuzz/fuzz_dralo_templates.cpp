// The format editor's templates, Dralo.tpl, read at start-up as the editor reads them; what
// loaded is then looked up the way the editor's lists and dialogs look it up.

#include "format/engine/FTFormat.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/IniFile.h"
#include "fuzz/FuzzWorkspace.h"

#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerSuiteFolders();
  fuzz::writeInput("suite/Shared/Templates/Dralo/Dralo.tpl", data, size);
  format::CIniFile reader;
  format::CFormatTemplateManager templates(reader);
  if (!templates.Load()) return 0;

  std::vector<std::string> names;
  for (auto* item = templates.GetFirstTemplate(); item; item = templates.GetNextTemplate())
    names.push_back(item->GetName());
  for (const std::string& name : names) {
    format::CFormatTemplate* item = templates.FindTemplate(name);
    fuzz::require(item != nullptr, "a loaded template is found by its name");
    // Lookups move the template's cursor, so the list is taken first.
    std::vector<std::pair<int, int>> blocksAndKinds;
    for (auto* definition = item->GetFirstFormat(); definition; definition = item->GetNextFormat())
      blocksAndKinds.emplace_back(definition->GetBlockType(), definition->GetFormatKind());
    for (const auto& [blockType, kind] : blocksAndKinds)
      fuzz::require(item->FindFormat(blockType, kind) != nullptr, "a loaded format definition is found");
  }
  for (const auto& variable : templates.GetPool())
    fuzz::require(templates.FindPoolVariable(variable->GetCode()) != nullptr, "a pool variable is found by its code");
  return 0;
}
