/*
 * Formats text, writes text files through descriptors, appends log lines and words status codes.
 * Callers open a file with OpenTextFile, pass the descriptor to WriteToFile and finish with
 * CloseTextFile; WriteToLog stands apart, taking a file name and doing its whole append in one
 * call. No state is kept here between calls, so the caller owns each open descriptor.
 */
#include "Components/Basics/Qmt.h"

#include "Components/Basics/TimeStamp.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/ShareLock.h"
#include "platform/text/CrtFormat.h"
#include "platform/fs/FileFromText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <new>

namespace Qmt {

namespace {

// Limits the formatted text of a log line in bytes; the time stamp and line end come on top.
constexpr std::size_t kMaxLogText = 1023;

bool writeAll(int file, const char* data, std::size_t size) { return platform::fs::writeExactly(file, data, size); }

// The code is unsigned so that values with the top bit set compare directly with the cast status
// in GetErrorMessage.
struct StatusText {
  std::uint32_t code;
  const char* text;
};

// The descriptions the system gives for the status codes the library passes on.
constexpr StatusText kStatusTexts[] = {
    {0x00000000u, "The operation completed successfully."},
    {0x00000001u, "Incorrect function."},
    {0x80004001u, "Not implemented"},
    {0x80004002u, "No such interface supported"},
    {0x80004003u, "Invalid pointer"},
    {0x80004004u, "Operation aborted"},
    {0x80004005u, "Unspecified error"},
    {0x8000FFFFu, "Catastrophic failure"},
    {0x80070002u, "The system cannot find the file specified."},
    {0x80070003u, "The system cannot find the path specified."},
    {0x80070005u, "Access is denied."},
    {0x80070006u, "The handle is invalid."},
    {0x8007000Eu, "Not enough storage is available to complete this operation."},
    {0x80070057u, "The parameter is incorrect."},
    {0x80070070u, "There is not enough space on the disk."},
};

}  // namespace

long Format(std::string& text, const char* format, ...) {
  // Cleared before formatting, so no argument may point into text itself. A null format gives
  // empty text and 0, the same as success.
  text.clear();
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  try {
    text = platform::text::crtVFormat(format, args);
  } catch (const std::bad_alloc&) {
    va_end(args);
    text.clear();
    // Running out of memory is reported as -1 with empty text instead of an exception.
    return -1;
  }
  va_end(args);
  return 0;
}

// truncate takes precedence over create: it also makes a missing file. With neither flag set the
// file must already exist.
int OpenTextFile(const char* name, bool create, bool truncate) {
  if (!name || !*name) return kInvalidTextFile;
  const std::string path = platform::fs::pathOfText(name).native();
  constexpr unsigned kReadWrite = platform::fs::kGenericRead | platform::fs::kGenericWrite;
  constexpr unsigned kUnshared = 0;
  // A new empty file replaces an old one when it is closed (CreateFile.h): nothing is emptied
  // in place, a file another program holds is refused.
  if (truncate) {
    const int file = platform::fs::createFile(path, kReadWrite, platform::fs::kCreateAlways, kUnshared);
    return file < 0 ? kInvalidTextFile : file;
  }
  if (!create) {
    const int file = platform::fs::createFile(path, kReadWrite, platform::fs::kOpenExisting, kUnshared);
    return file < 0 ? kInvalidTextFile : file;
  }
  // Opened at its end, or made: the file is appended to, never through a link.
  for (int attempt = 0; attempt < 2; ++attempt) {
    platform::fs::AppendFile existing(path, platform::fs::appendingTo(platform::fs::readsNothing()),
                                      platform::fs::AppendFile::Access::ReadWrite);
    if (existing.isOpen()) {
      // release hands the descriptor over, so from here this function must close it on failure or
      // pass it to the caller.
      const int file = existing.release();
      if (platform::fs::lockForSharing(file, true, kUnshared)) return file;
      ::close(file);
      return kInvalidTextFile;
    }
    // Only a missing file leads on to creation; any other reason for not opening it ends the call.
    if (existing.status().code != ENOENT) return kInvalidTextFile;
    const int made = platform::fs::createFile(path, kReadWrite, platform::fs::kCreateNew, kUnshared);
    if (made >= 0) return made;
    // EEXIST means another program made the file after the open above found none. The second round
    // then opens that file; a second such collision gives up.
    if (errno != EEXIST) return kInvalidTextFile;
  }
  return kInvalidTextFile;
}

void CloseTextFile(int file, bool flush) {
  if (file == kInvalidTextFile) return;
  // The flush must come before the close, while the descriptor is still valid.
  if (flush) ::fsync(file);
  // A file opened with truncate takes the old one's place at this close, so callers must end with
  // CloseTextFile.
  platform::fs::closeFile(file);
}

bool WriteToFile(int file, const char* text, bool timeStamp, bool newLine) {
  // A failed open can be passed straight in and simply gives false.
  if (file == kInvalidTextFile) return false;
  bool ok = true;
  if (timeStamp) {
    const std::string stamp = TIME::GetCurrentDateTime() + " ";
    ok = writeAll(file, stamp.data(), stamp.size()) && ok;
  }
  // The write stands before "&& ok" so that it still runs after an earlier part failed; the result
  // is true only when each requested part was written. A null text with newLine set writes just
  // the line end.
  if (text) ok = writeAll(file, text, std::char_traits<char>::length(text)) && ok;
  if (newLine) ok = writeAll(file, "\r\n", 2) && ok;
  return ok;
}

bool WriteToLog(const char* fileName, const char* format, ...) {
  if (!fileName || !format) return false;
  va_list args;
  va_start(args, format);
  std::string line = platform::text::crtVFormat(format, args);
  va_end(args);
  // Cut before the stamp and "\r\n" are added, so even an overlong line keeps both.
  if (line.size() > kMaxLogText) line.resize(kMaxLogText);

  // A log is appended to, never through a link and never while another program holds it; a
  // missing one is made (nothing is ever emptied). A line that does not fit is taken back.
  const std::string stamped = TIME::GetCurrentDateTime() + " " + line + "\r\n";
  return static_cast<bool>(platform::fs::appendOrCreate(platform::fs::pathOfText(fileName).native(), stamped,
                                                         platform::fs::appendingTo(platform::fs::readsNothing())));
}

std::string GetErrorMessage(long status) {
  // Keeps the low 32 bits, so a negative status matches its table code whatever the width of long:
  // -2147467259 becomes 0x80004005 and gives "(hr = 80004005 : 'Unspecified error')".
  const auto code = static_cast<std::uint32_t>(status);
  // Stays empty for a code outside the table, so the message then shows the number with empty
  // quotes.
  const char* description = "";
  for (const StatusText& entry : kStatusTexts)
    if (entry.code == code) description = entry.text;
  return platform::text::crtFormat("(hr = %x : '%s')", code, description);
}

}  // namespace Qmt
