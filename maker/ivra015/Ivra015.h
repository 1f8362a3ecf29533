#pragma once
// Stand-in for the maker's interchange-format library: the calls the code-list converter
// and the coordinate list editor make. Statuses are 16-bit, 0 for success. The file format
// is defined in README.md. The library keeps process-wide state (the open data file, the
// decimals): one thread at a time.

#include <cstdint>
#include <string>

#pragma pack(push, 1)
// A date and time of local time; zero stands for "no date".
struct _IVR_DATIME {
  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
  std::int16_t hour;
  std::int16_t minute;
  std::int16_t second;
  std::int16_t zero;
};
#pragma pack(pop)
static_assert(sizeof(_IVR_DATIME) == 14);

// The record callback of IVR_Analyse: 0 goes on, IVR_NO_MORE skips on, IVR_STOP stops.
using IVR_ANALYSE_CALLBACK = short (*)(short recordType, void* record);
// The build callback of IVR_Build (operation 3 first, then 1): 0 when it delivered a block
// or record (type and address set), IVR_NO_MORE when the file is complete.
using IVR_BUILD_CALLBACK = short (*)(short operation, short* type, void** record);

enum : short {
  IVR_OK = 0,
  IVR_NO_MORE = 2560,         // callback: nothing more (build), not interested (analyse)
  IVR_CANNOT_READ = 2561,     // the file cannot be opened or read, or is too large
  IVR_CANNOT_WRITE = 2562,    // a file cannot be written
  IVR_BAD_CALL = 2563,        // a missing argument, no data file open, a bad mode
  IVR_BAD_RECORD = 2564,      // a block or record that cannot be written
  IVR_ERRORS_LISTED = 2566,   // the file has errors, listed in the error file
  IVR_STOP = 2574             // callback: stop the analysis
};

// Analysis modes: IVR_MODE_READ stops at the first error, IVR_MODE_CHECK lists them all.
enum : short { IVR_MODE_READ = 1, IVR_MODE_CHECK = 100 };

// Reads the file and calls the callback with each record in file order (zero-filled
// records, the header record 5 first). Errors go to errorFile as "file:line: reason" lines
// (an empty error file when there are none). records and errors, when given, receive
// the counts of delivered records and of errors.
short IVR_Analyse(const char* path, const char* errorFile, IVR_ANALYSE_CALLBACK callback, short mode, long* records,
                  long* errors);

// Writing piece by piece: IVR_SetDataFile names the file, IVR_Write adds the header
// (type 5) or a block (any block type, with its field list in the 410-byte record), each
// write leaving a complete file; IVR_CloseDataFile ends it.
short IVR_SetDataFile(const char* path);
short IVR_Write(short type, const void* record);
short IVR_CloseDataFile();

// Opening a file for the decimals query; IVR_CloseDataFile closes it too.
short IVR_OpenDataFile(const char* path);
// decimals: 3 bytes, byte 1 the decimal places of lengths.
short IVR_GetDecimals(void* decimals);
short IVR_SetDecimals(const void* decimals);

// Writes a whole file from the build callback's blocks and records.
short IVR_Build(const char* path, IVR_BUILD_CALLBACK callback);
// Why the last IVR_Build answered IVR_CANNOT_WRITE, as the file system said it (platform/fs's
// message: "cannot write /a/b.ivr: No space left on device"); empty when none. Taking it
// clears it.
std::string IVR_TakeWriteFailure();
