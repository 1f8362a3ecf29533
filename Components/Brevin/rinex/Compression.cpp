/*
 * Packs, unpacks and copies files, with the zip, gzip and program operations sharing one order:
 * make the folder of the output, pack, then delete the sources if asked. The four zip entry points
 * all end in zipList, a single source being wrapped in a list first. If packing fails and a copy
 * is wanted, CopySourceToTarget puts the unpacked sources into the output's folder, yet the call
 * still returns a failure. The compact RINEX conversion also rewrites an entry of the caller's
 * list.
 */
#include "Components/Brevin/rinex/Compression.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/REG.h"
#include "Components/Basics/TraceUtil.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/GzipPacking.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Components/Brevin/rinex/SelfExtractor.h"
#include "Components/Brevin/rinex/TargetFolder.h"
#include "Components/Brevin/rinex/ZipPacking.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/NameSeparators.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLogKey = "Software\\Corvex\\GPS Strivo\\DebugService";
constexpr const char* kLogValue = "EnableZIPLog";
constexpr std::uint32_t kAllTraceCategories = 0xFFFFFFFFu;

bool zipLogWanted() { return REG::Get(kLogKey, kLogValue, static_cast<const char*>(nullptr)) == "TRUE"; }

void traceZip(const std::string& line) {
  CTraceUtil::OutputString(kAllTraceCategories, ("Brevin zip: " + line + "\n").c_str());
}

// Only the two unpacking calls report here; the packing calls just return their failure code.
void reportFailure(const char* operation, long error) {
  const std::string text = platform::text::crtFormat("CCompression::%s failed. iError=%ld", operation, error);
  CEventLog("Brevin", text.c_str(), 1, 1);
}

// Entries whose data cannot be read are skipped. A null list or a failing count gives an empty
// result, which zipList and the list form of CopySourceToTarget both turn into a failure.
std::vector<std::string> listedFiles(IConvertedFiles* files) {
  std::vector<std::string> names;
  std::int32_t count = 0;
  if (!files || files->get_Count(&count) != S_OK) return names;
  for (std::int32_t i = 0; i < count; ++i) {
    CString name;
    if (files->get_FileData(i, name, nullptr, nullptr, nullptr, nullptr, nullptr) == S_OK) names.push_back(name);
  }
  return names;
}

void deleteFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) platform::fs::removeFile(platform::fs::pathOfText(file).native());
}

// A folder that cannot be made or a list without names ends the call before anything is copied;
// copyOnFailure matters only once writeZip itself has failed.
HRESULT zipList(IConvertedFiles* files, const CString& archive, int deleteSource, int copyOnFailure,
                bool withFolderNames) {
  if (!CCompression::CreateDirectoryFromFile(archive)) return E_FAIL;
  const std::vector<std::string> sources = listedFiles(files);
  if (sources.empty()) return E_FAIL;
  rinex::ZipPackOptions options;
  options.withFolderNames = withFolderNames;
  if (!withFolderNames && zipLogWanted()) options.log = traceZip;
  if (rinex::writeZip(archive, sources, options) != rinex::kPackingDone) {
    // deleteSource is passed on, so a source that was newly copied is removed even though the zip
    // failed.
    if (copyOnFailure) CCompression::CopySourceToTarget(files, archive, deleteSource);
    return E_FAIL;
  }
  if (deleteSource) deleteFiles(sources);
  return S_OK;
}

HRESULT zipOne(const CString& source, const CString& archive, int deleteSource, int copyOnFailure,
               bool withFolderNames) {
  if (source.empty() || archive.empty()) return E_FAIL;
  CConvertedFiles one;
  // zipList reads only the name back from this list, so the type flag and the four counters can
  // stay zero.
  one.put_FileData(-1, source, static_cast<FileTypeFlag>(0), 0, 0, 0, 0);
  return zipList(&one, archive, deleteSource, copyOnFailure, withFolderNames);
}

// CopySourceToTarget uses only the folder part of its target, so a plain folder needs a closing
// separator: "out/rinex" would mean the folder "out", while "out/rinex/" means "out/rinex". An
// empty folder stays empty, and the copy then returns 0.
CString withSeparator(const CString& folder) {
  return folder.empty() || platform::text::endsInNameSeparator(folder) ? folder : folder + "/";
}

// Copies without ever replacing a file (platform/fs's copy where no name stands): the copy is
// made whole beside the destination and takes the name only then, so a copy that fails part
// way leaves nothing.
bool copyNew(const std::string& from, const std::string& to) {
  return static_cast<bool>(
      platform::fs::copyFile(from, to, platform::fs::intoFolder({from}, platform::fs::ExistingTarget::Keep)));
}

}  // namespace

// Converts only the first readable observation entry and returns from inside the loop, so later
// ones stay untouched. A list without such an entry gives E_FAIL, and a failed conversion passes
// on the converter's own result.
HRESULT CCompression::CreateCRinex(IConvertedFiles* files, const CString& targetFolder, int deleteSource,
                                   const CString& programVersion, int copyOnFailure) {
  if (!files) return E_INVALIDARG;
  std::int32_t count = 0;
  files->get_Count(&count);
  for (std::int32_t i = 0; i < count; ++i) {
    CString name;
    FileTypeFlag type{};
    std::uint32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    if (files->get_FileData(i, name, &type, &c1, &c2, &c3, &c4) != S_OK || type != FileTypeObservation) continue;
    CRinex2CRinex converter;
    converter.AddSourceFile(name);
    converter.put_ProgramVersion(programVersion);
    CConvertedFiles produced;
    const HRESULT result = converter.Convert(targetFolder, &produced, "");
    if (result != S_OK) {
      if (copyOnFailure) CopySourceToTarget(name, withSeparator(targetFolder), deleteSource);
      return result;
    }
    CString compact;
    produced.get_FileData(0, compact, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (deleteSource) platform::fs::removeFile(platform::fs::pathOfText(name).native());
    // The index and counters are those read above, so only the name changes and the entry keeps
    // its place in the list.
    files->put_FileData(i, compact, FileTypeObservation, c1, c2, c3, c4);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CCompression::CreateZip(IConvertedFiles* files, const CString& archive, int deleteSource, int copyOnFailure) {
  return zipList(files, archive, deleteSource, copyOnFailure, false);
}

HRESULT CCompression::CreateZip(const CString& source, const CString& archive, int deleteSource, int copyOnFailure) {
  return zipOne(source, archive, deleteSource, copyOnFailure, false);
}

HRESULT CCompression::CreateZipWithSubdirectories(IConvertedFiles* files, const CString& archive, int deleteSource,
                                                  int copyOnFailure) {
  return zipList(files, archive, deleteSource, copyOnFailure, true);
}

HRESULT CCompression::CreateZipWithSubdirectories(const CString& source, const CString& archive, int deleteSource,
                                                  int copyOnFailure) {
  return zipOne(source, archive, deleteSource, copyOnFailure, true);
}

HRESULT CCompression::CreateGZip(const CString& source, const CString& gzipPath, int deleteSource, int copyOnFailure) {
  // An empty gzipPath needs no test of its own: CreateDirectoryFromFile returns 0 for it.
  if (source.empty() || !CreateDirectoryFromFile(gzipPath)) return E_FAIL;
  if (rinex::writeGzip(source, gzipPath) != rinex::kPackingDone) {
    if (copyOnFailure) CopySourceToTarget(source, gzipPath, deleteSource);
    return E_FAIL;
  }
  if (deleteSource) platform::fs::removeFile(platform::fs::pathOfText(source).native());
  return S_OK;
}

HRESULT CCompression::CreateExeZip(const CString& source, const CString& programPath, int deleteSource,
                                   const CString& caption, int copyOnFailure) {
  if (source.empty() || !CreateDirectoryFromFile(programPath)) return E_FAIL;
  // The source may be deleted only after kPackingDone; until then it is the one thing the failure
  // path can still copy.
  if (rinex::writeSelfExtractor(source, programPath, caption) != rinex::kPackingDone) {
    if (copyOnFailure) CopySourceToTarget(source, programPath, deleteSource);
    return E_FAIL;
  }
  if (deleteSource) platform::fs::removeFile(platform::fs::pathOfText(source).native());
  return S_OK;
}

HRESULT CCompression::CreateUnZip(const CString& archive, const CString& targetFolder, const CString& fileSpec) {
  if (archive.empty() || targetFolder.empty()) return E_INVALIDARG;
  // The folder is made before the archive is looked at, so it has to be creatable even for an
  // archive that is then refused.
  if (!rinex::makeTargetFolder(targetFolder)) return E_FAIL;
  const rinex::PackingResult result = rinex::extractZip(archive, targetFolder, fileSpec);
  if (result == rinex::kPackingDone) return S_OK;
  reportFailure("CreateUnZip", result);
  return E_FAIL;
}

HRESULT CCompression::CreateGUnZip(const CString& gzipFile, const CString& targetFolder) {
  if (gzipFile.empty() || targetFolder.empty()) return E_INVALIDARG;
  if (!rinex::makeTargetFolder(targetFolder)) return E_FAIL;
  const rinex::PackingResult result = rinex::extractGzip(gzipFile, targetFolder);
  if (result == rinex::kPackingDone) return S_OK;
  reportFailure("CreateGUnZip", result);
  return E_FAIL;
}

// Only the folder of target counts, and the copy keeps the source's own file name: source
// "in/x.obs" with target "out/day.zip" goes to "out/x.obs". A target without a folder part gives
// the bare file name.
int CCompression::CopySourceToTarget(const CString& source, const CString& target, int deleteSource) {
  if (source.empty() || target.empty()) return 0;
  const std::string folder = platform::fs::windowsDirectoryOf(target);
  const CString destination = (folder.empty() ? std::string() : folder + "/") + platform::fs::fileName(source);
  // Here the source already is the delivered file, so deleteSource is ignored; deleting would
  // remove it from the target as well.
  if (destination == source) return 1;
  // The same file under another name (".", a link, a bind mount) is already in place.
  const std::string nativeSource = platform::fs::pathOfText(source).native();
  const std::string nativeDestination = platform::fs::pathOfText(destination).native();
  struct stat standing {};
  // Device and inode numbers tell whether both names reach one file, which comparing the texts
  // cannot. When stat fails the check is passed over and the copy is tried.
  if (::stat(nativeDestination.c_str(), &standing) == 0 &&
      platform::fs::SourceFiles{nativeSource}.contains(standing.st_dev, standing.st_ino))
    return 1;
  // Another file already standing at the destination ends here with 0, before the deletion, so the
  // source is kept.
  if (!copyNew(nativeSource, nativeDestination)) return 0;
  if (deleteSource) platform::fs::removeFile(platform::fs::pathOfText(source).native());
  return 1;
}

int CCompression::CopySourceToTarget(IConvertedFiles* files, const CString& target, int deleteSource) {
  const std::vector<std::string> sources = listedFiles(files);
  if (sources.empty()) return 0;
  // One failure does not stop the loop. The remaining files are still tried, and those already
  // copied may have lost their source although the result is 0.
  int all = 1;
  for (const std::string& source : sources) {
    if (!CopySourceToTarget(source, target, deleteSource)) all = 0;
  }
  return all;
}

int CCompression::CreateDirectoryFromFile(const CString& path) {
  if (path.empty()) return 0;
  const std::string folder = platform::fs::windowsDirectoryOf(path);
  // A bare file name such as "day.zip" has no folder to make, which counts as success.
  if (folder.empty()) return 1;
  return rinex::makeTargetFolder(folder) ? 1 : 0;
}
