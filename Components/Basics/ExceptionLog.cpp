/*
 * Holds the report file's path, descriptor and flags in static members and writes to it with plain
 * write calls. PrepareAtLoad does the work that allocates or formats and leaves the results in
 * fixed buffers, which the crash path later only reads. The first successful open writes the
 * header, and later ones continue the file. WriteLogfile is the formatted route for ordinary code
 * and ends in the same WriteText.
 */
#include "Components/Basics/ExceptionLog.h"

#include "maker/qv32220/VersionInfo.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/SignalSafeReplace.h"
#include "platform/process/Launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

char CExceptionLog::m_szLogfileName[260] = {0};
int CExceptionLog::m_hReportFile = -1;
int CExceptionLog::m_bAppendToLogfile = 0;
unsigned CExceptionLog::m_nMaxSize = 131072;
// Set once the header is written and not reset; from then on an existing file is continued
// whatever its size or the append flag.
int CExceptionLog::m_bAppStarted = 0;

namespace {

// The header's texts, formatted at load.
char gApplication[4096];
char gStartedAt[32];
char gVersion[64];
char gSystem[256];
char gServicePack[256];

std::size_t length(const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Cuts the text at size - 1 characters and terminates it. snprintf is not async-signal-safe, so
// this belongs to preparation, not to the crash path.
void copyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

struct CodeName {
  std::uint32_t code;
  const char* name;
};
constexpr CodeName kCodeNames[] = {
    {0xC0000005, "ACCESS_VIOLATION"},      {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},            {0x80000004, "SINGLE_STEP"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},       {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},      {0xC0000006, "IN_PAGE_ERROR"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},   {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC00000FD, "STACK_OVERFLOW"},        {0xC0000026, "INVALID_DISPOSITION"},
    {0x80000001, "GUARD_PAGE"},            {0xC0000008, "INVALID_HANDLE"},
};

}  // namespace

void CExceptionLog::PrepareAtLoad() {
  const std::string program = platform::process::executablePath();
  copyText(gApplication, sizeof gApplication, program.c_str());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(gStartedAt, sizeof gStartedAt, "%d/%m/%Y - %H:%M:%S", &local);
  CQv32FileVersionInfo version;
  gVersion[0] = 0;
  if (version.Open(program.c_str())) version.GetFixedFileVersion(gVersion, sizeof gVersion);
  CQv32SystemVersionInfo system;
  system.GetSystemName(gSystem, sizeof gSystem);
  system.GetServicePack(gServicePack, sizeof gServicePack);

  // A path set earlier wins over the default; the header buffers above are filled in either case.
  if (m_szLogfileName[0]) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  std::string name = program.empty() ? "Exception.rpt" : program.substr(program.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only an extension of three or more characters is replaced: "tool.exe" gives "tool.RPT", but
  // "tool.so" gives "tool.so.RPT".
  if (dot != std::string::npos && name.size() - dot - 1 >= 3)
    name = name.substr(0, dot + 1) + "RPT";
  else if (!program.empty())
    name += ".RPT";  // programs here have no extension to replace
  SetLogfileName((folder + name).c_str());
}

void CExceptionLog::SetLogfileName(const char* path) {
  if (path) copyText(m_szLogfileName, sizeof m_szLogfileName, path);
}

int CExceptionLog::OpenLogfile(int) {
  if (m_hReportFile >= 0) return m_hReportFile;
  // An earlier report is continued through platform/fs's append; a report begun afresh is a
  // new file put in the old one's place, never the old one emptied, so a hard link to it
  // keeps its bytes. Either refuses a link at the name, what is no regular file, another
  // user's file and a file another program holds: the report is then not written.
  struct stat info {};
  const bool exists = ::lstat(m_szLogfileName, &info) == 0;
  // Before the first header, the file is kept only if appending is on, it is a regular file and it
  // is within the limit: by default 131072 bytes are continued, 131073 begin afresh.
  const bool keep = exists && (m_bAppStarted || (m_bAppendToLogfile && S_ISREG(info.st_mode) &&
                                                 info.st_size <= static_cast<off_t>(m_nMaxSize)));
  int fd = -1;
  if (keep) {
    fd = platform::fs::openToAppendInSignalHandler(m_szLogfileName);
  } else {
    static char made[sizeof m_szLogfileName + 32];
    fd = platform::fs::createBesideInSignalHandler(m_szLogfileName, O_DSYNC, made, sizeof made);
    // The open descriptor follows the new file to its final name. If the move fails it is closed,
    // so no report goes to a file nobody would look for.
    if (fd >= 0 && !platform::fs::putInPlaceInSignalHandler(made, m_szLogfileName)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return -1;
  // Must be set before writeHeader, because WriteText does nothing while the descriptor is
  // negative.
  m_hReportFile = fd;
  if (!m_bAppStarted) {
    writeHeader();
    m_bAppStarted = 1;
  }
  return fd;
}

void CExceptionLog::CloseLogfile() {
  if (m_hReportFile >= 0) ::close(m_hReportFile);
  m_hReportFile = -1;
}

void CExceptionLog::WriteText(const char* text) {
  if (m_hReportFile < 0 || !text) return;
  std::size_t left = length(text);
  // write may take only part of the text, so the loop goes on with the rest; a result of 0 or
  // below gives up without telling the caller.
  while (left > 0) {
    const ssize_t written = ::write(m_hReportFile, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

// digits may be at most 16, the room in the buffer. Higher digits of a larger value are dropped:
// 0x1234 with 2 digits gives "34".
void CExceptionLog::WriteHex(std::uint64_t value, int digits) {
  char text[17] = {0};
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 15];
  text[digits] = 0;
  WriteText(text);
}

// Fills the buffer from index 22 backwards, leaving index 23 as the terminator. 7 with minDigits 2
// gives "07", or " 7" with a blank as pad; 123 stays "123". The do loop runs once even for 0,
// which gives "0".
void CExceptionLog::WriteDecimal(std::uint64_t value, int minDigits, char pad) {
  char text[24] = {0};
  int at = 22;
  do {
    text[at--] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && at >= 0);
  while (22 - at < minDigits && at >= 0) text[at--] = pad;
  WriteText(text + at + 1);
}

int CExceptionLog::WriteLogfile(const char* format, ...) {
  char text[1025];
  va_list args;
  va_start(args, format);
  const int formatted = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A file that was already open stays open, so text can be added in the middle of a caller's own
  // sequence of writes.
  const bool wasOpen = IsOpen();
  if (!wasOpen && OpenLogfile() < 0) return 0;
  WriteText(text);
  if (!wasOpen) CloseLogfile();
  // vsnprintf returns the full length even when it cut the text, hence the cap at the 1024
  // characters that fit.
  return formatted < 0 ? 0 : std::min(formatted, 1024);
}

const char* CExceptionLog::GetExceptionString(std::uint32_t code) {
  for (const CodeName& entry : kCodeNames)
    if (entry.code == code) return entry.name;
  return "";
}

void CExceptionLog::writeHeader() {
  WriteText("//============== Application start ==================\n");
  WriteText("Application:      ");
  WriteText(gApplication);
  WriteText("\nStarted at:       ");
  WriteText(gStartedAt);
  WriteText("\nVersion:          ");
  WriteText(gVersion);
  WriteText("\nOperating system: ");
  WriteText(gSystem);
  if (gServicePack[0]) {
    WriteText(" (");
    WriteText(gServicePack);
    WriteText(")");
  }
  WriteText("\n\n");
}
