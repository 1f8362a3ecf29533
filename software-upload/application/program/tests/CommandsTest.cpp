// The view's instrument detection and its commands' enabled states by family.

#include "FenloFixture.h"

#include "maker/uxk002/AboutDialog.h"
#include "maker/uxk002/BrowseDialog.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/CommandWalk.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <set>

namespace {

using namespace fenlo;

// The instrument commands the view enables for a family. The transfer command opens the
// install wizard (0, 1, 4) or the sensor transfer dialog of the older classes (2, 5).
std::set<int> enabledFor(int family) {
  switch (family) {
    case 0:
    case 1: {
      std::set<int> ids = {ID_TRANSFER_FILES, ID_VIEW_SYSTEM, ID_DELETE_APPLICATION, ID_DELETE_LANGUAGE, ID_MEMORY, ID_OFFLINE_MODE,
                           ID_PORT_SETTINGS};
      // Saving the configuration is the one command that separates family 1 from family 0.
      if (family == 1) ids.insert(ID_SAVE_CONFIGURATION);
      return ids;
    }
    case 2:
    case 5: return {ID_TRANSFER_FILES, ID_PORT_SETTINGS};
    case 4: return {ID_TRANSFER_FILES, ID_VIEW_SYSTEM, ID_PORT_SETTINGS};
    // Reached by family 3 and by 100, the value for a port without an instrument.
    default: return {ID_PORT_SETTINGS};
  }
}

class Commands : public FenloTest {
 protected:
  // Asks the frame rather than CommandEnabled, so the result also depends on how the view
  // registered its commands. The ids come from InstrumentCommands; Exit and About are checked
  // separately.
  std::set<int> enabledCommands() const {
    std::set<int> ids;
    int count = 0;
    const int* commands = InstrumentCommands(count);
    for (int i = 0; i < count; ++i)
      if (frame().QueryCommand(commands[i]).enabled) ids.insert(commands[i]);
    return ids;
  }
};

// Checks the rule in both directions: a family missing from a command's set must find it disabled,
// just as a listed one must find it enabled. While busy, every listed command must be off for
// every family, port settings included.
TEST(CommandRules, TheTableOfFamiliesAndCommands) {
  struct Case {
    int id;
    std::set<int> families;
  } cases[] = {{ID_TRANSFER_FILES, {0, 1, 2, 4, 5}}, {ID_VIEW_SYSTEM, {0, 1, 4}},   {ID_SAVE_CONFIGURATION, {1}},
               {ID_DELETE_APPLICATION, {0, 1}},      {ID_DELETE_LANGUAGE, {0, 1}}, {ID_MEMORY, {0, 1}},
               {ID_OFFLINE_MODE, {0, 1}},            {ID_PORT_SETTINGS, {0, 1, 2, 3, 4, 5, 100}}};
  for (const Case& c : cases)
    for (int family : {0, 1, 2, 3, 4, 5, 100}) {
      EXPECT_EQ(CommandEnabled(c.id, family, false), c.families.count(family) == 1) << c.id << " family " << family;
      EXPECT_FALSE(CommandEnabled(c.id, family, true)) << c.id << " busy";
    }
  // An id outside the table counts as disabled, even for a family that has every instrument
  // command.
  EXPECT_FALSE(CommandEnabled(12345, 1, false));
}

// Separates two kinds of no match: an empty name is a port without an instrument and gives 100,
// while an unknown name gives no value at all. Case and trailing blanks count, so "ostraF" and
// "Levra " are both unknown.
TEST(CommandRules, FamiliesByExactName) {
  struct Case {
    const char* name;
    std::optional<int> family;
  } cases[] = {{"OstraE", 0},  {"OstraF", 1},        {"OstraB/D", 2},      {"Vint600/800", 3}, {"RemvoF", 4},
               {"Levra", 5},   {"", 100},            {"ostraF", std::nullopt}, {"OSTRAE", std::nullopt},
               {"Levra ", std::nullopt}, {"Model 6", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(FamilyOf(c.name), c.family) << c.name;
}

TEST_F(Commands, TheSelectedPortsClassSetsTheFamilyAndTheEnabledCommands) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  struct Case {
    const char* instrument;
    int family;
  } cases[] = {{"OstraE", 0}, {"OstraF", 1}, {"OstraB/D", 2}, {"Vint600/800", 3},
               {"RemvoF", 4}, {"Levra", 5},  {"", 100}};
  // One running program goes through all the classes. Each round rewrites the port's assignment
  // and calls OnInitialUpdate to read it again, so whatever the previous class left behind must be
  // replaced.
  for (const Case& c : cases) {
    assign(c.instrument, "38400");
    view().OnInitialUpdate();
    // The view and the document each hold the family in a field of their own, so both are
    // compared.
    EXPECT_EQ(view().Family(), c.family) << c.instrument;
    EXPECT_EQ(document().m_nInstrumentFamily, c.family);
    EXPECT_EQ(enabledCommands(), enabledFor(c.family)) << c.instrument;
    EXPECT_TRUE(frame().QueryCommand(platform::ui::ID_APP_ABOUT).enabled);
    // The list is not cleared between rounds, so this also covers the start and every earlier
    // class.
    EXPECT_TRUE(prompt_.shown().empty());
    // Without an instrument only the family and the commands are checked; the port, baud rate,
    // panes and title below are expected for a named class.
    if (c.family == 100) continue;
    EXPECT_EQ(document().m_nPort, 1);
    EXPECT_EQ(document().m_nBaudRate, 38400);
    EXPECT_EQ(app_->m_strPortInstrument, c.instrument);
    EXPECT_EQ(frame().PaneText(ID_INDICATOR_INSTRUMENT), QString::fromUtf8(c.instrument));
    EXPECT_EQ(frame().PaneText(ID_INDICATOR_BRAND), QStringLiteral("SolvarTerrak"));
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("SolvarTerrak - Fenlo"));
  }
}

TEST_F(Commands, AClassNameDifferingInCaseIsNotSupported) {
  assign("ostraF");
  startApp();
  ASSERT_TRUE(started_);
  // The unknown name is reported exactly once. The program then carries on like a port without an
  // instrument, with family 100 and only the port settings enabled.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61353});
  EXPECT_EQ(view().Family(), 100);
  EXPECT_EQ(document().m_nInstrumentFamily, 100);
  EXPECT_EQ(enabledCommands(), std::set<int>{ID_PORT_SETTINGS});
  EXPECT_EQ(app_->m_strPortInstrument, "NoInstrument");
}

TEST_F(Commands, TheAboutBoxNamesTheProgramAndItsVersion) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  QString shown;
  // The command blocks while its box is open, so the check is queued first and runs inside the
  // box's own event loop. It has to click OK, or ExecuteCommand would not return.
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<CAboutDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    // The texts of all labels are run together, so a further label with text in the box would
    // change the expected string.
    for (QLabel* label : about->findChildren<QLabel*>()) shown += label->text();
    about->OkButton()->click();
  });
  EXPECT_TRUE(frame().ExecuteCommand(platform::ui::ID_APP_ABOUT));
  EXPECT_EQ(shown, QStringLiteral("Fenlo Version 2.12"));
}

TEST_F(Commands, TheTransferCommandChecksAnOlderInstrumentBeforeItsDialogOpens) {
  // COM1 names a plain file: the serial check cannot open it, as with an instrument switched off.
  testsupport::TempDir devices;
  const std::string notADevice = devices.path() + "/ttyNone";
  std::ofstream(notADevice) << 'x';
  ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                              notADevice, "COM1"));
  assign("Levra", "19200");
  startApp();
  ASSERT_TRUE(started_);
  // A selection stored beforehand shows that the refused command leaves the document alone:
  // OnTransferFiles must return before it reaches SetUploadSelection.
  document().SetUploadSelection("P:\\kept>A.BIN");
  EXPECT_TRUE(frame().ExecuteCommand(ID_TRANSFER_FILES));
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61354});
  EXPECT_EQ(document().m_strUploadSelection, "P:\\kept>A.BIN");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The command must be available again after the refusal, which shows that the view was not left
  // busy.
  EXPECT_TRUE(frame().QueryCommand(ID_TRANSFER_FILES).enabled);
}

TEST_F(Commands, TheBrowseDialogGivesTheChosenFolder) {
  testsupport::TempDir pc;
  // A folder named in UTF-8 and one named in GBK bytes (数据), chosen by the names shown.
  for (const auto& folder : {std::pair<std::string, QString>{"配置", QStringLiteral("配置")},
                             std::pair<std::string, QString>{"\xCA\xFD\xBE\xDD", QStringLiteral("数据")}}) {
    const QString shown = folder.second;
    const std::string chosen = pc.path() + "/" + folder.first;
    std::filesystem::create_directories(chosen);
    // Queued before DoModal, which blocks; the step then picks the folder by its displayed name
    // inside the open dialog.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<platform::ui::FileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select directory"));
      EXPECT_EQ(dialog->folder(), pc.path());
      testsupport::fileDialogStep(shown)(*dialog);
    });
    CBrowseDialog browse(pc.path(), nullptr, 0x30, QStringLiteral("Select directory"), nullptr);
    EXPECT_EQ(browse.DoModal(), platform::ui::IDOK);
    // The path must come back in the bytes of the name on disk. For the GBK folder these differ
    // from the UTF-8 form of the name shown, so a path rebuilt from the display text would fail
    // here.
    EXPECT_EQ(std::string(browse.GetPath()), chosen);
  }

  // Closing the window without a choice must count as a cancel.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  CBrowseDialog cancelled(pc.path(), nullptr, 0x30, QStringLiteral("Select directory"), nullptr);
  EXPECT_EQ(cancelled.DoModal(), platform::ui::IDCANCEL);
}

// The program's commands and the handlers they reach: the view's instrument commands, the
// frame's Exit, help and tool bar, the program object's About.
const testsupport::CommandTable& fenloCommands() {
  // Static because the function returns a reference, which both walks below use in every round.
  static const testsupport::CommandTable table = {
      {ID_TRANSFER_FILES, "FenloView.cpp"},
      {ID_VIEW_SYSTEM, "FenloView.cpp"},
      {ID_SAVE_CONFIGURATION, "FenloView.cpp"},
      {ID_DELETE_APPLICATION, "FenloView.cpp"},
      {ID_DELETE_LANGUAGE, "FenloView.cpp"},
      {ID_MEMORY, "FenloView.cpp"},
      {ID_OFFLINE_MODE, "FenloView.cpp"},
      {ID_PORT_SETTINGS, "FenloView.cpp"},
      {ID_HELP, "program/MainFrame.cpp"},
      {platform::ui::ID_APP_EXIT, "program/MainFrame.cpp"},
      {platform::ui::ID_VIEW_TOOLBAR, "program/MainFrame.cpp"},
      {platform::ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
      {platform::ui::ID_APP_ABOUT, "FenloApp.cpp"},
  };
  return table;
}

// Every entry of the menu bar and every key, for each instrument class of the port, reaches
// the handler of the program's table and offers what the class allows.
TEST_F(Commands, EveryMenuEntryAndKeyReachesItsOwnHandler) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  frame().show();
  for (const char* instrument : {"OstraE", "OstraF", "OstraB/D", "Vint600/800", "RemvoF", "Levra", ""}) {
    assign(instrument, "38400");
    view().OnInitialUpdate();
    std::set<int> offered = enabledFor(view().Family());
    // enabledFor covers the instrument commands only; Exit and About do not depend on the family
    // and are expected for every class.
    offered.insert({platform::ui::ID_APP_EXIT, platform::ui::ID_APP_ABOUT});
    const testsupport::WalkState state{std::string("port class \"") + instrument + "\"", offered};
    testsupport::walkMenuBar(frame(), fenloCommands(), state);
    testsupport::walkShortcuts(frame(), fenloCommands(), state);
  }
  testsupport::expectNoMenuIdCollisions();
  // Checked once at the end: neither the start nor any walk over the seven port classes may have
  // raised a message.
  EXPECT_TRUE(prompt_.shown().empty());
}

}  // namespace
