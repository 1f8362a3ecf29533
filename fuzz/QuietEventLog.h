#pragma once
// An event-log sink that takes every report and keeps none, so that a fuzz target whose
// reader reports damaged files does not fill the machine's system log.

#include "Components/Basics/EventLog.h"

namespace fuzz {

class QuietEventLog : public IEventLogSink {
 public:
  QuietEventLog() { SetEventLogSink(this); }
  ~QuietEventLog() override { SetEventLogSink(nullptr); }
  QuietEventLog(const QuietEventLog&) = delete;
  QuietEventLog& operator=(const QuietEventLog&) = delete;

  int Report(const std::string&, std::uint16_t, std::uint32_t, const std::string&) override { return 1; }
};

}  // namespace fuzz
