#pragma once
// What the server's tests share: strings in and out of BSTRs and VARIANTs, calls through
// IDispatch by name, and generated raw files of a station.

#include "platform/com/Dispatch.h"
#include "tools/qrdgen/Generator.h"
#include "tools/testsupport/TestSupport.h"

#include <string>
#include <vector>

namespace servertest {

// The station every generated track occupies (WGS 84, metres).
inline constexpr double kStation[3] = {3907225.9699, 300273.2879, 5015485.8680};

std::u16string u16(const std::string& utf8);
std::string utf8(std::u16string_view text);

VARIANT i4(std::int32_t value);
VARIANT boolean(VARIANT_BOOL value);
VARIANT text(const std::string& utf8);

// A call by name: arguments in their natural order; the result's text (BSTR) when it has one.
struct DispatchOutcome {
  HRESULT result = E_FAIL;
  std::string value;
};
DispatchOutcome callByName(IDispatch& object, const std::string& name, std::uint16_t flags,
                           std::vector<VARIANT> arguments);

// A raw file of one track of epochs at 1 s on the station from GPS week 2138, 05:30 on its
// day 5, written to path.
void writeRawFile(const std::string& path, qrdgen::Generation generation, int epochs);

std::string readFile(const std::string& path);

}  // namespace servertest
