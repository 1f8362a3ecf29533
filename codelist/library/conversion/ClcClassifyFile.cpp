/*
 * Determines what kind of file a path names and what content it holds. The extension picks the
 * test: a database is opened, an interchange file is run through the analyser, and the other known
 * types are judged by their first bytes. Kind and flags start as unknown and zero, and the helpers
 * change them on a match, so ClcOk with an unknown kind is a normal answer.
 */
#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/GbkPath.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace clc {
namespace {

// Up to count leading bytes of the file; false when it is no regular file that opens.
// closeFailed: why closing it failed, empty when it did not.
bool readHead(const std::string& path, std::size_t count, std::string& head, std::string& closeFailed) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(path, fd, size)) return false;
  head.assign(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, head.data() + got, count - got);
    // A read interrupted by a signal is repeated; end of file and other errors end the loop with
    // what has arrived.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cut to the bytes read, so that padding zeros never count as file content.
  head.resize(got);
  if (::close(fd) != 0) closeFailed = detail::cannot("close", path, std::strerror(errno));
  return true;
}

// The size test comes first because substr throws when the offset lies past the end; a short head
// just does not match.
bool at(std::string_view head, std::size_t offset, std::string_view text) {
  return head.size() >= offset + text.size() && head.substr(offset, text.size()) == text;
}

// The 16-character form starts with "*", which moves the word index to offset 1 and the sign to 7.
// For example, "410001+00000001 " has 41 at 0, "+" at 6 and a blank at 15, so it is ClcKindTesk8
// with ClcCodelist.
void classifyTesk(std::string_view head, int& kind, int& flags) {
  auto wordIndex = [&](std::size_t offset) {
    if (at(head, offset, "11")) return ClcPoints;
    if (at(head, offset, "41")) return ClcCodelist;
    return ClcContent{};
  };
  if (at(head, 0, "*") && wordIndex(1) && at(head, 7, "+") && at(head, 24, " ")) {
    kind = ClcKindTesk16;
    flags |= wordIndex(1);
  } else if (wordIndex(0) && at(head, 6, "+") && at(head, 15, " ")) {
    kind = ClcKindTesk8;
    flags |= wordIndex(0);
  }
}

// A code-list database that the database manager opens. What it finds no code-list database
// in is of no known kind; a file the manager could not be given at all is a failure with its
// reason, never taken for a file of no known kind.
int classifyDatabase(const std::string& native, int& kind, int& flags) {
  short handle = -1;
  std::string why;
  short status = TRN_OK;
  // Lives until the function returns, so the handle is closed before the copy is destroyed.
  detail::PrivateCodelistCopy copy;
  if (!detail::openCodelistForReading(native, handle, why, copy, &status))
    return status != TRN_OK ? ClcOk : detail::failWith(ClcFailed, why);
  kind = ClcKindCodelistDatabase;
  flags |= ClcCodelist;
  // Kind and flags are already set here, so the caller has them even when closing fails.
  const short closed = TRN_Close(handle);
  return closed == TRN_OK ? ClcOk : detail::failWith(ClcCloseFailed, detail::databaseFailure("close", native, closed));
}

int seen = 0;  // what the records of the interchange file being classified showed

// The order of records matters: types 17 and 20 to 22 stop the analysis unless a type 8 came
// before. Types 5, 20 leave 0x09, an interchange code list; types 5, 8, 34 leave 0x07, which means
// points.
short classifyRecord(short type, void*) {
  switch (type) {
    case 5: seen |= 0x01; return IVR_OK;
    case 8: seen |= 0x02; return IVR_OK;
    case 17: case 20: case 21: case 22:
      seen |= 0x08;
      return (seen & 0x02) ? IVR_OK : IVR_STOP;
    case 34: seen |= 0x04; return IVR_STOP;
    default: return IVR_OK;
  }
}

int classifyIvra(const char* path, int& kind, int& flags) {
  const std::string errorFile = detail::privateTempFile("ERR");
  if (errorFile.empty()) return ClcFailed;
  seen = 0;
  // The return value is not used, since the callback itself may stop the analysis early; the bits
  // in seen decide.
  IVR_Analyse(path, errorFile.c_str(), classifyRecord, IVR_MODE_READ, nullptr, nullptr);
  if (seen & 0x01) kind = ClcKindIvra;
  if ((seen & 0x08) && !(seen & 0x02)) flags |= ClcCodelist;
  else if ((seen & 0x04) && (seen & 0x02)) flags = ClcPoints;
  // A temporary file that cannot be removed gives ClcCloseFailed, with kind and flags still set.
  return detail::removeFile(errorFile) ? ClcOk : ClcCloseFailed;
}

}  // namespace

int ClcClassifyFile(const char* path, int* kind, int* flags) {
  if (path == nullptr || kind == nullptr || flags == nullptr) return ClcMissingArgument;
  *kind = ClcKindUnknown;
  *flags = 0;
  const std::string extension = platform::text::fileNameLower(platform::fs::extension(path));
  if (extension == "crf") return classifyDatabase(detail::nativePath(path), *kind, *flags);
  if (extension == "ivr") return classifyIvra(path, *kind, *flags);
  // Each size covers the furthest byte its test needs: offset 24 for tesk and 13 marker bytes for
  // cde. The frt markers may stand anywhere within the 251 bytes.
  std::size_t headSize = 0;
  if (extension == "tesk") headSize = 30;
  else if (extension == "cde") headSize = 15;
  else if (extension == "frt") headSize = 251;
  else return ClcOk;

  std::string head;
  std::string closeFailed;
  // A file that cannot be opened here is reported as unknown, not as a failure.
  if (!readHead(detail::nativePath(path), headSize, head, closeFailed)) return ClcOk;

  if (extension == "tesk") {
    classifyTesk(head, *kind, *flags);
  } else if (extension == "cde") {
    if (at(head, 0, "@new_lst_orig")) {
      *kind = ClcKindCde;
      *flags |= ClcCodelist;
    }
  } else if (head.find("@frt_orig") != std::string::npos) {
    *kind = ClcKindFormat;
    *flags |= ClcFormat;
  } else if (head.find("@t:FRT") != std::string::npos) {
    *kind = ClcKindFormat;
    *flags |= ClcFormat | ClcNewerFormat;
  }
  return closeFailed.empty() ? ClcOk : detail::failWith(ClcCloseFailed, closeFailed);
}

}  // namespace clc
