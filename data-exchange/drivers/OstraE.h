#pragma once
// COstraE and its two subclasses: the drivers of instruments reached through the
// remote-command protocol library Lkr106 (maker/lkr106). They show the memory card (and for
// COstraEE the code-list folder of the internal memory) as folders below the port's node and
// list, rename, create, inspect, send, receive and delete files and folders there.
//
// Threads: everything but the workers runs on the host thread. A worker (upload, download,
// delete) owns a copy of the TransferInfo record, reports by posted messages that carry
// copies of the texts they show, and ends by leaving its end for the host, which runs
// OnTransferDone (refresh, connection close) on its own thread (COstra::HandleWorkerEnd).

#include "data-exchange/drivers/CardCopyNames.h"
#include "data-exchange/drivers/Ostra.h"
#include "maker/lkr106/Lkr106.h"
#include "platform/process/Event.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace drivers {

struct TransferInfo;

// Tree path ("COM3: OstraE\Memory Card\DATA") to library path ("A:\DATA") in place; FALSE
// (path unchanged) for no tree path, FALSE with only the rest for another medium. The
// protocol drivers convert both media ("Internal Memory" is "C:\"), the level driver only
// the memory card.
using LibraryPathRule = int (*)(std::string& path);
int TreePathToInstrumentPath(std::string& path);
int TreePathToCardPath(std::string& path);

// The driver a file-service worker reports to: messages to its dialogs with a copy of the
// record's texts, and the asker for the overwrite question.
class FileServiceClient {
 public:
  virtual ~FileServiceClient() = default;
  virtual void PostItem(unsigned id, long long wParam, long long lParam, MessageTarget to,
                        const TransferInfo& info) = 0;
  virtual AskerPort* asker() const = 0;
  // What the copies this driver made on the instrument stand for (read from the registry when
  // first needed).
  CardCopyNotes& copyNotes() {
    std::call_once(copyNotesRead_, [this] { copyNotes_.load(); });
    return copyNotes_;
  }

 private:
  CardCopyNotes copyNotes_;
  std::once_flag copyNotesRead_;
};

// The record a worker is given (complete before its start). The last two fields are what
// the level driver's file service does differently.
struct TransferInfo {
  DriverEvents* events = nullptr;
  FileServiceClient* driver = nullptr;
  std::string readPath;     // upload: the PC file sent; download, delete: the source tree path
  std::string targetName;   // upload: the name on the instrument; download: the PC name chosen
  std::string source;       // the item in hand
  std::string targetFolder; // the folder in hand
  int kindTextId = 0;
  int moveFlag = 0;
  LibraryPathRule toLibraryPath = TreePathToInstrumentPath;
  // Set the instrument's current folder to targetFolder before a file's space check.
  bool setTargetDirBeforeSpaceCheck = false;
  // Files the worker has done so far: what was done of a transfer that did not end whole.
  int filesDone = 0;
};

// The six texts of the file information dialog (CFileInfoDlg).
struct FileInfo {
  std::string name, location, size, date, type, format;
};

// What these drivers show besides message boxes: the initiating-communication dialog, the
// progress and delete dialogs (their per-item and per-block updates come as messages), the
// location warning and the icon of a file node. The defaults show nothing, ask the location
// warning through platform/prompt and give every file the document image.
class OstraEWindows {
 public:
  virtual ~OstraEWindows() = default;
  virtual void showInit(int line1Id, int line2Id);
  virtual void setInitLine(int line, int textId);
  virtual bool initVisible();
  virtual void hideInit();
  // Runs work on the window's thread (at once when called there), waiting for it: what a
  // listing's thread does to the windows, such as hiding the initiating-communication dialog
  // before a box. This default runs it on the calling thread.
  virtual void onWindowThread(const std::function<void()>& work);
  // Waits until done() holds while a listing runs on another thread. The program keeps its
  // window alive meanwhile, with the initiating-communication dialog up and its Cancel
  // setting cancel; this default only waits.
  virtual void waitForListing(const std::function<bool()>& done, platform::process::Event& cancel);
  virtual void showProgress(int captionId);
  virtual void hideProgress();
  virtual void showDelete(int messageId);
  virtual void hideDelete();
  // The location warning: the two texts, source and target shortened to 45 characters, asked
  // as a question with its stated default; true on Yes.
  virtual bool locationWarning(int titleId, int questionId, const std::string& source, const std::string& target);
  virtual int fileIcon(const std::string& name);
  virtual void showFileInfo(const FileInfo&) {}

 private:
  bool initShown_ = false;
};

// The settings library's view of the port (CUlmIni::GetInstrument and FindClass): the
// instrument configured for a port and an instrument's class. With none installed the class
// check of Open is skipped.
class InstrumentSettings {
 public:
  virtual ~InstrumentSettings() = default;
  virtual std::string configuredInstrument(const std::string& portName) = 0;
  virtual std::string findClass(const std::string& instrument) = 0;
};

class COstraE : public COstra, public FileServiceClient {
 public:
  explicit COstraE(DriverHost host, OstraEWindows* windows = nullptr, InstrumentSettings* settings = nullptr);
  ~COstraE() override;

  int SetPort(int port) override;
  int Open(const std::string& portName, SETTINGS& settings) override;
  void Close() override;
  int InsertTree(DriverTree* tree, TreeItem portNode) override;
  int RefreshTree(int afterOperation, int recurse) override;
  int Transfer(const std::string& source, int sourceData, const std::string& target, int targetData, TreeItem item,
               int moveFlag) override;
  int Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) override;
  int CreateFolder(const std::string& path, TreeItem item) override;
  int Delete(const std::string& path, TreeItem item) override;
  void ShowFileInfo(const std::string& path) override;
  int OnTransferDone(void* context, int aborted) override;
  int IsAcceptedFile(const char* path, int kinds) override;
  int IsAcceptedFolder(const char* path, int kinds) override;

  virtual int Connect(const std::string& path);
  virtual int StartUpload(std::string source, int sourceData, std::string target, int targetData);
  virtual int StartDownload(std::string source, int sourceData, std::string target, int targetData);

  int OpenConnection();
  int CloseConnection();
  int EndProtocol();
  // This driver's start of the library (after its COM_Init), and its end (COM_End once).
  void StartLibrary();
  void EndLibrary();
  int CheckMedium();
  int RefreshFolder(const std::string& dir, TreeItem node, int recurse);

  int portIndex() const { return m_portIndex; }
  int baudRate() const { return static_cast<int>(m_baudRate); }
  bool cardPresent() const { return m_cardPresent != 0; }
  TreeItem cardNode() const { return m_cardNode; }
  OstraEWindows& windows() { return *windows_; }

  // For the workers: a message to a dialog with a copy of the record's texts, the asker.
  void PostItem(unsigned id, long long wParam, long long lParam, MessageTarget to, const TransferInfo& info) override;
  AskerPort* asker() const override { return host_.asker; }

  // Whether some driver of this family holds the library started, and whether the process's
  // one connection is open.
  static bool libraryInitialised();
  static bool connectionOpen();

 protected:
  // The worker check, the tree and the "Memory Card" node every InsertTree starts with.
  int InsertCardNode(DriverTree* tree, TreeItem portNode);
  // Connects for an upload to target; a file node's target becomes its folder.
  int ConnectUploadTarget(std::string& target, int targetData);
  int FullRefresh();
  int RefreshAfterOperation(int recurse);
  virtual int RefreshInternalMemory(int r) { return r; }
  // Starts work on a copy of m_transferInfo; its end (aborted when work gives false) goes
  // to the host with endMessage.
  int StartFileWorker(platform::fs::RunOutcome (*work)(TransferInfo&), unsigned endMessage);
  void FillTransferInfo(const std::string& readPath, const std::string& targetName, int kindTextId, int moveFlag);

  COM_PORT m_portIndex = 0;
  COM_BAUD_RATE m_baudRate = COM_BAUD_9600;
  int m_reportErrors = 0;
  // This driver's own start of the library (its COM_Init not yet ended) and its own open
  // connection: it ends only what it started, never another driver's use of the library.
  std::atomic<bool> m_libraryInitialised{false};
  std::atomic<bool> m_connectionHeld{false};
  std::atomic<int> m_cardPresent{0};
  TransferInfo m_transferInfo;
  TreeItem m_cardNode = kNoItem;

 private:
  OstraEWindows defaultWindows_;
  OstraEWindows* windows_;
  InstrumentSettings* settings_;
};

class CRemvoF : public COstraE {
 public:
  using COstraE::COstraE;
  int Open(const std::string& portName, SETTINGS& settings) override;
  int InsertTree(DriverTree* tree, TreeItem portNode) override;
  int RefreshTree(int afterOperation, int recurse) override;
};

class COstraEE : public COstraE {
 public:
  using COstraE::COstraE;
  int InsertTree(DriverTree* tree, TreeItem portNode) override;
  int StartUpload(std::string source, int sourceData, std::string target, int targetData) override;
  TreeItem internalNode() const { return m_internalNode; }
  TreeItem codeNode() const { return m_codeNode; }

 protected:
  int RefreshInternalMemory(int r) override;

 private:
  TreeItem m_internalNode = kNoItem;
  TreeItem m_codeNode = kNoItem;
};

// The protocol drivers' message box for a library status: the title text as caption.
void ShowProtocolError(int titleId, short status);
// The same for a call about one item of the instrument: the library's text and the item's
// library path (engine text, "A:\JOBS\JOB1.TSK"), so the box says what failed where.
void ShowProtocolErrorOn(int titleId, short status, const std::string& libraryPath);

std::string MakeEntryName(const FIL_DSTAT& entry);
// The listed entries in the tree's order: folders first, each kind by its name's bytes, equal
// names in the order they were listed; "." and ".." left out. One sort over the whole
// listing, each name made once.
void SortEntries(std::vector<FIL_DSTAT>& entries);
// Each applies the path rule and the library call. A library path over 63 characters is
// refused with a message naming it.
int SetInstrumentDir(const std::string& path, LibraryPathRule rule = TreePathToInstrumentPath);
int RemoveInstrumentDir(const std::string& path, LibraryPathRule rule = TreePathToInstrumentPath);
int MakeInstrumentDir(const std::string& path, LibraryPathRule rule = TreePathToInstrumentPath);
// The same call's status: 0 when made, the library's status when the instrument refused, or
// kFolderPathRefused when the library path was too long (its message shown).
inline constexpr short kFolderPathRefused = -1;
short MakeInstrumentFolder(const std::string& path, LibraryPathRule rule);

// The listing of the instrument folder dir merged into node's children (folders first, then
// files, each in byte order; unchanged nodes keep their handles), recursing into folders
// when recurse is set. FALSE when dir cannot be listed.
int RefreshInstrumentFolder(COstra& driver, DriverTree& tree, OstraEWindows& windows, const std::string& dir,
                            TreeItem node, int recurse);
// Renames oldLibrary to newLibrary (library paths) unless a name in the new folder matches
// in any case (3978); isFolder picks FIL_RenDir. -1 when the folder cannot be entered or
// listed (nothing shown), else the status.
int RenameOnInstrument(const std::string& oldLibrary, const std::string& newLibrary, bool isFolder);
// The box for a failed rename: the warning of 61446 for 3978, else the protocol error.
void ShowRenameFailure(int status);

// The check a PC file passes before it is sent to target: sendPath the file to send (the
// source or a converted temporary file), sendName the name a converted file's copy stands for
// (empty for a file sent as it is: its copy is named in the instrument folder from the PC
// file's name, MakeInstrumentFileName), kindTextId its kind.
int CheckUploadFile(const std::string& source, const std::string& target, std::string* sendPath,
                    std::string* sendName, int* kindTextId, OstraEWindows* windows = nullptr);
// The kind text id of an instrument file received from its name's ending ("Tesk" 346, "CRF"
// 338, "IVR" 352, "CFG" 347, "CRD" 344, "FRT" 348, "MDT" 345, any case), else 423.
int DownloadKindTextId(const std::string& source);
int ConfirmDeleteItem(const std::string& path, int itemData, int isTreePath,
                      LibraryPathRule rule = TreePathToInstrumentPath);
int AskLocationWarning(const std::string& source, const std::string& target, int titleId, int questionId,
                       OstraEWindows* windows = nullptr);

// The workers' bodies (OstraEWorkers.cpp); false only after a cancel.
// The file-service workers: each answers what became of its files (done only when every one
// of them was; partial when some were; failed when none was; cancelled).
platform::fs::RunOutcome UploadThread(TransferInfo& info);
platform::fs::RunOutcome DownloadThread(TransferInfo& info);
platform::fs::RunOutcome DeleteThread(TransferInfo& info);

}  // namespace drivers
