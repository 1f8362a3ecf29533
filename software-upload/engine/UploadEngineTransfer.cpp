// The application loader: one object of the upload list from its file into the instrument,
// a state machine of nine states with one clean-up path for failure and cancel.

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/PayloadRecords.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace upload {

namespace {

using namespace loadix107;

constexpr unsigned kNotAnUploadObject = 61257;
constexpr unsigned kTooManyLanguages = 61242;
constexpr unsigned kInterpreterMissing = 61263;
constexpr unsigned kReorganiseQuestion = 61270;
constexpr unsigned kInitialisingLink = 327;
constexpr unsigned kInitialiseLabel = 61309;
constexpr unsigned kDeleteLabel = 61241;
constexpr unsigned kCopyFailed = 61401;
constexpr std::size_t kBlockBytes = 450;
constexpr std::size_t kLoaderLineChars = 516;
constexpr short kNoFreeLanguageSlot = 2563;
constexpr short kNoMemory = 2055;
constexpr short kProgramMissing = 2056;
constexpr int kTextModuleOffsetSystem = 11;
constexpr int kTextModuleOffsetApplication = 5;

// Both values are negative so they cannot collide with the step numbers 0 to 8. kCleanUp ends the
// run with code 8, kRefused with 24. Helpers that return a plain -1 as a state therefore also mean
// clean-up.
enum State { kCleanUp = -1, kRefused = -2 };

// Kinds 1 and 3 are handled alike by OpenTransfer and TransferBlocks. The -1 for an unlisted kind
// sends OpenTransfer into clean-up.
int headerKindNumber(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::System: return 0;
    case HeaderKind::Application: return 1;
    case HeaderKind::Firmware: return 2;
    case HeaderKind::Type108: return 3;
    default: return -1;
  }
}

// A file that ends before the size its header gives cannot be sent whole.
int endedEarly() {
  // The -1 equals kCleanUp, so TransferBlocks can return it directly as the next state.
  showFileReadError();
  return -1;
}

}  // namespace

// ---- the machine ----

int CUploadEngine::TransferApplication(const std::string& path) {
  WaitScope waits(*this);
  // Each step method returns the number of the next state, so a step can jump ahead; OpenTransfer
  // goes from 4 to 7 when there is nothing to load. NextPass sees the state before every step and
  // its answer is the one that counts.
  int state = 0;
  int previous = -1;
  for (;;) {
    state = NextPass(state);
    if (state == kCleanUp || state == kRefused) return CleanUpTransfer(previous, state == kCleanUp ? 8 : 24);
    // Recorded before the step runs, so clean-up learns which step failed. If TransferBlocks
    // returns kCleanUp, previous is 5 and the instrument's transfer is cancelled; if
    // OpenUploadFile does, previous is 0 and nothing has to be undone.
    previous = state;
    switch (state) {
      case 0: state = OpenUploadFile(path); break;
      case 1: state = PrepareTransfer(); break;
      case 2: state = ReadObjectHeader(); break;
      // The window has to be open before DeleteOldProgram, which shows its own progress step
      // there.
      case 3:
        OpenProgressWindow();
        state = DeleteOldProgram();
        break;
      case 4: state = OpenTransfer(); break;
      case 5: state = TransferBlocks(); break;
      case 6: state = CloseTransfer(); break;
      case 7:
        CloseUploadFile();
        state = 8;
        break;
      // State 8, the normal end, lands here. The file was closed in state 7, so only the window is
      // left.
      default:
        CloseProgressWindow();
        return lastReturnCode;
    }
  }
}

// Undoes only as much as the run had reached. previousState is the last state entered: above 0
// there may be a window and an open file, above 4 the instrument has been through OpenTransfer.
int CUploadEngine::CleanUpTransfer(int previousState, int endCode) {
  if (previousState > 0) {
    CloseProgressWindow();
    CloseUploadFile();
  }
  if (previousState > 4) {
    IUploadUiPort* port = uploadUiPort();
    if (port != nullptr) port->showDeletingNotice(true);
    {
      WaitCursor wait;
      CleanUpScope bounded(*this);
      CloseProgressWindow();
      // The result is kept in lastReturnCode just long enough for ReportIfError below to show it.
      // The notice is taken down first, so it does not stand beside an error message.
      lastReturnCode = CancelTransfer();
      if (port != nullptr) port->showDeletingNotice(false);
    }
    ReportIfError("LDR_CancelTransfer");
  }
  // Overwrites whatever the cancel call returned: the caller gets 8 or 24 even when cancelling
  // failed too.
  lastReturnCode = endCode;
  return endCode;
}

// Resetting the pointer makes a second call harmless, which matters because OpenUploadFile, state
// 7, clean-up and the payload steps all call this.
void CUploadEngine::CloseUploadFile() {
  if (transferFile_ != nullptr) std::fclose(transferFile_);
  transferFile_ = nullptr;
}

// The path is kept in uploadPath_ because TransferBlocks and TransferLoaderLines close the file
// and open it again by name.
int CUploadEngine::OpenUploadFile(const std::string& path) {
  CloseUploadFile();
  uploadPath_ = path;
  transferFile_ = openUploadFileForReading(DiskPathOf(path));
  return transferFile_ != nullptr ? 1 : kCleanUp;
}

int CUploadEngine::PrepareTransfer() {
  // Families other than 2 and 5 only get a cancel, which ends a transfer that may still be open.
  // Families 2 and 5 go through the system loader, and once systemLoaderOpen_ is set the
  // connection is left as it is.
  if (family_ != 2 && family_ != 5) {
    lastReturnCode = LDR_CancelTransfer();
  } else if (systemLoaderOpen_) {
    lastReturnCode = 0;
  } else {
    static const char kUploading[] = "Upload in progress ...";
    // Centres the text over a width of 144 at 6 per character, but never left of 6. The 22
    // characters here take 132, which leaves 12, so x is 6.
    const int x = std::max(6, (144 - 6 * static_cast<int>(std::strlen(kUploading))) / 2);
    BMM_WriteText(0, 0, "", 0, 0);
    BMM_WriteText(static_cast<short>(x), 24, kUploading, 0, 0);
    COM_SetBaudRate(COM_BAUD_19200);
    platform::process::clock().sleepMs(500);
    // The longer time-out covers the start of the loader and the reconnect; 5 is set once the
    // connection has been opened again.
    COM_SetTimeOut(20);
    LDR_StartSLDR();
    COM_CloseConnection();
    COM_BAUD_RATE code = COM_BAUD_19200;
    std::int16_t rc = COM_OpenConnection(portIndex_, code, 0);
    // A port layer that does not implement this call is taken as connected, otherwise the upload
    // would stop here.
    if (rc == RC_NOT_IMPLEMENTED) rc = 0;
    COM_SetTimeOut(5);
    FilterRecovery(rc);
    lastReturnCode = rc;
  }
  return ReportIfError("LDR_CancelTransfer") != 0 ? kCleanUp : 2;
}

// Returns the first of the slots 0 to 2 whose name matches exactly, or -1. Empty slots are passed
// over.
int CUploadEngine::FindLanguageSlotOf(const std::string& language) {
  const auto slots = readLanguageSlots();
  for (int slot = 0; slot < 3; ++slot)
    if (slots[slot] && *slots[slot] == language) return slot;
  return -1;
}

int CUploadEngine::ReadObjectHeader() {
  // The header is read from the start of the file wherever the stream stands; rewind also clears a
  // pending end-of-file or error flag.
  std::rewind(transferFile_);
  if (headerReader_->Read(transferFile_, DiskPathOf(uploadPath_)) == kNoUploadObject) {
    showMessage(kNotAnUploadObject);
    return kCleanUp;
  }
  const int type = headerReader_->common().objectType;
  // Only text objects, system type 0 and application type 100, need a language slot and a program
  // handle before the transfer is opened. Everything else goes straight on to the delete step.
  if (type != 0 && type != 100) return 3;
  const bool application = type == 100;
  const std::string language = headerReader_->common().name;
  // Text module numbers are the program handle plus this offset: handle 20 gives module 25 for an
  // application text and 31 for a system text.
  const int moduleOffset = application ? kTextModuleOffsetApplication : kTextModuleOffsetSystem;
  textRecord_ = textRecord(*headerReader_);

  // A language no slot holds yet is defined (application kind only).
  auto defineLanguage = [&]() -> int {
    // A system text goes on without defining anything, and its languageSlot stays as textRecord()
    // filled it.
    if (!application) return 3;
    unsigned char slot = 0;
    const short rc = TXT_DefineLang(language.c_str(), 0, slot);
    if (rc == RC_OK) {
      textRecord_.languageSlot = slot;
      return 3;
    }
    if (rc == kNoFreeLanguageSlot)
      platform::prompt::show(textUtf8(kTooManyLanguages), "", platform::prompt::Icon::Error);
    return kCleanUp;
  };

  // With a handle preset in the file, the program is not looked up on the instrument and no old
  // text module is deleted; only the language slot is settled.
  if (textRecord_.presetHandle != 0) {
    textRecord_.programHandle = static_cast<std::int16_t>(textRecord_.presetHandle);
    const int slot = FindLanguageSlotOf(language);
    if (slot >= 0) {
      textRecord_.languageSlot = static_cast<std::uint8_t>(slot);
      return 3;
    }
    return defineLanguage();
  }
  const int handle = GetApplicationHandle(recordText(textRecord_.name));
  // When the program is not found, programHandle keeps the value textRecord() gave it.
  if (handle != -1) textRecord_.programHandle = static_cast<std::int16_t>(handle);
  // Without a language name there is no slot to find or define and no module to replace.
  if (language.empty()) return 3;
  const int slot = FindLanguageSlotOf(language);
  if (slot < 0) return defineLanguage();
  // Without a program there is no old module of its own to delete (handle -1 would name
  // another program's module).
  if (handle != -1) {
    const short rc = TXT_DeleteTextModul(static_cast<unsigned char>(slot), static_cast<short>(handle + moduleOffset),
                                         false);
    // A module that does not exist is as good as deleted. Any other error stops the upload before
    // new text is sent.
    if (rc != RC_OK && rc != RC_NO_SUCH_TEXT_MODULE) {
      lastReturnCode = rc;
      ReportIfError("TXT_DeleteTextModul");
      return kCleanUp;
    }
  }
  textRecord_.languageSlot = static_cast<std::uint8_t>(slot);
  return 3;
}

// Removes a program of the same name before the new one is opened. This applies to object types 2
// and 3 outside firmware files; for other objects, or when the name is not on the instrument, it
// moves on to state 4 without touching anything.
int CUploadEngine::DeleteOldProgram() {
  if (headerReader_->kind() == HeaderKind::Firmware) return 4;
  const int type = headerReader_->common().objectType;
  if (type != 2 && type != 3) return 4;
  const std::string& name = headerReader_->common().name;
  const int handle = GetApplicationHandle(name);
  if (handle == -1) return 4;
  short saved = 0;
  const short got = COM_GetTimeOut(saved);
  // If the current time-out cannot be read, it could not be restored later, so the deletion is not
  // started.
  if (got != RC_OK) {
    lastReturnCode = got;
    ReportIfError("LDR_DelPrgm");
    return kCleanUp;
  }
  savedTimeOut_ = saved;
  COM_SetTimeOut(longCallLimitSeconds(LongCall::DeleteProgram));
  const std::string step = text(kDeleteLabel) + name;
  BeginStep(StepKind::Delete, step.c_str(), 1);
  {
    WaitCursor wait;
    lastReturnCode = AwaitLongCall(LongCall::DeleteProgram, [handle] { return LDR_DelPrgm(static_cast<short>(handle)); });
    // Restored before the result is looked at, so each way out below leaves the normal time-out in
    // place.
    COM_SetTimeOut(savedTimeOut_);
  }
  // An abandoned wait goes to clean-up without an error message.
  if (lastReturnCode == RC_WAIT_ABANDONED) return kCleanUp;
  // The program may be gone by the time the call runs; the aim is reached, so this counts as
  // success.
  if (lastReturnCode == RC_NO_SUCH_PROGRAM) lastReturnCode = 0;
  return ReportIfError("LDR_DelPrgm") != 0 ? kCleanUp : 4;
}

// Opens the transfer for a system-kind object with the record its type needs. The first attempt
// passes true to set the COM format; the retry after a reorganisation passes false, as the format
// is already set.
int CUploadEngine::OpenObjectTransfer(bool withComFormat) {
  short rc = withComFormat ? COM_SetComFormat(0) : RC_OK;
  switch (headerReader_->common().objectType) {
    case 0: rc = LDR_OpenTransfer(systemCommonRecord(*headerReader_), static_cast<LDR_OBJ_TEXT_TY>(textRecord_)); break;
    case 1: rc = LDR_OpenTransfer(systemCommonRecord(*headerReader_), characterSetRecord(*headerReader_)); break;
    case 2: rc = LDR_OpenTransfer(systemCommonRecord(*headerReader_), LDR_OBJ_C_TY{}); break;
    case 3: rc = LDR_OpenTransfer(systemCommonRecord(*headerReader_), basicRecord(*headerReader_)); break;
    default: break;
  }
  return rc;
}

// Not enough memory for a system-kind object: a reorganisation is offered when it can help.
int CUploadEngine::OfferReorganisation(int result) {
  // Returns -1 when the user declined or cancelled, which OpenTransfer turns into clean-up without
  // a further message. Any other value is treated as the result of opening the transfer and is
  // reported there if it is an error.
  short flashKind = 0, ramKind = 0;
  if (const short rc = MEM_GetMemoryResources(flashKind, ramKind); rc != RC_OK) return rc;
  std::uint32_t free = 0, largest = 0;
  // The memory combination decides which status call is used; in both answers word 0 is taken as
  // the free total and word 2 as the largest free piece.
  if (flashKind == 1 && ramKind == 4) {
    MEM_INFO info;
    if (const short rc = MEM_GetMemInfo(info); rc != RC_OK) return rc;
    free = info.words[0];
    largest = info.words[2];
  } else {
    MEM_FLASH_STATUS flash;
    if (const short rc = MEM_FlashStatus(flash); rc != RC_OK) return rc;
    free = flash.words[0];
    largest = flash.words[2];
  }
  // When all free memory is already one piece, reorganising gains nothing and the original error
  // goes back. With 300 free and a largest piece of 300 the user is not asked; with a largest
  // piece of 120 the question appears.
  if (free == largest) return result;
  const int type = headerReader_->common().objectType;
  const char* label = type == 0 ? "语言:" : type == 1 ? "字符集:" : "应用软件:";
  // This word stays UTF-8 because formatUtf8 puts it into the question, while the label above is
  // converted to GBK for the step text.
  const char* word = type == 0 ? "语言" : type == 1 ? "字符集" : "软件";
  const std::string step = platform::text::utf8ToGbk(label) + " " + headerReader_->common().name;
  BeginStep(StepKind::Connect, step.c_str(), 1);
  TERRAK_QUESTION(kReorganise, "Fenlo", "61270", YesNo, Yes, System);
  if (ask(kReorganise, formatUtf8(kReorganiseQuestion, word), platform::prompt::Icon::Warning, kReorganiseQuestion) !=
      platform::prompt::Answer::Yes) {
    CloseProgressWindow();
    return -1;
  }
  const std::string memoryStep = platform::text::utf8ToGbk("重确认: 仪器内存");
  BeginStep(StepKind::Memory, memoryStep.c_str(), 1);
  int reorganised = 0;
  {
    WaitCursor wait;
    reorganised = ReorganizeMemory(1);
  }
  // 8: a Cancel, or a time-out ReorganizeMemory has shown with its call's name.
  if (reorganised == 8) return -1;
  if (reorganised != 0) return reorganised;
  // One retry only: a second shortage of memory is returned to OpenTransfer, which reports it
  // instead of asking again.
  return OpenObjectTransfer(false);
}

int CUploadEngine::OpenTransfer() {
  int rc = 0;
  switch (headerKindNumber(headerReader_->kind())) {
    case 0:
      rc = OpenObjectTransfer(true);
      if (rc == kNoMemory) {
        rc = OfferReorganisation(rc);
        if (rc == -1) return kCleanUp;
      }
      break;
    case 1:
    case 3: {
      const LDR_OBJ_GEN_Fx_TYPE common = applicationCommonRecord(*headerReader_);
      switch (headerReader_->common().objectType) {
        case 100: rc = LDR_OpenTransfer_TXT_Fx(common, textRecord_); break;
        case 101: rc = LDR_OpenTransfer_CHSET_Fx(common, characterSetFxRecord(*headerReader_)); break;
        case 102: rc = LDR_OpenTransfer_C_Fx(common, LDR_OBJ_C_Fx_TYPE{}); break;
        case 103:
          rc = LDR_OpenTransfer_PB_Fx(common, basicRecord(*headerReader_));
          // This code from opening a BASIC program means its interpreter is missing. The user gets
          // that message instead of the general error, and kRefused makes the run end with 24.
          if (rc == kProgramMissing) {
            showMessage(kInterpreterMissing);
            return kRefused;
          }
          break;
        // Type 107 lands here too: no transfer is opened, because TransferBlocks copies that file
        // as a whole.
        default: rc = 0;
      }
      break;
    }
    case 2:
      BeginStep(StepKind::Connect, text(kInitialisingLink).c_str(), 1);
      // The loader stays open across objects: a second firmware file skips this block, and
      // PrepareTransfer leaves the connection alone as well.
      if (!systemLoaderOpen_) {
        COM_SetComFormat(0);
        COM_SetBaudRate(COM_BAUD_19200);
        short release = 0, version = 0, subversion = 0;
        // Format 0 is set first; format 1 is chosen only when the loader answers the version query
        // in that setting.
        if (SLDR_GetSWVersion(release, version, subversion) == RC_OK) COM_SetComFormat(1);
        rc = SLDR_OpenTransfer();
        systemLoaderOpen_ = rc == RC_OK;
      }
      break;
    default: return kCleanUp;
  }
  // Not an error: the payload and the closing call are both skipped, and state 7 just closes the
  // file.
  if (rc == RC_NOTHING_TO_LOAD) {
    lastReturnCode = 0;
    return 7;
  }
  lastReturnCode = rc;
  return ReportIfError("LDR_OpenTransfer") != 0 ? kCleanUp : 5;
}

// ---- the payload ----

int CUploadEngine::SendBlock(bool application, const LDR_BUFFER& block, short headerBytes, int memory) {
  // The two calls differ only in the object family. On failure the code stays in lastReturnCode
  // and has been shown already, so callers just pass the -1 on.
  const short rc = application ? LDR_Transfer_Fx(block, headerBytes, static_cast<LDR_MEMORY_TY>(memory))
                               : LDR_Transfer(block, headerBytes, static_cast<LDR_MEMORY_TY>(memory));
  if (rc == RC_OK) return 0;
  lastReturnCode = rc;
  ReportIfError("LDR_Transfer");
  return -1;
}

// Sends the payload behind the header in blocks of up to 450 bytes. A payload of 1000 bytes at the
// end of the file goes out as 450, 450 and 100; a size of 0 sends nothing and succeeds.
int CUploadEngine::SendPlainBlocks(bool application) {
  const std::uint32_t size = payloadSizeOf(*headerReader_);
  if (fseeko(transferFile_, headerReader_->common().headerLength, SEEK_SET) != 0) return endedEarly();
  std::uint32_t counted = 0;
  while (counted < size && lastReturnCode == 0) {
    // Messages are pumped before each block so that a cancel can arrive; IsRunning right after it
    // then stops the loop between blocks, not within one.
    PumpMessages();
    if (!IsRunning()) return -1;
    StepTo(static_cast<int>(counted));
    LDR_BUFFER block;
    const std::size_t got = std::fread(block.data, 1, kBlockBytes, transferFile_);
    // Nothing read although bytes are still owed means the file is shorter than its header says.
    // Without this exit the loop would never end.
    if (got == 0) return endedEarly();
    block.count = static_cast<unsigned short>(got);
    if (SendBlock(application, block, 0, 0) != 0) return -1;
    counted += static_cast<std::uint32_t>(got);
  }
  return 0;
}

// Unlike the plain blocks, the payload here is a chain of records that readCProgramRecord unpacks
// one at a time, each with its own count of header bytes for the transfer call.
int CUploadEngine::SendCProgram(bool application) {
  const std::uint32_t size = payloadSizeOf(*headerReader_);
  if (fseeko(transferFile_, headerReader_->common().headerLength, SEEK_SET) != 0) return endedEarly();
  std::uint32_t counted = 0;
  while (counted < size && lastReturnCode == 0) {
    PumpMessages();
    if (!IsRunning()) return -1;
    StepTo(static_cast<int>(counted));
    LDR_BUFFER block;
    short headerBytes = 0;
    std::size_t dataBytes = 0;
    const RecordRead read = readCProgramRecord(transferFile_, block, headerBytes, dataBytes);
    if (read == RecordRead::EndedEarly) return endedEarly();
    // A skipped record is neither sent nor counted; the next pass reads the one after it.
    if (read == RecordRead::Skipped) continue;
    if (SendBlock(application, block, headerBytes, 0) != 0) return -1;
    // Only data bytes are counted, so size is compared with data and not with the longer record
    // length in the file.
    counted += static_cast<std::uint32_t>(dataBytes);
  }
  return 0;
}

// Sends two sections that lie one after the other in the file. The second is read from where the
// first stopped, without another seek.
int CUploadEngine::SendBasicProgram(bool application) {
  const BasicSections sections = basicSectionsOf(*headerReader_);
  const std::uint16_t start = static_cast<std::uint16_t>(headerReader_->common().headerLength + sections.codeOffset);
  if (fseeko(transferFile_, start, SEEK_SET) != 0) return endedEarly();
  // The first section goes to code memory for application objects and from system version 202 on,
  // to data memory before that. The second section always goes to data memory.
  const int firstMemory = (application || systemVersion_ >= 202) ? LDR_MEMORY_CODE : LDR_MEMORY_DATA;
  std::uint32_t counted = 0;
  while (counted < sections.first && lastReturnCode == 0) {
    PumpMessages();
    if (!IsRunning()) return -1;
    StepTo(static_cast<int>(counted));
    LDR_BUFFER block;
    // The last read is cut to what is left of the section, so it does not swallow the start of the
    // second one: 1000 bytes are read as 450, 450 and 100.
    const std::size_t want = std::min<std::size_t>(kBlockBytes, sections.first - counted);
    const std::size_t got = std::fread(block.data, 1, want, transferFile_);
    if (got == 0) return endedEarly();
    block.count = static_cast<unsigned short>(got);
    if (SendBlock(application, block, 0, firstMemory) != 0) return -1;
    counted += static_cast<std::uint32_t>(got);
  }
  std::uint32_t second = 0;
  while (second < sections.second && lastReturnCode == 0) {
    PumpMessages();
    if (!IsRunning()) return -1;
    StepTo(static_cast<int>(counted + second));
    LDR_BUFFER block;  // cleared: a short read is padded with zeros to the size asked for
    const std::size_t want = std::min<std::size_t>(kBlockBytes, sections.second - second);
    std::fread(block.data, 1, want, transferFile_);
    block.count = static_cast<unsigned short>(want);
    if (SendBlock(application, block, 0, LDR_MEMORY_DATA) != 0) return -1;
    second += static_cast<std::uint32_t>(want);
  }
  return 0;
}

int CUploadEngine::TransferBlocks() {
  const std::string step = loadingText(uploadPath_);
  // Capped at the largest int, because the step takes its length as int while the payload size is
  // an unsigned 32-bit number.
  BeginFileStep(StepKind::Transfer, step, static_cast<int>(std::min<std::uint32_t>(payloadSizeOf(*headerReader_), 0x7FFFFFFF)));
  OpenProgressWindow();
  const int type = headerReader_->common().objectType;
  int result = 0;
  switch (headerKindNumber(headerReader_->kind())) {
    case 0:
      if (type == 0 || type == 1) result = SendPlainBlocks(false);
      else if (type == 2) result = SendCProgram(false);
      else if (type == 3) result = SendBasicProgram(false);
      break;
    case 1:
    case 3:
      if (type == 100 || type == 101) result = SendPlainBlocks(true);
      else if (type == 102) result = SendCProgram(true);
      else if (type == 103) result = SendBasicProgram(true);
      else if (type == 107) {
        // Closed while the copy works on the path, then opened again so that the later states find
        // the member as usual. A failed reopening counts as a failed transfer.
        CloseUploadFile();
        const int copied = CopyOrReport(uploadPath_, "C:\\CONF");
        transferFile_ = openUploadFileForReading(DiskPathOf(uploadPath_));
        if (copied != 0 || transferFile_ == nullptr) result = -1;
      }
      break;
    case 2: {
      const std::uint16_t headerLength = headerReader_->common().headerLength;
      // Firmware types 211 and 204 carry 40 and 32 more bytes between the header and the first
      // loader line.
      const long skip = type == 211 ? 40 : type == 204 ? 32 : 0;
      if (fseeko(transferFile_, headerLength + skip, SEEK_SET) != 0) return endedEarly();
      struct stat st {};
      const std::int64_t length = fstat(fileno(transferFile_), &st) == 0 ? st.st_size : 0;
      // This length only feeds the progress display. A file of 50000 bytes with a header of 100
      // gives 49860; max keeps a very short file, or a failed fstat, from giving a negative
      // length.
      BeginFileStep(StepKind::Transfer, uploadPath_, static_cast<int>(std::max<std::int64_t>(0, length - (headerLength + 40))));
      result = TransferLoaderLines() == 0 ? 0 : -1;
      break;
    }
    default: break;
  }
  // A zero result alone is not enough: the send loops also stop with 0 when lastReturnCode is set,
  // and a cancel may come after the last block.
  return result == 0 && lastReturnCode == 0 && IsRunning() ? 6 : kCleanUp;
}

// Sends the firmware text line by line from the current file position. The binary handle is given
// up for a line reader meanwhile and restored to the same position at the end.
int CUploadEngine::TransferLoaderLines() {
  const off_t position = ftello(transferFile_);
  CloseUploadFile();
  OpenProgressWindow();
  // Once lines are going out, the loop below looks only at the loader's result and not at
  // IsRunning.
  EnableCancel(false);
  CTextFileProbe reader;
  short result = 0;
  if (!reader.Open(uploadPath_, DiskPathOf(uploadPath_)) || !reader.Seek(position)) {
    result = -1;
  } else {
    std::string line;
    std::int64_t sent = 0;
    bool more = reader.NextLine(line, kLoaderLineChars);
    while (more && result == 0) {
      StepTo(static_cast<int>(std::min<std::int64_t>(sent, 0x7FFFFFFF)));
      result = SLDR_Transfer(line.c_str());
      sent += static_cast<std::int64_t>(line.size());
      PumpMessages();
      // The next line is fetched before the result is tested, so more tells whether the line just
      // sent was the last. Of three lines, a failure on the second leaves more true and is
      // reported; a failure on the third leaves it false and is accepted.
      more = reader.NextLine(line, kLoaderLineChars);
    }
    if (result != 0) {
      if (more) {
        lastReturnCode = result;
        ReportError("Upload Firmware");
      } else {
        // The very last line of a firmware file may fail: the unit has everything it needs.
        result = 0;
      }
    } else if (reader.HasError()) {
      showFileReadError();
      result = -1;
    }
  }
  transferFile_ = openUploadFileForReading(DiskPathOf(uploadPath_));
  if (transferFile_ != nullptr) fseeko(transferFile_, position, SEEK_SET);
  return result;
}

int CUploadEngine::CloseTransfer() {
  short saved = 0;
  if (const short got = COM_GetTimeOut(saved); got != RC_OK) {
    lastReturnCode = got;
    ReportIfError("LDR_CloseTransfer");
    return kCleanUp;
  }
  // Kept so the usual time-out can be put back after the closing call, which gets a longer limit
  // of its own.
  savedTimeOut_ = saved;
  COM_SetTimeOut(longCallLimitSeconds(LongCall::CloseTransfer));
  const std::string step = text(kInitialiseLabel) + " " + headerReader_->common().name;
  BeginStep(StepKind::Connect, step.c_str(), 1);
  {
    WaitCursor wait;
    // Families 0, 1 and 4 need the closing call; for 2 and 5 there is none to make and the step
    // succeeds at once.
    if (family_ == 0 || family_ == 1 || family_ == 4)
      lastReturnCode = AwaitLongCall(LongCall::CloseTransfer, [] { return LDR_CloseTransfer(); });
    else if (family_ == 2 || family_ == 5)
      lastReturnCode = 0;
  }
  COM_SetTimeOut(savedTimeOut_);
  if (lastReturnCode == RC_WAIT_ABANDONED) return kCleanUp;
  return ReportIfError("LDR_CloseTransfer") != 0 ? kCleanUp : 7;
}

int CUploadEngine::CancelTransfer() {
  const int type = headerReader_->common().objectType;
  // Cancelling a program, type 2 or 3, is run as a long call with its own time-out and a delete
  // step on display; other types are cancelled directly.
  if (type != 2 && type != 3) return LDR_CancelTransfer();
  short saved = 0;
  // Returned without cancelling; CleanUpTransfer stores and reports whatever comes back from here.
  if (const short got = COM_GetTimeOut(saved); got != RC_OK) return got;
  savedTimeOut_ = saved;
  COM_SetTimeOut(longCallLimitSeconds(LongCall::CancelTransfer));
  const std::string step = text(kDeleteLabel) + headerReader_->common().name;
  BeginStep(StepKind::Delete, step.c_str(), 1);
  short rc = 0;
  {
    WaitCursor wait;
    rc = AwaitLongCall(LongCall::CancelTransfer, [] { return LDR_CancelTransfer(); });
  }
  COM_SetTimeOut(savedTimeOut_);
  return rc;
}

// A copy into the instrument that must not fail silently: the file's name is shown.
int CUploadEngine::CopyOrReport(const std::string& pcPath, const std::string& target) {
  // CopyFileToInstrument signals success with 1, while this method returns 0 for success and 8 for
  // both failure and cancel.
  if (CopyFileToInstrument(pcPath, target) == 1) return 0;
  CloseProgressWindow();
  // A copy the user cancelled is no failure to report.
  if (Cancelled()) return 8;
  platform::prompt::Message message;
  // The PC path is the file system's own (UTF-8); the instrument's target is engine text.
  message.text = textUtf8(kCopyFailed) + pcPath + " -> " + ShownHeaderText(target);
  message.stringId = kCopyFailed;
  message.icon = platform::prompt::Icon::Warning;
  platform::prompt::show(message);
  return 8;
}

}  // namespace upload
