// The upload library's calls about the instrument itself: line format, power, names and
// numbers, its units (distance meter, gear, target recognition and search), memory and
// restart.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Call.h"
#include "maker/loadix107/Requests.h"
#include "maker/loadix107/Wire.h"
#include "maker/lkr106/Statuses.h"
#include "platform/prompt/Prompt.h"

#include <string>

namespace loadix107 {

using namespace detail;

namespace {

// Takes the whole reply body as the text, so a reply type used here must carry nothing else. The
// width has to be the size of the caller's array, because out is only a pointer; on a failed call
// out is left untouched.
short textReply(std::uint8_t type, char* out, std::size_t width) {
  std::string rest;
  if (const short rc = ask(type, {}, rest); rc != RC_OK) return rc;
  copyText(out, width, rest);
  return RC_OK;
}

// Fills an array with 32-bit numbers from the reply. N is deduced from the array, so the size
// declared for the record's field also fixes the reply length that is accepted.
template <std::size_t N>
short words(std::uint8_t type, std::uint32_t (&out)[N]) {
  std::string rest;
  if (const short rc = ask(type, {}, rest); rc != RC_OK) return rc;
  // The exact length is checked before anything is written: an array of 5 words accepts 20 bytes
  // and refuses 19 or 24. This is why the results of the reads in the loop can be ignored.
  if (rest.size() != 4 * N) return wrongAnswer();
  WireReader in(rest);
  for (std::size_t i = 0; i < N; ++i) in.u32(out[i]);
  return RC_OK;
}

}  // namespace

short COM_SetComFormat(short format) { return tell(kSetComFormat, number16(format)); }
short COM_SwitchOffOstra(short stopMode) { return tell(kSwitchOff, number16(stopMode)); }
short COM_SwitchOnOstra(short startMode) { return tell(kSwitchOn, number16(startMode)); }
short VB_COM_STOP() { return tell(kStop); }
short COM_NullProc() { return tell(kNullProc); }

// Does nothing for RC_OK, so a caller may pass on each return code without testing it first. A
// null operation is tolerated and gives a message that starts with the colon.
void COM_ChkError(short code, const char* operation) {
  if (code == RC_OK) return;
  platform::prompt::Message m;
  m.text = (operation != nullptr ? std::string(operation) : std::string()) + ": " + lkr106::statusText(code);
  m.caption = "Loadix107";
  m.icon = platform::prompt::Icon::Error;
  // The step through unsigned short prevents sign extension: a code of -1 becomes 65535, not a
  // 32-bit value with all bits set.
  m.stringId = static_cast<unsigned>(static_cast<unsigned short>(code));
  platform::prompt::show(m);
}

short CSV_GetInstrumentNo(std::int32_t& number) {
  std::string rest;
  if (const short rc = ask(kGetInstrumentNo, {}, rest); rc != RC_OK) return rc;
  std::uint32_t value = 0;
  // The number is read unsigned and its bits are then taken as signed. A reply that is not exactly
  // four bytes is refused before number is changed.
  if (rest.size() != 4 || !WireReader(rest).u32(value)) return wrongAnswer();
  number = static_cast<std::int32_t>(value);
  return RC_OK;
}

// The widths repeat the array sizes of the signatures by hand, since an array parameter is really
// a pointer and sizeof would give the pointer's size. Change both together.
short CSV_GetUserInstrumentName(char name[20]) { return textReply(kGetUserInstrumentName, name, 20); }
short CSV_GetSWCreationDate(char date[32]) { return textReply(kGetSwCreationDate, date, 32); }

short CSV_GetDeviceConfig(CSV_DEVICE& device) {
  std::string rest;
  if (const short rc = ask(kGetDeviceConfig, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t deviceClass = 0;
  std::uint32_t type = 0;
  // Class (2 bytes) comes before type (4 bytes) in the reply. Bytes after these are ignored, and
  // device is written only once both reads have succeeded.
  if (!in.u16(deviceClass) || !in.u32(type)) return wrongAnswer();
  device.deviceClass = static_cast<short>(deviceClass);
  device.deviceType = type;
  return RC_OK;
}

short CSV_CheckPower(unsigned short& capacity, short& powerPath, short& secondPowerPath) {
  std::string rest;
  if (const short rc = ask(kCheckPower, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  // The three values are gathered in locals first, so a reply that ends after the second one
  // leaves all the caller's variables as they were.
  std::uint16_t c = 0, path = 0, second = 0;
  if (!in.u16(c) || !in.u16(path) || !in.u16(second)) return wrongAnswer();
  capacity = c;
  powerPath = static_cast<short>(path);
  secondPowerPath = static_cast<short>(second);
  return RC_OK;
}

short CSV_GetVBat(double& volts) {
  std::string rest;
  if (const short rc = ask(kGetVBat, {}, rest); rc != RC_OK) return rc;
  std::uint32_t millivolts = 0;
  if (!WireReader(rest).u32(millivolts)) return wrongAnswer();
  // Dividing by 1000.0 keeps the fraction: 12345 millivolts give 12.345, where an integer division
  // would give 12.
  volts = millivolts / 1000.0;
  return RC_OK;
}

short EDM_GetDevice(EDM_DEVICE& device) {
  std::string rest;
  if (const short rc = ask(kEdmGetDevice, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t edmClass = 0;
  std::uint8_t bits = 0;
  if (!in.u16(edmClass) || !in.u8(bits)) return wrongAnswer();
  device.edmClass = static_cast<short>(edmClass);
  // The three equipment flags share one byte of the reply; each is masked out by its own bit, so
  // they are independent of each other.
  device.guideLight = (bits & kGuideLightBit) != 0;
  device.distanceLaser = (bits & kDistanceLaserBit) != 0;
  device.laserPointer = (bits & kLaserPointerBit) != 0;
  return RC_OK;
}

short EDM_GetSWVersion(short& release, short& version, short& subversion) {
  return threeNumbers(kEdmGetSwVersion, release, version, subversion);
}

short MOT_GetGearVersion(short& version) {
  std::string rest;
  if (const short rc = ask(kGetGearVersion, {}, rest); rc != RC_OK) return rc;
  std::uint16_t value = 0;
  if (!WireReader(rest).u16(value)) return wrongAnswer();
  version = static_cast<short>(value);
  return RC_OK;
}

short AUT_SetKrexStatus(short on) { return tell(kSetKrexStatus, number16(on)); }

short Krexa_GetSWVersion(short& release, short& version, short& subversion) {
  return threeNumbers(kKrexaGetSwVersion, release, version, subversion);
}

short Krexa_SQR_GetVersionNumber(short& release, short& version, short& subversion) {
  return threeNumbers(kScanraGetVersion, release, version, subversion);
}

short MEM_GetMemoryResources(short& flashKind, short& ramKind) {
  std::string rest;
  if (const short rc = ask(kGetMemoryResources, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t flash = 0, ram = 0;
  // Unlike the power and device replies, this one must be exactly four bytes long; extra bytes
  // make it a wrong answer.
  if (rest.size() != 4 || !in.u16(flash) || !in.u16(ram)) return wrongAnswer();
  flashKind = static_cast<short>(flash);
  ramKind = static_cast<short>(ram);
  return RC_OK;
}

short MEM_GetMemInfo(MEM_INFO& info) { return words(kGetMemInfo, info.words); }
short MEM_FlashStatus(MEM_FLASH_STATUS& flash) { return words(kFlashStatus, flash.words); }
short MEM_ReorganizeMemory() { return tell(kReorganizeMemory); }
short CTL_ReInitSystem(short mode) { return tell(kReInitSystem, number16(mode)); }

}  // namespace loadix107
