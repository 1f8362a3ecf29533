// The code-list program as a surveyor uses it, through its main window: a new code list
// built with layers, codes and attributes of each value type through the "数据" menu and
// the library's dialogs, stored with Ctrl+S, closed, opened again and compared; Save As
// under a Chinese name; printed to PDF; the page setup opened. Every step goes through the
// frame's actions and shortcuts, with the real dialogs answered as the user answers them.
#include "StorageFixture.h"
#include "TreePath.h"

#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/dialogs/AttributeTexts.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgCode.h"
#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/dialogs/ListBoxEditorEx.h"
#include "codelist/library/dialogs/PPAttributeGeneral.h"
#include "codelist/library/dialogs/PPAttributeValue.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/dialogs/PSPageSetup.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/TempFolder.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Printing.h"
#include "platform/ui/tests/OpenFileSpellings.h"
#include "tools/testsupport/CommandWalk.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/WindowMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

namespace ui = platform::ui;
using testsupport::ModalScripts;

// An attribute as the sheet is given it: value type and region by their template texts.
struct AttributeInput {
  QString name;
  CKDRDefaultValues::AttrValueType type;
  CKDRDefaultValues::AttrValueRegion region;
  std::vector<QString> values;  // the choice list, or the range's two bounds
  QString defaultValue;         // typed, or chosen from the choice list
};

class KdrJourney : public kdrtest::StorageTest {
 protected:
  KdrJourney() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  ~KdrJourney() override { ui::applicationPrinter().setOutputFileName(QString()); }

  CMainFrame& frame() { return *app_.MainFrame(); }
  CKDRNeskView* explorer() {
    auto* child = dynamic_cast<CChildFrame*>(frame().MDIGetActive());
    if (child == nullptr) return nullptr;
    for (ui::View* view : child->GetActiveView()->GetDocument()->Views())
      if (auto* found = dynamic_cast<CKDRNeskView*>(view)) return found;
    return nullptr;
  }
  CCLObjectManager& manager() { return explorer()->GetCLObjectManager(); }
  QTreeWidget& treeControl() { return explorer()->GetKDRTreeView()->GetTreeCtrl(); }

  // Lets the program run for a while (posted commands, the dialogs' scripts).
  static void settle(int ms = 50) { QTest::qWait(ms); }

  // Selects the tree item at the path of names and gives the tree the focus.
  void select(const std::vector<QString>& path) {
    ASSERT_NE(kdrtest::selectTreePath(treeControl(), path), nullptr) << path.back().toStdString();
    QApplication::setActiveWindow(&frame());
    explorer()->GetKDRTreeView()->setFocus();
    settle(20);
  }

  // The frame's action for id, as its menus and tool bar carry it, triggered when enabled.
  void trigger(int id) {
    frame().UpdateCommandUi();
    QAction* action = frame().CommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id << " " << action->text().toStdString();
    action->trigger();
    settle();
  }
  // An entry of the "数据" menu as it opens for the selection.
  void triggerDataMenu(int id) {
    frame().OnInitMenu();
    QMenu* data = nullptr;
    for (QAction* entry : frame().menuBar()->actions())
      if (entry->menu() != nullptr && entry->text() == QString::fromUtf8("数据")) data = entry->menu();
    ASSERT_NE(data, nullptr) << "the merged 数据 popup";
    emit data->aboutToShow();
    std::vector<QAction*> entries;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
      for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) collect(action->menu());
        else if (action->data().toInt() == id) entries.push_back(action);
      }
    };
    collect(data);
    ASSERT_FALSE(entries.empty()) << "数据 offers " << id;
    entries.front()->trigger();
    settle();
  }
  // Ctrl and key on the widget with the focus, as typed.
  void shortcut(Qt::Key key) {
    QApplication::setActiveWindow(&frame());
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &frame();
    QTest::keyClick(target, key, Qt::ControlModifier);
    settle();
  }

  static std::function<void(QWidget&)> codelistSheet(const QString& name, const QString& author) {
    return [name, author](QWidget& window) {
      auto* sheet = dynamic_cast<CPSCodelist*>(&window);
      ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
      CPPCodelistGeneral& page = sheet->GetPPCodelistGeneral();
      qobject_cast<CPicEdit*>(page.GetDlgItem(CPPCodelistGeneral::IDC_NAME))->setText(name);
      qobject_cast<CPicEdit*>(page.GetDlgItem(CPPCodelistGeneral::IDC_AUTHOR))->setText(author);
      page.OnChangeName();
      sheet->OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> nameDialog(int id, const QString& name, const QString& description = {}) {
    return [id, name, description](QWidget& window) {
      auto* dialog = dynamic_cast<CDialogEx*>(&window);
      ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
      dialog->PicEdit(id)->setText(name);
      if (!description.isEmpty()) dialog->PicEdit(CDlgCode::IDC_DESCRIPTION)->setText(description);
      dialog->OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> attributeSheet(const AttributeInput& input) {
    return [input](QWidget& window) {
      auto* sheet = dynamic_cast<CPSAttribute*>(&window);
      ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
      const CCLObjectManager& m = sheet->GetCLObjectManager();
      CPPAttributeGeneral& general = *sheet->GeneralPage();
      qobject_cast<CPicEdit*>(general.GetDlgItem(CPPAttributeGeneral::IDC_NAME))->setText(input.name);
      general.OnChangeName();
      auto choose = [](QComboBox* box, const std::string& text) {
        const int index = box->findText(kdr::widgetText(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
      };
      choose(general.ValueTypeCombo(), m.GetValueType(input.type));
      general.OnSelChangeValueType();
      choose(general.ValueRegionCombo(), m.GetValueRegion(input.region));
      general.OnSelChangeValueRegion();
      if (input.region != CKDRDefaultValues::NoRegion) {
        ASSERT_TRUE(sheet->SetActivePage(1));
        CPPAttributeValue& values = *sheet->ValuePage();
        if (input.region == CKDRDefaultValues::Range) {
          values.Range().FromEdit()->setText(input.values[0]);
          values.Range().ToEdit()->setText(input.values[1]);
        } else {
          for (const QString& value : input.values) values.Choicelist().Editor()->GetListBox()->addItem(value);
        }
        ASSERT_TRUE(sheet->SetActivePage(0));
      }
      if (input.region == CKDRDefaultValues::ChoiceList) {
        choose(general.DefaultCombo().Combo(), kdr::engineText(input.defaultValue));
      } else {
        CPicEdit* edit = general.DefaultEdit().Edit();
        edit->setFocus();
        edit->clear();
        edit->insert(input.defaultValue);
      }
      sheet->OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> saveFile(const std::string& path) {
    return testsupport::fileDialogStep(QString::fromStdString(path));
  }

  // A right click on the tree item at the path of names, and the entry of the pop-up menu
  // chosen with the keys.
  void chooseFromTreeMenu(const std::vector<QString>& path, const QString& entry) {
    QTreeWidget& tree = treeControl();
    QTreeWidgetItem* item = kdrtest::selectTreePath(tree, path);
    ASSERT_NE(item, nullptr) << path.back().toStdString();
    const QPoint at = tree.visualItemRect(item).center();
    bool chosen = false;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      pick.stop();
      for (QAction* action : menu->actions())
        if (action->text() == entry && action->isEnabled()) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          chosen = true;
          return;
        }
      menu->close();
    });
    pick.start(5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    EXPECT_TRUE(chosen) << "the pop-up menu offers " << entry.toStdString();
    settle();
  }
  // A file the save dialog refuses (a FIFO, a file open here or in another program): typed,
  // refused with the reason before any question to replace it, the dialog still there; Escape.
  static std::function<void(QWidget&)> refusedByTheDialog(const std::string& path) {
    return [path](QWidget& window) {
      testsupport::fileDialogStep(QString::fromStdString(path))(window);
      EXPECT_TRUE(window.isVisible()) << "the dialog keeps the user";
      QTest::keyClick(&window, Qt::Key_Escape);
    };
  }
  // Starts the program on a new code list named name with one layer, stored in file.
  void startWithStoredList(ModalScripts& dialogs, const QString& name, const QString& layer, const std::string& file) {
    dialogs.add(codelistSheet(name, QStringLiteral("测量员")));
    ASSERT_TRUE(app_.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
    QApplication::setActiveWindow(&frame());
    settle(200);
    ASSERT_NE(explorer(), nullptr);
    select({name});
    dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, layer));
    triggerDataMenu(kdrapp::ID_LAYER_ADD);
    select({name});
    dialogs.add(saveFile(file));
    shortcut(Qt::Key_S);
    ASSERT_TRUE(std::filesystem::exists(file));
  }
  // A stored list with a layer, a code and an attribute, opened as the program's argument.
  void startWithFullList(const std::string& file) {
    {
      std::unique_ptr<CCLObjectManager> writer = newManager();
      writer->AddCodelist(kdrtest::gbk("道路"));
      writer->SetCurrentCodelist(kdrtest::gbk("道路"));
      writer->AddLayer(kdrtest::gbk("道路层"));
      writer->SetCurrentLayer(kdrtest::gbk("道路层"));
      writer->AddCode("10", nullptr);
      writer->SetCurrentCode("10");
      writer->AddAttribute(kdrtest::gbk("宽度"));
      writer->UpdateCurrentCodelistDBName(folderText());
      writer->SaveCurrentCodelist();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(app_.InitInstance({file}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
    QApplication::setActiveWindow(&frame());
    settle(300);
    ASSERT_NE(explorer(), nullptr);
  }
  // The tree item depth levels down the first children (0: none selected), given the focus.
  void selectDepth(int depth) {
    QTreeWidget& tree = treeControl();
    QTreeWidgetItem* item = nullptr;
    for (int level = 0; level < depth; ++level) {
      if (item != nullptr) item->setExpanded(true);
      QTreeWidgetItem* next = item == nullptr ? tree.topLevelItem(0) : item->child(0);
      ASSERT_NE(next, nullptr) << "no item at depth " << level + 1;
      item = next;
    }
    tree.setCurrentItem(item);
    if (item == nullptr) tree.clearSelection();
    QApplication::setActiveWindow(&frame());
    explorer()->GetKDRTreeView()->setFocus();
    settle(20);
  }
  void addLayer(const QString& list, const QString& layer, ModalScripts& dialogs) {
    select({list});
    dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, layer));
    triggerDataMenu(kdrapp::ID_LAYER_ADD);
  }
  // Another code list, 树木 with the layer 树, stored as 树木.crf in the code-list folder by a
  // model of its own; its file.
  std::string storeTreesList() {
    std::unique_ptr<CCLObjectManager> other = newManager();
    other->AddCodelist(kdrtest::gbk("树木"));
    other->SetCurrentCodelist(kdrtest::gbk("树木"));
    other->AddLayer(kdrtest::gbk("树"));
    saveCurrentInFolder(*other);
    return nativeFile("树木.crf");
  }

  // The code list 河流 with the layer 河道, stored as 河流.crf in the code-list folder by a
  // model of its own.
  void storeRiversList() {
    std::unique_ptr<CCLObjectManager> writer = newManager();
    writer->AddCodelist(kdrtest::gbk("河流"));
    writer->SetCurrentCodelist(kdrtest::gbk("河流"));
    writer->AddLayer(kdrtest::gbk("河道"));
    writer->UpdateCurrentCodelistDBName(folderText());
    writer->SaveCurrentCodelist();
  }
  // The step of a user who double-clicks the row of the file of the bytes name in the folder the
  // file dialog shows.
  static std::function<void(QWidget&)> doubleClickRow(const std::string& name) {
    return [name](QWidget& window) {
      platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
      if (dialog == nullptr) return;
      QListWidget* list = dialog->list();
      for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (platform::ui::FileDialog::itemBytes(item) != name) continue;
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
      }
      ADD_FAILURE() << "no row holds " << name;
      QTest::keyClick(dialog, Qt::Key_Escape);
    };
  }

  // Opens file in a second window, then makes the first window the active one again.
  void showInASecondWindow(const std::string& file) {
    QMdiSubWindow* first = frame().MDIGetActive();
    frame().OpenCodelistFile(file);
    settle(700);
    ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 2);
    frame().MdiArea()->setActiveSubWindow(first);
    settle();
  }

  // "(O)Output to Ivra…" of the list 道路 from the tree's pop-up menu, onto target, the
  // replacement answered Yes; the prompts are cleared first.
  void outputToIvraRefused(ModalScripts& dialogs, const std::string& target) {
    select({QStringLiteral("道路")});
    prompt_.clear();
    dialogs.add(refusedByTheDialog(target));
    chooseFromTreeMenu({QStringLiteral("道路")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
    settle(100);
  }

  // The layers a code-list file holds, as tools/tarn-dump lists them (UTF-8).
  std::string layersIn(const std::string& name) {
    const std::string listing = kdrtest::utf8(dump(name));
    std::string layers;
    std::size_t at = 0;
    while ((at = listing.find("  layer ", at)) != std::string::npos) {
      const std::size_t end = listing.find('\n', at);
      const std::size_t quote = listing.find('"', at);
      layers += listing.substr(quote + 1, listing.rfind('"', end) - quote - 1) + ";";
      at = end;
    }
    return layers;
  }
  std::string caption() { return frame().MDIGetActive() ? frame().MDIGetActive()->windowTitle().toStdString() : ""; }
  std::string shownTexts() const {
    std::string texts;
    for (const auto& message : prompt_.shown()) texts += "[" + message.text + "]";
    return texts;
  }

  // Everything the model holds of the current code list, in the program's text.
  std::string contents() {
    CCLObjectManager& m = manager();
    m.SaveCurrentCLObject();
    if (m.GetCountOfCodelist() == 0) return "no list";
    m.SetCurrentCodelist(m.GetCodelist(0));
    std::string text = "list " + kdrtest::utf8(m.GetCurrentCodelist()) + "\n";
    for (unsigned l = 0; l < m.GetCountOfLayer(); ++l) {
      m.SetCurrentLayer(m.GetLayer(l));
      text += " layer " + kdrtest::utf8(m.GetCurrentLayer()) + "\n";
      for (unsigned c = 0; c < m.GetCountOfCode(); ++c) {
        m.SetCurrentCode(m.GetCode(c));
        text += "  code " + kdrtest::utf8(m.GetCurrentCode()) + " " + kdrtest::utf8(m.GetCurrentCodeName()) + "\n";
        for (unsigned a = 0; a < m.GetCountOfAttribute(); ++a) {
          CCLObjectManager::StringArray row;
          m.GetAttributeItem(a, row);
          text += "   attribute";
          for (std::string field : row) {
            for (char& ch : field)
              if (ch == '\x01') ch = '|';
            text += " [" + kdrtest::utf8(field) + "]";
          }
          text += "\n";
        }
      }
    }
    m.RestoreCurrentCLObject();
    return text;
  }

  // The program's PDF printer: the print dialog starts from it and prints into path.
  static void printInto(const std::string& path) {
    QPrinter& printer = ui::applicationPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
  }
  static std::string pdfText(const std::string& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return "pdftotext failed";
    return process.readAllStandardOutput().toStdString();
  }

  // The main window with its code-list windows tiled, as Window > Tile leaves them.
  void shot(const std::string& name) {
    frame().resize(1100, 720);
    frame().CommandAction(ui::ID_WINDOW_TILE_HORZ)->trigger();
    settle(50);
    frame().grab().save(QString::fromStdString(testsupport::artifactPath(name)));
  }

  // Start-up without a file: a new window begins the library's code-list creation, answered
  // with the list 道路.
  void startWithANewList(ModalScripts& dialogs) {
    dialogs.add(codelistSheet(QStringLiteral("道路"), QStringLiteral("测量员")));
    ASSERT_TRUE(app_.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
    QApplication::setActiveWindow(&frame());
    settle(200);
    ASSERT_EQ(dialogs.shown(), 1) << "the new window's code-list sheet";
  }

  // 数据 > 导入… from the window from, nothing selected there, with choose answering the import
  // dialog; the questions asked, answered in turn by answers.
  std::vector<std::string> importThrough(QMdiSubWindow* from, std::function<void(QWidget&)> choose,
                                         const std::vector<platform::prompt::Answer>& answers = {}) {
    frame().MdiArea()->setActiveSubWindow(from);
    selectDepth(0);
    ModalScripts dialogs;
    std::string shown;
    dialogs.add([&shown, &choose](QWidget& window) {
      shown = window.metaObject()->className();
      choose(window);
    });
    const std::vector<std::string> asked =
        testsupport::questionsAsked(answers, [this] { triggerDataMenu(kdrapp::ID_IMPORT); });
    settle(200);
    EXPECT_EQ(shown, "CDlgImportCodelist");
    EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
    return asked;
  }
  std::vector<std::string> importFrom(QMdiSubWindow* from, const std::string& source,
                                      const std::vector<platform::prompt::Answer>& answers = {}) {
    return importThrough(
        from, [source](QWidget& window) { testsupport::typeFileName(window, QString::fromStdString(source)); }, answers);
  }
  // The suite's sample interchange file copied to the test's own folder under name (an import
  // leaves its error file beside its source); its path.
  std::string sampleSource(const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(testsupport::testdataPath("codelist/sample-codelist.ivr"), path);
    return path;
  }
  // The reload question of an import of name in folder, which it names by its drive path.
  static std::string reloadQuestion(const std::string& folder, const std::string& name) {
    return platform::fs::nativeToDrive(folder) + "\\" + name + "\nT代码块已改变。\n您要重新加载它吗？";
  }
  // The private file an import's window was loaded from; empty for any other window.
  static std::string convertedFileOf(QMdiSubWindow* window) {
    auto* child = dynamic_cast<platform::ui::ChildFrame*>(window);
    auto* document = child != nullptr ? dynamic_cast<CKDRNeskDoc*>(child->GetActiveView()->GetDocument()) : nullptr;
    return document != nullptr && !document->ImportedFile().empty() ? kdr::nativePathOf(document->ImportedFile()) : "";
  }
  // The sample's list in the active window, each layer with its code, named name.
  void expectSampleList(const QString& name, const QString& trees = QStringLiteral("Trees")) {
    const std::string shown = contents();
    const std::string treesLayer = " layer " + trees.toStdString() + "\n  code BAUM 树\n";
    for (const std::string& part : {std::string(" layer 道路\n  code ROAD 道路中线\n"), treesLayer})
      EXPECT_NE(shown.find(part), std::string::npos) << part << " in\n" << shown;
    QTreeWidgetItem* top = treeControl().topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), name);
    treeControl().expandItem(top);
    settle();
    std::vector<QString> layers;
    for (int i = 0; i < top->childCount(); ++i) layers.push_back(top->child(i)->text(0));
    // The codes of no layer stand in "Default".
    EXPECT_EQ(layers, (std::vector<QString>{QStringLiteral("道路"), trees, QStringLiteral("Default")}));
  }

  CKDRNeskApp app_;
};

TEST_F(KdrJourney, BuildSaveCloseReopenSaveAsPrintAndPageSetupThroughTheMainWindow) {
  ModalScripts dialogs;
  startWithANewList(dialogs);
  ASSERT_NE(explorer(), nullptr);
  ASSERT_EQ(manager().GetCountOfCodelist(), 1u);
  ASSERT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "道路");

  // Layers and codes through the "数据" menu of the selection.
  select({QStringLiteral("道路")});
  dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, QStringLiteral("道路层")));
  triggerDataMenu(kdrapp::ID_LAYER_ADD);
  select({QStringLiteral("道路")});
  dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, QStringLiteral("L2")));
  triggerDataMenu(kdrapp::ID_LAYER_ADD);
  select({QStringLiteral("道路"), QStringLiteral("道路层")});
  dialogs.add(nameDialog(CDlgCode::IDC_CODE_ID, QStringLiteral("1001"), QStringLiteral("中心线")));
  triggerDataMenu(kdrapp::ID_CODE_ADD);
  select({QStringLiteral("道路"), QStringLiteral("L2")});
  dialogs.add(nameDialog(CDlgCode::IDC_CODE_ID, QStringLiteral("2001"), QStringLiteral("Kerb")));
  triggerDataMenu(kdrapp::ID_CODE_ADD);

  // Attributes of each value type and region on code 1001.
  const AttributeInput attributes[] = {
      {QStringLiteral("材料"), CKDRDefaultValues::Character, CKDRDefaultValues::NoRegion, {}, QStringLiteral("沥青")},
      {QStringLiteral("Lanes"), CKDRDefaultValues::Integer, CKDRDefaultValues::Range, {"1", "30"}, QStringLiteral("12")},
      {QStringLiteral("Width"), CKDRDefaultValues::Real, CKDRDefaultValues::ChoiceList, {"3.5", "7.25"}, "7.25"},
      {QStringLiteral("Kind"), CKDRDefaultValues::Character, CKDRDefaultValues::ChoiceList, {"A", "B"}, "B"},
      {QStringLiteral("Slope"), CKDRDefaultValues::Real, CKDRDefaultValues::NoRegion, {}, QStringLiteral("2.5")},
  };
  for (const AttributeInput& input : attributes) {
    select({QStringLiteral("道路"), QStringLiteral("道路层"), QStringLiteral("1001")});
    dialogs.add(attributeSheet(input));
    triggerDataMenu(kdrapp::ID_ATTRIBUTE_ADD);
  }
  ASSERT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  ASSERT_EQ(dialogs.pending(), 0u);
  const std::string built = contents();
  for (const char* expected : {"layer 道路层", "code 1001 中心线", "[材料]", "[沥青]", "[Lanes]", "[1|30] [12]",
                               "[3.5|7.25] [7.25]", "[A|B] [B]", "[Slope]", "[2.5]", "code 2001 Kerb"})
    EXPECT_NE(built.find(expected), std::string::npos) << expected << " in\n" << built;
  shot("kdr-journey-built.png");

  // Ctrl+S on the new code list asks where it goes, then stores it there.
  const std::string path = nativeFile("道路.crf");
  select({QStringLiteral("道路")});
  dialogs.add(saveFile(path));
  shortcut(Qt::Key_S);
  ASSERT_TRUE(std::filesystem::exists(path)) << "Ctrl+S stored the list in its code-list file";
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
  EXPECT_FALSE(frame().QueryCommand(ui::ID_FILE_SAVE).enabled) << "nothing left to save";

  // A change, then Ctrl+S in the focused list pane stores it in the same file without a
  // question.
  select({QStringLiteral("道路"), QStringLiteral("L2")});
  dialogs.add(nameDialog(CDlgCode::IDC_CODE_ID, QStringLiteral("2002"), QStringLiteral("边沟")));
  triggerDataMenu(kdrapp::ID_CODE_ADD);
  QApplication::setActiveWindow(&frame());
  explorer()->GetRightPane()->setFocus();
  settle(20);
  ui::View* pane = dynamic_cast<CChildFrame*>(frame().MDIGetActive())->ActivePane();
  ASSERT_NE(pane, nullptr) << "the focus is in the right pane";
  ASSERT_STREQ(pane->metaObject()->className(), "CKDRCodeView");
  EXPECT_TRUE(frame().QueryCommand(ui::ID_FILE_SAVE).enabled);
  const int shownBefore = dialogs.shown();
  shortcut(Qt::Key_S);
  EXPECT_EQ(dialogs.shown(), shownBefore) << "a stored list is saved where it is";
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
  const std::string saved = contents();
  EXPECT_NE(saved.find("code 2002 边沟"), std::string::npos) << saved;

  // Close the window (nothing to ask) and open the file again: the same list.
  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  ASSERT_EQ(frame().MDIGetActive(), nullptr) << "the window closed without a question";
  dialogs.add(saveFile(path));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  ASSERT_NE(explorer(), nullptr) << "the file opened in a window";
  EXPECT_EQ(contents(), saved);
  // The opened list shows its row at once, before the tree's selection changes.
  auto* lists = dynamic_cast<CKDRCodelistView*>(explorer()->GetRightPane());
  ASSERT_NE(lists, nullptr) << "the code-list pane is shown";
  EXPECT_EQ(lists->GetSheet().GetMaxRows(), 2) << "the list and the empty row";
  EXPECT_EQ(kdrtest::utf8(lists->GetSheet().GetCellText(2, 1)), "道路");
  shot("kdr-journey-reopened.png");

  // Save As under another Chinese name: a second file, the list renamed after it.
  const std::string copy = nativeFile("道路副本.crf");
  select({QStringLiteral("道路")});
  dialogs.add(saveFile(copy));
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_TRUE(std::filesystem::exists(path)) << "the first file stays";
  EXPECT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "道路副本");
  EXPECT_EQ(platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName", ""), folder_.path() + "/代码表");

  // Print the focused tree to PDF through the print dialog: the rows of the tree.
  const std::string pdf = testsupport::artifactPath("kdr-journey-print.pdf");
  std::filesystem::remove(pdf);
  printInto(pdf);
  select({QStringLiteral("道路副本")});
  dialogs.add([](QWidget& window) {
    EXPECT_NE(qobject_cast<QPrintDialog*>(&window), nullptr) << window.metaObject()->className();
    QMetaObject::invokeMethod(&window, "accept");
  });
  // The PDF file, named in the program's own dialog, which starts beside the list's file.
  std::filesystem::path printStartedIn;
  dialogs.add(testsupport::fileDialogStep(QString::fromStdString(pdf), &printStartedIn));
  trigger(ui::ID_FILE_PRINT);
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "Print wrote the PDF";
  EXPECT_EQ(printStartedIn, std::filesystem::path(copy).parent_path());
  const std::string printed = pdfText(pdf);
  for (const char* row : {"道路副本", "道路层", "1001", "中心线", "Lanes", "1 ... 30", "L2", "2001", "2002"})
    EXPECT_NE(printed.find(row), std::string::npos) << row << " in\n" << printed;

  // Page Setup opens the library's sheet; Cancel leaves it.
  std::string pageSetup;
  dialogs.add([&](QWidget& window) {
    pageSetup = window.metaObject()->className();
    QMetaObject::invokeMethod(&window, "reject");
  });
  trigger(ui::ID_FILE_PAGE_SETUP);
  EXPECT_EQ(pageSetup, "CPSPageSetup");
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A list with a long name is saved, reopened, changed and saved again: it keeps the name its
// file stores, and only its own file is written.
TEST_F(KdrJourney, ALongNamedListSavedReopenedChangedAndSavedAgainKeepsItsNameAndItsFile) {
  ModalScripts dialogs;
  const std::string first = nativeFile("河流水系.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("河流水系"), QStringLiteral("河道"), first));
  const std::string second = nativeFile("河流水系二期.crf");
  select({QStringLiteral("河流水系")});
  dialogs.add(saveFile(second));
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(second));
  select({QStringLiteral("河流水系二期"), QStringLiteral("河道")});
  dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, QStringLiteral("桥梁")));
  triggerDataMenu(kdrapp::ID_LAYER_PROPERTIES);
  shortcut(Qt::Key_S);
  const std::string firstBytes = kdrtest::readBytes(first);
  EXPECT_EQ(layersIn("河流水系.crf"), "河道;");
  EXPECT_EQ(layersIn("河流水系二期.crf"), "桥梁;");

  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  ASSERT_EQ(frame().MDIGetActive(), nullptr);
  dialogs.add(saveFile(second));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  ASSERT_NE(explorer(), nullptr);
  ASSERT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "河流水系二期") << "the name the file stores";
  addLayer(QStringLiteral("河流水系二期"), QStringLiteral("涵洞"), dialogs);
  prompt_.clear();
  shortcut(Qt::Key_S);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
  EXPECT_EQ(kdrtest::readBytes(first), firstBytes) << "the other list's file is untouched";
  EXPECT_EQ(layersIn("河流水系.crf"), "河道;");
  EXPECT_EQ(layersIn("河流水系二期.crf"), "桥梁;涵洞;");
  EXPECT_NE(kdrtest::utf8(dump("河流水系二期.crf")).find("codelist \"河流水系二期\""), std::string::npos)
      << kdrtest::utf8(dump("河流水系二期.crf"));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(nativeFile("")))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"河流水系.crf", "河流水系二期.crf"}));
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A code-list file named in GBK bytes (乗.crf, whose second byte is 0x5C) in a folder named
// in GBK bytes (数据), as a Chinese Windows machine leaves them: found by the names the open
// dialog shows and opened, changed and saved under its bytes, closed and reopened through the
// dialog, which starts in that folder; saved as a new name beside it and that one reopened.
TEST_F(KdrJourney, AGbkNamedListInAGbkFolderIsOpenedSavedAndReopenedThroughTheDialog) {
  ModalScripts dialogs;
  const std::string utf8File = nativeFile("乗.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("乗"), QStringLiteral("道路层"), utf8File));
  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  const std::string gbkFolder = nativeFile("\xCA\xFD\xBE\xDD");
  const std::string file = gbkFolder + "/\x81\x5C.crf";
  std::filesystem::create_directories(gbkFolder);
  std::filesystem::rename(utf8File, file);
  const QStringList walk = {QString::fromStdString(nativeFile("")), QStringLiteral("数据"), QStringLiteral("乗.crf")};
  dialogs.add(testsupport::fileDialogWalk(walk));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  ASSERT_NE(explorer(), nullptr) << shownTexts();
  ASSERT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "乗");
  const std::string before = kdrtest::readBytes(file);
  addLayer(QStringLiteral("乗"), QStringLiteral("边沟"), dialogs);
  shortcut(Qt::Key_S);
  EXPECT_NE(kdrtest::readBytes(file), before) << "saved under its own bytes";

  std::filesystem::path startedIn;
  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  dialogs.add(testsupport::fileDialogWalk({QStringLiteral("乗.crf")}, &startedIn));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  EXPECT_EQ(startedIn, gbkFolder);
  ASSERT_NE(explorer(), nullptr);
  EXPECT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "乗");

  // Save As beside it, walking into the folder by the name the dialog shows; the copy is
  // closed and opened again with its layers.
  const std::string copy = gbkFolder + "/two.crf";
  select({QStringLiteral("乗")});
  dialogs.add(testsupport::fileDialogWalk({QString::fromStdString(nativeFile("")), QStringLiteral("数据"), QStringLiteral("two")}));
  trigger(ui::ID_FILE_SAVE_AS);
  settle(100);
  ASSERT_TRUE(std::filesystem::exists(copy)) << shownTexts();
  EXPECT_TRUE(std::filesystem::exists(file)) << "the first file stays";
  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  dialogs.add(testsupport::fileDialogWalk({QStringLiteral("two.crf")}, &startedIn));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  EXPECT_EQ(startedIn, gbkFolder);
  ASSERT_NE(explorer(), nullptr) << shownTexts();
  EXPECT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "two");
  for (const QString& layer : {QStringLiteral("道路层"), QStringLiteral("边沟")})
    EXPECT_NE(kdrtest::selectTreePath(treeControl(), {QStringLiteral("two"), layer}), nullptr) << layer.toStdString();
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// "(O)Output to Ivra…" onto the list's own code-list file would destroy it: refused, said.
TEST_F(KdrJourney, OutputToIvraOntoTheOpenCodelistFileIsRefused) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string bytes = kdrtest::readBytes(file);
  outputToIvraRefused(dialogs, file);
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(file)), std::string::npos) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find("此文件已在本程序中打开"), std::string::npos) << shownTexts();
  EXPECT_EQ(kdrtest::readBytes(file), bytes) << "the code-list file is as it was";
  EXPECT_EQ(layersIn("道路.crf"), "道路层;");
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// "(O)Output to Ivra…" converts the file the list was read from, by its bytes: a file in GBK
// bytes that reads as its name, made beside it by another program meanwhile and holding
// another list, is not what is converted.
TEST_F(KdrJourney, OutputToIvraConvertsTheListsOwnFileWhenItsGbkTwinAppears) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  std::filesystem::rename(storeTreesList(), nativeFile(kdrtest::gbk("道路") + ".crf"));
  prompt_.clear();
  const std::string target = folder_.path() + "/导出.ivr";
  dialogs.add(saveFile(target));
  chooseFromTreeMenu({QStringLiteral("道路")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
  settle(100);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  const std::string written = kdrtest::utf8(kdrtest::readBytes(target));
  EXPECT_NE(written.find("道路层"), std::string::npos) << written;
  EXPECT_EQ(written.find("树"), std::string::npos) << "the other program's list: " << written;
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// "(O)Output to Ivra…" onto a code-list file another Kdr holds open would destroy that
// program's list: refused, naming the file and saying why, and the file is as it was.
TEST_F(KdrJourney, OutputToIvraOntoACodelistFileAnotherProgramHoldsOpenIsRefused) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string trees = storeTreesList();
  const std::string treesBytes = kdrtest::readBytes(trees);
  const platform::fs::testing::HeldByAnotherProgram anotherKdr(trees);
  ASSERT_TRUE(anotherKdr.holds());
  outputToIvraRefused(dialogs, trees);
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(trees)), std::string::npos) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find("此文件已在另一个程序中打开"), std::string::npos) << shownTexts();
  EXPECT_EQ(kdrtest::readBytes(trees), treesBytes) << "the other program's code-list file is as it was";
}

// Save As is all or nothing: one that fails (the target is a FIFO) or is refused (for its
// name, or because another window shows the file) leaves name, caption and file as they
// were, says why, and the next Ctrl+S writes the list's own file.
TEST_F(KdrJourney, AFailedAndARefusedSaveAsLeaveTheListAsItWasAndSaySo) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  std::filesystem::create_directories(nativeFile("备份"));
  const std::string pipe = nativeFile("备份/管道.crf");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Another list, shown in a second window.
  const std::string trees = storeTreesList();
  const std::string treesBytes = kdrtest::readBytes(trees);
  ASSERT_NO_FATAL_FAILURE(showInASecondWindow(trees));
  const std::string before = caption();
  ASSERT_NE(before.find("道路.crf"), std::string::npos) << before;
  const ui::Document* document = explorer()->GetDocument();

  struct Case {
    const char* what;
    std::string target;
    bool refusedByTheDialog;
    const char* said;
  } cases[] = {
      {"a FIFO", pipe, true, "FIFO"},
      {"a name with ';'", nativeFile("a;b.crf"), false, "invalidation"},
      {"a name of 38 bytes", nativeFile("河流水系河流水系河流水系河流水系河流水.crf"), false, "invalidation"},
      {"a file another window shows", trees, true, "此文件已在本程序中打开"},
  };
  for (const Case& c : cases) {
    select({QStringLiteral("道路")});
    prompt_.clear();
    if (c.refusedByTheDialog) {
      dialogs.add(refusedByTheDialog(c.target));
    } else {
      dialogs.add(saveFile(c.target));
    }
    trigger(ui::ID_FILE_SAVE_AS);
    settle(50);
    ASSERT_EQ(prompt_.shown().size(), 1u) << c.what << ": " << shownTexts();
    EXPECT_NE(prompt_.shown()[0].text.find(c.said), std::string::npos) << c.what << ": " << shownTexts();
    EXPECT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "道路") << c.what;
    EXPECT_EQ(caption(), before) << c.what;
    EXPECT_EQ(document->GetPathName(), file) << c.what;
    EXPECT_EQ(kdrtest::utf8(manager().GetCurrentCodelistFilePath()), file) << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_FALSE(std::filesystem::exists(nativeFile("a;b.crf")));
  EXPECT_EQ(kdrtest::readBytes(trees), treesBytes);

  addLayer(QStringLiteral("道路"), QStringLiteral("边沟"), dialogs);
  prompt_.clear();
  const int shownBefore = dialogs.shown();
  shortcut(Qt::Key_S);
  EXPECT_EQ(dialogs.shown(), shownBefore) << "Ctrl+S asks for no file";
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(layersIn("道路.crf"), "道路层;边沟;");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A list renamed after a file another window shows is not saved over it: Save says why in
// the program's language, naming the file by its drive path, and the other file is as it was.
TEST_F(KdrJourney, ARenamedListIsNotSavedOverAFileAnotherWindowShows) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string trees = storeTreesList();
  const std::string treesBytes = kdrtest::readBytes(trees);
  ASSERT_NO_FATAL_FAILURE(showInASecondWindow(trees));
  select({QStringLiteral("道路")});
  dialogs.add(codelistSheet(QStringLiteral("树木"), QStringLiteral("测量员")));
  triggerDataMenu(kdrapp::ID_CODELIST_PROPERTIES);
  select({QStringLiteral("树木"), QStringLiteral("道路层")});
  select({QStringLiteral("树木")});
  prompt_.clear();
  trigger(ui::ID_FILE_SAVE);
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(trees)), std::string::npos) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find("此文件已在本程序中打开"), std::string::npos) << shownTexts();
  EXPECT_EQ(prompt_.shown()[0].text.find(" is open"), std::string::npos) << "no English: " << shownTexts();
  EXPECT_EQ(kdrtest::readBytes(trees), treesBytes);
  EXPECT_TRUE(manager().IsOneCodelistSaveable()) << "the rename is kept to be saved elsewhere";
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A list renamed in its property sheet and then renamed back to its own name is the list of its
// file again: Save writes that file, the layer added meanwhile with it, without a question and
// in place of the old file; the window's file stays the same. (A file another window shows is
// still refused: ARenamedListIsNotSavedOverAFileAnotherWindowShows.)
TEST_F(KdrJourney, AListRenamedBackToItsOwnNameSavesIntoItsOwnFile) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  select({QStringLiteral("道路")});
  dialogs.add(codelistSheet(QStringLiteral("街道"), QStringLiteral("测量员")));
  triggerDataMenu(kdrapp::ID_CODELIST_PROPERTIES);
  addLayer(QStringLiteral("街道"), QStringLiteral("边沟"), dialogs);
  select({QStringLiteral("街道")});
  dialogs.add(codelistSheet(QStringLiteral("道路"), QStringLiteral("测量员")));
  triggerDataMenu(kdrapp::ID_CODELIST_PROPERTIES);
  select({QStringLiteral("道路")});
  prompt_.clear();
  trigger(ui::ID_FILE_SAVE);
  settle(100);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_FALSE(manager().IsOneCodelistSaveable()) << "nothing left to save";
  EXPECT_EQ(layersIn("道路.crf"), "道路层;边沟;");
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "the file is replaced whole";
  EXPECT_FALSE(std::filesystem::exists(nativeFile("街道.crf")));
  EXPECT_EQ(explorer()->GetDocument()->GetPathName(), file);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// Save As onto the UTF-8 name of a twin pair (a replacement would be answered 是): the code-list
// library finds files by their GBK text, which names the twin in GBK bytes, so the save dialog
// refuses the pick naming the twin, before asking to replace it, and is then cancelled; both
// files keep their bytes.
TEST_F(KdrJourney, SaveAsOntoTheUtf8NameBesideItsGbkTwinIsRefusedAndReplacesNeither) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string utf8 = nativeFile("测量.crf");
  const std::string twin = (std::filesystem::path(file).parent_path() / (kdrtest::gbk("测量") + ".crf")).string();
  std::ofstream(utf8, std::ios::binary) << "the UTF-8 file";
  std::ofstream(twin, std::ios::binary) << "the GBK twin";
  select({QStringLiteral("道路")});
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  dialogs.add(saveFile(utf8));
  dialogs.add([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
  trigger(ui::ID_FILE_SAVE_AS);
  settle(50);
  EXPECT_EQ(kdrtest::readBytes(utf8), "the UTF-8 file");
  EXPECT_EQ(kdrtest::readBytes(twin), "the GBK twin");
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_NE(prompt_.shown().back().text.find("测量.crf (GBK)"), std::string::npos) << shownTexts();
  EXPECT_EQ(explorer()->GetDocument()->GetPathName(), file);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// Save As from the list of 河流.crf (UTF-8) onto the row of its GBK twin, which another program
// made once the list was open, the replacement answered 是: the twin is written, its own file
// read back whole, and the list's own file keeps its inode and bytes; the caption and the
// recent list name the twin.
TEST_F(KdrJourney, SaveAsOntoTheGbkTwinOfTheListsOwnFileReplacesTheTwinAlone) {
  storeRiversList();
  const std::string file = nativeFile("河流.crf");
  ASSERT_TRUE(app_.InitInstance({file}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
  QApplication::setActiveWindow(&frame());
  settle(300);
  ASSERT_NE(explorer(), nullptr) << shownTexts();
  const std::string twinName = kdrtest::gbk("河流") + ".crf";
  const std::string twin = nativeFile(twinName);
  std::filesystem::copy_file(file, twin);
  const std::string ownBytes = kdrtest::readBytes(file);
  struct stat ownBefore {};
  ASSERT_EQ(::stat(file.c_str(), &ownBefore), 0);

  ModalScripts dialogs;
  addLayer(QStringLiteral("河流"), QStringLiteral("桥梁"), dialogs);
  select({QStringLiteral("河流")});
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  dialogs.add(doubleClickRow(twinName));
  trigger(ui::ID_FILE_SAVE_AS);
  settle(100);
  ASSERT_EQ(prompt_.shown().size(), 1u) << "the dialog's question alone: " << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find("河流.crf (GBK)"), std::string::npos) << shownTexts();
  EXPECT_EQ(layersIn(twinName), "河道;桥梁;");
  struct stat ownAfter {};
  ASSERT_EQ(::stat(file.c_str(), &ownAfter), 0);
  EXPECT_EQ(ownAfter.st_ino, ownBefore.st_ino) << "the list's own file is not replaced";
  EXPECT_TRUE(kdrtest::readBytes(file) == ownBytes) << "the list's own file keeps its bytes";
  auto* document = dynamic_cast<CKDRNeskDoc*>(explorer()->GetDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetPathName(), twin);
  EXPECT_EQ(document->GetTitle().toStdString(), "河流.crf (GBK)");
  const std::vector<std::string> recent = app_.RecentFiles().Files();
  EXPECT_NE(std::find(recent.begin(), recent.end(), twin), recent.end()) << testing::PrintToString(recent);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// Two programs on one list: what the other one saved is not replaced without a question.
TEST_F(KdrJourney, AFileChangedByAnotherProgramIsNotReplacedWithoutAQuestion) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  // The other program opens the list, adds a layer and saves it.
  std::unique_ptr<CCLObjectManager> other = newManager();
  ASSERT_TRUE(other->LoadSelectedCodelist(fileText("道路.crf")));
  other->SetCurrentCodelist(other->GetCodelist(0));
  other->AddLayer(kdrtest::gbk("他们的"));
  other->SaveCurrentCodelist();
  ASSERT_EQ(layersIn("道路.crf"), "道路层;他们的;");

  addLayer(QStringLiteral("道路"), QStringLiteral("我们的"), dialogs);
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::No);
  shortcut(Qt::Key_S);
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_EQ(prompt_.shown()[0].buttons(), platform::prompt::Buttons::YesNo);
  EXPECT_NE(prompt_.shown()[0].text.find("道路.crf"), std::string::npos) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::nativeToDrive(file)), std::string::npos)
      << "the file by its drive path: " << shownTexts();
  EXPECT_EQ(prompt_.shown()[0].text, platform::fs::nativeToDrive(file) +
                                         " 在代码块打开或上次保存之后已在磁盘上被更改。\n是否替换它并放弃那些更改？")
      << "the program's language";
  ASSERT_NE(prompt_.shown()[0].question, nullptr);
  EXPECT_EQ(prompt_.shown()[0].question->enter, platform::prompt::Answer::No) << "Enter keeps the file on disk";
  EXPECT_EQ(layersIn("道路.crf"), "道路层;他们的;") << "No keeps the other program's work";
  EXPECT_TRUE(manager().IsOneCodelistSaveable()) << "the list is still to be saved";

  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  shortcut(Qt::Key_S);
  EXPECT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_EQ(layersIn("道路.crf"), "道路层;我们的;");
  EXPECT_FALSE(manager().IsOneCodelistSaveable());

  // Its own save is no change by another program: the next save asks nothing.
  addLayer(QStringLiteral("道路"), QStringLiteral("第三"), dialogs);
  prompt_.clear();
  shortcut(Qt::Key_S);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(layersIn("道路.crf"), "道路层;我们的;第三;");
}

// A list whose file or folder is named in UTF-8 or in GBK bytes (copied from a Chinese
// Windows machine: no UTF-8), named on the command line: it opens, shows its name, and
// saves back into that file by its bytes, the document keeping them; no other file
// appears. A name that is neither UTF-8 nor GBK, or one beside a file of the same name in
// UTF-8 (which the library would take for it), is refused and said, the files untouched.
// A twin another program makes after the open takes nothing over: the save writes the file
// that was opened and leaves the twin as it was.
struct NamedFileCase {
  const char* what;
  std::string path;  // in the code-list folder, as the disk holds it
  bool opens;
  std::string twin = {};  // another file of the folder, made beside it
  std::string caption = "河流.crf";
  std::string twinAfterOpen = {};  // a copy of the file another program makes once it is open
};

class KdrNamedFile : public KdrJourney, public testing::WithParamInterface<NamedFileCase> {};

TEST_P(KdrNamedFile, OpensAndSavesBackByItsBytes) {
  const NamedFileCase& c = GetParam();
  storeRiversList();
  const std::string file = nativeFile(c.path);
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  if (c.path != "河流.crf") std::filesystem::rename(nativeFile("河流.crf"), file);
  if (!c.twin.empty()) std::filesystem::copy_file(file, nativeFile(c.twin));
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const std::string before = kdrtest::readBytes(file);
  auto filesInFolder = [&] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  };
  std::vector<std::string> onlyTheFile{std::filesystem::path(file).filename().string()};
  if (!c.twin.empty()) onlyTheFile.push_back(c.twin);
  if (!c.twinAfterOpen.empty()) onlyTheFile.push_back(c.twinAfterOpen);
  std::sort(onlyTheFile.begin(), onlyTheFile.end());
  ModalScripts dialogs;
  const bool started = app_.InitInstance({file}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"});
  settle(300);
  if (!c.opens) {
    EXPECT_EQ(started && explorer() != nullptr, false);
    ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
    EXPECT_EQ(prompt_.shown()[0].text.rfind("无法打开", 0), 0u) << "the program's own language: " << shownTexts();
    EXPECT_EQ(prompt_.shown()[0].text.find(" the "), std::string::npos) << "no English reason: " << shownTexts();
    EXPECT_NE(prompt_.shown()[0].text.find(".crf"), std::string::npos) << shownTexts();
    EXPECT_EQ(kdrtest::readBytes(file), before);
    EXPECT_EQ(filesInFolder(), onlyTheFile);
    const std::vector<std::string> recent = app_.RecentFiles().Files();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), file), recent.end())
        << "a file that did not open is not offered again: " << testing::PrintToString(recent);
    return;
  }
  ASSERT_TRUE(started);
  QApplication::setActiveWindow(&frame());
  ASSERT_NE(explorer(), nullptr) << shownTexts();
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  ASSERT_EQ(manager().GetCountOfCodelist(), 1u);
  EXPECT_EQ(kdrtest::utf8(manager().GetCodelist(0)), "河流");
  auto* document = dynamic_cast<CKDRNeskDoc*>(explorer()->GetDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetPathName(), file);
  EXPECT_EQ(document->GetTitle().toStdString(), c.caption) << "the caption reads as the name";
  std::string twinBytes;
  struct stat twinBefore {};
  if (!c.twinAfterOpen.empty()) {
    std::filesystem::copy_file(file, nativeFile(c.twinAfterOpen));
    twinBytes = kdrtest::readBytes(nativeFile(c.twinAfterOpen));
    ASSERT_EQ(::stat(nativeFile(c.twinAfterOpen).c_str(), &twinBefore), 0);
  }

  addLayer(QStringLiteral("河流"), QStringLiteral("桥梁"), dialogs);
  prompt_.clear();
  shortcut(Qt::Key_S);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
  EXPECT_EQ(layersIn(c.path), "河道;桥梁;");
  if (!c.twinAfterOpen.empty()) {
    struct stat twinAfter {};
    ASSERT_EQ(::stat(nativeFile(c.twinAfterOpen).c_str(), &twinAfter), 0);
    EXPECT_EQ(twinAfter.st_ino, twinBefore.st_ino) << "the twin is not replaced";
    EXPECT_EQ(kdrtest::readBytes(nativeFile(c.twinAfterOpen)), twinBytes);
  }
  EXPECT_EQ(filesInFolder(), onlyTheFile);
  EXPECT_EQ(document->GetPathName(), file);
  EXPECT_TRUE(frame().IsDocumentOpen(file));
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

INSTANTIATE_TEST_SUITE_P(Table, KdrNamedFile,
                         testing::Values(NamedFileCase{"ChineseUtf8", "河流.crf", true},
                                         NamedFileCase{"GbkBytes", "\xba\xd3\xc1\xf7.crf", true},
                                         NamedFileCase{"InAFolderNamedInGbkBytes", "\xb2\xe2\xca\xd4/河流.crf", true},
                                         NamedFileCase{"GbkBytesEndingIn0x5C", "\xba\xd3\x81\x5c.crf", true, {}, "河乗.crf"},
                                         NamedFileCase{"NeitherUtf8NorGbk", "\xff\xfe.crf", false},
                                         NamedFileCase{"NameHoldingABackslash", "a\\b.crf", false},
                                         // GBK text names the file of its own bytes: the GBK
                                         // one beside its UTF-8 twin opens, its caption marked,
                                         // the twin cannot.
                                         NamedFileCase{"BesideItsNameInUtf8", "\xba\xd3\xc1\xf7.crf", true, "河流.crf",
                                                       "河流.crf (GBK)"},
                                         NamedFileCase{"Utf8BesideItsNameInGbk", "河流.crf", false, "\xba\xd3\xc1\xf7.crf"},
                                         NamedFileCase{"Utf8WhoseGbkTwinAppearsOnceOpen", "河流.crf", true, {}, "河流.crf",
                                                       "\xba\xd3\xc1\xf7.crf"},
                                         NamedFileCase{"GbkWhoseUtf8TwinAppearsOnceOpen", "\xba\xd3\xc1\xf7.crf", true, {},
                                                       "河流.crf", "河流.crf"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A code list is never opened through a symbolic link: a link to a list, named on the command
// line, chosen with File › Open or from the recent files (another list's window open), is
// refused with its reason in the program's language, the link and the list it leads to named
// by their drive paths; no window opens on it and both files stay as they were.
class KdrLinkedFile : public KdrJourney, public testing::WithParamInterface<const char*> {};

TEST_P(KdrLinkedFile, IsRefusedSayingWhereTheLinkLeads) {
  const std::string way = GetParam();
  storeRiversList();
  const std::string list = nativeFile("河流.crf");
  const std::string link = nativeFile("链接.crf");
  std::filesystem::create_symlink("河流.crf", link);
  const std::string before = kdrtest::readBytes(list);
  ModalScripts dialogs;
  const orvik::CApplicationInfo info{"/opt/suite/Kdr", "Terrak\\Gradia"};
  if (way == "CommandLine") {
    app_.InitInstance({link}, info);
    settle(300);
  } else {
    // Another list's window is open: the dialog starts in its folder.
    ASSERT_TRUE(app_.InitInstance({storeTreesList()}, info));
    QApplication::setActiveWindow(&frame());
    settle(300);
    ASSERT_TRUE(prompt_.shown().empty()) << shownTexts();
    if (way == "FileOpen") {
      dialogs.add(testsupport::fileDialogWalk({QStringLiteral("链接.crf")}));
      trigger(ui::ID_FILE_OPEN);
    } else {
      app_.RecentFiles().Add(link);
      trigger(ui::ID_FILE_MRU_FILE1);
    }
    settle(700);
  }
  ASSERT_NE(app_.MainFrame(), nullptr);
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_EQ(prompt_.shown()[0].text, "无法打开 " + platform::fs::nativeToDrive(link) + "：\n它是指向 " +
                                         platform::fs::nativeToDrive(list) + " 的链接，代码块只能按它自己的名称打开");
  const int windows = way == "CommandLine" ? 0 : 1;
  EXPECT_EQ(frame().MdiArea()->subWindowList().size(), windows) << "no window on the link";
  EXPECT_FALSE(frame().IsDocumentOpen(link));
  EXPECT_EQ(kdrtest::readBytes(list), before);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

INSTANTIATE_TEST_SUITE_P(Table, KdrLinkedFile, testing::Values("CommandLine", "FileOpen", "RecentFile"),
                         [](const auto& info) { return std::string(info.param); });

// A window's caption marks its file "(GBK)" once the file's UTF-8 twin lies beside it: another
// program makes the twin while the list is open, and the next save or open, in any window,
// looks at every window's folder again.
class KdrTwinMark : public KdrJourney, public testing::WithParamInterface<const char*> {};

TEST_P(KdrTwinMark, ACaptionGainsTheTwinMarkAtTheNextSaveOrOpen) {
  const std::string by = GetParam();
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string trees = nativeFile(kdrtest::gbk("树木") + ".crf");
  std::filesystem::rename(storeTreesList(), trees);
  QMdiSubWindow* first = frame().MDIGetActive();
  frame().OpenCodelistFile(trees);
  settle(700);
  ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 2);
  QMdiSubWindow* second = frame().MDIGetActive();
  ASSERT_EQ(second->windowTitle().toStdString(), "代码块 - 树木.crf");
  std::filesystem::copy_file(trees, nativeFile("树木.crf"));
  frame().MdiArea()->setActiveSubWindow(first);
  settle();
  prompt_.clear();
  if (by == "open") {
    frame().OpenCodelistFile(file);
  } else {
    addLayer(QStringLiteral("道路"), QStringLiteral("桥梁"), dialogs);
    shortcut(Qt::Key_S);
  }
  settle(200);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(second->windowTitle().toStdString(), "代码块 - 树木.crf (GBK)");
  auto* secondFrame = dynamic_cast<CChildFrame*>(second);
  ASSERT_NE(secondFrame, nullptr);
  ASSERT_NE(secondFrame->GetActiveView(), nullptr);
  EXPECT_EQ(secondFrame->GetActiveView()->GetDocument()->GetTitle().toStdString(), "树木.crf (GBK)")
      << "the document's own title reads as its caption";
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

INSTANTIATE_TEST_SUITE_P(Table, KdrTwinMark, testing::Values("save", "open"),
                         [](const auto& info) { return std::string("AtThe") + (info.param == std::string("open") ? "Open" : "Save"); });

// A list renamed in its property sheet is titled by its new name until it is saved, though
// its window still shows the file of its old name; the old file is not written.
TEST_F(KdrJourney, ARenamedListIsTitledByItsNewNameBeforeItIsSaved) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  const std::string bytes = kdrtest::readBytes(file);
  select({QStringLiteral("道路")});
  dialogs.add(codelistSheet(QStringLiteral("街道"), QStringLiteral("测量员")));
  triggerDataMenu(kdrapp::ID_CODELIST_PROPERTIES);
  settle(200);
  EXPECT_EQ(caption(), "代码块 - 街道.crf");
  auto* child = dynamic_cast<CChildFrame*>(frame().MDIGetActive());
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetActiveView(), nullptr);
  EXPECT_EQ(child->GetActiveView()->GetDocument()->GetTitle().toStdString(), "街道.crf");
  EXPECT_EQ(kdrtest::readBytes(file), bytes);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A list, a layer or a code renamed in its property sheet stays the current object: Save is
// offered at once and stores the list, under the list's new name when the list was renamed,
// and the file read back holds the new name.
struct RenameCase {
  const char* what;
  std::vector<QString> item;  // the tree path of the object renamed
  int properties;             // its entry of the "数据" menu
  QString renamed;
  const char* file;           // the file Save writes
  friend void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.what; }
};

class KdrRename : public KdrJourney, public testing::WithParamInterface<RenameCase> {
 protected:
  std::function<void(QWidget&)> sheet() const {
    const RenameCase& c = GetParam();
    switch (c.properties) {
      case kdrapp::ID_CODELIST_PROPERTIES: return codelistSheet(c.renamed, QStringLiteral("测量员"));
      case kdrapp::ID_LAYER_PROPERTIES: return nameDialog(CDlgLayer::IDC_LAYER_NAME, c.renamed);
      default: return nameDialog(CDlgCode::IDC_CODE_ID, c.renamed);
    }
  }
  std::string currentOfItsLevel() {
    switch (GetParam().properties) {
      case kdrapp::ID_CODELIST_PROPERTIES: return manager().GetCurrentCodelist();
      case kdrapp::ID_LAYER_PROPERTIES: return manager().GetCurrentLayer();
      default: return manager().GetCurrentCode();
    }
  }
};

TEST_P(KdrRename, TheRenamedObjectStaysCurrentAndSaveStoresItsNewName) {
  const RenameCase& c = GetParam();
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  select({QStringLiteral("道路"), QStringLiteral("道路层")});
  dialogs.add(nameDialog(CDlgCode::IDC_CODE_ID, QStringLiteral("1001"), QStringLiteral("中心线")));
  triggerDataMenu(kdrapp::ID_CODE_ADD);
  select({QStringLiteral("道路")});
  shortcut(Qt::Key_S);
  ASSERT_FALSE(manager().IsOneCodelistSaveable());

  select(c.item);
  dialogs.add(sheet());
  triggerDataMenu(c.properties);
  settle(200);
  EXPECT_EQ(kdrtest::utf8(currentOfItsLevel()), c.renamed.toStdString()) << "the renamed object is current";
  ASSERT_NO_FATAL_FAILURE(trigger(ui::ID_FILE_SAVE));
  settle(100);
  EXPECT_FALSE(manager().IsOneCodelistSaveable()) << "nothing left to save";
  ASSERT_TRUE(std::filesystem::exists(nativeFile(c.file))) << c.file;
  const std::string listing = kdrtest::utf8(dump(c.file));
  EXPECT_NE(listing.find('"' + c.renamed.toStdString() + '"'), std::string::npos) << listing;
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

INSTANTIATE_TEST_SUITE_P(
    Table, KdrRename,
    testing::Values(RenameCase{"List", {QStringLiteral("道路")}, kdrapp::ID_CODELIST_PROPERTIES, QStringLiteral("街道"),
                               "街道.crf"},
                    RenameCase{"Layer", {QStringLiteral("道路"), QStringLiteral("道路层")}, kdrapp::ID_LAYER_PROPERTIES,
                               QStringLiteral("河道层"), "道路.crf"},
                    RenameCase{"Code", {QStringLiteral("道路"), QStringLiteral("道路层"), QStringLiteral("1001")},
                               kdrapp::ID_CODE_PROPERTIES, QStringLiteral("1002"), "道路.crf"}),
    [](const auto& info) { return std::string(info.param.what); });

// One window per file, however the file is named: the same path, another spelling, a link.
TEST_F(KdrJourney, OpeningAnOpenFileBringsItsWindowForward) {
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  QMdiSubWindow* first = frame().MDIGetActive();
  // A second window on another list.
  dialogs.add(codelistSheet(QStringLiteral("树木"), QStringLiteral("测量员")));
  app_.DocTemplates().front()->OpenDocumentFile("");
  settle(200);
  ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 2);
  for (const uitest::FileSpelling& spelling : uitest::openFileSpellings(file)) {
    frame().MdiArea()->setActiveSubWindow(frame().MdiArea()->subWindowList().back());
    frame().OpenCodelistFile(spelling.path);
    settle(50);
    EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 2) << spelling.what;
    EXPECT_EQ(frame().MDIGetActive(), first) << spelling.what << ": its window came forward";
    EXPECT_TRUE(frame().IsDocumentOpen(spelling.path)) << spelling.what;
  }
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// The suite's sample interchange file, and the same under a Chinese name, imported through
// 数据 > 导入… with nothing selected: the import dialog takes the typed path and the list
// opens in a window of its own with the file's layers and codes, titled with its source. The
// converted file stays while its window shows it and goes with the window.
TEST_F(KdrJourney, TheSampleInterchangeFileImportedFromTheDataMenuOpensWithItsLayersAndCodes) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  using platform::prompt::Answer;
  const std::string sample = sampleSource("sample-codelist.ivr");
  const std::string chinese = sampleSource("样本.ivr");
  // The list takes the name of its file.
  struct Case {
    std::string source;
    QString list;
    const char* caption;
  } cases[] = {{sample, QStringLiteral("sample-codelist"), "代码块 - sample-codelist.ivr"},
               {chinese, QStringLiteral("样本"), "代码块 - 样本.ivr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<std::string> asked = importFrom(first, c.source);
    EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
    ASSERT_NE(frame().MDIGetActive(), first) << "the imported list opens in a window of its own";
    EXPECT_EQ(caption(), c.caption);
    expectSampleList(c.list);
    const std::string converted = convertedFileOf(frame().MDIGetActive());
    EXPECT_TRUE(std::filesystem::exists(converted)) << converted;
    EXPECT_EQ(frame().MDIGetActive()->GetActiveView()->GetDocument()->GetPathName(), "") << "a new list";
  }
  ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 3);

  // The sample imported again while its window shows it unsaved: the import asks to reload
  // the list, naming the sample. 否 brings that window to the front as it was; 是 closes it,
  // its converted file with it, and the list imported anew opens in a window of its own.
  auto* sampleWindow = frame().MdiArea()->subWindowList().at(1);
  const std::string sampleConverted = convertedFileOf(sampleWindow);
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "是" : "否");
    const std::vector<std::string> asked = importFrom(first, sample, {answer});
    EXPECT_EQ(asked, std::vector<std::string>{reloadQuestion(folder_.path(), "sample-codelist.ivr")});
    EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(frame().MDIGetActive() == sampleWindow, answer == Answer::No);
    EXPECT_EQ(caption(), "代码块 - sample-codelist.ivr");
    expectSampleList(QStringLiteral("sample-codelist"));
    EXPECT_EQ(std::filesystem::exists(sampleConverted), answer == Answer::No);
  }
  const std::string converted = convertedFileOf(frame().MDIGetActive());
  EXPECT_TRUE(std::filesystem::exists(converted)) << converted;

  // The window of the last import, closed unchanged (nothing to ask): its converted file goes
  // with it.
  frame().MDIGetActive()->close();
  settle(200);
  EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 2);
  EXPECT_FALSE(std::filesystem::exists(converted)) << "the converted file goes with its window";
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
}

// An imported list is a new list: renamed in, closing it asks; Ctrl+S asks where it goes and
// saves it there; closed, its converted file goes, and the saved list reopens with the rename.
// The recent files name the saved file and never the private converted one.
TEST_F(KdrJourney, AnImportedListChangedAsksBeforeClosingAndCtrlSSavesItWhereTheUserSays) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string sample = sampleSource("sample-codelist.ivr");
  ASSERT_TRUE(importFrom(first, sample).empty());
  QMdiSubWindow* imported = frame().MDIGetActive();
  ASSERT_NE(imported, first);
  const std::string converted = convertedFileOf(imported);
  ASSERT_TRUE(std::filesystem::exists(converted));

  ModalScripts dialogs;
  select({QStringLiteral("sample-codelist"), QStringLiteral("Trees")});
  dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, QStringLiteral("Forest")));
  triggerDataMenu(kdrapp::ID_LAYER_PROPERTIES);
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Forest"));

  // Closing the changed list asks; 取消 keeps the window.
  select({QStringLiteral("sample-codelist")});
  std::vector<std::string> asked =
      testsupport::questionsAsked({platform::prompt::Answer::Cancel}, [this] { trigger(ui::ID_FILE_CLOSE); });
  settle(100);
  EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
  ASSERT_EQ(frame().MDIGetActive(), imported) << "取消 keeps the window";

  // Ctrl+S asks where the list goes: the file dialog, the list's file named there.
  const std::string saved = nativeFile("森林.crf");
  select({QStringLiteral("sample-codelist")});
  const int shownBefore = dialogs.shown();
  dialogs.add(saveFile(saved));
  prompt_.clear();
  shortcut(Qt::Key_S);
  EXPECT_EQ(dialogs.shown(), shownBefore + 1) << "Ctrl+S asked where";
  ASSERT_TRUE(std::filesystem::exists(saved)) << shownTexts();
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(layersIn("森林.crf"), "道路;Forest;Default;");
  EXPECT_EQ(caption(), "代码块 - 森林.crf");
  EXPECT_FALSE(manager().IsOneCodelistSaveable());

  // Closed with nothing left to save: no question, and the converted file goes.
  asked = testsupport::questionsAsked({}, [this] { trigger(ui::ID_FILE_CLOSE); });
  settle(200);
  EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
  EXPECT_EQ(frame().MDIGetActive(), first);
  EXPECT_FALSE(std::filesystem::exists(converted)) << "the converted file goes with its window";

  // Reopened: the saved list with its rename.
  dialogs.add(saveFile(saved));
  trigger(ui::ID_FILE_OPEN);
  settle(700);
  ASSERT_NE(frame().MDIGetActive(), first) << "the saved list opens in a window of its own";
  expectSampleList(QStringLiteral("森林"), QStringLiteral("Forest"));
  const std::vector<std::string> recent = app_.RecentFiles().Files();
  EXPECT_NE(std::find(recent.begin(), recent.end(), saved), recent.end()) << testing::PrintToString(recent);
  for (const std::string& file : recent)
    EXPECT_EQ(file.find(std::filesystem::path(converted).parent_path().parent_path().string() + "/kdr-import"),
              std::string::npos)
        << "a private file among the recent files: " << file;
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A list renamed in since its import, its source imported again: the reload question comes
// (naming the source by its drive path), and then, before anything closes, the question
// closing a changed list asks. 取消 there (what Escape and the close box answer) keeps the
// window with the rename; Enter on both (是, 是) asks where the list goes, saves it there, and
// only then reloads the source into a window of its own. The rename is never lost unasked.
TEST_F(KdrJourney, AChangedImportImportedAgainIsAskedAboutBeforeItsWindowCloses) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string sample = sampleSource("sample-codelist.ivr");
  ASSERT_TRUE(importFrom(first, sample).empty());
  QMdiSubWindow* imported = frame().MDIGetActive();
  ASSERT_NE(imported, first);
  {
    ModalScripts dialogs;
    select({QStringLiteral("sample-codelist"), QStringLiteral("Trees")});
    dialogs.add(nameDialog(CDlgLayer::IDC_LAYER_NAME, QStringLiteral("Forest")));
    triggerDataMenu(kdrapp::ID_LAYER_PROPERTIES);
  }
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Forest"));
  const std::string reload = reloadQuestion(folder_.path(), "sample-codelist.ivr");
  using platform::prompt::Answer;

  // 是, then 取消: the window stays, in front, with the rename.
  std::vector<std::string> asked = importFrom(first, sample, {Answer::Yes, Answer::Cancel});
  ASSERT_EQ(asked.size(), 2u) << testing::PrintToString(asked);
  EXPECT_EQ(asked[0], reload);
  EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(frame().MDIGetActive(), imported);
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Forest"));

  // Enter on both questions: the list is saved where the user says, then reloaded.
  const std::string saved = nativeFile("森林.crf");
  frame().MdiArea()->setActiveSubWindow(first);
  selectDepth(0);
  ModalScripts dialogs;
  dialogs.add([sample](QWidget& window) { testsupport::typeFileName(window, QString::fromStdString(sample)); });
  dialogs.add(saveFile(saved));
  asked = testsupport::questionsAsked({}, [this] { triggerDataMenu(kdrapp::ID_IMPORT); });
  settle(300);
  EXPECT_EQ(dialogs.shown(), 2) << "the import, then where the changed list goes";
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  ASSERT_EQ(asked.size(), 2u) << testing::PrintToString(asked);
  EXPECT_EQ(asked[0], reload);
  EXPECT_EQ(layersIn("森林.crf"), "道路;Forest;Default;") << "the rename kept in the file the user chose";
  ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 2);
  EXPECT_NE(frame().MDIGetActive(), first);
  EXPECT_EQ(caption(), "代码块 - sample-codelist.ivr");
  expectSampleList(QStringLiteral("sample-codelist"));
}

// Two sources of one name in two folders (a/sample-codelist.ivr, b/sample-codelist.ivr, with
// other layers): each import opens its own list on a converted file of its own, nothing is
// asked, and closing one window leaves the other's list and file.
TEST_F(KdrJourney, TwoSourcesOfOneNameImportIntoTwoListsEachOnItsOwnFile) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string a = sampleSource("a/sample-codelist.ivr");
  const std::string b = sampleSource("b/sample-codelist.ivr");
  {
    std::string text = kdrtest::readBytes(b);
    for (std::size_t at = text.find("Trees"); at != std::string::npos; at = text.find("Trees", at)) text.replace(at, 5, "Woods");
    std::ofstream(b, std::ios::binary | std::ios::trunc) << text;
  }
  ASSERT_TRUE(importFrom(first, a).empty());
  QMdiSubWindow* fromA = frame().MDIGetActive();
  ASSERT_TRUE(importFrom(first, b).empty()) << "another file of the same name asks nothing";
  QMdiSubWindow* fromB = frame().MDIGetActive();
  ASSERT_EQ(frame().MdiArea()->subWindowList().size(), 3);
  ASSERT_NE(fromA, fromB);
  EXPECT_NE(convertedFileOf(fromA), convertedFileOf(fromB));
  // The window menu tells the two apart.
  EXPECT_NE(fromA->windowTitle(), fromB->windowTitle());
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Woods"));
  frame().MdiArea()->setActiveSubWindow(fromA);
  settle();
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Trees"));
  const std::string fileOfB = convertedFileOf(fromB);
  fromA->close();
  settle(200);
  EXPECT_TRUE(std::filesystem::exists(fileOfB)) << "b's list keeps its file";
  frame().MdiArea()->setActiveSubWindow(fromB);
  settle();
  expectSampleList(QStringLiteral("sample-codelist"), QStringLiteral("Woods"));
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
}

// "(O)Output to Ivra…" of an import nobody changed or saved writes what it was converted
// into, asking nothing first: its data is on disk as it is.
TEST_F(KdrJourney, AnImportNotSavedYetIsOutputToIvraAsItWasConverted) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  ASSERT_TRUE(importFrom(first, sampleSource("sample-codelist.ivr")).empty());
  prompt_.clear();
  const std::string target = folder_.path() + "/导出.ivr";
  ModalScripts dialogs;
  dialogs.add(saveFile(target));
  chooseFromTreeMenu({QStringLiteral("sample-codelist")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
  settle(100);
  EXPECT_TRUE(prompt_.shown().empty()) << shownTexts();
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  const std::string written = kdrtest::readBytes(target);
  for (const std::string& part : {std::string("sample-codelist"), std::string("ROAD"), std::string("BAUM")})
    EXPECT_NE(written.find(part), std::string::npos) << part << " in\n" << written;
}

// A source named in GBK bytes, or lying in a folder named so (as a Chinese Windows machine
// leaves them), chosen by the names the import dialog shows, is converted and opens with the
// name as it reads (a name in GBK bytes beside its UTF-8 twin marked "(GBK)" in the caption, as
// the dialog marks it); a source whose name GBK cannot hold, or which holds a '\' (x\b.ivr
// beside a folder x holding b.ivr), cannot name a list: refused before anything is written,
// saying why in the program's language, no window opens and no file appears anywhere.
TEST_F(KdrJourney, AGbkNamedSourceOrOneInAGbkFolderIsImportedAndAnUnnamableOneRefused) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  struct Case {
    const char* what;
    std::string source;              // in the test's folder, as the disk holds it
    std::vector<std::string> beside;  // other sources made first
    QStringList walk;                // the folder, then the names as the dialog shows them
    bool picked;                     // the last name chosen from the list rather than typed
    QString list;                    // empty: refused
    const char* caption;             // or, refused, what the reason says
  } cases[] = {
      {"a name in GBK bytes", "\xD1\xF9\xB1\xBE.ivr", {}, {QStringLiteral("样本.ivr")}, false, QStringLiteral("样本"),
       "代码块 - 样本.ivr"},
      {"in a folder named in GBK bytes", "\xCA\xFD\xBE\xDD/sample-codelist.ivr", {},
       {QStringLiteral("数据"), QStringLiteral("sample-codelist.ivr")}, false, QStringLiteral("sample-codelist"),
       "代码块 - sample-codelist.ivr"},
      {"a name in GBK bytes beside its UTF-8 twin", "甲/\xD1\xF9\xB1\xBE.ivr", {"甲/样本.ivr"},
       {QStringLiteral("甲"), QStringLiteral("样本.ivr (GBK)")}, false, QStringLiteral("样本"), "代码块 - 样本.ivr (GBK)"},
      // A window shows a 样本.ivr already: this one is told apart by its drive path.
      {"the UTF-8 twin of a name in GBK bytes", "乙/样本.ivr", {"乙/\xD1\xF9\xB1\xBE.ivr"},
       {QStringLiteral("乙"), QStringLiteral("样本.ivr")}, false, QStringLiteral("样本"), "代码块 - <drive path>"},
      // Pasted whole: a key gives no character outside the basic plane.
      {"a name GBK cannot hold", "a\xF0\x9F\x93\x8D.ivr", {}, {}, false, {}, "中文编码（GBK）"},
      {"a name holding a backslash", "丙/x\\b.ivr", {"丙/x/b.ivr"}, {QStringLiteral("丙"), QStringLiteral("x\\b.ivr")},
       true, {}, "反斜杠"},
  };
  const auto filesUnder = [](const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      files.push_back(entry.path().lexically_relative(folder).string());
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& other : c.beside) sampleSource(other);
    const std::string source = sampleSource(c.source);
    const std::string sourceFolder = std::filesystem::path(source).parent_path().string();
    const std::vector<std::string> before = filesUnder(sourceFolder);
    QStringList walk = c.walk;
    if (walk.isEmpty())
      walk << QString::fromStdString(source);
    else
      walk.prepend(QString::fromStdString(folder_.path()));
    std::function<void(QWidget&)> choose = testsupport::fileDialogWalk(walk);
    if (c.picked) {
      const QString picked = walk.takeLast();
      choose = [walk, picked](QWidget& window) {
        testsupport::fileDialogWalk(walk)(window);
        platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
        ASSERT_NE(dialog, nullptr);
        const QList<QListWidgetItem*> rows = dialog->list()->findItems(picked, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << picked.toStdString();
        dialog->list()->setFocus();
        dialog->list()->setCurrentItem(rows.front());
        QTest::keyClick(dialog->list(), Qt::Key_Return);
      };
    }
    const std::vector<std::string> said = importThrough(first, choose);
    if (c.list.isEmpty()) {
      EXPECT_EQ(frame().MDIGetActive(), first) << "no window opens";
      ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
      EXPECT_NE(said[0].find(std::filesystem::path(source).filename().string()), std::string::npos) << said[0];
      EXPECT_NE(said[0].find(c.caption), std::string::npos) << said[0];
      EXPECT_EQ(said[0].find("kdr-import"), std::string::npos) << "names the private folder: " << said[0];
      EXPECT_EQ(filesUnder(sourceFolder), before) << "no file appears beside the source or below it";
      continue;
    }
    EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
    ASSERT_NE(frame().MDIGetActive(), first) << "the imported list opens in a window of its own";
    std::string caption = c.caption;
    if (const std::size_t at = caption.find("<drive path>"); at != std::string::npos)
      caption.replace(at, std::string("<drive path>").size(), platform::fs::nativeToDrive(source));
    EXPECT_EQ(this->caption(), caption);
    expectSampleList(c.list);
  }
}

// An import that fails (its private folder on a full disk) says so naming the source the
// user chose and the list it would have made, never the private file, and leaves nothing
// beside the source: no error file, no window.
TEST_F(KdrJourney, AFailedImportNamesItsSourceNotThePrivateFileAndLeavesNothingBesideIt) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string source = sampleSource("源/sample-codelist.ivr");
  // The program's own temporary folder is made before the disk fills.
  ASSERT_FALSE(platform::fs::processTempFolder().empty());
  const std::string full = folder_.path() + "/满";
  testsupport::SmallTmpfs disk(full, "size=256k");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk.why();
  disk.fill();
  const testsupport::ScopedEnv tmpdir("TMPDIR", full);
  const std::vector<std::string> said = importFrom(first, source);
  EXPECT_EQ(frame().MDIGetActive(), first) << "no window opens";
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_NE(said[0].find(platform::fs::shownPath(source)), std::string::npos) << "the source by its drive path: " << said[0];
  EXPECT_NE(said[0].find("sample-codelist.crf"), std::string::npos) << said[0];
  EXPECT_EQ(said[0].find(full), std::string::npos) << "names the private file: " << said[0];
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path() + "/源"))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"sample-codelist.ivr"});
}

// The source of an open, unchanged import cut short and imported again: the import fails and
// says so, and the earlier import's window stays open, as it closes only for a list made.
TEST_F(KdrJourney, AFailedImportOfAnOpenImportsSourceLeavesItsWindowOpen) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string source = sampleSource("sample-codelist.ivr");
  ASSERT_TRUE(importFrom(first, source).empty());
  QMdiSubWindow* imported = frame().MDIGetActive();
  ASSERT_NE(imported, first);
  {
    // Cut in place: the same file, as the import remembers it.
    std::fstream cut(source, std::ios::in | std::ios::out | std::ios::binary);
    cut.seekp(40);
    cut << std::string(200, '\x7f');
  }
  const std::vector<std::string> said = importFrom(first, source);
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_NE(said[0].find(platform::fs::shownPath(source)), std::string::npos) << said[0];
  EXPECT_TRUE(frame().MdiArea()->subWindowList().contains(imported)) << "the earlier import stays open";
  EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 2);
}

// An import saved nowhere: Ctrl+S onto a full disk fails and says so; the list is as it was,
// unchanged, so closing its window asks nothing.
TEST_F(KdrJourney, AFailedSaveOfAnUnchangedImportLeavesItUnchanged) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  const std::string sample = sampleSource("sample-codelist.ivr");
  ASSERT_TRUE(importFrom(first, sample).empty());
  ASSERT_NE(frame().MDIGetActive(), first);
  ASSERT_FALSE(manager().IsOneCodelistSaveable());
  const std::string full = folder_.path() + "/满";
  testsupport::SmallTmpfs disk(full, "size=256k");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk.why();
  disk.fill();
  ModalScripts dialogs;
  select({QStringLiteral("sample-codelist")});
  dialogs.add(saveFile(full + "/森林.crf"));
  prompt_.clear();
  shortcut(Qt::Key_S);
  EXPECT_EQ(dialogs.shown(), 1) << "Ctrl+S asked where";
  ASSERT_EQ(prompt_.shown().size(), 1u) << shownTexts();
  EXPECT_NE(prompt_.shown()[0].text.find("森林.crf"), std::string::npos) << shownTexts();
  EXPECT_FALSE(std::filesystem::exists(full + "/森林.crf"));
  EXPECT_FALSE(manager().IsOneCodelistSaveable()) << "the failed save changed nothing";
  const std::vector<std::string> asked = testsupport::questionsAsked({}, [this] { trigger(ui::ID_FILE_CLOSE); });
  settle(200);
  EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
  EXPECT_EQ(frame().MDIGetActive(), first) << "the window closed";
}

// Where each file dialog of the program starts, opened twice with a folder changed between:
// the first opening walks to another folder ("其他") and chooses a file there; each starts in
// the document's folder where the dialog has a document (the active list's own file, or for
// Save As a stored list after a new one was saved elsewhere), else where the last of its kind
// chose, which the program's profile keeps for its next run.
TEST_F(KdrJourney, EveryFileDialogStartsInItsDocumentsFolderElseWhereTheLastOfItsKindChose) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* list = frame().MDIGetActive();
  const std::filesystem::path own = std::filesystem::path(nativeFile("道路.crf")).parent_path();
  const std::filesystem::path other = folder_.path() + "/其他";
  std::filesystem::create_directories(other);
  sampleSource("其他/sample-codelist.ivr");
  using Script = std::function<void(QWidget&)>;
  const auto onList = [this, list] {
    frame().MdiArea()->setActiveSubWindow(list);
    select({QStringLiteral("道路")});
  };
  const auto printTo = [this, onList](Script script) {
    onList();
    ModalScripts dialogs;
    dialogs.add([](QWidget& window) {
      platform::ui::applicationPrinter().setOutputFormat(QPrinter::PdfFormat);
      testsupport::printToAFile(window);
    });
    dialogs.add(std::move(script));
    trigger(ui::ID_FILE_PRINT);
    EXPECT_EQ(dialogs.unexpected(), 0);
  };
  struct Row {
    const char* dialog;
    std::function<void(Script)> first;   // opens the dialog the first time, script answering it
    std::function<void(Script)> second;  // and the second
    QString chosen;                      // the file chosen in 其他 the first time
    bool hasDocument;                    // the second opening starts in the list's folder
    bool firstHasDocument = true;        // and the first too
  } rows[] = {
      {"数据 > 导入…",
       [&](Script script) { importThrough(list, std::move(script)); },
       [&](Script script) { importThrough(list, std::move(script)); }, QStringLiteral("sample-codelist.ivr"), true},
      {"(O)Output to Ivra…",
       [&](Script script) {
         onList();
         ModalScripts dialogs;
         dialogs.add(std::move(script));
         chooseFromTreeMenu({QStringLiteral("道路")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
       },
       [&](Script script) {
         onList();
         ModalScripts dialogs;
         dialogs.add(std::move(script));
         chooseFromTreeMenu({QStringLiteral("道路")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
       },
       QStringLiteral("道路.ivr"), true},
      {"Print to a file", printTo, printTo, QStringLiteral("道路.pdf"), true},
      {"Save As",
       // A new list saved in 其他 first; then the stored list's Save As.
       [&](Script script) {
         ModalScripts dialogs;
         dialogs.add(codelistSheet(QStringLiteral("新表"), QStringLiteral("测量员")));
         app_.DocTemplates().front()->OpenDocumentFile("");
         settle(200);
         select({QStringLiteral("新表")});
         dialogs.add(std::move(script));
         trigger(ui::ID_FILE_SAVE_AS);
       },
       [&](Script script) {
         onList();
         ModalScripts dialogs;
         dialogs.add(std::move(script));
         trigger(ui::ID_FILE_SAVE_AS);
       },
       QStringLiteral("新表.crf"), true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    std::filesystem::path first, second;
    row.first(testsupport::fileDialogWalk({QString::fromStdString(other.string()), row.chosen}, &first));
    settle(100);
    EXPECT_TRUE(std::filesystem::exists(other / row.chosen.toStdString())) << "chosen in 其他";
    row.second(testsupport::fileDialogStep(QString(), &second));
    settle(100);
    EXPECT_NE(first, other);
    if (row.firstHasDocument) EXPECT_EQ(first, own);
    EXPECT_EQ(second, row.hasDocument ? own : other);
  }
  EXPECT_EQ(platform::registry::getProfileString("FileDialog", "Kdr.Import", ""), other.string())
      << "the import's last folder, kept for the next run";
  platform::ui::applicationPrinter().setOutputFileName(QString());
}

// The 窗口 menu lists the open code-list windows by caption, numbered, the active one checked;
// choosing one brings it forward, and Ctrl+F6 goes on to the next window.
TEST_F(KdrJourney, TheWindowMenuListsTheOpenWindowsAndCtrlF6GoesToTheNext) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  QMdiSubWindow* first = frame().MDIGetActive();
  frame().OpenCodelistFile(storeTreesList());
  settle(300);
  QMdiSubWindow* second = frame().MDIGetActive();
  ASSERT_NE(second, first);
  const QString menu = QStringLiteral("(&W)窗口");
  using Listed = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(testsupport::listedWindows(frame(), menu),
            (Listed{{QStringLiteral("&1 代码块 - 道路.crf"), false}, {QStringLiteral("&2 代码块 - 树木.crf"), true}}));
  ASSERT_TRUE(testsupport::chooseListedWindow(frame(), menu, 1));
  settle();
  EXPECT_EQ(frame().MDIGetActive(), first);
  EXPECT_EQ(caption(), "代码块 - 道路.crf");
  select({QStringLiteral("道路")});
  shortcut(Qt::Key_F6);
  EXPECT_EQ(frame().MDIGetActive(), second) << "Ctrl+F6";
  EXPECT_EQ(testsupport::listedWindows(frame(), menu),
            (Listed{{QStringLiteral("&1 代码块 - 道路.crf"), false}, {QStringLiteral("&2 代码块 - 树木.crf"), true}}));
}

// Every entry of every menu of the bar has a text, without and with a code-list window.
TEST_F(KdrJourney, EveryMenuEntryHasAText) {
  ModalScripts dialogs;
  dialogs.add([](QWidget& window) { QMetaObject::invokeMethod(&window, "reject"); });
  ASSERT_TRUE(app_.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
  settle(200);
  auto untitled = [this] {
    std::vector<std::string> missing;
    std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu, const std::string& where) {
      emit menu->aboutToShow();
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const std::string place = where + "/" + action->text().toStdString();
        if (action->text().trimmed().isEmpty()) missing.push_back(where + "/#" + std::to_string(action->data().toInt()));
        if (action->menu() != nullptr) walk(action->menu(), place);
      }
    };
    for (QAction* entry : frame().menuBar()->actions())
      if (entry->menu() != nullptr) walk(entry->menu(), entry->text().toStdString());
    return missing;
  };
  const auto window = frame().MDIGetActive();
  EXPECT_TRUE(untitled().empty()) << (window ? "with" : "without") << " a window: "
                                  << testing::PrintToString(untitled());
  if (window != nullptr) {
    QApplication::setActiveWindow(&frame());
    explorer()->GetKDRTreeView()->setFocus();
    frame().OnInitMenu();
    EXPECT_TRUE(untitled().empty()) << testing::PrintToString(untitled());
    window->close();
    settle(100);
  }
  frame().OnInitMenu();
  EXPECT_TRUE(untitled().empty()) << "without a window: " << testing::PrintToString(untitled());
}

// The program's commands and the handlers they reach: its own frames and document, the
// framework's only for the program object's standard commands and the window arrangement,
// the code-list library's tree for the tree's pop-up menu.
const testsupport::CommandTable& kdrCommands() {
  static const testsupport::CommandTable table = [] {
    testsupport::CommandTable rows = {
        {ui::ID_FILE_NEW, "platform/ui/Application.cpp"},
        {ui::ID_FILE_OPEN, "KdrFrames.cpp"},
        {ui::ID_FILE_CLOSE, "KdrDoc.cpp"},
        {ui::ID_FILE_SAVE, "KdrDoc.cpp"},
        {ui::ID_FILE_SAVE_AS, "KdrDoc.cpp"},
        {ui::ID_FILE_PRINT, "KdrDoc.cpp"},
        {ui::ID_FILE_PAGE_SETUP, "KdrDoc.cpp"},
        {ui::ID_FILE_PRINT_SETUP, "KdrApp.cpp"},
        {ui::ID_APP_EXIT, "platform/ui/Application.cpp"},
        {ui::ID_APP_ABOUT, "KdrApp.cpp"},
        {ui::ID_EDIT_CUT, nullptr},
        {ui::ID_EDIT_COPY, nullptr},
        {ui::ID_EDIT_PASTE, nullptr},
        {ui::ID_VIEW_TOOLBAR, "KdrFrames.cpp"},
        {ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_CASCADE, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_TILE_HORZ, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_ARRANGE, "platform/ui/MainFrame.cpp"},
        {kdrapp::ID_DELETE_DOCUMENT, nullptr},
        {kdrapp::ID_MERGE_MARK, nullptr},
    };
    for (int id : {kdrapp::ID_IMPORT, kdrapp::ID_EXPORT, kdrapp::ID_LAYER_ADD, kdrapp::ID_CODELIST_DELETE,
                   kdrapp::ID_CODELIST_PROPERTIES, kdrapp::ID_CODE_ADD, kdrapp::ID_LAYER_DELETE,
                   kdrapp::ID_LAYER_PROPERTIES, kdrapp::ID_CODE_DELETE, kdrapp::ID_CODE_PROPERTIES,
                   kdrapp::ID_ATTRIBUTE_ADD, kdrapp::ID_ATTRIBUTE_DELETE, kdrapp::ID_ATTRIBUTE_PROPERTIES,
                   kdrapp::ID_ATTRIBUTE_INSERT, kdrapp::ID_CODE_INSERT, kdrapp::ID_LAYER_INSERT,
                   kdrapp::ID_DISPLAY_LAYER})
      rows.push_back({id, "KdrFrames.cpp"});
    for (int id : {kdr::ID_LAYER_ADD, kdr::ID_LAYER_DELETE, kdr::ID_LAYER_PROPERTIES, kdr::ID_CODELIST_ADD,
                   kdr::ID_CODELIST_DELETE, kdr::ID_CODELIST_PROPERTIES, kdr::ID_CODE_INSERT, kdr::ID_LAYER_INSERT,
                   kdr::ID_CODELIST_INSERT, kdr::ID_CODELIST_EXPORT_IVRA, kdr::ID_CODE_ADD, kdr::ID_CODE_DELETE,
                   kdr::ID_CODE_PROPERTIES, kdr::ID_ATTRIBUTE_INSERT, kdr::ID_DISPLAY_LAYER, kdr::ID_CODELIST_IMPORT,
                   kdr::ID_ATTRIBUTE_ADD, kdr::ID_ATTRIBUTE_PROPERTIES, kdr::ID_ATTRIBUTE_DELETE})
      rows.push_back({id, "KDRTreeView.cpp"});
    return rows;
  }();
  return table;
}

class KdrCommands : public KdrJourney {
 protected:
  // The program's menus as the bar shows them now, the 数据 popup merged for the selection.
  testsupport::MenuTexts menuTexts() {
    return {[this] { return frame().MenuBarItems(); }, ui::ID_FILE_MRU_FILE1};
  }
  void openTreeMenu() {
    QTreeWidget& tree = treeControl();
    QTreeWidgetItem* item = tree.currentItem();
    const QPoint at = item != nullptr ? tree.visualItemRect(item).center() : QPoint(5, tree.viewport()->height() - 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
  }
};

// Every entry of the menu bar, of the tree's pop-up menu and every shortcut, with each kind
// of tree selection and without a window, reaches the handler the program's table names;
// what cannot act is disabled, and the library's menus of the program's ids do not take
// the program's place.
TEST_F(KdrCommands, EveryMenuEntryPopUpEntryAndKeyReachesItsOwnHandler) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  struct State {
    int depth;
    testsupport::WalkState walk;
  };
  const std::set<int> always = {ui::ID_FILE_CLOSE, ui::ID_FILE_SAVE_AS, ui::ID_FILE_PRINT, ui::ID_FILE_OPEN};
  auto with = [&always](std::set<int> ids) {
    ids.insert(always.begin(), always.end());
    return ids;
  };
  const State states[] = {
      {0, {"a list window, nothing selected", with({kdrapp::ID_IMPORT, kdrapp::ID_EXPORT})}},
      {1, {"the list selected", with({kdrapp::ID_LAYER_ADD, kdrapp::ID_CODELIST_DELETE, kdrapp::ID_CODELIST_PROPERTIES})}},
      {2, {"a layer selected", with({kdrapp::ID_LAYER_ADD, kdrapp::ID_LAYER_DELETE, kdrapp::ID_LAYER_PROPERTIES})}},
      {3, {"a code selected", with({kdrapp::ID_CODE_ADD, kdrapp::ID_CODE_DELETE, kdrapp::ID_CODE_PROPERTIES})}},
      {4, {"an attribute selected",
           with({kdrapp::ID_ATTRIBUTE_ADD, kdrapp::ID_ATTRIBUTE_DELETE, kdrapp::ID_ATTRIBUTE_PROPERTIES})}},
  };
  for (const State& state : states) {
    ASSERT_NO_FATAL_FAILURE(selectDepth(state.depth));
    EXPECT_FALSE(frame().QueryCommand(ui::ID_FILE_NEW).enabled) << "New does nothing with a window: " << state.walk.name;
    testsupport::walkMenuBar(frame(), kdrCommands(), state.walk, menuTexts());
    testsupport::walkShortcuts(frame(), kdrCommands(), state.walk);
    if (state.depth > 0) testsupport::walkPopupMenu([this] { openTreeMenu(); }, kdrCommands(), {state.walk.name, {}});
  }
  testsupport::expectNoMenuIdCollisions();
  frame().MDIGetActive()->close();
  settle(100);
  ASSERT_EQ(frame().MDIGetActive(), nullptr);
  const testsupport::WalkState none{"no window", {ui::ID_FILE_NEW, ui::ID_FILE_OPEN, ui::ID_APP_EXIT}};
  frame().OnInitMenu();
  testsupport::walkMenuBar(frame(), kdrCommands(), none, menuTexts());
  testsupport::walkShortcuts(frame(), kdrCommands(), none);
}

// File > 关闭 on a changed list asks once for the whole window and does as answered:
// Cancel keeps window and file; Yes with "changed on disk" answered No keeps both too, the
// other program's work in the file; No closes the window, the file as it was.
TEST_F(KdrCommands, FileCloseAsksOnceAndDoesAsAnswered) {
  using platform::prompt::Answer;
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  addLayer(QStringLiteral("道路"), QStringLiteral("我们的"), dialogs);
  select({QStringLiteral("道路")});
  QMdiSubWindow* window = frame().MDIGetActive();
  const std::string saved = layersIn("道路.crf");

  std::vector<std::string> asked = testsupport::questionsAsked({Answer::Cancel}, [this] { trigger(ui::ID_FILE_CLOSE); });
  EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
  ASSERT_EQ(frame().MDIGetActive(), window) << "取消 keeps the window";
  EXPECT_EQ(layersIn("道路.crf"), saved);

  // Another program changes the file meanwhile.
  {
    std::unique_ptr<CCLObjectManager> other = newManager();
    ASSERT_TRUE(other->LoadSelectedCodelist(fileText("道路.crf")));
    other->SetCurrentCodelist(other->GetCodelist(0));
    other->AddLayer(kdrtest::gbk("他们的"));
    other->SaveCurrentCodelist();
  }
  const std::string theirs = layersIn("道路.crf");
  select({QStringLiteral("道路")});
  asked = testsupport::questionsAsked({Answer::Yes, Answer::No}, [this] { trigger(ui::ID_FILE_CLOSE); });
  settle(100);
  ASSERT_EQ(asked.size(), 2u) << "the save question, then the changed-on-disk one: " << testing::PrintToString(asked);
  EXPECT_NE(asked[1].find("道路.crf"), std::string::npos) << asked[1];
  ASSERT_EQ(frame().MDIGetActive(), window) << "the list is not saved: the window stays";
  EXPECT_EQ(layersIn("道路.crf"), theirs) << "No keeps the other program's work";

  select({QStringLiteral("道路")});
  asked = testsupport::questionsAsked({Answer::No}, [this] { trigger(ui::ID_FILE_CLOSE); });
  settle(200);
  EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
  EXPECT_EQ(frame().MDIGetActive(), nullptr) << "否 closes the window";
  EXPECT_EQ(layersIn("道路.crf"), theirs) << "and saves nothing";
  settle(200);
  EXPECT_EQ(frame().MDIGetActive(), nullptr) << "no question is left over the empty frame";
  EXPECT_EQ(layersIn("道路.crf"), theirs);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A layer's name typed into the layer pane's grid, then the window's close box: the save
// question sees the name typed, and Yes stores it in the file.
TEST_F(KdrCommands, ANameTypedIntoTheLayerGridReachesTheCloseBoxsSaveQuestion) {
  using platform::prompt::Answer;
  ModalScripts dialogs;
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithStoredList(dialogs, QStringLiteral("道路"), QStringLiteral("道路层"), file));
  ASSERT_EQ(layersIn("道路.crf"), "道路层;");
  select({QStringLiteral("道路")});
  settle(50);
  auto* layers = dynamic_cast<CKDRLayerView*>(explorer()->GetRightPane());
  ASSERT_NE(layers, nullptr) << "the layer pane is shown";
  CKDRLayerSheet& grid = layers->GetSheet();
  const QModelIndex name = grid.model()->index(0, 1);
  QApplication::setActiveWindow(&frame());
  grid.setFocus();
  hand::click(&grid, name);
  hand::waitPastDoubleClick();
  hand::click(&grid, name);
  settle(20);
  ASSERT_TRUE(grid.GetEditMode()) << "the name is being edited";
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Water"));
  const std::vector<std::string> asked =
      testsupport::questionsAsked({Answer::Yes}, [this] { frame().MDIGetActive()->close(); });
  settle(200);
  EXPECT_EQ(asked.size(), 1u) << "the close box asks to save the name typed: " << testing::PrintToString(asked);
  EXPECT_EQ(frame().MDIGetActive(), nullptr);
  EXPECT_EQ(layersIn("道路.crf"), "Water;") << "the name typed is in the file";
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A command that reads the list, run while a layer's new name is still being typed into the
// layer pane's grid, and where its outcome is read back.
class KdrTypedName;
struct TypedNameCommand {
  const char* name;
  const char* hand;
  // Another layer added before: the list is changed, its Save offered, as the typing starts.
  bool changedBefore;
  // Runs the command and returns what it wrote, read back from the disk.
  std::string (KdrTypedName::*run)();
};

class KdrTypedName : public KdrCommands, public ::testing::WithParamInterface<TypedNameCommand> {
 public:
  std::string ctrlS() {
    shortcut(Qt::Key_S);
    return layersIn("道路.crf");
  }
  std::string toolBarSave() {
    frame().UpdateCommandUi();
    QToolBar* bar = frame().findChild<QToolBar*>();
    QWidget* button = bar != nullptr ? bar->widgetForAction(frame().CommandAction(ui::ID_FILE_SAVE)) : nullptr;
    if (button == nullptr) return "no Save button on the tool bar";
    hand::clickAt(button, button->rect().center());
    settle();
    return layersIn("道路.crf");
  }
  std::string saveAs() {
    dialogs_.add(saveFile(nativeFile("水面.crf")));
    trigger(ui::ID_FILE_SAVE_AS);
    return layersIn("水面.crf");
  }
  std::string close() {
    auto dbg = testsupport::questionsAsked({platform::prompt::Answer::Yes}, [this] { trigger(ui::ID_FILE_CLOSE); });
    settle(200);
    return layersIn("道路.crf");
  }
  std::string ctrlP() {
    const std::string pdf = folder_.path() + "/道路.pdf";
    printInto(pdf);
    dialogs_.add([](QWidget& window) { QMetaObject::invokeMethod(&window, "accept"); });
    dialogs_.add(testsupport::fileDialogStep(QString::fromStdString(pdf)));
    shortcut(Qt::Key_P);
    return pdfText(pdf);
  }
  std::string outputToIvra() {
    const std::string target = folder_.path() + "/道路.ivr";
    dialogs_.add(saveFile(target));
    // The list changed: 是 saves it before its output.
    // The right button's press on the list's item brings the tree the focus, as a hand's does.
    QTreeWidget& tree = treeControl();
    const QPoint at = tree.visualItemRect(tree.topLevelItem(0)).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
    testsupport::questionsAsked({platform::prompt::Answer::Yes}, [this] {
      chooseFromTreeMenu({QStringLiteral("道路")}, QString::fromUtf8("(O)Output to Ivra\u2026"));
    });
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
    settle(100);
    return kdrtest::utf8(kdrtest::readBytes(target));
  }

 protected:
  // The stored list 道路 with the layer 道路层, whose name is being edited in the layer pane's
  // grid, "Water" typed.
  void typeIntoTheLayerGrid(bool changedBefore) {
    ASSERT_NO_FATAL_FAILURE(
        startWithStoredList(dialogs_, QStringLiteral("道路"), QStringLiteral("道路层"), nativeFile("道路.crf")));
    ASSERT_EQ(layersIn("道路.crf"), "道路层;");
    if (changedBefore) addLayer(QStringLiteral("道路"), QStringLiteral("水沟"), dialogs_);
    select({QStringLiteral("道路")});
    settle(50);
    auto* layers = dynamic_cast<CKDRLayerView*>(explorer()->GetRightPane());
    ASSERT_NE(layers, nullptr) << "the layer pane is shown";
    CKDRLayerSheet& grid = layers->GetSheet();
    const QModelIndex name = grid.model()->index(0, 1);
    QApplication::setActiveWindow(&frame());
    grid.setFocus();
    hand::click(&grid, name);
    hand::waitPastDoubleClick();
    hand::click(&grid, name);
    settle(20);
    ASSERT_TRUE(grid.GetEditMode()) << "the name is being edited";
    hand::key(Qt::Key_A, Qt::ControlModifier);
    hand::type(QStringLiteral("Water"));
  }

  ModalScripts dialogs_;
};

TEST_P(KdrTypedName, TheCommandSeesTheNameTyped) {
  ASSERT_NO_FATAL_FAILURE(typeIntoTheLayerGrid(GetParam().changedBefore));
  const std::string written = (this->*GetParam().run)();
  EXPECT_NE(written.find("Water"), std::string::npos) << GetParam().hand << " wrote:\n" << written;
  EXPECT_EQ(written.find("道路层"), std::string::npos) << GetParam().hand << " wrote the old name:\n" << written;
  EXPECT_EQ(dialogs_.unexpected(), 0) << testing::PrintToString(dialogs_.classes());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, KdrTypedName,
    ::testing::Values(
        TypedNameCommand{"CtrlSOnAnUnchangedList", "Ctrl+S, Save grey as the typing starts", false, &KdrTypedName::ctrlS},
        TypedNameCommand{"CtrlS", "Ctrl+S", true, &KdrTypedName::ctrlS},
        TypedNameCommand{"ToolBarSave", "the tool bar's Save", true, &KdrTypedName::toolBarSave},
        TypedNameCommand{"ToolBarSaveOnAnUnchangedList", "the tool bar's Save, grey until the typing", false,
                         &KdrTypedName::toolBarSave},
        TypedNameCommand{"SaveAs", "Save As, into 水面.crf", false, &KdrTypedName::saveAs},
        TypedNameCommand{"Close", "File > Close, 是 to the save question", false, &KdrTypedName::close},
        TypedNameCommand{"CtrlP", "Ctrl+P into a PDF file", false, &KdrTypedName::ctrlP},
        TypedNameCommand{"OutputToIvra", "(O)Output to Ivra… from the tree's pop-up menu, 是 to saving first", false,
                         &KdrTypedName::outputToIvra}),
    [](const ::testing::TestParamInfo<TypedNameCommand>& info) { return std::string(info.param.name); });

// 数据 > 删除 on a list no project holds (a code-list file copied in) says so and keeps
// window and file; on the project's own list it deletes it.
TEST_F(KdrCommands, DeletingAListNoProjectHoldsSaysSoAndKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(startWithFullList(nativeFile("道路.crf")));
  frame().MDIGetActive()->close();
  settle(100);
  const std::string copy = nativeFile("复制.crf");
  std::filesystem::copy_file(nativeFile("道路.crf"), copy);
  const std::string bytes = kdrtest::readBytes(copy);
  frame().OpenCodelistFile(copy);
  settle(700);
  ASSERT_NE(explorer(), nullptr);
  ASSERT_NO_FATAL_FAILURE(selectDepth(1));
  QMdiSubWindow* window = frame().MDIGetActive();
  const std::vector<std::string> asked =
      testsupport::questionsAsked({platform::prompt::Answer::Yes}, [this] { triggerDataMenu(kdrapp::ID_CODELIST_DELETE); });
  settle(100);
  ASSERT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
  EXPECT_NE(asked[0].find("复制.crf"), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("没有被删除"), std::string::npos) << asked[0];
  EXPECT_EQ(frame().MDIGetActive(), window) << "the window stays";
  EXPECT_EQ(kdrtest::readBytes(copy), bytes);
}

// 数据 > 删除 on the project's own list, answered 是: its file and its project entry go and its
// window closes. Where another program holds the file, nothing goes: a box says why, naming
// the file by its drive path, and window, file and entry stay.
struct DeleteCase {
  const char* name;
  bool heldByAnotherProgram;
};
class KdrDelete : public KdrCommands, public testing::WithParamInterface<DeleteCase> {};

TEST_P(KdrDelete, TheListsFileAndEntryGoWithItsWindowOrAllStayAndABoxSaysWhy) {
  const std::string file = nativeFile("道路.crf");
  ASSERT_NO_FATAL_FAILURE(startWithFullList(file));
  const std::string entries = projectQuery("SELECT CAST(Name AS TEXT), hex(Path) FROM CodelistFile");
  ASSERT_EQ(entries.rfind(kdrtest::gbk("道路") + "|", 0), 0u) << entries;
  const std::string bytes = kdrtest::readBytes(file);
  std::optional<platform::fs::testing::HeldByAnotherProgram> another;
  if (GetParam().heldByAnotherProgram) another.emplace(file);
  ASSERT_NO_FATAL_FAILURE(selectDepth(1));
  QMdiSubWindow* window = frame().MDIGetActive();
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> asked =
      testsupport::questionsAsked({platform::prompt::Answer::Yes, platform::prompt::Answer::Ok},
                                  [this] { triggerDataMenu(kdrapp::ID_CODELIST_DELETE); });
  settle(300);
  if (!GetParam().heldByAnotherProgram) {
    EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(projectQuery("SELECT count(*) FROM CodelistFile"), "0;");
    EXPECT_EQ(frame().MDIGetActive(), nullptr) << "the window closed";
    return;
  }
  ASSERT_EQ(asked.size(), 2u) << testing::PrintToString(asked);
  EXPECT_NE(asked[1].find(platform::fs::shownPath(file)), std::string::npos) << asked[1];
  EXPECT_NE(asked[1].find("此文件已在另一个程序中打开"), std::string::npos) << asked[1];
  EXPECT_EQ(kdrtest::readBytes(file), bytes);
  EXPECT_EQ(projectQuery("SELECT CAST(Name AS TEXT), hex(Path) FROM CodelistFile"), entries);
  EXPECT_EQ(frame().MDIGetActive(), window) << "the window stays";
}

INSTANTIATE_TEST_SUITE_P(Table, KdrDelete,
                         testing::Values(DeleteCase{"TheProjectsOwnList", false},
                                         DeleteCase{"AFileAnotherProgramHolds", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelling the sheet of a new list leaves no empty window behind.
TEST_F(KdrCommands, CancellingTheNewListSheetLeavesNoWindow) {
  ModalScripts dialogs;
  dialogs.add([](QWidget& window) { QMetaObject::invokeMethod(&window, "reject"); });
  ASSERT_TRUE(app_.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
  settle(300);
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_EQ(frame().MDIGetActive(), nullptr) << caption();
  EXPECT_TRUE(frame().MdiArea()->subWindowList().empty());
}

// Print of the focused tree into a file, onto every kind of target a user meets (PrintTarget.h).
class PrintToFileTarget : public KdrJourney, public ::testing::WithParamInterface<testsupport::PrintTargetCase> {};

TEST_P(PrintToFileTarget, TheFocusedTreePrintsOnlyIntoAFileItMayReplace) {
  {
    ModalScripts dialogs;
    startWithANewList(dialogs);
  }
  select({QStringLiteral("道路")});
  prompt_.clear();
  testsupport::PrintTargetRun print(GetParam(), folder_.path() + "/代码表 打印.pdf");
  print.runFramePrint(frame(), prompt_);
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

}  // namespace
