#pragma once
// A serial port opened by its Windows name, held exclusively while open: TIOCEXCL keeps
// other openers out, and a flock on the descriptor lets every program of the suite (and the
// probe) see that the port is taken. Reads and writes follow the Windows time-out model
// (LineSettings.h); like ReadFile and WriteFile they succeed with fewer bytes when a
// time-out ends them, and fail only when the device does. A hung-up line (peer gone,
// adapter unplugged) fails them, naming the port, whatever bytes had arrived before.
//
// Every error names the port: "COM2: in use by another program".

#include "platform/serial/LineSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::serial {

struct Status {
  bool ok = true;
  std::string error;  // names the port and what failed
  std::string note;   // a setting that was adjusted (1.5 stop bits sent as 2)
  explicit operator bool() const { return ok; }
};

enum Purge : unsigned { kPurgeInput = 1, kPurgeOutput = 2 };

class Port {
 public:
  Port() = default;
  ~Port();
  Port(Port&& other) noexcept;
  Port& operator=(Port&& other) noexcept;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  // Opens name ("COM3") with the settings and all time-outs zero. A port already open is
  // closed first.
  Status open(std::string_view name, const LineSettings& settings);
  Status configure(const LineSettings& settings);
  Status setTimeouts(const Timeouts& timeouts);
  const Timeouts& timeouts() const { return timeouts_; }

  // Reads up to count bytes, appending them to received.
  Status read(std::size_t count, std::string& received);
  // Writes bytes; written tells how many went out.
  Status write(std::string_view bytes, std::size_t& written);
  // Drops what waits in the input and/or output queue (Purge flags).
  Status purge(unsigned what);
  // How many received bytes wait to be read (0 when the port is not open).
  std::size_t inputWaiting() const;
  void close();
  // Whether the line's data carrier (DCD) is present; nullopt where the line has no modem
  // lines (a pseudo-terminal) or the port is not open.
  std::optional<bool> carrier() const;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  const std::string& device() const { return device_; }

 private:
  Status failure(const std::string& what) const;
  Status failureErrno(const std::string& what) const;
  Status hungUpOr(const std::string& what, const std::string& hungUp) const;

  int fd_ = -1;
  std::string name_;
  std::string device_;
  Timeouts timeouts_;
};

}  // namespace platform::serial
