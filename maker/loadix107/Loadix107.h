#pragma once
// Loadix107: the maker's upload library, as the upload engine calls it. Every call returns a
// 16-bit return code, 0 for success; README.md gives the codes and the wire form. The calls
// live in namespace loadix107 because the remote-command library (maker/lkr106), on whose
// connection they stand, has calls of the same names; the records (Records.h) are this
// library's own.

#include "maker/loadix107/Records.h"

#include <functional>

namespace loadix107 {

inline constexpr short RC_OK = 0;
inline constexpr short RC_LOW_POWER = 16;
inline constexpr short RC_NO_SUCH_PROGRAM = 2051;
inline constexpr short RC_CHARSET_NOT_LOADED = 2307;
inline constexpr short RC_NOTHING_TO_LOAD = 2564;
inline constexpr short RC_NO_SUCH_TEXT_MODULE = 2567;
inline constexpr short RC_NOT_IMPLEMENTED = 3081;
inline constexpr short RC_PORT_UNAVAILABLE = 3103;  // the port cannot be opened (held, missing)
inline constexpr short RC_PORT_NOT_OPEN = 3104;     // no connection is open
inline constexpr short RC_NO_INSTRUMENT = 3105;     // no answer, or only damaged answers
inline constexpr short RC_LINE_BROKEN = 3109;       // the instrument vanished (hang-up)
inline constexpr short RC_WAIT_ABANDONED = 3110;    // the caller's abandon check ended the wait
inline constexpr short RC_END_OF_FILE = 3924;
// A time-out of this value waits without limit.
inline constexpr short NO_TIME_OUT = -1;

// Connection (Loadix107.cpp).
short COM_Init();
short COM_End();
short COM_ShowDialogs(bool show);
short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries);
short COM_CloseConnection();
short COM_GetTimeOut(short& seconds);
short COM_SetTimeOut(short seconds);
// While set, a call waiting for the instrument's answer asks check about every 100 ms and
// ends with RC_WAIT_ABANDONED once it says true (a Cancel, or the caller's own limit); an
// empty check removes it. Set from the thread that makes the calls; the check runs there.
short COM_SetAbandonCheck(std::function<bool()> check);
short COM_GetBaudRate(COM_BAUD_RATE& baudRate);
short COM_SetBaudRate(COM_BAUD_RATE baudRate);
short COM_Local();
short CSV_GetInstrumentName(char name[20]);
short CSV_GetSWVersion(short& major, short& minor, short& build);

// The instrument and its units (Loadix107Device.cpp).
short COM_SetComFormat(short format);
short COM_SwitchOffOstra(short stopMode);
short COM_SwitchOnOstra(short startMode);
short VB_COM_STOP();
short COM_NullProc();
// Tells the user that operation failed with code; the only call without a return code.
void COM_ChkError(short code, const char* operation);
short CSV_GetInstrumentNo(std::int32_t& number);
short CSV_GetUserInstrumentName(char name[20]);
short CSV_GetSWCreationDate(char date[32]);
short CSV_GetDeviceConfig(CSV_DEVICE& device);
short CSV_CheckPower(unsigned short& capacity, short& powerPath, short& secondPowerPath);
short CSV_GetVBat(double& volts);
short EDM_GetDevice(EDM_DEVICE& device);
short EDM_GetSWVersion(short& release, short& version, short& subversion);
short MOT_GetGearVersion(short& version);
short AUT_SetKrexStatus(short on);
short Krexa_GetSWVersion(short& release, short& version, short& subversion);
short Krexa_SQR_GetVersionNumber(short& release, short& version, short& subversion);
short MEM_GetMemoryResources(short& flashKind, short& ramKind);
short MEM_GetMemInfo(MEM_INFO& info);
short MEM_FlashStatus(MEM_FLASH_STATUS& status);
short MEM_ReorganizeMemory();
short CTL_ReInitSystem(short mode);

// Programs and their transfer (Loadix107Programs.cpp).
short LDR_GetApplHandle(const char* name, short& handle);
short LDR_DelPrgm(short handle);
short LDR_GetPrgmInfo(short slot, LDR_GEN_OBJ_TY& program);
short LDR_GetPrgmInfo(short& handle, LDR_GEN_OBJ_TY& program, const char* name);
short LDR_GetPrgmInfo_Fx(short slot, LDR_OBJ_GEN_Fx_TYPE& program);
short LDR_GetApplSWVersionLimits(short& minMajor, short& minMinor, short& minThird, short& maxMajor, short& maxMinor,
                                 short& maxThird);
short LDR_GetLoadedLangToAppl(short handle, LDR_LANGUAGES& languages);
short LDR_LoadTextFile(const char* path);
short LDR_StartSLDR();
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_TEXT_TY text);
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_CHRSET_TY charSet);
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_C_TY program);
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_BASIC_TY program);
short LDR_OpenTransfer_TXT_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_TEXT_Fx_TYPE text);
short LDR_OpenTransfer_CHSET_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_CHRSET_Fx_TYPE charSet);
short LDR_OpenTransfer_C_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_C_Fx_TYPE program);
short LDR_OpenTransfer_PB_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_BASIC_Fx_TYPE program);
short LDR_Transfer(LDR_BUFFER block, short headerBytes, LDR_MEMORY_TY memory);
short LDR_Transfer_Fx(LDR_BUFFER_Fx block, short headerBytes, LDR_MEMORY_TY memory);
short LDR_CloseTransfer();
short LDR_CancelTransfer();

// The system loader and the units' loaders (Loadix107Loaders.cpp).
short SLDR_GetSWVersion(short& release, short& version, short& subversion);
short SLDR_OpenTransfer();
short SLDR_Erase();
short SLDR_Transfer(const char* token);
short SLDR_CloseTransfer();
short EDM_SLDR_OpenTransfer(short mode);
short EDM_SLDR_Erase();
short EDM_SLDR_Transfer(const char* token);
short EDM_SLDR_CloseTransfer();
short Krexa_SLDR_OpenTransfer(short mode);
short Krexa_SLDR_Erase();
short Krexa_SLDR_Transfer(const char* token);
short Krexa_SLDR_CloseTransfer();
short Krexa_SQR_SLDR_OpenTransfer();
short Krexa_SQR_SLDR_Transfer(const char* token);
short Krexa_SQR_SLDR_CloseTransfer();

// Languages, character sets, display and configuration (Loadix107Texts.cpp).
short TXT_GetLangName(unsigned char slot, char name[20]);
short TXT_DefineLang(const char* name, unsigned char charSet, unsigned char& slot);
short TXT_DeleteLang(unsigned char slot);
short TXT_DeleteTextModul(unsigned char slot, short module, bool flag);
short TXT_GetCharSet(unsigned char slot, unsigned char& charSet);
short TXT_CharSetUsed(unsigned char charSet, bool& used);
short BMM_GetCharSetsStat(BMM_CHARSET_STAT& status);
short BMM_GetChrMngTabItem(unsigned short index, unsigned char& charSet, char name[19]);
short BMM_IsCharSetLoaded(unsigned char charSet);
short BMM_DeleteCharSet(unsigned char charSet, bool first, bool second);
short BMM_WriteText(short x, short y, const char* text, short first, short second);
short MMI_SetLanguage(unsigned char slot);
short CNF_GetCurrentConfig(short& config);
short CNF_SetCurrentConfig(short config);
short CNF_LoadParam(short mode, const char* path);
short CNF_SaveParam(const char* path);

// The instrument's file system (Loadix107.cpp).
short FIL_InquireDevice(const char* device, FIL_DEVINFO& info);
short FIL_SetCurrDir(const char* path);
short FIL_Delete(const char* path);
short FIL_MkDir(const char* path);
short FIL_Open(const char* path, short mode, short reserved, FIL_HANDLE& handle);
short FIL_Read(FIL_HANDLE handle, unsigned short count, FIL_BUFFER& block, short wait);
short FIL_Write(FIL_HANDLE handle, FIL_BUFFER block, short wait);
short FIL_Close(FIL_HANDLE handle);
short FIL_StartList(const char* path, FIL_DSTAT& entry);
short FIL_NextList(FIL_DSTAT& entry);
short FIL_EndList();

}  // namespace loadix107
