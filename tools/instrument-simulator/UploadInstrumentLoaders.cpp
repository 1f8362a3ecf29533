// The simulated upload instrument: its system loader and its units' loaders (open, erase,
// tokens, close), the switch into and out of the system loader, power and restarts.

#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/loadix107/Requests.h"
#include "tools/instrument-simulator/UploadInstrumentCodes.h"

namespace simulator {

using nlohmann::json;
using namespace upload_codes;
namespace lx = loadix107;

namespace {

// The state key of a unit, and the scenario key the unit needs ("" when always there).
const char* unitKey(std::uint8_t unit) {
  switch (unit) {
    case lx::kSystemUnit: return "system";
    case lx::kEdmUnit: return "edm";
    case lx::kKrexaUnit: return "krexa";
    case lx::kScanraUnit: return "scanra";
  }
  // Null marks a unit number that loader() must refuse.
  return nullptr;
}

const char* fittedKey(std::uint8_t unit) {
  switch (unit) {
    case lx::kEdmUnit: return "edm";
    case lx::kKrexaUnit: return "krex";
    case lx::kScanraUnit: return "scanra";
  }
  // Reached for the system unit, which needs no scenario key; loader() has already turned unknown
  // units away.
  return "";
}

void count(json& s, const char* key) { s[key] = s.value(key, 0) + 1; }

}  // namespace

// Runs one step for the unit named in the first byte. The unit is checked first, then whether the
// scenario has it, and only then is a record made under "loaders", so a refused unit leaves no
// trace in the state.
std::uint16_t UploadInstrument::loader(std::uint8_t type, const std::string& payload) {
  lx::WireReader in(payload);
  std::uint8_t unit = 0;
  if (!in.u8(unit) || unitKey(unit) == nullptr) return kBadArgument;
  const std::string fitted = fittedKey(unit);
  if (!fitted.empty() && !s_.contains(fitted)) return kNotImplemented;
  if (!s_.contains("loaders")) s_["loaders"] = json::object();
  json& l = s_["loaders"][unitKey(unit)];
  // Indexing a missing key creates a null entry, which is filled in on first use. Opening again
  // keeps the record, so tokens and the close count add up over several sessions.
  if (l.is_null()) l = json{{"open", false}, {"erased", false}, {"tokens", json::array()}, {"closed", 0}};
  if (type == lx::kLoaderOpen) {
    std::uint16_t mode = 0;
    if (!in.u16(mode)) return kBadArgument;
    l["open"] = true;
    l["mode"] = mode;
    return kOk;
  }
  // Erase, transfer and close need an open loader; opening has already returned above.
  if (!l["open"].get<bool>()) return kNothingOpen;
  switch (type) {
    case lx::kLoaderErase: l["erased"] = true; return kOk;
    case lx::kLoaderTransfer: {
      std::uint8_t last = 0;
      if (!in.u8(last)) return kBadArgument;
      // A token may come in pieces: "AB" with last 0 waits in "pending", then "CD" with last 1
      // stores "ABCD" as one token.
      std::string token = l.value("pending", std::string()) + std::string(in.rest());
      if (last == 0) {
        l["pending"] = token;
        return kOk;
      }
      l.erase("pending");
      l["tokens"].push_back(token);
      return kOk;
    }
    case lx::kLoaderClose:
      l["open"] = false;
      l["closed"] = l["closed"].get<int>() + 1;
      return kOk;
  }
  return kBadArgument;
}

std::uint16_t UploadInstrument::runLoaders(std::uint8_t type, const std::string& payload, std::string& rest) {
  lx::WireReader in(payload);
  std::uint16_t mode = 0;
  switch (type) {
    case lx::kStartSystemLoader:
      s_["mode"] = "systemLoader";
      count(s_, "systemLoaderStarts");
      return kOk;
    case lx::kLoaderGetSwVersion:
      if (!s_.contains("systemLoaderVersion")) return kNotImplemented;
      putVersion(rest, s_["systemLoaderVersion"]);
      return kOk;
    case lx::kLoaderOpen:
    case lx::kLoaderErase:
    case lx::kLoaderTransfer:
    case lx::kLoaderClose: return loader(type, payload);
    case lx::kStop:
      s_["mode"] = "application";
      count(s_, "stops");
      return kOk;
    case lx::kNullProc: return kOk;
    case lx::kSwitchOff:
    case lx::kSwitchOn:
      // The argument must be there, though its value is not kept.
      if (!in.u16(mode)) return kBadArgument;
      s_["switchedOn"] = type == lx::kSwitchOn;
      // Switching on also leaves the system loader; switching off does not touch the mode.
      if (type == lx::kSwitchOn) s_["mode"] = "application";
      return kOk;
    case lx::kReInitSystem:
      if (!in.u16(mode)) return kBadArgument;
      if (!s_.contains("reinit")) s_["reinit"] = json::array();
      // The modes are kept in the order they came, so the list also shows how many restarts there
      // were.
      s_["reinit"].push_back(mode);
      s_["mode"] = "application";
      // A restart drops a transfer that is still open, without the "cancelled" entry
      // kCancelTransfer makes. Erasing a missing key does nothing.
      s_.erase("transfer");
      return kOk;
  }
  return kNotImplemented;
}

}  // namespace simulator
