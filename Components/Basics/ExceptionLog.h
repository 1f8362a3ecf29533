#pragma once
// The exception report file: "<program>.RPT" in $TMPDIR (else /tmp; a private temporary
// folder would go with the crashed process). Everything the report needs at a crash is
// prepared when the library loads, because the report is written inside a signal handler
// where only async-signal-safe calls are allowed: no allocation, plain write(2).
//
// The first report of a process begins the file afresh, unless appending was asked for and
// it holds at most the maximum size (131072 bytes); later reports are added to it. Afresh is
// a new file put in the old one's place (platform/fs SignalSafeReplace.h), never the old file
// emptied in place (a hard link to it keeps its bytes); added is platform/fs's append of a
// crash handler (AppendFile.h). Either way a link at the name, what is no regular file,
// another user's file and a file another program holds are left as they are, and the
// report is not written.

#include <cstdint>

class CExceptionLog {
 public:
  virtual ~CExceptionLog() = default;

  static void SetLogfileName(const char* path);
  static const char* GetLogfileName() { return m_szLogfileName; }
  static void AppendToLogfile(int append) { m_bAppendToLogfile = append; }
  static void SetMaxLogfileSize(unsigned size) { m_nMaxSize = size; }

  // The open descriptor, -1 on failure. Async-signal-safe.
  static int OpenLogfile(int unused = 0);
  static void CloseLogfile();
  static int IsOpen() { return m_hReportFile >= 0; }
  static int Descriptor() { return m_hReportFile; }
  // printf-formatted text (at most 1024 characters) for ordinary callers; not for signal
  // handlers. Gives the number of characters formatted.
  static int WriteLogfile(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Async-signal-safe writes of the report.
  static void WriteText(const char* text);
  static void WriteHex(std::uint64_t value, int digits);
  static void WriteDecimal(std::uint64_t value, int minDigits, char pad = '0');

  // The name of a Windows exception code ("ACCESS_VIOLATION"), "" for others.
  static const char* GetExceptionString(std::uint32_t code);

  // Fills the default path and the header texts; called when the library loads.
  static void PrepareAtLoad();

 private:
  static void writeHeader();

  static char m_szLogfileName[260];
  static int m_hReportFile;
  static int m_bAppendToLogfile;
  static unsigned m_nMaxSize;
  static int m_bAppStarted;
};
