/*
 * Sorts upload requests by their code, hands them to one of four handlers and names the library
 * call a request stands for. The constructor completes the scenario's state first, because the
 * handlers index the defaulted keys without checking for them. A handler reads its arguments from
 * payload, changes or reads the shared s_, puts the reply into rest and returns the status. What
 * one request leaves in s_ decides the answer to later ones: transfer blocks, for example, are
 * refused until an open request has stored a "transfer" entry. Naming and the test for served
 * codes are static and need no state.
 */
#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/loadix107/Requests.h"

namespace simulator {

namespace {

using nlohmann::json;
namespace lx = loadix107;

// Null means that the code has no fixed name, either because callName() must look at the payload
// (open, transfer, unit loaders) or because the code is unknown. serves() relies on this table
// too: a code added here counts as served even before run() has a handler for it, and one taken
// out is no longer served.
const char* plainName(std::uint8_t type) {
  switch (type) {
    case lx::kGetBaudRate: return "COM_GetBaudRate";
    case lx::kSetBaudRate: return "COM_SetBaudRate";
    case lx::kGetSwVersion: return "CSV_GetSWVersion";
    case lx::kLocalMode: return "COM_Local";
    case lx::kGetApplHandle: return "LDR_GetApplHandle";
    case lx::kDelPrgm: return "LDR_DelPrgm";
    case lx::kGetPrgmInfo: return "LDR_GetPrgmInfo";
    case lx::kGetPrgmInfoFx: return "LDR_GetPrgmInfo_Fx";
    case lx::kGetMemoryResources: return "MEM_GetMemoryResources";
    case lx::kGetMemInfo: return "MEM_GetMemInfo";
    case lx::kFlashStatus: return "MEM_FlashStatus";
    case lx::kSetComFormat: return "COM_SetComFormat";
    case lx::kSwitchOff: return "COM_SwitchOffOstra";
    case lx::kSwitchOn: return "COM_SwitchOnOstra";
    case lx::kStop: return "VB_COM_STOP";
    case lx::kNullProc: return "COM_NullProc";
    case lx::kGetInstrumentNo: return "CSV_GetInstrumentNo";
    case lx::kGetUserInstrumentName: return "CSV_GetUserInstrumentName";
    case lx::kGetSwCreationDate: return "CSV_GetSWCreationDate";
    case lx::kGetDeviceConfig: return "CSV_GetDeviceConfig";
    case lx::kCheckPower: return "CSV_CheckPower";
    case lx::kGetVBat: return "CSV_GetVBat";
    case lx::kEdmGetDevice: return "EDM_GetDevice";
    case lx::kEdmGetSwVersion: return "EDM_GetSWVersion";
    case lx::kGetGearVersion: return "MOT_GetGearVersion";
    case lx::kSetKrexStatus: return "AUT_SetKrexStatus";
    case lx::kKrexaGetSwVersion: return "Krexa_GetSWVersion";
    case lx::kScanraGetVersion: return "Krexa_SQR_GetVersionNumber";
    case lx::kReorganizeMemory: return "MEM_ReorganizeMemory";
    case lx::kGetPrgmInfoByName: return "LDR_GetPrgmInfo";
    case lx::kGetVersionLimits: return "LDR_GetApplSWVersionLimits";
    case lx::kGetLoadedLanguages: return "LDR_GetLoadedLangToAppl";
    case lx::kLoadTextFile: return "LDR_LoadTextFile";
    case lx::kStartSystemLoader: return "LDR_StartSLDR";
    case lx::kCloseTransfer: return "LDR_CloseTransfer";
    case lx::kCancelTransfer: return "LDR_CancelTransfer";
    case lx::kLoaderGetSwVersion: return "SLDR_GetSWVersion";
    case lx::kGetLangName: return "TXT_GetLangName";
    case lx::kDefineLang: return "TXT_DefineLang";
    case lx::kDeleteLang: return "TXT_DeleteLang";
    case lx::kDeleteTextModule: return "TXT_DeleteTextModul";
    case lx::kGetCharSet: return "TXT_GetCharSet";
    case lx::kCharSetUsed: return "TXT_CharSetUsed";
    case lx::kGetCharSetsStat: return "BMM_GetCharSetsStat";
    case lx::kGetCharSetItem: return "BMM_GetChrMngTabItem";
    case lx::kIsCharSetLoaded: return "BMM_IsCharSetLoaded";
    case lx::kDeleteCharSet: return "BMM_DeleteCharSet";
    case lx::kWriteText: return "BMM_WriteText";
    case lx::kSetLanguage: return "MMI_SetLanguage";
    case lx::kGetCurrentConfig: return "CNF_GetCurrentConfig";
    case lx::kSetCurrentConfig: return "CNF_SetCurrentConfig";
    case lx::kLoadParam: return "CNF_LoadParam";
    case lx::kSaveParam: return "CNF_SaveParam";
    case lx::kReInitSystem: return "CTL_ReInitSystem";
  }
  return nullptr;
}

// The low four bits of form give the kind of object, the same split openTransfer() makes. The kind
// shows in the name just for the application form; otherwise, and for an unknown kind, the plain
// call name is returned.
std::string openName(std::uint8_t form) {
  const bool application = (form & lx::kApplicationForm) != 0;
  switch (form & 0x0F) {
    case lx::kTextForm: return application ? "LDR_OpenTransfer_TXT_Fx" : "LDR_OpenTransfer";
    case lx::kCharSetForm: return application ? "LDR_OpenTransfer_CHSET_Fx" : "LDR_OpenTransfer";
    case lx::kCProgramForm: return application ? "LDR_OpenTransfer_C_Fx" : "LDR_OpenTransfer";
    case lx::kBasicForm: return application ? "LDR_OpenTransfer_PB_Fx" : "LDR_OpenTransfer";
  }
  return "LDR_OpenTransfer";
}

// Joins a prefix for the unit and a word for the step: kScanraUnit with kLoaderErase gives
// "Krexa_SQR_SLDR_Erase". An unknown unit gets the plain "SLDR_" prefix and any type but the first
// three ends as "CloseTransfer", so callName() asks isLoaderRequest() beforehand.
std::string loaderName(std::uint8_t type, std::uint8_t unit) {
  const char* prefix = unit == lx::kEdmUnit      ? "EDM_SLDR_"
                       : unit == lx::kKrexaUnit  ? "Krexa_SLDR_"
                       : unit == lx::kScanraUnit ? "Krexa_SQR_SLDR_"
                                                 : "SLDR_";
  const char* what = type == lx::kLoaderOpen ? "OpenTransfer" : type == lx::kLoaderErase ? "Erase"
                     : type == lx::kLoaderTransfer                                      ? "Transfer"
                                                                                         : "CloseTransfer";
  return std::string(prefix) + what;
}

bool isLoaderRequest(std::uint8_t type) {
  return type == lx::kLoaderOpen || type == lx::kLoaderErase || type == lx::kLoaderTransfer ||
         type == lx::kLoaderClose;
}

}  // namespace

// Works on its own copy of the scenario's object; anything that is not an object counts as an
// empty one. Keys the scenario gives are kept as they are, and missing ones are filled in. The
// default memory figures are 0, so without a "memory" entry openTransfer() refuses an object of
// even one byte with kNoMemory.
UploadInstrument::UploadInstrument(const json& upload, FileService& files)
    : s_(upload.is_object() ? upload : json::object()), files_(files) {
  const json defaults = {{"version", {0, 0, 0}}, {"baudCode", 2},       {"localMode", false},
                         {"programs", json::array()}, {"languages", json::array()}, {"charSets", json::array()},
                         {"charSetPlaces", 8},  {"config", 0},         {"mode", "application"},
                         {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {0, 0, 0, 0}}, {"flash", {0, 0, 0}}}}};
  for (const auto& [key, value] : defaults.items()) {
    if (!s_.contains(key)) s_[key] = value;
  }
  // The loop above adds "memory" as a whole or not at all, so a partial one is completed here:
  // {"flashKind": 2} keeps its 2 and gains ramKind 4 and the zeroed "info" and "flash" lists.
  // largestFreeBlock() reads these through a const reference, where a missing key must not be
  // indexed.
  json& memory = s_["memory"];
  for (const auto& [key, value] : defaults["memory"].items()) {
    if (!memory.contains(key)) memory[key] = value;
  }
}

bool UploadInstrument::serves(std::uint8_t type) {
  return plainName(type) != nullptr || type == lx::kOpenTransfer || type == lx::kTransfer || isLoaderRequest(type);
}

std::string UploadInstrument::callName(std::uint8_t type, const std::string& payload) {
  // The first byte means something different for each group: the form of an open request, the
  // application flag of a transfer block, the unit of a loader request. An empty payload is taken
  // as 0, so a name can still be given for a request that run() will refuse.
  const std::uint8_t first = payload.empty() ? 0 : static_cast<std::uint8_t>(payload[0]);
  if (type == lx::kOpenTransfer) return openName(first);
  if (type == lx::kTransfer) return first != 0 ? "LDR_Transfer_Fx" : "LDR_Transfer";
  if (isLoaderRequest(type)) return loaderName(type, first);
  const char* name = plainName(type);
  return name != nullptr ? name : "unknown";
}

// rest is not cleared here and the handlers add to it, so it has to be empty on entry.
std::uint16_t UploadInstrument::run(std::uint8_t type, const std::string& payload, std::string& rest) {
  // Codes up to kFlashStatus belong to the device handler except these four, which work on program
  // slots. runDevice() has no case for them and would answer kNotImplemented.
  if (type <= lx::kFlashStatus && type != lx::kGetApplHandle && type != lx::kDelPrgm && type != lx::kGetPrgmInfo &&
      type != lx::kGetPrgmInfoFx)
    return runDevice(type, payload, rest);
  switch (type) {
    case lx::kGetApplHandle:
    case lx::kDelPrgm:
    case lx::kGetPrgmInfo:
    case lx::kGetPrgmInfoFx:
    case lx::kGetPrgmInfoByName:
    case lx::kGetVersionLimits:
    case lx::kGetLoadedLanguages:
    case lx::kLoadTextFile:
    case lx::kOpenTransfer:
    case lx::kTransfer:
    case lx::kCloseTransfer:
    case lx::kCancelTransfer: return runPrograms(type, payload, rest);
    case lx::kStartSystemLoader:
    case lx::kLoaderGetSwVersion:
    case lx::kLoaderOpen:
    case lx::kLoaderErase:
    case lx::kLoaderTransfer:
    case lx::kLoaderClose:
    case lx::kStop:
    case lx::kNullProc:
    case lx::kSwitchOff:
    case lx::kSwitchOn:
    case lx::kReInitSystem: return runLoaders(type, payload, rest);
    case lx::kGetLangName:
    case lx::kDefineLang:
    case lx::kDeleteLang:
    case lx::kDeleteTextModule:
    case lx::kGetCharSet:
    case lx::kCharSetUsed:
    case lx::kGetCharSetsStat:
    case lx::kGetCharSetItem:
    case lx::kIsCharSetLoaded:
    case lx::kDeleteCharSet:
    case lx::kWriteText:
    case lx::kSetLanguage:
    case lx::kGetCurrentConfig:
    case lx::kSetCurrentConfig:
    case lx::kLoadParam:
    case lx::kSaveParam: return runTexts(type, payload, rest);
  }
  // Device requests not caught by the range test above end here, such as kReorganizeMemory or
  // kGetVBat, and so do unknown codes, which runDevice() answers with kNotImplemented.
  return runDevice(type, payload, rest);
}

}  // namespace simulator
