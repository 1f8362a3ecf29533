/*
 * Helpers that let the server's tests drive its objects as a scripting client would and give them
 * raw files to convert. Values are built as VARIANTs, passed to callByName, which finds the
 * member's number and invokes it, and come back as UTF-8 text. Ownership moves with them:
 * callByName clears the arguments it is given, so a caller must not reuse or clear them
 * afterwards.
 */
#include "Tools/Ostrel/tests/ServerTestFiles.h"

#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace servertest {

std::u16string u16(const std::string& utf8Text) { return platform::text::utf8ToUtf16Strict(utf8Text).value(); }

std::string utf8(std::u16string_view text) { return platform::text::utf16ToUtf8Strict(text).value_or("<no UTF-8>"); }

VARIANT i4(std::int32_t value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT boolean(VARIANT_BOOL value) {
  VARIANT v;
  v.vt = VT_BOOL;
  v.boolVal = value;
  return v;
}

VARIANT text(const std::string& utf8Text) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = platform::com::allocBstr(u16(utf8Text));
  return v;
}

DispatchOutcome callByName(IDispatch& object, const std::string& name, std::uint16_t flags,
                           std::vector<VARIANT> arguments) {
  DispatchOutcome outcome;
  const std::u16string wide = u16(name);
  const OLECHAR* names[] = {wide.c_str()};
  DISPID id = 0;
  // An unknown name ends the call here with its own error; the arguments are still cleared below.
  outcome.result = object.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (SUCCEEDED(outcome.result)) {
    // IDispatch takes arguments last first, so a, b, c is passed as c, b, a. Only the original
    // vector is cleared later, as both hold the same strings.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    // A property put must name its value argument DISPID_PROPERTYPUT; other calls pass no named
    // arguments.
    DISPPARAMS parameters{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                          static_cast<std::uint32_t>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    outcome.result = object.Invoke(id, IID_NULL, 0, flags, &parameters, &result, nullptr);
    if (result.vt == VT_BSTR) outcome.value = utf8(platform::com::bstrView(result.bstrVal));
    VariantClear(&result);
  }
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return outcome;
}

void writeRawFile(const std::string& path, qrdgen::Generation generation, int epochs) {
  qrdgen::Options options;
  options.generation = generation;
  options.navigationFile = std::string(TERRAK_TESTDATA_DIR) + "/gnss/nav/cbw10010.21n";
  // Within the age RTKLIB allows the first ephemeris of each satellite.
  options.startWeek = 2138;
  // Milliseconds into the week: 5 days are 432,000,000 and 5.5 hours are 19,800,000.
  options.startMs = 451800000;
  qrdgen::TrackPlan track;
  track.epochs = epochs;
  options.tracks = {track};
  const qrdgen::Output raw = qrdgen::generate(options);
  ASSERT_EQ(raw.error, "");
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(raw.bytes.data()), static_cast<std::streamsize>(raw.bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace servertest
