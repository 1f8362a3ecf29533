#pragma once
// The request codes of the upload library's own calls on maker/lkr106's connection
// (README.md), shared with the instrument simulator. No I/O.

#include <cstdint>

namespace loadix107 {

enum Request : std::uint8_t {
  kGetBaudRate = 0x40,
  kSetBaudRate = 0x41,
  kGetSwVersion = 0x42,
  kLocalMode = 0x43,
  kGetApplHandle = 0x44,
  kDelPrgm = 0x45,
  kGetPrgmInfo = 0x46,
  kGetPrgmInfoFx = 0x47,
  kGetMemoryResources = 0x48,
  kGetMemInfo = 0x49,
  kFlashStatus = 0x4A,
  kSetComFormat = 0x4B,
  kSwitchOff = 0x4C,
  kSwitchOn = 0x4D,
  kStop = 0x4E,
  kNullProc = 0x4F,
  kGetInstrumentNo = 0x50,
  kGetUserInstrumentName = 0x51,
  kGetSwCreationDate = 0x52,
  kGetDeviceConfig = 0x53,
  kCheckPower = 0x54,
  kGetVBat = 0x55,
  kEdmGetDevice = 0x56,
  kEdmGetSwVersion = 0x57,
  kGetGearVersion = 0x58,
  kSetKrexStatus = 0x59,
  kKrexaGetSwVersion = 0x5A,
  kScanraGetVersion = 0x5B,
  kReorganizeMemory = 0x5C,
  kGetPrgmInfoByName = 0x5D,
  kGetVersionLimits = 0x5E,
  kGetLoadedLanguages = 0x5F,
  kLoadTextFile = 0x60,
  kStartSystemLoader = 0x61,
  kOpenTransfer = 0x62,
  kTransfer = 0x63,
  kCloseTransfer = 0x64,
  kCancelTransfer = 0x65,
  kLoaderGetSwVersion = 0x66,
  kLoaderOpen = 0x67,
  kLoaderErase = 0x68,
  kLoaderTransfer = 0x69,
  kLoaderClose = 0x6A,
  kGetLangName = 0x6B,
  kDefineLang = 0x6C,
  kDeleteLang = 0x6D,
  kDeleteTextModule = 0x6E,
  kGetCharSet = 0x6F,
  kCharSetUsed = 0x70,
  kGetCharSetsStat = 0x71,
  kGetCharSetItem = 0x72,
  kIsCharSetLoaded = 0x73,
  kDeleteCharSet = 0x74,
  kWriteText = 0x75,
  kSetLanguage = 0x76,
  kGetCurrentConfig = 0x77,
  kSetCurrentConfig = 0x78,
  kLoadParam = 0x79,
  kSaveParam = 0x7A,
  kReInitSystem = 0x7B,
};

// The object an kOpenTransfer request opens (its first byte); kApplicationForm is added for
// the calls ending in _Fx.
enum TransferForm : std::uint8_t {
  kTextForm = 0,
  kCharSetForm = 1,
  kCProgramForm = 2,
  kBasicForm = 3,
  kApplicationForm = 0x10,
};

// The unit a system-loader request drives (its first byte).
enum LoaderUnit : std::uint8_t {
  kSystemUnit = 0,   // SLDR_
  kEdmUnit = 1,      // EDM_SLDR_
  kKrexaUnit = 2,    // Krexa_SLDR_
  kScanraUnit = 3,   // Krexa_SQR_SLDR_
};

// Bits of the kEdmGetDevice reply's flag byte.
inline constexpr std::uint8_t kGuideLightBit = 1;
inline constexpr std::uint8_t kDistanceLaserBit = 2;
inline constexpr std::uint8_t kLaserPointerBit = 4;

}  // namespace loadix107
