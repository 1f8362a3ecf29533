// The format editor's profile, Dralo.ini, read at start-up as the editor reads it.

#include "format/engine/DraloProfile.h"
#include "format/engine/IniFile.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerSuiteFolders();
  fuzz::writeInput("suite/Global/Dralo.ini", data, size);
  format::CIniFile reader;
  format::CDraloProfile profile(reader);
  if (!profile.Load()) return 0;
  for (const auto& type : profile.GetUnitTypes()) {
    const std::string selected = profile.GetSelectedUnitValue(type->GetName());
    profile.GetUnitIndex(type->GetName(), selected);
  }
  return 0;
}
