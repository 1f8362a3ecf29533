#pragma once
// CProgressReporter: the parameters of one upload and the progress dialog over the main view
// (through an IProgressSink), with the running flag that Cancel clears. The engine runs on a
// worker thread of Fenlo while the dialog's Cancel arrives on the user-interface thread, so the
// running flag is atomic.

#include "software-upload/engine/ProgressSink.h"
#include "software-upload/engine/UploadPaths.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace upload {

enum class StepKind : int {
  Connect = 1,       // connecting, initialising a transfer
  Delete = 2,        // deleting a program, cancelling a transfer
  Transfer = 3,      // copying and transferring into the instrument
  Memory = 4,        // reorganising the instrument memory
  Download = 5,      // copying from the instrument to the PC
  Reinitialise = 6,  // closing the system loader at the end of an upload
};

class CProgressReporter {
 public:
  CProgressReporter() = default;
  virtual ~CProgressReporter();
  CProgressReporter(const CProgressReporter&) = delete;
  CProgressReporter& operator=(const CProgressReporter&) = delete;

  // The dialog the reporter drives; nullptr (the default) shows nothing. Caller keeps ownership.
  void SetProgressSink(IProgressSink* sink) { sink_ = sink; }

  // Stores the values (diskPaths: the list's files by their disk paths); running flag true,
  // last return code 0, window closed.
  void SetUploadParameters(int portNumber, int baudRate, int family, const std::string& fileList,
                           UploadDiskPaths diskPaths = {});

  void OpenProgressWindow();
  void CloseProgressWindow();
  // text: engine text (GBK), such as an instrument path, whose part after the last separator
  // becomes the item text; nullptr shows "请等待...".
  void BeginStep(StepKind kind, const char* text, int total);
  // The same for a text that is no engine text: a PC path, or a step text made with a PC file's
  // name (UTF-8, the file system's bytes), shown as it is, never decoded as GBK.
  void BeginFileStep(StepKind kind, const std::string& shown, int total);
  void ShowStepKind(StepKind kind);
  void StepTo(int position);
  void EnableCancel(bool enabled);
  int PumpMessages();

  // A cancel request, from any thread.
  void Cancel() { running_.store(false); }
  bool IsRunning() const { return running_.load(); }
  bool IsProgressWindowOpen() const { return windowOpen_; }

  int portNumber() const { return portNumber_; }
  int baudRate() const { return baudRate_; }
  int family() const { return family_; }
  const std::string& fileList() const { return fileList_; }
  // The file a path of the list (or any other path) opens: its carried disk path, else the
  // path resolved.
  std::string DiskPathOf(const std::string& path) const { return UploadDiskPath(path, diskPaths_); }

  std::int32_t lastReturnCode = 0;

 protected:
  int portNumber_ = 0;
  int baudRate_ = 0;
  int family_ = 0;
  std::string fileList_;
  UploadDiskPaths diskPaths_;

 private:
  std::atomic<bool> running_{false};
  IProgressSink* sink_ = nullptr;
  bool windowOpen_ = false;
};

}  // namespace upload
