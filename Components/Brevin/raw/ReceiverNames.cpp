// The receiver model names behind the raw system records' receiver type codes. The names are
// ours; empty entries give the maker prefix alone.

#include "Components/Brevin/raw/QrdScan.h"

#include <array>

namespace {

constexpr std::array<const char*, 39> kReceiverNames = {
    "UNKNOWN", "QRX110", "QRX120", "QRX130", "QRX140", "QRX150", "QRX160", "QRX170",
    "QRX180", "QRX190", "QRX200", "QRX210", "QRX220", "QRX230", "QRX240", "QRX250",
    "QRX260", "QRX270", "QRX280", "QRX290", "QRX300", "", "QRX320", "QRX330",
    "", "QRX350", "QRX360", "QRX370", "QRX380", "QRX390", "QRX400", "QRX410",
    "QRX420", "QRX430", "QRX440", "QRX450", "QRX460", "", "QRX480"};

}  // namespace

int GetReceiverNameByType(long type, CString& name) {
  if (type < 0 || type >= static_cast<long>(kReceiverNames.size())) return 0;
  name.clear();
  if (type != 0) name = "CORVEX ";
  name += kReceiverNames[static_cast<std::size_t>(type)];
  return 1;
}
