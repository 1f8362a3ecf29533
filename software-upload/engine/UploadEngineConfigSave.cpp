// Saving the instrument's configuration to the PC: the CONFIG1 files, renamed after the
// configuration and its languages, and the parameters. The save is one set: every file is
// read from the instrument first, each gets a name no other file of the save has, and they are
// put in place together or not at all, so a save never replaces a file it wrote itself and a
// failed one leaves the PC's files as they were.

#include "maker/loadix107/Loadix107.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/Path.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "software-upload/engine/ConfigurationFileNames.h"
#include "software-upload/engine/InstrumentPaths.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace upload {

namespace {

using namespace loadix107;
namespace paths = instrument_paths;

constexpr unsigned kConfigurationSaved = 61356;
constexpr unsigned kConfigurationNotSaved = 61404;
constexpr unsigned kConfigurationPartlySaved = 61405;
constexpr unsigned kNamesGiven = 61408;
constexpr unsigned kSaveCancelled = 61409;

template <std::size_t N>
std::string trimmedRight(const char (&field)[N]) {
  std::string s = recordText(field);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A name read off the instrument becomes a PC file name only when it stays in the folder.
bool isSafeFileName(const std::string& name) { return !name.empty() && platform::fs::staysInFolder(name); }

std::string underscored(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

// One file of the save, read whole from the instrument.
struct SavedFile {
  std::string instrumentPath;  // GBK
  std::string pcName;          // the instrument's name as the PC's (UTF-8)
  std::string bytes;
};

// The application header of a copy, read from its bytes; nullopt when it has none.
std::optional<CUploadHeaderReader> applicationHeaderOf(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  CUploadHeaderReader header;
  // No path: a copy is never read as the INI form of a header.
  if (header.Read(file.get(), std::string()) != kHeaderRead || header.kind() != HeaderKind::Application ||
      header.fromIni())
    return std::nullopt;
  return header;
}

// The names of the copies, in list order: a type-107 file names the configuration (carried on
// to the files after it), a type-100 file is named after it and its language.
std::vector<ConfigurationFileName> namesOf(const std::vector<SavedFile>& files, const std::string& parameters) {
  std::vector<ConfigurationFileName> names;
  std::string configurationName;
  for (const SavedFile& file : files) {
    ConfigurationFileName name{file.pcName, false, {}};
    const std::optional<CUploadHeaderReader> header = applicationHeaderOf(file.bytes);
    if (header && header->common().objectType == 107) {
      const std::optional<std::string> named = platform::text::gbkToUtf8Strict(underscored(header->common().name));
      if (named && isSafeFileName(*named)) configurationName = *named;
    } else if (header && header->common().objectType == 100) {
      std::string suffix;
      CUploadEngine::GetLanguageSuffix(header->common().name, suffix);
      const std::string stem =
          configurationName.empty() ? file.pcName.substr(0, file.pcName.rfind('.') + 1) : configurationName + ".";
      name.wanted = stem + suffix;
      name.renamed = true;
    }
    names.push_back(name);
  }
  giveDistinctNames(names, {parameters});
  return names;
}

// "CONFIG1._2 → MY_CONF._xx2" for each language file whose name another file of the save had.
std::string namesGivenText(const std::vector<SavedFile>& files, const std::vector<ConfigurationFileName>& names) {
  std::string lines;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (names[i].given == names[i].wanted) continue;
    lines += "\n" + platform::text::shownName(files[i].pcName) + " → " + platform::text::shownName(names[i].given);
  }
  return lines.empty() ? lines : "\n" + textUtf8(kNamesGiven) + lines;
}

// Puts the files of the save into folder under their names, together or not at all.
platform::fs::Result placeTogether(const std::string& folder, const std::vector<SavedFile>& files,
                                   const std::vector<ConfigurationFileName>& names) {
  platform::fs::ReplacementSet set;
  std::vector<std::unique_ptr<platform::fs::AtomicFile>> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    written.push_back(std::make_unique<platform::fs::AtomicFile>(
        (std::filesystem::path(folder) / names[i].given).string(), platform::fs::intoFolder(platform::fs::readsNothing())));
    if (const platform::fs::Result wrote = written.back()->write(files[i].bytes); !wrote) set.add(wrote);
    else set.add(*written.back());
  }
  return set.commit();
}

// The failures' text with the PC folder's native form written as the program shows paths (its
// drive form, "Z:\…"); the files named lie directly in the folder.
std::string withShownFolder(std::string text, const std::string& nativeFolder) {
  std::string folder = nativeFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string shown = platform::fs::shownPath(folder);
  if (shown.empty()) return text;
  const std::string from = folder + "/";
  const std::string to = platform::text::endsInNameSeparator(shown) ? shown : shown + "\\";
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The box of a save into folder that failed (61404) or left out its parameters (61405); tail
// follows the reasons.
void showFailure(unsigned headline, const std::string& folder, const std::string& reasons,
                 const std::string& tail = std::string()) {
  platform::prompt::Message message;
  message.text =
      textUtf8(headline) + platform::prompt::shownReason(withShownFolder(reasons, folder)) + tail;
  message.stringId = headline;
  message.icon = platform::prompt::Icon::Warning;
  platform::prompt::show(message);
}

}  // namespace

int CUploadEngine::DownloadConfiguration(const std::string& folder) {
  WaitScope waits(*this);
  if (const int connected = BeginConnectedOperation(); connected != 0) return connected;
  // From the first command on, the step is the download's: Cancel ends whichever call waits.
  BeginStep(StepKind::Download, paths::kConfigFolder, 1);

  // Each line names a file and why it was not saved. A Cancel or an instrument that does not
  // answer ends the save: nothing more is asked of it but the bounded clean-up.
  std::string failures;
  auto stopsOn = [&](short rc, const char* instrumentPath) {
    if (!isUnanswered(rc)) return false;
    failures += InstrumentFailure(instrumentPath, "", rc) + "\n";
    return true;
  };
  auto stopped = [&] { return Cancelled() || isUnanswered(static_cast<short>(lastReturnCode)); };

  std::vector<std::string> listedNames;
  short listed = RC_OK;
  if (!stopsOn(FIL_MkDir(paths::kConfigFolder), paths::kConfigFolder) &&
      !stopsOn(FIL_SetCurrDir(paths::kConfigFolder), paths::kConfigFolder)) {
    // The listing is ended before the copies, which list each file on their own.
    FIL_DSTAT entry;
    short rc = FIL_StartList("C:\\CONF\\CONFIG1.*", entry);
    for (; rc == RC_OK; rc = FIL_NextList(entry)) {
      // The folder's own entries and names that would leave the PC folder are not copied.
      const std::string name = trimmedRight(entry.name) + "." + trimmedRight(entry.ext);
      if (isSafeFileName(name)) listedNames.push_back(name);
    }
    stopsOn(rc, paths::kConfigFolder);
    CleanUpScope bounded(*this);
    listed = FIL_EndList();
  }

  std::vector<SavedFile> files;
  for (const std::string& name : listedNames) {
    if (stopped()) break;
    SavedFile file{std::string(paths::kConfigFolder) + "\\" + name, {}, {}};
    // The instrument's (GBK) names become PC names here, once; a name the PC cannot take is a
    // file not saved, never one quietly left behind.
    const std::optional<std::string> pcName = platform::text::gbkToUtf8Strict(name);
    if (!pcName) {
      failures += ShownHeaderText(file.instrumentPath) + ": its name is no GBK text\n";
      continue;
    }
    file.pcName = *pcName;
    if (ReadFileFromInstrument(file.instrumentPath, file.bytes)) files.push_back(std::move(file));
    else failures += pcCopyError() + "\n";
  }

  // The parameters are saved on the instrument and copied; when the instrument cannot save
  // them, the configuration files are saved without them and the box says so.
  std::optional<SavedFile> parameters;
  std::string parametersNotSaved;
  const std::string parametersName = platform::fs::fileName(paths::kParametersForDownload);
  if (!stopped() && !stopsOn(FIL_Delete(paths::kParametersForDownload), paths::kParametersForDownload)) {
    const short saved = CNF_SaveParam(paths::kParametersForDownload);
    SavedFile read{paths::kParametersForDownload, parametersName, {}};
    if (saved == RC_OK) {
      if (ReadFileFromInstrument(read.instrumentPath, read.bytes)) parameters = std::move(read);
      else failures += pcCopyError() + "\n";
    } else if (!stopsOn(saved, paths::kParametersForDownload)) {
      parametersNotSaved =
          InstrumentFailure(paths::kParametersForDownload, "the instrument cannot save its parameters", saved);
    }
  }
  {
    CleanUpScope bounded(*this);
    FIL_Delete(paths::kParametersForDownload);
  }
  CloseProgressWindow();

  if (Cancelled()) {
    ask(textUtf8(kSaveCancelled), platform::prompt::Icon::Information, kSaveCancelled);
    CleanUpScope bounded(*this);
    Disconnect();
    return listed;
  }
  std::vector<ConfigurationFileName> names;
  platform::fs::Result placed = platform::fs::Result::failure(failures);
  if (failures.empty()) {
    names = namesOf(files, parametersName);
    if (parameters) {
      files.push_back(std::move(*parameters));
      names.push_back({parametersName, false, parametersName});
    }
    placed = placeTogether(folder, files, names);
  }
  if (!placed) {
    std::string reasons = placed.error;
    while (!reasons.empty() && reasons.back() == '\n') reasons.pop_back();
    showFailure(kConfigurationNotSaved, folder, reasons);
  } else if (!parametersNotSaved.empty()) {
    showFailure(kConfigurationPartlySaved, folder, parametersNotSaved, namesGivenText(files, names));
  } else if (listed == RC_OK) {
    ask(textUtf8(kConfigurationSaved) + namesGivenText(files, names), platform::prompt::Icon::Information, kConfigurationSaved);
  }
  CleanUpScope bounded(*this);
  Disconnect();
  return listed;
}

}  // namespace upload
