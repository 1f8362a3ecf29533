// COstraA's data flows: starting a worker, the receive and send workers, and the end of a
// flow on the host thread.

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/AsciiTransferHelpers.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraA.h"
#include "platform/fs/RemoveFile.h"


#include <cstdio>

namespace drivers {

namespace {

// rfind with position 0 compares at the start only and does not scan the line.
bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

// Needs a port in the context; StartFlow has checked m_port before a worker can get here.
std::string where(const SerialWorkerContext& c) {
  return c.link.port->name() + ", \"" + c.command + "\"";
}

// A failed end the link itself said nothing about gets one box naming port and command.
void reportFailure(const SerialWorkerContext& c, const LinkResult& r, const std::string& why) {
  // Untimed flows get the box for every kind of end. In a timed flow an echo, an overflow and the
  // four error codes listed below return without one; silence and a failed read go to the default
  // case and are reported.
  switch (r.end) {
    case LinkEnd::Echo:
    case LinkEnd::Overflow:
      if (!c.untimed) return;  // the link showed it
      break;
    case LinkEnd::ErrorReply:
      if (!c.untimed && r.errorCode != "@E1" && (r.errorCode == "@E174" || r.errorCode == "@E100" ||
                                                 r.errorCode == "@E127" || r.errorCode == "@E112"))
        return;
      break;
    default:
      break;
  }
  ShowErrorWithDetail(235, 236, 312, where(c) + ": " + why);
}

}  // namespace

int COstraA::StartReceive() { return StartFlow(true); }
int COstraA::StartSend() { return StartFlow(false); }

// Answers 1 once the worker is started, not when the data are through; the result comes later
// through OnTransferDone. A missing port, event set or receive file returns 0 without a box.
int COstraA::StartFlow(bool receive) {
  m_direction = receive ? 0 : 1;
  if (!m_port || (receive && !m_file.out) || !m_events) return 0;
  if (!SelectFormat()) {
    // An error the link does not know it leaves to the caller: say which port refused what.
    const std::string& code = lastQuery_.errorCode;
    // SelectFormat may have closed the port through NotifyDone by now, so the text uses m_portPath
    // instead of asking the port for its name.
    if (lastQuery_.end == LinkEnd::ErrorReply && code != "@E174" && code != "@E100" && code != "@E127" &&
        code != "@E112")
      ShowErrorWithDetail(233, 234, 312, m_portPath + ", \"" + m_startCommand + "\": the instrument answered " +
                                             lastQuery_.line);
    // No worker ran, so its end is set and handled here. flowEnd_ comes first because
    // OnTransferDone copies it into lastFlowEnd_.
    flowEnd_ = static_cast<int>(FlowEnd::Failed);
    SetWorkerEnd(nullptr, false);
    HandleWorkerEnd();
    return 0;
  }
  if (host_.progress) {
    // The instrument's side is engine text, the PC's side a path that stays as it is.
    const std::string source = receive ? ascii::ShownText(m_sourceText) : m_sourceText;
    const std::string target = receive ? m_targetText : ascii::ShownText(m_targetText);
    host_.progress->show(textUtf8(receive ? 330 : 331), textUtf8(m_kindTextId), source, target,
                         receive ? m_blockStart : 0);
    host_.progress->update(m_blockStart);
  }
  m_context = SerialWorkerContext{};
  m_context.link = OwnLink();
  // OwnLink put in the listing's event, which is null outside a listing, while both workers
  // dereference cancel on each turn.
  m_context.link.cancel = &m_events->cancel;
  m_context.finishText = m_finishText;
  m_context.command = m_startCommand;
  m_context.file = &m_file;
  m_context.lineCount = m_blockStart;
  m_context.mode = GetMode();
  m_context.untimed = IsUntimed();
  // The worker counts lines in its own copy, but file in that copy still points at m_file, so
  // m_file must not be opened anew while a flow runs.
  SerialWorkerContext context = m_context;
  if (receive)
    StartWorker([this, context] { ReceiveWorker(context); }, &m_context);
  else
    StartWorker([this, context] { SendWorker(context); }, &m_context);
  return 1;
}

// Runs on the worker thread and takes one line a turn. end starts as Failed, so each way out of
// the loop that sets nothing else counts as a failure; only an end-of-data character makes it
// Complete.
void COstraA::ReceiveWorker(SerialWorkerContext c) {
  FlowEnd end = FlowEnd::Failed;
  LinkResult r;
  std::string why;
  bool stored = true;
  bool timedOut = false;
  while (true) {
    if (c.link.cancel->isSet()) {
      end = FlowEnd::Cancelled;
      break;
    }
    r = PortReceiveLine(c.link, "?", c.untimed != 0);
    const bool failed = !r.ok();
    if (r.cancelled()) {
      end = FlowEnd::Cancelled;
      break;
    }
    const std::string& line = r.line;
    // A good line that starts with this character is passed over, neither counted nor written. A
    // failed one falls through to the failure cases below.
    if (startsWith(line, "\x16")) {
      if (!failed) continue;
    }
    // A prefix test, so "@E1" also catches "@E100" or "@E174". It comes before the data case,
    // which would otherwise write such a line into the file.
    if (startsWith(line, "@W1") || startsWith(line, "@E1")) {
      // The instrument stopped the flow: the data are not complete.
      why = "the instrument answered " + line;
      // Steers reportFailure to its default case. With an ErrorReply end and a code such as
      // "@E100", a timed flow would stop without a box.
      r.end = LinkEnd::Silence;
      break;
    }
    if (!failed && !startsWith(line, "\x1A")) {
      // The number is posted before it is raised: with a block start of 1 the first line posts 1
      // and leaves 2.
      Post(WM_TRANSFER_RECEIVED, c.lineCount, 0, MessageTarget::Progress);
      ++c.lineCount;
      // Lines end in CR LF in the PC file whatever end mark the serial line uses.
      if (!c.file->out->write(line + "\r\n")) {
        PortAbort(c.link, 1);
        ShowPcFileError(FileErrorInDriveForm(c.file->path, c.file->out->error()));
        // The file error has had its box; stored false keeps reportFailure from adding another.
        stored = false;
        break;
      }
      continue;
    }
    if (!failed) {
      end = FlowEnd::Complete;
      break;
    }
    // The end character can also arrive stuck to the last data line, with no end mark after it, so
    // the read ends in silence. "abc" followed by it is written as "abc" and the receive is
    // complete; this line is not posted to the progress window.
    if (!line.empty() && line.back() == '\x1A' && r.end == LinkEnd::Silence) {
      if (!c.file->out->write(line.substr(0, line.size() - 1) + "\r\n")) {
        ShowPcFileError(FileErrorInDriveForm(c.file->path, c.file->out->error()));
        stored = false;
        break;
      }
      end = FlowEnd::Complete;
      break;
    }
    if (r.end == LinkEnd::Overflow) {
      why = "data line without end mark";
      break;
    }
    if (r.end == LinkEnd::ReadFailed) {
      why = "the port failed";
      break;
    }
    why = "no data line came (time-out)";
    timedOut = true;
    // Wake the instrument again; a cancel ends these too. The main window's one box about
    // the time-out names port and command.
    PortQuery(c.link, "b", 100, false);
    if (host_.messages != nullptr)
      host_.messages->post(DriverMessage{WM_TRANSFER_TIMEOUT, 0, 0, MessageTarget::MainFrame, m_portName,
                                         ItemTexts{where(c), std::string(), 0}});
    PortQuery(c.link, "a", 3000, false);
    PortQuery(c.link, "SET/177/0", 0, false);
    break;
  }
  // A cancel that came with the last line still keeps the old file: the user was told the
  // receive stops.
  if (end == FlowEnd::Complete && c.link.cancel->isSet()) end = FlowEnd::Cancelled;
  if (end == FlowEnd::Complete && !c.file->continued) {
    // Until this commit the target keeps its old content, so a cancelled or broken receive does
    // not change it.
    const platform::fs::Result committed = c.file->out->commit();
    if (!committed) {
      ShowPcFileError(FileErrorInDriveForm(c.file->path, committed.error));
      end = FlowEnd::Failed;
      stored = false;
    }
  }
  if (end == FlowEnd::Failed && stored && !why.empty() && !timedOut) reportFailure(c, r, why);
  // In a receive finishText is a command for the instrument, sent only after the file is dealt
  // with; its reply does not change the result.
  if (end == FlowEnd::Complete && !c.finishText.empty()) PortQuery(c.link, c.finishText, 100, c.untimed != 0);
  EndFlow(c, end, WM_TRANSFER_ACTIVATE);
}

// Sends one line and waits for its reply before the next, so the progress number rises only for
// accepted lines. end starts as Complete: a file without lines goes straight to the end-of-data
// character.
void COstraA::SendWorker(SerialWorkerContext c) {
  FlowEnd end = FlowEnd::Complete;
  LinkResult r;
  std::string why;
  for (const std::string& line : c.file->lines) {
    if (c.link.cancel->isSet()) {
      end = FlowEnd::Cancelled;
      break;
    }
    r = PortQuery(c.link, line, 0, c.untimed != 0);
    if (!r.ok()) {
      end = r.cancelled() ? FlowEnd::Cancelled : FlowEnd::Failed;
      why = r.end == LinkEnd::Silence ? "no reply to a data line (time-out)" : "the instrument refused a data line: " + r.line;
      break;
    }
    Post(WM_TRANSFER_SENT, c.lineCount, 0, MessageTarget::Progress);
    ++c.lineCount;
  }
  if (end == FlowEnd::Complete) {
    r = PortQuery(c.link, "\x1A", c.mode != 0 ? 15000 : 0, c.untimed != 0);
    // Only an error reply or a failed read spoils a send whose lines were all accepted; silence
    // after the end character still counts as complete.
    if (r.cancelled()) end = FlowEnd::Cancelled;
    else if (r.end == LinkEnd::ErrorReply || r.end == LinkEnd::ReadFailed) {
      end = FlowEnd::Failed;
      why = "the instrument refused the end of data: " + r.line;
    }
  }
  if (end == FlowEnd::Failed) reportFailure(c, r, why);
  // In a send finishText is the path of a PC file to delete, unlike in a receive. A failed or
  // cancelled send leaves that file in place.
  if (end == FlowEnd::Complete && !c.finishText.empty()) {
    const std::string native = fileutil::ExistingPcFile(c.finishText).native;
    if (!native.empty()) platform::fs::removeFile(native);
  }
  EndFlow(c, end, WM_SEND_ACTIVATE);
}

// Still on the worker thread. The result is stored before done is set, so that whoever waits on
// the event finds it ready.
void COstraA::EndFlow(const SerialWorkerContext& c, FlowEnd end, unsigned activateMessage) {
  flowEnd_ = static_cast<int>(end);
  SetWorkerEnd(&m_context, end != FlowEnd::Complete);
  m_events->done.set();
  Post(activateMessage, 0, 0, MessageTarget::MainFrame);
}

int COstraA::OnTransferDone(void* context, int aborted) {
  lastFlowEnd_ = static_cast<FlowEnd>(flowEnd_.load());
  HideInit();
  if (host_.progress && !aborted) host_.progress->close();
  const int drive = m_driveIndex.exchange(-1);
  if (drive != -1) Post(WM_DRIVE_DONE, drive, 0, MessageTarget::MainFrame);
  // RefreshTree lists over the port that is still open and leaves it so, hence ClosePort comes
  // after it. An aborted flow sends the instrument an abort instead.
  if (m_portOpen) {
    if (!aborted) {
      RefreshTree(1, 1);
    } else if (context != nullptr && m_port) {
      PortAbort(OwnLink(), 1);
    }
    ClosePort();
  }
  // Dropping out gives up a replacement that was not committed. It survives only when the flow was
  // not aborted and the next one goes on filling it.
  if (aborted || !m_file.continued) m_file.out.reset();
  COstra::OnTransferDone(context, aborted);
  return 1;
}

namespace {

// Looks at the last path component only; one shorter than the label cannot match.
bool componentStartsWith(const char* path, int id) {
  std::string p(path);
  const std::size_t slash = fileutil::PathFindLastSeparator(p);
  const std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
  const std::string label = text(id);
  return last.compare(0, label.size(), label) == 0;
}

}  // namespace

// The first label that matches decides: if its kind is not in the mask the answer is 0.
int COstraA::IsAcceptedFile(const char* path, int kindMask) {
  if (path == nullptr) return 0;
  if (componentStartsWith(path, 338)) return (kindMask & kKindCodeLists) != 0;
  if (componentStartsWith(path, 368)) return (kindMask & kKindFixpoints) != 0;
  if (componentStartsWith(path, 363)) return (kindMask & kKindMeasurements) != 0;
  return 0;
}

int COstraA::IsAcceptedFolder(const char* path, int kindMask) {
  if (path == nullptr) return 0;
  // A job's node, whose text starts with label 342, counts as a place for fixpoints.
  if (componentStartsWith(path, 342) || componentStartsWith(path, 368)) return (kindMask & kKindFixpoints) != 0;
  return IsAcceptedFile(path, kindMask);
}

}  // namespace drivers
