// The transfer command: the install wizard's slots loaded one kind after another, or the
// sensor transfer dialog's selection for the older classes.

#include "software-upload/application/program/FenloView.h"

#include "software-upload/application/program/BusyScope.h"

#include "platform/text/NameSeparators.h"
#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/engine/InstrumentStatus.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"
#include "maker/loadix107/Loadix107.h"
#include "platform/fs/FindFile.h"
#include "platform/process/Clock.h"
#include "platform/prompt/Prompt.h"

#include <cstdio>

namespace {

constexpr unsigned kAllUploaded = 61209;
constexpr unsigned kNoScanra = 61366;
constexpr std::uint32_t kPauseMs = 2000;
// Indices into WizardSelection. RunWizardSlots also uses this one as the upper bound of its loop,
// which covers the other slots only while system firmware is the last of them.
constexpr std::size_t kSystemFirmware = 6;
constexpr std::size_t kTargetSearch = 3;
constexpr std::size_t kApplications = 4;

// Drops one leading '>' so that both list forms join alike: folder "C:\a" with ">x>y" or "x>y"
// gives "C:\a>x>y".
std::string selectionOf(const CFenloView::WizardSlot& slot) {
  std::string list = slot.fileList;
  if (!list.empty() && list.front() == '>') list.erase(0, 1);
  return slot.folder + ">" + list;
}

// The slot's files are the entries of the folder the wizard scanned, carried beside the text.
void selectSlot(CFenloDoc& document, const CFenloView::WizardSlot& slot) {
  const std::string selection = selectionOf(slot);
  document.SetUploadSelection(selection, upload::FolderEntryPaths(selection));
}

// The first "PRTXT*.*" of folder as the directory search returns it; empty when none.
std::string firstTextFile(std::string folder) {
  if (!platform::text::endsInNameSeparator(folder)) folder += '\\';
  const std::string pattern = folder + "PRTXT*.*";
  platform::fs::WIN32_FIND_DATAA found;
  platform::fs::FindHandle search = platform::fs::FindFirstFileA(pattern.c_str(), &found);
  if (search == platform::fs::kInvalidFindHandle) return std::string();
  // The name is already in the local record, so the search can be closed before it is read.
  platform::fs::FindClose(search);
  return found.cFileName;
}

}  // namespace

std::string CFenloView::GetScanraVersion() {
  const upload::ScanraVersion scanra = upload::ReadScanraVersion(false);
  // RunWizardSlots compares against this exact text to refuse the target-search firmware, so the
  // two must change together.
  if (!scanra.present) return "no";
  if (!scanra.read) return upload::kScanraNotReadable;
  return upload::VersionDigits(scanra.release, scanra.version, scanra.subversion);
}

int CFenloView::RunWizardSlots(const WizardSelection& chosen, const std::string& instrument) {
  if (m_bBusy) return 8;
  BusyScope busy(m_bBusy);
  CFenloDoc* document = GetDocument();
  // System firmware excludes the other slots, even selected ones, and returns without the pause or
  // the closing message.
  if (chosen[kSystemFirmware].selected) {
    selectSlot(*document, chosen[kSystemFirmware]);
    return document->UploadToInstrument(true);
  }
  for (std::size_t kind = 0; kind < kSystemFirmware; ++kind) {
    const WizardSlot& slot = chosen[kind];
    if (!slot.selected) continue;
    if (kind == kTargetSearch && instrument == "OstraF") {
      auto engine = fenlo::makeEngine(document->Link());
      std::string version;
      const int connected = fenlo::connectBehindWaitBox(*window(), *engine, [&] {
        // The work returns 0 whatever it reads, and the answer travels in version. It disconnects
        // here, so this engine's connection ends before UploadToInstrument is called.
        version = GetScanraVersion();
        engine->Disconnect();
        return 0;
      });
      if (connected != 0) return connected;
      if (version == "no") {
        platform::prompt::showId(kNoScanra);
        return 8;
      }
    }
    WizardSlot loaded = slot;
    // For OstraE the text file goes to the front of the applications: "PRTXT1.TXT" and ">A.BIN"
    // become "PRTXT1.TXT>A.BIN". The list's own leading '>' must go first, or the join would hold
    // an empty name.
    if (kind == kApplications && instrument == "OstraE") {
      const std::string text = firstTextFile(slot.folder);
      if (!text.empty()) {
        std::string list = loaded.fileList;
        if (!list.empty() && list.front() == '>') list.erase(0, 1);
        loaded.fileList = text + ">" + list;
      }
    }
    selectSlot(*document, loaded);
    // The first failure ends the run; kinds loaded before it stay loaded, and neither the later
    // ones nor the success message follow.
    if (const int result = document->UploadToInstrument(false); result != 0) return result;
    platform::process::clock().sleepMs(kPauseMs);
  }
  upload::showSuccess(kAllUploaded);
  return 0;
}

void CFenloView::OnTransferFiles() {
  // Only tests the flag. Setting it here would make RunWizardSlots return 8 at once, since that
  // method takes the busy state itself.
  if (m_bBusy) return;
  CFenloApp* app = CFenloApp::Instance();
  const std::string instrument = app != nullptr ? app->m_strPortInstrument : std::string();
  if (instrument == "OstraE" || instrument == "OstraF" || instrument == "RemvoF") {
    WizardSelection selection;
    if (!RunInstallWizard(instrument, selection)) return;
    RunWizardSlots(selection, instrument);
  } else if (instrument == "OstraB/D" || instrument == "Levra") {
    std::string selection;
    upload::UploadDiskPaths diskPaths;
    if (!RunSensorTransferDialog(selection, diskPaths)) return;
    // Stores the choice only; the upload is requested by the WM_START_UPLOAD message wired up in
    // RunSensorTransferDialog.
    GetDocument()->SetUploadSelection(selection, std::move(diskPaths));
    GetDocument()->m_nInstrumentFamily = instrument == "Levra" ? 5 : 2;
  }
}
