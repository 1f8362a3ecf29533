// A code-list window of the program: each code-list command reaches the handler of the
// active pane, the tree's or the list view's whose class the command names (a pane of
// another class takes nothing); closing the window closes its document; an import opens as
// a new list, and importing its source again asks whether to reload it.
#include "StorageFixture.h"
#include "TreePath.h"

#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/fs/DriveMap.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"

#include <QApplication>
#include <QPointer>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// Cancels every modal dialog that opens, keeping its class name.
class DialogRecorder : public QObject {
 public:
  DialogRecorder() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || !dialog->isVisible()) return;
      classes.push_back(dialog->metaObject()->className());
      QMetaObject::invokeMethod(dialog, "reject");
    });
    timer_.start(5);
  }
  std::vector<std::string> classes;

 private:
  QTimer timer_;
};

class KdrRoutingTest : public kdrtest::StorageTest {
 protected:
  KdrRoutingTest() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  void open() {
    auto m = newManager();
    kdrtest::buildRoads(*m, false);
    m->SetCurrentCodelist("Roads");
    saveCurrentInFolder(*m);
    ASSERT_TRUE(app_.InitInstance({nativeFile("Roads.crf")},
                                  orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"}));
    child_ = dynamic_cast<CChildFrame*>(app_.MainFrame()->MDIGetActive());
    ASSERT_NE(child_, nullptr);
    auto* document = dynamic_cast<CKDRNeskDoc*>(app_.DocTemplates().front()->Documents().front());
    view_ = dynamic_cast<CKDRNeskView*>(document->ExplorerView());
    ASSERT_NE(view_, nullptr);
    QApplication::setActiveWindow(app_.MainFrame());
    QTest::qWait(20);
  }
  // Selects the tree item at the path of names and gives the focus to the tree or to the
  // right pane then shown.
  void select(const std::vector<QString>& path, bool rightPane) {
    ASSERT_NE(kdrtest::selectTreePath(view_->GetKDRTreeView()->GetTreeCtrl(), path), nullptr)
        << path.back().toStdString();
    QApplication::setActiveWindow(app_.MainFrame());
    QApplication::processEvents();
    if (rightPane)
      view_->GetRightPane()->setFocus();
    else
      view_->GetKDRTreeView()->setFocus();
    QApplication::processEvents();
  }

  // A second code-list file, Rivers.crf, beside Roads.crf.
  void saveRivers() {
    auto m = newManager();
    kdrtest::buildRoads(*m, false);
    m->SetCurrentCodelist("Roads");
    m->UpdateCurrentCodelist("Rivers");
    saveCurrentInFolder(*m);
  }

  CKDRNeskApp app_;
  CChildFrame* child_ = nullptr;
  CKDRNeskView* view_ = nullptr;
};

// What a command shows: the class of its dialog ("D:") or the start of its question ("P:").
std::string signatureOf(int id) {
  switch (id) {
    case kdrapp::ID_LAYER_ADD:
    case kdrapp::ID_LAYER_INSERT:
    case kdrapp::ID_LAYER_PROPERTIES: return "D:CDlgLayer";
    case kdrapp::ID_LAYER_DELETE: return "P:Delete Layer";
    case kdrapp::ID_CODE_ADD:
    case kdrapp::ID_CODE_INSERT:
    case kdrapp::ID_CODE_PROPERTIES: return "D:CDlgCode";
    case kdrapp::ID_CODE_DELETE: return "P:Delete Code";
    case kdrapp::ID_ATTRIBUTE_ADD:
    case kdrapp::ID_ATTRIBUTE_INSERT:
    case kdrapp::ID_ATTRIBUTE_PROPERTIES: return "D:CPSAttribute";
    case kdrapp::ID_ATTRIBUTE_DELETE: return "P:Delete attribute";
    case kdrapp::ID_CODELIST_PROPERTIES: return "D:CPSCodelist";
    default: return "?";
  }
}

TEST_F(KdrRoutingTest, EachCommandReachesTheHandlerOfTheActivePaneOfItsClass) {
  open();
  const std::vector<int> layer = {33017, 33031, 33021, 33022};
  const std::vector<int> code = {33020, 33030, 33024, 33025};
  const std::vector<int> attribute = {33026, 33029, 33027, 33028};
  std::vector<int> all = layer;
  all.insert(all.end(), code.begin(), code.end());
  all.insert(all.end(), attribute.begin(), attribute.end());
  all.push_back(33019);
  struct Place {
    std::vector<QString> path;
    bool right;
    const char* paneClass;
    std::vector<int> taken;
  } places[] = {{{"Roads", "L1", "1001", "X"}, false, "CKDRTreeView", all},
                {{"Roads"}, true, "CKDRLayerView", layer},
                {{"Roads", "L1"}, true, "CKDRCodeView", code},
                {{"Roads", "L1", "1001"}, true, "CKDRAttributeView", attribute}};
  for (const Place& place : places) {
    for (int id : all) {
      select(place.path, place.right);
      platform::ui::View* pane = child_->ActivePane();
      ASSERT_NE(pane, nullptr);
      ASSERT_STREQ(pane->metaObject()->className(), place.paneClass);
      DialogRecorder recorder;
      prompt_.clear();
      prompt_.queue(platform::prompt::Answer::No);
      EXPECT_TRUE(child_->RunCommand(id));
      QTest::qWait(30);
      std::string shown;
      if (!recorder.classes.empty()) shown = "D:" + recorder.classes.front();
      else if (!prompt_.shown().empty()) shown = "P:" + prompt_.shown().front().text;
      const bool taken = std::find(place.taken.begin(), place.taken.end(), id) != place.taken.end();
      if (taken)
        EXPECT_EQ(shown.rfind(signatureOf(id), 0), 0u) << place.paneClass << " " << id << ": " << shown;
      else
        EXPECT_EQ(shown, "") << place.paneClass << " " << id << " is not this pane's";
    }
  }
  // Nothing was changed: every dialog was cancelled and every question answered No.
  EXPECT_EQ(view_->GetCLObjectManager().GetCountOfCodelist(), 1u);
}

TEST_F(KdrRoutingTest, ClosingTheWindowClosesItsDocument) {
  open();
  auto& documents = app_.DocTemplates().front()->Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_TRUE(app_.MainFrame()->IsDocumentOpen(nativeFile("Roads.crf")));
  EXPECT_TRUE(child_->close());
  QApplication::processEvents();
  EXPECT_TRUE(documents.empty());
  EXPECT_FALSE(app_.MainFrame()->IsDocumentOpen(nativeFile("Roads.crf")));
}

// An import of a source whose earlier import a window still shows unsaved asks to reload
// it; the same source is the same file (device and inode, a hard link to it too), not a file
// of the same name elsewhere. 否 brings that window forward, 是 closes it without the save
// question although its list changed.
// Importing a source again while its import is open asks whether to reload it, naming the
// source by its drive path (a name in GBK bytes beside its UTF-8 twin marked, as the window's
// caption marks it); another file, of the same name elsewhere or its twin, asks nothing. 否
// (what Escape and the close box answer) brings the window forward. 是 closes an unchanged
// list without another question; a changed one is asked about as closing it asks: 取消 keeps
// the window and its changes, 否 lets them go.
TEST_F(KdrRoutingTest, ImportingTheSameSourceAgainAsksToReloadAndAChangedListIsAskedAboutBeforeItCloses) {
  open();
  saveRivers();
  const std::string gbkRivers = "\xBA\xD3\xC1\xF7.ivr";  // 河流.ivr in GBK bytes
  const std::string source = folder_.path() + "/甲/" + gbkRivers;
  const std::string twin = folder_.path() + "/甲/河流.ivr";
  const std::string link = folder_.path() + "/别名.ivr";
  const std::string namesake = folder_.path() + "/乙/" + gbkRivers;
  for (const std::string& file : {source, twin, namesake}) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << "an interchange file";
  }
  std::filesystem::create_hard_link(source, link);
  // The question names the file chosen, by its drive path.
  const auto question = [this](const std::string& shown) {
    return platform::fs::nativeToDrive(folder_.path()) + "\\" + shown + "\nT代码块已改变。\n您要重新加载它吗？";
  };
  using platform::prompt::Answer;
  auto& documents = app_.DocTemplates().front()->Documents();
  platform::ui::Document* imported = nullptr;
  struct Case {
    const char* what;
    std::string file;
    bool changed;                 // the imported list was changed (a fresh import when not)
    std::vector<Answer> answers;  // to the questions asked, in turn
    std::size_t asked;
    bool closed;
    std::string shown = "甲\\河流.ivr (GBK)";  // after the drive folder, in the reload question
  } cases[] = {{"a file of the same name elsewhere", namesake, true, {}, 0, false},
               {"its UTF-8 twin", twin, true, {}, 0, false},
               {"the same file through a hard link, 否", link, true, {Answer::No}, 1, false, "别名.ivr"},
               {"changed, 是, then 取消 to saving it", source, true, {Answer::Yes, Answer::Cancel}, 2, false},
               {"changed, 是, then 否 to saving it", source, true, {Answer::Yes, Answer::No}, 2, true},
               {"unchanged, 是", source, false, {Answer::Yes}, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (imported == nullptr) {
      imported = app_.MainFrame()->OpenImportedList(fileText("Rivers.crf"), source, nullptr);
      ASSERT_NE(imported, nullptr);
      QApplication::processEvents();
      EXPECT_EQ(app_.MainFrame()->MDIGetActive()->windowTitle(), QStringLiteral("代码块 - 河流.ivr (GBK)"));
      auto* importView = dynamic_cast<CKDRNeskView*>(dynamic_cast<CKDRNeskDoc*>(imported)->ExplorerView());
      ASSERT_NE(importView, nullptr);
      // Changed, closing the window by hand would ask to save it.
      if (c.changed) importView->GetCLObjectManager().UpdateCurrentCodelistAuthor("Surveyor");
      ASSERT_EQ(importView->GetCLObjectManager().IsOneCodelistSaveable(), c.changed);
    }
    ASSERT_EQ(documents.size(), 2u);
    QPointer<platform::ui::Document> watched = imported;
    prompt_.clear();
    for (Answer answer : c.answers) prompt_.queue(answer);
    app_.MainFrame()->MdiArea()->setActiveSubWindow(child_);
    EXPECT_EQ(app_.MainFrame()->CloseToReimport(c.file), c.asked == 0 || c.closed);
    QApplication::processEvents();
    ASSERT_EQ(prompt_.shown().size(), c.asked);
    if (c.asked > 0) EXPECT_EQ(prompt_.shown()[0].text, question(c.shown));
    EXPECT_EQ(watched == nullptr, c.closed);
    EXPECT_EQ(documents.size(), c.closed ? 1u : 2u);
    if (c.asked > 0 && !c.closed) EXPECT_NE(app_.MainFrame()->MDIGetActive(), child_) << "its window comes forward";
    if (c.closed) imported = nullptr;
  }
}

// An import opens as a new list in a window of its own, titled with its source's name, with
// no question; it shows no file, so the recent files gain nothing, and the private file it
// was loaded from is named nowhere.
TEST_F(KdrRoutingTest, AnImportOpensAsANewListTitledWithItsSourceAndNamesNoFile) {
  open();
  saveRivers();
  prompt_.clear();
  const std::vector<std::string> recentBefore = app_.RecentFiles().Files();
  platform::ui::Document* imported =
      app_.MainFrame()->OpenImportedList(fileText("Rivers.crf"), folder_.path() + "/河流.ivr", nullptr);
  ASSERT_NE(imported, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(app_.DocTemplates().front()->Documents().size(), 2u);
  EXPECT_EQ(imported->GetPathName(), "");
  EXPECT_EQ(imported->GetTitle(), QStringLiteral("河流.ivr"));
  EXPECT_EQ(app_.MainFrame()->MDIGetActive()->windowTitle(), QStringLiteral("代码块 - 河流.ivr"));
  EXPECT_FALSE(app_.MainFrame()->IsDocumentOpen(nativeFile("Rivers.crf")));
  EXPECT_EQ(app_.RecentFiles().Files(), recentBefore);
  auto* view = dynamic_cast<CKDRNeskView*>(dynamic_cast<CKDRNeskDoc*>(imported)->ExplorerView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetCLObjectManager().IsCurrentCodelistNew()) << "saving asks where it goes";
  EXPECT_FALSE(view->GetCLObjectManager().IsOneCodelistSaveable()) << "unchanged, it loses nothing";
}

TEST_F(KdrRoutingTest, EachWindowsCaptionNamesItsCodeListDocumentWhateverHasTheFocus) {
  open();
  saveRivers();
  app_.MainFrame()->OpenCodelistFile(nativeFile("Rivers.crf"));
  QApplication::processEvents();
  auto* second = dynamic_cast<CChildFrame*>(app_.MainFrame()->MDIGetActive());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, child_);
  // Neither window's pane has the focus: the captions come from each frame's own tree.
  app_.MainFrame()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(second->windowTitle(), QString::fromUtf8("代码块 - Rivers.crf"));
  EXPECT_EQ(child_->windowTitle(), QString::fromUtf8("代码块 - Roads.crf"));
  app_.MainFrame()->MdiArea()->setActiveSubWindow(child_);
  QApplication::processEvents();
  EXPECT_EQ(child_->windowTitle(), QString::fromUtf8("代码块 - Roads.crf"));
  EXPECT_EQ(second->windowTitle(), QString::fromUtf8("代码块 - Rivers.crf"));
}

// Print and Page Setup from the frame reach the pane that has the focus: the tree prints
// the whole list, a list pane its rows; each opens the library's page setup.
TEST_F(KdrRoutingTest, PrintAndPageSetupGoToTheFocusedPane) {
  open();
  struct Place {
    std::vector<QString> path;
    bool right;
    const char* paneClass;
    std::vector<std::string> printed, notPrinted;
  } places[] = {{{"Roads", "L1"}, false, "CKDRTreeView", {"Roads", "L1", "L2", "1001", "2001", "X"}, {}},
                {{"Roads"}, true, "CKDRLayerView", {"L1", "L2"}, {"1001", "2001"}},
                {{"Roads", "L1", "1001"}, true, "CKDRAttributeView", {"X", "Y", "Z"}, {"2001"}}};
  QPrinter& printer = platform::ui::applicationPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (const Place& place : places) {
    select(place.path, place.right);
    ASSERT_STREQ(child_->ActivePane()->metaObject()->className(), place.paneClass);
    const std::string pdf = testsupport::artifactPath(std::string("kdr-print-") + place.paneClass + ".pdf");
    std::filesystem::remove(pdf);
    printer.setOutputFileName(QString::fromStdString(pdf));
    testsupport::ModalScripts dialogs;
    std::string pageSetup;
    dialogs.add([](QWidget& window) { QMetaObject::invokeMethod(&window, "accept"); });
    // The PDF file, named in the program's own dialog.
    dialogs.add(testsupport::fileDialogStep(QString::fromStdString(pdf)));
    dialogs.add([&](QWidget& window) {
      pageSetup = window.metaObject()->className();
      QMetaObject::invokeMethod(&window, "reject");
    });
    for (int id : {int(platform::ui::ID_FILE_PRINT), int(platform::ui::ID_FILE_PAGE_SETUP)}) {
      ASSERT_TRUE(app_.MainFrame()->QueryCommand(id).enabled) << place.paneClass << " " << id;
      EXPECT_TRUE(app_.MainFrame()->ExecuteCommand(id)) << place.paneClass << " " << id;
      QTest::qWait(30);
    }
    EXPECT_EQ(pageSetup, "CPSPageSetup") << place.paneClass;
    EXPECT_EQ(dialogs.unexpected(), 0) << place.paneClass;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000)) << pdf;
    const std::string printed = text.readAllStandardOutput().toStdString();
    for (const std::string& word : place.printed)
      EXPECT_NE(printed.find(word), std::string::npos) << place.paneClass << " prints " << word << ":\n" << printed;
    for (const std::string& word : place.notPrinted)
      EXPECT_EQ(printed.find(word), std::string::npos) << place.paneClass << " prints " << word << ":\n" << printed;
  }
  printer.setOutputFileName(QString());
}

}  // namespace
