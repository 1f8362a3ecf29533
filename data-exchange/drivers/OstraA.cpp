/*
 * Opens a serial line to an instrument, exchanges command and reply lines with it, and prepares
 * the PC file that a data flow fills or reads. Open turns the settings into line settings, then
 * wakes and identifies the instrument through RunListing, which runs the exchange on a thread of
 * its own while the calling thread waits in the windows object. The two threads share the cancel
 * event, the tick of the last reply and the text of the query in flight. m_port owns the port:
 * OpenPort fills it, ClosePort empties it, and Query, SendLine and Abort report failure while it
 * is empty.
 */
#include "data-exchange/drivers/OstraA.h"

#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/process/Clock.h"
#include "platform/serial/PortName.h"
#include "platform/text/TextLines.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace drivers {

namespace {

// A file to send is a text file: it is read whole up to this size.
constexpr std::size_t kLargestSendFile = std::size_t{64} << 20;

// True on the thread that runs an exchange for the waiting window (RunListing): the driver's
// windows are the window thread's, shown and hidden around the exchange.
thread_local bool onExchangeThread = false;

}  // namespace

// On false the outputs may be partly written: with baud "9600" and an unknown end mark, line is
// already filled while endMark is untouched.
bool ParseSettings(const SETTINGS& settings, platform::serial::LineSettings& line, std::string& endMark) {
  using platform::serial::Parity;
  using platform::serial::StopBits;
  // Compared as whole texts, so "09600" or "9600 " is refused and the strtoul below sees plain
  // digits only.
  static const char* const kBauds[] = {"38400", "19200", "9600", "4800", "2400"};
  bool baudKnown = false;
  for (const char* b : kBauds)
    if (settings.baudRate == b) baudKnown = true;
  if (!baudKnown) return false;
  line.baudRate = static_cast<std::uint32_t>(std::strtoul(settings.baudRate.c_str(), nullptr, 10));
  line.dataBits = std::atoi(settings.dataBits.c_str());
  const double stop = std::strtod(settings.stopBits.c_str(), nullptr);
  // A stop-bit text that matches none of the three leaves line.stopBits as the caller passed it,
  // and a parity outside 1 to 3 does the same for line.parity; neither makes the parse fail.
  if (stop == 1.0) line.stopBits = StopBits::One;
  else if (stop == 1.5) line.stopBits = StopBits::OnePointFive;
  else if (stop == 2.0) line.stopBits = StopBits::Two;
  if (settings.parity == 1) line.parity = Parity::None;
  else if (settings.parity == 2) line.parity = Parity::Even;
  else if (settings.parity == 3) line.parity = Parity::Odd;
  if (settings.endMark == "CRLF") endMark = "\r\n";
  else if (settings.endMark == "CR") endMark = "\r";
  else return false;
  return true;
}

// windows_ may point into defaultWindows_, which works because defaultWindows_ is declared first
// in the class and so is built first. Windows passed in are not owned and must outlive the driver.
COstraA::COstraA(DriverHost host, OstraEWindows* windows)
    : COstra(host),
      defaultWindows_(windows != nullptr ? nullptr : std::make_unique<OstraEWindows>()),
      windows_(windows != nullptr ? windows : defaultWindows_.get()) {}

// PrepareInstrument may call this from inside RunListing's work. On that thread it does nothing,
// as the waiting thread has already shown the dialog.
void COstraA::ShowInit() {
  if (!onExchangeThread) windows_->showInit(327, 329);
}

void COstraA::SetInitLine(int line, int textId) {
  if (!onExchangeThread) windows_->setInitLine(line, textId);
}

void COstraA::HideInit() {
  if (onExchangeThread) return;
  windows_->hideInit();
  if (host_.progress) host_.progress->hideInitDialog();
}

void COstraA::HideInitBeforeBox() {
  windows_->onWindowThread([this] {
    windows_->hideInit();
    if (host_.progress) host_.progress->hideInitDialog();
  });
}

// The flow workers capture this and use m_port and m_file, so the thread must have ended before
// the members are destroyed.
COstraA::~COstraA() {
  CancelTransfer();
  JoinWorker();
}

// On 1 the port stays open and the dialog stays up for the caller's next step; on 0 after
// identification both are gone.
int COstraA::Open(const std::string& portName, SETTINGS& settings) {
  m_portPath = portName;
  m_portName = portName;
  m_portNumber = static_cast<int>(platform::serial::comNumber(portName));
  if (!ParseSettings(settings, m_line, m_endMark)) return 0;
  if (!COstra::Open(portName, settings)) return 0;
  // Waking and identifying wait seconds on the instrument: off the window's thread, bounded,
  // with Cancel. A query left unanswered is named; other failures said what they were. The
  // initiating-communication dialog stays up for what follows the opening.
  ShowInit();
  std::string unanswered;
  // The work answers 1 or -1 and not 0, so RunListing's box for an unreadable reply, which would
  // name the empty command, does not appear here.
  const int identified = RunListing(std::string(), [this, &unanswered] {
    if (PrepareInstrument(1) && IdentifyInstrument()) return 1;
    // Asked inside the work because RunListing clears listingCancel_ before it returns. The event
    // is also set when the reply bound runs out; RunListing shows that box itself, so unanswered
    // stays empty and there is no second one.
    const bool cancelled = listingCancel_ != nullptr && listingCancel_->isSet();
    if (lastQuery_.end == LinkEnd::Silence && !cancelled) unanswered = queryCommand_;
    return -1;
  });
  if (identified == 1) return 1;
  if (!unanswered.empty())
    ShowErrorWithDetail(305, 304, 312, m_portPath + ": " + unanswered + ": no reply from the instrument");
  HideInit();
  ClosePort();
  return 0;
}

// The port is opened through a local pointer and moved into m_port only on success, so a failed
// open leaves the members as they were.
int COstraA::OpenPort() {
  auto port = std::make_unique<SerialLinkPort>();
  const platform::serial::Status status = port->open(m_portPath, m_line);
  if (!status) {
    // The message depends on the wording of the error: a text containing "setting" picks 307,
    // anything else 306.
    ShowErrorWithDetail(305, status.error.find("setting") != std::string::npos ? 307 : 306, 0, status.error);
    return 0;
  }
  m_port = std::move(port);
  m_portOpen = 1;
  return 1;
}

int COstraA::ClosePort() {
  if (m_port) m_port->close();
  m_port.reset();
  m_portOpen = 0;
  return 1;
}

// The context holds a bare pointer to the port and is good only until the next ClosePort. Outside
// a listing its cancel is null.
LinkContext COstraA::OwnLink() {
  LinkContext link;
  link.port = m_port.get();
  link.endMark = m_endMark;
  link.logDataLines = LogsDataLines();
  link.cancel = listingCancel_;
  link.beforeBox = [this] { HideInitBeforeBox(); };
  return link;
}

LinkResult COstraA::Query(const std::string& command, std::uint32_t firstWaitMs, bool untimed) {
  if (!m_port) {
    LinkResult r;
    r.end = LinkEnd::ReadFailed;
    return r;
  }
  // Stored before the exchange, so that a query still waiting when the bound runs out can be
  // named.
  queryCommand_ = command;
  LinkResult r = PortQuery(OwnLink(), command, firstWaitMs, untimed);
  // Also taken from a failed exchange, so callers test ok() before they read m_reply.
  m_reply = r.line;
  lastQuery_ = r;
  lastReplyTick_ = platform::process::clock().tickMs();
  return r;
}

int COstraA::RunListing(const std::string& command, const std::function<int()>& work) {
  if (m_closing) {
    // While the driver closes, its window may be going and nothing may wait on it (a box the
    // link shows is asked of the window's thread): the listing runs here, untimed reads
    // ending after their silences.
    m_listing = true;
    const int closingResult = work();
    m_listing = false;
    return closingResult < 0 ? NotifyDone() : closingResult;
  }
  // The thread below uses these locals by reference, so it has to be joined on the way out before
  // they go.
  platform::process::Event cancel(true);
  std::atomic<bool> finished{false};
  int result = -1;
  bool overdue = false;
  listingCancel_ = &cancel;
  m_listing = true;
  // Only the call that showed the dialog hides it again, so it stays up across the several
  // listings of one tree.
  const bool showInit = !windows_->initVisible();
  if (showInit) ShowInit();
  lastReplyTick_ = platform::process::clock().tickMs();
  std::thread listing([&] {
    onExchangeThread = true;
    result = work();
    finished = true;
  });
  const std::function<bool()> done = [&] {
    if (finished) return true;
    // The last reply's tick is read before the clock: a reply the exchange stores in between
    // is then no newer than now, never a negative wait that wraps round and looks overdue.
    const std::uint64_t lastReply = lastReplyTick_;
    // With the last reply at tick 50000, tick 60000 still waits and 60001 is overdue. After a
    // cancel, overdue stays false, and the answer is still false until the work has finished.
    if (!cancel.isSet() && platform::process::clock().tickMs() - lastReply > kListingReplyBoundMs) {
      overdue = true;
      cancel.set();
    }
    return false;
  };
  windows_->waitForListing(done, cancel);
  listing.join();
  listingCancel_ = nullptr;
  m_listing = false;
  if (showInit) HideInit();
  // Tested before the result: a listing that ended with 1 just as the bound ran out is dropped all
  // the same.
  if (overdue) {
    ShowErrorWithDetail(305, 304, 312,
                        m_portPath + ": " + (command.empty() ? queryCommand_ : command) +
                            ": no complete reply within " +
                            std::to_string(kListingReplyBoundMs / 1000) + " s");
    return NotifyDone();
  }
  if (cancel.isSet() || result < 0) return NotifyDone();
  if (result == 0) ShowErrorWithDetail(312, 305, 312, m_portPath + ": " + command + ": the reply could not be read");
  return result;
}

int COstraA::SendLine(const std::string& text, std::uint32_t pauseMs) {
  return m_port && PortSendLine(OwnLink(), text, pauseMs) ? 1 : 0;
}

int COstraA::Abort(int count) { return m_port ? PortAbort(OwnLink(), count) : 0; }

// A failed query ends through NotifyDone, which closes the port; a refused type or a reply with no
// text after its slash returns 0 with the port still open, and Open closes it.
int COstraA::IdentifyInstrument() {
  if (!Query("CONF/182", 10000, false).ok()) return NotifyDone();
  if (!CheckInstrumentType()) return 0;
  if (!Query("CONF/136", 100, true).ok()) return NotifyDone();
  const std::size_t slash = m_reply.find('/');
  if (slash == std::string::npos || slash + 1 >= m_reply.size()) return 0;
  // For a reply "x/3" the slash is at 1 and the slot becomes 3; text that is no number gives 0.
  m_formatSlot = std::atoi(m_reply.c_str() + slash + 1);
  return 1;
}

int COstraA::NotifyDone() {
  ClosePort();
  HideInit();
  if (host_.progress && !onExchangeThread) host_.progress->close();
  // The exchange takes the drive number and leaves -1, so a second NotifyDone, such as
  // RunListing's after one made within the work, posts nothing more.
  const int drive = m_driveIndex.exchange(-1);
  if (drive != -1) Post(WM_DRIVE_DONE, drive, 0, MessageTarget::MainFrame);
  if (m_events) m_events->done.set();
  return 0;
}

// m_file is replaced only once the target is open. The new record drops an uncommitted earlier
// replacement and has continued false again.
int COstraA::OpenReceiveFile(const std::string& path) {
  const fileutil::PcFile target = fileutil::PcFileToWrite(path);
  auto out = target ? std::make_unique<platform::fs::AtomicFile>(target.native, platform::fs::intoFolder(platform::fs::readsNothing())) : nullptr;
  if (!out || !out->isOpen()) {
    ShowPcFileError(out ? FileErrorInDriveForm(path, out->error()) : target.refusal);
    return 0;
  }
  m_file = TransferFile{};
  m_file.path = path;
  m_file.out = std::move(out);
  return 1;
}

// Leaves out empty, which is why StartFlow asks for m_file.out only when receiving.
int COstraA::OpenSendFile(const std::string& path) {
  const fileutil::PcFile source = fileutil::ExistingPcFile(path);
  std::string bytes;
  const platform::fs::Result read = !source ? platform::fs::Result::failure(source.refusal)
                                            : platform::fs::readFile(source.native, bytes, kLargestSendFile);
  if (!read) {
    ShowErrorWithDetail(312, 315, 312, FileErrorInDriveForm(path, read.error));
    return 0;
  }
  m_file = TransferFile{};
  m_file.path = path;
  m_file.lines = platform::text::splitLines(bytes, platform::text::LineReaderOptions{true});
  return 1;
}

}  // namespace drivers
