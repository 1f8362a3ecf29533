// The explorer end to end in its test host: a code list built from the tree, saved with
// the save-as dialog, reopened through the open dialog, exported to an interchange file and
// imported back; and bad files through the import dialog.

#include "ExplorerHost.h"

#include "codelist/library/dialogs/DlgOpenCodelist.h"
#include "codelist/library/dialogs/DlgSaveAsCodelist.h"
#include "codelist/library/dialogs/PPAttributeGeneral.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/dialogs/DlgCode.h"
#include "maker/uxk002/DialogEx.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include "platform/ui/FileDialog.h"
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kdrtest {
namespace {

using platform::prompt::Answer;

// Drives the whole explorer through its real dialogs and files, comparing the code list after each
// trip with the one first built. ModalScripts holds one script per expected dialog, queued before
// the command that opens it, because the command does not return until the dialog is closed.
// Message boxes are answered separately, through prompt_. shown() turns the code list into text,
// so a single comparison covers layers, codes, attributes and the tree. readText() reads in
// binary, so line ends compare byte for byte.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Names the folder and holds the dialog scripts, the text dump and the builder that the tests
// share. Folder and names are partly Chinese, so paths and engine text go through their
// conversions too.
class EndToEnd : public ExplorerTest {
 protected:
  std::string folder() const { return folder_.path() + "/代码表"; }

  // Scripts that fill the dialogs of the tree's add commands.
  static std::function<void(QWidget&)> codelistSheet(const QString& name) {
    // The name is captured by value because the script runs later, when the sheet opens. An ASSERT
    // can be used in it because it returns nothing.
    return [name](QWidget& window) {
      auto* page = window.findChild<CPPCodelistGeneral*>();
      ASSERT_NE(page, nullptr);
      qobject_cast<CPicEdit*>(page->GetDlgItem(CPPCodelistGeneral::IDC_NAME))->setText(name);
      // The change handler is called directly after the text is set, before OK is pressed.
      page->OnChangeName();
      dynamic_cast<CPSCodelist&>(window).OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> dialogName(int id, const QString& name) {
    return [id, name](QWidget& window) {
      // The cast is to a reference, so a window of another kind throws instead of being filled in
      // wrongly.
      auto& dialog = dynamic_cast<CDialogEx&>(window);
      dialog.PicEdit(id)->setText(name);
      dialog.OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> attributeSheet(const QString& name) {
    return [name](QWidget& window) {
      auto& sheet = dynamic_cast<CPSAttribute&>(window);
      qobject_cast<CPicEdit*>(sheet.GeneralPage()->GetDlgItem(CPPAttributeGeneral::IDC_NAME))->setText(name);
      sheet.GeneralPage()->OnChangeName();
      sheet.OkButton()->click();
    };
  }
  static std::function<void(QWidget&)> chooseFile(const std::string& path) {
    // Serves export and import alike: the path is set as the file name and the dialog accepted.
    return [path](QWidget& window) {
      auto& dialog = dynamic_cast<platform::ui::FileDialog&>(window);
      dialog.setFileName(path);
      dialog.accept();
    };
  }

  // Everything of the code list 道路 the tree and the model show, for comparing.
  std::string shown() {
    std::string text;
    CCLObjectManager& m = manager();
    // Counts and names are read relative to the manager's current objects, so each level is made
    // current before the next is listed. This leaves the current objects changed, and callers must
    // set them again.
    m.SetCurrentCodelist(gbk("道路"));
    for (unsigned l = 0; l < m.GetCountOfLayer(); ++l) {
      m.SetCurrentLayer(m.GetLayer(l));
      text += "L " + m.GetCurrentLayer() + "\n";
      for (unsigned c = 0; c < m.GetCountOfCode(); ++c) {
        m.SetCurrentCode(m.GetCode(c));
        text += " C " + m.GetCurrentCode() + "\n";
        for (unsigned a = 0; a < m.GetCountOfAttribute(); ++a) {
          CCLObjectManager::StringArray row;
          m.GetAttributeItem(a, row);
          text += "  A";
          for (const std::string& field : row) text += " [" + field + "]";
          text += "\n";
        }
      }
    }
    // The tree's own children are added, so a tree that no longer matches the model also shows up
    // as a difference.
    for (const std::string& child : children({"道路", "L1", "1001"})) text += "tree " + child + "\n";
    return text;
  }

  // Builds 道路 (layer L1, code 1001, attributes 类型 with a choice list and Height with a range).
  void buildFromTheTree() {
    ModalScripts dialogs;
    dialogs.add(codelistSheet(QStringLiteral("道路")));
    tree->OnAddCodelist();
    // Each add command works below the manager's current object, so the new item is selected
    // before the next level is added.
    select({"道路"});
    dialogs.add(dialogName(1032, QStringLiteral("L1")));
    tree->OnAddLayer();
    select({"道路", "L1"});
    dialogs.add(dialogName(CDlgCode::IDC_CODE_ID, QStringLiteral("1001")));
    tree->OnAddCode();
    select({"道路", "L1", "1001"});
    dialogs.add(attributeSheet(QStringLiteral("类型")));
    tree->OnAddAttribute();
    dialogs.add(attributeSheet(QStringLiteral("Height")));
    tree->OnAddAttribute();
    // One dialog each for code list, layer and code, and two for the attributes.
    ASSERT_EQ(dialogs.shown(), 5);
    ASSERT_EQ(dialogs.unexpected(), 0);
    ASSERT_EQ(children({"道路", "L1", "1001"}), (std::vector<std::string>{"类型", "Height"}));
    // The values: a choice list and a range (the sheet's value page is tested on its own).
    CCLObjectManager& m = manager();
    m.SetCurrentAttribute(gbk("类型"));
    m.UpdateCurrentValueRegion(m.GetValueRegion(CKDRDefaultValues::ChoiceList));
    // Here the escape needs no split literal, as the character after it is no hex digit; the range
    // "0.5", "12.5" below does need one.
    m.UpdateCurrentValueList(gbk("沥青\x01水泥"));
    m.UpdateCurrentDefaultValue(gbk("水泥"));
    m.SetCurrentAttribute("Height");
    m.UpdateCurrentValueType(m.GetValueType(CKDRDefaultValues::Real));
    m.UpdateCurrentValueRegion(m.GetValueRegion(CKDRDefaultValues::Range));
    m.UpdateCurrentValueList("0.5\x01" "12.5");
    select({"道路", "L1", "1001", "Height"});
    ASSERT_EQ(rightPane(), attributes);
    screenshot("end-to-end-built.png");
  }
};

TEST_F(EndToEnd, ACodelistBuiltFromTheTreeComesBackEqualThroughSaveOpenExportAndImport) {
  start();
  buildFromTheTree();
  const std::string built = shown();

  // Save As into the code-list folder.
  manager().SetCurrentCodelist(gbk("道路"));
  {
    CDlgSaveAsCodelist saveAs(manager(), view);
    ModalScripts dialogs;
    dialogs.add([this](QWidget& window) {
      auto& dialog = dynamic_cast<CDialogEx&>(window);
      dialog.PicEdit(CDlgSaveAsCodelist::IDC_FOLDER)->setText(QString::fromStdString(folder()));
      dialog.OkButton()->click();
    });
    EXPECT_EQ(saveAs.DoModal(), 1);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/道路.crf"));
  EXPECT_EQ(platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName"), folder());
  manager().SetCurrentCodelist(gbk("道路"));
  // Saving has given the code list a file, so it no longer counts as new.
  EXPECT_FALSE(manager().IsCurrentCodelistNew());

  // Closed (nothing to ask) and reopened through the open dialog.
  prompt_.clear();
  EXPECT_TRUE(view->CanClose());
  EXPECT_TRUE(prompt_.shown().empty());
  // The window is destroyed and a new one started, so the list has to come back from the saved
  // file.
  window.reset();
  start();
  // Declared outside the block because the open dialog, which supplies the paths, is gone at its
  // end.
  std::vector<std::string> paths;
  {
    CDlgOpenCodelist open(view);
    ModalScripts dialogs;
    dialogs.add([](QWidget& window) {
      auto* list = window.findChild<QListWidget*>();
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 1);
      list->item(0)->setSelected(true);
      dynamic_cast<CDialogEx&>(window).OkButton()->click();
    });
    ASSERT_EQ(open.DoModal(), 1);
    paths = open.GetFileToOpen();
  }
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_TRUE(manager().LoadSelectedCodelist(paths[0]));
  // The load goes straight to the manager, bypassing the tree, and shown() also reads the tree's
  // children.
  tree->RedrawView();
  EXPECT_EQ(shown(), built);

  // Exported to an interchange file and imported back, as a new code list.
  const std::string ivr = folder() + "/道路.ivr";
  select({"道路"});
  {
    ModalScripts dialogs;
    dialogs.add(chooseFile(ivr));
    tree->OnExportCodelistToIvra();
    EXPECT_EQ(dialogs.shown(), 1);
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(ivr));
  // Answers the question the delete asks. The list must be gone before the import, or the
  // comparison could find the old one.
  prompt_.queue(Answer::Ok);
  tree->OnDeleteCodelist();
  ASSERT_EQ(manager().GetCountOfCodelist(), 0u);
  {
    ModalScripts dialogs;
    dialogs.add(chooseFile(ivr));
    tree->OnImportCodelist();
    EXPECT_EQ(dialogs.shown(), 1);
  }
  ASSERT_EQ(manager().GetCountOfCodelist(), 1u) << (prompt_.shown().empty() ? "" : prompt_.shown()[0].text);
  EXPECT_EQ(shown(), built);
  manager().SetCurrentCodelist(gbk("道路"));
  EXPECT_TRUE(manager().IsCurrentCodelistNew());
  // An imported list has no database file of its own until it is saved.
  EXPECT_EQ(manager().GetCurrentCodelistDBName(), "");
  screenshot("end-to-end-imported.png");
  // The import is new, yet loses nothing while unchanged: closing asks nothing. Changed,
  // closing asks, and Cancel keeps the window.
  prompt_.clear();
  EXPECT_FALSE(manager().IsOneCodelistSaveable());
  {
    // No script is queued, so any dialog that opened would be counted as unexpected.
    ModalScripts noSaveAs;
    EXPECT_TRUE(view->CanClose());
    EXPECT_EQ(noSaveAs.unexpected(), 0) << "no Save As";
  }
  EXPECT_TRUE(prompt_.shown().empty()) << "no question";
  // One changed field is enough to make the imported list worth asking about.
  manager().UpdateCurrentCodelistAuthor(gbk("测量员"));
  prompt_.queue(Answer::Cancel);
  EXPECT_FALSE(view->CanClose());
  EXPECT_EQ(prompt_.shown().size(), 1u);
}

TEST_F(EndToEnd, ExportingANewListRefusedAtTheFirstQuestionWritesNothing) {
  start();
  buildRoads(manager(), false);
  tree->RedrawView();
  select({"Roads"});
  // The sample list has never been saved, so the export asks first. Cancel must end the command
  // there: no file dialog opens and the folder stays empty.
  prompt_.queue(Answer::Cancel);
  ModalScripts dialogs;
  tree->OnExportCodelistToIvra();
  EXPECT_EQ(dialogs.shown(), 0);
  EXPECT_EQ(prompt_.shown().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(EndToEnd, BadFilesThroughTheImportGiveOneMessageNamingTheFileAndChangeNothing) {
  start();
  buildRoads(manager(), false);
  tree->RedrawView();
  const std::string good = readText(std::string(KDR_TESTDATA_DIR) + "/sample-codelist.ivr");
  std::string damaged = good;
  // Both texts are 15 characters long, so only the digit 4 turns into 5 and nothing else in the
  // file moves. If the sample lacked the text, replace() would throw and the test would fail.
  damaged.replace(damaged.find("BLOCK,10,23,24;"), 15, "BLOCK,10,23,25;");
  std::string cde = readText(std::string(KDR_TESTDATA_DIR) + "/sample.cde");
  // The four bytes of the name become twelve, six characters of two bytes each in GBK.
  cde.replace(cde.find("BAUM"), 4, gbk("道路边线道路"));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"坏.ivr", damaged}, {"长.cde", cde}, {"list.txt", "Roads\r\nL1\r\n"}};
  // The dump is taken once, before the loop, so each refused file is measured against the same
  // untouched model.
  const std::string before = CLObjectManagerTestAccess::dump(manager());
  for (const auto& c : cases) {
    const std::string path = folder() + "/" + c.name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the import reads it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    prompt_.clear();
    ModalScripts dialogs;
    dialogs.add(chooseFile(path));
    tree->OnImportCodelist();
    EXPECT_EQ(dialogs.shown(), 1) << c.name;
    ASSERT_EQ(prompt_.shown().size(), 1u) << c.name;
    EXPECT_NE(prompt_.shown()[0].text.find(c.name), std::string::npos) << c.name << ": " << prompt_.shown()[0].text;
    EXPECT_EQ(CLObjectManagerTestAccess::dump(manager()), before) << c.name;
    // The import must leave its source file as it was.
    EXPECT_EQ(readText(path), c.bytes) << c.name;
  }
  const std::string errors = readText(folder() + "/坏.ivr.ERR");
  EXPECT_NE(errors.find("坏.ivr:2: "), std::string::npos) << errors;
}

}  // namespace
}  // namespace kdrtest
