// Vexa's PC pane on the zoo's drive T: — a node reached by opening its folders, deleted, given
// a new name with F2, shown by a double click, its file information, dragged to a folder of
// another drive, sent to an OstraE's memory card and received from it: each acts on the
// node's own entry, or refuses it naming it.

#include "tests/same-file/SameFileRow.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/program/VexaView.h"
#include "data-exchange/application/startup/PortList.h"
#include "data-exchange/application/viewer/Viewer.h"
#include "data-exchange/drivers/TreeItemData.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "platform/text/ShownName.h"
#include "settings/tests/UlmIniFixture.h"
#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/ui/Document.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace samefile {
namespace {

namespace stdfs = std::filesystem;

std::string readAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool onDisk(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> partsOf(const std::string& relative) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t slash = relative.find('/', start);
    parts.push_back(relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// A view whose desktop opens nothing: every file shows in the program's own viewer.
class PaneView : public CVEXAView {
 public:
  using CVEXAView::CVEXAView;
  // What the drive watcher calls when another program changed a drive.
  using CDriveViewEx::OnDriveChanged;

 protected:
  bool OpenWithDesktop(const std::string&) override { return false; }
};

// Two panes of one document as the main frame hosts them: the left one on the zoo's drive,
// the right one also on drive U:, a folder outside the zoo.
class Panes {
 public:
  explicit Panes(int rightFlags = DV_FIXED | DV_FILES) : drive_('U', outside_.path()) {
    left = new PaneView(DV_FIXED | DV_FILES);
    right = new PaneView(rightFlags);
    for (PaneView* view : {left, right}) {
      splitter_.addWidget(view);
      document_.AddView(view);
      view->OnInitialUpdate();
    }
    splitter_.resize(900, 500);
    splitter_.show();
    QApplication::processEvents();
  }
  ~Panes() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<CViewer*>(widget)) viewer->close();
    QApplication::processEvents();
  }

  // The node of the name, every folder on its way opened as the user opens it, found by the
  // names' bytes; none when the tree does not show it.
  QTreeWidgetItem* nodeOf(CDriveViewEx& view, const std::string& drive, const std::string& relative) {
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
      if (view.NodeName(view.Tree()->topLevelItem(i)) == drive) node = view.Tree()->topLevelItem(i);
    for (const std::string& part : relative.empty() ? std::vector<std::string>{} : partsOf(relative)) {
      if (node == nullptr) return nullptr;
      view.ExpandItem(node, 2);
      QTreeWidgetItem* found = nullptr;
      for (int i = 0; i < node->childCount() && found == nullptr; ++i)
        if (view.NodeName(node->child(i)) == part) found = node->child(i);
      node = found;
    }
    return node;
  }

  // The node of the name as the tree shows it now, nothing opened on the way.
  QTreeWidgetItem* shownNodeOf(CDriveViewEx& view, const std::string& drive, const std::string& relative) {
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
      if (view.NodeName(view.Tree()->topLevelItem(i)) == drive) node = view.Tree()->topLevelItem(i);
    for (const std::string& part : partsOf(relative)) {
      if (node == nullptr) return nullptr;
      QTreeWidgetItem* found = nullptr;
      for (int i = 0; i < node->childCount() && found == nullptr; ++i)
        if (view.NodeName(node->child(i)) == part) found = node->child(i);
      node = found;
    }
    return node;
  }

  const std::string& outsideFolder() const { return outside_.path(); }

  PaneView* left = nullptr;
  PaneView* right = nullptr;

 private:
  testsupport::TempDir outside_;
  platform::fs::ScopedDrive drive_;
  QSplitter splitter_;
  platform::ui::Document document_;
};

// What the user does with the picked node; the outcome read back from the disk.
using PaneAction = std::function<Outcome(Panes&, QTreeWidgetItem*, const Zoo&, const std::string&)>;

Row paneRow(std::string surface, Act act, PaneAction action) {
  Row row;
  row.surface = "Vexa's PC pane: " + std::move(surface);
  row.act = act;
  row.run = [action](const Zoo& zoo, const std::string& name) {
    Panes panes;
    QTreeWidgetItem* node = panes.nodeOf(*panes.left, "T:\\", zoo.relative(name));
    if (node == nullptr) {
      Outcome none;
      none.refusal = "the tree shows no node for " + zoo.relative(name);
      return none;
    }
    panes.left->Tree()->setCurrentItem(node);
    return action(panes, node, zoo, name);
  };
  return row;
}

// A refusal the pane said in its boxes, or nothing done.
Outcome refused() { return Outcome{}; }

// The picked file replaced under its own name while the tree shows it, as a save by rename
// does (or the folder holding it, for a name below a folder): the same bytes under new inodes.
void replaceUnderItsOwnName(const Zoo& zoo, const std::string& name) {
  const std::string relative = zoo.relative(name);
  const stdfs::path replaced = zoo.folder() + "/" + relative.substr(0, relative.find('/'));
  stdfs::path made = replaced;
  made += ".new";
  stdfs::copy(replaced, made, stdfs::copy_options::recursive);
  if (stdfs::is_directory(replaced)) stdfs::remove_all(replaced);
  stdfs::rename(made, replaced);
}

// How the tree learns of the change: the user's Update (menu, pop-up menu, toolbar), or the
// drive watcher's look when another program changed the drive.
enum class Refresh { Update, DriveWatcher };

// After the refresh the node of the name stands for the file listed now: it acts on it.
Row replacedThenRefreshed(std::string surface, Refresh refresh, Act act, PaneAction action) {
  Row row;
  row.surface = "Vexa's PC pane: the file replaced under its own name, " +
                std::string(refresh == Refresh::Update ? "Update" : "the drive watcher's look") + ", then " +
                std::move(surface);
  row.act = act;
  row.run = [refresh, action](const Zoo& zoo, const std::string& name) {
    Panes panes;
    if (panes.nodeOf(*panes.left, "T:\\", zoo.relative(name)) == nullptr) return refused();
    replaceUnderItsOwnName(zoo, name);
    if (refresh == Refresh::Update) panes.left->OnRefresh();
    else panes.left->OnDriveChanged('T' - 'A');
    // The watcher's look is read off the window's thread: the tree has it once a node stands
    // for the file listed now (the wait ends there, or fails).
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < 300; ++i) {
      node = panes.shownNodeOf(*panes.left, "T:\\", zoo.relative(name));
      if (refresh == Refresh::Update || (node != nullptr && panes.left->GetItemFile(node).stillListed())) break;
      QTest::qWait(10);
    }
    if (node == nullptr) {
      Outcome none;
      none.refusal = "the tree shows no node for " + zoo.relative(name) + " after the refresh";
      return none;
    }
    panes.left->Tree()->setCurrentItem(node);
    return action(panes, node, zoo, name);
  };
  return row;
}

Outcome deleted(Panes& panes, QTreeWidgetItem*, const Zoo& zoo, const std::string& name) {
  panes.left->OnDelete();
  if (onDisk(zoo.path(name))) return refused();
  return Outcome{Act::Deleted, {}, {}, {}};
}

Outcome renamed(Panes& panes, QTreeWidgetItem* node, const Zoo& zoo, const std::string& name) {
  panes.left->OnRename();
  auto* tree = static_cast<explorer::DriveTree*>(panes.left->Tree());
  auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->indexFromItem(node)));
  if (editor == nullptr) return refused();
  editor->selectAll();
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("renamed.tesk"));
  QApplication::sendEvent(editor, &typed);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  const std::string relative = zoo.relative(name);
  const std::size_t slash = relative.rfind('/');
  const std::string target = (slash == std::string::npos ? std::string() : relative.substr(0, slash + 1)) + "renamed.tesk";
  if (!onDisk(zoo.folder() + "/" + target)) return refused();
  return Outcome{Act::Renamed, {}, target, {}};
}

// F2 and the ending changed by keys, as a hand does: the editor starts with the name alone
// (a name in GBK bytes without the "(GBK)" mark that tells it from its twin), so the node's
// own entry gets its name with the new ending, by the name's characters.
Outcome endingChanged(Panes& panes, QTreeWidgetItem* node, const Zoo& zoo, const std::string& name) {
  panes.left->OnRename();
  auto* tree = static_cast<explorer::DriveTree*>(panes.left->Tree());
  auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->indexFromItem(node)));
  if (editor == nullptr) return refused();
  QTest::keyClick(editor, Qt::Key_End);
  for (int i = 0; i < 4; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClicks(editor, QStringLiteral("log"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  const std::string relative = zoo.relative(name);
  const std::size_t slash = relative.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
  const std::string shown = platform::text::shownName(relative.substr(folder.size()));
  const std::string target = folder + shown.substr(0, shown.size() - std::string("tesk").size()) + "log";
  if (!onDisk(zoo.folder() + "/" + target)) {
    Outcome none;
    none.refusal = "nothing at " + target;
    return none;
  }
  return Outcome{Act::Renamed, {}, target, {}};
}

Outcome viewed(Panes& panes, QTreeWidgetItem* node, const Zoo& zoo, const std::string&) {
  panes.left->OnLButtonDblClk();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* viewer = qobject_cast<CViewer*>(widget);
    if (viewer == nullptr || !viewer->isVisible()) continue;
    const std::string caption = viewer->windowTitle().toStdString();
    EXPECT_EQ(caption.find(zoo.folder()), std::string::npos) << "the caption names the machine's path: " << caption;
    EXPECT_EQ(caption, panes.left->ShownItemPath(node)) << "the caption names the node the user chose";
    return Outcome{Act::Read, readAll(viewer->File().path()), {}, {}};
  }
  return refused();
}

Outcome listed(Panes& panes, QTreeWidgetItem* node, const Zoo&, const std::string&) {
  const platform::fs::DiskFile file = panes.left->GetItemFile(node);
  if (const platform::fs::Result still = file.stillListed(); !still) return Outcome{Act::Refused, {}, {}, still.error};
  return Outcome{Act::Read, readAll(file.path()), {}, {}};
}

// Each zoo file of a length of its own, so the size the box shows tells which file it read.
std::string sizedContent(std::size_t index) { return std::string(10 * (index + 1), '#') + "\r\n"; }

Outcome informed(Panes& panes, QTreeWidgetItem*, const Zoo& zoo, const std::string&) {
  std::optional<QString> size;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<CFileInfoDlg*>(widget); box != nullptr && box->isVisible()) {
        size = box->m_size;
        EXPECT_EQ(box->m_path.toStdString().find(zoo.folder()), std::string::npos) << "a machine path in the box";
        box->reject();
      }
  });
  user.start(10);
  panes.left->OnFileInfo();
  if (!size) return refused();
  for (const std::string& other : allNames())
    if (*size == QString::number(zoo.bytesOf(other).size()) + QStringLiteral(" Byte"))
      return Outcome{Act::Read, zoo.bytesOf(other), {}, {}};
  return refused();
}

// Copy: the node dropped on drive U:'s root in the other pane; the copy's bytes are what was read.
Outcome copied(Panes& panes, QTreeWidgetItem* node, const Zoo& zoo, const std::string& name) {
  QTreeWidgetItem* target = panes.nodeOf(*panes.right, "U:\\", "");
  if (target == nullptr) return refused();
  panes.right->DropItem(panes.left, node, target, DROP_COPY);
  for (int i = 0; i < 1000 && panes.right->CopyDialog() != nullptr; ++i) QTest::qWait(10);
  const std::string relative = zoo.relative(name);
  const std::string copy = panes.outsideFolder() + "/" + relative.substr(relative.rfind('/') + 1);
  if (!onDisk(copy)) return refused();
  return Outcome{Act::Read, readAll(copy), {}, {}};
}

// The simulated line's pace, in baud.
constexpr unsigned kLinePace = 460800;

// An OstraE on COM3 (the instrument simulator) whose memory card's folder JOBS is a folder of
// the test, assigned to the port in the suite's ulm.ini.
class CardInstrument {
 public:
  explicit CardInstrument(const std::map<std::string, std::string>& onCard = {}) {
    UlmIniAccess::reset();
    suite_.write("Global/ulm.ini", std::string(kBaseIni) +
                                       "[CURRENTSETTINGS_OstraE]\r\nBaudrate=38400\r\nParity=1\r\nDatabits=8\r\n"
                                       "Endmark=CRLF\r\nStopbits=1\r\n[COM]\r\nPortname1=COM3\r\nCOM1=OstraE\r\n");
    using platform::registry::Hive;
    platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                    platform::fs::storedPathText(suite_.path() + "/Shared"));
    platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath",
                                    platform::fs::storedPathText(suite_.path()));
    stdfs::create_directories(card_.path() + "/JOBS");
    for (const auto& [name, bytes] : onCard) card_.write("JOBS/" + name, bytes);
    // The simulated line runs faster than the port's setting: what these rows read is which
    // bytes arrive, never how long they take, and every row sends the zoo once more.
    instrument_ = std::make_unique<simulator::testing::SimulatedInstrument>(
        nlohmann::json{{"fileService", {{"card", card_.path()}, {"internal", internal_.path()}}}}, "COM3", kLinePace);
    EnumerateComPorts(nullptr, true);
  }
  ~CardInstrument() {
    instrument_->stop();
    UlmIniAccess::reset();
    EnumerateComPorts(nullptr, true);
  }
  bool started() const { return instrument_->started(); }
  // The bytes of every file below the card's folder JOBS, each as often as the card holds it.
  std::multiset<std::string> jobsBelow() const {
    std::multiset<std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(card_.path() + "/JOBS"))
      if (entry.is_regular_file()) files.insert(readAll(entry.path()));
    return files;
  }
  // The card's folder JOBS, by name.
  std::map<std::string, std::string> jobs() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(card_.path() + "/JOBS"))
      files[entry.path().filename().string()] = readAll(entry.path());
    return files;
  }

 private:
  testsupport::TempDir suite_, card_, internal_;
  std::unique_ptr<simulator::testing::SimulatedInstrument> instrument_;
};

// The card's JOBS node in the pane, its port opened.
QTreeWidgetItem* jobsNode(Panes& panes) {
  QTreeWidgetItem* port = panes.nodeOf(*panes.right, "COM3", "");
  if (port == nullptr) return nullptr;
  port->setExpanded(true);
  const auto childNamed = [](QTreeWidgetItem* node, const QString& text) -> QTreeWidgetItem* {
    for (int i = 0; i < node->childCount(); ++i)
      if (node->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) return node->child(i);
    return nullptr;
  };
  // The port opens off the window's thread: its nodes come when it answered.
  QTreeWidgetItem* card = nullptr;
  for (int i = 0; i < 1000 && (card = childNamed(port, QStringLiteral("Memory Card"))) == nullptr; ++i) QTest::qWait(10);
  if (card == nullptr) return nullptr;
  card->setExpanded(true);
  QTreeWidgetItem* jobs = nullptr;
  for (int i = 0; i < 1000 && (jobs = childNamed(card, QStringLiteral("JOBS"))) == nullptr; ++i) QTest::qWait(10);
  return jobs;
}

void waitForTheDriver(CVEXAView& view) {
  QTest::qWait(20);
  for (int i = 0; i < 3000 && view.AnyDriverBusy(); ++i) QTest::qWait(10);
}

// Sent: the node dropped on the card's folder JOBS; what arrived there is what was read.
Row sentToTheCard() {
  Row row;
  row.surface = "Vexa's PC pane: a node dropped on an OstraE's memory card folder: Copy";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    CardInstrument instrument;
    if (!instrument.started()) return Outcome{Act::Refused, {}, {}, "the simulator did not start"};
    Panes panes(DV_PORTS);
    QTreeWidgetItem* node = panes.nodeOf(*panes.left, "T:\\", zoo.relative(name));
    QTreeWidgetItem* jobs = jobsNode(panes);
    if (node == nullptr || jobs == nullptr) return refused();
    panes.right->DropItem(panes.left, node, jobs, DROP_COPY);
    waitForTheDriver(*panes.right);
    const std::map<std::string, std::string> arrived = instrument.jobs();
    if (arrived.size() != 1) return refused();
    return Outcome{Act::Read, arrived.begin()->second, {}, {}};
  };
  return row;
}

// The zoo's whole drive dropped on the card's folder JOBS: the picked file's bytes arrive
// once, under a card name of their own (never merged into another entry's copy), or it is
// refused naming it.
Row zooSentToTheCard() {
  Row row;
  row.surface = "Vexa's PC pane: the zoo's drive dropped on an OstraE's memory card folder: Copy";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    CardInstrument instrument;
    if (!instrument.started()) return Outcome{Act::Refused, {}, {}, "the simulator did not start"};
    Panes panes(DV_PORTS);
    QTreeWidgetItem* drive = panes.nodeOf(*panes.left, "T:\\", "");
    QTreeWidgetItem* jobs = jobsNode(panes);
    if (drive == nullptr || jobs == nullptr) return refused();
    panes.right->DropItem(panes.left, drive, jobs, DROP_COPY);
    waitForTheDriver(*panes.right);
    // A copy that took the place of the picked one's (after the question, whose Enter is Yes)
    // leaves none of its bytes.
    const std::multiset<std::string> arrived = instrument.jobsBelow();
    const std::size_t copies = arrived.count(zoo.bytesOf(name));
    if (copies == 0) return refused();
    EXPECT_EQ(copies, 1u) << "sent twice";
    return Outcome{Act::Read, zoo.bytesOf(name), {}, {}};
  };
  return row;
}

// Received: the card's file of the picked file's name dropped on the picked file's node
// (received into its folder), replacing it after Yes.
Row receivedFromTheCard() {
  Row row;
  row.surface = "Vexa: a card file dropped on the PC node of its name: Copy, Yes to replace";
  row.act = Act::Wrote;
  row.names = {kInFolderA, kInBackslashFolder, kInSlashFolder, kInGbkFolder};
  row.answers = {platform::prompt::Answer::Yes};
  row.run = [](const Zoo& zoo, const std::string& name) {
    const std::string relative = zoo.relative(name);
    const std::string last = relative.substr(relative.rfind('/') + 1);
    CardInstrument instrument({{last, "from the card\r\n"}});
    if (!instrument.started()) return Outcome{Act::Refused, {}, {}, "the simulator did not start"};
    Panes panes(DV_PORTS);
    QTreeWidgetItem* node = panes.nodeOf(*panes.left, "T:\\", relative);
    QTreeWidgetItem* jobs = jobsNode(panes);
    if (node == nullptr || jobs == nullptr) return refused();
    jobs->setExpanded(true);
    QTreeWidgetItem* sent = nullptr;
    for (int i = 0; i < jobs->childCount() && sent == nullptr; ++i)
      if (jobs->child(i)->text(0).compare(QString::fromStdString(last), Qt::CaseInsensitive) == 0) sent = jobs->child(i);
    if (sent == nullptr) return refused();
    panes.left->DropItem(panes.right, sent, node, DROP_COPY);
    waitForTheDriver(*panes.right);
    if (readAll(zoo.path(name)) != "from the card\r\n") return refused();
    return Outcome{Act::Wrote, {}, {}, {}};
  };
  return row;
}

// A Windows path cannot carry these: a name holding a '\' beside the folders the path would
// name, and the entries of such folders (refused naming the file).
bool windowsPathCannotCarry(const std::string& name) {
  return name == kBackslash || name == kInFolderA || name == kInBackslashFolder || name == kInSlashFolder;
}

}  // namespace

std::vector<Row> dataExchangeRows() {
  std::vector<Row> rows = {
      paneRow("Delete on a node, Yes", Act::Deleted, deleted),
      paneRow("F2 on a node, a new name typed", Act::Renamed, renamed),
      paneRow("a double click shows the file in the viewer", Act::Read, viewed),
      paneRow("the node its folders' expansion shows", Act::Read, listed),
      paneRow("File Info on a node", Act::Read, informed),
      paneRow("a node dropped on another drive's folder: Copy", Act::Read, copied),
  };
  rows[0].answers = {platform::prompt::Answer::Yes};
  rows.push_back(paneRow("F2 on a node, its ending changed to log by keys", Act::Renamed, endingChanged));
  // A name that is no text in any code page is shown by stand-ins, which are no name to keep;
  // a '\' is no character a typed name may hold.
  for (const std::string& name : allNames())
    if (name != kNoText && name != kBackslash) rows.back().names.push_back(name);
  rows[4].content = sizedContent;
  rows[5].refuses = windowsPathCannotCarry;
  // Before any refresh the node's entry is no longer the one listed: the viewer and File Info
  // say so, naming it, as Delete and F2 do.
  for (const std::pair<const char*, PaneAction>& shown : {std::pair<const char*, PaneAction>{"a double click", viewed},
                                                          std::pair<const char*, PaneAction>{"File Info", informed}}) {
    const PaneAction action = shown.second;
    rows.push_back(paneRow(std::string("the file replaced under its own name since it was listed, then ") + shown.first,
                           Act::Refused, [action](Panes& panes, QTreeWidgetItem* node, const Zoo& zoo, const std::string& name) {
                             replaceUnderItsOwnName(zoo, name);
                             return action(panes, node, zoo, name);
                           }));
    rows.back().refuses = [](const std::string&) { return true; };
  }
  for (const Refresh refresh : {Refresh::Update, Refresh::DriveWatcher}) {
    rows.push_back(replacedThenRefreshed("Delete, Yes", refresh, Act::Deleted, deleted));
    rows.back().answers = {platform::prompt::Answer::Yes};
    rows.push_back(replacedThenRefreshed("a double click shows it in the viewer", refresh, Act::Read, viewed));
  }
  rows.push_back(sentToTheCard());
  rows.back().refuses = windowsPathCannotCarry;
  rows.push_back(zooSentToTheCard());
  // A name holding a '\' is refused naming it: the card's paths would read a folder. (The
  // folder x\y is refused as a whole, naming the folder: FolderUploadNames in the drivers'
  // tests reads that.)
  rows.back().refuses = [](const std::string& name) { return name == kBackslash; };
  for (const std::string& name : allNames())
    if (name != kInBackslashFolder) rows.back().names.push_back(name);
  rows.push_back(receivedFromTheCard());
  // The received file's path "T:\a\b.tesk" could name a\b.tesk as well: refused too.
  rows.back().refuses = windowsPathCannotCarry;
  return rows;
}

}  // namespace samefile
