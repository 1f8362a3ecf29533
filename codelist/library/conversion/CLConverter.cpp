/*
 * Runs one conversion between code-list files and turns its integer result into a quiet return or
 * a CCLConverterException. Each converting method discards an old failure reason, notes which file
 * stands at the error path, calls the converter and passes the outcome to handleResult, and that
 * order matters. A .cde import takes two converter calls with a private temporary file between
 * them. The name lookup works differently: a callback puts the name in a file-level string, and
 * failure gives an empty name.
 */
#include "codelist/library/conversion/CLConverter.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "codelist/library/model/CLException.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/Gbk.h"

#include <cstring>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr const char* kErrorSuffix = ".ERR";
constexpr std::size_t kMaxBanner = 60;

void removeErrorFile(const std::string& errorFile) { clc::detail::removeFile(clc::detail::nativePath(errorFile.c_str())); }

// The error file beside a source as it stood before a run: what the run put there (a new
// file, or one put in place of the old) is the run's own to remove; a listing an earlier run
// left the user stays.
class ErrorFileBefore {
 public:
  explicit ErrorFileBefore(const std::string& errorFile) : native_(clc::detail::nativePath(errorFile.c_str())) {
    struct stat status {};
    // lstat looks at the entry itself, not at what a link points to. Device and inode identify the
    // file, so a new file under the same name counts as a different one. With nothing there,
    // before_ stays empty.
    if (::lstat(native_.c_str(), &status) == 0) before_ = {status.st_dev, status.st_ino};
  }
  void removeWhatTheRunMade() const {
    struct stat status {};
    // A link or a directory at this path is left alone.
    if (::lstat(native_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if (before_ && before_->first == status.st_dev && before_->second == status.st_ino) return;
    clc::detail::removeFile(native_);
  }

 private:
  std::string native_;
  std::optional<std::pair<dev_t, ino_t>> before_;
};

// Result 0 removes the error file; 4 keeps it for the user and names it; a stopped run ends
// quietly; others throw alone, the error file the run made removed (the message carries the
// reason). A failure carries the reason the converter took from the file system.
void handleResult(int result, const std::string& source, const std::string& target, const std::string& errorFile,
                  const ErrorFileBefore& before) {
  // Taken before any file is removed, so the reason is the one the conversion left.
  const std::string reason = clc::ClcTakeFailureReason();
  if (result == clc::ClcOk) {
    removeErrorFile(errorFile);
    return;
  }
  if (result == clc::ClcStopped) {
    before.removeWhatTheRunMade();
    return;
  }
  if (result != clc::ClcIvraErrors) before.removeWhatTheRunMade();
  throw CCLConverterException(static_cast<unsigned>(result), source, target,
                              result == clc::ClcIvraErrors ? errorFile : std::string(), reason);
}

// The callback receives only a record type and its data, so the name travels through this
// variable. Two lookups must not run at the same time.
std::string ivraCodelistName;

short readCodelistName(short type, void* data) {
  if (type != 20) return IVR_NO_MORE;
  const auto* record = static_cast<const unsigned char*>(data);
  const char* name = reinterpret_cast<const char*>(record);
  // The name may fill its 31 bytes without a terminator; strnlen then stops at 31.
  ivraCodelistName.assign(name, strnlen(name, 31));
  _IVR_DATIME date{};
  // Copied out because a record in a byte buffer need not be aligned for the structure.
  std::memcpy(&date, record + 92, sizeof date);
  double mjd = 0.0;
  // The converted date is not used further; the conversion serves as a check of the record. Years
  // up to 1900 skip it.
  if (date.year > 1900 && TRN_DTtoMJD(&date, &mjd) != TRN_OK) return IVR_STOP;
  return IVR_OK;
}

}  // namespace

std::string ConverterBanner(const std::string& productVersion) {
  // The fixed words take 17 bytes, which leaves 43 for the version.
  return platform::text::gbkLeft("Kdr DLL, Version " + productVersion, kMaxBanner);
}

CCLConverter::CCLConverter() : CCLConverter(TERRAK_PROGRAM_VERSION) {}

CCLConverter::CCLConverter(const std::string& productVersion) {
  clc::ClcSetBanner(ConverterBanner(productVersion).c_str());
}

void CCLConverter::Convert(const std::string& sourcePath, const std::string& crfPath) {
  // Without the length check, size() - 3 would wrap around for a shorter path and substr would
  // throw.
  const std::string ending =
      platform::text::fileNameLower(sourcePath.size() >= 3 ? sourcePath.substr(sourcePath.size() - 3) : "");
  if (ending == "ivr") ImportIvra(sourcePath, crfPath);
  else if (ending == "cde") ImportCde(sourcePath, crfPath);
}

void CCLConverter::ExportCodelistToIvra(const std::string& crfPath, const std::string& ivrPath) {
  // Drops a reason left by an earlier call, which handleResult would otherwise report for this
  // one.
  clc::ClcTakeFailureReason();
  const std::string errorFile = crfPath + kErrorSuffix;
  // Must be built before the converter runs, or the run's own error file would pass for an earlier
  // one.
  const ErrorFileBefore before(errorFile);
  handleResult(clc::ClcExportCodelistIvra(crfPath.c_str(), ivrPath.c_str(), errorFile.c_str(), clc::ClcCodelist),
               crfPath, ivrPath, errorFile, before);
}

void CCLConverter::ImportIvra(const std::string& ivrPath, const std::string& crfPath) {
  clc::ClcTakeFailureReason();
  const std::string errorFile = ivrPath + kErrorSuffix;
  const ErrorFileBefore before(errorFile);
  handleResult(clc::ClcAnalyseIvraFile(ivrPath.c_str(), crfPath.c_str(), errorFile.c_str(), clc::ClcCodelist),
               ivrPath, crfPath, errorFile, before);
}

void CCLConverter::ImportCde(const std::string& cdePath, const std::string& crfPath) {
  clc::ClcTakeFailureReason();
  const std::string tesk = clc::detail::privateTempFile("Tesk");
  // No conversion has run yet, so the exception carries 0 and names no error file.
  if (tesk.empty()) throw CCLConverterException(0, cdePath, crfPath, std::string(), clc::ClcTakeFailureReason());
  const std::string errorFile = cdePath + kErrorSuffix;
  const ErrorFileBefore before(errorFile);
  int result = clc::ClcConvertFileTesk(cdePath.c_str(), tesk.c_str(), errorFile.c_str(), clc::ClcCodelist);
  // Any result but ClcOk, ClcValuesCut included, skips the second step and goes to handleResult as
  // it is.
  if (result == clc::ClcOk) {
    removeErrorFile(errorFile);
    result = clc::ClcImportCdeCodelist(tesk.c_str(), crfPath.c_str(), errorFile.c_str(), clc::ClcCodelist);
  }
  // Removed before handleResult, which may throw.
  clc::detail::removeFile(tesk);
  handleResult(result, cdePath, crfPath, errorFile, before);
}

std::string CCLConverter::ReadCodelistNameFromIvra(const std::string& ivrPath) {
  if (!platform::fs::fileExists(clc::detail::nativePath(ivrPath.c_str()))) return {};
  // Otherwise a file without a name record would return the name of the previous lookup.
  ivraCodelistName.clear();
  const std::string errorFile = clc::detail::privateTempFile("ERR");
  if (errorFile.empty()) return {};
  // A name collected before the analysis failed is dropped.
  if (IVR_Analyse(ivrPath.c_str(), errorFile.c_str(), readCodelistName, IVR_MODE_READ, nullptr, nullptr) != IVR_OK)
    ivraCodelistName.clear();
  clc::detail::removeFile(errorFile);
  return ivraCodelistName;
}
