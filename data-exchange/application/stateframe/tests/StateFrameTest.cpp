/*
 * Runs the real window modally against a test ulm.ini and pseudo-terminals that stand in for
 * serial ports. The fixture registers the terminals, writes the file and probes the port names;
 * each test then hands run a script that works the pages and ends the window. The results are read
 * from DoModal's answer and from the instrument entries in the file. A script has to end with a
 * call such as OnIgnore or OnRetry, or the modal loop goes on.
 */
#include "data-exchange/application/stateframe/StateFrame.h"
#include "data-exchange/application/stateframe/StatePages.h"

#include "maker/uxk002/PropertySheetEx.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/Probe.h"
#include "settings/tests/UlmIniFixture.h"
#include "settings/dialogs/MySheet.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <array>

using platform::registry::Hive;

namespace {

// The program's main window: counts the closes it is asked for and stays.
class MainWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  // Ignoring the event keeps the widget open, so a test can count the request and carry on with
  // the window it owns.
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    event->ignore();
  }
};

// A suite folder with ulm.ini: Model 6 and Model 8 in use, on the port slots COM1 to COM3
// (COM1 selected), and three pseudo-terminals registered as COM1 to COM3.
class StateFrameTest : public UlmIniTest {
 protected:
  StateFrameTest() {
    // The terminals must be registered before the probe at the end of the constructor, which fills
    // ports_ from them.
    for (std::size_t i = 0; i < ttys_.size(); ++i)
      EXPECT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, ttys_[i].slavePath(),
                                                  "COM" + std::to_string(i + 1)));
    // Portname1 to Portname3 match the probed order, so a page's position and its slot differ by
    // exactly one: page 0 is COM1.
    writeIni("[INSTRUMENTS_IN_USE]\r\nList=Model 6,Model 8\r\n"
             "[COM]\r\nSelected=1\r\nPortname1=COM1\r\nPortname2=COM2\r\nPortname3=COM3\r\n"
             "COM1=Model 6\r\nCOM2=Model 8\r\nCOM3=Model 6\r\n");
    for (const platform::serial::PortInfo& port : platform::serial::probe()) ports_.push_back(port.name);
  }

  std::string stored(int slot) const { return value("COM", "COM" + std::to_string(slot)); }
  // Runs the window; script acts on it once it is shown and must end it.
  int run(CStateFrame& frame, const std::function<void(CStateFrame&)>& script) {
    // The window's own buttons answer 0 or 1, so -2 shows that DoModal never delivered a result.
    int result = -2;
    EXPECT_TRUE(testsupport::whileModal<CStateFrame>(script, [&] { result = frame.DoModal(); }));
    return result;
  }
  static void choose(CStateFrame& frame, int page, const QString& text) {
    // The page must be brought to the front first, because its list is only built when it is
    // opened. A failed ASSERT leaves this helper, not the script that called it.
    ASSERT_TRUE(frame.Sheet()->SetActivePage(page));
    CComboBoxEx* list = frame.PortPages()[static_cast<std::size_t>(page)]->InstrumentList();
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(list->findText(text));
  }

  // Held for the whole test, so the terminals behind the registered names stay open while the
  // window is used.
  std::array<testsupport::PtyPair, 3> ttys_;
  std::vector<std::string> ports_;
  platform::prompt::ScriptedPrompt prompt_;
  MainWindow main_;
};

}  // namespace

TEST_F(StateFrameTest, ShowsAPagePerPortAndTheMemoryCard) {
  ASSERT_EQ(ports_, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  CStateFrame frame(&main_, ports_);
  // COM3 is left out on purpose: its state text must stay empty.
  frame.SetPortStates({{"COM1", 1}, {"COM2", 3}});
  frame.SetMemoryCardInfo("found", "no memory card plugged in");
  run(frame, [](CStateFrame& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Instrument State"));
    // Three port pages and the card page make four; the card comes last, at index 3.
    ASSERT_EQ(f.Sheet()->GetPageCount(), 4);
    const QStringList captions{"COM1", "COM2", "COM3", "Memory Card"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.Sheet()->GetPage(i)->Caption(), captions[i]);
    EXPECT_EQ(f.PortPages()[0]->StateText(), QStringLiteral("connection failed"));
    EXPECT_EQ(f.PortPages()[1]->StateText(), QStringLiteral("no type definition"));
    EXPECT_TRUE(f.PortPages()[2]->StateText().isEmpty());
    CComboBoxEx* list = f.PortPages()[0]->InstrumentList();
    ASSERT_NE(list, nullptr);
    // Added last by the window but first here, since the list sorts its entries.
    EXPECT_EQ(list->itemText(0), QStringLiteral("-None-"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Model 6"));
    EXPECT_TRUE(f.SettingsButton()->isEnabled());
    // Going to the card page and back shows that each activation sets the button anew.
    ASSERT_TRUE(f.Sheet()->SetActivePage(3));
    EXPECT_FALSE(f.SettingsButton()->isEnabled()) << "the card page disables Settings";
    ASSERT_TRUE(f.Sheet()->SetActivePage(1));
    EXPECT_TRUE(f.SettingsButton()->isEnabled());
    f.OnIgnore();
  });
}

// Every choice is empty, so no port counts as chosen and Retry answers 0. Each empty choice still
// differs from the stored model, so all three entries are cleared.
TEST_F(StateFrameTest, NoneOnEveryPageAndRetryAnswersZeroAndRemovesTheInstruments) {
  CStateFrame frame(&main_, ports_);
  const int result = run(frame, [](CStateFrame& f) {
    for (int page = 0; page < 3; ++page) choose(f, page, QStringLiteral("-None-"));
    // Clicks the button rather than calling OnRetry, which covers the signal connection as well.
    static_cast<QPushButton*>(f.GetDlgItem(CStateFrame::IDC_RETRY))->click();
  });
  EXPECT_EQ(result, 0);
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(stored(slot), "") << slot;
}

// Only page 0 is opened, and COM1 goes from Model 6 to Model 8. Pages 1 and 2 have no list yet and
// answer the names they were given, which equal the stored ones, so nothing is written for them.
TEST_F(StateFrameTest, RetryKeepsTheInstrumentOfAPageNeverOpened) {
  CStateFrame frame(&main_, ports_);
  const int result = run(frame, [](CStateFrame& f) {
    choose(f, 0, QStringLiteral("Model 8"));
    f.OnRetry();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored(1), "Model 8");
  EXPECT_EQ(stored(2), "Model 8");
  EXPECT_EQ(stored(3), "Model 6");
}

// Page 2 belongs to COM3 while the file has Selected=1, so storing by the selected port would
// change COM1 instead. OnSettings blocks in the settings sheet, hence the inner script that
// rejects it. The later Ignore does not undo the stored choice.
TEST_F(StateFrameTest, SettingsStoresTheChoiceForTheActivePagesOwnPort) {
  CStateFrame frame(&main_, ports_);
  int sheets = 0;
  run(frame, [&](CStateFrame& f) {
    choose(f, 2, QStringLiteral("Model 8"));
    EXPECT_TRUE(testsupport::whileModal<CMySheet>(
        [&](CMySheet& sheet) {
          ++sheets;
          sheet.reject();
        },
        [&] { f.OnSettings(); }));
    f.OnIgnore();
  });
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(stored(3), "Model 8");
  EXPECT_EQ(stored(1), "Model 6") << "the selected port keeps its instrument";
}

TEST_F(StateFrameTest, EscClosesTheProgramAndLeavesTheWindowToItsButtons) {
  CStateFrame frame(&main_, ports_);
  const int result = run(frame, [&](CStateFrame& f) {
    // Stands for Esc and ends up in OnCancel: the main window gets one close request, and the
    // state window stays visible until Ignore ends it with 0.
    f.reject();
    EXPECT_EQ(main_.closes, 1);
    EXPECT_TRUE(f.isVisible());
    f.OnIgnore();
  });
  EXPECT_EQ(result, 0);
}
