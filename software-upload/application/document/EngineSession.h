#pragma once
// What every instrument operation of the program shares: the recovery flag the engines copy,
// the progress dialog they drive (the program's queued dialog, or a test's recorder), and the
// one engine object that runs at a time, which Cancel reaches from the user-interface thread
// while the engine works on its worker.

#include "software-upload/engine/UploadEngine.h"

#include <memory>
#include <string>

namespace fenlo {

// The connection an engine is given: the document's port, baud rate and family.
struct InstrumentLink {
  int port = 0;
  int baudRate = 0;
  int family = 2;
};

void setRecoveryMode(bool on);
bool recoveryMode();
// The dialog every engine reports to (nullptr: none). The caller keeps ownership.
void setProgressSink(upload::IProgressSink* sink);
upload::IProgressSink* progressSink();

// An engine set up for link with fileList (its files opened by diskPaths where it carries
// them), reporting to the progress sink.
std::unique_ptr<upload::CUploadEngine> makeEngine(const InstrumentLink& link,
                                                  const std::string& fileList = std::string(),
                                                  upload::UploadDiskPaths diskPaths = {});

// Makes engine the running one for the life of the object. An engine started while another
// runs (a dialog's reading inside an operation) is the one Cancel reaches until it ends; the
// outer one runs again after it.
class RunningEngine {
 public:
  explicit RunningEngine(upload::CUploadEngine& engine);
  ~RunningEngine();
  RunningEngine(const RunningEngine&) = delete;
  RunningEngine& operator=(const RunningEngine&) = delete;

 private:
  upload::CUploadEngine* outer_;
};

// Clears the running engine's running flag; false when none runs. Never blocks.
bool cancelRunningEngine();
bool engineRunning();
// Whether the running engine has its progress window open (where a Cancel is offered already).
bool runningEngineShowsProgress();
// The running engine's link (its port, rate and family); the defaults when none runs.
InstrumentLink runningEngineLink();

}  // namespace fenlo
