// The hardware and version checks of system images and firmware before they are loaded.

#include "maker/loadix107/Loadix107.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

#include <algorithm>
#include <cstdio>

namespace upload {

namespace {

using namespace loadix107;
using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::prompt::Icon;

// These numbers select message texts, and most of them also go to ask as the id of the message.
// The two checks below share one result code: 0 lets the object pass and 8 stops the upload, while
// CheckFirmwareVersions can also return 1 to leave out just this entry.
constexpr unsigned kRequiredVersion = 325;
constexpr unsigned kSystemMismatch = 61286;
constexpr unsigned kKrexWord = 61287;
constexpr unsigned kEdmWord = 61288;
constexpr unsigned kNoKrex = 61285;
constexpr unsigned kKrexTooOld = 61289;
constexpr unsigned kEdmTooOld = 61291;
constexpr unsigned kEdmTypeUnknown = 61298;
constexpr unsigned kEdmNotice = 61303;
constexpr unsigned kForSmallBoards = 61304;
constexpr unsigned kForLargeBoards = 61305;
constexpr unsigned kWrongSystemFile = 61306;
constexpr unsigned kAskSmallBoards = 61310;
constexpr unsigned kAskLargeBoards = 61311;
constexpr unsigned kVersionRange = 61323;
constexpr unsigned kForSpecialClasses = 61333;
constexpr unsigned kNotForSpecialClasses = 61334;
constexpr unsigned kAskSpecialClasses = 61335;
constexpr unsigned kInstrumentNotDetected = 61352;
constexpr unsigned kEdmBelow110 = 61360;
constexpr unsigned kTheFile = 61258;
constexpr unsigned kNotAnUploadFile = 61259;


// Shows a warning and hands back 8, so that a check can write "return refuse(...)" and stop in one
// step. The user's answer is not looked at.
int refuse(unsigned id, const std::string& a1 = std::string()) {
  ask(formatUtf8(id, a1), Icon::Warning, id);
  return 8;
}

// "%s\n%s %s": the mismatch line, "必需的版本: " and the requirement.
int refuseVersion(const std::string& what, const std::string& requirement) {
  ask(formatUtf8(kSystemMismatch, what) + "\n" + textUtf8(kRequiredVersion) + " " + requirement, Icon::Warning, kSystemMismatch);
  return 8;
}

bool isSpecialClass(int deviceClass) { return deviceClass >= 6 && deviceClass <= 8; }

}  // namespace

// Tests the file against the boards first, then against the device class. Versions are whole
// numbers here, major times 100 plus minor, so 1.28 is 128.
int CUploadEngine::CheckSystemImageFile(const CDlInfoObject& descriptor) {
  const std::string name = lowerFileName(descriptor.GetFilePath());
  const int type = descriptor.GetObjectType();
  const int S = systemVersion_;
  const int V = descriptor.GetVersionNumber();
  switch (type) {
    case 5:
    case 6: {
      short flashKind = 0, ramKind = 0;
      const short resources = MEM_GetMemoryResources(flashKind, ramKind);
      // An instrument that cannot report its memory leaves the decision to the user. Yes accepts
      // the file at once, without the device class test further down.
      if (resources == RC_NOT_IMPLEMENTED) {
        TERRAK_QUESTION(kLargeBoards, "Fenlo", "61311", YesNo, Yes, System);
        TERRAK_QUESTION(kSmallBoards, "Fenlo", "61310", YesNo, Yes, System);
        const unsigned question = type == 5 ? kAskLargeBoards : kAskSmallBoards;
        return ask(type == 5 ? kLargeBoards : kSmallBoards, formatUtf8(question, name), Icon::Question, question) ==
                       Answer::Yes
                   ? 0
                   : 8;
      }
      if (resources != RC_OK) {
        lastReturnCode = resources;
        ReportIfError("MEM_GetMemoryResources");
        return 8;
      }
      // Type 5 is refused on flash kind 1 and type 6 on kinds above 1, so a flash kind of 0 passes
      // for both.
      if (type == 5 && flashKind == 1) return refuse(kForLargeBoards, name);
      if (type == 6 && flashKind > 1) return refuse(kForSmallBoards, name);
      CSV_DEVICE device;
      const short config = CSV_GetDeviceConfig(device);
      // Without a device configuration only a file with the name suffix flag needs the user's
      // word; one without it passes unasked.
      if (config == RC_NOT_IMPLEMENTED) {
        if (!descriptor.GetNameSuffixFlag()) return 0;
        TERRAK_QUESTION(kSpecialClasses, "Fenlo", "61335", YesNo, Yes, System);
        return ask(kSpecialClasses, formatUtf8(kAskSpecialClasses, name), Icon::Question, kAskSpecialClasses) ==
                       Answer::Yes
                   ? 0
                   : 8;
      }
      if (config == 1) {
        // The class stays as the call left it (none): the file is judged as for an ordinary class.
        showMessage(kInstrumentNotDetected);
      } else if (config != RC_OK) {
        lastReturnCode = config;
        ReportIfError("CSV_GetDeviceConfig");
        return 8;
      }
      // Flag and class must agree in both directions: class 7 without the flag is refused here,
      // class 5 with the flag by the next test.
      if (isSpecialClass(device.deviceClass) && !descriptor.GetNameSuffixFlag())
        return refuse(kNotForSpecialClasses, name);
      if (!isSpecialClass(device.deviceClass) && descriptor.GetNameSuffixFlag())
        return refuse(kForSpecialClasses, name);
      return 0;
    }
    case 7:
    case 108: return 0;
    case 104: {
      short gear = 0;
      const bool gearRead = MOT_GetGearVersion(gear) == RC_OK;
      // This comes before the system version test, so gear 1 refuses a file up to 1.00 even when S
      // is below 129.
      if (gearRead && gear == 1 && V <= 100) return refuse(kSystemMismatch);
      // An unreadable gear grants no exception for version 1.21.
      if (S < 129 || V > 128 || (gearRead && (gear == 0 || gear == 1) && V == 121)) return 0;
      char whole[32];
      std::snprintf(whole, sizeof whole, "%f", static_cast<double>(S / 100));
      ask(formatUtf8(kVersionRange, ">= 2.00", whole), Icon::Warning, kVersionRange);
      return 8;
    }
    default: return refuse(kWrongSystemFile);
  }
}

// The order of the branches matters: type 105 is settled before any name is compared, and type 106
// is known only inside the "Firmware_Krexa" branch. An object that fits no branch gets the warning
// at the end and 8.
int CUploadEngine::CheckFirmwareVersions(const CUploadListEntry& entry) {
  // In recovery mode no version is compared and the instrument is not queried.
  if (recovery_) return 0;
  const CDlInfoObject* main = entry.GetMainObject();
  if (main == nullptr) return 8;
  const int S = systemVersion_;
  const int V = main->GetVersionNumber();
  const std::string objectName = ShownHeaderText(main->GetName());

  if (main->GetObjectType() == 105) {
    EDM_DEVICE device;
    if (EDM_GetDevice(device) != RC_OK) {
      // A device that does not answer is no reason to refuse, so the error code is cleared before
      // the object passes.
      lastReturnCode = 0;
      return 0;
    }
    if (device.edmClass == 0) return 8;
    short release = 0, version = 0, sub = 0;
    if (EDM_GetSWVersion(release, version, sub) != RC_OK) return 0;
    // This limit holds for every family. The 2.00 limit after it spares families 2 and 5: with S =
    // 210, version 120 passes for family 2 but not for family 0, and 105 passes for neither.
    if (S >= 110 && V <= 109) return refuse(kEdmBelow110);
    if (S < 129 || V > 128 || family_ == 2 || family_ == 5) return 0;
    return refuseVersion(textUtf8(kEdmWord), ">= 2.00");
  }

  if (main->GetName() == "Firmware_Krexa") {
    if (V >= 300 && S < 300) return refuse(kSystemMismatch, objectName);
    short release = 0, version = 0, sub = 0;
    if (const short rc = Krexa_GetSWVersion(release, version, sub); rc != RC_OK) {
      lastReturnCode = rc;
      return refuse(kNoKrex);
    }
    if (main->GetObjectType() == 106) {
      // Later tests overwrite earlier ones, so the last that applies is shown. S = 210 with V =
      // 115 first sets ">= 1.20" and ends with ">= 2.00"; an empty string means no objection.
      std::string requirement;
      if (V < 120) requirement = ">= 1.20";
      if (S < 129 && V > 128) requirement = "< 2.00";
      if (S >= 129 && V <= 128) requirement = ">= 2.00";
      if (requirement.empty()) return 0;
      return refuseVersion(textUtf8(kKrexWord), requirement);
    }
    if (S < 219) return refuse(kSystemMismatch, textUtf8(kKrexWord));
    if (const short rc = Krexa_GetSWVersion(release, version, sub); rc != RC_OK) {
      lastReturnCode = rc;
      ReportError("Krexa_GetSWVersion");
      return 8;
    }
    // This tests the version the instrument reports, not that of the file: 1.07 gives 107 and is
    // too old, 1.08 passes.
    if (release * 100 + version < 108) return refuse(kKrexTooOld);
    // S is at least 219 here, so what remains to refuse is S from 219 to 228 with a file of 229 or
    // higher. S = 225 takes V = 228 but not V = 229.
    if (V < 229 || S > 228) return 0;
    return refuse(kSystemMismatch, textUtf8(kKrexWord));
  }

  if (main->GetName() == "Firmware_EDM") {
    CSV_DEVICE device;
    if (const short rc = CSV_GetDeviceConfig(device); rc != RC_OK) {
      lastReturnCode = rc;
      ReportError("CSV_GetDeviceConfig");
      return 8;
    }
    if (S >= 300 && V < 300) return refuse(kSystemMismatch, objectName);
    if (S < 219) return refuse(kSystemMismatch, textUtf8(kEdmWord));
    short release = 0, version = 0, sub = 0;
    const short rc = EDM_GetSWVersion(release, version, sub);
    // Yes accepts the file without the remaining version tests, No returns 1 so that
    // CheckUploadList drops only this entry, and any other answer stops the upload.
    if (rc == 6) {
      TERRAK_QUESTION(kUnknownEdmType, "Fenlo", "61298", YesNoCancel, Yes, System);
      switch (ask(kUnknownEdmType, formatUtf8(kEdmTypeUnknown, lowerFileName(main->GetFilePath())), Icon::Question,
                  kEdmTypeUnknown)) {
        case Answer::Yes: return 0;
        case Answer::No: return 1;
        default: return 8;
      }
    }
    if (rc != RC_OK) {
      lastReturnCode = rc;
      ReportError("EDM_GetSWVersion");
      return 8;
    }
    if (release * 100 + version < 140) return refuse(kEdmTooOld);
    if (V < 229 || S > 228) {
      // Called for its message alone: the 8 is dropped and the file passes after the notice.
      refuse(kEdmNotice, lowerFileName(main->GetFilePath()));
      return 0;
    }
    return refuse(kSystemMismatch, textUtf8(kEdmWord));
  }

  ask(textUtf8(kTheFile) + main->GetFilePath() + textUtf8(kNotAnUploadFile), Icon::Warning, kTheFile);
  return 8;
}

}  // namespace upload
