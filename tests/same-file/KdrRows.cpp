// Kdr on the zoo's drive T:, through its main window as a surveyor reaches a code-list file:
// named on the command line, picked in File > Open (a row chosen, Return), chosen again from
// the recent files of the program's next start, and an interchange file picked in 数据 >
// 导入…. The list that opens is the one the picked file holds; a file whose name the code-list
// library cannot be given by a text that leads back to it (a UTF-8 name beside its GBK twin, a
// name GBK cannot hold or holding a '\') is refused naming it.

#include "tests/same-file/CodeListFiles.h"
#include "tests/same-file/PickInDialog.h"
#include "tests/same-file/SameFileRow.h"

#include "StorageFixture.h"

#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/Document.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace samefile {
namespace {

namespace stdfs = std::filesystem;
namespace ui = platform::ui;

// The names the library's paths carry (GBK text): the rest are refused. The UTF-8 测量 stands
// beside its GBK twin, whose own name its text is; a '\' in a name reads as a separator.
bool kdrRefuses(const std::string& name) {
  return !gbkCanName(name) || name == kUtf8Twin || name == kBackslash || name == kInBackslashFolder;
}

// The first entry of the menus (submenus walked) that answers is.
QAction* firstEntry(const QList<QAction*>& actions, const std::function<bool(const QAction&)>& is) {
  for (QAction* action : actions) {
    if (action->menu() == nullptr && is(*action)) return action;
    if (action->menu() != nullptr)
      if (QAction* inner = firstEntry(action->menu()->actions(), is)) return inner;
  }
  return nullptr;
}

// The program as a test starts it: its code-list storage, office database and profile in
// folders of its own, its prompts scripted.
class KdrStage : public kdrtest::StorageTest {
 public:
  KdrStage() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  void TestBody() override {}
  void clearSaid() { prompt_.clear(); }

  // A list of its own the program starts on, so that File > Open and 数据 have a window.
  std::string baseFile() {
    const std::string file = nativeFile("base.crf");
    if (!stdfs::exists(file)) std::ofstream(file, std::ios::binary) << codeListFileBytes(kNotInTheZoo);
    return file;
  }
  bool start(const std::vector<std::string>& arguments) {
    app_ = std::make_unique<CKDRNeskApp>();
    const bool started = app_->InitInstance(arguments, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"});
    settle(300);
    if (started) QApplication::setActiveWindow(app_->MainFrame());
    return started;
  }
  void stop() {
    if (app_ && app_->MainFrame()) {
      for (QMdiSubWindow* window : app_->MainFrame()->MdiArea()->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(window)) child->CloseCodelistFrame(false);
      settle(50);
    }
    app_.reset();
    settle(20);
  }
  ~KdrStage() override { stop(); }

  static void settle(int ms = 50) { QTest::qWait(ms); }
  CMainFrame* frame() const { return app_ ? app_->MainFrame() : nullptr; }
  // The explorer of the active window; none where no window shows one.
  CKDRNeskView* activeExplorer() const {
    CMainFrame* main = frame();
    auto* child = main != nullptr ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
    if (child == nullptr || child->GetActiveView() == nullptr) return nullptr;
    for (ui::View* view : child->GetActiveView()->GetDocument()->Views())
      if (auto* explorer = dynamic_cast<CKDRNeskView*>(view)) return explorer;
    return nullptr;
  }
  // The list of the active window, by its name in the list ("" where no window shows one).
  std::string activeList() const {
    CKDRNeskView* explorer = activeExplorer();
    if (explorer == nullptr || explorer->GetCLObjectManager().GetCountOfCodelist() == 0) return {};
    return explorer->GetCLObjectManager().GetCodelist(0);
  }
  // The active window's tree with nothing selected and the focus, as a click beside its items
  // leaves it: 数据 then offers what belongs to no item (导入…).
  void selectNothing() {
    CKDRNeskView* explorer = activeExplorer();
    if (explorer == nullptr) return;
    QTreeWidget& tree = explorer->GetKDRTreeView()->GetTreeCtrl();
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    QApplication::setActiveWindow(frame());
    explorer->GetKDRTreeView()->setFocus();
    settle(20);
  }
  // The active window's list selected in its tree, with the focus.
  bool selectList() {
    CKDRNeskView* explorer = activeExplorer();
    if (explorer == nullptr) return false;
    QTreeWidget& tree = explorer->GetKDRTreeView()->GetTreeCtrl();
    if (tree.topLevelItemCount() == 0) return false;
    tree.setCurrentItem(tree.topLevelItem(0));
    QApplication::setActiveWindow(frame());
    explorer->GetKDRTreeView()->setFocus();
    settle(20);
    return true;
  }
  // The tree's pop-up menu opened on its current item as a right click opens it, and the entry
  // of the command id chosen with the keys; false where the menu showed no such entry.
  bool choosePopupEntry(int id) {
    CKDRNeskView* explorer = activeExplorer();
    if (explorer == nullptr) return false;
    QTreeWidget& tree = explorer->GetKDRTreeView()->GetTreeCtrl();
    bool chosen = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      user.stop();
      QAction* entry = firstEntry(menu->actions(), [id](const QAction& action) { return action.data().toInt() == id; });
      if (entry == nullptr || !entry->isEnabled()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
      }
      chosen = true;
      menu->setActiveAction(entry);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    user.start(10);
    QTreeWidgetItem* item = tree.currentItem();
    const QPoint at = item != nullptr ? tree.visualItemRect(item).center() : QPoint(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    settle();
    return chosen;
  }
  // The user's answers to the program's questions, in order (the rest: Enter).
  void answer(platform::prompt::Answer given) { prompt_.queue(given); }
  bool askedAQuestion() const {
    for (const platform::prompt::Message& message : prompt_.shown())
      if (message.question != nullptr) return true;
    return false;
  }
  // The entry of the recent files' menu that reads as the number shown before the file.
  bool triggerRecentEntry(int number) {
    const QString prefix = QStringLiteral("&%1 ").arg(number);
    QAction* entry = firstEntry(frame()->menuBar()->actions(),
                                [&prefix](const QAction& action) { return action.text().startsWith(prefix); });
    if (entry == nullptr || !entry->isEnabled()) return false;
    entry->trigger();
    settle();
    return true;
  }
  // The layers of the active window's list, joined by ';'.
  std::string activeLayers() const {
    CKDRNeskView* explorer = activeExplorer();
    if (explorer == nullptr || explorer->GetCLObjectManager().GetCountOfCodelist() == 0) return {};
    CCLObjectManager& manager = explorer->GetCLObjectManager();
    manager.SaveCurrentCLObject();
    manager.SetCurrentCodelist(manager.GetCodelist(0));
    std::string layers;
    for (unsigned l = 0; l < manager.GetCountOfLayer(); ++l) layers += manager.GetLayer(l) + ";";
    manager.RestoreCurrentCLObject();
    return layers;
  }
  // The frame's action for id, triggered as its menu or key does.
  bool trigger(int id) {
    frame()->UpdateCommandUi();
    QAction* action = frame()->CommandAction(id);
    if (action == nullptr || !action->isEnabled()) return false;
    action->trigger();
    settle();
    return true;
  }
  // An entry of the "数据" menu as it opens (nothing selected in the tree), triggered.
  bool triggerDataMenu(int id) {
    frame()->OnInitMenu();
    for (QAction* menu : frame()->menuBar()->actions()) {
      if (menu->menu() == nullptr || menu->text() != QString::fromUtf8("数据")) continue;
      emit menu->menu()->aboutToShow();
      QAction* entry =
          firstEntry(menu->menu()->actions(), [id](const QAction& action) { return action.data().toInt() == id; });
      if (entry == nullptr) return false;
      entry->trigger();
      settle();
      return true;
    }
    return false;
  }
  // What the program said, each message on a line of its own.
  std::string said() const {
    std::string text;
    for (const platform::prompt::Message& message : prompt_.shown()) text += message.text + "\n";
    return text;
  }
  // The outcome of a surface that opens a list: the zoo file whose list the window shows, or
  // the refusal the program said (no window for the pick).
  Outcome listOpened(const Zoo& zoo, const std::string& shownBefore) const {
    const std::string list = activeList();
    if (list.empty() || list == shownBefore) return Outcome{Act::Refused, {}, {}, said()};
    return Outcome{Act::Read, zooBytesOfList(zoo, list), {}, {}};
  }

  std::unique_ptr<CKDRNeskApp> app_;
};

Row kdrRow(std::string surface) {
  Row row;
  row.surface = std::move(surface);
  row.extension = ".crf";
  row.content = codeListFileBytes;
  row.refuses = kdrRefuses;
  return row;
}

Row commandLineRow() {
  Row row = kdrRow("Kdr: a code-list file named on the command line");
  row.run = [](const Zoo& zoo, const std::string& name) {
    KdrStage kdr;
    kdr.start({zoo.path(name)});
    return kdr.listOpened(zoo, {});
  };
  return row;
}

Row openRow() {
  Row row = kdrRow("Kdr: File > Open, the picked file's row chosen and Return");
  row.run = [](const Zoo& zoo, const std::string& name) {
    KdrStage kdr;
    if (!kdr.start({kdr.baseFile()})) return Outcome{Act::Refused, {}, {}, "the program did not start: " + kdr.said()};
    const std::string base = kdr.activeList();
    kdr.clearSaid();
    testsupport::ModalScripts dialogs;
    dialogs.add(pickRow(zoo.path(name)));
    kdr.trigger(ui::ID_FILE_OPEN);
    KdrStage::settle(200);
    return kdr.listOpened(zoo, base);
  };
  return row;
}

Row recentEntryRow() {
  Row row = kdrRow("Kdr: the picked file opened, then chosen from the recent files at the next start");
  row.run = [](const Zoo& zoo, const std::string& name) {
    KdrStage kdr;
    kdr.start({zoo.path(name)});
    if (kdr.activeList().empty()) return Outcome{Act::Refused, {}, {}, kdr.said()};
    kdr.stop();
    // The next start on another list: the picked file is the recent entry after it.
    if (!kdr.start({kdr.baseFile()})) return Outcome{Act::Refused, {}, {}, "the program did not start: " + kdr.said()};
    const std::string base = kdr.activeList();
    const std::vector<std::string> recent = kdr.app_->RecentFiles().Files();
    if (recent.size() < 2) return Outcome{Act::Refused, {}, {}, "no recent entry of " + zoo.relative(name)};
    kdr.clearSaid();
    if (!kdr.triggerRecentEntry(2)) return Outcome{Act::Refused, {}, {}, "no second recent entry in the menu"};
    KdrStage::settle(200);
    return kdr.listOpened(zoo, base);
  };
  return row;
}

Row importRow() {
  Row row = kdrRow("Kdr: 数据 > 导入…, the picked interchange file's row chosen and Return");
  row.extension = ".ivr";
  row.content = interchangeFileBytes;
  // The list takes its name from its source: a name that can name no list is refused.
  row.refuses = [](const std::string& name) {
    return !gbkCanName(name) || name == kBackslash || name == kInBackslashFolder;
  };
  row.run = [](const Zoo& zoo, const std::string& name) {
    KdrStage kdr;
    if (!kdr.start({kdr.baseFile()})) return Outcome{Act::Refused, {}, {}, "the program did not start: " + kdr.said()};
    kdr.clearSaid();
    QMdiSubWindow* before = kdr.frame()->MDIGetActive();
    testsupport::ModalScripts dialogs;
    dialogs.add(pickRow(zoo.path(name)));
    kdr.selectNothing();
    if (!kdr.triggerDataMenu(kdrapp::ID_IMPORT)) return Outcome{Act::Refused, {}, {}, "数据 offers no 导入…"};
    KdrStage::settle(300);
    if (kdr.frame()->MDIGetActive() == before) return Outcome{Act::Refused, {}, {}, kdr.said()};
    return Outcome{Act::Read, zooBytesOfLayers(zoo, kdr.activeLayers()), {}, {}};
  };
  return row;
}

// Output to Ivra… of the list's pop-up menu in the tree, over a file of the zoo, Yes to replace
// it: the export writes the picked file; a name the list's library cannot carry is refused
// before the user is asked to replace anything.
// A command of the list selected in its tree that writes a file picked in its save dialog, Yes
// answered to replace it: the picked file is written; a name the list's library cannot carry
// is refused before the user is asked to replace anything. command says whether the window
// offered the command (unoffered: said as offer).
Row writtenByPick(std::string surface, std::function<bool(KdrStage&)> command, const std::string& offer) {
  Row row = kdrRow(std::move(surface));
  row.act = Act::Wrote;
  row.run = [command, offer](const Zoo& zoo, const std::string& name) {
    KdrStage kdr;
    if (!kdr.start({kdr.baseFile()})) return Outcome{Act::Refused, {}, {}, "the program did not start: " + kdr.said()};
    kdr.clearSaid();
    kdr.answer(platform::prompt::Answer::Yes);
    testsupport::ModalScripts dialogs;
    dialogs.add(pickRow(zoo.path(name)));
    if (!kdr.selectList() || !command(kdr)) return Outcome{Act::Refused, {}, {}, offer};
    KdrStage::settle(300);
    std::ifstream written(zoo.path(name), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    if (bytes != zoo.bytesOf(name)) return Outcome{Act::Wrote, {}, {}, {}};
    EXPECT_FALSE(kdr.askedAQuestion()) << "a question came before the refusal: " << kdr.said();
    return Outcome{Act::Refused, {}, {}, kdr.said()};
  };
  return row;
}

Row exportRow() {
  Row row = writtenByPick(
      "Kdr: the list's pop-up menu > Output to Ivra…, the picked interchange file's row chosen, Return, Yes to replace",
      [](KdrStage& kdr) { return kdr.choosePopupEntry(::kdr::ID_CODELIST_EXPORT_IVRA); },
      "the list's pop-up menu offers no Output to Ivra…");
  row.extension = ".ivr";
  row.content = interchangeFileBytes;
  return row;
}

Row saveAsRow() {
  return writtenByPick(
      "Kdr: 文件 > 另存为… of the list selected in its tree, the picked file's row chosen, Return, Yes to replace",
      [](KdrStage& kdr) { return kdr.trigger(ui::ID_FILE_SAVE_AS); }, "the window offers no Save As…");
}

}  // namespace

std::vector<Row> kdrRows() {
  return {commandLineRow(), openRow(), recentEntryRow(), importRow(), exportRow(), saveAsRow()};
}

}  // namespace samefile
