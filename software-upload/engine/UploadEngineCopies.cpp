// Copies between the PC and the instrument's file system, in blocks of 450 bytes.

#include "maker/loadix107/Loadix107.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <cstring>
#include <unistd.h>

namespace upload {

namespace {

using namespace loadix107;

constexpr unsigned kIncompleteInstrumentFile = 61400;
// Stands in for the size of a file the listing does not show, so the progress bar has a range
// before the real size is known.
constexpr std::uint32_t kSizeWhenUnlisted = 5000;
// A copy back is held in memory until it is put in place; the instrument's files are far smaller.
constexpr std::size_t kLargestInstrumentFile = std::size_t{64} << 20;

std::string TooLargeForACopyBack(const std::string& instrumentPath) {
  return ShownHeaderText(instrumentPath) + ": larger than the " + std::to_string(kLargestInstrumentFile) +
         " bytes such a file may hold";
}

// The bar counts in int; the instrument's devices hold far less than that.
int barValue(std::uint64_t bytes) {
  return static_cast<int>(std::min<std::uint64_t>(bytes, std::numeric_limits<int>::max()));
}

// Reads up to count bytes; fewer only at the end of the file or on an error (then -1).
ssize_t readBlock(int fd, char* out, std::size_t count) {
  // read may deliver less than asked before the end of the file. The loop fills the block, because
  // CopyFileToInstrument takes a short block as the last one.
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, out + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Closes the descriptor on every return of the copy; -1 means nothing was opened.
class PcFile {
 public:
  ~PcFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
};

}  // namespace

// The file is closed before it is deleted. The clean-up bound covers just these two calls: its
// scope ends before the message is shown, so the time the user takes to answer does not count
// against it.
void CUploadEngine::DropIncompleteInstrumentFile(loadix107::FIL_HANDLE handle, const std::string& path) {
  bool deleted = false;
  {
    CleanUpScope bounded(*this);
    FIL_Close(handle);
    deleted = FIL_Delete(path.c_str()) == RC_OK;
  }
  if (!deleted) ReportIncompleteInstrumentFile(path);
}

void CUploadEngine::ReportIncompleteInstrumentFile(const std::string& path) {
  incompleteInstrumentFile_ = path;
  platform::prompt::Message message;
  message.text = textUtf8(kIncompleteInstrumentFile) + ShownHeaderText(path);
  message.stringId = kIncompleteInstrumentFile;
  message.icon = platform::prompt::Icon::Warning;
  platform::prompt::show(message);
}

int CUploadEngine::CopyFileToInstrument(const std::string& pcPath, const std::string& target) {
  PcFile pc;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(DiskPathOf(pcPath), pc.fd, size)) return 0;
  if (size == 0) return 1;

  OpenProgressWindow();
  BeginFileStep(StepKind::Transfer, pcPath, barValue(size));

  // A target that does not start with "A:" is checked against C:, also one that names no drive.
  const char* device = target.rfind("A:", 0) == 0 ? "A:" : "C:";
  FIL_DEVINFO info;
  // The space is checked before the old file is deleted, so a full device costs the user nothing.
  // The room the old file would free is not counted.
  if (FIL_InquireDevice(device, info) != RC_OK || info.freeBytes < size) return 0;

  std::string path;
  std::string folder;
  // "C:\CONF\A.DAT" has a dot and is taken as the full path, with folder "C:\CONF". "C:\CONF" has
  // none, so a PC file A.DAT goes to "C:\CONF\A.DAT". The cut uses the GBK search because the
  // second byte of a GBK character can equal a backslash.
  if (target.find('.', 1) != std::string::npos) {
    path = target;
    const auto cut = platform::text::gbkFindLastOf(target, "\\");
    folder = cut == std::string::npos ? std::string() : target.substr(0, cut);
  } else {
    // The PC file's name becomes the instrument's (GBK) name here, or the copy is refused.
    const std::optional<std::string> name = platform::text::gbkFromDiskName(platform::fs::fileName(pcPath));
    if (!name) return 0;
    folder = target;
    path = target + "\\" + *name;
  }

  // The delete's result is not looked at, since the file may simply not exist. The open for
  // reading is the test: if it succeeds, the old file is still there and the copy is refused.
  FIL_Delete(path.c_str());
  FIL_HANDLE handle = 0;
  if (FIL_Open(path.c_str(), FIL_MODE_READ, 0, handle) == RC_OK) {
    FIL_Close(handle);
    return 0;
  }
  // The folder may exist already, so the result is ignored; a folder that cannot be used shows up
  // when the file is opened for writing.
  FIL_MkDir(folder.c_str());
  if (FIL_Open(path.c_str(), FIL_MODE_WRITE, 0, handle) != RC_OK) return 0;

  std::uint64_t written = 0;
  bool first = true;
  for (;;) {
    FIL_BUFFER block;
    const ssize_t got = readBlock(pc.fd, block.data, FIL_BUFFER_SIZE);
    if (first) StepTo(0);
    first = false;
    // Both the end of the file (0) and a read error (-1) leave the loop here; comparing written
    // with size afterwards tells them apart.
    if (got <= 0) break;
    block.count = static_cast<unsigned short>(got);
    if (FIL_Write(handle, block, -1) != RC_OK) {
      DropIncompleteInstrumentFile(handle, path);
      return 0;
    }
    written += static_cast<std::uint64_t>(got);
    StepTo(barValue(written));
    // 1000 bytes go as 450, 450 and 100, and the short block ends the loop. With 900 bytes both
    // blocks are full, and the next read ends it with 0.
    if (got < FIL_BUFFER_SIZE) break;
  }
  // A PC file that could not be read to its end is not on the instrument whole.
  if (written != size) {
    DropIncompleteInstrumentFile(handle, path);
    return 0;
  }
  return FIL_Close(handle) == RC_OK ? 1 : 0;
}

// A cancel is tested first and leaves lastReturnCode as it was. An unanswered call stores its code
// there, which is what later clean-up calls and the callers' stop checks go by. doing appears only
// when the instrument did answer with an error.
std::string CUploadEngine::InstrumentFailure(const std::string& instrumentPath, const std::string& doing, short rc) {
  const std::string file = ShownHeaderText(instrumentPath);
  if (rc == RC_WAIT_ABANDONED && Cancelled()) return file + ": cancelled";
  if (isUnanswered(rc)) {
    lastReturnCode = rc;
    return file + ": the instrument does not answer (code " + std::to_string(rc) + ")";
  }
  return file + ": " + doing + " (code " + std::to_string(rc) + ")";
}

// pcCopyError_ doubles as the failure flag: it is emptied here, and the result is whether it is
// still empty. After a false, bytes may hold the part that arrived, so callers must not use it.
bool CUploadEngine::ReadFileFromInstrument(const std::string& instrumentPath, std::string& bytes) {
  bytes.clear();
  pcCopyError_.clear();
  // The step begins before the first command, so that Cancel is offered while any of them waits.
  BeginStep(StepKind::Download, instrumentPath.c_str(), barValue(kSizeWhenUnlisted));
  OpenProgressWindow();

  std::uint32_t size = kSizeWhenUnlisted;
  FIL_DSTAT entry;
  short listed = FIL_StartList(instrumentPath.c_str(), entry);
  for (; listed == RC_OK; listed = FIL_NextList(entry)) size = entry.size;
  if (isUnanswered(listed)) {
    // The failure is recorded before the clean-up scope begins, so that the scope already finds
    // the silent instrument in lastReturnCode.
    pcCopyError_ = InstrumentFailure(instrumentPath, "listing it failed", listed);
    CleanUpScope bounded(*this);
    FIL_EndList();
    return false;
  }
  FIL_EndList();
  // Refused by its listed size before it is opened: the line would carry all of it first.
  if (size > kLargestInstrumentFile) {
    pcCopyError_ = TooLargeForACopyBack(instrumentPath);
    return false;
  }
  // The step starts again, now with the listed size as the bar's range.
  BeginStep(StepKind::Download, instrumentPath.c_str(), barValue(size));

  FIL_HANDLE handle = 0;
  if (const short opened = FIL_Open(instrumentPath.c_str(), FIL_MODE_READ, 0, handle); opened != RC_OK) {
    pcCopyError_ = InstrumentFailure(instrumentPath, "the instrument cannot open it", opened);
    return false;
  }
  for (;;) {
    FIL_BUFFER block;
    const short read = FIL_Read(handle, FIL_BUFFER_SIZE, block, -1);
    if (read != RC_OK && read != RC_END_OF_FILE) {
      pcCopyError_ = InstrumentFailure(instrumentPath, "reading it from the instrument failed", read);
      break;
    }
    // The listed size may be missing or too low, so the limit is checked again before each block
    // is added.
    if (bytes.size() + block.count > kLargestInstrumentFile) {
      pcCopyError_ = TooLargeForACopyBack(instrumentPath);
      break;
    }
    bytes.append(block.data, block.count);
    StepTo(barValue(bytes.size()));
    // The block that comes with the end-of-file code is kept too, as it may carry the last bytes.
    // A block under 450 bytes ends the loop without another read.
    if (read == RC_END_OF_FILE || block.count != FIL_BUFFER_SIZE) break;
  }
  {
    CleanUpScope bounded(*this);
    FIL_Close(handle);
  }
  return pcCopyError_.empty();
}

bool CUploadEngine::CopyFileFromInstrument(const std::string& instrumentPath, const std::string& pcTarget) {
  std::string pcPath = pcTarget;
  if (platform::text::endsInNameSeparator(pcPath)) {
    // The instrument's (GBK) name becomes the PC's name here, or the copy is refused.
    const std::size_t slash = platform::text::gbkFindLastOf(instrumentPath, "\\/:");
    // "C:\CONF\P.DAT" copied to a folder gives the PC name "P.DAT"; a path with no separator is
    // taken whole.
    const std::optional<std::string> name =
        platform::text::gbkToUtf8Strict(slash == std::string::npos ? instrumentPath : instrumentPath.substr(slash + 1));
    if (!name) {
      pcCopyError_ = ShownHeaderText(instrumentPath) + ": its name is no GBK text";
      return false;
    }
    pcPath += *name;
  }
  std::string bytes;
  // The whole file is in memory before the PC is touched, so a broken transfer leaves the old PC
  // file in place.
  if (!ReadFileFromInstrument(instrumentPath, bytes)) return false;
  std::string refusal;
  // An empty native path means the PC name was refused; the refusal then becomes the copy's error
  // text.
  const std::string native = NativeUploadPath(pcPath, &refusal);
  const platform::fs::Result saved =
      native.empty() ? platform::fs::Result::failure(refusal)
                     : platform::fs::atomicSave(native, bytes, platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!saved) pcCopyError_ = saved.error;
  return saved.ok;
}

}  // namespace upload
