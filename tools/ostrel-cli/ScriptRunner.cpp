/*
 * Executes parsed script statements against the single IDispatch object held in object_. run
 * checks a statement and turns its verb into an Invoke flag; create replaces the held object,
 * while call, put and get go on to invoke, which looks the name up, passes the arguments and frees
 * them again. A statement that reaches the component layer ends in report, which prints its
 * HRESULT. One that is malformed prints nothing, fills error and yields Invalid, so the caller can
 * tell a bad script from a failing component.
 */
#include "tools/ostrel-cli/ScriptRunner.h"

#include "platform/com/Activation.h"
#include "platform/text/Codepage.h"

#include <cstdio>
#include <utility>

namespace ostrelcli {
// Every slot starts zeroed, which is VT_EMPTY, so after a false return the caller can still run
// VariantClear over the whole vector, whichever slots were filled before the bad text.
bool argumentVariants(const std::vector<Argument>& arguments, std::vector<VARIANT>& variants) {
  variants.assign(arguments.size(), VARIANT{});
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument& argument = arguments[i];
    // Fills from the back: with three arguments, i = 0 lands in slot 2 and i = 2 in slot 0.
    VARIANT& v = variants[arguments.size() - 1 - i];
    if (argument.kind == Argument::Kind::Integer) {
      v.vt = VT_I4;
      v.lVal = argument.integer;
    } else if (argument.kind == Argument::Kind::Boolean) {
      v.vt = VT_BOOL;
      // VARIANT_TRUE is -1, not 1, so the bool can't be stored directly.
      v.boolVal = argument.boolean ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      const auto wide = platform::text::utf8ToUtf16Strict(argument.text);
      if (!wide) return false;
      v.vt = VT_BSTR;
      // The VARIANT owns this BSTR from here on; the caller's VariantClear frees it.
      v.bstrVal = platform::com::allocBstr(*wide);
    }
  }
  return true;
}

std::string resultName(HRESULT result) {
  static const std::pair<HRESULT, const char*> kNames[] = {
      {S_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_POINTER, "E_POINTER"},
      {E_FAIL, "E_FAIL"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_ACCESSDENIED, "E_ACCESSDENIED"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
      {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
      {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
      {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
      {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
      {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
      {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
      {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
      {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
      {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
      {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
      {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
      {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
      {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
      {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
      {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
  };
  // Linear search by exact code; an unlisted code gives "", and callers then print the hexadecimal
  // form alone.
  for (const auto& [code, name] : kNames)
    if (code == result) return name;
  return "";
}

ScriptRunner::ScriptRunner(std::ostream& out, IDispatch* object) : out_(out), object_(object) {
  // Pairs with the Release in the destructor or in create, so the caller's own reference is left
  // alone.
  if (object_ != nullptr) object_->AddRef();
}

ScriptRunner::~ScriptRunner() {
  if (object_ != nullptr) object_->Release();
}

ScriptRunner::Outcome ScriptRunner::run(const ScriptLine& line, std::string& error) {
  // Blank and comment lines succeed before any other check, even with no object.
  if (line.verb.empty()) return Outcome::Succeeded;
  if (line.name.empty()) {
    error = "\"" + line.verb + "\" needs a name";
    return Outcome::Invalid;
  }
  if (line.verb == "create") {
    // The first word after the verb is parsed into name, so the ProgID is there and anything in
    // arguments is surplus.
    if (!line.arguments.empty()) {
      error = "create takes one ProgID";
      return Outcome::Invalid;
    }
    return create(line.name);
  }
  std::uint16_t flags = 0;
  if (line.verb == "call") flags = DISPATCH_METHOD;
  else if (line.verb == "put") flags = DISPATCH_PROPERTYPUT;
  else if (line.verb == "get") flags = DISPATCH_PROPERTYGET;
  else {
    error = "unknown statement \"" + line.verb + "\" (create, call, put or get)";
    return Outcome::Invalid;
  }
  // Checked after create has been handled, as that is the one verb that needs no object; invoke
  // relies on this check and dereferences object_ directly.
  if (object_ == nullptr) {
    error = "no object: create one first";
    return Outcome::Invalid;
  }
  return invoke(line, flags, error);
}

ScriptRunner::Outcome ScriptRunner::create(const std::string& progId) {
  // The old object goes before the new ProgID is looked up. If that lookup fails there is no
  // current object, and a following call is Invalid instead of reaching the previous one.
  if (object_ != nullptr) object_->Release();
  object_ = nullptr;
  CLSID clsid{};
  HRESULT result = platform::com::clsidFromProgId(progId, &clsid);
  if (SUCCEEDED(result))
    result = platform::com::createInstance(clsid, nullptr, IID_IDispatch, reinterpret_cast<void**>(&object_));
  report(ScriptLine{"create", progId, {}}, result);
  return SUCCEEDED(result) ? Outcome::Succeeded : Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::invoke(const ScriptLine& line, std::uint16_t flags, std::string& error) {
  const auto wideName = platform::text::utf8ToUtf16Strict(line.name);
  std::vector<VARIANT> arguments;
  const bool converted = wideName && argumentVariants(line.arguments, arguments);
  if (!converted) {
    // A failure part way leaves BSTRs in some slots. When the name itself was bad, the vector is
    // still empty and the loop does nothing.
    for (VARIANT& argument : arguments) VariantClear(&argument);
    error = "a name or argument is no UTF-8";
    return Outcome::Invalid;
  }
  const OLECHAR* names[] = {wideName->c_str()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  VARIANT value;
  if (SUCCEEDED(result)) {
    // IDispatch wants the new value of a property put as a named argument with the id
    // DISPID_PROPERTYPUT. Named arguments come first in the array, and as the order is reversed,
    // slot 0 holds the last word of the statement: in "put X 1 5" the 5 is the value and the 1 an
    // index.
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS parameters{arguments.data(), put ? &named : nullptr, static_cast<std::uint32_t>(arguments.size()),
                          put ? 1u : 0u};
    result = object_->Invoke(id, IID_NULL, 0, flags, &parameters, &value, nullptr);
  }
  // Runs whether or not the name was found, because the arguments were converted before the
  // lookup.
  for (VARIANT& argument : arguments) VariantClear(&argument);
  if (flags == DISPATCH_PROPERTYGET && SUCCEEDED(result)) {
    VARIANT text;
    // Converted to text just for printing: a value that has no text form shows as "?", while the
    // outcome still follows result.
    const HRESULT changed = VariantChangeType(&text, &value, VT_BSTR);
    const std::string shown =
        SUCCEEDED(changed) ? platform::text::utf16ToUtf8Strict(platform::com::bstrView(text.bstrVal)).value_or("?")
                           : "?";
    VariantClear(&text);
    report(line, result, &shown);
  } else {
    report(line, result);
  }
  VariantClear(&value);
  return SUCCEEDED(result) ? Outcome::Succeeded : Outcome::Failed;
}

void ScriptRunner::report(const ScriptLine& line, HRESULT result, const std::string* value) {
  char code[16];
  // The cast makes a negative HRESULT print as its bit pattern, such as 0x80004005; that is ten
  // characters and the terminator, within the 16 of code.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  out_ << line.verb << ' ' << line.name << " -> " << code;
  const std::string name = resultName(result);
  if (!name.empty()) out_ << ' ' << name;
  if (value != nullptr) out_ << " = " << *value;
  out_ << '\n';
}

}  // namespace ostrelcli
