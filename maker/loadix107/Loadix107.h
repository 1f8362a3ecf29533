#pragma once
// Loadix107: the maker's upload library, as the upload engine calls it. Every call returns a
// 16-bit return code, 0 for success; README.md gives the codes and the wire form. The calls
// live in namespace loadix107 because the remote-command library (maker/lkr106), on whose
// connection they stand, has calls of the same names; the records are this library's own.

#include <cstdint>

namespace loadix107 {

// Port number minus 1 (0 is COM1).
using COM_PORT = int;
enum COM_BAUD_RATE : int { COM_BAUD_38400 = 0, COM_BAUD_19200 = 1, COM_BAUD_9600 = 2, COM_BAUD_4800 = 3, COM_BAUD_2400 = 4 };
using FIL_HANDLE = unsigned short;

inline constexpr int FIL_BUFFER_SIZE = 450;
inline constexpr short FIL_MODE_READ = 0;
inline constexpr short FIL_MODE_WRITE = 769;

// One block of a file.
struct FIL_BUFFER {
  char data[FIL_BUFFER_SIZE] = {};
  unsigned short count = 0;  // valid bytes in data
};

// One directory entry: base name and extension blank-padded and NUL-ended.
struct FIL_DSTAT {
  char name[9] = {};
  char ext[11] = {};
  std::uint32_t size = 0;
};

// One device ("A:" the memory card, "C:" the internal memory).
struct FIL_DEVINFO {
  char device[16] = {};
  std::uint32_t freeBytes = 0;
};

inline constexpr short RC_OK = 0;
inline constexpr short RC_PORT_UNAVAILABLE = 3103;  // the port cannot be opened (held, missing)
inline constexpr short RC_PORT_NOT_OPEN = 3104;     // no connection is open
inline constexpr short RC_NO_INSTRUMENT = 3105;     // no answer, or only damaged answers
inline constexpr short RC_LINE_BROKEN = 3109;       // the instrument vanished (hang-up)
inline constexpr short RC_END_OF_FILE = 3924;
// A time-out of this value waits without limit.
inline constexpr short NO_TIME_OUT = -1;

// A program on the instrument (family 0): type at byte 4, version at 8 and 10, name at 12,
// identifier (article number) at 40.
struct LDR_GEN_OBJ_TY {
  std::uint32_t reserved = 0;
  std::uint32_t objectType = 0;
  std::uint16_t versionMajor = 0;
  std::uint16_t versionMinor = 0;
  char name[28] = {};
  std::uint32_t identifier = 0;
};

// A program on the instrument (families 1 and 4): type at byte 2, version at 4 and 6, name at 10.
struct LDR_OBJ_GEN_Fx_TYPE {
  std::uint16_t reserved = 0;
  std::uint16_t objectType = 0;
  std::uint16_t versionMajor = 0;
  std::uint16_t versionMinor = 0;
  std::uint16_t versionBuild = 0;
  char name[32] = {};
};

// The instrument's memory: free bytes, (unused), largest free block, used bytes.
struct MEM_INFO {
  std::uint32_t words[4] = {};
};

// The flash memory: free bytes, used bytes, largest free block.
struct MEM_FLASH_STATUS {
  std::uint32_t words[3] = {};
};

inline constexpr short RC_NO_SUCH_PROGRAM = 2051;

short COM_Init();
short COM_End();
short COM_ShowDialogs(bool show);
short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries);
short COM_CloseConnection();
short COM_GetTimeOut(short& seconds);
short COM_SetTimeOut(short seconds);
short COM_GetBaudRate(COM_BAUD_RATE& baudRate);
short COM_SetBaudRate(COM_BAUD_RATE baudRate);
short COM_Local();

short CSV_GetInstrumentName(char name[20]);

short LDR_GetApplHandle(const char* name, short& handle);
short LDR_DelPrgm(short handle);
short LDR_GetPrgmInfo(short slot, LDR_GEN_OBJ_TY& program);
short LDR_GetPrgmInfo_Fx(short slot, LDR_OBJ_GEN_Fx_TYPE& program);

short MEM_GetMemoryResources(short& flashKind, short& ramKind);
short MEM_GetMemInfo(MEM_INFO& info);
short MEM_FlashStatus(MEM_FLASH_STATUS& status);
short CSV_GetSWVersion(short& major, short& minor, short& build);

short FIL_InquireDevice(const char* device, FIL_DEVINFO& info);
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
