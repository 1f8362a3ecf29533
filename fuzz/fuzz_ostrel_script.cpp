// ostrel-cli scripts run against the conversion server's objects: every line through the
// script reader, every statement by name through IDispatch of a Qrd2Rnx and a Rnx2CompactRnx
// object (argument texts converted to the members' kinds), every word as a GUID text. The
// members that open or write files by path (Convert, AddSourceFile, SourceFile) are left
// out: their paths would name the machine's files.

#include <sstream>
#include <string>

#include "Tools/Ostrel/CompactRinexObject.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/RawToRinexObject.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/text/Codepage.h"
#include "tools/ostrel-cli/ScriptLine.h"

namespace {

bool touchesFiles(const std::string& name) {
  std::string folded;
  for (const char c : name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded == "convert" || folded == "addsourcefile" || folded == "sourcefile";
}

void invoke(IDispatch& object, const ostrelcli::ScriptLine& line) {
  const auto name = platform::text::utf8ToUtf16Strict(line.name);
  if (!name || touchesFiles(line.name)) return;
  std::uint16_t flags = DISPATCH_METHOD;
  if (line.verb == "put") flags = DISPATCH_PROPERTYPUT;
  if (line.verb == "get") flags = DISPATCH_PROPERTYGET;
  std::vector<VARIANT> arguments(line.arguments.size());
  for (std::size_t i = 0; i < line.arguments.size(); ++i) {
    const ostrelcli::Argument& a = line.arguments[i];
    VARIANT& v = arguments[line.arguments.size() - 1 - i];
    if (a.kind == ostrelcli::Argument::Kind::Integer) {
      v.vt = VT_I4;
      v.lVal = a.integer;
    } else if (a.kind == ostrelcli::Argument::Kind::Boolean) {
      v.vt = VT_BOOL;
      v.boolVal = a.boolean ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      v.vt = VT_BSTR;
      v.bstrVal = platform::com::allocBstr(platform::text::utf8ToUtf16Strict(a.text).value_or(u"?"));
    }
  }
  const OLECHAR* names[] = {name->c_str()};
  DISPID id = DISPID_UNKNOWN;
  if (SUCCEEDED(object.GetIDsOfNames(IID_NULL, names, 1, 0, &id))) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                          static_cast<std::uint32_t>(arguments.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    std::uint32_t argumentError = 0;
    object.Invoke(id, IID_NULL, 0, flags, &parameters, &result, &argumentError);
    VariantClear(&result);
  }
  for (VARIANT& argument : arguments) VariantClear(&argument);
}

template <class Interface>
Interface* made(IUnknown* inner, const IID& iid) {
  Interface* object = nullptr;
  inner->QueryInterface(iid, reinterpret_cast<void**>(&object));
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::com::ModuleLock module;
  IQrd2Rnx* raw = made<IQrd2Rnx>(ostrel::RawToRinexObject::createOlder(nullptr, module), ostrel::IID_IQrd2Rnx);
  IRnx2CompactRnx* compact =
      made<IRnx2CompactRnx>(ostrel::CompactRinexObject::create(nullptr, module), ostrel::IID_IRnx2CompactRnx);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string text; std::getline(lines, text);) {
    std::string error;
    const auto line = ostrelcli::parseScriptLine(text, error);
    if (!line) continue;
    platform::com::guidFromString(line->name);
    for (const auto& argument : line->arguments) platform::com::guidFromString(argument.text);
    invoke(*raw, *line);
    invoke(*compact, *line);
  }
  raw->Release();
  compact->Release();
  if (module.count() != 0) __builtin_trap();
  return 0;
}
