// ostrel-cli scripts run against the conversion server's objects: every line through the
// script reader, every statement run by name through IDispatch of a Qrd2Rnx and a
// Rnx2CompactRnx object (ScriptRunner; argument texts converted to the members' kinds), every
// word as a GUID text. Statements that make objects from the registry and the members that
// open or write files by path (Convert, AddSourceFile, SourceFile) are left out: their paths
// would name the machine's files.

#include <sstream>
#include <string>

#include "Tools/Ostrel/CompactRinexObject.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/RawToRinexObject.h"
#include "fuzz/FuzzWorkspace.h"
#include "tools/ostrel-cli/ScriptRunner.h"

namespace {

bool runnable(const ostrelcli::ScriptLine& line) {
  std::string folded;
  for (const char c : line.name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return line.verb != "create" && folded != "convert" && folded != "addsourcefile" && folded != "sourcefile";
}

IDispatch* dispatchOf(IUnknown* inner) {
  IDispatch* object = nullptr;
  inner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object));
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::com::ModuleLock module;
  IDispatch* raw = dispatchOf(ostrel::RawToRinexObject::createOlder(nullptr, module));
  IDispatch* compact = dispatchOf(ostrel::CompactRinexObject::create(nullptr, module));
  {
    std::ostringstream printed;
    ostrelcli::ScriptRunner rawRunner(printed, raw);
    ostrelcli::ScriptRunner compactRunner(printed, compact);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string text; std::getline(lines, text);) {
      std::string error;
      const auto line = ostrelcli::parseScriptLine(text, error);
      if (!line) continue;
      platform::com::guidFromString(line->name);
      for (const auto& argument : line->arguments) platform::com::guidFromString(argument.text);
      if (!runnable(*line)) continue;
      rawRunner.run(*line, error);
      compactRunner.run(*line, error);
    }
  }
  raw->Release();
  compact->Release();
  if (module.count() != 0) __builtin_trap();
  return 0;
}
