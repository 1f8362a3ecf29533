// The upload sequence: connect, read the chosen files' headers, load system software alone or
// check and transfer the upload list entry by entry, restart the instrument, close.

#include "maker/loadix107/Loadix107.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/Clock.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/InstrumentPaths.h"
#include "software-upload/engine/LanguageSuffixMap.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace upload {

namespace {

using namespace loadix107;
using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::prompt::Icon;
namespace paths = instrument_paths;

// Carries an upload from the connection to the closing message. UploadFiles connects, reads the
// headers and hands over to UploadSystemImage as soon as it finds a system image; otherwise it
// builds and checks the list and sends each entry through UploadEntry, which picks the method for
// its kind. A result of 8 stops the list, while other failures let the later entries run and the
// first one is returned. A restart follows only if all went well. Clean-up runs inside a
// CleanUpScope, so a silent instrument cannot hold it up for long.
constexpr unsigned kInitialising = 359;
constexpr unsigned kAllUploaded = 61209;
constexpr unsigned kStopped = 61208;
constexpr unsigned kOnlySystemSoftware = 61239;
constexpr unsigned kPowerWarning = 61243;
constexpr unsigned kSystemLoaded = 61244;
constexpr unsigned kDuration9600 = 61247;
constexpr unsigned kDuration19200 = 61248;
constexpr unsigned kDuration38400 = 61250;
constexpr unsigned kDuration4800 = 61255;
constexpr unsigned kCharSetMissing = 61251;
constexpr unsigned kParameterVersion = 61265;
constexpr unsigned kReconnecting = 61316;
constexpr unsigned kLanguagesFull = 61318;
constexpr unsigned kSystemLoadedCalibrate = 61363;
constexpr const char* kNoValidFiles =
    "Fatal error: The information list was not created because no valid files have been found! Please report this "
    "error to your local dealer.";


bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The name the duration question gives: after the last separator, or the whole path when the
// only separator is its first character or there is none.
std::string questionFileName(const std::string& path) {
  // For "/x.bin" the name has 5 characters and the path 6, so the whole path is shown.
  std::string name = platform::fs::fileName(path);
  return name.size() + 1 == path.size() ? path : name;
}

// Any rate without a text of its own falls back to the one for 9600.
unsigned durationText(int baudRate) {
  switch (baudRate) {
    case 4800: return kDuration4800;
    case 19200: return kDuration19200;
    case 38400: return kDuration38400;
    default: return kDuration9600;
  }
}

void waitSeconds(unsigned seconds) { platform::process::clock().sleepMs(seconds * 1000u); }

}  // namespace

void CUploadEngine::GetLanguageSuffix(const std::string& language, std::string& suffix) {
  // A language that is not in the map still gets a usable suffix.
  if (!CLanguageSuffixMap::instance().Lookup(language, suffix)) suffix = "_xx";
}

// Finds the slot that already holds the language and gives the instrument path for it. Slot is 0
// both for a match in the first slot and for no match, so callers must test the returned path for
// being empty.
std::string CUploadEngine::GetLanguageConfigFile(const CDlInfoObject* text, bool configuration0, int& slot) {
  slot = 0;
  if (text == nullptr || text->GetInfoText().empty()) return std::string();
  const std::string& language = text->GetInfoText();
  const auto slots = readLanguageSlots();
  for (int i = 0; i < 3; ++i) {
    if (slots[i] && strcasecmp(slots[i]->c_str(), language.c_str()) == 0) {
      slot = i;
      return paths::kConfigLanguage[configuration0 ? 0 : 1][i];
    }
  }
  // Reached only when a language was named and none of the three slots holds it; a missing text
  // returns above without a message.
  ask(formatUtf8(kLanguagesFull, ShownHeaderText(language)), Icon::Warning, kLanguagesFull);
  return std::string();
}

// On success the progress window stays open for the caller; only a failed connection closes it
// here.
int CUploadEngine::BeginConnectedOperation() {
  for (int i = 0; i < 10; ++i) PumpMessages();
  OpenProgressWindow();
  BeginStep(StepKind::Connect, text(kInitialising).c_str(), 1);
  const int connected = Connect();
  if (connected != 0) CloseProgressWindow();
  return connected;
}

// The scope must exist before Disconnect, because it sets the time limit for it after a Cancel or
// an unanswered call.
void CUploadEngine::CloseUpload() {
  CloseProgressWindow();
  CleanUpScope bounded(*this);
  Disconnect();
}

int CUploadEngine::UploadSystemImage(CDlInfoList& descriptors, const CDlInfoObject& image) {
  // In recovery the image is loaded without this check.
  if (!recovery_ && CheckSystemImageFile(image) != 0) {
    CloseUpload();
    return 8;
  }
  // Decided before the load, because LoadSystemSoftware connects again and the version held then
  // need not be the old one. It applies when an instrument at 129 or later gets an image numbered
  // 121.
  const bool calibrationNote = systemVersion_ >= 129 && image.GetVersionNumber() == 121;
  // Only the image is loaded, so the user is told that the other chosen files are left out.
  if (descriptors.GetCount() > 1) showMessage(kOnlySystemSoftware);
  const unsigned duration = durationText(baudRate_);
  const std::string question =
      textUtf8(kPowerWarning) + formatUtf8(duration, " ", questionFileName(image.GetFilePath()));
  TERRAK_QUESTION(kPowerAndDuration, "Fenlo", "61243+duration", YesNo, Yes, System);
  if (ask(kPowerAndDuration, question, Icon::Warning, duration) != Answer::Yes) {
    CloseUpload();
    return 8;
  }
  const int rc = LoadSystemSoftware(image);
  // The calibration note warns: the instrument will turn on its own.
  if (rc == 0 && calibrationNote) showMessage(kSystemLoadedCalibrate);
  if (rc == 0 && !calibrationNote) showSuccess(kSystemLoaded);
  // A Cancel also ends with 8; it gets its own message below, once the connection is closed.
  if (rc == 8 && !Cancelled()) showMessage(kStopped);
  CloseUpload();
  if (Cancelled()) ReportCancelled();
  return rc;
}

// Returns 0, a connection error, 8 for a stop or refusal, or the first failure of an entry. The
// outer WaitScope makes the waits of all steps below cancellable by the same Cancel.
int CUploadEngine::UploadFiles(bool reportSuccess) {
  WaitScope waits(*this);
  if (const int connected = BeginConnectedOperation(); connected != 0) return connected;
  CDlInfoList descriptors;
  if (descriptors.ReadFileList(fileList_, diskPaths_) != 0) {
    CloseUpload();
    ask(kNoValidFiles, Icon::Error);
    return 8;
  }
  for (int i = 0; i < descriptors.GetCount(); ++i) {
    // The first system image found takes over the whole upload, wherever it stands in the list.
    if (descriptors.GetAt(i)->IsSystemImage()) return UploadSystemImage(descriptors, *descriptors.GetAt(i));
  }

  int rc = 0;
  bool restartDue = false;
  CUploadList list;
  // A refused list has shown why: nothing is loaded and the upload did not succeed.
  if (list.Build(descriptors) == 0) {
    rc = 8;
  } else {
    bool applicationsPresent = false;
    {
      WaitCursor wait;
      rc = CheckUploadList(list, applicationsPresent);
    }
    bool restart = true;
    if (rc == 0) {
      bool powerAsked = false;
      int firstFailure = 0;
      for (int i = 0; i < list.GetCount(); ++i) {
        CUploadListEntry* entry = list.GetAt(i);
        if (entry == nullptr) continue;
        const int entryRc = UploadEntry(*entry, restart, powerAsked, applicationsPresent);
        // Results of 0, 24 and 0 give 24: the third entry is still sent, but the upload counts as
        // failed.
        if (entryRc != 0 && firstFailure == 0) firstFailure = entryRc;
        if (entryRc == 8) {
          // Shown only for a stop that was not the user's own; a Cancel is reported at the end.
          if (IsRunning()) showMessage(kStopped);
          break;
        }
      }
      rc = firstFailure;
    }
    // Puts back a restart that an entry without a main object has switched off.
    if (applicationsPresent) restart = true;
    if (rc == 0 && !refusalShown_ && restart) {
      platform::process::clock().sleepMs(500);
      CTL_ReInitSystem(3);
      if (reportSuccess) showSuccess(kAllUploaded);
    }
    // 8 and 24 are left out of this report and only returned.
    if (rc != 0 && rc != 8 && rc != 24) {
      lastReturnCode = rc;
      ReportError("TransferFileFromPc2Sensor");
    }
  }

  if (family_ == 2 && systemLoaderOpen_) {
    CleanUpScope bounded(*this);
    OpenProgressWindow();
    BeginStep(StepKind::Reinitialise, text(kReconnecting).c_str(), 1);
    SLDR_CloseTransfer();
    VB_COM_STOP();
    systemLoaderOpen_ = false;
    // The restart is only noted here, since the waiting must come after the disconnection below.
    restartDue = true;
  } else if (family_ == 5 && systemLoaderOpen_) {
    CleanUpScope bounded(*this);
    // The instrument is switched off and on over seconds: the user sees the wait, as on
    // family 2, instead of a program that only stays busy.
    OpenProgressWindow();
    BeginStep(StepKind::Reinitialise, text(kReconnecting).c_str(), 1);
    SLDR_CloseTransfer();
    COM_SwitchOffOstra(0);
    // The instrument stays switched off for 8 seconds before it is switched on again.
    waitSeconds(8);
    COM_SwitchOnOstra(0);
    systemLoaderOpen_ = false;
  }
  {
    // The block ends the scope right after Disconnect, so the limit covers nothing else.
    CleanUpScope bounded(*this);
    Disconnect();
  }
  platform::process::clock().sleepMs(500);
  // After a Cancel nobody waits for the instrument to come back.
  if (restartDue && !Cancelled()) WaitForRestart();
  CloseProgressWindow();
  if (Cancelled()) ReportCancelled();
  return rc;
}

// Returns 8 to stop the whole list. restart and powerAsked belong to the caller and carry over
// from entry to entry.
int CUploadEngine::UploadEntry(CUploadListEntry& entry, bool& restart, bool& powerAsked, bool applicationsPresent) {
  CDlInfoObject* main = entry.GetMainObject();
  // Type 107 is tested first, so a configuration is not sorted by GetEntryKind.
  if (main != nullptr && main->GetObjectType() == 107) return UploadConfiguration(entry);
  switch (GetEntryKind(&entry)) {
    case UploadEntryKind::SystemLanguage: return UploadSystemLanguage(entry);
    case UploadEntryKind::Application: {
      // Texts without their program are skipped as a success, and the restart is dropped with
      // them.
      if (main == nullptr && !applicationsPresent) {
        restart = false;
        return 0;
      }
      int rc = 0;
      if (main != nullptr) rc = TransferApplication(main->GetFilePath());
      // The texts follow only a program that is there: a failure is not hidden by them.
      for (int n = 1; n <= 3 && (rc == 0 || rc == RC_NOTHING_TO_LOAD); ++n) {
        if (const CDlInfoObject* further = entry.GetFurtherObject(n)) rc = TransferApplication(further->GetFilePath());
      }
      // Having nothing to load lets the next text go on and is no failure of the entry.
      if (rc == RC_NOTHING_TO_LOAD) rc = 0;
      if (rc == 0 && entry.GetTextFile() != nullptr)
        rc = CopyOrReport(entry.GetTextFile()->GetFilePath(), paths::kApplicationTextFolder);
      if (rc == 0) restart = true;
      return rc;
    }
    case UploadEntryKind::CharacterSet: {
      const CDlInfoObject* charSet = entry.GetCharacterSet(1);
      // A character set the instrument already has is not sent again.
      if (BMM_IsCharSetLoaded(charSet->GetAttributeByte()) != RC_OK) return TransferApplication(charSet->GetFilePath());
      return 0;
    }
    case UploadEntryKind::SystemObject: return LoadFirmware(main->GetFilePath());
    case UploadEntryKind::ParameterFile: return UploadParameterFile(entry);
    case UploadEntryKind::Firmware:
      if (!powerAsked) {
        // Set before the question, so the warning appears once for an upload however many firmware
        // entries it has. A refusal returns 8 and ends the list.
        powerAsked = true;
        TERRAK_QUESTION(kPower, "Fenlo", "61243", YesNo, Yes, System);
        if (ask(kPower, textUtf8(kPowerWarning), Icon::Warning, kPowerWarning) != Answer::Yes) return 8;
      }
      return TransferApplication(main->GetFilePath());
    default: return 8;
  }
}

int CUploadEngine::UploadSystemLanguage(CUploadListEntry& entry) {
  const CDlInfoObject* language = entry.GetFurtherObject(1);
  // Only this one code stops the language; other answers of the query let it go on.
  if (BMM_IsCharSetLoaded(language->GetAttributeByte()) == RC_CHARSET_NOT_LOADED) {
    showMessage(kCharSetMissing);
    return RC_CHARSET_NOT_LOADED;
  }
  if (const int prepared = PrepareSystemLanguage(*language); prepared != 0) return prepared;
  int rc = TransferApplication(language->GetFilePath());
  const CDlInfoObject* configFile = entry.GetFurtherObject(2);
  if (rc != 0 || configFile == nullptr) return rc;
  int slot = 0;
  const std::string target = GetLanguageConfigFile(configFile, true, slot);
  // The language itself is loaded by now, so a missing slot for its configuration text is not a
  // failure.
  if (target.empty()) return rc;
  if (const int copied = CopyOrReport(configFile->GetFilePath(), target); copied != 0) return copied;
  short config = 0;
  if (CNF_GetCurrentConfig(config) != RC_OK) return rc;
  const auto languageSlot = static_cast<unsigned char>(slot);
  // With configuration 0 active the text is loaded at once, and the language is set only if that
  // worked. Otherwise the instrument is switched to configuration 1 and given 10 seconds before
  // the language is set.
  if (config == 0) {
    rc = LDR_LoadTextFile(target.c_str());
    if (rc == 0) rc = MMI_SetLanguage(languageSlot);
  } else {
    CNF_SetCurrentConfig(1);
    waitSeconds(10);
    rc = MMI_SetLanguage(languageSlot);
  }
  return rc;
}

int CUploadEngine::UploadConfiguration(CUploadListEntry& entry) {
  const CDlInfoObject& main = *entry.GetMainObject();
  const std::string& path = main.GetFilePath();
  // The marker may stand anywhere in the path, folders included, in all capitals or all small
  // letters. Every other path uses the files of configuration 1.
  const bool configuration0 = contains(path, "CONFIG0") || contains(path, "config0");
  int slot = 0;
  const std::string languageFile = GetLanguageConfigFile(entry.GetFurtherObject(1), configuration0, slot);
  // Leaves before the first FIL_Delete, so an entry without a language slot changes nothing on the
  // instrument.
  if (languageFile.empty()) return 8;
  const char* table = paths::kConfigTable[configuration0 ? 0 : 1];
  if (configuration0) {
    FIL_Delete(languageFile.c_str());
  } else {
    // For configuration 1 the language files of all slots go, not just the one that is written
    // again below.
    for (const char* file : paths::kConfigLanguage[1]) FIL_Delete(file);
  }
  FIL_Delete(table);
  // The old files are already deleted here, so a failed copy leaves the instrument without this
  // table.
  if (const int copied = CopyOrReport(path, table); copied != 0) return copied;
  if (const CDlInfoObject* language = entry.GetFurtherObject(1)) {
    if (const int copied = CopyOrReport(language->GetFilePath(), languageFile); copied != 0) return copied;
  }
  // Each switch that fails is reported with its operation's name.
  auto check = [this](short rc, const char* operation) {
    // Turns every failed switch into 8, which also ends the list in UploadFiles.
    if (rc == RC_OK) return 0;
    lastReturnCode = rc;
    CloseProgressWindow();
    ReportError(operation);
    return 8;
  };
  if (configuration0) return check(CNF_SetCurrentConfig(0), "CNF_SetCurrentConfig");
  if (contains(path, "CONFIG1") || contains(path, "config1")) {
    if (const int rc = check(CNF_SetCurrentConfig(1), "CNF_SetCurrentConfig"); rc != 0) return rc;
    waitSeconds(10);
    return check(MMI_SetLanguage(static_cast<unsigned char>(slot)), "MMI_SetLanguage");
  }
  // A path with neither marker has its files copied, but the active configuration is not switched.
  return 0;
}

int CUploadEngine::UploadParameterFile(CUploadListEntry& entry) {
  const CDlInfoObject& main = *entry.GetMainObject();
  const int V = main.GetVersionNumber();
  // File and instrument must lie on the same side of the line between 128 and 129: a file of 130
  // is refused by an instrument at 128, a file of 121 is accepted.
  if ((V >= 129 && systemVersion_ <= 128) || (systemVersion_ >= 129 && V <= 128)) {
    CloseProgressWindow();
    showMessage(kParameterVersion);
    return 8;
  }
  OpenProgressWindow();
  // The PC copy lives in this process's private temporary folder, under the name the
  // instrument expects.
  std::string used = main.GetFilePath();
  std::string copy;
  std::string bytes;
  const std::string temporary = platform::fs::join(platform::fs::processTempFolder(), paths::kParametersToLoad);
  // If there is no temporary folder, or reading or saving fails, the chosen file is sent under its
  // own name instead.
  if (!platform::fs::processTempFolder().empty() &&
      platform::fs::readFile(DiskPathOf(used), bytes).ok &&
      platform::fs::atomicSave(temporary, bytes, platform::fs::intoFolder({DiskPathOf(used)})).ok) {
    copy = temporary;
    used = temporary;
  }
  // Built from the name of the file really sent, so that the deletion, the copy and CNF_LoadParam
  // all mean the same file.
  const std::string instrumentPath = std::string(paths::kConfigFolder) + "\\" + platform::fs::fileName(used);
  FIL_Delete(instrumentPath.c_str());
  int rc = CopyOrReport(used, paths::kConfigFolder);
  if (rc == 0) {
    if (const short loaded = CNF_LoadParam(0, instrumentPath.c_str()); loaded != RC_OK) {
      lastReturnCode = loaded;
      CloseProgressWindow();
      ReportError("CNF_LoadParam");
      rc = 8;
    }
  }
  // Runs after a failure too; an empty copy means that no temporary file was made and the user's
  // file stays untouched.
  if (!copy.empty()) platform::fs::removeFile(copy);
  return rc;
}

}  // namespace upload
