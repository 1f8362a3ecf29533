// COstraE's operations that start a worker (send, receive, delete), the end of a worker on
// the host thread, the check a PC file passes before it is sent and the delete question.

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/OstraE.h"
#include "data-exchange/drivers/LibraryWaits.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"

#include <cctype>
#include <cstdio>

// Yes converts the fixpoint file on its way; nothing is lost either way.
TERRAK_QUESTION(kAsk253, "Vexa", "253+254", YesNo, Yes, System);
// Yes deletes data on the instrument: Enter keeps it.
TERRAK_QUESTION(kAsk273, "Vexa", "273+274", YesNo, No, System);
TERRAK_QUESTION(kAsk275, "Vexa", "275+276", YesNo, No, System);
TERRAK_QUESTION(kAsk277, "Vexa", "277+278", YesNo, No, System);
TERRAK_QUESTION(kAsk279, "Vexa", "279+280", YesNo, No, System);

namespace drivers {

namespace {

int classify(const std::string& path, int* kind, int* content) { return clc::ClcClassifyFile(path.c_str(), kind, content); }

bool endsWithNoCase(const std::string& s, const std::string& tail) {
  // The length test has to come first: for a shorter s the subtraction would wrap round and substr
  // would throw.
  return s.size() >= tail.size() &&
         platform::text::asciiUpper(s.substr(s.size() - tail.size())) == platform::text::asciiUpper(tail);
}

std::string afterLastBackslash(const std::string& path) {
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  // Without a separator this and upToLastBackslash both return the whole path, so a bare name is
  // its own name and its own folder.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string upToLastBackslash(const std::string& path) {
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  return slash == std::string::npos ? path : path.substr(0, slash);
}

bool pcFileExists(const std::string& drivePath) {
  // An empty native path means that no PC file was found for the drive path; removePcFile then
  // does nothing.
  const std::string native = fileutil::ExistingPcFile(drivePath).native;
  return !native.empty() && platform::fs::fileExists(native);
}

void removePcFile(const std::string& drivePath) {
  const std::string native = fileutil::ExistingPcFile(drivePath).native;
  if (!native.empty()) platform::fs::removeFile(native);
}

// The temporary code-list database a PC code list is converted into for the internal
// memory. Its title names the code list inside it, so it is the PC file's title as the
// database manager can name it: what GBK cannot hold written '_', as in the instrument's
// short names ("c📍.ivr" gives "c_.crf").
int MakeCodeListTempName(const std::string& pcPath, std::string* out) {
  std::string title;
  PathTitle(pcPath, &title);
  return MakeTempNameWithExt(platform::text::gbkToUtf8(InstrumentFormOf(title)), text(387), out);
}

}  // namespace

int DownloadKindTextId(const std::string& source) {
  // The endings carry no dot, so "JOB.CRF" and "JOBCRF" both give 338. The loop returns at the
  // first match, and no listed ending is the end of another.
  static const struct {
    const char* tail;
    int id;
  } kKinds[] = {{"Tesk", 346}, {"CRF", 338}, {"IVR", 352}, {"CFG", 347}, {"CRD", 344}, {"FRT", 348}, {"MDT", 345}};
  for (const auto& k : kKinds)
    if (endsWithNoCase(source, k.tail)) return k.id;
  return 423;
}

void COstraE::PostItem(unsigned id, long long wParam, long long lParam, MessageTarget to, const TransferInfo& info) {
  // Without a message port the update is dropped and the worker carries on.
  if (host_.messages == nullptr) return;
  DriverMessage m{id, wParam, lParam, to, m_portName, ItemTexts{info.source, info.targetFolder, info.kindTextId}};
  host_.messages->post(m);
}

int AskLocationWarning(const std::string& source, const std::string& target, int titleId, int questionId,
                       OstraEWindows* windows) {
  // Stands in when the caller has no window object; it lives for this one question.
  OstraEWindows fallback;
  OstraEWindows& w = windows != nullptr ? *windows : fallback;
  return w.locationWarning(titleId, questionId, fileutil::ShortenPath(source, 45), fileutil::ShortenPath(target, 45))
             ? 1
             : 0;
}

int CheckUploadFile(const std::string& source, const std::string& target, std::string* sendPath,
                    std::string* sendName, int* kindTextId, OstraEWindows* windows) {
  *sendPath = source;
  sendName->clear();
  // An existing file is named as the file system spells it; otherwise the name is cut from the
  // given path. The name is used only for the copy of a converted file.
  const std::string pcName = pcFileExists(source)
                                 ? platform::fs::nativeFileName(fileutil::ExistingPcFile(source).native)
                                 : afterLastBackslash(source);
  int kind = clc::ClcKindUnknown, content = 0;
  if (classify(source, &kind, &content) != 0) {
    RefuseUnclassified(source, 0);
    return 0;
  }
  const bool tesk = kind == clc::ClcKindTesk8 || kind == clc::ClcKindTesk16;
  // The target's ending splits the check in two. In a folder ending in "Tesk" a file of one of the
  // two Tesk kinds goes without a question, while other point or code-list content is converted or
  // asked about. Elsewhere it is the Tesk kinds and code lists that bring up the location warning.
  if (endsWithNoCase(target, "Tesk")) {
    if (tesk) {
      *kindTextId = 346;
    } else if (kind == clc::ClcKindIvra && content == clc::ClcPoints) {
      // This branch needs content to be exactly ClcPoints. An IVRA file that also holds a code
      // list falls through to the bit test below and gets the location warning instead. Answering
      // No here does not stop the upload: the file goes as it is, with kind text 352.
      if (AskYesNo(kAsk253, 253, 254, 333)) {
        if (!MakeTempName(source, 388, sendPath)) return 0;
        const int r = clc::ClcCheckIvraFile(source.c_str(), sendPath->c_str(), nullptr, clc::ClcPoints);
        if (r != 0) {
          ShowConversionError(r);
          // No worker starts after this failure, so OnTransferDone will not come to remove the
          // temporary file and it has to go here. After a successful conversion it is left for
          // OnTransferDone.
          removePcFile(*sendPath);
          return 0;
        }
        std::string title;
        // The name its notes keep: what GBK cannot hold stays, so the copy gets a name of its own.
        PathTitle(CopyNoteName(pcName), &title);
        *sendName = title + platform::text::asciiUpper(text(392));
        *kindTextId = 346;
      } else {
        *kindTextId = 352;
      }
    } else if ((content & clc::ClcPoints) != 0) {
      if (!AskLocationWarning(source, target, 245, 246, windows)) return 0;
      *kindTextId = 346;
    } else if ((content & clc::ClcCodelist) != 0) {
      if (!AskLocationWarning(source, target, 247, 248, windows)) return 0;
      *kindTextId = 346;
    } else {
      *kindTextId = 423;
    }
    return 1;
  }
  if (tesk) {
    // The kind text is set only after a Yes; a No returns 0 and the caller closes the connection.
    if (!AskLocationWarning(source, target, 245, 246, windows)) return 0;
    *kindTextId = 346;
  } else if ((content & clc::ClcCodelist) != 0) {
    // A code-list database goes into a folder ending in "CODE" without a question and anywhere
    // else with warning 247. A code list of another kind is asked about with 251 wherever it goes.
    if (kind == clc::ClcKindCodelistDatabase) {
      if (!endsWithNoCase(target, "CODE") && !AskLocationWarning(source, target, 247, 248, windows)) return 0;
    } else if (!AskLocationWarning(source, target, 251, 252, windows)) {
      return 0;
    }
    *kindTextId = 338;
  } else {
    *kindTextId = 423;
  }
  return 1;
}

int ConfirmDeleteItem(const std::string& path, int itemData, int isTreePath, LibraryPathRule rule) {
  std::string library = path;
  // With isTreePath 0 the path is taken as a library path already. The boxes below show path as it
  // was passed in, not the converted form.
  if (isTreePath) rule(library);
  // This has to come before the general root test, which "C:\" would pass too and so get the
  // question meant for the other media.
  if (library == "C:\\") return AskYesNo(kAsk279, 279, 280, 302);
  if (library.size() == 3 && library.compare(1, 2, ":\\") == 0) return AskYesNo(kAsk273, 273, 274, 302);
  if ((itemData & TID_FOLDER) != 0) return AskYesNoWithName(kAsk275, 275, path, 276, 302);
  return AskYesNoWithName(kAsk277, 277, path, 278, 302);
}

int COstraE::Transfer(const std::string& source, int sourceData, const std::string& target, int targetData,
                      TreeItem item, int moveFlag) {
  m_transferItem = item;
  m_moveFlag = moveFlag;
  // The source is tested first, so a transfer with the instrument on both sides is handled as a
  // download. With the instrument on neither side nothing is started and the result is 0.
  if ((sourceData & TID_INSTRUMENT) != 0) {
    if (FolderIntoNamedFile(sourceData, targetData)) {
      RefuseFolderIntoNamedFile(source, target);
      return 0;
    }
    // The PC side's drive letter becomes an index: "C:\DATA" gives 2, an empty path -1.
    // OnTransferDone reads it to report the same drive as done. The cast is needed because toupper
    // is undefined for negative char values.
    m_driveIndex = target.empty() ? -1 : std::toupper(static_cast<unsigned char>(target[0])) - 'A';
    Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
    return StartDownload(source, sourceData, target, targetData);
  }
  if ((targetData & TID_INSTRUMENT) != 0) {
    m_driveIndex = source.empty() ? -1 : std::toupper(static_cast<unsigned char>(source[0])) - 'A';
    Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
    return StartUpload(source, sourceData, target, targetData);
  }
  return 0;
}

void COstraE::FillTransferInfo(const std::string& readPath, const std::string& targetName, int kindTextId,
                               int moveFlag) {
  // Assigning a fresh record resets what is not passed in, such as filesDone and the path rule.
  // The two folder texts come from m_sourceText and m_targetText, so callers must set those first.
  m_transferInfo = TransferInfo{};
  m_transferInfo.events = m_events.get();
  m_transferInfo.driver = this;
  m_transferInfo.readPath = readPath;
  m_transferInfo.targetName = targetName;
  m_transferInfo.source = m_sourceText;
  m_transferInfo.targetFolder = m_targetText;
  m_transferInfo.kindTextId = kindTextId;
  m_transferInfo.moveFlag = moveFlag;
}

int COstraE::StartFileWorker(platform::fs::RunOutcome (*work)(TransferInfo&), unsigned endMessage) {
  // The worker changes its own copy, for example the item in hand, while m_transferInfo stays as
  // it was at the start. OnTransferDone relies on that when it reads readPath. The lambda is
  // mutable because work takes its record by non-const reference.
  TransferInfo copy = m_transferInfo;
  // Set up before the worker starts, so that its first library call is covered too; OnTransferDone
  // calls KeepLibraryWaits at the end.
  AbandonLibraryWaitsOnCancel(*m_events);
  StartEndingWorker([copy, work]() mutable { return work(copy); }, &m_transferInfo, endMessage);
  return 1;
}

int COstraE::ConnectUploadTarget(std::string& target, int targetData) {
  if (!Connect(target)) return 0;
  // A drop on a file node means its folder: "...\DATA\A.TSK" becomes "...\DATA", and the item to
  // refresh moves up to the parent node with it.
  if ((targetData & (TID_FOLDER | TID_ROOT)) == 0) {
    target = upToLastBackslash(target);
    if (m_tree != nullptr) m_transferItem = m_tree->parent(m_transferItem);
  }
  m_targetText = target;
  return 1;
}

int COstraE::StartUpload(std::string source, int sourceData, std::string target, int targetData) {
  if (!ConnectUploadTarget(target, targetData)) return 0;
  // m_sourceText keeps the original PC path while source may be replaced by a converted temporary
  // file. CheckUploadFile gets the two as separate strings, since it writes the path to send while
  // still reading the original. The difference between them later tells OnTransferDone that there
  // is a temporary file to remove.
  m_sourceText = source;
  std::string sendName;
  // A folder is sent without the file check, so source stays equal to m_sourceText and nothing is
  // removed at the end.
  if ((sourceData & (TID_FOLDER | TID_ROOT)) != 0) {
    m_kindTextId = 356;
  } else if (!CheckUploadFile(m_sourceText, m_targetText, &source, &sendName, &m_kindTextId, windows_)) {
    CloseConnection();
    return 0;
  }
  windows_->showProgress(336);
  FillTransferInfo(source, sendName, m_kindTextId, m_moveFlag);
  return StartFileWorker(UploadThread, WM_SEND_ACTIVATE);
}

int COstraEE::StartUpload(std::string source, int sourceData, std::string target, int targetData) {
  // Only targets in the internal memory are handled here, and they take nothing but code lists;
  // the memory card goes the base class's way.
  if ((targetData & TID_INTERNAL_MEMORY) == 0) return COstraE::StartUpload(source, sourceData, target, targetData);
  if (!ConnectUploadTarget(target, targetData)) return 0;
  m_sourceText = source;
  int kind = clc::ClcKindUnknown, content = 0;
  if (classify(source, &kind, &content) != 0) {
    CloseConnection();
    RefuseUnclassified(source, 0);
    return 0;
  }
  int r = 0;
  const bool codeList = (content & clc::ClcCodelist) != 0;
  // The name the copy stands for: the PC file's, a converted one's with the extension of a
  // code-list database; what GBK cannot hold in it gives the copy a short name of its own.
  std::string sentName = afterLastBackslash(m_sourceText);
  // This kind takes two steps: the file is converted into a first temporary file, which is then
  // imported into a code-list database, the file that is sent. The steps share r, so the second
  // runs only after the first has given 0.
  if (codeList && kind == clc::ClcKindCde) {
    std::string temp;
    r = MakeTempName(m_sourceText, 388, &temp) ? 0 : 1;
    if (r == 0) r = clc::ClcConvertFileTesk(m_sourceText.c_str(), temp.c_str(), nullptr, clc::ClcCodelist);
    if (r == 0) {
      MakeCodeListTempName(m_sourceText, &source);
      r = clc::ClcImportCdeCodelist(temp.c_str(), source.c_str(), nullptr, clc::ClcCodelist);
    }
    // The intermediate file has served its purpose whether or not the import worked, so it is
    // removed on both ways.
    if (!temp.empty()) removePcFile(temp);
    PathTitle(sentName, &sentName);
    // The name follows the converted content: "codes.cde" becomes "codes" with text 387 as its
    // extension.
    sentName += text(387);
  } else if (codeList && kind == clc::ClcKindIvra) {
    r = MakeCodeListTempName(m_sourceText, &source)
            ? clc::ClcAnalyseIvraFile(m_sourceText.c_str(), source.c_str(), nullptr, clc::ClcCodelist)
            : 1;
    PathTitle(sentName, &sentName);
    // Here one call does the conversion, and the copy is named in the same way as above.
    sentName += text(387);
  } else if (!(codeList && kind == clc::ClcKindCodelistDatabase)) {
    CloseConnection();
    ShowError(223, 224, 0);
    return 0;
  }
  if (r != 0) {
    // The connection is closed before the box, so that it is not held open until the user answers.
    CloseConnection();
    ShowConversionError(r);
    return 0;
  }
  m_kindTextId = 338;
  windows().showProgress(336);
  // The instrument's names are GBK: a Chinese code list keeps its name there, one GBK cannot
  // hold whole gets a short name of its own.
  FillTransferInfo(source, CopyNoteName(sentName), m_kindTextId, m_moveFlag);
  return StartFileWorker(UploadThread, WM_SEND_ACTIVATE);
}

int COstraE::StartDownload(std::string source, int sourceData, std::string target, int targetData) {
  if (!Connect(source)) return 0;
  std::string targetName;
  // A named-file target such as "C:\DATA\X.TSK" is split into the chosen name "X.TSK" and the
  // folder "C:\DATA". A plain file target is cut to its folder too, but leaves targetName empty,
  // so no name is passed on.
  if ((targetData & (TID_FOLDER | TID_ROOT)) == 0 || (targetData & TID_NAMED_FILE) != 0) {
    if ((targetData & TID_NAMED_FILE) != 0) targetName = afterLastBackslash(target);
    target = upToLastBackslash(target);
    if (m_tree != nullptr) m_transferItem = m_tree->parent(m_transferItem);
  }
  m_targetText = target;
  m_sourceText = source;
  m_kindTextId = (sourceData & TID_FOLDER) != 0 ? 356 : DownloadKindTextId(source);
  windows_->showProgress(337);
  // readPath equals m_sourceText here, so the clean-up in OnTransferDone finds no temporary file.
  FillTransferInfo(m_sourceText, targetName, m_kindTextId, m_moveFlag);
  return StartFileWorker(DownloadThread, WM_TRANSFER_ACTIVATE);
}

int COstraE::Delete(const std::string& path, TreeItem item) {
  if (!Connect(path)) return 0;
  m_transferItem = item;
  m_moveFlag = 0;
  m_sourceText = path;
  const int itemData = m_tree != nullptr ? static_cast<int>(m_tree->itemData(item)) : 0;
  if (!ConfirmDeleteItem(path, itemData, 1)) {
    CloseConnection();
    // A No counts as handled, not as a failure: the result is 1, though no worker was started and
    // the connection is closed here.
    return 1;
  }
  windows_->showDelete(358);
  // Cleared before FillTransferInfo, which would otherwise copy the target of an earlier transfer
  // into the record.
  m_targetText.clear();
  FillTransferInfo(m_sourceText, std::string(), 419, 0);
  m_transferInfo.targetFolder.clear();
  return StartFileWorker(DeleteThread, WM_DELETE_ACTIVATE);
}

int COstraE::OnTransferDone(void* context, int aborted) {
  // A cancelled worker's dialog stayed up until now: its end hides it.
  windows_->hideDelete();
  windows_->hideProgress();
  // The two paths differ after an upload that sent a converted file; that temporary file is
  // removed now that the worker has finished with it.
  if (!m_transferInfo.readPath.empty() && m_transferInfo.readPath != m_sourceText) removePcFile(m_transferInfo.readPath);
  // Reading and clearing in one step means each busy drive is reported done once. A delete sets no
  // drive, so -1 is found and nothing is posted.
  const int drive = m_driveIndex.exchange(-1);
  if (drive != -1) Post(WM_DRIVE_DONE, drive, 0, MessageTarget::MainFrame);
  // The refresh reads the instrument, so it has to come before CloseConnection. It goes into
  // subfolders only after a move.
  RefreshTree(1, m_moveFlag != 0 ? 1 : 0);
  CloseConnection();
  KeepLibraryWaits();
  COstra::OnTransferDone(context, aborted);
  return 1;
}

}  // namespace drivers
