#pragma once
// Collects the event-log reports made while it exists, in the form "<type> <message>".

#include "Components/Basics/EventLog.h"

#include <string>
#include <vector>

class RecordingEventLog : public IEventLogSink {
 public:
  RecordingEventLog() { SetEventLogSink(this); }
  ~RecordingEventLog() override { SetEventLogSink(nullptr); }
  RecordingEventLog(const RecordingEventLog&) = delete;
  RecordingEventLog& operator=(const RecordingEventLog&) = delete;

  int Report(const std::string&, std::uint16_t eventType, std::uint32_t, const std::string& message) override {
    reports.push_back(std::to_string(eventType) + " " + message);
    return 1;
  }

  std::vector<std::string> reports;
};
