#pragma once
// COstraA: the driver base of the instruments that speak the ASCII command link over a
// serial line. It turns the port's SETTINGS into line settings, opens and closes the port,
// sends commands and reads replies (PortLink.h), and runs data flows on a worker: a
// receive writes the instrument's lines into the PC file, a send sends the file's lines.
// The command sets (newer, older, level series) derive from it.
//
// CArvel, the level series' base, is this link with its data lines kept out of the
// communication log (see Arvel.h).

#include "data-exchange/drivers/Ostra.h"
#include "data-exchange/drivers/PortLink.h"
#include "platform/fs/AtomicSave.h"
#include "platform/serial/LineSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drivers {

class OstraEWindows;

// The PC file of a data flow: received lines go to a replacement of the target that is
// committed only when the receive completes; a file to send is read whole, as lines.
struct TransferFile {
  std::string path;  // drive form, for messages
  std::unique_ptr<platform::fs::AtomicFile> out;
  std::vector<std::string> lines;
  // The next flow goes on filling this replacement (the parts of one job copied into one
  // file): a complete receive leaves it for that flow, uncommitted.
  bool continued = false;
  bool open() const { return out != nullptr || !path.empty(); }
};

struct SerialWorkerContext {
  LinkContext link;
  std::string finishText;
  std::string command;  // the command that started the flow, for messages
  TransferFile* file = nullptr;
  int lineCount = 0;
  int mode = 0;
  int untimed = 0;
};

enum class FlowEnd { Complete, Failed, Cancelled };

class COstraA : public COstra {
 public:
  // windows: the initiating-communication dialog (and, for the level, its card dialogs);
  // none shows nothing.
  explicit COstraA(DriverHost host, OstraEWindows* windows = nullptr);
  ~COstraA() override;

  int Open(const std::string& portName, SETTINGS& settings) override;
  int OnTransferDone(void* context, int aborted) override;
  int IsAcceptedFile(const char* path, int kindMask) override;
  int IsAcceptedFolder(const char* path, int kindMask) override;

  virtual int IdentifyInstrument();
  virtual void SetMode(int mode) { m_mode = mode; }
  virtual int GetMode() { return m_mode; }
  virtual int SendCodeList(const std::string&) { return 0; }
  virtual int SendCoordinates(const std::string&) { return 0; }
  virtual int SendFormat(const std::string&) { return 0; }
  virtual int ReceiveCodeList(const std::string&) { return 0; }
  virtual int ReceiveCoordinates(const std::string&) { return 0; }
  virtual int ReceiveMeasurements(const std::string&) { return 0; }
  virtual int CheckInstrumentType() { return 1; }
  virtual int PrepareInstrument(int wake) = 0;
  virtual int SelectFormat() = 0;
  virtual int NotifyDone();
  virtual int IsUntimed() = 0;

  // The longest a listing waits for the instrument's next reply (RunListing).
  static constexpr std::uint32_t kListingReplyBoundMs = 10000;
  // On the driver's own port; only a listing passes a cancel event (RunListing).
  LinkResult Query(const std::string& command, std::uint32_t firstWaitMs, bool untimed);
  int SendLine(const std::string& text, std::uint32_t pauseMs);
  int Abort(int count);
  int OpenPort();
  int ClosePort();
  int StartReceive();
  int StartSend();

  // Opens m_file for a data flow (drive-form paths). FALSE after a box naming the file.
  int OpenReceiveFile(const std::string& path);
  int OpenSendFile(const std::string& path);

  const std::string& reply() const { return m_reply; }
  bool portOpen() const { return m_portOpen.load() != 0; }
  FlowEnd lastFlowEnd() const { return lastFlowEnd_; }
  const platform::serial::LineSettings& lineSettings() const { return m_line; }
  const std::string& endMark() const { return m_endMark; }
  int formatSlot() const { return m_formatSlot; }

 protected:
  LinkContext OwnLink();
  // How the last flow ended, readable before OnTransferDone reaches this class.
  FlowEnd pendingFlowEnd() const { return static_cast<FlowEnd>(flowEnd_.load()); }
  // The level twin keeps its data lines out of the log.
  virtual bool LogsDataLines() const { return true; }
  // The initiating-communication dialog: shown with "Initiating Communication." and "Please
  // wait..." while the instrument is woken, one line changed for the step at hand, hidden
  // when the data flow starts or the operation ends.
  void ShowInit();
  void SetInitLine(int line, int textId);
  void HideInit();
  // Before a box the link shows, from either thread: the initiating-communication dialog goes.
  void HideInitBeforeBox();
  // A listing's exchange, run off the window's thread while the window waits with the
  // initiating-communication dialog and its Cancel (OstraEWindows::waitForListing). work
  // uses Query and the line primitives only and answers 1 listed, 0 refused, -1 the link
  // failed. A reply that does not come within kListingReplyBoundMs ends the wait with a box
  // naming port and command (empty: the query in flight); that, Cancel and a failed link end
  // with NotifyDone (0). A refused listing (0) is named in a box too. Opening the port wakes
  // and identifies the instrument the same way.
  int RunListing(const std::string& command, const std::function<int()>& work);

  std::unique_ptr<OstraEWindows> defaultWindows_;
  OstraEWindows* windows_;

  std::unique_ptr<SerialLinkPort> m_port;
  std::string m_portPath;
  std::string m_endMark;
  platform::serial::LineSettings m_line;
  SerialWorkerContext m_context;
  std::string m_reply;
  int m_direction = 0;
  std::string m_startCommand;
  std::string m_finishText;
  int m_formatSlot = 0;
  int m_blockStart = 0;
  int m_targetNumber = 0;
  std::atomic<int> m_portOpen{0};
  TreeItem m_codeListsNode = kNoItem, m_jobsNode = kNoItem, m_formatsNode = kNoItem;
  int m_mode = 0;
  TransferFile m_file;
  LinkResult lastQuery_;
  std::string queryCommand_;  // the command of the last Query

 private:
  int StartFlow(bool receive);
  void ReceiveWorker(SerialWorkerContext context);
  void SendWorker(SerialWorkerContext context);
  void EndFlow(const SerialWorkerContext& context, FlowEnd end, unsigned activateMessage);
  FlowEnd lastFlowEnd_ = FlowEnd::Complete;
  std::atomic<int> flowEnd_{0};
  platform::process::Event* listingCancel_ = nullptr;
  std::atomic<std::uint64_t> lastReplyTick_{0};
};

// Settings text to line settings; false for a baud or end-mark text the link does not know.
bool ParseSettings(const SETTINGS& settings, platform::serial::LineSettings& line, std::string& endMark);

}  // namespace drivers
