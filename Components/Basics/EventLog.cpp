/*
 * Joins a component name and a text into one message and hands it to the installed sink, or to
 * syslog when there is none. The sink pointer and the application name belong to the process and
 * share one mutex. An object copies the application name at its first report and keeps it, so a
 * later SetApplicationName does not reach it.
 */
#include "Components/Basics/EventLog.h"

#include <syslog.h>

#include <mutex>

namespace {

// Counts component and text without the " -> ": 500 pass and make a message of 504 characters, 501
// are dropped.
constexpr std::size_t kMaxMessageParts = 500;
constexpr std::size_t kMaxSourceName = 255;

std::mutex& stateMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& applicationName() {
  static std::string name = "Corvex GPS Strivo";
  return name;
}
IEventLogSink*& installedSink() {
  static IEventLogSink* sink = nullptr;
  return sink;
}

int syslogPriority(std::uint16_t eventType) {
  switch (eventType) {
    case 1: return LOG_ERR;
    case 2: return LOG_WARNING;
    case 4: return LOG_INFO;
    default: return LOG_NOTICE;
  }
}

}  // namespace

void SetEventLogSink(IEventLogSink* sink) {
  std::lock_guard<std::mutex> lock(stateMutex());
  installedSink() = sink;
}

CEventLog::CEventLog(const char* componentName) : component_(componentName ? componentName : "") {}

CEventLog::CEventLog(const char* componentName, const char* text, std::uint16_t eventType,
                     std::uint32_t eventId)
    : CEventLog(componentName) {
  ReportEventA(eventType, eventId, text);
}

void CEventLog::SetApplicationName(const char* name) {
  std::string value = name ? name : "";
  if (value.size() > kMaxSourceName) value.resize(kMaxSourceName);
  std::lock_guard<std::mutex> lock(stateMutex());
  applicationName() = value;
}

int CEventLog::ReportEventA(std::uint16_t eventType, std::uint32_t eventId, const char* text) {
  const std::string body = text ? text : "";
  std::lock_guard<std::mutex> lock(stateMutex());
  // The source is registered at the first report, even one then dropped for its length.
  if (source_.empty()) source_ = applicationName();
  if (component_.size() + body.size() > kMaxMessageParts) return 0;
  const std::string message = component_ + " -> " + body;

  // The sink runs with the mutex held, so its Report must not call back into these functions.
  if (IEventLogSink* sink = installedSink())
    return sink->Report(source_, eventType, eventId, message);
  syslog(LOG_USER | syslogPriority(eventType), "%s[%u]: %s", source_.c_str(),
         static_cast<unsigned>(eventId), message.c_str());
  return 1;
}
