#include "data-exchange/application/startup/CommandLine.h"

#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

bool isSwitch(const std::string& text, const char* name) { return platform::text::equalsNoCase(text, name); }

std::string currentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Whether what stands at native is a regular file that opens for reading and writing
// (without being changed, and without waiting on a FIFO).
bool opensForUpdate(const std::string& native) {
  const int fd = platform::fs::createFile(native, platform::fs::kGenericRead | platform::fs::kGenericWrite,
                                          platform::fs::kOpenExisting, platform::fs::kShareRead | platform::fs::kShareWrite);
  if (fd < 0) return false;
  platform::fs::closeFile(fd);
  return true;
}

}  // namespace

void CVEXACommandLineInfo::ParseParam(const char* param, bool flag, bool) {
  if (param == nullptr) return;
  m_parametersSeen = true;
  const std::string text(param);
  if (isSwitch(text, "impdlg")) {
    m_mode = kImport;
  } else if (isSwitch(text, "expdlg")) {
    m_mode = kExport;
  } else if (isSwitch(text, "tesk")) {
    m_formatMode = 1;
  } else if (text.size() >= 7 && platform::text::equalsNoCase(text.substr(0, 7), "format:")) {
    m_formatMode = 2;
    const std::string name = text.substr(text.find(':') + 1);
    // A name that does not fit the record is refused rather than cut to another name.
    m_formatNameTooLong = name.size() >= kFormatNameSize;
    m_formatName = m_formatNameTooLong ? std::string() : name;
  } else if (isSwitch(text, "pnts")) {
    m_dataKinds |= 1;
  } else if (isSwitch(text, "meas")) {
    m_dataKinds |= 2;
  } else if (isSwitch(text, "cdelst")) {
    m_dataKinds |= 8;
  }
  if (!flag && m_strFileName.empty()) m_strFileName = text;
}

bool CVEXACommandLineInfo::CheckTarget() {
  if (!m_parametersSeen) return true;
  if (m_formatNameTooLong) return false;
  if (m_mode != kImport && m_mode != kExport) return false;
  return CompleteFileName();
}

bool CVEXACommandLineInfo::CompleteFileName() {
  std::string name = m_strFileName;
  bool file = false;
  const bool linuxPath = name.find('/') != std::string::npos;
  if (linuxPath || platform::text::findNameSeparator(name) == std::string::npos) {
    const std::string folder = currentFolder();
    if (folder.empty()) return refuse(name, "the current folder cannot be read");
    if (name.empty()) {
      name = platform::fs::nativeToDrive(folder);
      if (name.empty()) return refuse(folder, "no drive holds this folder");
      if (!platform::text::endsInNameSeparator(name)) name += '\\';
      m_strFileName = name;
      return true;
    }
    const bool folderGiven = name.back() == '/';
    const std::string native = withoutTrailingSlashes(name[0] == '/' ? name : folder + "/" + name);
    name = platform::fs::nativeToDrive(native);
    if (name.empty()) return refuse(native, "no drive holds this path");
    if (folderGiven && !platform::text::endsInNameSeparator(name)) name += '\\';
    file = !linuxPath;  // a bare name is a file; a Linux path follows the rule below
  }
  if (!file) {
    const std::size_t slash = platform::text::findLastNameSeparator(name);
    file = name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
    if (!file && !platform::text::endsInNameSeparator(name)) name += '\\';
  }
  m_strFileName = name;
  return !file || CheckFile();
}

bool CVEXACommandLineInfo::refuse(const std::string& target, const std::string& reason) {
  m_targetProblem = target + ": " + reason;
  return false;
}

bool CVEXACommandLineInfo::CheckFile() {
  // The one file the name leads to (a new name in its folder for an import): a name that
  // could lead to two files is refused with that reason, never taken for one of them.
  const fileutil::PcFile target = fileutil::PcFileToWrite(m_strFileName);
  if (!target && target.missing) return refuse(m_strFileName, "the folder does not exist");
  if (!target) {
    m_targetProblem = target.refusal;
    return false;
  }
  const std::string& native = target.native;
  const std::filesystem::path path(native);
  std::error_code error;
  if (!std::filesystem::is_directory(path.parent_path(), error))
    return refuse(m_strFileName, "the folder does not exist");
  struct stat st {};
  const bool exists = ::lstat(native.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return refuse(m_strFileName, "not a regular file");
  if (m_mode == kExport) {
    if (!exists) return refuse(m_strFileName, "the file does not exist");
    return opensForUpdate(native) || refuse(m_strFileName, "the file cannot be read and written");
  }
  // The import must be able to make the file: a temporary name of its own in the same
  // folder is made and removed, so an existing target is never emptied here.
  if (exists && !opensForUpdate(native)) return refuse(m_strFileName, "the file cannot be written");
  const std::string probe = platform::fs::makeUniqueFile(path.parent_path().string(), ".vexa-check-");
  if (probe.empty()) return refuse(m_strFileName, "the folder cannot be written");
  platform::fs::removeFile(probe);
  return true;
}

const char* VexaUsageText() {
  return "Invalid commandline argumentlist!\n\n USAGE: [/impdlg] [/expdlg] [/pnts] [/meas] [/format:] <filename>\n"
         "   /expdlg\trun the export dialog version of VEXA\n"
         "   /impdlg\trun the import dialog version of VEXA\n"
         "   /format:\tdownload data in a custom format specified after format:\n"
         "   /pnts\tpoints can be down-/uploaded\n"
         "   /meas\tmeasurements can be down-/uploaded";
}
