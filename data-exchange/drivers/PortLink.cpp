/*
 * Drives a link machine against a port: the machine hands out batches of steps, run() carries them
 * out in order and feeds back the outcome of one byte read, until the machine finishes or a batch
 * asks for no read. Queries and received lines go through that loop, while sending a line and
 * aborting write to the port directly. The cancel event ends a pause in progress and is otherwise
 * looked at after each read.
 */
#include "data-exchange/drivers/PortLink.h"

#include "data-exchange/drivers/CommLog.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "platform/process/Clock.h"

namespace drivers {

namespace {

// Without a cancel event nothing could end an untimed read on a silent line: such a read
// gives up after this many read time-outs (about half a minute).
constexpr int kUntimedSilencesWithoutCancel = 8;

int silenceLimit(const LinkContext& link) { return link.cancel == nullptr ? kUntimedSilencesWithoutCancel : 0; }

bool cancelSet(const LinkContext& link) { return link.cancel != nullptr && link.cancel->isSet(); }

// Sleeps ms on the process clock; true when the cancel event ended the pause.
bool pause(const LinkContext& link, std::uint32_t ms) {
  if (link.cancel == nullptr) {
    platform::process::clock().sleepMs(ms);
    return false;
  }
  return link.cancel->wait(ms);
}

LinkResult run(const LinkContext& link, LinkMachine& machine, bool logLines) {
  std::vector<LinkStep> steps = machine.start();
  while (true) {
    bool readNext = false;
    for (const LinkStep& step : steps) {
      switch (step.kind) {
        case LinkStep::Kind::Write: {
          int error = 0;
          link.port->write(step.bytes, error);
          break;
        }
        case LinkStep::Kind::Log:
          // A "TR" line is written even when logLines is false, so a context that leaves out data
          // lines still gets those entries.
          if (logLines || step.tag == "TR") commLog().WriteLog(step.tag.c_str(), step.bytes.c_str());
          break;
        case LinkStep::Kind::Sleep:
          if (pause(link, step.ms)) {
            // The machine is told first, so that the result is taken after the cancel; the steps
            // it returns and the rest of this batch are dropped.
            machine.cancel();
            return machine.result();
          }
          break;
        case LinkStep::Kind::Abort:
          PortAbort(link, step.count);
          break;
        case LinkStep::Kind::Show:
          if (link.beforeBox) link.beforeBox();
          ShowErrorWithDetail(step.titleId, step.textId, step.captionId, step.detail);
          break;
        case LinkStep::Kind::Read:
          // Only sets a flag: steps after it in the batch still run before the port is read.
          readNext = true;
          break;
        case LinkStep::Kind::Finish:
          return machine.result();
      }
    }
    if (!readNext) return machine.result();
    char byte = 0;
    const ReadOutcome outcome = link.port->readByte(byte);
    steps = machine.feed(outcome, byte);
    // A machine that has finished keeps its last steps even if the event is set by now; an
    // unfinished one has them replaced by its cancel steps.
    if (!machine.finished() && cancelSet(link)) steps = machine.cancel();
  }
}

}  // namespace

LinkResult PortQuery(const LinkContext& link, const std::string& command, std::uint32_t firstWaitMs, bool untimed) {
  QueryMachine machine(QuerySetup{link.port->name(), link.endMark, command, firstWaitMs, untimed, silenceLimit(link)});
  return run(link, machine, true);
}

bool PortSendLine(const LinkContext& link, const std::string& text, std::uint32_t pauseMs) {
  int error = 0;
  const std::string wire = text + link.endMark;
  if (!link.port->write(wire, error)) {
    if (link.logDataLines) commLog().WriteLog(("TS Error:" + std::to_string(error)).c_str(), wire.c_str());
    return false;
  }
  if (link.logDataLines) commLog().WriteLog("TS", wire.c_str());
  // The line is already written, so a pause cut short by the cancel event still returns true.
  if (pauseMs > 0) pause(link, pauseMs);
  return true;
}

LinkResult PortReceiveLine(const LinkContext& link, const std::string& acknowledgement, bool untimed) {
  LineMachine machine(LineSetup{link.port->name(), link.endMark, acknowledgement, untimed, 5000, silenceLimit(link)});
  return run(link, machine, link.logDataLines);
}

bool PortAbort(const LinkContext& link, int count) {
  int error = 0;
  for (int i = 0; i < count; ++i) {
    link.port->write("c" + link.endMark, error);
    // Sleeps on the clock and not through pause(), so the cancel event does not shorten it: a
    // count of 3 takes about 300 ms.
    platform::process::clock().sleepMs(100);
  }
  link.port->purge();
  return true;
}

}  // namespace drivers
