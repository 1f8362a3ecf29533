// COstraAold's transfers: the dispatch of a drag and drop, receives and sends of the whole
// code list, fixpoints and measurements, format files into slots, erasing, and the end of
// a flow.

#include "data-exchange/drivers/OstraAold.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/AsciiTransferHelpers.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "platform/process/Clock.h"

#include <functional>

// Yes deletes data on the instrument: Enter keeps it.
TERRAK_QUESTION(kAsk255, "Vexa", "255+256", YesNo, No, System);
// These three each cover a single part, while kAsk255 covers all three parts at once.
TERRAK_QUESTION(kAsk257, "Vexa", "257+260", YesNo, No, System);
TERRAK_QUESTION(kAsk258, "Vexa", "258+260", YesNo, No, System);
TERRAK_QUESTION(kAsk259, "Vexa", "259+260", YesNo, No, System);

namespace drivers {

using namespace ascii;

namespace {

// The overwriteAppend answer that keeps the old file's content; ReceivePart compares against it.
constexpr int kAppend = 32773;
// The older instruments need this long after a failed receive and after a send.
constexpr std::uint32_t kSettleMs = 2500;

}  // namespace

// Ends the busy state Transfer posted for a drive. The exchange leaves -1 behind, so a second call
// posts nothing, and the fixed 0 lets Transfer return it directly as its failure result.
int COstraAold::DriveDone() {
  const int drive = m_driveIndex.exchange(-1);
  if (drive != -1) Post(WM_DRIVE_DONE, drive, 0, MessageTarget::MainFrame);
  return 0;
}

// The source's data decides the direction: an instrument node starts a receive, otherwise a file
// is sent. A result of 0 from the started part goes through DriveDone, so the drive does not stay
// marked busy.
int COstraAold::Transfer(const std::string& source, int sourceData, const std::string& target, int targetData,
                         TreeItem item, int moveFlag) {
  m_transferItem = item;
  m_moveFlag = moveFlag;
  if (sourceData & TID_INSTRUMENT) {
    m_driveIndex = DriveIndexOf(target);
    Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
    const std::string name = LastComponent(source);
    // A node name that matches none of the three parts leaves 0, which ends in DriveDone.
    int result = 0;
    if (name == text(338)) result = ReceiveCodeList(target, targetData, 0);
    else if (name == text(368)) result = ReceiveCoordinates(target, targetData, 0);
    else if (name == text(363)) result = ReceiveMeasurements(target, targetData, 0);
    return result ? result : DriveDone();
  }
  // Both refusals come before the drive is marked busy, so they return 0 without DriveDone.
  if (RefuseSourceThatIsNoFile(source)) return 0;
  int kind = 1, category = 0;
  if (converter_->ClassifyFile(source, &kind, &category) != 0) {
    RefuseUnclassified(source, 312);
    return 0;
  }
  m_driveIndex = DriveIndexOf(source);
  Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
  // For a move this carries the source file's path; the receives put an ERASE command here
  // instead.
  m_finishText = m_moveFlag == 1 ? source : std::string();
  // A target without a separator gives an empty name, which is accepted for each kind of file.
  // Otherwise the name must be that of the node fitting the file.
  const std::string name = fileutil::PathFindSeparator(target) == std::string::npos ? std::string() : LastComponent(target);
  // The slot number sits in the upper 16 bits: 0x00030440 gives 3. Shifting as unsigned keeps a
  // set top bit from spreading.
  const int number = static_cast<int>(static_cast<std::uint32_t>(targetData) >> 16);
  int result = 0;
  // The order matters for files with several category bits: category 3 has bit 2 set, so it goes
  // to SendCodeList, which accepts only exactly 2 and refuses it with a message.
  if (category & 2) {
    if (name.empty() || name == text(338)) result = SendCodeList(source, number, kind, category);
    else ShowErrorWithName(203, 204, target, 0);
  } else if (kind == 7) {
    if (name.empty() || StartsWith(name, text(340))) result = SendFormat(source, number, kind, category);
    else ShowErrorWithName(205, 206, target, 0);
  } else if (category & 1) {
    if (name.empty() || name == text(368)) result = SendCoordinates(source, number, kind, category);
    else ShowErrorWithName(201, 202, target, 0);
  } else {
    RefuseUnknownFile(source, name);
  }
  return result ? result : DriveDone();
}

// ---------------------------------------------------------------------------------------
// Receives

int COstraAold::ReceiveCodeList(const std::string& target, int targetData, int) {
  // The list is received into a temporary file and converted into the target by OnTransferDone
  // once the flow has ended completely.
  if (!CheckCanStart(target)) return 0;
  m_sourceText = InstrumentNodeText() + "\\" + text(338);
  std::string path = target;
  // A target that already names a file is used as it is; for a folder the dialog supplies the file
  // name, and without dialogs nothing starts.
  if (!IsNamedFile(targetData)) {
    const std::string folder = FolderOf(target, targetData);
    if (dialogs_ == nullptr) return 0;
    const auto fileName = dialogs_->download(ShownText(m_sourceText), Shown(folder), textUtf8(338));
    if (!fileName) return 0;
    JoinPath(folder, *fileName, &path);
  }
  if (!MayReceiveInto(path)) return 0;
  const int existing = WhatIsAt(path);
  // The existing code list stays until the converter replaces it with a complete one.
  if (existing > 0 && !AskReplaceFile(path)) return 0;
  std::string temporary;
  if (!MakeTempName(path, 388, &temporary)) {
    ShowError(305, 309, 0);
    return 0;
  }
  if (!OpenReceiveFile(temporary)) return 0;
  // A non-empty receiveTemporary_ is what makes OnTransferDone run the converter, so it is cleared
  // again if the start fails.
  receiveTemporary_ = temporary;
  receiveTarget_ = path;
  m_targetText = path;
  // Direction, kind and start command must be in place before the start: SelectFormat reads the
  // kind and sends the command.
  m_direction = 0;
  m_kindTextId = 338;
  m_startCommand = "RCV/CODES";
  m_finishText = m_moveFlag == 1 ? "ERASE/CODES" : std::string();
  if (!PrepareInstrument(0) || !StartReceive()) {
    m_file.out.reset();
    receiveTemporary_.clear();
    return 0;
  }
  return 1;
}

// Settles the output slot, and in dialog mode also the file path. Returns 0 when no transfer
// should start.
int COstraAold::PrepareJobReceive(int partTextId, std::string* target, int targetData) {
  m_sourceText = InstrumentNodeText() + "\\" + text(partTextId);
  if (m_formatMode != 0) {
    // Mode 1 stays with slot 0; mode 2 replaces it with the slot found by name.
    m_formatSlot = 0;
    if (m_formatMode == 2) {
      const FormatEntry* found = nullptr;
      for (const FormatEntry& f : formats_) {
        // Trailing spaces of the instrument's names are ignored, as is case, so "LIST  " matches a
        // wanted "list". The first match wins, and formats_ must have been listed before.
        std::string name = f.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (found == nullptr && f.fourth != 2 && f.third != 0 && EqualsIgnoringCase(name, formatName_)) found = &f;
      }
      if (found == nullptr) return 0;
      m_formatSlot = found->number;
    }
    return 1;
  }
  if (dialogs_ == nullptr) return 0;
  // The previous slot is handed in as the current choice. No value ends quietly, while a negative
  // slot is reported as no format chosen.
  const std::optional<int> slot = AskPartTarget(*dialogs_, ShownText(m_sourceText), target, targetData,
                                                textUtf8(partTextId), partTextId, formats_, m_formatSlot);
  if (!slot) return 0;
  if (*slot < 0) {
    ShowErrorWithDetail(312, 315, 312, m_portPath + ": no output format was chosen");
    return 0;
  }
  m_formatSlot = *slot;
  return 1;
}

int COstraAold::ReceivePart(int partTextId, const std::string& target, int targetData) {
  if (!CheckCanStart(target)) return 0;
  std::string path;
  int answer = 0;
  while (true) {
    // Each round starts again from the original target, so a path picked in a cancelled round is
    // not carried over.
    path = target;
    if (!PrepareJobReceive(partTextId, &path, targetData)) return 0;
    if (!MayReceiveInto(path)) return 0;
    const int existing = WhatIsAt(path);
    // With nothing at the path there is no question, and answer stays 0, which is not kAppend.
    if (existing == 0) break;
    // An existing file is never replaced without someone to ask.
    if (host_.asker == nullptr) return 0;
    const std::optional<int> chosen = host_.asker->overwriteAppend(ReplaceQuestionFor(path));
    if (chosen) {
      answer = *chosen;
      break;
    }
    // Cancel asks for another name; unattended or into a named file there is none to ask for.
    if (m_formatMode != 0 || IsNamedFile(targetData)) return 0;
  }
  if (!OpenReceiveFile(path)) return 0;
  // Appending needs the old content kept before any data arrives; if that fails, the output is
  // dropped and nothing starts.
  if (answer == kAppend && !KeepForAppend(m_file, path)) {
    m_file.out.reset();
    return 0;
  }
  const bool fixpoints = partTextId == 368;
  m_targetText = path;
  m_direction = 0;
  // Neither 344 nor 345 is the code list's 338, so SelectFormat sets the chosen slot before
  // "RCV/COORDS" or "RCV/OBSERV" is sent.
  m_kindTextId = fixpoints ? 344 : 345;
  m_startCommand = fixpoints ? "RCV/COORDS" : "RCV/OBSERV";
  m_finishText = m_moveFlag == 1 ? (fixpoints ? "ERASE/COORDS" : "ERASE/OBSERV") : std::string();
  if (!PrepareInstrument(0) || !StartReceive()) {
    m_file.out.reset();
    return 0;
  }
  return 1;
}

int COstraAold::ReceiveCoordinates(const std::string& target, int targetData, int) {
  return ReceivePart(368, target, targetData);
}

int COstraAold::ReceiveMeasurements(const std::string& target, int targetData, int) {
  return ReceivePart(363, target, targetData);
}

// ---------------------------------------------------------------------------------------
// Sends

int COstraAold::SendTesk(const std::string& source, const std::function<int(const std::string&)>& convert,
                         int kindTextId, const char* part, const char* startCommand) {
  std::string toSend = source;
  // Cleared first, so a name left from an earlier send cannot be removed by this one.
  sendTemporary_.clear();
  if (convert) {
    if (!MakeTempName(source, 388, &toSend)) {
      ShowError(305, 309, 0);
      return 0;
    }
    const int status = convert(toSend);
    // A value cut to fit its word (6) still gives a complete file.
    if (status != 0 && status != 6) {
      RemoveFile(toSend);
      ShowConversionError(status);
      return 0;
    }
    // Set only for a converted file. When it is empty, the clean-up removes nothing, which keeps
    // the user's own source file out of its reach.
    sendTemporary_ = toSend;
  }
  m_sourceText = source;
  m_targetText = m_portPath + "\\" + part;
  m_direction = 1;
  m_kindTextId = kindTextId;
  m_startCommand = startCommand;
  if (!OpenSendFile(toSend) || !PrepareInstrument(0) || !StartSend()) {
    if (!sendTemporary_.empty()) RemoveFile(sendTemporary_);
    sendTemporary_.clear();
    return 0;
  }
  return 1;
}

int COstraAold::SendCodeList(const std::string& source, int, int kind, int category) {
  if (!CheckCanStart(source)) return 0;
  if (category != 2) {
    ShowError(312, 310, 312);
    return 0;
  }
  // Kinds 2 and 6 are converted and kind 4 goes out unchanged. The lambdas may hold source by
  // reference because SendTesk runs them before it returns.
  switch (kind) {
    case 2:
      return SendTesk(source, [&](const std::string& t) { return converter_->WriteCodelistTesk(source, t, 2); }, 338,
                      "Codelist", "SND/CODES");
    case 6:
      return SendTesk(source, [&](const std::string& t) { return converter_->ConvertFileTesk(source, t, 2); }, 338,
                      "Codelist", "SND/CODES");
    case 4: return SendTesk(source, nullptr, 338, "Codelist", "SND/CODES");
    default: ShowError(213, 214, 0); return 0;
  }
}

int COstraAold::SendCoordinates(const std::string& source, int, int kind, int category) {
  if (!CheckCanStart(source)) return 0;
  if (category != 1) {
    ShowError(312, 310, 312);
    return 0;
  }
  // Kind 3 goes through the temporary file; kinds 4 and 5 are sent as they are.
  switch (kind) {
    case 3:
      return SendTesk(source, [&](const std::string& t) { return converter_->CheckIvraFile(source, t, 1); }, 344,
                      "Fixpoints", "SND/COORDS");
    case 4:
    case 5: return SendTesk(source, nullptr, 344, "Fixpoints", "SND/COORDS");
    default: ShowError(215, 216, 0); return 0;
  }
}

// Format files skip SendTesk: they are never converted, only stripped of their header after
// opening. A dialog is required, since the user confirms the slot.
int COstraAold::SendFormat(const std::string& source, int number, int, int category) {
  if (!CheckCanStart(source)) return 0;
  if (category != 4) {
    ShowError(217, 218, 0);
    return 0;
  }
  if (dialogs_ == nullptr) return 0;
  const auto chosen = dialogs_->uploadFormat(textUtf8(348) + ": " + Shown(source),
                                             ShownText(InstrumentNodeText() + "\\" + text(341)), textUtf8(367),
                                             formats_, number);
  if (!chosen) return 0;
  if (*chosen < 0) {
    ShowErrorWithDetail(312, 315, 312, m_portPath + ": no format slot was chosen");
    return 0;
  }
  number = *chosen;
  if (!OpenSendFile(source)) return 0;
  if (!DropFormatHeader(m_file)) return 0;
  sendTemporary_.clear();
  m_sourceText = source;
  // The shown number is the one in the tree, the command uses the raw one: slot 2 appears as 1 but
  // is sent as "SND/FORM/2".
  m_targetText = m_portPath + "\\" + text(332) + " " + std::to_string(number - 1);
  m_direction = 1;
  // RefreshTree recognises a format upload by this 348 and waits before listing.
  m_kindTextId = 348;
  m_startCommand = "SND/FORM/" + std::to_string(number);
  if (!PrepareInstrument(0)) {
    m_file = TransferFile{};
    return 0;
  }
  return StartSend();
}

// ---------------------------------------------------------------------------------------
// Delete and the end of a flow

int COstraAold::Delete(const std::string& path, TreeItem item) {
  m_transferItem = item;
  const std::string name = LastComponent(path);
  std::vector<std::string> commands;
  int asked = 0;
  if (name == text(338)) {
    asked = AskYesNo(kAsk257, 257, 260, 302);
    commands = {"ERASE/CODES"};
  } else if (name == text(368)) {
    asked = AskYesNo(kAsk258, 258, 260, 302);
    commands = {"ERASE/COORDS"};
  } else if (name == text(363)) {
    asked = AskYesNo(kAsk259, 259, 260, 302);
    commands = {"ERASE/OBSERV"};
  } else {
    // A name that is none of the three parts means the whole instrument: the question covers
    // everything and all three erase commands follow.
    asked = AskYesNo(kAsk255, 255, 256, 302);
    commands = {"ERASE/CODES", "ERASE/COORDS", "ERASE/OBSERV"};
  }
  // Answering No is not a failure, hence 1.
  if (!asked) return 1;
  // Neither receive nor send: OnTransferDone then takes its second branch, with the settling
  // pause.
  m_direction = 2;
  if (!PrepareInstrument(0)) return 0;
  SetInitLine(2, 370);
  // Stops at the first command that fails; parts erased before it are already gone.
  for (const std::string& command : commands)
    if (!Query(command, 100, false).ok()) return NotifyDone();
  // No flow runs for a delete, so its end is called directly.
  OnTransferDone(nullptr, 0);
  return 1;
}

int COstraAold::OnTransferDone(void* context, int aborted) {
  // Both the caller's flag and the recorded flow end must agree before a received list counts as
  // whole.
  const bool complete = !aborted && pendingFlowEnd() == FlowEnd::Complete;
  // A code list received whole that the converter refuses leaves no file: the transfer failed.
  bool converted = true;
  if (m_direction == 0) {
    if (pendingFlowEnd() == FlowEnd::Cancelled) ReportCancelledReceive(m_portPath, m_startCommand, m_targetText);
    if (!receiveTemporary_.empty()) {
      // Only a complete receive reaches the converter.
      if (complete) {
        const int status = converter_->ImportCdeCodelist(receiveTemporary_, receiveTarget_, 2);
        if (status != 0) {
          // The converter's text, then why the file could not be made (a full disk), by its
          // drive path.
          ShowConversionError(status, FileErrorAboutFile(receiveTarget_, converter_->TakeFailureReason()));
          converted = false;
        }
      }
      // The raw receive file goes in each case, converted or not.
      RemoveFile(receiveTemporary_);
      receiveTemporary_.clear();
    }
    if (!complete) platform::process::clock().sleepMs(kSettleMs);
  } else {
    if (!sendTemporary_.empty()) RemoveFile(sendTemporary_);
    sendTemporary_.clear();
    platform::process::clock().sleepMs(kSettleMs);
  }
  const int ended = COstraA::OnTransferDone(context, aborted);
  // Set after the base call, so nothing done there can overwrite it.
  if (!converted) m_lastAborted = 1;
  return ended;
}

}  // namespace drivers
