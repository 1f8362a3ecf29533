// The system loader and the firmware loader: state machines that send a text payload token by
// token, and the memory reorganisation.

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"

#include <algorithm>

namespace upload {

namespace {

using namespace loadix107;

// Runs both loaders as loops over a numeric state: NextPass guards each pass, and the state that
// runs picks the next one. System software goes through states 0, 10, 4, 9, 5, 6 and 8, firmware
// through 0, 2, 4, 9, 5, 6 and 8. Both open a transfer, erase, send the file's tokens and close,
// strictly in that order. lastReturnCode carries the outcome between the steps, and savedTimeOut_
// holds the time-out that is put back after an erase. The memory reorganisation is no state
// machine: it wraps one long call in the same way, with a raised time-out and a restored one.
constexpr unsigned kSystemDeleting = 61297;
constexpr unsigned kFirmwareDeleting = 61296;
constexpr unsigned kBatteryLow = 61307;
constexpr unsigned kFirmwareEraseFailed = 61350;
constexpr unsigned kReconnecting = 61316;
constexpr unsigned kCalibrationNote = 61362;
constexpr unsigned kInitialisingLink = 327;
constexpr short kReorganisationFailed = 1543;
constexpr short kReinitialised = 7;

// Lies outside the numbered states, so it can stand for a failure or a stop in any of them.
enum { kEnd = -1 };

// Fits a 64-bit file position into the bar's int: 3,000,000,000 becomes 2,147,483,647 and a
// negative value becomes 0.
int barValue(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 0x7FFFFFFF)); }

// The unit a firmware object goes to: 0 distance meter, 1 target recognition, 2 target search.
enum class Unit { Edm, Krexa, Scanra, None };

// Type 4 is not known here: the callers first turn it into 0 or 1 by the header's name. The start
// value -1 gives Unit::None.
Unit unitOf(int type) {
  switch (type) {
    case 0: case 105: return Unit::Edm;
    case 1: case 106: return Unit::Krexa;
    case 111: return Unit::Scanra;
    default: return Unit::None;
  }
}

// Unit::None sends nothing and answers 1, so the transfer loop treats it as a failed token and
// stops.
short sendToken(Unit unit, const std::string& token) {
  switch (unit) {
    case Unit::Edm: return EDM_SLDR_Transfer(token.c_str());
    case Unit::Krexa: return Krexa_SLDR_Transfer(token.c_str());
    case Unit::Scanra: return Krexa_SQR_SLDR_Transfer(token.c_str());
    default: return 1;
  }
}

// On these families a failing unit call need not end the load. Open and erase, sending, and
// closing each forgive a different set of codes, so check each use before changing this.
bool ignoresUnitFailures(int family) { return family == 2 || family == 5; }

}  // namespace

// A stop noticed while the messages are pumped replaces the planned state with kEnd, so no further
// step is started.
int CUploadEngine::NextPass(int state) {
  PumpMessages();
  return IsRunning() ? state : kEnd;
}

// Overwrites lastReturnCode with 8. A step that wants its own code shown must report it before it
// goes to kEnd.
int CUploadEngine::EndLoader() {
  lastReturnCode = 8;
  CloseProgressWindow();
  return 8;
}

// Returns 8 for a failure in any state. After a complete load it returns lastReturnCode as it
// stands once the instrument has been connected again.
int CUploadEngine::LoadSystemSoftware(const CDlInfoObject& descriptor) {
  WaitScope waits(*this);
  CTextFileProbe reader;
  reader.Open(descriptor.GetFilePath(), DiskPathOf(descriptor.GetFilePath()));
  std::int64_t length = 0;
  int state = 0;
  for (;;) {
    switch (state = NextPass(state)) {
      case kEnd: return EndLoader();
      case 0:
        OpenProgressWindow();
        BeginStep(StepKind::Delete, text(kSystemDeleting).c_str(), 1);
        length = reader.GetFileLength();
        // An empty file ends the load here, before the instrument has been told to start its
        // loader.
        state = length <= 0 ? kEnd : 10;
        break;
      // Starts the loader at 19200 baud, then closes and reopens the connection at that rate, so
      // the following states talk to the loader.
      case 10: {
        COM_SetBaudRate(COM_BAUD_19200);
        platform::process::clock().sleepMs(500);
        // Family 0 gets 20 instead of 5 for the start of the loader; after the reopening both use
        // 5.
        COM_SetTimeOut(family_ == 0 ? 20 : 5);
        LDR_StartSLDR();
        COM_CloseConnection();
        COM_BAUD_RATE code = COM_BAUD_19200;
        std::int16_t rc = COM_OpenConnection(portIndex_, code, 0);
        COM_SetTimeOut(5);
        FilterRecovery(rc);
        lastReturnCode = rc;
        // RC_NOT_IMPLEMENTED is accepted like RC_OK. Low power gets its own message in place of
        // the general error report.
        if (rc == RC_OK || rc == RC_NOT_IMPLEMENTED) {
          state = 4;
        } else if (rc == RC_LOW_POWER) {
          showMessage(kBatteryLow);
          state = kEnd;
        } else {
          ReportError("COM_OpenConnection");
          state = kEnd;
        }
        break;
      }
      case 4: {
        COM_SetComFormat(0);
        COM_SetBaudRate(COM_BAUD_19200);
        short release = 0, version = 0, subversion = 0;
        // The version query serves as a probe in format 0: its three numbers are not used, only
        // its success. Format 1 is then chosen if it answered, and for family 0 in any case.
        if (SLDR_GetSWVersion(release, version, subversion) == RC_OK || family_ == 0) COM_SetComFormat(1);
        short saved = 0;
        std::int16_t rc = COM_GetTimeOut(saved);
        FilterRecovery(rc);
        if (rc != RC_OK) {
          lastReturnCode = rc;
          state = kEnd;
          break;
        }
        savedTimeOut_ = saved;
        lastReturnCode = SLDR_OpenTransfer();
        ReportError("SLDR_OpenTransfer");
        state = lastReturnCode == 0 ? 9 : kEnd;
        break;
      }
      case 9:
        // The erase may take up to 900 seconds, so the library's time-out is raised first. It is
        // put back below whether the erase succeeds or not.
        if (const int rc = SaveAndLimitTimeOut(LongCall::Erase); rc != 0) {
          lastReturnCode = rc;
          state = kEnd;
          break;
        }
        lastReturnCode = AwaitLongCall(LongCall::Erase, [] { return SLDR_Erase(); });
        // AwaitLongCall has already turned its own passed limit into RC_NO_INSTRUMENT, so a
        // time-out is still reported here while a Cancel stays quiet.
        if (lastReturnCode != RC_WAIT_ABANDONED) ReportError("SLDR_Erase");
        COM_SetTimeOut(savedTimeOut_);
        state = lastReturnCode == 0 ? 5 : kEnd;
        break;
      // The tokens are sent with a time-out of 20, and the former value returns afterwards even
      // when the transfer failed or was stopped.
      case 5: {
        short remembered = 0;
        COM_GetTimeOut(remembered);
        COM_SetTimeOut(20);
        state = TransferSystemTokens(descriptor, reader, length);
        COM_SetTimeOut(remembered);
        break;
      }
      case 6:
        lastReturnCode = SLDR_CloseTransfer();
        ReportError("SLDR_CloseTransfer");
        state = lastReturnCode == 0 ? 8 : kEnd;
        break;
      // The pauses of 1 and 20 seconds come before the port is closed, and WaitForRestart must
      // finish before Connect is tried.
      case 8: {
        VB_COM_STOP();
        platform::process::clock().sleepMs(1000);
        COM_NullProc();
        platform::process::clock().sleepMs(20000);
        COM_CloseConnection();
        COM_End();
        // Builds the version as one number, 2.05 as 205. The note appears only for family 1 when
        // the load crosses 200, for example from 190 to 205, but not from 205 to 210.
        const int newVersion = descriptor.GetVersionMajor() * 100 + descriptor.GetVersionMinor();
        if (descriptor.GetInstrumentFamily() == 1 && systemVersion_ < 200 && newVersion >= 200)
          showMessage(kCalibrationNote);
        WaitForRestart();
        BeginStep(StepKind::Connect, text(kReconnecting).c_str(), 1);
        Connect();
        CloseProgressWindow();
        return lastReturnCode;
      }
      default: state = kEnd;
    }
  }
}

// Returns the loader's next state: 6 to close the transfer, or kEnd. The caller restores the
// time-out, so the early returns need not.
int CUploadEngine::TransferSystemTokens(const CDlInfoObject& descriptor, CTextFileProbe& reader, std::int64_t length) {
  const std::string step = loadingText(descriptor.GetFilePath());
  reader.Rewind();
  switch (descriptor.GetObjectType()) {
    // These types carry a header that is not part of the payload, so reading starts behind it; the
    // others are read from the first byte.
    case 4: case 5: case 6: case 104: case 108: reader.Seek(descriptor.GetHeaderLength()); break;
    default: break;
  }
  BeginFileStep(StepKind::Transfer, step, barValue(length));
  // Cancel stays off for the whole system transfer: a half-erased system cannot be left.
  EnableCancel(false);
  std::int64_t position = 0;
  short result = 0;
  std::string token;
  while (reader.NextToken(token)) {
    PumpMessages();
    if (!IsRunning()) return kEnd;
    position += static_cast<std::int64_t>(token.size());
    StepTo(barValue(position));
    // Tokens starting with F move the bar on but are not sent.
    if (token[0] == 'F') continue;
    result = SLDR_Transfer(token.c_str());
    if (result != RC_OK) {
      lastReturnCode = result;
      ReportIfError("SLDR_Transfer");
      break;
    }
  }
  // A read error ends the loop just as the end of the file does. Without this check a file read
  // only in part would go on to the close as if it were complete.
  if (reader.HasError()) {
    showFileReadError();
    return kEnd;
  }
  return result == 0 ? 6 : kEnd;
}

// Works like LoadSystemSoftware, but the unit found from the header decides which library call
// each state makes. A type without a unit ends in state 4, before any erase.
int CUploadEngine::LoadFirmware(const std::string& path) {
  WaitScope waits(*this);
  CTextFileProbe reader;
  std::int64_t length = 0;
  int type = -1;
  int state = 0;
  for (;;) {
    switch (state = NextPass(state)) {
      case kEnd: return EndLoader();
      case 0:
        OpenProgressWindow();
        BeginStep(StepKind::Delete, text(kFirmwareDeleting).c_str(), 1);
        state = 2;
        break;
      case 2: {
        // The header is read through a file handle of its own, which is closed before the token
        // reader opens the same path.
        std::FILE* file = openUploadFileForReading(DiskPathOf(path));
        if (file == nullptr) {
          state = kEnd;
          break;
        }
        const int read = headerReader_->Read(file, DiskPathOf(path));
        std::fclose(file);
        state = read == kHeaderRead ? 4 : kEnd;
        if (state == kEnd) break;
        if (!reader.Open(path, DiskPathOf(path)) || (length = reader.GetFileLength()) <= 0) {
          state = kEnd;
          break;
        }
        type = headerReader_->common().objectType;
        // Type 4 covers two units, told apart only by the exact name: "Firmware_Krexa" becomes 1,
        // every other name becomes 0. TransferFirmwareTokens repeats this mapping, so change both
        // together.
        if (type == 4) type = headerReader_->common().name == "Firmware_Krexa" ? 1 : 0;
        break;
      }
      case 4: {
        BeginStep(StepKind::Connect, text(kInitialisingLink).c_str(), 1);
        // Starting from 1 with no operation name makes an object without a unit end the load
        // without an error report.
        short rc = 1;
        const char* operation = nullptr;
        switch (unitOf(type)) {
          case Unit::Edm:
            rc = EDM_SLDR_OpenTransfer(0);
            operation = "EDM_SLDR_OpenTransfer";
            // Families 2 and 5 go on to the erase even if this call failed, low power included.
            if (ignoresUnitFailures(family_)) rc = 0;
            break;
          case Unit::Krexa:
            rc = Krexa_SLDR_OpenTransfer(0);
            operation = "Krexa_SLDR_OpenTransfer";
            break;
          case Unit::Scanra:
            COM_SetComFormat(0);
            rc = Krexa_SQR_SLDR_OpenTransfer();
            operation = "Krexa_SQR_SLDR_OpenTransfer";
            break;
          default: break;
        }
        if (rc == RC_LOW_POWER) {
          showMessage(kBatteryLow);
        } else if (rc != 0 && operation != nullptr) {
          lastReturnCode = rc;
          ReportError(operation);
        }
        lastReturnCode = rc;
        state = rc == 0 ? 9 : kEnd;
        break;
      }
      case 9: {
        if (const int rc = SaveAndLimitTimeOut(LongCall::Erase); rc != 0) {
          lastReturnCode = rc;
          state = kEnd;
          break;
        }
        short rc = 1;
        switch (unitOf(type)) {
          case Unit::Edm:
            rc = AwaitLongCall(LongCall::Erase, [] { return EDM_SLDR_Erase(); });
            // Leaves only the inner switch. The code stays non-zero, so the time-out is restored
            // and the load ends quietly; this comes before the forgiving of families 2 and 5,
            // which would otherwise turn a Cancel into success.
            if (rc == RC_WAIT_ABANDONED) break;
            if (rc == RC_NO_INSTRUMENT && !ignoresUnitFailures(family_)) {
              lastReturnCode = rc;
              ReportError("EDM_SLDR_Erase");
              COM_SetTimeOut(savedTimeOut_);
              return EndLoader();
            }
            if (rc != 0 && !ignoresUnitFailures(family_)) {
              showMessage(kFirmwareEraseFailed);
              lastReturnCode = rc;
              COM_SetTimeOut(savedTimeOut_);
              return 8;
            }
            if (ignoresUnitFailures(family_)) rc = 0;
            break;
          case Unit::Krexa:
            rc = AwaitLongCall(LongCall::Erase, [] { return Krexa_SLDR_Erase(); });
            if (rc == RC_WAIT_ABANDONED) break;
            if (ignoresUnitFailures(family_)) rc = 0;
            if (rc != 0) {
              lastReturnCode = rc;
              ReportError("Krexa_SLDR_Erase");
            }
            break;
          // This unit has no erase call of its own here, so the state passes straight on to the
          // transfer.
          case Unit::Scanra: rc = 0; break;
          default: break;
        }
        lastReturnCode = rc;
        COM_SetTimeOut(savedTimeOut_);
        state = rc == 0 ? 5 : kEnd;
        break;
      }
      case 5: state = TransferFirmwareTokens(path, reader, length); break;
      case 6: {
        short rc = 1;
        const char* operation = nullptr;
        switch (unitOf(type)) {
          case Unit::Edm:
            rc = EDM_SLDR_CloseTransfer();
            operation = "EDM_SLDR_CloseTransfer";
            // The close forgives only RC_NOT_IMPLEMENTED on these families, while open and erase
            // forgive every answer.
            if (rc == RC_NOT_IMPLEMENTED && ignoresUnitFailures(family_)) rc = 0;
            break;
          case Unit::Krexa:
            rc = Krexa_SLDR_CloseTransfer();
            operation = "Krexa_SLDR_CloseTransfer";
            break;
          case Unit::Scanra:
            rc = Krexa_SQR_SLDR_CloseTransfer();
            operation = "Krexa_SQR_SLDR_CloseTransfer";
            break;
          default: break;
        }
        if (rc != 0 && operation != nullptr) {
          lastReturnCode = rc;
          ReportError(operation);
        }
        lastReturnCode = rc;
        state = rc == 0 ? 8 : kEnd;
        break;
      }
      case 8:
        CloseProgressWindow();
        return lastReturnCode;
      default: state = kEnd;
    }
  }
}

// Returns the loader's next state, 6 or kEnd. The family and the header fix where the payload
// starts and from which position Cancel is allowed again.
int CUploadEngine::TransferFirmwareTokens(const std::string& path, CTextFileProbe& reader, std::int64_t length) {
  const std::string step = loadingText(path);
  OpenProgressWindow();
  BeginFileStep(StepKind::Transfer, step, barValue(length));
  EnableCancel(false);
  reader.Rewind();
  const int applicationType = headerReader_->common().objectType;
  int type = applicationType;
  if (type == 4) type = headerReader_->common().name == "Firmware_Krexa" ? 1 : 0;

  std::int64_t position = 0;
  std::uint32_t threshold = 0;
  if (family_ == 0) {
    // The first header value is the offset of the payload and the third the Cancel threshold.
    // Counting starts at the offset, so position and threshold are both measured from the start of
    // the file.
    position = headerReader_->type4().values32[0];
    threshold = headerReader_->type4().values32[2];
    reader.Seek(position);
  } else if (family_ == 1 || family_ == 2 || family_ == 4 || family_ == 5) {
    threshold = headerReader_->image().values32[2];
    if (applicationType == 111 && family_ != 5) {
      std::string first;
      position = 0;
      // Here the character code of the first token's first byte is the offset: a byte of 64 moves
      // the reader to 64. Counting still starts at 0.
      if (reader.NextToken(first)) reader.Seek(static_cast<unsigned char>(first[0]));
    } else {
      position = headerReader_->image().values32[0];
      reader.Seek(position);
    }
    // Takes the unit away, so sendToken answers 1 and the loop ends at the first token that does
    // not start with F. Family 0 gets the same effect in the call below.
    if (family_ == 5 && unitOf(type) == Unit::Scanra) type = -1;
  } else {
    // Any other family sends no token and goes straight to closing the transfer.
    return 6;
  }

  short result = 0;
  std::string token;
  while (reader.NextToken(token)) {
    PumpMessages();
    if (!IsRunning()) return kEnd;
    position += static_cast<std::int64_t>(token.size());
    StepTo(barValue(position));
    // With a threshold of 1000, Cancel comes back at position 1001, not at 1000.
    if (position > static_cast<std::int64_t>(threshold)) EnableCancel(true);
    if (token[0] == 'F') continue;
    result = sendToken(family_ == 0 && unitOf(type) == Unit::Scanra ? Unit::None : unitOf(type), token);
    // Clears the code inside the loop, so the remaining tokens are still sent to this unit.
    if (result == RC_NOT_IMPLEMENTED && unitOf(type) == Unit::Edm && ignoresUnitFailures(family_)) result = 0;
    // The first failing token ends the loop, whatever the family.
    if (result != 0) {
      lastReturnCode = result;
      ReportIfError("SLDR_Transfer");
      break;
    }
  }
  if (reader.HasError()) {
    showFileReadError();
    return kEnd;
  }
  if (result == RC_NOT_IMPLEMENTED && ignoresUnitFailures(family_)) result = 0;
  return result == 0 ? 6 : kEnd;
}

// Mode 0 only reinitialises the instrument and returns the result of connecting again; every other
// mode reorganises. A result of 8 means that the call was cancelled or went unanswered.
int CUploadEngine::ReorganizeMemory(int mode, bool connect) {
  if (connect) {
    // The connection is opened anew: the library cannot open one that is open already.
    Disconnect();
    platform::process::clock().sleepMs(500);
    if (const int connected = Connect(); connected != 0) return connected;
  }
  if (mode == 0) {
    CTL_ReInitSystem(1);
    Disconnect();
    WaitForRestart();
    return Connect();
  }
  short saved = 0;
  COM_GetTimeOut(saved);
  COM_SetTimeOut(longCallLimitSeconds(LongCall::ReorganizeMemory));
  short rc = 0;
  const char* operation = nullptr;
  // Families 1 and 4, and others from version 219 on, use the dedicated call; the rest reach it
  // through a reinitialisation with argument 3.
  if (family_ == 1 || family_ == 4 || systemVersion_ >= 219) {
    operation = "MEM_ReorganizeMemory";
    rc = AwaitLongCall(LongCall::ReorganizeMemory, [] { return MEM_ReorganizeMemory(); });
    // Any other answered code counts as done. Only silence, low power and 1543 are kept for the
    // caller.
    if (!isUnanswered(rc) && rc != RC_LOW_POWER && rc != kReorganisationFailed) rc = 0;
  } else {
    operation = "CTL_ReInitSystem";
    rc = AwaitLongCall(LongCall::ReorganizeMemory, [] { return CTL_ReInitSystem(3); });
    if (rc == kReinitialised) rc = 0;
  }
  // Restored before the results are sorted, so every return below leaves the former time-out in
  // place.
  COM_SetTimeOut(saved);
  // An instrument that never answered, or a Cancel, is no reorganised memory: the time-out
  // is reported here with the call's name, a Cancel ends quietly.
  if (rc == RC_WAIT_ABANDONED) return 8;
  if (isUnanswered(rc)) {
    lastReturnCode = rc;
    ReportError(operation);
    return 8;
  }
  // Low power and 1543 leave here without a report, so the caller has to show them.
  return rc;
}

}  // namespace upload
