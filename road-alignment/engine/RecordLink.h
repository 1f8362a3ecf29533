#pragma once
// The serial record link to the instrument: one port, one worker thread that owns it.
// Receiving, the worker splits the bytes into records at the current record mark (one
// record per pass) and answers "Download Finish"; uploading, it sends one framed line per
// "Upload Start" the instrument sends, then "Upload Finish". The window thread only sets
// the mode, the mark and the lines to send; records and a lost line come back through
// RecordLinkEvents, called on the worker thread.

#include "platform/serial/Port.h"
#include "road-alignment/engine/RecordPasses.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace halvo {

struct LinkSettings {
  std::string portName = "COM1";
  std::uint32_t baudRate = 19200;
  int dataBits = 8;
  int parity = 0;    // 0 none, 2 even
  int stopBits = 0;  // 0: one stop bit
};

// The port set-up of the link: the settings chosen, XON/XOFF on input, parity checked.
platform::serial::LineSettings linkLineSettings(const LinkSettings& settings);

class RecordLinkEvents {
 public:
  virtual ~RecordLinkEvents() = default;
  virtual void recordReceived(const std::string& record) = 0;
  // The line failed (peer gone, adapter pulled); the worker has stopped. error names the port.
  virtual void linkLost(const std::string& error) = 0;
};

class RecordLink {
 public:
  explicit RecordLink(RecordLinkEvents& events);
  ~RecordLink();
  RecordLink(const RecordLink&) = delete;
  RecordLink& operator=(const RecordLink&) = delete;

  // 1 when the port is open and the worker runs; 0 otherwise, with lastError() naming the
  // port and portOpenFailed() telling whether the port itself could not be opened.
  int OpenPort(const LinkSettings& settings);
  // Stops the worker (joined) and closes the port; 1 on success, also when nothing was open.
  int ClosePort();
  bool isOpen() const { return open_; }
  const std::string& lastError() const { return lastError_; }
  bool portOpenFailed() const { return portOpenFailed_; }

  // What the view sets; each takes effect at the worker's next pass (a purge at once).
  void setRecordMark(const std::string& mark);
  void setReceiving(bool receiving);  // receiving also ends an upload
  void setSending();                  // receive flag off; an upload running goes on
  void startUpload(std::vector<std::string> lines);
  void clearReceiveBuffer();
  void purgeQueues();

 private:
  enum class Mode { Idle, Receive, Upload };
  void run();

  RecordLinkEvents& events_;
  platform::serial::Port port_;  // written by the worker alone; read under readMutex_
  std::thread worker_;
  // Held by the worker from its read until the bytes are in its pass, and by a purge, so
  // what a purge reads off the port is what lies between the worker's reads.
  std::mutex readMutex_;
  std::atomic<bool> open_{false};
  std::atomic<bool> stop_{false};
  std::string lastError_;
  bool portOpenFailed_ = false;

  std::mutex mutex_;  // guards the fields below; taken after readMutex_ where both are
  bool receiving_ = false;
  bool uploading_ = false;
  ReceivePass receive_;
  UploadPass upload_;
};

}  // namespace halvo
