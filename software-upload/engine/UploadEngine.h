#pragma once
// CUploadEngine: the object through which Fenlo works on an instrument over the upload
// library. One engine serves one user action. This part holds the engine's fields, the
// return-code messages, recovery mode and the entry kinds; the calls that talk to the
// instrument build on them.

#include "maker/loadix107/Records.h"
#include "software-upload/engine/LongCalls.h"
#include "software-upload/engine/ProgressReporter.h"
#include "software-upload/engine/TextFileProbe.h"
#include "software-upload/engine/UploadEntryKind.h"
#include "software-upload/engine/UploadHeaderReader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace upload {

// Reads the instrument class the settings assign to the selected port (port and class out).
using PortInstrumentReader = std::function<void(unsigned& port, std::string& instrument)>;

class CUploadEngine : public CProgressReporter {
 public:
  // What the clean-up after a Cancel, or after the instrument fell silent, waits for the
  // instrument in all, whatever its calls' own limits: the user waits a few seconds, not a
  // minute of retries on a line nobody answers.
  static constexpr std::uint32_t kCleanUpLimitMs = 5000;

  // The program installs the settings library's reader; with none, Connect reads no class.
  static void setPortInstrumentReader(PortInstrumentReader reader);

  // family: the active document's; recovery: the program runs with "/RECOVERY".
  CUploadEngine(int family, bool recovery);
  ~CUploadEngine() override;

  // Opens the connection on the engine's port and checks the instrument: 0 when the engine may
  // talk to it, 8 after the failure was shown (the library is then ended, the port free).
  int Connect();
  // Waits for an instrument that restarts (5 s, 12 s more when it does not answer) and gives
  // the code of a probe connection, which is closed again.
  int WaitForRestart();
  // Closes the connection and ends the library; 7, the callers' next state.
  int Disconnect();
  // Runs work (library calls of this engine) so that Cancel ends whichever call it waits in,
  // as the upload's own calls do; work's result.
  int RunCancellable(const std::function<int()>& work);

  // The program's handle on the instrument, -1 when the call fails.
  int GetApplicationHandle(const std::string& name);
  // Deletes one program (0 when it is not there; 8 after a reported failure; -1 when the
  // time-out cannot be read); with connect it opens and closes the connection itself.
  int DeleteProgram(const std::string& name, bool connect);
  // Appends "name V major.minor|" per program on the instrument; with connect it opens the
  // connection itself, else it reads on the one the caller opened; either way it closes it.
  // 0 with every slot read; 8 when the connection failed (shown); kListCutShort when Cancel
  // or an instrument that stopped answering (shown, with the call's name) ended the reading
  // (text holds what was read before). Cancel ends its waits; an open progress window shows
  // the slots read.
  static constexpr int kListCutShort = 1;
  int ListPrograms(std::string& text, bool connect = true);
  // The language names of slots 0 to 2 (empty: no language in that slot), and the character-set
  // table's entries (id and name), read on the connection the caller holds. 0 with all read;
  // kListCutShort when Cancel or an instrument that stopped answering (shown, naming the port)
  // ended the reading. Cancel ends their waits; an open progress window shows the reading.
  int ReadLanguageNames(std::array<std::string, 3>& names);
  int ReadCharSetTable(std::vector<std::pair<unsigned char, std::string>>& entries);
  // The memory figures; needs an open connection.
  int GetMemoryStatus(std::uint32_t& used, std::uint32_t& free, std::uint32_t& largest);
  // Switches the instrument to local mode; a failure is shown. Needs an open connection.
  void SetLocalMode();

  // Shows the message of the last return code (none when it is 0) with caption as the title.
  void ReportError(const std::string& caption);
  // 0 when the last return code is 0; otherwise closes the progress window, reports, 1.
  int ReportIfError(const std::string& caption);
  // In recovery mode the code counts as success.
  void FilterRecovery(std::int16_t& code) const;

  // Copies a PC file into the instrument's file system: target is a folder (no '.' after its
  // first character), into which the file goes under its PC name, or a full path. 1 when the
  // file is on the instrument whole, 0 when it is not (an incomplete file is deleted; one that
  // cannot be deleted is reported by its path). Needs an open connection.
  int CopyFileToInstrument(const std::string& pcPath, const std::string& target);
  // Copies an instrument file to the PC: pcTarget is a full path or a folder ending in a
  // separator. The PC file is replaced only by a whole copy; on failure the old one stays.
  bool CopyFileFromInstrument(const std::string& instrumentPath, const std::string& pcTarget);
  // Reads an instrument file whole into bytes. Its download step begins before the first
  // command, so Cancel is offered while any of them waits; false with pcCopyError() naming the
  // file and why (no answer, cancelled, the instrument's code). Needs an open connection.
  bool ReadFileFromInstrument(const std::string& instrumentPath, std::string& bytes);
  // Why the last copy to the PC failed, naming the file (UTF-8); empty after a whole copy.
  const std::string& pcCopyError() const { return pcCopyError_; }
  // The instrument file that a failed copy left behind and could not delete; empty when none.
  const std::string& incompleteInstrumentFile() const { return incompleteInstrumentFile_; }

  // The upload sequence (UploadEngineSequence.cpp): loads the engine's file list, then
  // restarts the instrument; 0, 8 (stopped after a message) or a library code.
  int UploadFiles(bool reportSuccess);
  // Saves the instrument's configuration files and parameters into folder (the disk's bytes
  // as the folder dialog gave them: "c\d" is one folder); the listing's result
  // (UploadEngineConfigSave.cpp).
  int DownloadConfiguration(const std::string& folder);
  // The instrument path of the language file of text's language in configuration 0 or 1 and
  // its slot; empty (after message 61318 when no slot holds it) when there is none.
  std::string GetLanguageConfigFile(const CDlInfoObject* text, bool configuration0, int& slot);
  static void GetLanguageSuffix(const std::string& language, std::string& suffix);

  // Loads one application-kind object (UploadEngineTransfer.cpp): 0 loaded (also 2564),
  // 8 failed or cancelled (shown), 24 a Palbasic program refused for its missing interpreter.
  int TransferApplication(const std::string& path);
  // The system loader (UploadEngineLoaders.cpp): 0 loaded and the instrument restarted,
  // 8 failed or cancelled, or the code of the reconnection.
  int LoadSystemSoftware(const CDlInfoObject& descriptor);
  int LoadFirmware(const std::string& path);
  // Mode 1 reorganises the memory; mode 0 reinitialises the instrument and reconnects. With
  // connect it opens the connection anew itself, else it works on the one the caller opened.
  int ReorganizeMemory(int mode, bool connect = true);

  // The checks before a transfer (UploadEngineImageChecks.cpp, UploadEngineListChecks.cpp).
  int CheckSystemImageFile(const CDlInfoObject& descriptor);
  // 0 accept, 1 leave the entry out, 8 stop.
  int CheckFirmwareVersions(const CUploadListEntry& entry);
  // Removes the entries that must not be loaded; 0 or 8 (stop).
  int CheckUploadList(CUploadList& list, bool& applicationsPresent);
  bool CheckVersionLimits(int minor, int major);
  int CheckApplicationEntry(const CUploadListEntry& entry);
  // 0 load the main object, 1 do not.
  int CheckProgramOnInstrument(const std::string& name, int minor, int major, int build, bool askToOverwrite);
  int PrepareTextLanguage(const std::string& programName, const std::string& language);
  int FindLanguageSlot(const CDlInfoObject& text);
  int PrepareSystemLanguage(const CDlInfoObject& text);
  int CheckCharSetSpace(const CUploadListEntry& entry);
  static std::string FormatVersion(int major, int minor);
  std::string FormatVersionLimits() const;
  std::string FormatSystemVersion() const;
  bool refusalShown() const { return refusalShown_; }

  static UploadEntryKind GetEntryKind(const CUploadListEntry* entry) { return entryKindOf(entry); }

  bool IsRecoveryMode() const { return recovery_; }
  std::int16_t systemVersion() const { return systemVersion_; }
  int portIndex() const { return portIndex_; }
  // The time-out Connect gives the document (15).
  short documentTimeOut() const { return documentTimeOut_; }
  void setDocumentTimeOut(short value) { documentTimeOut_ = value; }
  // The name the instrument gave at the last Connect; empty when none was read.
  const std::string& instrumentName() const { return instrumentName_; }
  // The instrument class the settings assign to the selected port, read at the last Connect;
  // it decides nothing (no table ties the instrument's name to a class), both are logged.
  const std::string& configuredInstrument() const { return configuredInstrument_; }

 protected:
  // The PC file the object and firmware loaders have open; closed with the engine.
  std::FILE* transferFile_ = nullptr;
  std::unique_ptr<CUploadHeaderReader> headerReader_;
  std::int16_t savedTimeOut_ = 0;
  std::int16_t systemVersion_ = 0;
  bool refusalShown_ = false;
  bool slotQuestionAsked_ = false;
  bool systemLoaderOpen_ = false;
  bool recovery_ = false;
  std::string limitMinMajor_;
  std::string limitMinMinor_;
  std::string limitMaxMajor_;
  std::string limitMaxMinor_;
  int portIndex_ = 0;

 private:
  // The top of a loader's pass: one message dispatched; -1 once the running flag is clear.
  int NextPass(int state);
  // The loaders' end after a failure or cancel: 8, the progress window closed.
  int EndLoader();
  // Dispatches waiting messages, opens the progress window and connects; 0 or Connect's code
  // (the window closed again).
  int BeginConnectedOperation();
  // The states of TransferApplication; each gives the next state.
  int OpenUploadFile(const std::string& path);
  int PrepareTransfer();
  int ReadObjectHeader();
  int DeleteOldProgram();
  int OpenTransfer();
  int OpenObjectTransfer(bool withComFormat);
  int OfferReorganisation(int result);
  int TransferBlocks();
  int CloseTransfer();
  int CancelTransfer();
  int TransferLoaderLines();
  int SendPlainBlocks(bool application);
  int SendCProgram(bool application);
  int SendBasicProgram(bool application);
  int SendBlock(bool application, const loadix107::LDR_BUFFER& block, short headerBytes, int memory);
  void CloseUploadFile();
  int CleanUpTransfer(int previousState, int endCode);
  int FindLanguageSlotOf(const std::string& language);
  int TransferSystemTokens(const CDlInfoObject& descriptor, CTextFileProbe& reader, std::int64_t length);
  int TransferFirmwareTokens(const std::string& path, CTextFileProbe& reader, std::int64_t length);
  // Saves the time-out and sets the call's limit; 0, or the code of the call that failed (the
  // saved time-out is back in force then).
  int SaveAndLimitTimeOut(LongCall call);
  // Runs a long call: it ends at the call's limit (RC_NO_INSTRUMENT, a time-out) or, while
  // the engine runs, as soon as Cancel is pressed (RC_WAIT_ABANDONED); Cancel is enabled
  // meanwhile.
  short AwaitLongCall(LongCall call, const std::function<short()>& run);

  // The waits of an operation (UploadEngineLongCalls.cpp). While a WaitScope lives, every
  // library call that waits for its answer, and every wait of the serial check's link, asks
  // AbandonWait about every 100 ms: a Cancel ends
  // the wait at once, whichever call it is; a long call ends at its limit; a clean-up ends at
  // its bound. Scopes nest, also those of a second engine inside the first.
  class WaitScope {
   public:
    explicit WaitScope(CUploadEngine& engine);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

   private:
    // The library asks engine's waits from now on (none: nothing).
    static void checkWaitsOf(CUploadEngine* engine);
    CUploadEngine& engine_;
    CUploadEngine* outer_;
  };
  // The calls that tidy up after a Cancel or after the instrument fell silent: together they
  // wait at most kCleanUpLimitMs, and not at all once an earlier clean-up went unanswered;
  // after any other failure they wait as their calls do.
  class CleanUpScope {
   public:
    explicit CleanUpScope(CUploadEngine& engine);
    ~CleanUpScope();
    CleanUpScope(const CleanUpScope&) = delete;
    CleanUpScope& operator=(const CleanUpScope&) = delete;

   private:
    CUploadEngine& engine_;
    WaitScope waits_;
    std::uint64_t outerEnd_;
  };
  bool AbandonWait();
  // Why a call on an instrument file failed (UTF-8, naming the file): cancelled, no answer (the
  // code kept as the last return code, so the clean-up waits only briefly) or, doing, the
  // instrument's code.
  std::string InstrumentFailure(const std::string& instrumentPath, const std::string& doing, short rc);
  // The user pressed Cancel.
  bool Cancelled() const { return !IsRunning(); }
  // The end of an upload that was cancelled: the user is told so, and whether the instrument
  // confirmed that the partly loaded data is gone.
  void ReportCancelled();
  int UploadEntry(CUploadListEntry& entry, bool& restart, bool& powerAsked, bool applicationsPresent);
  int UploadConfiguration(CUploadListEntry& entry);
  int UploadParameterFile(CUploadListEntry& entry);
  int UploadSystemLanguage(CUploadListEntry& entry);
  int UploadSystemImage(CDlInfoList& descriptors, const CDlInfoObject& image);
  int CopyOrReport(const std::string& pcPath, const std::string& target);
  void CloseUpload();

  // Closes and deletes a file a copy left incomplete on the instrument; one that stays is
  // reported by its path.
  void DropIncompleteInstrumentFile(loadix107::FIL_HANDLE handle, const std::string& path);
  void ReportIncompleteInstrumentFile(const std::string& path);
  int deleteConnectedProgram(const std::string& name);

  struct Waits {
    int depth = 0;
    bool cancellable = false;       // the engine ran when the outermost scope began
    std::uint64_t callLimitAt = 0;  // a long call's limit on the process clock; 0 none
    bool callLimitPassed = false;
    std::uint64_t cleanUpEndsAt = 0;  // the bound of a clean-up; 0 none
    bool cleanUpCut = false;          // a clean-up call was ended at that bound
  };
  Waits waits_;
  std::string incompleteInstrumentFile_;
  std::string pcCopyError_;
  // The path of the object TransferApplication loads, and its text record (state 2).
  std::string uploadPath_;
  loadix107::LDR_OBJ_TEXT_Fx_TYPE textRecord_{};
  short documentTimeOut_ = 0;
  std::string instrumentName_;
  std::string configuredInstrument_;
};

}  // namespace upload
