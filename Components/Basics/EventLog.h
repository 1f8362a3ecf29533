#pragma once
// Reports to the system log under one event source ("Corvex GPS Strivo" unless the program
// names another), each message "<component> -> <text>". On this platform the event log is
// syslog; a test or a host installs its own sink to read the reports.

#include <cstdint>
#include <string>

// Receives every report that passes the length rule.
class IEventLogSink {
 public:
  virtual ~IEventLogSink() = default;
  // Non-zero when the report was taken.
  virtual int Report(const std::string& source, std::uint16_t eventType, std::uint32_t eventId,
                     const std::string& message) = 0;
};

// Installs the sink for the whole process (nullptr restores syslog). The caller keeps
// ownership and removes it before it goes.
void SetEventLogSink(IEventLogSink* sink);

class CEventLog {
 public:
  explicit CEventLog(const char* componentName);
  // Reports one message at once.
  CEventLog(const char* componentName, const char* text, std::uint16_t eventType,
            std::uint32_t eventId);
  ~CEventLog() = default;
  CEventLog(const CEventLog&) = default;
  CEventLog& operator=(const CEventLog&) = default;

  // 0 when nothing was reported: component name and text longer than 500 characters
  // together, or the sink refused.
  int ReportEventA(std::uint16_t eventType, std::uint32_t eventId, const char* text);

  // The event source of every object that has not reported yet; at most 255 characters.
  static void SetApplicationName(const char* name);

 private:
  std::string component_;
  // The source this object registered under at its first report; empty before.
  std::string source_;
};
