// The checks of the upload list against the connected instrument: version limits, languages,
// character sets, programs already there, firmware and battery. Refused entries leave the list.

#include "maker/loadix107/Loadix107.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace upload {

namespace {

using namespace loadix107;
using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::prompt::Icon;

// Numbers of the message texts for the list checks. Most are also passed to ask or showMessage as
// the id of the message.
constexpr unsigned kTextWithoutProgram = 61205;
constexpr unsigned kTextVersionMismatch = 61206;
constexpr unsigned kTextNameMismatch = 61237;
constexpr unsigned kArticleMismatch = 61238;
constexpr unsigned kTooManyLanguages = 61242;
constexpr unsigned kVersionMismatch = 61265;
constexpr unsigned kLanguagesFull = 61318;
constexpr unsigned kCharSetRefused = 61319;
constexpr unsigned kSystemLanguageRefused = 61320;
constexpr unsigned kCommonLanguageRefused = 61321;
constexpr unsigned kApplicationRefused = 61322;
constexpr unsigned kVersionRange = 61323;
constexpr unsigned kBatteryLowCaption = 61347;
constexpr unsigned kOverwriteQuestion = 61358;
constexpr unsigned kInterpreterTooOld = 61359;
constexpr short kNotLoaded = RC_CHARSET_NOT_LOADED;
constexpr const char* kInterpreterName = "BasicInterpreter";

std::string utf8(const std::string& gbk) { return ShownHeaderText(gbk); }

// Changes only a to z, whatever the locale, and leaves all other bytes alone. It serves to compare
// names, not to show them.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  return s;
}

// The instrument's three language slots as the checks read them.
struct LanguageSlots {
  int found = -1;     // the slot holding the language
  int freeSlot = -1;  // the first slot that could not be read (reading stops there)
};

// Stops at the first match or the first unreadable slot, so at most one of the two fields is set.
// With languages A, none, B a search for B yields freeSlot 1 and never reaches the third slot.
// Both fields at -1 mean that three other languages fill the slots.
LanguageSlots scanLanguageSlots(const std::string& language) {
  LanguageSlots found;
  const auto slots = readLanguageSlots();
  for (int slot = 0; slot < 3; ++slot) {
    if (!slots[slot]) {
      found.freeSlot = slot;
      break;
    }
    if (*slots[slot] == language) {
      found.found = slot;
      break;
    }
  }
  return found;
}

bool isPalbasicProgram(const CDlInfoObject* d) {
  return d != nullptr && (d->GetObjectType() == 103 || d->GetObjectType() == 3);
}

}  // namespace

// Puts the point after the first digit: 2 and 14 give "214" and then "2.14". This relies on a
// major number from 1 to 9.
std::string CUploadEngine::FormatVersion(int major, int minor) {
  std::string digits = std::to_string(major * 100 + minor);
  if (!digits.empty()) digits.insert(1, ".");
  return digits;
}

// Joins the four strings left by the last CheckVersionLimits call, so that call must come first.
// Where it found no range the parts are empty.
std::string CUploadEngine::FormatVersionLimits() const {
  return limitMinMajor_ + "." + limitMinMinor_ + " - " + limitMaxMajor_ + "." + limitMaxMinor_;
}

std::string CUploadEngine::FormatSystemVersion() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.2lf", systemVersion_ / 100.0);
  return text;
}

// Takes the minor number before the major one, unlike FormatVersion. Besides the verdict it leaves
// the allowed range in the limit strings, which the refusal messages read afterwards; they are
// cleared first so that no earlier range shows through.
bool CUploadEngine::CheckVersionLimits(int minor, int major) {
  const int V = major * 100 + minor;
  limitMinMajor_.clear();
  limitMinMinor_.clear();
  limitMaxMajor_.clear();
  limitMaxMinor_.clear();
  short minMajor = 0, minMinor = 0, minThird = 0, maxMajor = 0, maxMinor = 0, maxThird = 0;
  const short rc = LDR_GetApplSWVersionLimits(minMajor, minMinor, minThird, maxMajor, maxMinor, maxThird);
  if (rc == RC_OK) {
    limitMaxMajor_ = std::to_string(maxMajor);
    limitMaxMinor_ = std::to_string(maxMinor);
    limitMinMajor_ = std::to_string(minMajor);
    limitMinMinor_ = std::to_string(minMinor);
    // The border between 1.28 and 1.29 outranks the range the instrument reports. With system 120
    // and V = 130 the upper limit shown becomes 1.28, while the lower one stays as reported.
    if (systemVersion_ < 129 && V > 128) {
      limitMaxMajor_ = "1";
      limitMaxMinor_ = "28";
      return false;
    }
    if (systemVersion_ >= 129 && V <= 128) {
      limitMinMajor_ = "1";
      limitMinMinor_ = "29";
      return false;
    }
    // Both ends belong to the range.
    return minMajor * 100 + minMinor <= V && V <= maxMajor * 100 + maxMinor;
  }
  // Only an instrument that lacks the query falls back on the table. Any other error refuses and
  // leaves the limit strings empty.
  if (rc != RC_NOT_IMPLEMENTED) return false;
  struct Range {
    int lowS, highS;
    const char* texts[4];
    int lowV, highV;
  };
  // Each row pairs a span of system versions with the program versions it accepts, once as text
  // for the message and once as numbers for the test; change both together. System 212 accepts 214
  // and refuses 215. A system version in no row, such as 107, accepts nothing.
  static const Range kRanges[] = {{100, 106, {"1", "0", "1", "99"}, 100, 199},
                                  {200, 201, {"2", "0", "2", "9"}, 200, 209},
                                  {210, 213, {"2", "10", "2", "14"}, 210, 214},
                                  {220, 220, {"2", "20", "2", "29"}, 220, 229}};
  for (const Range& r : kRanges) {
    if (systemVersion_ < r.lowS || systemVersion_ > r.highS) continue;
    limitMinMajor_ += r.texts[0];
    limitMinMinor_ += r.texts[1];
    limitMaxMajor_ += r.texts[2];
    limitMaxMinor_ += r.texts[3];
    return r.lowV <= V && V <= r.highV;
  }
  return false;
}

// Returns 0 when the entry may stay and 8 when not. CheckUploadList only tests for nonzero and
// drops the entry, so an 8 from here does not stop the whole list.
int CUploadEngine::CheckApplicationEntry(const CUploadListEntry& entry) {
  const CDlInfoObject* main = entry.GetMainObject();
  if (main != nullptr && main->GetObjectType() == 2) {
    const int V = main->GetVersionNumber();
    // Program and system must lie on the same side of 2.01: system 210 refuses a program 200,
    // while system 201 accepts a program 201.
    if ((systemVersion_ > 201 && V <= 201) || (systemVersion_ <= 201 && V > 201)) {
      showMessage(kVersionMismatch);
      return 8;
    }
  }
  const CDlInfoObject* text1 = entry.GetFurtherObject(1);
  // A text that comes without its program and without a character set must fit the program already
  // on the instrument, in name, identifier and version.
  if (main == nullptr && entry.GetCharacterSet(1) == nullptr && text1 != nullptr) {
    short handle = 0;
    LDR_GEN_OBJ_TY program;
    if (LDR_GetPrgmInfo(handle, program, text1->GetName().c_str()) != RC_OK) {
      showMessage(kTextWithoutProgram);
      return 8;
    }
    // Letter case does not count here, unlike in CheckProgramOnInstrument, where names must be
    // equal byte for byte.
    if (upper(recordText(program.name)) != upper(text1->GetName())) {
      showMessage(kTextNameMismatch);
      return 8;
    }
    if (program.identifier != text1->GetIdentifier()) {
      showMessage(kArticleMismatch);
      return 8;
    }
    // Both parts must be equal, not merely compatible: a text 1.05 is refused for a program 1.04.
    if (program.versionMajor != static_cast<std::uint16_t>(text1->GetVersionMajor()) ||
        program.versionMinor != static_cast<std::uint16_t>(text1->GetVersionMinor())) {
      showMessage(kTextVersionMismatch);
      return 8;
    }
  }
  // Empty places and objects of types other than 0 and 100 are passed over. The first failure ends
  // the loop, and what was deleted or defined for earlier texts stays that way on the instrument.
  for (int n = 1; n <= 3; ++n) {
    const CDlInfoObject* text = entry.GetFurtherObject(n);
    if (text == nullptr || (text->GetObjectType() != 0 && text->GetObjectType() != 100)) continue;
    if (const int rc = PrepareTextLanguage(text->GetName(), text->GetInfoText()); rc != 0) return rc;
  }
  return 0;
}

// Returns 0 when the program may be loaded and 1 when it is to be left out; the caller then clears
// the main object of the entry. The unnamed fourth argument, the build number, has no influence.
int CUploadEngine::CheckProgramOnInstrument(const std::string& name, int minor, int major, int, bool askToOverwrite) {
  struct Program {
    std::string name;
    int type, major, minor;
  };
  std::vector<Program> programs;
  if (family_ == 1) {
    // A slot that cannot be read is skipped and does not end the search, so programs behind a gap
    // are found too.
    for (short slot = 0; slot <= 50; ++slot) {
      LDR_OBJ_GEN_Fx_TYPE p;
      if (LDR_GetPrgmInfo_Fx(slot, p) != RC_OK) continue;
      programs.push_back({recordText(p.name), p.objectType, p.versionMajor, p.versionMinor});
    }
  } else if (family_ == 0) {
    for (short slot = 0; slot <= 15; ++slot) {
      LDR_GEN_OBJ_TY p;
      if (LDR_GetPrgmInfo(slot, p) != RC_OK) continue;
      programs.push_back({recordText(p.name), static_cast<int>(p.objectType),
                          p.versionMajor, p.versionMinor});
    }
  } else {
    // For other families no program list is read, and the program passes without a comparison.
    return 0;
  }
  if (name == kInterpreterName) {
    const int palbasicType = family_ == 1 ? 103 : 3;
    for (const Program& p : programs) {
      if (p.name.empty() || p.type != palbasicType) continue;
      // The interpreter must not be older than any program of the matching type on the instrument:
      // version 2.10 is left out when a 2.12 program is there, while equal versions pass.
      if (major < p.major || (major == p.major && minor < p.minor)) {
        showMessage(kInterpreterTooOld);
        return 1;
      }
    }
  }
  for (const Program& p : programs) {
    if (p.name.empty() || p.name != name) continue;
    // Without permission to ask, a program of the same name stays on the instrument and the new
    // one is left out.
    if (!askToOverwrite) return 1;
    // Yes deletes the instrument's program of that name: Enter keeps it.
    TERRAK_QUESTION(kOverwrite, "Fenlo", "61358", YesNo, No, System);
    if (ask(kOverwrite, textUtf8(kOverwriteQuestion) + utf8(name), Icon::Question, kOverwriteQuestion) != Answer::Yes)
      return 1;
    // The deletion goes through a second engine with the same connection, family and paths. It
    // takes place during the check, so the old program is already gone if a later entry stops the
    // upload.
    CUploadEngine deleter(family_, recovery_);
    deleter.SetUploadParameters(portNumber_, baudRate_, family_, fileList_, diskPaths_);
    WaitCursor wait;
    deleter.DeleteProgram(name, false);
    return 0;
  }
  return 0;
}

// Makes room for a program text: an existing language loses this program's old text module, and a
// missing one is defined if a slot is free. It returns 0 to go on and 8 after an error it has
// reported.
int CUploadEngine::PrepareTextLanguage(const std::string& programName, const std::string& language) {
  const LanguageSlots slots = scanLanguageSlots(language);
  if (slots.found >= 0) {
    short handle = 0;
    const short got = LDR_GetApplHandle(programName.c_str(), handle);
    // With no such program on the instrument there is no old text to delete.
    if (got == RC_NO_SUCH_PROGRAM) return 0;
    if (got != RC_OK) {
      lastReturnCode = got;
      ReportError("LDR_GetApplHandle");
      return 8;
    }
    // The module number follows from the program's handle, so handle 3 addresses module 14. A
    // module that does not exist counts as deleted.
    const short rc = TXT_DeleteTextModul(static_cast<unsigned char>(slots.found), static_cast<short>(handle + 11), false);
    if (rc != RC_OK && rc != RC_NO_SUCH_TEXT_MODULE) {
      lastReturnCode = rc;
      ReportError("TXT_DeleteTextModul");
      return 8;
    }
    return 0;
  }
  if (slots.freeSlot >= 0) {
    unsigned char slot = 0;
    if (const short rc = TXT_DefineLang(language.c_str(), 0, slot); rc != RC_OK) {
      lastReturnCode = rc;
      ReportError("TXT_DefineLang");
      return 8;
    }
  }
  return 0;
}

// Changes nothing on the instrument, unlike the two Prepare methods: it only tests whether the
// language is present or a slot is free, and shows a message if neither holds.
int CUploadEngine::FindLanguageSlot(const CDlInfoObject& text) {
  const LanguageSlots slots = scanLanguageSlots(text.GetInfoText());
  if (slots.found >= 0 || slots.freeSlot >= 0) return 0;
  ask(formatUtf8(kLanguagesFull, utf8(text.GetInfoText())), Icon::Warning, kLanguagesFull);
  return 8;
}

// Like PrepareTextLanguage, but the module number comes from the text's identifier, and with all
// slots taken the user is asked to give up a language.
int CUploadEngine::PrepareSystemLanguage(const CDlInfoObject& text) {
  const std::string& language = text.GetInfoText();
  const LanguageSlots slots = scanLanguageSlots(language);
  if (slots.found >= 0) {
    // The whole-number division drops the last three digits: identifier 12345 addresses module 12.
    const short rc = TXT_DeleteTextModul(static_cast<unsigned char>(slots.found),
                                         static_cast<short>(text.GetIdentifier() / 1000), false);
    if (rc != RC_OK && rc != RC_NO_SUCH_TEXT_MODULE) {
      lastReturnCode = rc;
      ReportIfError("TXT_DeleteTextModul");
      return 8;
    }
    return 0;
  }
  if (slots.freeSlot < 0) {
    // Tells CheckUploadList that the user has already been asked about space, so that it does not
    // add a version message to a refusal here.
    slotQuestionAsked_ = true;
    TERRAK_QUESTION(kChooseLanguageToDelete, "Fenlo", "61242", OkCancel, Ok, System);
    if (ask(kChooseLanguageToDelete, textUtf8(kTooManyLanguages), Icon::Warning, kTooManyLanguages) != Answer::Ok)
      return 8;
    IUploadUiPort* port = uploadUiPort();
    // Without a user interface nobody can choose a language to delete, so the method fails. After
    // a successful dialog control goes on to define the new language.
    if (port == nullptr || !port->runDeleteLanguageDialog()) return 8;
  }
  unsigned char slot = 0;
  if (const short rc = TXT_DefineLang(language.c_str(), 0, slot); rc != RC_OK) {
    lastReturnCode = rc;
    ReportIfError("TXT_DefineLang");
    return 8;
  }
  return 0;
}

// The entry must hold a character set in place 1, as it is used without a test. Call this only for
// entries of the character set kind.
int CUploadEngine::CheckCharSetSpace(const CUploadListEntry& entry) {
  BMM_CHARSET_STAT status;
  if (const short rc = BMM_GetCharSetsStat(status); rc != RC_OK) {
    lastReturnCode = rc;
    ReportError("BMM_GetCharSetsStat");
    return 8;
  }
  const short loaded = BMM_IsCharSetLoaded(entry.GetCharacterSet(1)->GetAttributeByte());
  // A set that is not loaded passes if a place is free. With no free place, or with the set
  // already loaded, the user has to delete one in the dialog; any other code from the query fails.
  if (loaded == kNotLoaded && status.freePlaces != 0) return 0;
  if (loaded == kNotLoaded || loaded == RC_OK) {
    slotQuestionAsked_ = true;
    IUploadUiPort* port = uploadUiPort();
    return port != nullptr && port->runDeleteCharacterSetDialog() ? 0 : 8;
  }
  return 8;
}

// Goes through the list once and edits it in place. A result of 8 or a Cancel ends the check with
// 8, a removed entry lets it go on, and 0 means that the remaining entries may be uploaded. Some
// checks already delete texts or programs or define languages on the instrument.
int CUploadEngine::CheckUploadList(CUploadList& list, bool& applicationsPresent) {
  applicationsPresent = false;
  refusalShown_ = false;
  slotQuestionAsked_ = false;
  // These flags outlive the single entry, so the order of the list matters: a refused character
  // set takes the system languages and applications after it out of the list, but not those before
  // it.
  bool charSetRefused = false, charSetPassed = false, languageRefused = false;
  bool edmPassed = false, krexPassed = false, type111Seen = false;
  // Kept outside the loop: firmware of another type is judged by the voltage that an earlier type
  // 204 entry obtained.
  double batteryVoltage = 0.0;

  // One refusal message: a first line, then the version range; OK goes on, Cancel stops.
  auto refuse = [&](const std::string& firstLine, const std::string& range1, const std::string& range2) {
    TERRAK_QUESTION(kOutsideVersionRange, "Fenlo", "61323", OkCancel, Ok, System);
    const Answer a =
        ask(kOutsideVersionRange, firstLine + "\n" + formatUtf8(kVersionRange, range1, range2), Icon::Question, kVersionRange);
    refusalShown_ = true;
    return a;
  };

  // The index moves at the end of the body and only for a kept entry, because a removal brings the
  // next entry to the same index.
  for (int index = 0; index < list.GetCount();) {
    CUploadListEntry& entry = *list.GetAt(index);
    bool remove = false;
    int result = 0;
    Answer answer = Answer::Ok;
    const CDlInfoObject* main = entry.GetMainObject();
    const CDlInfoObject* text1 = entry.GetFurtherObject(1);
    const CDlInfoObject* charSet1 = entry.GetCharacterSet(1);

    if (main != nullptr && main->GetObjectType() == 107) {
      // A configuration goes without a test.
    } else {
      switch (GetEntryKind(&entry)) {
        case UploadEntryKind::SystemLanguage:
          if (charSetRefused) {
            remove = true;
          } else if (text1->GetName() == "System 8") {
            result = FindLanguageSlot(*text1);
            if (result != 0) {
              // CheckVersionLimits has to run first, as it fills the range that
              // FormatVersionLimits shows. A text outside the limits is refused only if it is also
              // older than the system; a newer one stays.
              remove = true;
            } else if (!CheckVersionLimits(text1->GetVersionMinor(), text1->GetVersionMajor()) &&
                       text1->GetVersionNumber() < systemVersion_) {
              answer = refuse(formatUtf8(kCommonLanguageRefused, utf8(text1->GetInfoText()),
                                         FormatVersion(text1->GetVersionMajor(), text1->GetVersionMinor())),
                              FormatVersionLimits(), FormatSystemVersion());
              remove = true;
            }
          } else {
            result = PrepareSystemLanguage(*text1);
            // The version message is added only if the versions differ and no question about slots
            // has been shown. The result stays 8, so the check ends even if the user answers OK.
            if (result == 8 && text1->GetVersionNumber() != systemVersion_ && !languageRefused && !slotQuestionAsked_) {
              answer = refuse(formatUtf8(kSystemLanguageRefused, utf8(text1->GetInfoText()),
                                         FormatVersion(text1->GetVersionMajor(), text1->GetVersionMinor())),
                              FormatSystemVersion(), FormatSystemVersion());
              languageRefused = true;
              remove = true;
            }
          }
          break;
        case UploadEntryKind::Application:
          if (charSetRefused || CheckApplicationEntry(entry) != 0) {
            remove = true;
          } else if (main != nullptr) {
            if (CheckVersionLimits(main->GetVersionMinor(), main->GetVersionMajor())) {
              bool askToOverwrite = true;
              const bool programKind = main->GetObjectType() == 102 || main->GetObjectType() == 2;
              if (programKind && main->GetName() == kInterpreterName) {
                // If the list itself holds a program that needs the interpreter, an interpreter of
                // the same name on the instrument is kept without a question.
                for (int i = 0; i < list.GetCount(); ++i)
                  if (isPalbasicProgram(list.GetAt(i)->GetMainObject())) askToOverwrite = false;
              } else if (programKind) {
                // For other programs of types 102 and 2 a name already on the instrument is not
                // asked about; CheckProgramOnInstrument then returns 1.
                applicationsPresent = true;
                askToOverwrite = false;
              }
              // Only the main object is cleared. The entry stays in the list, so its texts can
              // still be uploaded without the program.
              if (CheckProgramOnInstrument(main->GetName(), main->GetVersionMinor(), main->GetVersionMajor(),
                                           main->GetVersionBuild(), askToOverwrite) != 0)
                entry.Set(UploadSlot::Main, nullptr);
            } else {
              answer = refuse(formatUtf8(kApplicationRefused, utf8(main->GetName()),
                                         FormatVersion(main->GetVersionMajor(), main->GetVersionMinor())),
                              FormatVersionLimits(), FormatSystemVersion());
              remove = true;
            }
          }
          break;
        case UploadEntryKind::CharacterSet: {
          auto refuseCharSet = [&]() {
            return refuse(formatUtf8(kCharSetRefused, utf8(charSet1->GetInfoText()),
                                     FormatVersion(charSet1->GetVersionMajor(), charSet1->GetVersionMinor())),
                          FormatSystemVersion(), FormatSystemVersion());
          };
          // One character set is enough: once a set is loaded or has passed, further ones leave
          // the list without a message. Lifting the refusal keeps the languages and applications
          // that follow.
          if (BMM_IsCharSetLoaded(charSet1->GetAttributeByte()) == RC_OK || charSetPassed) {
            charSetRefused = false;
            remove = true;
          } else if (CheckVersionLimits(charSet1->GetVersionMinor(), charSet1->GetVersionMajor())) {
            result = CheckCharSetSpace(entry);
            if (result == 0) {
              charSetPassed = true;
              charSetRefused = false;
            } else {
              const bool alreadyRefused = charSetRefused;
              charSetRefused = true;
              remove = true;
              if (!alreadyRefused && !slotQuestionAsked_) answer = refuseCharSet();
            }
          } else {
            answer = refuseCharSet();
            charSetRefused = true;
            remove = true;
          }
          break;
        }
        case UploadEntryKind::SystemObject:
          if (main->GetObjectType() == 106 || main->GetName() == "Firmware_Krexa") {
            // The first file that passes wins and later ones are dropped unchecked. A result of 1
            // removes the file without setting the flag, so the next one gets its own check.
            if (krexPassed) {
              remove = true;
            } else {
              result = CheckFirmwareVersions(entry);
              if (result == 1) remove = true;
              if (result == 0) krexPassed = true;
            }
          } else if (main->GetObjectType() == 111) {
            // Keeps the first object of type 111 and drops the others.
            remove = type111Seen;
            type111Seen = true;
          } else if (main->GetObjectType() == 105 || main->GetName() == "Firmware_EDM") {
            if (edmPassed) {
              remove = true;
            } else {
              result = CheckFirmwareVersions(entry);
              if (result == 1) remove = true;
              if (result == 0) edmPassed = true;
            }
          }
          break;
        case UploadEntryKind::ParameterFile: break;
        case UploadEntryKind::Firmware:
          // Only type 204 queries the power supply. Power path 1 needs no battery reading, and
          // 10.0 stands in as a value that passes the test below.
          if (main->GetObjectType() == 204) {
            unsigned short capacity = 0;
            short powerPath = 0, secondPath = 0;
            CSV_CheckPower(capacity, powerPath, secondPath);
            if (powerPath == 1) {
              batteryVoltage = 10.0;
            } else if (const short rc = CSV_GetVBat(batteryVoltage); rc != RC_OK) {
              // A voltage that cannot be read cannot let firmware pass.
              lastReturnCode = rc;
              ReportError("CSV_GetVBat");
              result = 8;
              break;
            }
          }
          // Both limits are exclusive: 5.2 stops the upload, while 6.0 passes. The starting value
          // 0.0, with nothing measured yet, lies outside the band as well.
          if (batteryVoltage > 4.0 && batteryVoltage < 6.0) {
            lastReturnCode = RC_LOW_POWER;
            ReportIfError(textUtf8(kBatteryLowCaption));
            result = 8;
          }
          break;
        default:
          remove = true;
          // Abort is not Cancel, so an entry of unknown kind is dropped without a message and the
          // loop goes on.
          answer = Answer::Abort;
      }
    }
    // Comes before the removal, so an entry that stops the check stays in the list even if it was
    // marked for removal.
    if (result == 8) return 8;
    if (remove) {
      list.RemoveAt(index);
    } else {
      ++index;
    }
    // Cancel is looked at only after the removal, so the refused entry is already gone from the
    // list when the check stops.
    if (answer == Answer::Cancel) return 8;
  }
  return 0;
}

}  // namespace upload
