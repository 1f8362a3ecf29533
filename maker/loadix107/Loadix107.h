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
