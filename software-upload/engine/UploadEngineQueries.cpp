// The engine's small instrument queries: program handles, deleting and listing programs, the
// memory figures and local mode.

#include "maker/loadix107/Loadix107.h"
#include "software-upload/engine/LoaderRecords.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

#include <cstdio>
#include <cstring>

namespace upload {

namespace {

using namespace loadix107;

// Asks the instrument for one thing at a time and turns its answers into text, lists or numbers.
// The listing methods hold a WaitScope, walk over slots or entries and check IsRunning before each
// one, so a Cancel ends them with kListCutShort and what was read so far stays with the caller.
// Deleting raises the library's time-out for one long call and restores it afterwards. Failures
// are left in lastReturnCode for the error report, except in the handle and memory queries, which
// only return them.
constexpr unsigned kDeleteText = 61241;
// Both limits are the last slot itself, not a count: 50 means 51 slots and 15 means 16.
constexpr int kLastSlotFx = 50;
constexpr int kLastSlotFamily0 = 15;

// "name V major.minor|" with two digits of minor.
void appendProgram(std::string& text, const std::string& name, unsigned major, unsigned minor) {
  // A slot without a name adds nothing, not even a separator.
  if (name.empty()) return;
  // Two ten-digit numbers, the point and the final zero need 22 characters, so 24 hold any pair.
  // Version 2 and 5 gives "2.05".
  char version[24];
  std::snprintf(version, sizeof version, "%u.%02u", major, minor);
  text += name + " V " + version + "|";
}

}  // namespace

// Gives -1 for every failure, so a missing program and a silent instrument look the same to the
// caller.
int CUploadEngine::GetApplicationHandle(const std::string& name) {
  short handle = 0;
  return LDR_GetApplHandle(name.c_str(), handle) == RC_OK ? handle : -1;
}

// Disconnects only if it made the connection itself; otherwise the caller's connection stays open.
int CUploadEngine::DeleteProgram(const std::string& name, bool connect) {
  if (connect) {
    const int connected = Connect();
    if (connected != 0) return connected;
  }
  const int result = deleteConnectedProgram(name);
  if (connect) Disconnect();
  return result;
}

// Returns 0 when the program is deleted or was not found, -1 when the time-out could not be read,
// and 8 after a Cancel or a reported error.
int CUploadEngine::deleteConnectedProgram(const std::string& name) {
  short handle = 0;
  if (LDR_GetApplHandle(name.c_str(), handle) != RC_OK) return 0;
  short saved = 0;
  const short got = COM_GetTimeOut(saved);
  if (got != RC_OK) {
    lastReturnCode = got;
    ReportIfError("LDR_DelPrgm");
    return -1;
  }
  savedTimeOut_ = saved;
  COM_SetTimeOut(longCallLimitSeconds(LongCall::DeleteProgram));
  const std::string step = text(kDeleteText) + name;
  BeginStep(StepKind::Delete, step.c_str(), 1);
  const short deleted = AwaitLongCall(LongCall::DeleteProgram, [handle] { return LDR_DelPrgm(handle); });
  lastReturnCode = deleted;
  COM_SetTimeOut(savedTimeOut_);
  // A Cancel must leave before the report below, or it would be shown as an error of the deletion.
  if (deleted == RC_WAIT_ABANDONED) return 8;
  if (ReportIfError("LDR_DelPrgm") != 0) return 8;
  return deleted;
}

int CUploadEngine::ListPrograms(std::string& text, bool connect) {
  WaitScope waits(*this);
  // With a progress window open, its bar counts the slots and its Cancel ends the reading;
  // its caption says that the instrument is read from the start, the connection included,
  // not the loading its window first names.
  const bool fx = family_ == 1 || family_ == 4;
  // Other families get -1: the bar has no steps, the loop does not run and the text stays as it
  // was.
  const short lastSlot = fx ? kLastSlotFx : family_ == 0 ? kLastSlotFamily0 : -1;
  BeginStep(StepKind::Download, nullptr, lastSlot + 1);
  if (connect) {
    if (const int connected = Connect(); connected != 0) return connected;
    BeginStep(StepKind::Download, nullptr, lastSlot + 1);
  }
  // An instrument that stops answering ends the reading at that slot: the slots after it would
  // each wait their time-outs in vain.
  short unanswered = RC_OK;
  for (short slot = 0; slot <= lastSlot && IsRunning(); ++slot) {
    StepTo(slot);
    short rc = RC_OK;
    if (fx) {
      LDR_OBJ_GEN_Fx_TYPE program;
      rc = LDR_GetPrgmInfo_Fx(slot, program);
      if (rc == RC_OK) appendProgram(text, recordText(program.name), program.versionMajor, program.versionMinor);
    } else {
      LDR_GEN_OBJ_TY program;
      rc = LDR_GetPrgmInfo(slot, program);
      // A slot that answers with another code is passed over without a message.
      if (rc == RC_OK) appendProgram(text, recordText(program.name), program.versionMajor, program.versionMinor);
    }
    if (isUnanswered(rc)) {
      unanswered = rc;
      break;
    }
  }
  // Taken before the disconnection, so a Cancel that arrives during the clean-up does not mark a
  // full list as cut short.
  const bool whole = IsRunning() && unanswered == RC_OK;
  if (IsRunning() && unanswered != RC_OK) {
    lastReturnCode = unanswered;
    ReportError(fx ? "LDR_GetPrgmInfo_Fx" : "LDR_GetPrgmInfo");
  }
  CleanUpScope bounded(*this);
  // The connection is closed here even if the caller had opened it and passed connect as false.
  Disconnect();
  return whole ? 0 : kListCutShort;
}

int CUploadEngine::ReadLanguageNames(std::array<std::string, 3>& names) {
  WaitScope waits(*this);
  BeginStep(StepKind::Download, nullptr, static_cast<int>(names.size()));
  for (unsigned char slot = 0; slot < names.size(); ++slot) {
    // Names are cleared one by one as their slot is reached, so after an early end the later ones
    // still hold what the caller passed in.
    names[slot].clear();
    if (!IsRunning()) return kListCutShort;
    StepTo(slot);
    char name[20] = {};
    const short rc = TXT_GetLangName(slot, name);
    // A slot without a language answers with a code of its own; only silence ends the reading.
    if (isUnanswered(rc)) {
      lastReturnCode = rc;
      ReportError("TXT_GetLangName");
      return kListCutShort;
    }
    // A name may fill all 20 bytes without a final zero, so its length is bounded by the buffer.
    if (rc == RC_OK) names[slot].assign(name, strnlen(name, sizeof name));
  }
  return IsRunning() ? 0 : kListCutShort;
}

// Stricter than ReadLanguageNames: any code other than RC_OK ends the reading, since each index
// below the reported count should exist. Entries read before that stay in the vector.
int CUploadEngine::ReadCharSetTable(std::vector<std::pair<unsigned char, std::string>>& entries) {
  WaitScope waits(*this);
  entries.clear();
  BeginStep(StepKind::Download, nullptr, 1);
  BMM_CHARSET_STAT statistics;
  short rc = BMM_GetCharSetsStat(statistics);
  if (rc != RC_OK) {
    lastReturnCode = rc;
    ReportError("BMM_GetCharSetsStat");
    return kListCutShort;
  }
  BeginStep(StepKind::Download, nullptr, statistics.entries);
  for (unsigned short index = 0; index < statistics.entries; ++index) {
    if (!IsRunning()) return kListCutShort;
    StepTo(index);
    unsigned char id = 0;
    char name[19] = {};
    rc = BMM_GetChrMngTabItem(index, id, name);
    if (rc != RC_OK) {
      lastReturnCode = rc;
      ReportError("BMM_GetChrMngTabItem");
      return kListCutShort;
    }
    entries.emplace_back(id, std::string(name, strnlen(name, sizeof name)));
  }
  return IsRunning() ? 0 : kListCutShort;
}

int CUploadEngine::GetMemoryStatus(std::uint32_t& used, std::uint32_t& free, std::uint32_t& largest) {
  used = free = largest = 0;
  short flashKind = 0, ramKind = 0;
  const short resources = MEM_GetMemoryResources(flashKind, ramKind);
  if (resources != RC_OK) return resources;
  // Only this pair of kinds is asked through MEM_GetMemInfo. The two answers order their words
  // differently: used is word 3 here but word 1 in the flash status, while largest is word 2 in
  // both.
  if (flashKind == 1 && ramKind == 4) {
    MEM_INFO info;
    const short rc = MEM_GetMemInfo(info);
    if (rc == RC_OK) {
      free = info.words[0];
      largest = info.words[2];
      used = info.words[3];
    }
    return rc;
  }
  MEM_FLASH_STATUS flash;
  const short rc = MEM_FlashStatus(flash);
  if (rc == RC_OK) {
    free = flash.words[0];
    used = flash.words[1];
    largest = flash.words[2];
  }
  return rc;
}

void CUploadEngine::SetLocalMode() {
  lastReturnCode = COM_Local();
  ReportError("COM_Local");
}

}  // namespace upload
