/*
 * Runs a driver's queued jobs one at a time and carries long work on a single worker thread. A
 * worker records its end, sets done and posts a message; HandleWorkerEnd then joins the thread and
 * passes the end to OnTransferDone. CancelTransfer goes the same way but waits for done instead of
 * the message. Starting a worker needs the events that Open creates.
 */
#include "data-exchange/drivers/Ostra.h"

#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"

#include <cstdio>

namespace drivers {

COstra::COstra(DriverHost host) : host_(host) {}

COstra::~COstra() {
  // The derived part is already destroyed here, so an end run now reaches COstra's own
  // OnTransferDone. A driver whose worker uses the driver's own members must end that worker in
  // its own destructor.
  CancelTransfer();
  JoinWorker();
}

int COstra::SetPort(int) { return 1; }

int COstra::Open(const std::string&, SETTINGS&) {
  if (m_opened || m_events) {
    m_lastAborted = 0;
    return m_opened;
  }
  m_events = std::make_unique<DriverEvents>();
  m_opened = 1;
  return 1;
}

void COstra::Close() { CancelTransfer(); }

int COstra::InsertTree(DriverTree*, TreeItem) { return 0; }
int COstra::AcceptPair(const std::string&, const std::string&) { return 1; }
int COstra::Transfer(const std::string&, int, const std::string&, int, TreeItem, int) { return 1; }
int COstra::Rename(const std::string&, const std::string&, TreeItem) { return 0; }
int COstra::CreateFolder(const std::string&, TreeItem) { return 0; }
int COstra::Delete(const std::string&, TreeItem) { return 0; }
void COstra::ShowFileInfo(const std::string&) {}

int COstra::OnTransferDone(void*, int aborted) {
  m_busy = 0;
  m_lastAborted = aborted;
  return 0;
}

int COstra::IsBusy() { return m_busy || m_listing ? 1 : 0; }
void COstra::SetBusy(int busy) { m_busy = busy; }
int COstra::IsAcceptedFile(const char*, int) { return 0; }
int COstra::IsAcceptedFolder(const char*, int) { return 0; }

int COstra::ProcessNextJob() {
  if (jobs_.empty() || m_listing) return 0;
  // The job stays queued while a worker runs; 1 tells the caller that there is still work.
  if (workerActive_) return 1;
  // Copied and removed before it runs, so the job stays valid if the call empties the queue.
  const DriverJob job = jobs_.front();
  jobs_.pop_front();
  switch (job.kind) {
    case 0:
    case 1:
    case 3:
      ExpectOutcome();
      Transfer(job.source, job.sourceData, job.target, job.targetData, job.item, job.moveFlag);
      break;
    case 2:
      Delete(job.source, job.item);
      break;
    case 4:
      if (const platform::fs::Result removed =
              fileutil::DeleteMovedSource(job.source);
          !removed)
        ShowPcFileError(removed.error);
      break;
    default:
      break;
  }
  return 1;
}

void COstra::CancelTransfer() {
  ClearJobs();
  // A worker that finished but was not yet handled still counts as active; its done is set, so the
  // wait returns at once.
  if (workerActive_ && m_events) {
    m_events->cancel.set();
    // Every wait of a worker ends on cancel, so this wait ends.
    m_events->done.wait();
  }
  const bool wasClosing = m_closing;
  m_closing = true;
  // Consumes the end here, so the worker's posted message finds nothing pending when it is drained
  // later.
  HandleWorkerEnd();
  m_closing = wasClosing;
}

void COstra::RequestCancel() {
  ClearJobs();
  if (workerActive_ && m_events) m_events->cancel.set();
}

int COstra::AddJob(const DriverJob& job) {
  jobs_.push_back(job);
  return 1;
}

int COstra::ClearJobs() {
  jobs_.clear();
  return 1;
}

int COstra::CheckCanStart(const std::string& path) {
  if (path.empty()) {
    ShowError(312, 315, 0);
    return 0;
  }
  if (workerActive_) {
    ShowError(305, 303, 0);
    return 0;
  }
  return 1;
}

std::string COstra::GetPortLabel() const {
  std::string label = "COM" + std::to_string(m_portNumber);
  if (!m_instrumentName.empty()) label += ": " + m_instrumentName;
  return label;
}

int COstra::AskName(int promptId, int titleId, std::string* name, const std::vector<std::string>* existing) {
  if (host_.asker == nullptr || name == nullptr) return 0;
  // The proposal is cut at 16 bytes, never inside a double-byte character.
  std::string proposal;
  for (std::size_t i = 0; i < name->size() && i < 16;) {
    // Bytes from 0x81 up count as the first half of a pair. With 15 single bytes before such a
    // pair, 15 + 2 exceeds 16 and the proposal stays at 15 bytes.
    const bool lead = static_cast<unsigned char>((*name)[i]) >= 0x81 && i + 1 < name->size();
    const std::size_t width = lead ? 2 : 1;
    if (i + width > 16) break;
    proposal += name->substr(i, width);
    i += width;
  }
  const auto answer = host_.asker->enterName(text(promptId), titleId != 0 ? text(titleId) : std::string(), proposal,
                                             existing ? *existing : std::vector<std::string>{});
  if (!answer) return 0;
  *name = *answer;
  return 1;
}

int COstra::ClearChildren(TreeItem item) {
  if (m_tree == nullptr) return 0;
  m_tree->collapse(item);
  for (TreeItem child : m_tree->children(item)) m_tree->deleteItem(child);
  return 0;
}

void COstra::StartWorker(std::function<void()> body, void* context) {
  // Assigning to a std::thread that is still joinable would terminate the program.
  JoinWorker();
  workerActive_ = true;
  endContext_ = context;
  DriverEvents* events = m_events.get();
  worker_ = std::thread([events, body = std::move(body)] {
    // Holds the body back until cancel and done are reset below; otherwise it could see the cancel
    // of the previous worker.
    events->start.wait();
    body();
  });
  events->cancel.reset();
  events->done.reset();
  events->start.set();
}

void COstra::StartEndingWorker(std::function<platform::fs::RunOutcome()> work, void* context, unsigned endMessage) {
  DriverEvents* events = m_events.get();
  StartWorker(
      [this, events, work = std::move(work), context, endMessage] {
        // A cancel that came before the work began skips it and counts as aborted.
        const platform::fs::RunOutcome outcome =
            events->cancel.isSet() ? platform::fs::RunOutcome::Cancelled : work();
        // The end must be recorded before done is set: CancelTransfer wakes on done and looks for
        // it immediately, and would otherwise leave the worker marked active.
        SetWorkerEnd(context, outcome != platform::fs::RunOutcome::Done);
        events->done.set();
        Post(endMessage, 0, 0, MessageTarget::MainFrame);
      },
      context);
}

void COstra::SetWorkerEnd(void* context, bool aborted) {
  endContext_ = context;
  endAborted_ = aborted;
  // Set last, because it tells the host thread that the context and flag above are ready.
  endPending_ = true;
}

void COstra::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void COstra::HandleWorkerEnd() {
  // The exchange lets only one caller run the end, whether the message or CancelTransfer comes
  // first.
  if (!endPending_.exchange(false)) return;
  // The thread may still be posting its message after done, so it is joined first. Clearing
  // workerActive_ before OnTransferDone lets that call start another worker.
  JoinWorker();
  workerActive_ = false;
  OnTransferDone(endContext_, endAborted_ ? 1 : 0);
}

void COstra::Post(unsigned id, long long wParam, long long lParam, MessageTarget to) {
  if (host_.messages == nullptr) return;
  host_.messages->post(DriverMessage{id, wParam, lParam, to, m_portName});
}

}  // namespace drivers
