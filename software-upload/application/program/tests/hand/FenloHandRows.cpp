// Fenlo's rows of the HandTable: the main frame under openbox, closed and started again, and
// each command's connection to an instrument that has stopped answering, ended by Escape on
// the keyboard.

#include "software-upload/application/program/tests/FenloFixture.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/Prompt.h"
#include "platform/fs/DriveMap.h"
#include "software-upload/application/windows/DeleteProgramDlg.h"
#include "software-upload/application/windows/MemoryDlg.h"
#include "software-upload/application/wizard/sheet/DirectoryPage.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/WindowManager.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

namespace {

using fenlo::ID_DELETE_APPLICATION;
using fenlo::ID_DELETE_LANGUAGE;
using fenlo::ID_MEMORY;
using fenlo::ID_OFFLINE_MODE;
using fenlo::ID_TRANSFER_FILES;

// The program on a temporary suite, as its start-up leaves it.
class FenloDesk : public FenloTest {
 public:
  void TestBody() override {}
  CMainFrame& start() {
    startApp();
    EXPECT_TRUE(started_);
    EXPECT_TRUE(hand::activate(&frame()));
    // The outer rectangle is known once the window manager has framed the window.
    QTest::qWaitFor([&] { return frame().frameGeometry().size() != frame().size(); }, 5000);
    QTest::qWait(300);
    return frame();
  }
  void stop() {
    frame().close();
    app_.reset();
  }
  QSize savedSize() const {
    const std::string profile = windowsFile("Fenlo");
    auto value = [&](const char* key) { return platform::profile::getInt(profile, "Settings", key, 0); };
    return {value("Right") - value("Left"), value("Bottom") - value("Top")};
  }
  void ready() { assign(""); }
  using FenloTest::frame;
  using FenloTest::view;
  // An OstraF on COM1 holding the program "ROADS", answering until stop().
  void readyWithInstrument() {
    startInstrument(nlohmann::json{{"version", {2, 20, 0}},
                                   {"limits", {2, 0, 0, 2, 99, 0}},
                                   {"memory", {{"info", {3000, 0, 3000, 1000}}}},
                                   {"languages", {{{"slot", 0}, {"name", "DEUTSCH"}, {"charSet", 0}},
                                                  {{"slot", 1}, {"name", "ENGLISH"}, {"charSet", 0}}}},
                                   {"programs", {{{"slot", 0}, {"name", "ROADS"}, {"type", 102}, {"major", 2},
                                                  {"minor", 10}, {"build", 0}, {"identifier", 4000}}}}});
    assign("OstraF");
  }
  // The same OstraF holding programs of these names (bytes) instead.
  void readyWithPrograms(const std::vector<std::string>& names) {
    nlohmann::json programs = nlohmann::json::array();
    for (std::size_t slot = 0; slot < names.size(); ++slot)
      programs.push_back({{"slot", slot}, {"name", names[slot]}, {"type", 102}, {"major", 2}, {"minor", 10},
                          {"build", 0}, {"identifier", 4000 + static_cast<int>(slot)}});
    startInstrument(nlohmann::json{{"version", {2, 20, 0}}, {"limits", {2, 0, 0, 2, 99, 0}}, {"programs", programs}});
    assign("OstraF");
  }
  // A Levra on COM1 whose serial link answers the check while its upload library has stopped
  // answering (the connection waits for the library's time-out).
  void readyWithStoppedLevra() {
    peer_ = std::make_unique<simulator::testing::InstrumentPeer>(
        nlohmann::json{{"version", {2, 20, 0}},
                       {"limits", {2, 0, 0, 2, 99, 0}},
                       {"faults", nlohmann::json::array({{{"call", "COM_OpenConnection"}, {"kind", "mute"}}})}},
        nlohmann::json{{"internal", internal_.path()}, {"name", "OstraE"}},
        nlohmann::json{{"endMark", "CRLF"}, {"abortReply", "?"}, {"conf137", 1}, {"wi13", "WI13+0000Model 6"}});
    ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine,
                                                platform::serial::kSerialCommKey, peer_->slavePath(), "COM1"));
    assign("Levra");
  }
  bool holdsProgram(const std::string& name) { return hasProgram(name); }
  nlohmann::json programs() const { return peer_->state().value("programs", nlohmann::json::array()); }
  // What a memory action changes on the instrument: its figures, its reorganisations, its programs.
  nlohmann::json memory() const {
    const nlohmann::json state = peer_->state();
    return {state.value("memory", nlohmann::json()), state.value("reorganized", 0), programs()};
  }
  // The instrument stops answering; the line stays up.
  void stopInstrument() { peer_->silent(); }
  // The cable pulled: a wait nothing else ended fails at once.
  void pullCable() { peer_->hangUp(); }
  platform::prompt::ScriptedPrompt& prompt() { return prompt_; }
  // The tool bar's button of command, for the hand to click.
  QWidget* toolButton(int command) const {
    for (QToolBar* bar : frame().findChildren<QToolBar*>())
      if (QWidget* button = bar->widgetForAction(frame().CommandAction(command))) return button;
    return nullptr;
  }
};

// Once armed (the instrument stopped), presses Escape on the keyboard as soon as the wait
// window with its Cancel is the active window, and records which kind of window was active
// instead. A wait that shows no such window within a few seconds, or that Escape did not end,
// is ended by pulling the cable, so that a failing row fails instead of waiting out the
// library's time-out. A modal window that opens after the press (the command carried on) is
// recorded and closed.
class EscapeOnTheConnectionWait {
 public:
  explicit EscapeOnTheConnectionWait(FenloDesk& desk) {
    QObject::connect(&poll_, &QTimer::timeout, [this, &desk] {
      QWidget* active = QApplication::activeWindow();
      auto* box = qobject_cast<fenlo::CWaitDialog*>(active);
      if (active != nullptr && active != &desk.frame() && activeKind.empty()) activeKind = active->metaObject()->className();
      if (presses == 0 && box != nullptr && box->CancelButton()->isVisible()) {
        ++presses;
        boxesBeforeThePress = desk.prompt().shown().size();
        modalAtThePress_ = QApplication::activeModalWidget();
        // The window that started the wait: the dialog open at the time, else the main window
        // (a dialog still initialising opens over it).
        const QWidget* starter = modalAtThePress_ != nullptr && modalAtThePress_->isVisible()
                                     ? modalAtThePress_.data()
                                     : &desk.frame();
        offCentre = box->frameGeometry().center() - starter->frameGeometry().center();
        pressed = testsupport::pressOnDisplay(Qt::Key_Escape);
        since_.restart();
      }
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (presses > 0 && modal != nullptr && modal != modalAtThePress_ && openedAfterThePress.empty()) {
        openedAfterThePress = modal->metaObject()->className();
        modal->reject();
      }
      if (!pulled && since_.elapsed() > 6000) {
        pulled = true;
        desk.pullCable();
      }
    });
  }
  void arm() {
    since_.start();
    poll_.start(50);
  }
  void stop() { poll_.stop(); }
  bool armed() const { return poll_.isActive(); }
  int presses = 0;
  bool pressed = false;
  bool pulled = false;
  std::size_t boxesBeforeThePress = 0;
  QPoint offCentre;  // the box's centre from the centre of the window that started the wait
  std::string activeKind;  // the class of the first window but the frame that was active
  std::string openedAfterThePress;  // the class of a modal window that opened after it

 private:
  QPointer<QWidget> modalAtThePress_;
  QTimer poll_;
  QElapsedTimer since_;
};

// The hand's steps up to the wait: the instrument stopped, the hand armed, the command started
// by its tool bar button (and a question answered, an entry chosen on the way).
using ToTheWait = std::function<void(FenloDesk&, EscapeOnTheConnectionWait&)>;

void clickToolButton(FenloDesk& desk, int command) {
  QWidget* button = desk.toolButton(command);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  ASSERT_TRUE(testsupport::clickOnDisplay(button, button->rect().center())) << "the display took no click";
}

// The instrument stops, then the command's button is clicked.
ToTheWait stoppedThenClicked(int command) {
  return [command](FenloDesk& desk, EscapeOnTheConnectionWait& hand) {
    desk.stopInstrument();
    hand.arm();
    clickToolButton(desk, command);
  };
}

// The command waits for the stopped instrument behind the wait window with its Cancel, which
// becomes the active window; Escape on the keyboard ends the wait at once, quietly, and the
// command with it (no window opens after it), with the instrument's programs as they were.
void escapeEndsTheConnectionWait(const ToTheWait& toTheWait,
                                 const std::function<void(FenloDesk&)>& ready = &FenloDesk::readyWithInstrument) {
  FenloDesk desk;
  ready(desk);
  desk.start();
  const nlohmann::json programsBefore = desk.programs();
  EscapeOnTheConnectionWait hand(desk);
  toTheWait(desk, hand);
  const bool ended = QTest::qWaitFor(
      [&] {
        return hand.armed() && (hand.presses > 0 || hand.pulled) && QApplication::activeModalWidget() == nullptr &&
               !desk.view().IsBusy();
      },
      40000);
  hand.stop();
  EXPECT_TRUE(ended) << "the command did not end";
  EXPECT_EQ(hand.presses, 1) << "no wait window with Cancel became the active window; active instead: "
                             << (hand.activeKind.empty() ? "the main window" : hand.activeKind);
  EXPECT_TRUE(hand.pressed) << "the display did not take the key";
  EXPECT_LE(hand.offCentre.manhattanLength(), 2) << "the wait window stood off the centre of the window that "
                                                    "started the wait by "
                                                 << hand.offCentre.x() << ", " << hand.offCentre.y();
  EXPECT_FALSE(hand.pulled) << "the wait went on until the cable was pulled";
  EXPECT_EQ(hand.openedAfterThePress, "") << "the command went on after the user's Escape";
  const auto boxes = desk.prompt().shown();
  for (std::size_t box = hand.boxesBeforeThePress; hand.presses > 0 && box < boxes.size(); ++box)
    ADD_FAILURE() << "a box after the user's Escape: " << boxes[box].text;
  if (!hand.pulled) EXPECT_EQ(desk.programs(), programsBefore) << "the instrument's programs changed";
  desk.stop();
}

// Acts once on the first modal window of kind Window that is the active window and ready,
// looked for every everyMs.
template <class Window>
void onceActive(FenloDesk& desk, std::function<bool(Window&)> ready, std::function<void(Window&)> act,
                int everyMs = 50) {
  auto* poll = new QTimer(&desk.frame());
  QObject::connect(poll, &QTimer::timeout, [poll, ready = std::move(ready), act = std::move(act)] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isActiveWindow() || !ready(*window)) return;
    poll->stop();
    act(*window);
  });
  poll->start(everyMs);
}

// A click through the display on a list's entry.
void clickEntry(QListWidget* list, int row) {
  testsupport::clickOnDisplay(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// The program dialog opened on the answering instrument and its one entry clicked; then the
// instrument stops and Return (删除) deletes: the deletion's connection waits.
void chooseTheProgramThenStop(FenloDesk& desk, EscapeOnTheConnectionWait& hand) {
  onceActive<CDeleteProgramDlg>(
      desk, [](CDeleteProgramDlg& dialog) { return dialog.List()->count() > 0; },
      [&desk, &hand](CDeleteProgramDlg& dialog) {
        clickEntry(dialog.List(), 0);
        QTest::qWaitFor([&] { return dialog.DeleteButton()->isEnabled(); }, 5000);
        desk.stopInstrument();
        hand.arm();
        testsupport::pressOnDisplay(Qt::Key_Return);
      });
  clickToolButton(desk, ID_DELETE_APPLICATION);
}

// Waits until the command the hand started has ended: no modal window, the view not busy.
bool commandEnded(FenloDesk& desk) {
  return QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && !desk.view().IsBusy(); },
                         40000);
}

// The program's message boxes as the user meets them: each one asked of the desk's prompt,
// noting whether a wait window still stood on the screen when it was shown.
class MessagesOverWaits : public platform::prompt::PromptPort {
 public:
  explicit MessagesOverWaits(FenloDesk& desk) : desk_(desk), installed_(this) {}
  platform::prompt::Reply ask(const platform::prompt::Message& message) override {
    bool waitShown = false;
    QMetaObject::invokeMethod(
        qApp, [&waitShown] { waitShown = shownWaitWindow() != nullptr; },
        QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
    if (waitShown) underAWait.push_back(message.text);
    return desk_.prompt().ask(message);
  }
  static fenlo::CWaitDialog* shownWaitWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<fenlo::CWaitDialog*>(window); box != nullptr && box->isVisible()) return box;
    return nullptr;
  }
  std::vector<std::string> underAWait;  // the texts of boxes shown while a wait window stood

 private:
  FenloDesk& desk_;
  platform::prompt::ScopedPort installed_;
};

// Whether a wait window showed, however short its stay, as its own Show event says.
class WaitWindowShown : public QObject {
 public:
  WaitWindowShown() { qApp->installEventFilter(this); }
  ~WaitWindowShown() override { qApp->removeEventFilter(this); }
  bool shown = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<fenlo::CWaitDialog*>(watched) != nullptr) shown = true;
    return false;
  }
};

// The command's connection fails with the cable pulled: the wait window shows, the program
// says why, and that box does not stand over the wait window, which is gone when it ends.
void aFailedConnectionIsSaidWithoutTheWaitWindow(int command) {
  FenloDesk desk;
  desk.readyWithInstrument();
  desk.start();
  MessagesOverWaits messages(desk);
  WaitWindowShown waitSeen;
  desk.pullCable();
  clickToolButton(desk, command);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !desk.prompt().shown().empty(); }, 30000))
      << "the failed connection was not said";
  EXPECT_TRUE(commandEnded(desk)) << "the command did not end";
  EXPECT_TRUE(waitSeen.shown) << "no wait window showed";
  for (const std::string& text : messages.underAWait) ADD_FAILURE() << "a box over the wait window: " << text;
  EXPECT_EQ(MessagesOverWaits::shownWaitWindow(), nullptr) << "the wait window outlived the command";
  desk.stop();
}

// 删除应用软件 on an instrument whose programs are named in bytes that are no GBK text and in
// GBK: each entry reads as the install wizard reads the same name (such bytes as "\xFF"), and
// the entry clicked and deleted is the program of its own bytes, the other kept.
void aProgramNamedInBytesThatAreNoTextIsListedAndDeletedByItsBytes() {
  const std::string noText = "SURV\xFF\x80";
  const std::string gbk = "\xB2\xE2\xC1\xBF";  // 测量
  FenloDesk desk;
  desk.readyWithPrograms({noText, gbk});
  desk.start();
  QStringList listed;
  onceActive<CDeleteProgramDlg>(
      desk, [](CDeleteProgramDlg& dialog) { return dialog.List()->count() == 2; },
      [&listed](CDeleteProgramDlg& dialog) {
        for (int row = 0; row < dialog.List()->count(); ++row) listed << dialog.List()->item(row)->text();
        clickEntry(dialog.List(), 0);
        QTest::qWaitFor([&] { return dialog.DeleteButton()->isEnabled(); }, 5000);
        testsupport::pressOnDisplay(Qt::Key_Return);
      });
  clickToolButton(desk, ID_DELETE_APPLICATION);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !listed.isEmpty(); }, 40000)) << "the deletion list did not open";
  EXPECT_TRUE(commandEnded(desk)) << "the command did not end";
  EXPECT_EQ(listed, (QStringList{QStringLiteral("SURV\\xFF€ V 2.10"), QStringLiteral("测量 V 2.10")}));
  EXPECT_FALSE(desk.holdsProgram(noText)) << "the entry clicked was not deleted";
  EXPECT_TRUE(desk.holdsProgram(gbk)) << "the other program was deleted";
  EXPECT_TRUE(desk.prompt().shown().empty()) << desk.prompt().shown().front().text;
  desk.stop();
}

// The install wizard's folder page (传输文件, Next), with a folder named x\y beside a folder x
// holding y on W: typed is typed through the keyboard into the folder field and the typing
// ended with Tab: nothing is said while it goes on, and at the Tab said (the ids of the
// messages; one that refuses the folder names it, and the list stays empty).
void aFolderTypedIntoTheWizardThenTab(const QString& typed, const std::vector<unsigned>& said) {
  FenloDesk desk;
  desk.readyWithInstrument();
  testsupport::TempDir pc;
  const platform::fs::ScopedDrive drive('W', pc.path());
  std::filesystem::create_directories(std::filesystem::path(pc.path()) / "x\\y");
  std::filesystem::create_directories(std::filesystem::path(pc.path()) / "x" / "y");
  desk.start();
  bool typedWhole = false;
  int listed = -1;
  onceActive<fenlo::CInstWizardPropertySheet>(
      desk, [](fenlo::CInstWizardPropertySheet&) { return true; },
      [&](fenlo::CInstWizardPropertySheet& sheet) {
        testsupport::clickOnDisplay(sheet.NextButton(), sheet.NextButton()->rect().center());
        QTest::qWaitFor([&] { return dynamic_cast<fenlo::CInstWizardDirectoryPage*>(sheet.ActivePage()); }, 5000);
        auto* page = dynamic_cast<fenlo::CInstWizardDirectoryPage*>(sheet.ActivePage());
        if (page == nullptr) {
          sheet.reject();
          return;
        }
        QLineEdit* edit = page->DirectoryEdit();
        testsupport::clickOnDisplay(edit, edit->rect().center());
        QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000);
        testsupport::pressOnDisplay(Qt::Key_A, Qt::ControlModifier);
        // Each letter once the one before has reached the field: the page reads the folder
        // anew at every letter.
        typedWhole = true;
        for (int n = 1; typedWhole && n <= typed.size(); ++n) {
          testsupport::typeOnDisplay(typed.mid(n - 1, 1));
          typedWhole = QTest::qWaitFor([&] { return edit->text() == typed.left(n); }, 5000);
        }
        EXPECT_TRUE(desk.prompt().shown().empty()) << "something was said while the typing went on";
        testsupport::pressOnDisplay(Qt::Key_Tab);
        // The field reads the folder as the focus leaves it: what it says is said by then.
        QTest::qWaitFor([&] { return !edit->hasFocus() && desk.prompt().shown().size() >= said.size(); }, 5000);
        listed = page->List()->count();
        sheet.reject();
      });
  ASSERT_TRUE(testsupport::pressOnDisplay(Qt::Key_T, Qt::ControlModifier));
  EXPECT_TRUE(QTest::qWaitFor([&] { return listed >= 0; }, 40000)) << "the wizard's folder page was not reached";
  EXPECT_TRUE(commandEnded(desk)) << "the wizard did not close";
  EXPECT_TRUE(typedWhole) << "the field did not take every letter";
  EXPECT_EQ(desk.prompt().shownIds(), said);
  if (!said.empty()) {
    EXPECT_NE(desk.prompt().shown().front().text.find(typed.toStdString()), std::string::npos)
        << desk.prompt().shown().front().text;
    EXPECT_EQ(listed, 0);
  }
  desk.stop();
}

// 内存管理 opened on the answering instrument and shown ready (its figures read, Apply enabled,
// the dialog the active window); the instrument stops, the hand clicks Apply and answers Yes,
// and presses Escape on the wait box: the wait ends quietly with the dialog still open on its
// figures, the instrument's memory unchanged; Escape then closes the dialog. A dialog still
// open after the hand's steps is closed, so that a failing row ends.
void escapeEndsTheMemoryApplyWait() {
  FenloDesk desk;
  desk.readyWithInstrument();
  desk.start();
  const nlohmann::json memoryBefore = desk.memory();
  EscapeOnTheConnectionWait hand(desk);
  bool opened = false;
  bool clicked = false;
  bool waitEndedWithTheDialogOpen = false;
  nlohmann::json memoryAfterTheWait;
  onceActive<CMemoryDlg>(
      desk,
      [](CMemoryDlg& dialog) {
        const QWidget* apply = dialog.GetDlgItem(CMemoryDlg::IDC_APPLY);
        return apply != nullptr && apply->isVisible() && apply->isEnabled() &&
               MessagesOverWaits::shownWaitWindow() == nullptr;
      },
      [&](CMemoryDlg& dialog) {
        opened = true;
        desk.stopInstrument();
        desk.prompt().queue(platform::prompt::Answer::Yes);
        hand.arm();
        QWidget* apply = dialog.GetDlgItem(CMemoryDlg::IDC_APPLY);
        clicked = testsupport::clickOnDisplay(apply, apply->rect().center());
        // As soon as the wait box has gone and the dialog is the active window again, as a quick
        // hand sees it, Escape closes the dialog.
        onceActive<CMemoryDlg>(
            desk,
            [&](CMemoryDlg&) { return (hand.presses > 0 || hand.pulled) && MessagesOverWaits::shownWaitWindow() == nullptr; },
            [&](CMemoryDlg&) {
              waitEndedWithTheDialogOpen = true;
              memoryAfterTheWait = desk.memory();
              hand.stop();
              testsupport::pressOnDisplay(Qt::Key_Escape);
            },
            5);
      });
  bool closedByTheTest = false;
  QTimer::singleShot(20000, &desk.frame(), [&closedByTheTest] {
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      closedByTheTest = true;
      open->reject();
    }
  });
  clickToolButton(desk, ID_MEMORY);
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 40000)) << "the dialog did not open ready";
  EXPECT_TRUE(commandEnded(desk)) << "the dialog did not close";
  EXPECT_FALSE(closedByTheTest) << "the dialog took no Escape once the wait had ended";
  hand.stop();
  EXPECT_TRUE(clicked) << "the display took no click on Apply";
  EXPECT_EQ(hand.presses, 1) << "no wait window with Cancel became the active window; active instead: "
                             << (hand.activeKind.empty() ? "the main window" : hand.activeKind);
  EXPECT_TRUE(hand.pressed) << "the display did not take the key";
  EXPECT_LE(hand.offCentre.manhattanLength(), 2) << "the wait window stood off the centre of the dialog by "
                                                 << hand.offCentre.x() << ", " << hand.offCentre.y();
  EXPECT_FALSE(hand.pulled) << "the wait went on until the cable was pulled";
  EXPECT_EQ(hand.openedAfterThePress, "") << "the action went on after the user's Escape";
  EXPECT_TRUE(waitEndedWithTheDialogOpen) << "the dialog did not stay open after the wait";
  const auto boxes = desk.prompt().shown();
  for (std::size_t box = hand.boxesBeforeThePress; hand.presses > 0 && box < boxes.size(); ++box)
    ADD_FAILURE() << "a box after the user's Escape: " << boxes[box].text;
  if (!hand.pulled) EXPECT_EQ(memoryAfterTheWait, memoryBefore) << "the instrument's memory changed";
  desk.stop();
}

// The install wizard finished on the OstraF with the target-search firmware chosen: its check
// of the target-search unit connects first.
void wizardFinishedWithTargetSearch(FenloDesk& desk, EscapeOnTheConnectionWait& hand) {
  desk.stopInstrument();
  hand.arm();
  QTimer::singleShot(0, &desk.frame(), [&desk] {
    CFenloView::WizardSelection chosen;
    chosen[3].selected = true;
    chosen[3].folder = "C:\\";
    chosen[3].fileList = ">scanra.bin";
    desk.view().RunWizardSlots(chosen, "OstraF");
  });
}

std::vector<hand::Row> fenloRows() {
  return {
      {"FrameClosedAndStartedAgainKeepsItsSize", "Fenlo's main frame, framed by the window manager",
       "the program closed and started again, three times",
       "the frame opens at the outer size it was closed at; the profile's rectangle stays the same", [] {
         FenloDesk desk;
         desk.ready();
         QSize outer = desk.start().frameGeometry().size();
         desk.stop();
         const QSize first = desk.savedSize();
         EXPECT_EQ(first, outer);
         for (int start = 0; start < 3; ++start) {
           outer = desk.start().frameGeometry().size();
           EXPECT_EQ(outer, first) << "start " << start + 2;
           desk.stop();
           EXPECT_EQ(desk.savedSize(), first) << "closed after start " << start + 2;
         }
       }},
      {"DeleteLanguageConnectionToAStoppedInstrument", "删除系统语言, the instrument stopped",
       "the tool bar button, then Escape on the keyboard while it connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly",
       [] { escapeEndsTheConnectionWait(stoppedThenClicked(ID_DELETE_LANGUAGE)); }},
      {"OfflineModeConnectionToAStoppedInstrument", "离线模式, the instrument stopped",
       "the tool bar button, Yes to the question, then Escape on the keyboard while it connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly",
       [] {
         escapeEndsTheConnectionWait([](FenloDesk& desk, EscapeOnTheConnectionWait& hand) {
           desk.prompt().queue(platform::prompt::Answer::Yes);
           stoppedThenClicked(ID_OFFLINE_MODE)(desk, hand);
         });
       }},
      {"MemoryConnectionToAStoppedInstrument", "内存管理, the instrument stopped",
       "the tool bar button, then Escape on the keyboard while the dialog connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly, no dialog",
       [] { escapeEndsTheConnectionWait(stoppedThenClicked(ID_MEMORY)); }},
      {"MemoryApplyConnectionToAStoppedInstrument", "内存管理 open on its figures, then the instrument stopped",
       "a click on Apply, Yes to the question, Escape on the keyboard while it connects, then Escape",
       "the wait window with Cancel is the active one, on the dialog; Escape ends the wait quietly, the dialog "
       "open and the memory unchanged; Escape closes the dialog",
       escapeEndsTheMemoryApplyWait},
      {"DeleteApplicationListingConnectionToAStoppedInstrument", "删除应用软件, the instrument stopped",
       "the tool bar button, then Escape on the keyboard while the dialog connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly, no dialog",
       [] { escapeEndsTheConnectionWait(stoppedThenClicked(ID_DELETE_APPLICATION)); }},
      {"DeleteApplicationDeletionConnectionToAStoppedInstrument",
       "删除应用软件's list, \"ROADS\" clicked, then the instrument stopped",
       "Return (删除), then Escape on the keyboard while the deletion connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly, ROADS kept",
       [] { escapeEndsTheConnectionWait(chooseTheProgramThenStop); }},
      {"DeleteLanguageConnectionThatFails", "删除系统语言, the instrument's cable pulled",
       "the tool bar button", "the wait window shows; the failure is said with the wait window gone",
       [] { aFailedConnectionIsSaidWithoutTheWaitWindow(ID_DELETE_LANGUAGE); }},
      {"MemoryConnectionThatFails", "内存管理, the instrument's cable pulled", "the tool bar button",
       "the wait window shows; the failure is said with the wait window gone",
       [] { aFailedConnectionIsSaidWithoutTheWaitWindow(ID_MEMORY); }},
      {"TransferConnectionToAStoppedInstrument", "传输文件, a Levra whose upload library has stopped answering",
       "the tool bar button, then Escape on the keyboard while it connects",
       "the wait window with Cancel is the active one, on the main window; Escape ends the wait quietly, no dialog",
       [] {
         escapeEndsTheConnectionWait(
             [](FenloDesk& desk, EscapeOnTheConnectionWait& hand) {
               hand.arm();
               clickToolButton(desk, ID_TRANSFER_FILES);
             },
             &FenloDesk::readyWithStoppedLevra);
       }},
      {"TargetSearchConnectionToAStoppedInstrument",
       "the install wizard finished on the OstraF with the target-search firmware, the instrument stopped",
       "Escape on the keyboard while the target-search check connects",
       "the wait window with Cancel is the active one; Escape ends the wait quietly, nothing loaded",
       [] { escapeEndsTheConnectionWait(wizardFinishedWithTargetSearch); }},
      {"DeletionListEntryOfBytesThatAreNoText",
       "删除应用软件's list of \"SURV\" with the bytes FF 80 and of 测量 in GBK",
       "the tool bar button, a click on the first entry, Return (删除)",
       "the entries read \"SURV\\xFF€ V 2.10\" and \"测量 V 2.10\"; the program of the first one's bytes is "
       "deleted, 测量 kept",
       aProgramNamedInBytesThatAreNoTextIsListedAndDeletedByItsBytes},
      {"WizardFolderTypedThatNamesTwoFolders",
       "the install wizard's folder page (Ctrl+T, Next); on W: a folder named x\\y beside a folder x holding y",
       "a click in the folder field, Ctrl+A, W:\\x\\y typed, Tab",
       "nothing said while typing; at the Tab message 61412 naming W:\\x\\y, and the list empty",
       [] { aFolderTypedIntoTheWizardThenTab(QStringLiteral("W:\\x\\y"), {fenlo::CSelectDirectoryDlg::kFolderRefused}); }},
      {"WizardFolderTypedThatNamesNothing", "the install wizard's folder page (Ctrl+T, Next)",
       "a click in the folder field, Ctrl+A, W:\\nowhere typed, Tab", "nothing said, while typing nor at the Tab",
       [] { aFolderTypedIntoTheWizardThenTab(QStringLiteral("W:\\nowhere"), {}); }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Fenlo, fenloRows);
