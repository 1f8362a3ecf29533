/*
 * Turns one observation file into its compact form and puts the result into a target folder.
 * CompressToCompactRinex does the whole job: it derives the target name, opens the source, makes
 * the folder, lets the encoder draw lines from the source and push bytes into a replacement file,
 * and commits that file last. The converter class only keeps the source and program text until
 * Convert, which settles the folder, makes its own checks and passes the rest to that function.
 * The reason for a refusal goes into error_, where get_Error finds it.
 */
#include "Components/Brevin/rinex/Rinex2CRinex.h"

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/CompactRinexEncoder.h"
#include "Components/Brevin/rinex/CompactRinexInput.h"
#include "Components/Brevin/rinex/TargetFolder.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/process/Clock.h"
#include "platform/text/NameSeparators.h"
#include "platform/fs/FileFromText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An empty folder stays empty: adding the separator would turn it into "/", the root.
CString withSeparator(const CString& folder) {
  return folder.empty() || platform::text::endsInNameSeparator(folder) ? folder : folder + "/";
}

// Closes a descriptor when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // The member is reset before the close, so the destructor cannot close the same number a second
  // time, even when this close reports a failure.
  bool close() {
    const int was = fd;
    fd = -1;
    return ::close(was) == 0;
  }
};

void setError(CString* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// Works on the last dot of the bare file name. "site0010.24O" has its dot at 8 and 12 characters,
// so exactly 4 remain and position 11 changes: "site0010.24d". Characters after the fourth, if
// there are any, are kept.
CString CompactRinexFileName(const CString& sourceName) {
  const CString name = platform::fs::fileName(sourceName);
  const std::size_t dot = name.rfind('.');
  if (dot == CString::npos || name.size() - dot < 4 || (name[dot + 3] != 'O' && name[dot + 3] != 'o')) return {};
  CString target = name;
  target[dot + 3] = 'd';
  return target;
}

HRESULT CompressToCompactRinex(const CString& source, const CString& targetFolder, CString& outputPath,
                               const CString& programText, CString* error) {
  if (source.empty() || targetFolder.empty()) return E_INVALIDARG;
  const CString targetName = CompactRinexFileName(source);
  if (targetName.empty()) {
    setError(error, source + ": not an observation file name (\"*.yyO\")");
    return E_FAIL;
  }
  // Both descriptors close themselves on every return path, so the early returns below need no
  // cleanup of their own for them.
  Descriptor input;
  std::uint64_t size = 0;
  const std::filesystem::path sourcePath = platform::fs::pathOfText(source);
  const platform::fs::Result opened = platform::fs::openRegularFile(sourcePath.native(), input.fd, size);
  if (!opened) {
    setError(error, platform::fs::reasonShowing(opened.error, sourcePath));
    return E_FAIL;
  }
  // The folder is made once the source has been accepted: a refused source leaves none.
  if (const std::string unmade = rinex::madeTargetFolder(withSeparator(targetFolder)); !unmade.empty()) {
    setError(error, unmade);
    return E_FAIL;
  }
  const CString target = withSeparator(targetFolder) + targetName;
  // The file the name leads to (a name differing only in case included) is the one written
  // and the one named to the caller.
  const std::string targetPath = platform::fs::pathOfText(target).native();
  if (targetPath.empty()) {
    // No single file bears the name: it is shown in the folder made for it, as it reads.
    const std::filesystem::path named = platform::fs::pathOfText(targetFolder) / std::string(targetName);
    setError(error, "cannot replace " + platform::fs::shownPathMarked(named) + ": " +
                        platform::fs::fileFromText(target, ".", platform::fs::LastPart::MayBeNew).refusal);
    return E_FAIL;
  }
  // Into a folder: a link at the target name is replaced, and the target is never the source.
  platform::fs::ReplacementFile replacement(targetPath,
                                            platform::fs::intoFolder({sourcePath.native()}));
  if (!replacement.refusal().empty()) {
    setError(error, platform::fs::reasonShowing(replacement.refusal(), targetPath));
    return E_FAIL;
  }
  Descriptor output;
  output.fd = replacement.create(O_WRONLY);
  if (output.fd < 0) {
    const int reason = errno;  // before the path is shown, which may change errno
    setError(error, platform::fs::shownPathMarked(targetPath) + ": cannot be written: " + std::strerror(reason));
    return E_FAIL;
  }
  // The encoder reports trouble by exception, and a failed write in the callback is thrown too, so
  // one handler discards the unfinished replacement for both.
  try {
    rinex::CompactRinexInput lines(input.fd);
    rinex::CCompactRinexEncoder encoder(
        lines,
        [&](std::string_view bytes) {
          if (!platform::fs::writeExactly(output.fd, bytes.data(), bytes.size())) {
            const int reason = errno;  // before the path is shown, which may change errno
            throw rinex::CompactRinexError(platform::fs::shownPathMarked(targetPath) + ": write failed: " +
                                           std::strerror(reason));
          }
        },
        source);
    encoder.Run(programText, platform::process::clock().now());
  } catch (const std::exception& failure) {
    setError(error, failure.what());
    replacement.discard();
    return E_FAIL;
  }
  // Closed by hand before the commit because a delayed write error may surface only here; left to
  // the destructor, it would go unnoticed and an incomplete file could replace the old target.
  if (!output.close()) {
    const int reason = errno;  // before the path is shown, which may change errno
    setError(error, platform::fs::shownPathMarked(targetPath) + ": write failed: " + std::strerror(reason));
    replacement.discard();
    return E_FAIL;
  }
  const platform::fs::Result committed = replacement.commit();
  if (!committed) {
    setError(error, committed.error);
    return E_FAIL;
  }
  // Set only after the commit, so on every failure the caller's value is left as it was.
  outputPath = targetPath;
  return S_OK;
}

HRESULT CRinex2CRinex::Convert(const CString& targetFolder, IConvertedFiles* produced, const CString&) {
  error_.clear();
  if (source_.empty()) return E_FAIL;
  // With no target folder given, the compact file goes beside its source, or into the current
  // folder when the source name has no folder part.
  CString folder = targetFolder;
  if (folder.empty()) {
    folder = platform::fs::windowsDirectoryOf(source_);
    if (folder.empty()) folder = ".";
  }
  folder = withSeparator(folder);
  // A source that is no regular file (a FIFO, a device) is refused before any folder is made.
  Descriptor source;
  // The size is required by the call but not used; this descriptor only serves the check, as
  // CompressToCompactRinex opens the source again itself.
  std::uint64_t size = 0;
  const std::filesystem::path sourcePath = platform::fs::pathOfText(source_);
  if (const platform::fs::Result opened = platform::fs::openRegularFile(sourcePath.native(), source.fd, size);
      !opened) {
    error_ = platform::fs::reasonShowing(opened.error, sourcePath);
    return E_FAIL;
  }
  if (const std::string refusal = rinex::targetFolderRefusal(folder); !refusal.empty()) {
    error_ = refusal;
    return E_FAIL;
  }
  CString output;
  // The function fills error_ directly, so its reason reaches get_Error without being copied here.
  const HRESULT result = CompressToCompactRinex(source_, folder, output, programVersion_, &error_);
  if (result != S_OK) return result;
  // Reported only after success; a caller that wants no list of produced files passes null.
  if (produced) produced->put_FileData(-1, output, FileTypeObservation, 0, 0, 0, 0);
  return S_OK;
}

// Holds a single source: a second call replaces the first, and an empty path leaves the earlier
// one in place.
HRESULT CRinex2CRinex::AddSourceFile(const CString& path) {
  if (path.empty()) return E_INVALIDARG;
  source_ = path;
  return S_OK;
}

HRESULT CRinex2CRinex::put_ProgramVersion(const CString& text) {
  programVersion_ = text;
  return S_OK;
}

// Time limits, decimation and append mode are accepted without effect, so a caller that sets them
// on any converter gets no error, yet the whole source is still converted.
HRESULT CRinex2CRinex::put_StartTime(std::uint32_t, std::uint32_t) { return S_OK; }
HRESULT CRinex2CRinex::put_EndTime(std::uint32_t, std::uint32_t) { return S_OK; }
HRESULT CRinex2CRinex::put_Decimation(std::uint32_t) { return S_OK; }
HRESULT CRinex2CRinex::put_AppendMode(const CString&, const CString&, int) { return S_OK; }
HRESULT CRinex2CRinex::put_PersistDecimator(int) { return E_NOTIMPL; }

// Convert clears the text at its start, so it belongs to the latest conversion and is empty after
// a successful one.
HRESULT CRinex2CRinex::get_Error(CString* text) {
  if (!text) return E_POINTER;
  *text = error_;
  return S_OK;
}

HRESULT CRinex2CRinex::get_Warning(CString* text) {
  if (!text) return E_POINTER;
  text->clear();
  return S_OK;
}

HRESULT CRinex2CRinex::get_Statistic(double*) { return E_NOTIMPL; }
HRESULT CRinex2CRinex::ConnectProgress(IProgressSink*) { return E_NOTIMPL; }
HRESULT CRinex2CRinex::DeleteDecimatorPersistance() { return E_NOTIMPL; }
