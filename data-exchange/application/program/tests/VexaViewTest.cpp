// The data exchange view: port nodes and their states, deferred opening, the state window
// when nothing is attached, PC copies with their copy box.

#include "VexaFixture.h"

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "platform/ui/CommandTarget.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "AsciiDriverHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using View = QuietStateWindow<CVEXAView>;

// The same port is given a known instrument, a blank name and an unknown name in turn. The
// expected states are 1, 2 and 3: state 1 shows a placeholder child and has a driver entry, state
// 2 shows "<empty>" and has none, and state 3 has no child and opens one state window.
TEST_F(VexaTest, PortStatesByTheInstrumentAssigned) {
  testsupport::PtyPair pty;
  registerPort(pty.slavePath(), "COM3");
  struct Case {
    const char* instrument;
    int state;
    QStringList children;
    // True for OstraB/D although its child reads "<device not detected>": the entry exists before
    // the port has been opened.
    bool driverEntry;
    int stateWindows;
  } cases[] = {
      {"OstraB/D", 1, {"<device not detected>"}, true, 0},
      {"", 2, {"<empty>"}, false, 0},
      {"Foo", 3, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instrument);
    // Reset comes before the assignment, so that a case starts from its own instrument and not
    // from the one before it.
    UlmIniAccess::reset();
    assign("COM3", c.instrument);
    // Built after the assignment, since the states below are read straight from the new view, with
    // no Update in between.
    View& view = addView<View>(DV_PORTS | DV_FILES | DV_MEMORY_CARDS);
    QTreeWidgetItem* port = root(view, "COM3");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(view.PortStates().at("COM3"), c.state);
    EXPECT_EQ(texts(port), c.children);
    EXPECT_EQ(view.HasDriverEntry("COM3"), c.driverEntry);
    EXPECT_TRUE(view.DeferredOpen()) << "nothing is opened before the first expansion or Update";
    EXPECT_EQ(view.stateWindows, c.stateWindows) << "the state window opens when no port is attached";
    // The next case adds a view of its own. The reference dangles from here on, so nothing after
    // this line may use it.
    delete &view;
  }
}

// The danger here is a duplicate: opening relabels the node, so an Update that looked for the
// plain name could miss it and add a second one.
TEST_F(VexaTest, UpdateAfterTheFirstExpansionKeepsOneNodePerPort) {
  simulator::testing::SimulatedInstrument instrument(drivers::testing::newerScenario(), "COM3");
  ASSERT_TRUE(instrument.started());
  // Enumerated once the instrument runs and before the view is built, so that COM3 is among the
  // ports the view makes nodes for.
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  View& view = addView<View>(DV_PORTS | DV_FILES);
  QTreeWidgetItem* port = root(view, "COM3");
  ASSERT_NE(port, nullptr);
  // The expansion is what opens the port. Qt signals it within this call, so the next line can
  // look for JOB2 without waiting.
  port->setExpanded(true);
  ASSERT_NE(findBelow(port, "JOB2"), nullptr);
  EXPECT_NE(port->text(0), "COM3") << "the open instrument's node is relabelled";
  // Update rebuilds the port's node: the relabelled node goes, one new node comes.
  view.RefreshDevices(2, 1, 0);
  // Nodes are counted by how their text begins, because an opened port's label is no longer plain
  // "COM3". A relabelled node left behind beside a new one would give 2 here.
  QStringList portNodes;
  for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
    if (view.Tree()->topLevelItem(i)->text(0).startsWith("COM3")) portNodes << view.Tree()->topLevelItem(i)->text(0);
  ASSERT_EQ(portNodes.size(), 1) << portNodes.join(", ").toStdString();
  // The rebuilt node still has to have its driver behind it, not just a label.
  EXPECT_NE(view.DriverOf("COM3"), nullptr);
}

// The first listing fails and the second succeeds, so the test shows that a failed opening isn't
// remembered as final.
TEST_F(VexaTest, AnInstrumentSilentOnceAtItsFirstExpansionIsTriedAgainAtTheNext) {
  nlohmann::json scenario = drivers::testing::newerScenario();
  // The outer braces make the list and the inner pairs one object, so the scenario gets a single
  // fault: silence in answer to CODE/CONF/LIST.
  scenario["faults"] = nlohmann::json::array({{{"command", "CODE/CONF/LIST"}, {"kind", "silence"}}});
  simulator::testing::SimulatedInstrument instrument(scenario, "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  View& view = addView<View>(DV_PORTS | DV_FILES);
  QTreeWidgetItem* port = root(view, "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  // Fetched again because the expansion may have replaced the node, which would leave the old
  // pointer dangling.
  port = root(view, "COM3");
  ASSERT_NE(port, nullptr);
  ASSERT_EQ(texts(port), QStringList{"<device not detected>"}) << "the one listing went unanswered";
  // Collapsed first, because Qt reports no expansion for a node that is already expanded, and then
  // nothing would be tried again.
  port->setExpanded(false);
  port->setExpanded(true);
  // Searched by the beginning of the text, as the label changes when the opening succeeds. The
  // pointer stays null if no such node is left.
  QTreeWidgetItem* open = nullptr;
  for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
    if (view.Tree()->topLevelItem(i)->text(0).startsWith("COM3")) open = view.Tree()->topLevelItem(i);
  EXPECT_NE(findBelow(open, "JOB2"), nullptr) << "the next expansion, not only Update, tries again";
  EXPECT_NE(view.DriverOf("COM3"), nullptr);
}

TEST_F(VexaTest, APortThatIsGoneLosesItsNodeAtTheUpdate) {
  testsupport::PtyPair pty;
  // The slave path serves as the name of the port's registry value, which is why the deletion
  // below uses it.
  registerPort(pty.slavePath(), "COM3");
  assign("COM3", "OstraB/D");
  View& view = addView<View>(DV_PORTS | DV_FILES);
  ASSERT_NE(root(view, "COM3"), nullptr);
  // The port goes away (its device is gone) before an Update: its node goes, state 0.
  ASSERT_TRUE(platform::registry::deleteValue(platform::registry::Hive::LocalMachine,
                                              platform::serial::kSerialCommKey, pty.slavePath()));
  // Deleting the value touches the registry alone. The node is expected to go with this Update,
  // which looks at the ports again.
  view.RefreshDevices(2, 1, 0);
  EXPECT_EQ(root(view, "COM3"), nullptr);
  // After an Update the opening is no longer put off, whereas a view that was neither expanded nor
  // updated still answers true.
  EXPECT_FALSE(view.DeferredOpen());
}

// The copy box names a PC folder as the drive tree does: a folder in GBK bytes beside its
// UTF-8 twin by its mark, the twin without one.
TEST_F(VexaTest, TheCopyBoxMarksAFolderInGbkBytesBesideItsTwin) {
  // Both names read 测量 but differ on disk: GBK takes two bytes a character, 4 in all, and UTF-8
  // three, 6 in all. The file system therefore holds two folders whose decoded names would look
  // the same.
  const std::string gbk = "\xB2\xE2\xC1\xBF", utf8 = "\xE6\xB5\x8B\xE9\x87\x8F";  // 测量
  std::filesystem::create_directories(cFolder_ + "/" + gbk);
  std::filesystem::create_directories(cFolder_ + "/" + utf8);
  std::ofstream(cFolder_ + "/report.tesk", std::ios::binary) << "11+0001\r\n";
  View& view = addView<View>(DV_FIXED | DV_FILES);
  const struct {
    std::string folder;
    QString shown;
  } rows[] = {{gbk, QStringLiteral("C:\\测量 (GBK)\\report.tesk")}, {utf8, QStringLiteral("C:\\测量\\report.tesk")}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown.toStdString());
    // The folder is passed in its bytes as stored, not as shown. The mark belongs to the display
    // and must not become part of the path.
    ASSERT_TRUE(view.StartFileCopy("C:\\report.tesk", "C:\\" + row.folder, DROP_COPY));
    ASSERT_NE(view.CopyDialog(), nullptr);
    // All label texts are gathered, so the test doesn't depend on which label carries the target.
    // The match is on the whole text, so a missing or surplus mark fails it.
    QStringList texts;
    for (const QLabel* label : view.CopyDialog()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(row.shown)) << texts.join(QStringLiteral(" | ")).toStdString();
    // The copy goes on after StartFileCopy returns. The next row has to wait for the box to go,
    // since a second copy is refused while one is running.
    ASSERT_TRUE(pumpUntil([&] { return view.CopyDialog() == nullptr; }));
  }
}

// Covers the copy's name and bytes, the refusal of a second copy while one runs, and a target
// folder whose last byte looks like a path separator.
TEST_F(VexaTest, AFileCopyKeepsItsNameAndASecondCopyWaits) {
  std::filesystem::create_directories(cFolder_ + "/目标");
  std::ofstream(cFolder_ + "/report.tesk", std::ios::binary) << "11+0001\r\n";
  View& left = addView<View>(DV_FIXED | DV_FILES);
  View& right = addView<View>(DV_FIXED | DV_FILES);
  (void)left;
  ASSERT_TRUE(right.StartFileCopy("C:\\report.tesk", "C:\\目标", DROP_COPY));
  ASSERT_NE(right.CopyDialog(), nullptr) << "the copy box shows while the worker copies";
  EXPECT_FALSE(right.StartFileCopy("C:\\report.tesk", "C:\\", DROP_COPY)) << "one copy at a time";
  // The refusal is what raised this one prompt. The count is checked again at the end and must
  // still be 1, so neither finished copy asked or complained.
  EXPECT_EQ(prompt_.shown().size(), 1u);
  ASSERT_TRUE(pumpUntil([&] { return right.CopyDialog() == nullptr; }));
  std::ifstream copied(cFolder_ + "/目标/report.tesk", std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  std::string bytes((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "11+0001\r\n") << "a PC copy keeps the whole extension";

  // A folder a program of code page 936 named "表乗" ends in 0x5C, the second byte of 乗.
  const std::string biaoJo = "\xB1\xED\x81\x5C";
  // 0x5C is also the code of the backslash. Code that splits the path byte by byte would cut the
  // name after 0x81 and miss the folder, so the file must turn up below under the full four bytes.
  std::filesystem::create_directories(cFolder_ + "/" + biaoJo);
  ASSERT_TRUE(right.StartFileCopy("C:\\report.tesk", "C:\\" + biaoJo, DROP_COPY));
  ASSERT_TRUE(pumpUntil([&] { return right.CopyDialog() == nullptr; }));
  EXPECT_TRUE(std::filesystem::is_regular_file(cFolder_ + "/" + biaoJo + "/report.tesk"));
  EXPECT_EQ(prompt_.shown().size(), 1u);
}

// Both commands are checked with the driver idle and then busy. The idle pass proves that they can
// be enabled at all, so the disabled state comes from the busy flag.
TEST_F(VexaTest, UpdateAndPortSettingsWaitWhileADriverIsBusy) {
  testsupport::PtyPair pty;
  registerPort(pty.slavePath(), "COM3");
  assign("COM3", "OstraB/D");
  View& view = addView<View>(DV_PORTS | DV_FILES);
  drivers::COstra* driver = view.DriverOf("COM3");
  // The driver object is there without any expansion, so its busy flag can be set while the port
  // is still unopened.
  ASSERT_NE(driver, nullptr);
  for (int busy : {0, 1}) {
    driver->SetBusy(busy);
    for (int id : {ID_REFRESH, ID_PORT_SETTINGS}) {
      // A new CmdUI for each query, so that no enabled flag is carried over from the last one.
      platform::ui::CmdUI ui(id);
      ASSERT_TRUE(view.RunUpdate(ui));
      EXPECT_EQ(ui.enabled, busy == 0) << id;
    }
  }
  // The driver is left idle again before the fixture takes the view down.
  driver->SetBusy(0);
}

TEST_F(VexaTest, TheMainWindowShowsBothPanes) {
  testsupport::PtyPair pty;
  registerPort(pty.slavePath(), "COM3");
  assign("COM3", "");
  CVEXAFrame frame(QStringLiteral("Vexa Class"));
  platform::ui::Document document;
  // The views have to be in the document before the loop below can initialise them.
  frame.CreateClient(&document, {});
  // The document template initialises the views, as it does when the program starts.
  for (platform::ui::View* view : document.Views()) view->OnInitialUpdate();
  // Shown before the visibility checks, because Qt calls a child widget visible only when its
  // window is shown too.
  frame.show();
  ASSERT_NE(frame.LeftPane(), nullptr);
  ASSERT_NE(frame.RightPane(), nullptr);
  EXPECT_TRUE(frame.LeftPane()->isVisible());
  EXPECT_TRUE(frame.RightPane()->isVisible());
  EXPECT_EQ(frame.LeftPane()->GetFlags(), DV_PORTS | DV_FILES | DV_MEMORY_CARDS);
  EXPECT_NE(root(*frame.LeftPane(), "COM3"), nullptr) << "the ports are in the left pane";
  EXPECT_EQ(root(*frame.RightPane(), "COM3"), nullptr);
  EXPECT_NE(root(*frame.RightPane(), "C:\\"), nullptr) << "the PC's drives are in the right pane";
  EXPECT_EQ(frame.WindowClassName(), QStringLiteral("Vexa Class"));
  EXPECT_EQ(frame.FilterBox()->count(), 9);
}

// The numbering is tested end to end: FOLDER and FOLDER2 are taken, so the next folder has to be
// number 3. It must also be selected, lie under the card's node and be open for renaming.
TEST_F(VexaTest, ANewInstrumentFolderTakesTheFirstFreeNumber) {
  // The memory card of a protocol-library instrument already holds "Folder" and "Folder2".
  testsupport::TempDir card;
  testsupport::TempDir internal;
  for (const char* taken : {"FOLDER", "FOLDER2"}) std::filesystem::create_directories(card.path() + "/" + taken);
  // The simulator serves two temporary directories as the instrument's storage, so what the view
  // creates on the card can be read back from the disk.
  simulator::testing::SimulatedInstrument instrument(
      nlohmann::json{{"fileService", {{"card", card.path()}, {"internal", internal.path()}}}}, "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assignWithSettings("COM3", "OstraE", "38400");
  View& view = addView<View>(DV_PORTS | DV_FILES);
  QTreeWidgetItem* port = root(view, "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  QTreeWidgetItem* cardNode = findBelow(port, "Memory Card");
  ASSERT_NE(cardNode, nullptr) << texts(port).join(", ").toStdString();
  view.CreateDeviceFolder(cardNode);
  std::vector<std::string> made;
  // Names are upper-cased because the case the view chooses doesn't matter here, and sorted
  // afterwards because a directory iterator gives no fixed order.
  for (const auto& entry : std::filesystem::directory_iterator(card.path()))
    made.push_back(QString::fromStdString(entry.path().filename().string()).toUpper().toStdString());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"FOLDER", "FOLDER2", "FOLDER3"}));
  QTreeWidgetItem* current = view.Tree()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0).toUpper(), "FOLDER3") << "the new folder is selected";
  EXPECT_EQ(current->parent(), cardNode);
  EXPECT_TRUE(cardNode->isExpanded());
  // The cast is needed for editingItem, which a plain QTreeWidget doesn't have.
  auto* tree = qobject_cast<explorer::DriveTree*>(view.Tree());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->editingItem(), current) << "and its label is being edited";
}

// An instrument's port opens with its current settings, else its class's defaults: a section
// counts only when stored whole.
TEST_F(VexaTest, APortOpensWithTheCurrentSettingsElseItsClassDefaults) {
  // Each section is cut after its baud rate, so a row can store the head without the rest. The two
  // rates differ, 19200 against 4800, and so tell which section the port was opened with.
  const std::string current = "[CURRENTSETTINGS_OstraB/D]\r\nBaudrate=19200\r\n";
  const std::string currentRest = "Parity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n";
  const std::string defaults = "[SETTINGS_OstraB/D]\r\nBaudrate=4800\r\n";
  const std::string defaultsRest = "Parity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n";
  const struct Row {
    const char* name;
    std::string stored;
    // In the third row the current section holds just its 19200. The expected 4800 shows that a
    // partial section is passed over as a whole and not filled up from the defaults.
    std::uint32_t baud;
    int dataBits;
  } rows[] = {
      {"current settings stored whole", current + currentRest + defaults + defaultsRest, 19200, 8},
      {"no current settings", defaults + defaultsRest, 4800, 8},
      {"current settings stored in part", current + defaults + defaultsRest, 4800, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    simulator::testing::SimulatedInstrument instrument(drivers::testing::newerScenario(), "COM3");
    ASSERT_TRUE(instrument.started());
    EnumerateComPorts(nullptr, true);
    UlmIniAccess::reset();
    // The port's assignment is written together with the settings, after the reset and before the
    // view is built, so the view finds the row's text and nothing of the last row.
    writeIni(row.stored + "[COM]\r\nPortname1=COM3\r\nCOM1=OstraB/D\r\n");
    View& view = addView<View>(DV_PORTS);
    QTreeWidgetItem* port = root(view, "COM3");
    ASSERT_NE(port, nullptr);
    port->setExpanded(true);
    // The line settings are read through the derived class. The result is null both when there is
    // no driver and when it is of another type.
    auto* driver = dynamic_cast<drivers::COstraA*>(view.DriverOf("COM3"));
    ASSERT_NE(driver, nullptr) << "the port did not open";
    EXPECT_EQ(driver->lineSettings().baudRate, row.baud);
    EXPECT_EQ(driver->lineSettings().dataBits, row.dataBits);
    // Taken out of the document before it is deleted, so that the document keeps no pointer to a
    // dead view when the next row adds its own.
    document_.RemoveView(&view);
    delete &view;
  }
}

TEST_F(VexaTest, TheCommandsCarryTheirStatusPromptsAndTooltips) {
  CVEXAFrame frame(QStringLiteral("Vexa Class"));
  struct Case {
    int id;
    const char* prompt;
    const char* tip;
  } cases[] = {
      {ID_NEW_FOLDER, "Create a new folder", "New Folder"},
      {ID_REFRESH, "Update the devices", "Update Devices"},
      {ID_PORT_SETTINGS, "Change instrument and port settings", "Port Settings"},
      {ID_VIEW_STATUS_BAR, "Show or hide the status bar", "Toggle StatusBar"},
      {platform::ui::ID_APP_EXIT, "Quit the application", "Exit"},
  };
  for (const Case& c : cases) {
    QAction* action = frame.CommandAction(c.id);
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->statusTip(), c.prompt);
    EXPECT_EQ(action->toolTip(), c.tip);
  }
  // The filter box is a widget and not a command's action, so its prompt is checked apart from the
  // table.
  EXPECT_EQ(frame.FilterBox()->statusTip(), "Change the file-filter setting");
}

// The letter after '&' in a menu text, lower-cased; none when the text has no access key.
QChar accessKey(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  // A doubled '&' stands for the character itself and gives no key, and an '&' at the end has no
  // letter after it. "E&xit" has its '&' at 1 and gives 'x'; "&File" gives 'f'.
  return at >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('&') ? text[at + 1].toLower() : QChar();
}

TEST_F(VexaTest, EveryMenuEntryHasItsOwnAccessKey) {
  CVEXAFrame frame(QStringLiteral("Vexa Class"));
  // The menu bar's titles form the first group and each title's menu adds another. A key has to be
  // unique within its group alone, so the same letter may serve in two menus.
  QList<QList<QAction*>> menus{frame.menuBar()->actions()};
  for (QAction* title : frame.menuBar()->actions())
    if (title->menu() != nullptr) menus << title->menu()->actions();
  for (const QList<QAction*>& entries : menus) {
    QString keys;
    for (QAction* entry : entries) {
      if (entry->isSeparator()) continue;
      const QChar key = accessKey(entry->text());
      EXPECT_FALSE(key.isNull()) << entry->text().toStdString() << " has no access key";
      // The null test comes first so that an entry without a key fails once, for the missing key,
      // and not again as a repeat.
      EXPECT_FALSE(!key.isNull() && keys.contains(key)) << entry->text().toStdString() << " repeats its menu's key";
      keys += key;
    }
  }
}

// The filter is what follows "*." inside the parentheses, at its full length: "tesk" keeps its
// four letters. Text without that form comes back as it is, even "abc." with its closing dot.
TEST(VexaFrameFilter, KeepsTheWholeExtension) {
  struct Case {
    const char* text;
    const char* filter;
  } cases[] = {
      {"All files (*.*)", "*"},       {"Tesk files (*.tesk)", "tesk"}, {"Codelists (*.crf)", "crf"},
      {"*", "*"},                     {"abc.", "abc."},                {"nodot", "nodot"},
  };
  for (const Case& c : cases) EXPECT_EQ(CVEXAFrame::FilterOf(QString::fromUtf8(c.text)), c.filter) << c.text;
}

}  // namespace
