// CArvelnew's operations: the dispatch of a drag and drop between the two stores, the
// memory card's upload, download and delete workers, rename and new folder on the card,
// the internal memory's erases with the "MEAS&REC" job, and the end of a worker.

#include "data-exchange/drivers/Arvelnew.h"
#include "data-exchange/application/fileutil/PcFile.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/AsciiTransferHelpers.h"
#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/LibraryWaits.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "platform/text/Codepage.h"
#include "platform/fs/RemoveFile.h"

#include <cstdio>

// Yes deletes data on the instrument: Enter keeps it.
TERRAK_QUESTION(kAsk261, "Vexa", "261+262", YesNo, No, System);
// Its one use is the node of all jobs, where Yes erases every listed job but leaves code lists and
// formats alone.
TERRAK_QUESTION(kAsk265, "Vexa", "265+266", YesNo, No, System);
// Its one use is a single "MEAS&REC" job, whose name goes into the text; the other jobs are asked
// about by the base class.
TERRAK_QUESTION(kAsk269, "Vexa", "269+272", YesNo, No, System);

namespace drivers {

namespace {

using ascii::DriveIndexOf;

// The level's own job that is erased in two parts.
constexpr char kMeasAndRec[] = "MEAS&REC";
// The wait for job and format erases. Code-list erases are given 100 instead, and the second half
// of a single "MEAS&REC" delete is given 0.
constexpr std::uint32_t kEraseWaitMs = 15000;

// The separator goes too, so "C:\Data\a.txt" gives "C:\Data"; a path without a separator comes
// back whole.
std::string upToLastBackslash(const std::string& path) {
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  return slash == std::string::npos ? path : path.substr(0, slash);
}

}  // namespace

// A tree path lies on the card when its second component equals text 287; the first is not looked
// at. A path of a single component is not on the card.
bool CArvelnew::OnCard(const std::string& path) {
  const std::size_t first = fileutil::PathFindSeparator(path);
  if (first == std::string::npos) return false;
  const std::size_t second = fileutil::PathFindSeparator(path, first + 1);
  // With "ab\cde\f" the separators stand at 2 and 6, so 6 - 2 - 1 = 3 characters from position 3
  // give "cde". Without a second separator the rest of the path is the component.
  const std::string component =
      path.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  return component == text(287);
}

// Without a message host the post is silently dropped, so a transfer must not depend on its
// arrival. The texts come from info and not from the members, which a later operation may have
// changed.
void CArvelnew::PostItem(unsigned id, long long wParam, long long lParam, MessageTarget to, const TransferInfo& info) {
  if (host_.messages == nullptr) return;
  host_.messages->post(
      DriverMessage{id, wParam, lParam, to, m_portName, ItemTexts{info.source, info.targetFolder, info.kindTextId}});
}

// ---------------------------------------------------------------------------------------
// Dispatch

int CArvelnew::Transfer(const std::string& source, int sourceData, const std::string& target, int targetData,
                        TreeItem item, int moveFlag) {
  // Stored before the dispatch because the workers' set-up reads them: UploadToCard may move the
  // item up to its parent, and both directions hand the move flag to FillCardInfo.
  m_transferItem = item;
  m_moveFlag = moveFlag;
  // An instrument source means a download, anything else an upload. In each direction just the
  // instrument's side is tested for the card, and a path in the internal memory goes to the base
  // class.
  if ((sourceData & TID_INSTRUMENT) != 0) {
    if (!OnCard(source)) return COstraAnew::Transfer(source, sourceData, target, targetData, item, moveFlag);
    if (FolderIntoNamedFile(sourceData, targetData)) {
      RefuseFolderIntoNamedFile(source, target);
      return 0;
    }
    // The PC drive is the target of a download and the source of an upload. Once it is posted as
    // busy, each way out that started no worker goes through DriveDone; a started worker returns 1
    // past it.
    m_driveIndex = DriveIndexOf(target);
    Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
    if (!CheckCardPresent()) return DriveDone();
    const int r = DownloadFromCard(source, sourceData, target, targetData);
    return r ? r : DriveDone();
  }
  if (!OnCard(target)) return COstraAnew::Transfer(source, sourceData, target, targetData, item, moveFlag);
  int kind = clc::ClcKindUnknown, content = 0;
  // Just the return value decides here; kind and content are not used further. A file that cannot
  // be classified is refused before the card is checked.
  if (clc::ClcClassifyFile(source.c_str(), &kind, &content) != 0) {
    RefuseUnclassified(source, 0);
    return 0;
  }
  // The drive has not been posted as busy yet, so these refusals return 0 without DriveDone.
  if (!CheckCardPresent()) return 0;
  // Every card node carries 0x400; a target without it is no place to send to.
  if ((targetData & TID_INSTRUMENT) == 0) return 0;
  m_driveIndex = DriveIndexOf(source);
  Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
  const int r = UploadToCard(source, sourceData, target, targetData);
  return r ? r : DriveDone();
}

// ---------------------------------------------------------------------------------------
// The card's workers

void CArvelnew::FillCardInfo(TransferInfo& info, const std::string& readPath, const std::string& targetName,
                             int kindTextId, int moveFlag) {
  // The contexts are members used again by each operation, so everything is reset first and
  // nothing of the last run is left. m_sourceText and m_targetText must already be set, because
  // they are copied from the members below.
  info = TransferInfo{};
  info.events = m_events.get();
  info.driver = this;
  info.readPath = readPath;
  info.targetName = targetName;
  info.source = m_sourceText;
  info.targetFolder = m_targetText;
  info.kindTextId = kindTextId;
  info.moveFlag = moveFlag;
  info.toLibraryPath = TreePathToCardPath;
  info.setTargetDirBeforeSpaceCheck = true;
}

// The worker runs on its own copy of info, so a later FillCardInfo on the member does not change
// what it reads. The copy still points to the same driver and events. The result is 1 in each
// case, which the callers pass on as "started".
int CArvelnew::StartCardWorker(TransferInfo& info, platform::fs::RunOutcome (*work)(TransferInfo&),
                                unsigned endMessage) {
  TransferInfo copy = info;
  AbandonLibraryWaitsOnCancel(*m_events);
  StartEndingWorker([copy, work]() mutable { return work(copy); }, &info, endMessage);
  return 1;
}

// Returns 0 when nothing was started, with the protocol closed again, and 1 once the worker runs.
// The protocol then stays open for the worker until OnTransferDone closes it.
int CArvelnew::UploadToCard(const std::string& source, int sourceData, const std::string& target, int targetData) {
  if (!OpenProtocol()) return 0;
  if (!CheckCanStart(target)) {
    CloseProtocol();
    return 0;
  }
  std::string folder = target;
  // A drop on a file means its folder: the path loses the file name and the item moves to the
  // parent, so that both name the same node.
  if ((targetData & (TID_FOLDER | TID_ROOT)) == 0) {
    folder = upToLastBackslash(target);
    if (m_tree != nullptr) m_transferItem = m_tree->parent(m_transferItem);
  }
  m_targetText = folder;
  m_sourceText = source;
  std::string sendPath = source, sendName;
  // A folder skips the file check: it is sent from its own path, and sendName stays empty. For a
  // file, CheckUploadFile may put another path into sendPath and sets the name and the kind.
  if ((sourceData & (TID_FOLDER | TID_ROOT)) != 0) {
    m_kindTextId = 356;
  } else if (!CheckUploadFile(m_sourceText, m_targetText, &sendPath, &sendName, &m_kindTextId, windows_)) {
    CloseProtocol();
    return 0;
  }
  // OnTransferDone picks its branch by this number: 5 upload, 6 download, 7 delete. It has to be
  // set before the worker starts, since the worker's end reads it.
  m_direction = 5;
  // A send path that differs from the source is remembered for removal at the end. If they are
  // equal the name stays empty, which keeps RemoveSentTemporary from deleting the user's own file.
  m_sentTemporary = sendPath != m_sourceText ? sendPath : std::string();
  windows_->showProgress(336);
  FillCardInfo(m_cardContext, sendPath, sendName, m_kindTextId, m_moveFlag);
  return StartCardWorker(m_cardContext, UploadThread, WM_SEND_ACTIVATE);
}

// The start is checked before the protocol is opened, so unlike in UploadToCard a refusal has
// nothing to close.
int CArvelnew::DownloadFromCard(const std::string& source, int sourceData, const std::string& target, int targetData) {
  if (!CheckCanStart(source)) return 0;
  if (!OpenProtocol()) return 0;
  std::string folder = target, targetName;
  // The named-file bit is tested even if folder bits are set. "C:\Data\a.txt" named in a dialog
  // gives the folder "C:\Data" and the name "a.txt"; the same path as a plain file node gives the
  // folder alone and leaves the name empty.
  if ((targetData & (TID_FOLDER | TID_ROOT)) == 0 || (targetData & TID_NAMED_FILE) != 0) {
    if ((targetData & TID_NAMED_FILE) != 0) targetName = ascii::LastComponent(target);
    folder = upToLastBackslash(target);
  }
  m_targetText = folder;
  m_sourceText = source;
  m_kindTextId = (sourceData & TID_FOLDER) != 0 ? 356 : DownloadKindTextId(source);
  m_direction = 6;
  windows_->showProgress(337);
  FillCardInfo(m_cardContext, m_sourceText, targetName, m_kindTextId, m_moveFlag);
  return StartCardWorker(m_cardContext, DownloadThread, WM_TRANSFER_ACTIVATE);
}

// Returns 1 for a started worker and also when the user declines, as nothing failed then; 0 means
// it could not start. The question comes after OpenProtocol, so declining has to close the
// protocol.
int CArvelnew::DeleteOnCard(const std::string& path, TreeItem item) {
  if (!CheckCanStart(path)) return 0;
  m_transferItem = item;
  m_moveFlag = 0;
  m_sourceText = path;
  if (!OpenProtocol()) return 0;
  const int itemData = m_tree != nullptr ? static_cast<int>(m_tree->itemData(item)) : 0;
  if (!ConfirmDeleteItem(path, itemData, 1, TreePathToCardPath)) {
    CloseProtocol();
    return 1;
  }
  m_direction = 7;
  windows_->showDelete(358);
  // FillCardInfo copies the member, so the folder of an earlier transfer would otherwise go into
  // the delete's context.
  m_targetText.clear();
  FillCardInfo(m_deleteContext, m_sourceText, std::string(), 419, 0);
  return StartCardWorker(m_deleteContext, DeleteThread, WM_DELETE_ACTIVATE);
}

// ---------------------------------------------------------------------------------------
// Rename and new folder

int CArvelnew::Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) {
  if (!OnCard(oldPath)) return COstraAnew::Rename(oldPath, newPath, item);
  // A worker (a cancelled one still ending among them) holds the port and the library: the
  // rename waits its turn instead of closing them under it.
  if (!CheckCanStart(oldPath)) return 0;
  if (workerRunning()) {
    ShowError(305, 303, 0);
    return 0;
  }
  m_sourceText = oldPath;
  // The library gets converted copies, while the tree's own form stays in m_sourceText.
  std::string oldLibrary = oldPath, newLibrary = newPath;
  TreePathToCardPath(oldLibrary);
  TreePathToCardPath(newLibrary);
  const bool folder = m_tree != nullptr && (m_tree->itemData(item) & TID_FOLDER) != 0;
  // An instrument fallen silent makes each call wait its time-out: the calls wait off the
  // window's thread, and the wait window's Cancel ends them.
  constexpr int kNotConnected = -2;
  constexpr int kNoCard = -3;
  // 0 is success, the two negative constants are this method's own, and another value is the
  // library's failure. On success the protocol is left open for RefreshCard below; a failed rename
  // closes it inside the calls.
  const int status = RunLibraryCallsWithCancel(*windows_, [&] {
    if (!ProbeCard()) return kNotConnected;
    if (!m_cardPresent) return kNoCard;
    if (!OpenProtocol()) return kNotConnected;
    const int renamed = RenameOnInstrument(oldLibrary, newLibrary, folder);
    if (renamed != 0) CloseProtocol();
    return renamed;
  });
  if (status == kNoCard) ShowCardAbsent();
  if (status == kNotConnected || status == kNoCard) return 0;
  if (status != 0) {
    ShowRenameFailure(status);
    return 0;
  }
  m_moveFlag = 0;
  m_transferItem = item;
  RefreshCard(1, 0);
  CloseProtocol();
  return 1;
}

// m_sourceText keeps the parent in tree form. The result is that of the refresh, or 0 when the
// folder could not be made, and both ways close the protocol.
int CArvelnew::CreateFolder(const std::string& path, TreeItem item) {
  if (!CheckCanStart(path)) return 0;
  ClosePort();
  OpenProtocol();
  m_moveFlag = 0;
  m_transferItem = item;
  m_sourceText = upToLastBackslash(path);
  int r = 0;
  if (MakeInstrumentDir(path, TreePathToCardPath)) {
    // MakeInstrumentDir converts the path itself with the function passed to it, but RefreshFolder
    // is given the card form, so the parent is converted here first.
    std::string folder = upToLastBackslash(path);
    TreePathToCardPath(folder);
    r = RefreshFolder(folder, m_transferItem, 1);
  }
  CloseProtocol();
  return r;
}

// ---------------------------------------------------------------------------------------
// Erasing in the internal memory

int CArvelnew::EraseJob(const JobEntry& job, std::uint32_t observWaitMs, bool announceSecondHalf) {
  // Job 7 is erased with "JOB/ERASE/7". Named "MEAS&REC" it takes "JOB/ERASE/COORD/7" and then
  // "JOB/ERASE/OBSERV/7", and a failed first part leaves the second unsent.
  const std::string n = std::to_string(job.number);
  if (job.name != kMeasAndRec) return DeleteCommands({"JOB/ERASE/" + n}, kEraseWaitMs);
  if (!DeleteCommands({"JOB/ERASE/COORD/" + n}, kEraseWaitMs)) return 0;
  if (announceSecondHalf) SetInitLine(2, 370);
  return DeleteCommands({"JOB/ERASE/OBSERV/" + n}, observWaitMs);
}

// Every listed job by its own number: a gap in the numbers skips nothing and stops nothing.
int CArvelnew::EraseListedJobs() {
  // The loop runs over a copy, so it keeps to the jobs listed before the first erase. The first
  // failure stops it, and the jobs erased by then stay erased.
  const std::vector<JobEntry> listed = jobs();
  for (const JobEntry& job : listed)
    if (!EraseJob(job, kEraseWaitMs)) return 0;
  return 1;
}

// Erases code lists, then jobs, then formats, each stage under its own kind text. A stage that
// fails returns 0 and leaves the later ones untouched, while the finished ones are not undone.
// Answering No returns 1.
int CArvelnew::DeleteAllData() {
  if (!AskYesNo(kAsk261, 261, 262, 302)) return 1;
  m_direction = 2;
  if (!PrepareInstrument(0)) return 0;
  SetInitLine(2, 370);
  // Both command lists are built before the first erase and refresh, so they hold the numbers
  // listed at this point; the jobs are read later, in EraseListedJobs.
  std::vector<std::string> codeListErases, formatErases;
  for (const CodeListEntry& e : codeLists()) codeListErases.push_back("CODE/ERASE/" + std::to_string(e.number));
  // Formats 0 and 1 are kept: of the slots 0, 1, 2 and 5 just "FORM/ERASE/2" and "FORM/ERASE/5"
  // are sent.
  for (const FormatEntry& e : formats())
    if (e.number >= 2) formatErases.push_back("FORM/ERASE/" + std::to_string(e.number));
  m_kindTextId = 338;
  if (!DeleteCommands(codeListErases, 100)) return 0;
  RefreshTree(1, 1);
  m_kindTextId = 344;
  if (!EraseListedJobs()) return 0;
  RefreshTree(1, 1);
  m_kindTextId = 348;
  if (!DeleteCommands(formatErases, kEraseWaitMs)) return 0;
  return EndOperation();
}

// The card is tested first, then the node's kind. Single ordinary jobs and the named kinds go to
// the base class; "MEAS&REC" and the node of all jobs are handled here because of the erase in two
// parts.
int CArvelnew::Delete(const std::string& path, TreeItem item) {
  m_transferItem = item;
  if (OnCard(path)) {
    if (!CheckCardPresent()) return 0;
    return DeleteOnCard(path, item);
  }
  const std::string kind = NodeKind(path);
  if (kind == text(342)) {
    // The number in the item's data finds the job. Without a tree it is 0, and if no listed job
    // has the number the base class takes the delete.
    const int number = m_tree != nullptr ? static_cast<int>(tidNumber(m_tree->itemData(item))) : 0;
    const JobEntry* job = nullptr;
    for (const JobEntry& e : jobs())
      if (e.number == number) job = &e;
    if (job == nullptr || job->name != kMeasAndRec) return COstraAnew::Delete(path, item);
    // Instrument names are GBK and the box shows UTF-8, hence the conversion; the comparison above
    // uses the raw bytes.
    if (!AskYesNoWithName(kAsk269, 269, platform::text::gbkToUtf8(job->name), 272, 302)) return 1;
    m_direction = 2;
    m_kindTextId = 344;
    if (!PrepareInstrument(0)) return 0;
    // The second half is the erase the other job nodes announce with "Deleting data...".
    if (!EraseJob(*job, 0, true)) return 0;
    return EndOperation();
  }
  if (kind == text(343)) {
    if (!AskYesNo(kAsk265, 265, 266, 302)) return 1;
    // A card operation's direction left here would send the end down the card's path.
    m_direction = 2;
    if (!PrepareInstrument(0)) return 0;
    if (!EraseListedJobs()) return 0;
    m_startCommand.clear();
    m_kindTextId = 344;
    return EndOperation();
  }
  // A kind that matches none of the tests falls through to DeleteAllData. A new node kind
  // therefore needs a branch above or an entry here, or deleting it would offer to erase the whole
  // memory.
  static const int kNamedKinds[] = {338, 339, 340, 341, 368, 363};
  for (int id : kNamedKinds)
    if (kind == text(id)) return COstraAnew::Delete(path, item);
  return DeleteAllData();
}

// ---------------------------------------------------------------------------------------
// End of a worker

void CArvelnew::RemoveSentTemporary() {
  // The name is cleared even if the file is no longer found, so the end of a later transfer does
  // not try it again.
  if (m_sentTemporary.empty()) return;
  const std::string native = fileutil::ExistingPcFile(m_sentTemporary).native;
  if (!native.empty()) platform::fs::removeFile(native);
  m_sentTemporary.clear();
}

// Runs the end that fits m_direction. The card's cases refresh first, while the protocol is still
// open, and close it afterwards; directions other than 5, 6 and 7 belong to the base class.
int CArvelnew::OnTransferDone(void* context, int aborted) {
  switch (m_direction) {
    case 5:
    case 6:
      RefreshCard(1, m_moveFlag != 0 ? 1 : 0);
      CloseProtocol();
      KeepLibraryWaits();
      RemoveSentTemporary();
      break;
    case 7:
      windows_->hideDelete();
      // DeleteOnCard has set the move flag to 0, so a delete passes 0 here.
      RefreshCard(1, m_moveFlag != 0 ? 1 : 0);
      CloseProtocol();
      KeepLibraryWaits();
      break;
    default:
      return COstraAnew::OnTransferDone(context, aborted);
  }
  // A cancelled worker's dialog stayed up until now: its end hides it.
  windows_->hideProgress();
  // Calls COstraA directly: the end in COstraAnew is for the internal memory's operations, which
  // left through the default case.
  return COstraA::OnTransferDone(context, aborted);
}

}  // namespace drivers
