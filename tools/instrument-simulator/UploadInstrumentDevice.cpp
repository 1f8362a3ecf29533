// The simulated upload instrument: line settings, versions, device and units, power, memory.

#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/loadix107/Requests.h"
#include "tools/instrument-simulator/UploadInstrumentCodes.h"

#include <cmath>

namespace simulator {

using nlohmann::json;
using namespace upload_codes;
namespace lx = loadix107;

// Picks which of the two memory lists counts: "info" when flashKind is 1 and ramKind is 4, "flash"
// for any other pair. In both lists index 0 is the free total and index 2 the largest free block;
// the used total is at index 3 of "info" but index 1 of "flash".
std::uint32_t UploadInstrument::largestFreeBlock() const {
  const json& m = s_["memory"];
  const bool ram = m["flashKind"] == 1 && m["ramKind"] == 4;
  return ram ? m["info"][2].get<std::uint32_t>() : m["flash"][2].get<std::uint32_t>();
}

// Charges both lists, whichever one largestFreeBlock() reads. Taking 700 from an "info" with 1000
// free, a largest block of 600 and 200 used leaves 300, 0 and 900.
void UploadInstrument::useMemory(std::uint32_t bytes) {
  json& m = s_["memory"];
  const auto take = [bytes](json& value) {
    const std::uint32_t v = value.get<std::uint32_t>();
    // The values are unsigned, so a plain subtraction would wrap to a huge free size; it stops at
    // 0 instead.
    value = v > bytes ? v - bytes : 0;
  };
  take(m["info"][0]);
  take(m["info"][2]);
  m["info"][3] = m["info"][3].get<std::uint32_t>() + bytes;
  take(m["flash"][0]);
  take(m["flash"][2]);
  m["flash"][1] = m["flash"][1].get<std::uint32_t>() + bytes;
}

// Arguments are read before the state changes, so a kBadArgument leaves s_ as it was. A part the
// scenario does not describe answers kNotImplemented, which is how an instrument without that part
// is simulated.
std::uint16_t UploadInstrument::runDevice(std::uint8_t type, const std::string& payload, std::string& rest) {
  lx::WireReader in(payload);
  std::uint16_t value = 0;
  switch (type) {
    case lx::kGetBaudRate:
      lx::putU8(rest, s_["baudCode"].get<std::uint8_t>());
      return kOk;
    case lx::kSetBaudRate: {
      std::uint8_t code = 0;
      // Exactly one byte with a code from 0 to 4 is accepted; a longer payload is refused as well.
      if (payload.size() != 1 || !in.u8(code) || code > 4) return kBadArgument;
      s_["baudCode"] = code;
      return kOk;
    }
    case lx::kGetSwVersion:
      putVersion(rest, s_["version"]);
      return kOk;
    case lx::kLocalMode:
      s_["localMode"] = true;
      return kOk;
    case lx::kSetComFormat:
      if (!in.u16(value)) return kBadArgument;
      s_["comFormat"] = value;
      return kOk;
    case lx::kGetMemoryResources:
      lkr106::putU16(rest, s_["memory"]["flashKind"].get<std::uint16_t>());
      lkr106::putU16(rest, s_["memory"]["ramKind"].get<std::uint16_t>());
      return kOk;
    case lx::kGetMemInfo:
      for (const json& w : s_["memory"]["info"]) lkr106::putU32(rest, w.get<std::uint32_t>());
      return kOk;
    case lx::kFlashStatus:
      for (const json& w : s_["memory"]["flash"]) lkr106::putU32(rest, w.get<std::uint32_t>());
      return kOk;
    case lx::kReorganizeMemory: {
      json& m = s_["memory"];
      // Joins the free memory into one block: the largest block becomes the free total, while the
      // totals stay. With 1000 free and a largest block of 600, an object of 700 bytes fits only
      // after this.
      m["info"][2] = m["info"][0];
      m["flash"][2] = m["flash"][0];
      s_["reorganized"] = s_.value("reorganized", 0) + 1;
      return kOk;
    }
    case lx::kGetInstrumentNo:
      if (!s_.contains("instrumentNo")) return kNotImplemented;
      lkr106::putU32(rest, s_["instrumentNo"].get<std::uint32_t>());
      return kOk;
    case lx::kGetUserInstrumentName:
    case lx::kGetSwCreationDate: {
      const char* key = type == lx::kGetUserInstrumentName ? "userName" : "creationDate";
      if (!s_.contains(key)) return kNotImplemented;
      // The text is the whole reply, without a length in front.
      rest = s_[key].get<std::string>();
      return kOk;
    }
    case lx::kGetDeviceConfig:
      if (!s_.contains("device")) return kNotImplemented;
      lkr106::putU16(rest, s_["device"].value("class", std::uint16_t{0}));
      lkr106::putU32(rest, s_["device"].value("type", std::uint32_t{0}));
      return kOk;
    case lx::kCheckPower:
      if (!s_.contains("power")) return kNotImplemented;
      lkr106::putU16(rest, s_["power"].value("capacity", std::uint16_t{0}));
      lkr106::putU16(rest, s_["power"].value("path", std::uint16_t{0}));
      lkr106::putU16(rest, s_["power"].value("second", std::uint16_t{0}));
      return kOk;
    case lx::kGetVBat:
      if (!s_.contains("power") || !s_["power"].contains("volts")) return kNotImplemented;
      // Volts go out as whole millivolts. Rounding matters because a cast alone cuts off the
      // fraction: 7.2346 V is 7234.6 and is sent as 7235, not 7234.
      lkr106::putU32(rest, static_cast<std::uint32_t>(std::lround(s_["power"]["volts"].get<double>() * 1000.0)));
      return kOk;
    case lx::kEdmGetDevice: {
      if (!s_.contains("edm")) return kNotImplemented;
      const json& edm = s_["edm"];
      lkr106::putU16(rest, edm.value("class", std::uint16_t{0}));
      // The three flags share one byte, one bit each; a flag the scenario leaves out counts as
      // off.
      lx::putU8(rest, static_cast<std::uint8_t>((edm.value("guideLight", false) ? lx::kGuideLightBit : 0) |
                                               (edm.value("distanceLaser", false) ? lx::kDistanceLaserBit : 0) |
                                               (edm.value("laserPointer", false) ? lx::kLaserPointerBit : 0)));
      return kOk;
    }
    case lx::kEdmGetSwVersion:
      if (!s_.contains("edm")) return kNotImplemented;
      // Checked before the version is written, so this status comes with an empty reply.
      if (s_["edm"].value("aborted", false)) return kEdmNotFullyLoaded;
      // A missing version becomes an empty list, for which putVersion() writes three zeros, so the
      // reply keeps its length.
      putVersion(rest, s_["edm"].value("version", json::array()));
      return kOk;
    case lx::kGetGearVersion:
      if (!s_.contains("gear")) return kNotImplemented;
      lkr106::putU16(rest, s_["gear"].get<std::uint16_t>());
      return kOk;
    case lx::kSetKrexStatus:
      if (!in.u16(value)) return kBadArgument;
      s_["krexStatus"] = value;
      return kOk;
    case lx::kKrexaGetSwVersion:
    case lx::kScanraGetVersion: {
      // The scenario key here is "krex"; the loader state of the same unit is kept under "krexa".
      const char* key = type == lx::kKrexaGetSwVersion ? "krex" : "scanra";
      if (!s_.contains(key)) return kNotImplemented;
      putVersion(rest, s_[key].value("version", json::array()));
      return kOk;
    }
  }
  return kNotImplemented;
}

}  // namespace simulator
