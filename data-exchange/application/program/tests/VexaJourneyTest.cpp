// Vexa as a surveyor uses it: the program started as it starts (its document template makes
// the frame and both panes) beside a simulated total station on a pseudo-terminal, worked
// only by clicks, keys and the frame's own commands, with the real option dialogs answered as
// a user answers them. The main window and each dialog with a Chinese target are kept as
// screenshots.

#include "VexaProgram.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/program/VexaApp.h"
#include "data-exchange/application/explorer/DriveViewEx.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "data-exchange/application/program/VexaView.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Codepage.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/CommandWalk.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/WindowTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <QComboBox>
#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>

namespace {

class VexaJourney : public VexaProgram {
 protected:
  VexaJourney() : zFolder_(suite_.path() + "/z") {
    std::filesystem::create_directories(zFolder_);
    z_.emplace('Z', zFolder_);
    std::filesystem::create_directories(cFolder_ + "/测量数据");
    std::ofstream(cFolder_ + "/测量数据/点.tesk", std::ios::binary) << "110001+00000021 81..00+00001000 \r\n";
    std::ofstream(cFolder_ + "/格式.frt", std::ios::binary) << "@frt_orig\r\nA\r\n";
  }
  ~VexaJourney() override { closeProgram(); }

  void start() {
    instrument_.emplace(drivers::testing::newerScenario(), "COM3");
    ASSERT_TRUE(instrument_->started());
    EnumerateComPorts(nullptr, true);
    assign("COM3", "OstraB/D");
    ASSERT_TRUE(startProgram());
  }
  // A protocol-library instrument whose memory card is the folder card_.
  void startRemote() {
    instrument_.emplace(nlohmann::json{{"fileService", {{"card", card_.path()}, {"internal", internal_.path()}}}},
                        "COM3");
    ASSERT_TRUE(instrument_->started());
    EnumerateComPorts(nullptr, true);
    assignWithSettings("COM3", "OstraE", "38400");
    ASSERT_TRUE(startProgram());
  }
  // Two simulated total stations, on COM3 and COM6; the second plays second.
  void startTwo(const nlohmann::json& second) {
    instrument_.emplace(drivers::testing::newerScenario(), "COM3");
    ASSERT_TRUE(instrument_->started());
    secondInstrument_.emplace(second, "COM6");
    ASSERT_TRUE(secondInstrument_->started());
    EnumerateComPorts(nullptr, true);
    writeIni("[CURRENTSETTINGS_OstraB/D]\r\nBaudrate=38400\r\nParity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n"
             "[COM]\r\nPortname1=COM3\r\nCOM1=OstraB/D\r\nPortname2=COM6\r\nCOM2=OstraB/D\r\n");
    ASSERT_TRUE(startProgram());
  }

  // The child of node labelled text, opening nothing.
  static QTreeWidgetItem* child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; node != nullptr && i < node->childCount(); ++i)
      if (node->child(i)->text(0) == text) return node->child(i);
    return nullptr;
  }
  bool enabled(int id) {
    frame_->UpdateCommandUi();
    return frame_->CommandAction(id)->isEnabled();
  }
  // Runs the frame's command id while a user answers the first option dialog that comes up:
  // act gets the dialog, then the dialog is confirmed (or cancelled). True when one came.
  bool answerDialog(int id, const std::function<void(CDialogEx&)>& act, bool confirm, const std::string& shot) {
    bool shown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CDialogEx*>(QApplication::activeModalWidget());
      if (dialog == nullptr || shown) return;
      shown = true;
      act(*dialog);
      EXPECT_TRUE(dialog->grab().save(QString::fromStdString(testsupport::artifactPath(shot))));
      qobject_cast<QPushButton*>(dialog->GetDlgItem(confirm ? platform::ui::IDOK : platform::ui::IDCANCEL))->click();
    });
    user.start(20);
    frame_->CommandAction(id)->trigger();
    pumpUntil([&] { return shown; });
    return shown;
  }
  // The port's node ("COM3", then "COM3: " and the instrument once it is open).
  QTreeWidgetItem* portNode(const QString& port = QStringLiteral("COM3")) {
    for (int i = 0; i < left().Tree()->topLevelItemCount(); ++i) {
      const QString text = left().Tree()->topLevelItem(i)->text(0);
      if (text == port || text.startsWith(port + QLatin1Char(':'))) return left().Tree()->topLevelItem(i);
    }
    return nullptr;
  }
  // The port's sub-tree, opened by the user.
  QTreeWidgetItem* openPort(const QString& awaited = QStringLiteral("JOB2")) {
    if (portNode() == nullptr) return nullptr;
    click(left(), portNode());
    QTest::keyClick(left().Tree(), Qt::Key_Right);
    pumpUntil([&] { return portNode() != nullptr && findBelow(portNode(), awaited) != nullptr; });
    return portNode();
  }
  // Receives the measurements of JOB2 into the right pane's folder node under the typed name;
  // true when the dialog came and showed that folder as the target.
  bool receiveInto(QTreeWidgetItem* folder, const QString& typed, const QString& shownFolder, const std::string& shot) {
    QTreeWidgetItem* measurements = findBelow(findBelow(portNode(), "JOB2"), "Measurement Data");
    if (measurements == nullptr || folder == nullptr) return false;
    click(right(), folder);
    click(left(), measurements);
    if (!enabled(ID_COPY)) return false;
    QString target;
    const bool asked = answerDialog(
        ID_COPY,
        [&](CDialogEx& dialog) {
          target = dialog.GetDlgItemText(1028);
          auto* name = qobject_cast<QLineEdit*>(dialog.GetDlgItem(1030));
          name->setFocus();
          name->selectAll();
          QInputMethodEvent input;
          input.setCommitString(typed);
          QApplication::sendEvent(name, &input);
        },
        true, shot);
    EXPECT_EQ(target, shownFolder);
    return asked && target == shownFolder;
  }

  std::string zFolder_;
  testsupport::TempDir card_;
  testsupport::TempDir internal_;
  std::optional<platform::fs::ScopedDrive> z_;
  std::optional<simulator::testing::SimulatedInstrument> instrument_;
  std::optional<simulator::testing::SimulatedInstrument> secondInstrument_;
};

TEST_F(VexaJourney, EachDriveOnceAndCommandsActOnThePaneTheUserIsIn) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(frame_->grab().save(QString::fromStdString(testsupport::artifactPath("vexa-main-window-first-start.png"))));
  frame_->resize(1100, 700);
  QStringList drives;
  for (int i = 0; i < right().Tree()->topLevelItemCount(); ++i) drives << right().Tree()->topLevelItem(i)->text(0);
  EXPECT_EQ(drives.count("C:\\"), 1) << drives.join(", ").toStdString();
  EXPECT_EQ(drives.count("Z:\\"), 1) << drives.join(", ").toStdString();

  QTreeWidgetItem* port = openPort();
  ASSERT_NE(port, nullptr);
  QTreeWidgetItem* job = findBelow(port, "JOB2");
  ASSERT_NE(job, nullptr) << texts(port).join(", ").toStdString();
  QTreeWidgetItem* measurements = findBelow(job, "Measurement Data");
  ASSERT_NE(measurements, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);

  // The instrument's measurements are selected on the left, then the user clicks a PC folder.
  click(left(), measurements);
  click(right(), survey);
  EXPECT_EQ(right().Tree()->currentItem(), survey);
  EXPECT_EQ(frame_->GetActiveView(), &right());
  EXPECT_TRUE(enabled(ID_DELETE));
  prompt_.queue(platform::prompt::Answer::No);
  frame_->CommandAction(ID_DELETE)->trigger();
  ASSERT_FALSE(prompt_.shown().empty()) << "Delete asks first";
  const std::string question = prompt_.shown().back().text;
  EXPECT_NE(question.find("测量数据"), std::string::npos) << question;
  EXPECT_EQ(question.find("Measurement"), std::string::npos) << "never the instrument's data: " << question;
  EXPECT_TRUE(std::filesystem::is_directory(cFolder_ + "/测量数据")) << "No keeps the folder";
  instrument_->stop();
  EXPECT_EQ(instrument_->transcript().find("ERASE"), std::string::npos) << "nothing was erased on the instrument";
}

TEST_F(VexaJourney, APcFileMayBeCopiedToAnInstrumentFolderOnlyFromThePaneItIsIn) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* port = openPort();
  QTreeWidgetItem* jobs = findBelow(port, "Jobs");
  ASSERT_NE(jobs, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);
  QTreeWidgetItem* points = open(right(), survey, "点.tesk");
  ASSERT_NE(points, nullptr);
  click(left(), jobs);
  click(right(), points);
  EXPECT_TRUE(enabled(ID_COPY)) << "PC file -> instrument folder";
  click(left(), jobs);
  EXPECT_FALSE(enabled(ID_COPY)) << "an instrument folder cannot be copied onto a PC file";
}

TEST_F(VexaJourney, AJobPartArrivesInAChineseFolderUnderTheTypedChineseName) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* port = openPort();
  QTreeWidgetItem* measurements = findBelow(findBelow(port, "JOB2"), "Measurement Data");
  ASSERT_NE(measurements, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);
  ASSERT_TRUE(receiveInto(survey, QStringLiteral("测试点.mdt"), QStringLiteral("C:\\测量数据"),
                          "vexa-journey-job-download-chinese.png"));
  const std::string arrived = cFolder_ + "/测量数据/测试点.mdt";
  EXPECT_TRUE(pumpUntil([&] { return readFile(arrived) == kJob2Measurements; })) << readFile(arrived);
  EXPECT_TRUE(prompt_.shown().empty());
}

// Measurements received into a file another program holds are refused at the download
// dialog's OK, with the box that names the file and why, before the instrument is asked for
// them and before the replace question; the file keeps its bytes.
TEST_F(VexaJourney, AJobPartForAFileAnotherProgramHoldsIsRefusedAtTheDialogsOk) {
  std::filesystem::create_directories(cFolder_ + "/目标");
  const std::string held = cFolder_ + "/目标/old.mdt";
  std::ofstream(held, std::ios::binary) << "the user's data\r\n";
  const platform::fs::testing::HeldByAnotherProgram other(held);
  ASSERT_TRUE(other.holds());
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  ASSERT_NE(openPort(), nullptr);
  QTreeWidgetItem* folder = open(right(), root(right(), "C:\\"), QStringLiteral("目标"));
  ASSERT_NE(folder, nullptr);
  ASSERT_TRUE(receiveInto(folder, QStringLiteral("old.mdt"), QStringLiteral("C:\\目标"),
                          "vexa-journey-download-into-held-file.png"));
  ASSERT_TRUE(pumpUntil([&] { return !prompt_.shown().empty(); }));
  ASSERT_EQ(prompt_.shown().size(), 1u);
  const std::string box = prompt_.shown()[0].text;
  EXPECT_NE(box.find("C:\\目标\\old.mdt"), std::string::npos) << box;
  EXPECT_TRUE(box.find("open in another program") != std::string::npos ||
              box.find("另一个程序中打开") != std::string::npos)
      << box;
  drivers::COstra* driver = left().DriverOf("COM3");
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return !driver->workerRunning() && !driver->IsBusy(); }));
  EXPECT_EQ(readFile(held), "the user's data\r\n");
  instrument_->stop();
  const std::string transcript = instrument_->transcript();
  EXPECT_EQ(transcript.find("RCV"), std::string::npos) << transcript;
}

TEST_F(VexaJourney, AFormatFileForASlotOffersOnlyTheSlotsFromTwoOn) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* port = openPort();
  QTreeWidgetItem* slot = findBelow(findBelow(port, "Formats"), "Format File");
  ASSERT_NE(slot, nullptr);
  QTreeWidgetItem* format = open(right(), root(right(), "C:\\"), "格式.frt");
  ASSERT_NE(format, nullptr);
  click(left(), slot);
  click(right(), format);
  ASSERT_TRUE(enabled(ID_COPY));
  QStringList offered;
  QString source;
  const bool asked = answerDialog(
      ID_COPY,
      [&](CDialogEx& dialog) {
        source = dialog.GetDlgItemText(1026);
        auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(1032));
        for (int i = 0; list != nullptr && i < list->count(); ++i) offered << list->itemText(i);
      },
      false, "vexa-journey-format-upload-chinese.png");
  ASSERT_TRUE(asked);
  EXPECT_TRUE(source.contains(QStringLiteral("C:\\格式.frt"))) << source.toStdString();
  ASSERT_EQ(offered.size(), 3) << offered.join(", ").toStdString();
  EXPECT_TRUE(offered[0].startsWith(QStringLiteral("Format File 1: MINE"))) << offered.join(", ").toStdString();
  for (const QString& item : offered) {
    EXPECT_FALSE(item.contains(QStringLiteral("STD"))) << "slot 0 is never offered";
    EXPECT_FALSE(item.contains(QStringLiteral("TESK"))) << "slot 1 is never offered";
  }
}

TEST_F(VexaJourney, AfterUpdateThePathBarShowsTheSelectionAsItIsNow) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* job = findBelow(openPort(), "JOB2");
  ASSERT_NE(job, nullptr);
  click(left(), job);
  QLabel* label = nullptr;
  for (QLabel* candidate : frame_->findChildren<QLabel*>())
    if (candidate->text().startsWith(QStringLiteral(" COM3")) && candidate->text().contains(QStringLiteral("JOB2")))
      label = candidate;
  ASSERT_NE(label, nullptr) << "the path bar shows the job";
  ASSERT_TRUE(enabled(ID_REFRESH));
  frame_->CommandAction(ID_REFRESH)->trigger();
  QString shown;
  for (QTreeWidgetItem* node = left().Tree()->currentItem(); node != nullptr; node = node->parent()) {
    QString text = node->text(0);
    if (!shown.isEmpty() && !text.endsWith('\\')) text += '\\';
    shown = text + shown;
  }
  EXPECT_EQ(label->text(), QStringLiteral(" ") + shown) << "never the node that Update replaced";
}

// Update lists an instrument's folders as its first listing does, Codelists, Jobs, Formats,
// also where another port's node is put back beside it.
TEST_F(VexaJourney, UpdateKeepsTheOrderOfAnInstrumentsFolders) {
  ASSERT_NO_FATAL_FAILURE(startTwo(drivers::testing::newerScenario()));
  const QStringList expected{QStringLiteral("Codelists"), QStringLiteral("Jobs"), QStringLiteral("Formats")};
  const auto folders = [&](const QString& port) {
    QStringList texts;
    QTreeWidgetItem* node = portNode(port);
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
  };
  for (const QString& port : {QStringLiteral("COM3"), QStringLiteral("COM6")}) {
    ASSERT_NE(portNode(port), nullptr) << port.toStdString();
    click(left(), portNode(port));
    QTest::keyClick(left().Tree(), Qt::Key_Right);
    pumpUntil([&] { return folders(port).size() == 3; });
    EXPECT_EQ(folders(port), expected) << port.toStdString();
  }
  ASSERT_TRUE(enabled(ID_REFRESH));
  frame_->CommandAction(ID_REFRESH)->trigger();
  for (const QString& port : {QStringLiteral("COM3"), QStringLiteral("COM6")}) {
    ASSERT_NE(portNode(port), nullptr) << port.toStdString();
    click(left(), portNode(port));
    QTest::keyClick(left().Tree(), Qt::Key_Right);
    pumpUntil([&] { return folders(port).size() == 3; });
    EXPECT_EQ(folders(port), expected) << port.toStdString() << " after Update";
  }
}

// Update and Port Settings' OK both list the instruments again.
TEST_F(VexaJourney, WhileUpdateRunsThePathBarNeverShowsTheNodeItReplaces) {
  ASSERT_NO_FATAL_FAILURE(startTwo(drivers::testing::newerScenario()));
  frame_->resize(1100, 700);
  ASSERT_NE(findBelow(openPort(), "JOB2"), nullptr);
  ASSERT_NE(portNode(QStringLiteral("COM6")), nullptr);
  const struct {
    const char* what;
    bool sheet;  // the rebuild follows a sheet, while which the path bar is not watched
    std::function<void()> run;
  } rebuilds[] = {
      {"Update", false,
       [this] {
         ASSERT_TRUE(enabled(ID_REFRESH));
         frame_->CommandAction(ID_REFRESH)->trigger();
       }},
      {"Port Settings, OK", true,
       [this] {
         ASSERT_TRUE(enabled(ID_PORT_SETTINGS));
         EXPECT_TRUE(answerPortSheet([this] { frame_->CommandAction(ID_PORT_SETTINGS)->trigger(); }, true));
       }},
  };
  for (const auto& rebuild : rebuilds) {
    SCOPED_TRACE(rebuild.what);
    ASSERT_NE(portNode(), nullptr);
    click(left(), portNode());
    QLabel* label = nullptr;
    for (QLabel* candidate : frame_->findChildren<QLabel*>())
      if (candidate->text().startsWith(QStringLiteral(" COM3"))) label = candidate;
    ASSERT_NE(label, nullptr) << "the path bar shows the port";
    // What the path bar shows while the instruments are listed again (the window's events
    // go on): the port nodes go one after the other, the selection moving on to the next one
    // before that goes too.
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // The sheet aside: the wait of the instruments' connection has a modal window of its own.
      if (!rebuild.sheet || qobject_cast<platform::ui::PropertySheet*>(QApplication::activeModalWidget()) == nullptr)
        seen << label->text();
    });
    watch.start(5);
    rebuild.run();
    watch.stop();
    ASSERT_FALSE(seen.isEmpty()) << "the update ran with the window's events going";
    QStringList named;
    for (const QString& text : seen)
      if (!text.trimmed().isEmpty()) named << text;
    named.removeDuplicates();
    EXPECT_TRUE(named.isEmpty()) << "nodes that Update replaces:" << named.join(",").toStdString();
    QTreeWidgetItem* current = left().Tree()->currentItem();
    EXPECT_EQ(label->text(), QStringLiteral(" ") + (current != nullptr ? QString::fromStdString(left().GetItemPath(current)) : QString()))
        << "afterwards the selection as it is now";
  }
}

TEST_F(VexaJourney, AnInstrumentSilentOnceAtUpdateIsListedAtItsNextExpansion) {
  nlohmann::json silentOnce = drivers::testing::newerScenario();
  silentOnce["faults"] = nlohmann::json::array({{{"command", "JOB/CONF/LIST"}, {"kind", "silence"}, {"times", 1}}});
  ASSERT_NO_FATAL_FAILURE(startTwo(silentOnce));
  frame_->resize(1100, 700);
  click(left(), portNode());
  ASSERT_TRUE(enabled(ID_REFRESH));
  // Update opens both instruments; the one on COM6 lets its job list go unanswered once.
  frame_->CommandAction(ID_REFRESH)->trigger();
  ASSERT_NE(findBelow(portNode(), "JOB2"), nullptr) << texts(portNode()).join(", ").toStdString();
  QTreeWidgetItem* silent = portNode(QStringLiteral("COM6"));
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(texts(silent), QStringList{"<device not detected>"});
  // The user opens it: it is asked again, and answers.
  click(left(), silent);
  QTest::keyClick(left().Tree(), Qt::Key_Right);
  EXPECT_TRUE(pumpUntil([&] { return findBelow(portNode(QStringLiteral("COM6")), "JOB2") != nullptr; }))
      << texts(portNode(QStringLiteral("COM6"))).join(", ").toStdString();
  secondInstrument_->stop();
  const std::string t = secondInstrument_->transcript();
  EXPECT_NE(t.find("FAULT: silence"), std::string::npos) << t;
}

}  // namespace

namespace {

// "测试" as a program of code page 936 names a folder: GBK bytes, no UTF-8.
const std::string kGbkFolder = "\xB2\xE2\xCA\xD4";

TEST_F(VexaJourney, AFolderNamedInGbkTakesADownloadBeforeAndAfterUpdate) {
  std::filesystem::create_directories(cFolder_ + "/" + kGbkFolder);
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  ASSERT_NE(openPort(), nullptr);
  QTreeWidgetItem* folder = open(right(), root(right(), "C:\\"), QStringLiteral("测试"));
  ASSERT_NE(folder, nullptr) << "shown decoded as GBK";
  EXPECT_EQ(folder->text(0), QStringLiteral("测试"));
  ASSERT_TRUE(receiveInto(folder, QStringLiteral("测量一.mdt"), QStringLiteral("C:\\测试"),
                          "vexa-journey-download-into-gbk-folder.png"));
  const std::string first = cFolder_ + "/" + kGbkFolder + "/测量一.mdt";
  EXPECT_TRUE(pumpUntil([&] { return readFile(first) == kJob2Measurements; })) << readFile(first);
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;

  EXPECT_TRUE(pumpUntil([&] { return folder->childCount() > 0; })) << "the folder shows it has content";

  // Update (F5) in the pane the folder is in, once no transfer runs.
  click(right(), folder);
  ASSERT_TRUE(pumpUntil([&] { return enabled(ID_REFRESH); }));
  QTest::keyClick(right().Tree(), Qt::Key_F5);
  folder = child(root(right(), "C:\\"), QStringLiteral("测试"));
  ASSERT_NE(folder, nullptr) << "after Update too";
  EXPECT_GT(folder->childCount(), 0) << "it keeps its expand button";
  ASSERT_NE(openPort(), nullptr);
  ASSERT_TRUE(receiveInto(folder, QStringLiteral("测量二.mdt"), QStringLiteral("C:\\测试"),
                          "vexa-journey-download-into-gbk-folder-after-update.png"));
  const std::string second = cFolder_ + "/" + kGbkFolder + "/测量二.mdt";
  EXPECT_TRUE(pumpUntil([&] { return readFile(second) == kJob2Measurements; })) << readFile(second);
  open(right(), folder, QString());
  EXPECT_EQ(texts(folder), (QStringList{"测量一.mdt", "测量二.mdt"})) << "its files stay in the tree";
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
}

// The Data Download dialog's "Target Location:" names the folder the user chose as the tree
// does: the folder in GBK bytes beside its UTF-8 twin by its "(GBK)" mark, the twin without
// one; each receives the measurements into itself.
TEST_F(VexaJourney, TheDownloadDialogNamesAGbkFolderBesideItsTwinByItsMark) {
  std::filesystem::create_directories(cFolder_ + "/" + kGbkFolder);
  std::filesystem::create_directories(cFolder_ + "/测试");
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  const struct {
    QString node;
    std::string folder;
  } cases[] = {{QStringLiteral("测试 (GBK)"), kGbkFolder}, {QStringLiteral("测试"), "测试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node.toStdString());
    ASSERT_NE(openPort(), nullptr);
    QTreeWidgetItem* drive = root(right(), "C:\\");
    open(right(), drive, QString());
    QTreeWidgetItem* folder = child(drive, c.node);
    ASSERT_NE(folder, nullptr) << texts(drive).join(", ").toStdString();
    ASSERT_TRUE(receiveInto(folder, QStringLiteral("测量.mdt"), QStringLiteral("C:\\") + c.node,
                            "vexa-journey-download-into-gbk-twin.png"));
    const std::string arrived = cFolder_ + "/" + c.folder + "/测量.mdt";
    EXPECT_TRUE(pumpUntil([&] { return readFile(arrived) == kJob2Measurements; })) << readFile(arrived);
    drivers::COstra* driver = left().DriverOf("COM3");
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !driver->workerRunning() && !driver->IsBusy(); }));
  }
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
}

TEST_F(VexaJourney, AReceivedFileShowsInItsUnopenedFolderWithoutUpdate) {
  std::filesystem::create_directories(cFolder_ + "/只读");
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  ASSERT_NE(openPort(), nullptr);
  QTreeWidgetItem* folder = open(right(), root(right(), "C:\\"), QStringLiteral("只读"));
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->childCount(), 0) << "an empty folder has no expand button";
  ASSERT_TRUE(receiveInto(folder, QStringLiteral("JOB2.mdt"), QStringLiteral("C:\\只读"),
                          "vexa-journey-download-into-unopened-folder.png"));
  EXPECT_TRUE(pumpUntil([&] { return folder->childCount() > 0; })) << "the folder was looked at when the transfer ended";
  EXPECT_EQ(readFile(cFolder_ + "/只读/JOB2.mdt"), kJob2Measurements);
  open(right(), folder, QString());
  EXPECT_EQ(texts(folder), QStringList{"JOB2.mdt"});
}

TEST_F(VexaJourney, ADownloadIntoAnOpenFolderOfTwentyThousandFilesLeavesTheWindowAnswering) {
  const std::string big = cFolder_ + "/点库";
  std::filesystem::create_directories(big);
  for (int i = 0; i < 20000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/点%05d.tesk", i);
    std::ofstream(big + name, std::ios::binary) << "11+0001\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  ASSERT_NE(openPort(), nullptr);
  QTreeWidgetItem* folder = open(right(), root(right(), "C:\\"), QStringLiteral("点库"));
  ASSERT_NE(folder, nullptr);
  open(right(), folder, QString());
  ASSERT_EQ(folder->childCount(), 20000);

  // The window's timer while the transfer runs and ends, until the folder shows the new file:
  // the thread never works a second without it, and never stands still for long, also on a
  // loaded machine.
  testsupport::WindowTimer timer(20);
  ASSERT_TRUE(receiveInto(folder, QStringLiteral("点10000测量.mdt"), QStringLiteral("C:\\点库"),
                          "vexa-journey-download-into-big-folder.png"));
  timer.start();
  EXPECT_TRUE(pumpUntil([&] { return child(folder, QStringLiteral("点10000测量.mdt")) != nullptr; }, 120000))
      << "the folder shows the new file";
  timer.stop();
  EXPECT_LE(timer.longestWorkedMs(), 1000) << "milliseconds the window's thread worked without its timer";
  EXPECT_LT(timer.longestGapMs(), 5000) << "milliseconds without the window's timer";
  EXPECT_EQ(readFile(big + "/点10000测量.mdt"), kJob2Measurements);
  ASSERT_EQ(folder->childCount(), 20001) << "the other entries stay as they were";
  EXPECT_EQ(folder->child(10001)->text(0), QStringLiteral("点10000测量.mdt")) << "in its place by name";
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
}

TEST_F(VexaJourney, AChineseNamedFileGoesToTheCardUnderItsShortName) {
  std::filesystem::create_directories(card_.path() + "/JOBS");
  std::ofstream(card_.path() + "/JOBS/JOB1.TSK", std::ios::binary) << "job one\r\n";
  std::ofstream(cFolder_ + "/测量数据/测量记录一.txt", std::ios::binary) << "第一行\r\n";
  ASSERT_NO_FATAL_FAILURE(startRemote());
  frame_->resize(1100, 700);
  QTreeWidgetItem* port = openPort(QStringLiteral("JOB1.TSK"));
  QTreeWidgetItem* jobs = findBelow(port, "JOBS");
  ASSERT_NE(jobs, nullptr) << texts(port).join(", ").toStdString();
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), QStringLiteral("测量数据"));
  QTreeWidgetItem* file = open(right(), survey, QStringLiteral("测量记录一.txt"));
  ASSERT_NE(file, nullptr);
  click(left(), jobs);
  click(right(), file);
  ASSERT_TRUE(enabled(ID_COPY));
  frame_->CommandAction(ID_COPY)->trigger();
  // The card takes 8.3 names in code page 936: "测量记~1.TXT".
  const std::string onCard = card_.path() + "/JOBS/\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT";
  EXPECT_TRUE(pumpUntil([&] { return readFile(onCard) == "第一行\r\n"; })) << readFile(onCard);
  EXPECT_TRUE(pumpUntil([&] { return findBelow(jobs, QStringLiteral("测量记~1.TXT")) != nullptr; }))
      << texts(jobs).join(", ").toStdString();
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
  EXPECT_EQ(readFile(card_.path() + "/JOBS/JOB1.TSK"), "job one\r\n");
  instrument_->stop();
  const std::string t = instrument_->transcript();
  EXPECT_NE(t.find("FIL_Open"), std::string::npos) << t;
  EXPECT_EQ(t.find("FIL_Rename"), std::string::npos) << t;
}

// Short names on the card come from the card's folder, not from the file's PC neighbours:
// two Chinese-named files sent, one of them moved away on the PC, the other changed and sent
// again: it replaces its own earlier copy after a question naming that copy, and the card's
// other file keeps its bytes.
TEST_F(VexaJourney, ChineseNamedFilesSentAgainKeepTheCardsOtherFiles) {
  std::filesystem::create_directories(card_.path() + "/JOBS");
  std::ofstream(card_.path() + "/JOBS/JOB1.TSK", std::ios::binary) << "job one\r\n";
  const std::string pc = cFolder_ + "/测量数据/";
  std::ofstream(pc + "测量记录一.txt", std::ios::binary) << "一的第一版\r\n";
  std::ofstream(pc + "测量记录二.txt", std::ios::binary) << "二\r\n";
  std::ofstream(pc + "测量.txt", std::ios::binary) << "短名第一版\r\n";
  ASSERT_NO_FATAL_FAILURE(startRemote());
  frame_->resize(1100, 700);
  QTreeWidgetItem* jobs = findBelow(openPort(QStringLiteral("JOB1.TSK")), "JOBS");
  ASSERT_NE(jobs, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), QStringLiteral("测量数据"));
  // Sends the PC file to JOBS and waits until the card's file (GBK name) holds bytes.
  const auto send = [&](const QString& pcName, const std::string& cardName, const std::string& bytes) {
    QTreeWidgetItem* file = open(right(), survey, pcName);
    ASSERT_NE(file, nullptr) << pcName.toStdString();
    click(left(), jobs);
    click(right(), file);
    ASSERT_TRUE(enabled(ID_COPY));
    frame_->CommandAction(ID_COPY)->trigger();
    const std::string onCard = card_.path() + "/JOBS/" + cardName;
    EXPECT_TRUE(pumpUntil([&] { return readFile(onCard) == bytes; })) << pcName.toStdString() << ": " << readFile(onCard);
    EXPECT_TRUE(pumpUntil([&] { return findBelow(jobs, QString::fromStdString(platform::text::gbkToUtf8(cardName))) != nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return right().DriveBusyState(2) == 0; })) << "the transfer from C: has ended";
  };
  const std::string first = "\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT", second = "\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT";
  send(QStringLiteral("测量记录一.txt"), first, "一的第一版\r\n");
  send(QStringLiteral("测量记录二.txt"), second, "二\r\n");
  ASSERT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;

  std::filesystem::create_directories(cFolder_ + "/别处");
  std::filesystem::rename(pc + "测量记录二.txt", cFolder_ + "/别处/测量记录二.txt");
  std::ofstream(pc + "测量记录一.txt", std::ios::binary | std::ios::trunc) << "一的第二版\r\n";
  prompt_.queue(platform::prompt::Answer::Yes);
  send(QStringLiteral("测量记录一.txt"), first, "一的第二版\r\n");
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{355});
  EXPECT_NE(prompt_.shown().front().text.find("A:\\JOBS\\测量记~1.TXT\n"), std::string::npos) << prompt_.shown().front().text;
  EXPECT_EQ(readFile(card_.path() + "/JOBS/" + second), "二\r\n") << "the other file's bytes";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(card_.path() + "/JOBS"), {}), 3) << "no copy of a new name";

  // "测量.txt" is an 8.3 name already: sent again, it replaces its card file after a question
  // naming that file.
  const std::string shortOne = "\xB2\xE2\xC1\xBF.txt";
  send(QStringLiteral("测量.txt"), shortOne, "短名第一版\r\n");
  std::ofstream(pc + "测量.txt", std::ios::binary | std::ios::trunc) << "短名第二版\r\n";
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  send(QStringLiteral("测量.txt"), shortOne, "短名第二版\r\n");
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{355});
  const std::string question = prompt_.shown().front().text;
  EXPECT_NE(question.find("A:\\JOBS\\测量.txt"), std::string::npos) << question;
  EXPECT_NE(question.find("File does already exist. Should it be replaced?"), std::string::npos) << question;
  EXPECT_EQ(readFile(card_.path() + "/JOBS/JOB1.TSK"), "job one\r\n");
}

// An entry renamed in its pane (F2, a new name, Return), on the PC and on the instrument's
// memory card, whose driver reads the folder again after the rename: the renamed entry stays
// highlighted under its new name, and Delete asks about it, never about a neighbour.
struct RenamedEntry {
  const char* name;
  bool card;             // on the simulated instrument's memory card, else in C:
  const char* before;    // the entry renamed, in JOBS of the card or in C:
  const char* after;     // the name typed
  const char* neighbour; // the entry below it
};

void PrintTo(const RenamedEntry& entry, std::ostream* out) { *out << entry.name; }

class RenamedEntries : public VexaJourney, public ::testing::WithParamInterface<RenamedEntry> {};

TEST_P(RenamedEntries, StayHighlightedAndDeleteAsksAboutThem) {
  const RenamedEntry& entry = GetParam();
  const std::string folder = entry.card ? card_.path() + "/JOBS" : cFolder_ + "/作业";
  std::filesystem::create_directories(folder);
  for (const char* file : {entry.before, entry.neighbour}) std::ofstream(folder + "/" + file, std::ios::binary) << file;
  if (entry.card) {
    ASSERT_NO_FATAL_FAILURE(startRemote());
  } else {
    ASSERT_NO_FATAL_FAILURE(start());
  }
  frame_->resize(1100, 700);
  // The label editor takes the keys of an active window only.
  frame_->show();
  QApplication::setActiveWindow(frame_);
  CVEXAView& pane = entry.card ? left() : right();
  QTreeWidgetItem* jobs = entry.card ? findBelow(openPort(QString::fromLatin1(entry.before)), "JOBS")
                                     : open(pane, root(pane, "C:\\"), QStringLiteral("作业"));
  ASSERT_NE(jobs, nullptr);
  QTreeWidgetItem* renamed = open(pane, jobs, QString::fromLatin1(entry.before));
  ASSERT_NE(renamed, nullptr) << texts(jobs).join(", ").toStdString();
  click(pane, renamed);
  QTest::keyClick(pane.Tree(), Qt::Key_F2);
  ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, 5000))
      << "F2 edits the label";
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QTest::keyClicks(editor, QString::fromLatin1(entry.after));
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(folder + "/" + entry.after); }));
  QTreeWidgetItem* current = pane.Tree()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), QString::fromLatin1(entry.after)) << "the renamed entry stays highlighted";
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::No);
  QTest::keyClick(pane.Tree(), Qt::Key_Delete);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown().front().text.find(entry.after), std::string::npos) << prompt_.shown().front().text;
  EXPECT_EQ(prompt_.shown().front().text.find(entry.neighbour), std::string::npos) << prompt_.shown().front().text;
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + entry.after));
  EXPECT_EQ(readFile(folder + "/" + entry.neighbour), entry.neighbour);
}

INSTANTIATE_TEST_SUITE_P(Panes, RenamedEntries,
                         ::testing::Values(RenamedEntry{"PcFile", false, "JOB1.TSK", "JOBX.TSK", "JOB2.TSK"},
                                           RenamedEntry{"CardFile", true, "JOB1.TSK", "JOBX.TSK", "JOB2.TSK"},
                                           RenamedEntry{"CardFileNamedFirst", true, "JOB5.TSK", "JOB0.TSK", "JOB6.TSK"}),
                         [](const ::testing::TestParamInfo<RenamedEntry>& info) { return std::string(info.param.name); });

// The label editor of a PC folder, opened as on Windows by a second click on the selected
// node once the double-click time has passed: Alt+F opens the File menu and renames nothing,
// an edit closed without a typed name renames nothing, and a second click within the
// double-click time is a double click, which opens no editor.
TEST_F(VexaJourney, TheLabelEditorLeavesMenuKeysToTheMenuAndRenamesOnlyATypedName) {
  std::filesystem::create_directories(cFolder_ + "/many");
  std::filesystem::create_directories(cFolder_ + "/other");
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  frame_->show();
  QApplication::setActiveWindow(frame_);
  QTreeWidgetItem* drive = root(right(), "C:\\");
  QTreeWidgetItem* many = open(right(), drive, QStringLiteral("many"));
  ASSERT_NE(many, nullptr);
  auto* tree = dynamic_cast<explorer::DriveTree*>(right().Tree());
  ASSERT_NE(tree, nullptr);
  QStyleHints* hints = QGuiApplication::styleHints();
  const int keptInterval = hints->mouseDoubleClickInterval();

  hints->setMouseDoubleClickInterval(60000);
  click(right(), many);
  click(right(), many);
  EXPECT_TRUE(tree->labelEditPending()) << "the second click waits for the double-click time";
  EXPECT_EQ(tree->editingItem(), nullptr);
  const QPoint at = tree->visualItemRect(many).center();
  // A second click within the double-click time: its press, the double click, its release.
  QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
  EXPECT_FALSE(tree->labelEditPending()) << "a double click opens no editor";
  EXPECT_EQ(tree->editingItem(), nullptr);

  hints->setMouseDoubleClickInterval(1);
  many = child(drive, QStringLiteral("many"));
  ASSERT_NE(many, nullptr);
  // One click on the current node from the other pane only brings this pane the focus.
  click(right(), many);
  ASSERT_GT(left().Tree()->topLevelItemCount(), 0);
  click(left(), left().Tree()->topLevelItem(0));
  ASSERT_FALSE(tree->hasFocus());
  click(right(), many);
  QTest::qWait(50);
  EXPECT_FALSE(tree->labelEditPending()) << "a click that brought the pane the focus starts no edit";
  EXPECT_EQ(tree->editingItem(), nullptr);
  click(right(), many);
  ASSERT_TRUE(pumpUntil([&] { return tree->editingItem() != nullptr; })) << "the editor opens after the double-click time";
  hints->setMouseDoubleClickInterval(keptInterval);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
  QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "Alt+F opens the File menu";
  EXPECT_EQ(menu->title(), QStringLiteral("&File"));
  menu->close();
  click(right(), child(drive, QStringLiteral("other")));
  EXPECT_EQ(tree->editingItem(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(cFolder_ + "/many")) << "no folder is renamed";
  EXPECT_FALSE(std::filesystem::exists(cFolder_ + "/f"));
  EXPECT_FALSE(std::filesystem::exists(cFolder_ + "/manyf"));
}

// A click beside the nodes of the PC pane, the focus in the instrument pane: the PC pane takes
// the focus and keeps its node highlighted, and the commands act on that highlighted node.
TEST_F(VexaJourney, AClickBesideTheNodesKeepsTheHighlightTheCommandsActOn) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* port = openPort();
  QTreeWidgetItem* measurements = findBelow(findBelow(port, "JOB2"), "Measurement Data");
  ASSERT_NE(measurements, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);
  click(right(), survey);
  click(left(), measurements);
  ASSERT_EQ(frame_->GetActiveView(), &left()) << "the focus is in the instrument pane";
  QTreeWidget* tree = right().Tree();
  const QPoint below(10, tree->viewport()->height() - 5);
  ASSERT_EQ(tree->itemAt(below), nullptr) << "the click lands beside the nodes";
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(frame_->GetActiveView(), &right());
  EXPECT_EQ(tree->currentItem(), survey);
  EXPECT_TRUE(survey->isSelected()) << "the node the commands act on stays highlighted";
  ASSERT_TRUE(enabled(ID_DELETE));
  prompt_.queue(platform::prompt::Answer::No);
  frame_->CommandAction(ID_DELETE)->trigger();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown().back().text.find("测量数据"), std::string::npos) << "Delete names the highlighted folder";
}

// A file another program adds to an open folder shows in the pane without Update.
TEST_F(VexaJourney, AFileAnotherProgramAddsToAnOpenFolderShowsWithoutUpdate) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->resize(1100, 700);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);
  ASSERT_NE(open(right(), survey, QStringLiteral("点.tesk")), nullptr);
  std::ofstream(cFolder_ + "/测量数据/新文件.txt", std::ios::binary) << "added\r\n";
  EXPECT_TRUE(pumpUntil([&] { return child(survey, QStringLiteral("新文件.txt")) != nullptr; }))
      << texts(survey).join(", ").toStdString();
}

// Dialog mode as another program starts it writes the file named on its command line, with
// no format switch (the user picks only the format; the name is shown as it is) and with
// /tesk (nothing is asked).
TEST_F(VexaJourney, DialogModeWritesTheNamedFileWithEveryFormatSwitch) {
  instrument_.emplace(drivers::testing::newerScenario(), "COM3");
  ASSERT_TRUE(instrument_->started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  std::filesystem::create_directories(cFolder_ + "/目标");
  const std::string file = cFolder_ + "/目标/imp2.mdt";
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int formatQuestions;
  } cases[] = {
      {"no format switch", {"/impdlg", "/pnts", file}, 1},
      {"/tesk", {"/impdlg", "/pnts", "/tesk", file}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file);
    int formatQuestions = 0;
    bool confirmed = false;
    QString shownName, shownTarget;
    bool nameReadOnly = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* server = dynamic_cast<CServerDlg*>(modal); server != nullptr && !confirmed) {
        QTreeWidgetItem* port = root(*server->View(), "COM3");
        if (port == nullptr) return;
        port->setExpanded(true);
        QTreeWidgetItem* measurements = findBelow(findBelow(port, "JOB2"), "Measurement Data");
        if (measurements == nullptr) return;
        server->View()->Tree()->setCurrentItem(measurements);
        if (!server->ConfirmButton()->isEnabled()) return;
        confirmed = true;
        QMetaObject::invokeMethod(server->ConfirmButton(), &QPushButton::click, Qt::QueuedConnection);
      } else if (auto* format = dynamic_cast<CDataFmtDnLoadDlg*>(modal)) {
        ++formatQuestions;
        auto* name = qobject_cast<QLineEdit*>(format->GetDlgItem(1030));
        shownName = name->text();
        nameReadOnly = name->isReadOnly();
        shownTarget = format->GetDlgItemText(1028);
        EXPECT_TRUE(format->grab().save(QString::fromStdString(testsupport::artifactPath("vexa-dialog-mode-format.png"))));
        QMetaObject::invokeMethod(qobject_cast<QPushButton*>(format->GetDlgItem(platform::ui::IDOK)), &QPushButton::click,
                                  Qt::QueuedConnection);
      }
    });
    user.start(20);
    platform::registry::setProfileName("Vexa");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    CVEXAApp app;
    EXPECT_FALSE(app.InitInstance(c.arguments));
    user.stop();
    EXPECT_EQ(app.ExitInstance(), 0) << (prompt_.shown().empty() ? std::string() : prompt_.shown().back().text);
    EXPECT_EQ(formatQuestions, c.formatQuestions);
    if (c.formatQuestions > 0) {
      EXPECT_EQ(shownName, QStringLiteral("imp2.mdt"));
      EXPECT_TRUE(nameReadOnly) << "the named file's name is not asked for";
      EXPECT_EQ(shownTarget, QStringLiteral("C:\\目标\\imp2.mdt"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(readFile(file), kJob2Measurements);
    EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
  }
}

// The program's commands and the handlers they reach: the panes' file commands, the frame's
// bars and port settings, the program object's About and the framework's Quit.
const testsupport::CommandTable& vexaCommands() {
  static const testsupport::CommandTable table = {
      {ID_VIEW_FILE_MENU, "VexaViewFiles.cpp"},
      {ID_VIEW_FILE, "VexaViewFiles.cpp"},
      {ID_FILE_INFO, "VexaViewFiles.cpp"},
      {ID_COPY, "VexaViewFiles.cpp"},
      {ID_MOVE, "VexaViewFiles.cpp"},
      {ID_OPEN_SELECTED, "VexaViewFiles.cpp"},
      {ID_DELETE, "DriveViewCommands.cpp"},
      {ID_NEW_FOLDER, "DriveViewCommands.cpp"},
      {ID_RENAME, "DriveViewCommands.cpp"},
      {ID_REFRESH, "DriveViewCommands.cpp"},
      {ID_PORT_SETTINGS, "VexaFrame.cpp"},
      {ID_NEXT_PANE, "VexaFrame.cpp"},
      {ID_VIEW_TOOLBAR_BAR, "VexaFrame.cpp"},
      {ID_VIEW_PATH_BAR, "VexaFrame.cpp"},
      {ID_VIEW_STATUS_BAR, "VexaFrame.cpp"},
      {platform::ui::ID_APP_ABOUT, "VexaApp.cpp"},
      {platform::ui::ID_APP_EXIT, "platform/ui/Application.cpp"},
  };
  return table;
}

// Every entry of the menu bar and of the panes' pop-up menus and every key reaches the
// handler of the program's table, in the instrument's pane and in the PC's.
TEST_F(VexaJourney, EveryMenuEntryPopUpEntryAndKeyReachesItsOwnHandler) {
  ASSERT_NO_FATAL_FAILURE(start());
  QTreeWidgetItem* port = openPort();
  ASSERT_NE(port, nullptr);
  QTreeWidgetItem* measurements = findBelow(findBelow(port, "JOB2"), "Measurement Data");
  ASSERT_NE(measurements, nullptr);
  QTreeWidgetItem* survey = open(right(), root(right(), "C:\\"), "测量数据");
  ASSERT_NE(survey, nullptr);
  QTreeWidgetItem* file = child(survey, QStringLiteral("点.tesk"));
  struct State {
    CVEXAView* pane;
    QTreeWidgetItem* node;
    testsupport::WalkState walk;
  } states[] = {
      {&left(), port, {"the instrument's port", {platform::ui::ID_APP_EXIT, ID_REFRESH, ID_PORT_SETTINGS}}},
      {&left(), measurements, {"the instrument's measurements", {platform::ui::ID_APP_EXIT, ID_REFRESH}}},
      {&right(), survey, {"a PC folder", {platform::ui::ID_APP_EXIT, ID_REFRESH, ID_NEW_FOLDER, ID_DELETE}}},
      {&right(), file, {"a PC file", {platform::ui::ID_APP_EXIT, ID_REFRESH, ID_DELETE}}},
  };
  for (State& state : states) {
    if (state.node == nullptr) continue;
    click(*state.pane, state.node);
    testsupport::walkMenuBar(*frame_, vexaCommands(), state.walk);
    testsupport::walkShortcuts(*frame_, vexaCommands(), state.walk);
    testsupport::walkPopupMenu(
        [&] {
          QTreeWidget* tree = state.pane->Tree();
          const QPoint at = tree->visualItemRect(state.node).center();
          QContextMenuEvent press(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
          QApplication::sendEvent(tree->viewport(), &press);
        },
        vexaCommands(), {state.walk.name, {}});
  }
  // The label editor of a PC folder open (F2): the menus still reach their handlers, the
  // editor keeps the keys it takes, and the folder keeps its name.
  // The pop-up menus above may have left no window active; the editor takes the focus of an
  // active window only.
  QApplication::setActiveWindow(frame_);
  click(right(), survey);
  QTest::keyClick(right().Tree(), Qt::Key_F2);
  ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, 5000))
      << "the label editor is open";
  const testsupport::WalkState editing{"a PC folder's label editor", {platform::ui::ID_APP_EXIT}};
  testsupport::walkShortcuts(*frame_, vexaCommands(), editing);
  testsupport::walkMenuBar(*frame_, vexaCommands(), editing);
  QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::is_directory(cFolder_ + "/测量数据")) << "no folder is renamed";
  testsupport::expectNoMenuIdCollisions();
}

// File > Quit ends the program: its window closes.
TEST_F(VexaJourney, FileQuitClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  frame_->show();
  QAction* quit = nullptr;
  for (QAction* entry : frame_->menuBar()->actions())
    if (entry->menu() != nullptr && entry->text() == QStringLiteral("&File"))
      for (QAction* action : entry->menu()->actions())
        if (action->text() == QStringLiteral("&Quit")) quit = action;
  ASSERT_NE(quit, nullptr);
  frame_->UpdateCommandUi();
  ASSERT_TRUE(quit->isEnabled());
  quit->trigger();
  pumpUntil([&] { return !frame_->isVisible(); });
  EXPECT_FALSE(frame_->isVisible()) << "File > Quit closes the main window";
}

}  // namespace
