#pragma once
// COstra: the abstract instrument driver the views reach every instrument through. It
// keeps the state every driver shares (busy, worker, events, pending jobs, progress texts)
// and the operations of the interface; the concrete drivers override what their series
// does. Operations return int used as BOOL.
//
// Threads: every operation but the worker's own runs on the host thread. A worker ends its
// flow, sets `done` and posts its end; the host then calls HandleWorkerEnd, which runs the
// OnTransferDone chain (refresh, port close, busy clearing) on the host thread.

#include "data-exchange/drivers/DriverPorts.h"
#include "platform/fs/RunOutcome.h"
#include "platform/process/Event.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace drivers {

// The serial-port settings record of the settings library.
struct SETTINGS {
  int parity = 1;               // 1 none, 2 even, 3 odd
  std::string endMark = "CRLF"; // "CR" or "CRLF"
  std::string dataBits = "7";
  std::string baudRate = "9600";
  std::string stopBits = "1";
};

// DataKindMask bits.
inline constexpr int kKindFixpoints = 1;
inline constexpr int kKindMeasurements = 2;
inline constexpr int kKindCodeLists = 8;

struct DriverJob {
  int kind = 0;  // 0, 1, 3 transfer; 2 delete; 4 delete a PC folder or file
  std::string source;
  std::string target;
  int sourceData = 0;
  int targetData = 0;
  TreeItem item = kNoItem;
  int moveFlag = 0;
};

struct DriverEvents {
  platform::process::Event start{false};
  // Manual-reset, so every wait of the worker (pauses, untimed reads) sees it; the
  // operation that starts a worker resets it.
  platform::process::Event cancel{true};
  platform::process::Event done{true};
};

struct DriverHost {
  MessageSink* messages = nullptr;
  AskerPort* asker = nullptr;
  ProgressPort* progress = nullptr;
};

class COstra {
 public:
  explicit COstra(DriverHost host);
  virtual ~COstra();
  COstra(const COstra&) = delete;
  COstra& operator=(const COstra&) = delete;

  virtual int SetPort(int port);
  virtual int Open(const std::string& portName, SETTINGS& settings);
  virtual void Close();
  virtual int InsertTree(DriverTree* tree, TreeItem instrumentItem);
  virtual int RefreshTree(int afterOperation, int flag) = 0;
  virtual int AcceptPair(const std::string&, const std::string&);
  virtual int Transfer(const std::string& source, int sourceData, const std::string& target, int targetData,
                       TreeItem item, int moveFlag);
  virtual int Rename(const std::string& path, const std::string& newName, TreeItem item);
  virtual int CreateFolder(const std::string& path, TreeItem item);
  virtual int Delete(const std::string& path, TreeItem item);
  virtual void ShowFileInfo(const std::string& path);
  // Runs on the host thread (see above); context is the worker's, or none.
  virtual int OnTransferDone(void* context, int aborted);
  virtual int IsBusy();
  virtual void SetBusy(int busy);
  int ProcessNextJob();
  virtual int IsAcceptedFile(const char* path, int kindMask);
  virtual int IsAcceptedFolder(const char* path, int kindMask);

  void CancelTransfer();
  // Empties the pending jobs and asks a running worker to stop, without waiting: its end
  // arrives as its end message. For windows that must not block.
  void RequestCancel();
  // Whether the running (or last) worker was asked to stop; any thread may ask.
  bool CancelRequested() const { return m_events != nullptr && m_events->cancel.isSet(); }
  int AddJob(const DriverJob& job);
  int ClearJobs();
  int CheckCanStart(const std::string& path);
  std::string GetPortLabel() const;
  int AskName(int promptId, int titleId, std::string* name, const std::vector<std::string>* existing);
  int ClearChildren(TreeItem item);

  // The host calls this when it drains a worker's end message (WM_TRANSFER_ACTIVATE,
  // WM_SEND_ACTIVATE); CancelTransfer calls it itself. Runs the end once per worker.
  void HandleWorkerEnd();

  std::size_t pendingJobs() const { return jobs_.size(); }
  // The job ProcessNextJob runs next; none when the queue is empty.
  const DriverJob* nextJob() const { return jobs_.empty() ? nullptr : &jobs_.front(); }
  bool workerRunning() const { return workerActive_.load(); }
  // A listing runs off the window's thread while the window waits (the outcome of the
  // transfer before it may not be final yet).
  bool listing() const { return m_listing.load(); }
  int lastAborted() const { return m_lastAborted.load(); }
  // The next transfer counts as failed until a worker ends it complete: a transfer that
  // ends before its worker starts (refused, timed out) is never taken for a complete one.
  void ExpectOutcome() { m_lastAborted = 1; }
  // A copy for another program: the output format mode and no overwrite question.
  void SetUnattendedCopy(int formatMode) {
    m_formatMode = formatMode;
    m_silentOverwrite = 1;
  }
  const std::string& instrumentName() const { return m_instrumentName; }
  void setInstrumentName(std::string name) { m_instrumentName = std::move(name); }

 protected:
  // A worker's body; StartWorker runs it on a thread released by `start`.
  void StartWorker(std::function<void()> body, void* context);
  // A worker that runs work unless cancelled before it began, leaves its end for the host
  // and posts endMessage to the main frame. work answers the run's outcome: the transfer is
  // aborted unless every item of it was done (a file skipped, refused or not written, a line
  // that went, a cancel), and the dialog mode's answer follows it.
  void StartEndingWorker(std::function<platform::fs::RunOutcome()> work, void* context, unsigned endMessage);
  void Post(unsigned id, long long wParam, long long lParam, MessageTarget to);
  // The end a worker left for the host: context and aborted flag.
  void SetWorkerEnd(void* context, bool aborted);
  void JoinWorker();

  DriverHost host_;
  std::string m_instrumentName;
  DriverTree* m_tree = nullptr;
  TreeItem m_transferItem = kNoItem;
  std::unique_ptr<DriverEvents> m_events;
  int m_portNumber = 0;
  std::string m_portName;
  int m_kindTextId = 0;
  std::string m_sourceText;
  std::string m_targetText;
  std::atomic<int> m_driveIndex{-1};
  int m_moveFlag = 0;
  std::atomic<int> m_busy{0};
  int m_opened = 0;
  std::atomic<int> m_lastAborted{0};
  int m_silentOverwrite = 0;
  int m_formatMode = 0;
  // Set while a listing runs off the window's thread: the driver is busy and its queued
  // jobs wait.
  std::atomic<bool> m_listing{false};
  // Set while CancelTransfer runs (the driver closes, its window may be going): the end it
  // runs lists without the window's events.
  bool m_closing = false;

 private:
  std::deque<DriverJob> jobs_;
  std::thread worker_;
  std::atomic<bool> workerActive_{false};
  std::atomic<bool> endPending_{false};
  void* endContext_ = nullptr;
  std::atomic<bool> endAborted_{false};
};

}  // namespace drivers
