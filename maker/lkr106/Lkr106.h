#pragma once
// Lkr106: the maker's remote-command protocol library ("Linkor"), as the drivers call it.
// Every call returns a 16-bit status, 0 for success (Statuses.h lists them all). One
// connection is open in the process at a time; the calls may come from any thread, one at a
// time (a lock orders them). The wire form is in README.md.

#include <cstdint>

// Port number minus 1 (0 is COM1).
using COM_PORT = int;
// 0 = 38400, 1 = 19200, 2 = 9600, 3 = 4800, 4 = 2400.
enum COM_BAUD_RATE : int { COM_BAUD_38400 = 0, COM_BAUD_19200 = 1, COM_BAUD_9600 = 2, COM_BAUD_4800 = 3, COM_BAUD_2400 = 4 };
using INIT_MODE = int;
using BOOLE = int;
using FIL_HANDLE = unsigned short;

inline constexpr int FIL_BUFFER_SIZE = 450;
inline constexpr short FIL_MODE_READ = 0;
inline constexpr short FIL_MODE_WRITE = 769;
inline constexpr unsigned char FIL_ATTR_DIRECTORY = 0x10;

// One directory entry. Base name and extension are blank-padded and NUL-ended.
struct FIL_DSTAT {
  char name[9] = {};
  char ext[5] = {};
  unsigned char attribute = 0;
  unsigned short time = 0;  // DOS time
  unsigned short date = 0;  // DOS date
  std::uint32_t size = 0;
};

struct FIL_DEVINFO {
  std::uint32_t freeBytes = 0;
};

struct FIL_BUFFER {
  char data[FIL_BUFFER_SIZE] = {};
  unsigned short count = 0;  // valid bytes in data
};

// COM_Init starts the library for one user; COM_End ends that user's start, and the library
// itself (its connection closed) with the last one's.
short COM_Init(INIT_MODE mode = 0);
short COM_SetTimeOut(short seconds);
short COM_SetConnDlgFlag(BOOLE show);
// retries: how many times more the connect request is tried when the instrument is silent.
short COM_OpenConnection(COM_PORT port, COM_BAUD_RATE& baudRate, short retries);
short COM_UseWindow(void* window);
short COM_CloseConnection();
short COM_End();
// Shows the library's text for status in a message box with title as its caption.
short COM_ViewError(short status, const char* title);

short CSV_GetInstrumentName(char name[16]);

short FIL_Medium(const char* drive);
short FIL_SetCurrDir(const char* path);
short FIL_StartList(const char* pattern, FIL_DSTAT& entry);
short FIL_NextList(FIL_DSTAT& entry);
short FIL_EndList();
short FIL_MkDir(const char* path);
short FIL_RmDir(const char* path);
short FIL_Delete(const char* path);
short FIL_Rename(const char* oldPath, const char* newPath);
short FIL_RenDir(const char* oldPath, const char* newPath);
short FIL_InquireDevice(const char* drive, FIL_DEVINFO& info);
short FIL_Open(const char* name, short mode, short reserved, FIL_HANDLE& handle);
short FIL_Read(FIL_HANDLE handle, unsigned short count, FIL_BUFFER& buffer, short wait);
short FIL_Write(FIL_HANDLE handle, FIL_BUFFER buffer, short wait);
short FIL_Close(FIL_HANDLE handle);
