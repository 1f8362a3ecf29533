/*
 * Drives the terminal view through its real window: ports are opened in the settings dialog,
 * records arrive from a simulated instrument or from the far end of a pseudo-terminal, and results
 * are read from the controls, saved files and scripted prompts. A test that needs a port registers
 * its device as COM1, because openPort() accepts the dialog's defaults and COM1 is the first
 * entry. The port has to be open before a direction can be chosen or a file sent. Each test builds
 * its own frame and temporary registry through the fixture, so ports and settings don't leak
 * between tests.
 */
#include "road-alignment/app/CommSettingsDlg.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoView.h"
#include "road-alignment/app/tests/HalvoTestHost.h"
#include "road-alignment/engine/HalvoTexts.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "tools/testsupport/SpecialFiles.h"
#include "platform/fs/DiskFile.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/Printing.h"

#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QApplication>
#include <chrono>
#include <filesystem>

namespace halvo {
namespace {

using simulator::testing::SimulatedInstrument;
using nlohmann::json;
using testing::answerFileDialog;
using testing::click;
using testing::waitFor;

// Gives the combo box's entries in the order shown, so comparisons check order as well as content.
// The cast is unchecked: combo must be a QComboBox.
QStringList entries(QWidget* combo) {
  QStringList texts;
  auto* box = static_cast<QComboBox*>(combo);
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

// Reaches the terminal through the frame and works its controls by their ids, as the window's own
// code does.
class TerminalTest : public testing::HalvoWindowTest {
 protected:
  // Asks the frame afresh each time instead of keeping a pointer, since tests switch views and a
  // kept pointer could outlive its view.
  CHalvoView* view() const { return frame_->terminalView(); }
  // Opens the port through the settings dialog with its defaults.
  void openPort() {
    // The click starts the modal dialog and doesn't return until the dialog closes, so the
    // accepting callback has to be handed over beforehand. The result only says that the dialog
    // was met; callers check link().isOpen() themselves.
    EXPECT_TRUE(testsupport::whileModal<CCommSettingsDlg>([](CCommSettingsDlg& dialog) { dialog.accept(); },
                                                          [&] { click(view()->GetDlgItem(IDC_OPEN_CLOSE)); }));
  }
  // The cast is unchecked, so id must name a radio button of the view.
  QRadioButton* radio(int id) const { return static_cast<QRadioButton*>(view()->GetDlgItem(id)); }
};

TEST_F(TerminalTest, SettingsListTheRegisteredPortsOrEightDefaults) {
  {
    // Nothing has been written to the temporary registry yet, so this dialog falls back on COM1 to
    // COM8.
    CCommSettingsDlg dialog;
    EXPECT_TRUE(testsupport::whileModal<CCommSettingsDlg>(
        [](CCommSettingsDlg& d) {
          EXPECT_EQ(entries(d.GetDlgItem(IDC_PORT)),
                    (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
          EXPECT_EQ(d.GetDlgItemText(IDC_BAUD), "19200");
          EXPECT_EQ(d.GetDlgItemText(IDC_DATA_BITS), "8");
          EXPECT_EQ(entries(d.GetDlgItem(IDC_PARITY)), QStringList{"None"});
          // Changing the data bits refills the parity list at once: 8 offers just None, 7 just
          // Even.
          static_cast<QComboBox*>(d.GetDlgItem(IDC_DATA_BITS))->setCurrentText("7");
          EXPECT_EQ(entries(d.GetDlgItem(IDC_PARITY)), QStringList{"Even"});
          d.accept();
        },
        [&] { dialog.DoModal(); }));
    // Read after DoModal() has returned; the values are those standing when the dialog was
    // accepted, with COM1 and 19200 left untouched.
    EXPECT_EQ(dialog.settings().portName, "COM1");
    EXPECT_EQ(dialog.settings().baudRate, 19200u);
    EXPECT_EQ(dialog.settings().dataBits, 7);
    // Parity is kept as a number; 2 goes with the Even entry that 7 data bits left as the sole
    // choice.
    EXPECT_EQ(dialog.settings().parity, 2);
  }
  using namespace platform::registry;
  // The device path is the value's name and the COM name its data; the dialog lists the data. Once
  // ports are registered the eight defaults are gone.
  writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, "/dev/ttyUSB3", "COM12");
  writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, "/dev/ttyS0", "COM3");
  CCommSettingsDlg dialog;
  EXPECT_TRUE(testsupport::whileModal<CCommSettingsDlg>(
      [](CCommSettingsDlg& d) {
        // COM12 stands ahead of COM3, so a change to numeric sorting would fail here.
        EXPECT_EQ(entries(d.GetDlgItem(IDC_PORT)), (QStringList{"COM12", "COM3"}));
        d.reject();
      },
      [&] { dialog.DoModal(); }));
}

TEST_F(TerminalTest, ADirectionNeedsAnOpenPort) {
  ASSERT_NE(view(), nullptr);
  EXPECT_FALSE(radio(IDC_RECEIVE)->isEnabled());
  // The handlers are called directly because the radio buttons are disabled, and a click on a
  // disabled button does nothing.
  view()->OnReceiveDirection();
  view()->OnSendDirection();
  // One message for each refused direction; neither button may end up checked.
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{kTextPortNotOpen, kTextPortNotOpen}));
  EXPECT_FALSE(radio(IDC_RECEIVE)->isChecked());
  EXPECT_FALSE(radio(IDC_SEND)->isChecked());
}

TEST_F(TerminalTest, ReceivedRecordsAreSavedAsTheyArrivedAndASwitchClosesThePort) {
  // The simulator takes the name COM1 so that the dialog's default entry leads to it. Its records
  // are sent when nextSession() is called, not when the port opens.
  SimulatedInstrument instrument(
      {{"personality", "road-alignment"},
       {"sessions", json::array({json{{"download", {{"mark", "$"}, {"records", {"1000,0,99999999.999,3000,5000", "1100,1,500,3050,5080"}}}}}})}},
      "COM1");
  ASSERT_TRUE(instrument.started());
  EXPECT_FALSE(frame_->QueryCommand(platform::ui::ID_FILE_SAVE).enabled) << "nothing to save while closed";
  openPort();
  ASSERT_TRUE(frame_->link().isOpen());
  EXPECT_TRUE(radio(IDC_RECEIVE)->isChecked());
  auto* kind = static_cast<QComboBox*>(view()->GetDlgItem(IDC_KIND));
  ASSERT_EQ(kind->count(), 4);
  // Chosen before the download starts; the third kind is the one whose name, 平面定线, is looked for
  // in the printout below.
  kind->setCurrentIndex(2);
  view()->OnKindChange();
  instrument.nextSession();
  // Records come in through the event loop, so the test has to keep it running; a plain sleep
  // would leave the list empty.
  ASSERT_TRUE(waitFor([&] { return view()->receivedRecords().size() >= 2; }));
  const std::vector<std::string> records = view()->receivedRecords();
  EXPECT_EQ(records[0], "1000,0,99999999.999,3000,5000");
  // With this download the line end comes at the head of the following record, not at the tail of
  // the one before. The stored text keeps it, so joining the records gives back the bytes as they
  // arrived.
  EXPECT_EQ(records[1], "\r\n1100,1,500,3050,5080");
  // Each record reads on a line of its own, without the line end it arrived with.
  auto* shown = static_cast<QListWidget*>(view()->GetDlgItem(IDC_RECEIVED));
  ASSERT_EQ(shown->count(), 2);
  EXPECT_EQ(shown->item(1)->text(), QStringLiteral("1100,1,500,3050,5080"));
  // A line end left in the item's text would make the second row taller than the first.
  EXPECT_EQ(shown->visualItemRect(shown->item(1)).height(), shown->visualItemRect(shown->item(0)).height());

  const std::string path = dir_.file("接收/平面定线.hln");
  std::filesystem::create_directories(dir_.file("接收"));
  EXPECT_TRUE(answerFileDialog(path, [&] { click(view()->GetDlgItem(IDC_SAVE_RECEIVED)); }));
  // Plain concatenation: the file reads 1000,0,99999999.999,3000,5000, a line end, then
  // 1100,1,500,3050,5080, with no line end after the last record.
  EXPECT_EQ(dir_.read("接收/平面定线.hln"), records[0] + records[1]);
  // File Save does what 保存 does; File Print prints the records under their kind.
  EXPECT_TRUE(answerFileDialog(dir_.file("接收/再存.hln"),
                               [&] { EXPECT_TRUE(frame_->ExecuteCommand(platform::ui::ID_FILE_SAVE)); }));
  EXPECT_EQ(dir_.read("接收/再存.hln"), records[0] + records[1]);
  const std::string pdf = dir_.file("接收/记录.pdf");
  ASSERT_TRUE(platform::ui::printViewToPdf(*view(), pdf));
  QProcess text;
  // Needs the pdftotext program on the path; the final "-" sends the text to standard output. If
  // it can't be started, waitForFinished() returns false and the test stops there.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains(QString::fromUtf8("平面定线"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("1100,1,500,3050,5080"))) << printed.toStdString();

  EXPECT_EQ(frame_->statusBar()->currentMessage(), QString::fromUtf8("就绪"));
  // Leaving the terminal view closes the port, and coming back doesn't reopen it: the button
  // checked at the end offers to open it again.
  EXPECT_TRUE(frame_->ShowAlignmentEditor());
  EXPECT_FALSE(frame_->link().isOpen());
  EXPECT_EQ(frame_->statusBar()->currentMessage(), QString::fromUtf8("就绪")) << "after a switch of views";
  EXPECT_TRUE(frame_->ShowTerminal());
  EXPECT_EQ(frame_->statusBar()->currentMessage(), QString::fromUtf8("就绪")) << "after a switch of views";
  // A menu entry's tip shows while the mouse is on it, and 就绪 comes back once it left.
  QStatusTipEvent tip(QStringLiteral("Switch to the alignment editor"));
  QApplication::sendEvent(frame_.get(), &tip);
  EXPECT_EQ(frame_->statusBar()->currentMessage(), QStringLiteral("Switch to the alignment editor"));
  // An empty tip is what Qt sends when the mouse leaves an entry.
  QStatusTipEvent left{QString()};
  QApplication::sendEvent(frame_.get(), &left);
  EXPECT_EQ(frame_->statusBar()->currentMessage(), QString::fromUtf8("就绪")) << "after a menu entry's tip";
  EXPECT_EQ(static_cast<QPushButton*>(view()->GetDlgItem(IDC_OPEN_CLOSE))->text(), QString::fromUtf8("打开串口"));
}

// An instrument that was already sending when the port opened: the purge takes the head of a
// record, and the tail that follows is no record; only whole records are listed and saved.
TEST_F(TerminalTest, TheTailOfARecordCutByTheOpeningPurgeIsNeitherListedNorSaved) {
  // The cut falls inside the second record's first field, inside a later field, between \r and \n,
  // and, in the last case, nowhere. The first three must drop what is left of the cut record; the
  // last must not drop its first record, which is whole.
  const struct {
    const char* beforeOpening;
    const char* afterOpening;
  } cases[] = {
      {"1+0,2,3000,5000!\r\n5", "+0,5,3000,5000!\r\n2+0,3,3100,5100!\r\n"},
      {"1+0,2,3000,5000!\r\n5+0,5,30", "00,5000\r\n2+0,3,3100,5100!\r\n"},
      {"1+0,2,3000,5000!\r", "\n2+0,3,3100,5100!\r\n"},
      {"", "2+0,3,3100,5100!\r\n"},
  };
  // One pair serves all the cases; the port is closed and reopened on it each time round.
  testsupport::PtyPair pty;
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  pty.slavePath(), "COM1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beforeOpening);
    // Written while the port is still closed, so that it is already waiting when the opening purge
    // runs.
    pty.writeMaster(c.beforeOpening);
    openPort();
    ASSERT_TRUE(frame_->link().isOpen());
    pty.writeMaster(c.afterOpening);
    // The finish line makes the program answer with four bytes, the last a NUL, which gives the
    // test a definite point to wait for instead of a delay.
    pty.writeMaster("Download Finish\r\n");
    // The reply comes once every record ahead of the finish went to the window.
    ASSERT_EQ(pty.readMaster(4, 10000), std::string("?\r\n\0", 4));
    // Delivers what is already queued for the window, so that the records are in the view before
    // they are compared.
    QCoreApplication::sendPostedEvents();
    // The record 2+0,3,3100,5100! is stored rewritten: 2 becomes 0.002, 0 becomes 0.000 and the
    // closing mark is gone. Here the line end follows the record.
    EXPECT_EQ(view()->receivedRecords(), std::vector<std::string>{"0.002,0.000,3,3100,5100\r\n"});
    // The index comes from the element's address, so c must stay a reference into cases; a copy
    // would make the subtraction meaningless. Each case gets its own file, from 放样结果0.str to
    // 放样结果3.str.
    const std::string name = "放样结果" + std::to_string(&c - cases) + ".str";
    EXPECT_TRUE(answerFileDialog(dir_.file(name), [&] { click(view()->GetDlgItem(IDC_SAVE_RECEIVED)); }));
    EXPECT_EQ(dir_.read(name), "0.002,0.000,3,3100,5100\r\n");
    click(view()->GetDlgItem(IDC_OPEN_CLOSE));
    ASSERT_FALSE(frame_->link().isOpen());
    // Records outlive the closing of the port; without clearing, the next case would find this
    // one's record as well.
    view()->OnClear();
  }
}

TEST_F(TerminalTest, EachBadLineOfASendFileIsReportedAndTheRestIsLoaded) {
  testsupport::PtyPair pty;
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  pty.slavePath(), "COM1");
  openPort();
  ASSERT_TRUE(frame_->link().isOpen());
  EXPECT_FALSE(frame_->QueryCommand(platform::ui::ID_FILE_OPEN).enabled) << "nothing to send while receiving";
  // The port opens in the receiving direction, so sending has to be chosen before the browse
  // button can be used.
  radio(IDC_SEND)->click();
  EXPECT_TRUE(view()->GetDlgItem(IDC_BROWSE)->isEnabled());
  const std::string file = dir_.write("定线.hln",
                                      "1000,0,99999999.999,3000,5000\r\n"
                                      "1100,1,0,3050,5080\r\n"
                                      "1200,2,500,3100,5150\r\n"
                                      "1300,9,500,3100,5150\r\n"
                                      "1400,3,99999999.999\r\n");
  EXPECT_TRUE(answerFileDialog(file, [&] { click(view()->GetDlgItem(IDC_BROWSE)); }));
  // Three of the five lines are refused, each with its own message: the second has 0 in its third
  // field, the fourth has 9 in its second, and the fifth stops after three fields. Loading goes on
  // after each of them.
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{kTextBadData, kTextBadData, kTextBadData}));
  EXPECT_EQ(view()->sendLines(),
            (std::vector<std::string>{"1000,0,99999999.999,3000,5000", "1200,2,500,3100,5150"}));
  EXPECT_EQ(platform::ui::ControlMap::textOf(view()->GetDlgItem(IDC_SEND_FILE)), QString::fromUtf8("定线.hln"));

  // File Open does what "浏览..." does.
  prompt_.clear();
  const std::string other = dir_.write("另一.hln", "1500,0,99999999.999,3300,5300\r\n");
  EXPECT_TRUE(answerFileDialog(other, [&] { EXPECT_TRUE(frame_->ExecuteCommand(platform::ui::ID_FILE_OPEN)); }));
  // A new file replaces the loaded lines; it doesn't add to them.
  EXPECT_EQ(view()->sendLines(), std::vector<std::string>{"1500,0,99999999.999,3300,5300"});
  EXPECT_TRUE(prompt_.shownIds().empty());
}

// A send file that cannot be read (a FIFO) is refused by the file dialog, naming it and why,
// without a wait on it; the lines loaded before and the name they came from stay.
TEST_F(TerminalTest, ASendFileThatCannotBeReadIsReportedAndTheLoadedLinesStay) {
  testsupport::PtyPair pty;
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  pty.slavePath(), "COM1");
  openPort();
  ASSERT_TRUE(frame_->link().isOpen());
  radio(IDC_SEND)->click();
  const std::string file = dir_.write("定线.hln", "1000,0,99999999.999,3000,5000\r\n");
  EXPECT_TRUE(answerFileDialog(file, [&] { click(view()->GetDlgItem(IDC_BROWSE)); }));
  // No message so far, so the single one counted further down must come from the FIFO.
  ASSERT_TRUE(prompt_.shownIds().empty());
  const std::string fifo = testsupport::makeFifo(dir_.file("管道.hln"));
  {
    // Steps in after five seconds if something is blocked on the FIFO, so a failure shows up
    // through rescued() instead of hanging the run.
    testsupport::FifoRescue rescue(fifo, std::chrono::seconds(5));
    // answerFileDialog() won't do here: the dialog stays open after accept() refuses the FIFO, and
    // has to be rejected for the click to return.
    testsupport::whileModal<CCustomFileDialog>(
        [&](CCustomFileDialog& dialog) {
          dialog.selectFile(QString::fromStdString(fifo));
          dialog.accept();
          EXPECT_TRUE(dialog.isVisible()) << "a FIFO is no file to open";
          dialog.reject();
        },
        [&] { click(view()->GetDlgItem(IDC_BROWSE)); });
    EXPECT_FALSE(rescue.rescued()) << "the view waited on the FIFO";
  }
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(fifo)), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_NE(prompt_.shown()[0].text.find("FIFO"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(view()->sendLines(), std::vector<std::string>{"1000,0,99999999.999,3000,5000"});
  EXPECT_EQ(platform::ui::ControlMap::textOf(view()->GetDlgItem(IDC_SEND_FILE)), QString::fromUtf8("定线.hln"));
}

TEST_F(TerminalTest, AHangUpShowsTheMessageNamingThePortAndClosesTheView) {
  // The only record carries a hangup fault, so the line drops during the download.
  SimulatedInstrument instrument(
      {{"personality", "road-alignment"},
       {"sessions", json::array({json{{"download", {{"mark", "!"}, {"records", json::array({json{{"text", "1+0,2"}, {"fault", "hangup"}}})}}}}})}},
      "COM1");
  ASSERT_TRUE(instrument.started());
  openPort();
  instrument.nextSession();
  // Waits for the message itself, since the loss is noticed some time after the session starts.
  ASSERT_TRUE(waitFor([&] { return !prompt_.shownIds().empty(); }));
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextLinkLost});
  EXPECT_NE(prompt_.shown()[0].text.find("COM1"), std::string::npos);
  EXPECT_FALSE(frame_->link().isOpen());
  EXPECT_EQ(static_cast<QPushButton*>(view()->GetDlgItem(IDC_OPEN_CLOSE))->text(), QString::fromUtf8("打开串口"));
  // The view is back in the state it had before the port was opened.
  EXPECT_FALSE(radio(IDC_RECEIVE)->isEnabled());
}

}  // namespace
}  // namespace halvo
