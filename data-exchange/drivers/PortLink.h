#pragma once
// The port-level functions of the ASCII command link: each runs its machine
// (LinkMachine.h) on a LinkPort, with pauses on the process clock, boxes through
// platform/prompt and lines to the communication log. Every wait, pause and untimed read
// ends when the given cancel event is set.

#include "data-exchange/drivers/LinkMachine.h"
#include "data-exchange/drivers/LinkPort.h"
#include "platform/process/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace drivers {

struct LinkContext {
  LinkPort* port = nullptr;
  std::string endMark;
  platform::process::Event* cancel = nullptr;  // manual-reset; none: nothing cancels
  bool logDataLines = true;  // the level series' twin logs no "TS"/"RR" of data lines
  // Runs before a box the link shows (an echo, a port that failed, a reply without end): the
  // driver takes its initiating-communication dialog away, so the box stands alone.
  std::function<void()> beforeBox;
};

LinkResult PortQuery(const LinkContext& link, const std::string& command, std::uint32_t firstWaitMs, bool untimed);
bool PortSendLine(const LinkContext& link, const std::string& text, std::uint32_t pauseMs);
LinkResult PortReceiveLine(const LinkContext& link, const std::string& acknowledgement, bool untimed);
bool PortAbort(const LinkContext& link, int count);

}  // namespace drivers
