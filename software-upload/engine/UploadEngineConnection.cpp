// Opening, checking and closing the connection to the instrument.

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <cstring>
#include <utility>

namespace upload {

namespace {

using namespace loadix107;

constexpr unsigned kInstrumentNotDetected = 61352;
constexpr short kConnectTimeOut = 15;
constexpr std::uint32_t kRestartWaitMs = 5000;
constexpr std::uint32_t kSilentRestartWaitMs = 12000;

// The baud code of a document's rate; 2400 and every rate outside the table open at 9600.
COM_BAUD_RATE baudCodeOf(int baudRate) {
  switch (baudRate) {
    case 38400: return COM_BAUD_38400;
    case 19200: return COM_BAUD_19200;
    case 4800: return COM_BAUD_4800;
    default: return COM_BAUD_9600;
  }
}

bool keepsItsOpeningRate(int family) { return family == 2 || family == 5; }

// The static sits inside the function, so it is built on the first call, even one made while other
// globals are still being set up. Until a reader is installed it is an empty function.
PortInstrumentReader& portInstrumentReader() {
  static PortInstrumentReader reader;
  return reader;
}

// Every failing path ends the library, so the port is never left held.
void endLibrary() {
  COM_CloseConnection();
  COM_End();
}

}  // namespace

void CUploadEngine::setPortInstrumentReader(PortInstrumentReader reader) {
  portInstrumentReader() = std::move(reader);
}

// On success the library stays open and the caller ends it with Disconnect. In recovery mode a
// failed open, time-out or name does not stop the connection.
int CUploadEngine::Connect() {
  WaitCursor wait;
  COM_Init();
  COM_ShowDialogs(false);
  portIndex_ = portNumber_ - 1;
  COM_BAUD_RATE code = baudCodeOf(baudRate_);
  std::int16_t rc = COM_OpenConnection(portIndex_, code, 1);
  if (rc == RC_OK && !keepsItsOpeningRate(family_)) {
    COM_BAUD_RATE previous = code;
    // previous starts as the opening code, so the step back below has a usable rate even if this
    // read gives none. A refused switch leaves rc alone and is no failed connection.
    COM_GetBaudRate(previous);
    const short switched = COM_SetBaudRate(baudCodeOf(baudRate_));
    COM_BAUD_RATE unused = code;
    COM_GetBaudRate(unused);
    if (switched != RC_OK) COM_SetBaudRate(previous);
  }
  FilterRecovery(rc);
  if (rc != RC_OK) {
    lastReturnCode = rc;
    ReportError("COM_OpenConnection");
    endLibrary();
    return 8;
  }

  documentTimeOut_ = kConnectTimeOut;
  rc = COM_SetTimeOut(kConnectTimeOut);
  FilterRecovery(rc);
  if (rc != RC_OK) {
    // ReportIfError reads lastReturnCode, so the library's code goes in first and 8 replaces it
    // only after the message.
    lastReturnCode = rc;
    ReportIfError("COM_SetTimeOut ");
    lastReturnCode = 8;
    endLibrary();
    return 8;
  }

  char name[20] = {};
  const short named = CSV_GetInstrumentName(name);
  rc = named;
  FilterRecovery(rc);
  if (rc != RC_OK) {
    // A name the user's Cancel did not let arrive is no undetected instrument.
    if (!Cancelled()) showMessage(kInstrumentNotDetected);
    lastReturnCode = 8;
    endLibrary();
    return 8;
  }
  // named keeps the code from before FilterRecovery, so in recovery mode a name that did not
  // arrive is left empty. strnlen covers a name that fills all 20 bytes without a terminator.
  instrumentName_ = named == RC_OK ? std::string(name, strnlen(name, sizeof name)) : std::string();
  configuredInstrument_.clear();
  if (const PortInstrumentReader& read = portInstrumentReader(); read) {
    unsigned port = static_cast<unsigned>(portNumber_);
    read(port, configuredInstrument_);
  }

  short major = 0, minor = 0, build = 0;
  if (!recovery_ && CSV_GetSWVersion(major, minor, build) == RC_OK) {
    // Major 3 and minor 12 give 312. When the version cannot be read, the old value stays and
    // Connect still succeeds.
    systemVersion_ = static_cast<std::int16_t>(major * 100 + minor);
  }
  return 0;
}

// Probes once, at 9600 whatever the document's rate. A failed probe adds 12 s, 17 s of waiting in
// all, but no second try: the result is the first probe's code.
int CUploadEngine::WaitForRestart() {
  COM_Init();
  COM_ShowDialogs(false);
  portIndex_ = portNumber_ - 1;
  COM_BAUD_RATE code = COM_BAUD_9600;
  platform::process::clock().sleepMs(kRestartWaitMs);
  const short rc = COM_OpenConnection(portIndex_, code, 1);
  if (rc != RC_OK) platform::process::clock().sleepMs(kSilentRestartWaitMs);
  endLibrary();
  return rc;
}

int CUploadEngine::Disconnect() {
  endLibrary();
  return 7;
}

}  // namespace upload
