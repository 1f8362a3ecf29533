// Saving the instrument's configuration to the PC: the CONFIG1 files, renamed after the
// configuration and its languages, and the parameters.

#include "maker/loadix107/Loadix107.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "software-upload/engine/InstrumentPaths.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace upload {

namespace {

using namespace loadix107;
namespace paths = instrument_paths;

constexpr unsigned kConfigurationSaved = 61356;
constexpr unsigned kConfigurationNotSaved = 61404;
constexpr unsigned kConfigurationPartlySaved = 61405;

template <std::size_t N>
std::string trimmedRight(const char (&field)[N]) {
  std::string s = recordText(field);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A name read off the instrument becomes a PC file name only when it stays in the folder.
bool isSafeFileName(const std::string& name) { return !name.empty() && platform::fs::staysInFolder(name); }

// The failures' text with the PC folder's native form written as the program shows paths (its
// drive form, "Z:\…"); the files named lie directly in the folder.
std::string withShownFolder(std::string text, const std::string& nativeFolder) {
  std::string folder = nativeFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string shown = platform::fs::nativeToDrive(folder);
  if (shown.empty()) return text;
  const std::string from = folder + "/";
  const std::string to = platform::text::endsInNameSeparator(shown) ? shown : shown + "\\";
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string underscored(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

}  // namespace

int CUploadEngine::DownloadConfiguration(const std::string& folder) {
  WaitScope waits(*this);
  if (const int connected = BeginConnectedOperation(); connected != 0) return connected;
  FIL_MkDir(paths::kConfigFolder);
  FIL_SetCurrDir(paths::kConfigFolder);

  // The listing is ended before the copies, which list each file on their own.
  std::vector<std::string> files;
  FIL_DSTAT entry;
  for (short rc = FIL_StartList("C:\\CONF\\CONFIG1.*", entry); rc == RC_OK; rc = FIL_NextList(entry)) {
    // The folder's own entries and names that would leave the PC folder are not copied.
    const std::string name = trimmedRight(entry.name) + "." + trimmedRight(entry.ext);
    if (isSafeFileName(name)) files.push_back(name);
  }
  const short listed = FIL_EndList();
  // The instrument's (GBK) names become PC names here, once.
  auto pcPathOf = [&folder](const std::string& gbkName) -> std::optional<std::string> {
    const std::optional<std::filesystem::path> name = platform::text::pathFromGbk(gbkName);
    if (!name) return std::nullopt;
    return platform::fs::toNative(folder) + name->string();
  };

  // Every copy that failed is named; what the PC held under its name stays.
  std::string failures;
  std::vector<std::string> copies;
  auto copyToPc = [&](const std::string& instrumentPath, const std::string& pcPath) {
    if (CopyFileFromInstrument(instrumentPath, pcPath)) return true;
    failures += pcCopyError() + "\n";
    return false;
  };
  for (const std::string& file : files) {
    const std::string instrumentPath = std::string(paths::kConfigFolder) + "\\" + file;
    const std::optional<std::string> pcPath = pcPathOf(file);
    // A name the PC cannot take is a file not saved, never one quietly left behind.
    if (!pcPath) failures += platform::text::gbkToUtf8(instrumentPath) + ": its name is no GBK text\n";
    else if (copyToPc(instrumentPath, *pcPath)) copies.push_back(*pcPath);
  }

  std::string configurationName;
  for (const std::string& copy : copies) {
    std::FILE* file = openUploadFileForReading(copy);
    if (file == nullptr) continue;
    CUploadHeaderReader header;
    const int read = header.Read(file, copy);
    std::fclose(file);
    if (read != kHeaderRead || header.kind() != HeaderKind::Application || header.fromIni()) continue;
    if (header.common().objectType == 107) {
      const std::optional<std::filesystem::path> name = platform::text::pathFromGbk(underscored(header.common().name));
      if (name && isSafeFileName(name->string())) configurationName = name->string();
    } else if (header.common().objectType == 100) {
      std::string suffix;
      GetLanguageSuffix(header.common().name, suffix);
      const std::string copyName = platform::fs::nativeFileName(copy);
      const std::string stem = configurationName.empty() ? copyName.substr(0, copyName.rfind('.') + 1)
                                                         : configurationName + ".";
      const std::string renamed = platform::fs::join(platform::fs::directoryOf(copy), stem + suffix);
      // A copy that already has its new name stays; the new name replaces an older file of
      // that name, as output into the folder (a link there replaced, a FIFO or a file open in
      // a program refused), only once it is whole; then the copy under the old name goes.
      if (renamed == copy) continue;
      if (const platform::fs::Result moved = platform::fs::copyFile(copy, renamed, platform::fs::intoFolder({copy}));
          !moved)
        failures += copy + ": cannot be renamed " + platform::fs::fileName(renamed) + ": " + moved.error + "\n";
      else
        std::remove(copy.c_str());
    }
  }

  FIL_Delete(paths::kParametersForDownload);
  short saved = CNF_SaveParam(paths::kParametersForDownload);
  bool parametersCopied = false;
  if (saved == RC_OK) {
    parametersCopied = copyToPc(paths::kParametersForDownload, *pcPathOf(platform::fs::fileName(paths::kParametersForDownload)));
    if (!parametersCopied) saved = -1;
  }
  FIL_Delete(paths::kParametersForDownload);
  CloseProgressWindow();
  if (!failures.empty()) {
    platform::prompt::Message message;
    // The headline says what became of the PC's files: a copy that succeeded replaced one.
    const unsigned headline = copies.empty() && !parametersCopied ? kConfigurationNotSaved : kConfigurationPartlySaved;
    message.text =
        textUtf8(headline) + platform::prompt::shownReason(withShownFolder(failures, platform::fs::toNative(folder)));
    message.stringId = headline;
    message.icon = platform::prompt::Icon::Warning;
    platform::prompt::show(message);
  } else if (listed == RC_OK && saved == RC_OK) {
    showSuccess(kConfigurationSaved);
  }
  Disconnect();
  return listed;
}

}  // namespace upload
