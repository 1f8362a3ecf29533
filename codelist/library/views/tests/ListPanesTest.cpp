// The list panes in the test host: typing into the grid, the spread-flag echo, Enter
// actions, keys and the pop-up menus.

#include "PaneHost.h"

#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "platform/process/LoginName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/ModalScript.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace kdrtest {
namespace {

using ListPanes = PaneTest;

// Typing into the empty last row adds a list. The first one has no row above it and gets the login
// name; once row 1 says "Surveyor", the second takes that.
TEST_F(ListPanes, TypedCodelistNamesTakeTheLoginNameOrTheAuthorAboveAndRefusedNamesComeBack) {
  build();
  show(*codelists);
  type(*codelists, 2, 1, "Roads");
  ASSERT_EQ(manager->GetCountOfCodelist(), 1u);
  EXPECT_EQ(manager->GetCodelist(0), "Roads");
  EXPECT_EQ(utf8(manager->GetCodelistAuthor(0)), platform::process::loginName());
  EXPECT_EQ(cell(*codelists, 3, 1), platform::process::loginName());

  type(*codelists, 3, 1, "Surveyor");
  EXPECT_EQ(manager->GetCodelistAuthor(0), "Surveyor");
  type(*codelists, 2, 2, "Rivers");
  ASSERT_EQ(manager->GetCountOfCodelist(), 2u);
  EXPECT_EQ(manager->GetCodelistAuthor(1), "Surveyor");
  EXPECT_EQ(column(*codelists, 2), (std::vector<std::string>{"Roads", "Rivers", ""}));

  // A cleared name and a name with ";" put the old name back, without a message.
  type(*codelists, 2, 1, "");
  EXPECT_EQ(cell(*codelists, 2, 1), "Roads");
  type(*codelists, 2, 1, "Ro;ads");
  EXPECT_EQ(cell(*codelists, 2, 1), "Roads");
  EXPECT_EQ(manager->GetCodelist(0), "Roads");
  EXPECT_TRUE(prompt_.shown().empty());
  // The changed author and the two refused names sent nothing to the tree.
  EXPECT_EQ(tree->calls, (std::vector<std::string>{"AddCodelistItem Roads", "AddCodelistItem Rivers"}));
  screenshot("codelist-pane-typed.png");
}

TEST_F(ListPanes, ALayerTypedPastTheMaximumShowsTheMessageAndEmptiesTheCell) {
  build(false, smallTemplate(2));
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  show(*layers);
  type(*layers, 2, 1, "L1");
  type(*layers, 2, 2, "L2");
  ASSERT_EQ(manager->GetCountOfLayer(), 2u);
  prompt_.clear();
  type(*layers, 2, 3, "L3");
  EXPECT_EQ(manager->GetCountOfLayer(), 2u);
  EXPECT_EQ(cell(*layers, 2, 3), "");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("Reach the maximum"), std::string::npos) << prompt_.shown()[0].text;
  // Two layers and the empty row: the refused name added no row behind it.
  EXPECT_EQ(layers->Sheet().GetMaxRows(), 3);
  screenshot("layer-pane-maximum.png");
}

TEST_F(ListPanes, LayerRenameComparesExactlyAndACaseOnlyChangeIsTheModelsToRefuse) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("road");
  manager->AddLayer("rail");
  show(*layers);
  // Differs from the "rail" layer in case alone. The model keeps "road", the cell goes back to
  // that, and the tree hears nothing; its one call comes from the later change to "street".
  type(*layers, 2, 1, "RAIL");
  EXPECT_EQ(manager->GetLayer(0u), "road");
  EXPECT_EQ(cell(*layers, 2, 1), "road");
  type(*layers, 2, 1, "street");
  EXPECT_EQ(manager->GetLayer(0u), "street");
  EXPECT_EQ(tree->calls, (std::vector<std::string>{"UpdateLayerItem road street"}));
}

TEST_F(ListPanes, ATypedCodeBringsItsDefaultAttributesAndShortCutsGoThroughTheModel) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  manager->SetCurrentLayer("L1");
  show(*codes);
  type(*codes, 2, 1, "1001");
  ASSERT_EQ(manager->GetCountOfCode(), 1u);
  EXPECT_EQ(tree->calls, (std::vector<std::string>{"AddCodeItem 1001", "AddAttributeItem Date 1001",
                                                   "AddAttributeItem Time 1001"}));
  // GetAttribute reads from the current code, so the typed code is made current first.
  manager->SetCurrentCode("1001");
  EXPECT_EQ(manager->GetAttribute(0u), "Date");
  EXPECT_EQ(manager->GetAttribute(1u), "Time");
  EXPECT_EQ(cell(*codes, 5, 1), utf8(manager->GetCodeObjectType(0u)));

  // The cases share one cell and build on each other. "012" and "07" lose the leading zero, a
  // letter and a value of three digits are refused and bring back the 7 accepted before them, and
  // a lone "0" is kept.
  struct Case {
    QString typed;
    std::string shown;
  } cases[] = {{"012", "12"}, {"07", "7"}, {"A", "7"}, {"100", "7"}, {"0", "0"}};
  for (const Case& c : cases) {
    type(*codes, 3, 1, c.typed);
    EXPECT_EQ(cell(*codes, 3, 1), c.shown) << c.typed.toStdString();
    EXPECT_EQ(manager->GetCodeShortCut(0u), c.shown) << c.typed.toStdString();
  }
  screenshot("code-pane-typed.png");
}

TEST_F(ListPanes, DeleteRightAfterTheAllCodePaneShowsDeletesTheRowsCode) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  for (const auto& [layer, code] : std::vector<std::pair<std::string, std::string>>{{"A", "a1"}, {"A", "a2"}, {"B", "b1"}}) {
    if (!manager->IsLayerAvailable(layer)) manager->AddLayer(layer);
    manager->SetCurrentLayer(layer);
    manager->AddCode(code, nullptr);
  }
  show(*allCodes);
  EXPECT_EQ(column(*allCodes, 2), (std::vector<std::string>{"a1", "a2", "b1", ""}));
  EXPECT_EQ(manager->GetCurrentLayer(), "B");
  // Layer B was filled last and is still current, while row 1 belongs to A. The delete has to take
  // the layer from the row: going by the current layer, it would look for a1 in B.
  allCodes->Sheet().SetActiveCell(2, 1);
  // Queued before the key, because the question is asked and answered inside the emit.
  prompt_.queue(platform::prompt::Answer::Ok);
  // 46 is the Windows key code for Delete; 45, used further down, is Insert.
  short key = 46;
  emit allCodes->Sheet().KeyDown(key, 0);
  EXPECT_EQ(column(*allCodes, 2), (std::vector<std::string>{"a2", "b1", ""}));
  // GetCode looks in the current layer, so the layers are checked in turn: B still has its code,
  // and A has moved up to a2.
  manager->SetCurrentLayer("B");
  EXPECT_EQ(manager->GetCode(0u), "b1");
  manager->SetCurrentLayer("A");
  EXPECT_EQ(manager->GetCode(0u), "a2");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "Delete Code a1?");
  EXPECT_EQ(prompt_.shown()[0].caption, "");
}

// The modification date is the model's, shown and never taken from the grid: letters typed
// over it leave the date, also in the first row of lists the pane shows on its first showing.
TEST_F(ListPanes, ACodelistsDateIsNotTypedOver) {
  build();
  manager->AddCodelist("Roads");
  manager->AddCodelist("Rivers");
  show(*codelists);
  CKDRSpreadSheet& sheet = codelists->Sheet();
  for (const long row : {1L, 2L}) {
    const std::string date = cell(*codelists, 4, row);
    sheet.SetActiveCell(4, row);
    QTest::keyClicks(&sheet, "zz");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.GetEditMode()) << "row " << row;
    EXPECT_EQ(cell(*codelists, 4, row), date) << "row " << row;
  }
}

TEST_F(ListPanes, TheEditEchoAfterARightClickIsSwallowedAndTheGridShowsTheModel) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  show(*layers);
  CKDRSpreadSheet& sheet = layers->Sheet();
  sheet.SetActiveCell(2, 1);
  sheet.SetCellEditMode(2, 1, true);
  auto* editor = sheet.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Half typed");
  // Sent while the edit is still open on the same cell. The edit ends, the half typed text is
  // dropped in favour of the model's name, and the menu is shown.
  emit sheet.RightClick(1, 2, 1, 1000, 1000);
  QApplication::processEvents();
  EXPECT_FALSE(sheet.GetEditMode());
  // Back to none, so the next real edit is not taken for an echo.
  EXPECT_EQ(layers->GetSpreadFlag(), CCLObjectManager::SpreadNone);
  EXPECT_EQ(cell(*layers, 2, 1), "L1");
  EXPECT_EQ(manager->GetLayer(0u), "L1");
  ASSERT_EQ(layers->menus.size(), 1u);
  EXPECT_EQ(layers->menus[0].ids.front(), 41000);
}

TEST_F(ListPanes, EnterStaysOnAFilledUnlockedCellAndMovesOnInEditMode) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  manager->SetCurrentLayer("L1");
  manager->AddCode("1001", nullptr);
  show(*codes);
  CKDRSpreadSheet& sheet = codes->Sheet();
  // Action 0 keeps the cursor in its cell, 4 moves on, and 8 comes up in the last visible column.
  // Cell 2,1 appears twice: filled and unlocked it holds the cursor, but in edit mode the same
  // cell moves on.
  struct Case {
    long col, row;
    bool edit;
    long action;
  } cases[] = {
      {2, 1, false, 0},  // filled, unlocked
      {1, 1, false, 4},  // the button column
      {2, 2, false, 4},  // the empty row's code cell
      {3, 2, false, 4},  // locked
      {5, 1, true, 8},   // the last visible column in edit mode
      {2, 1, true, 4},
  };
  for (const Case& c : cases) {
    sheet.SetActiveCell(c.col, c.row);
    if (c.edit) sheet.SetCellEditMode(c.col, c.row, true);
    // A value that none of the cases expects, so an action left over from the case before cannot
    // pass.
    sheet.SetEditEnterAction(-1);
    codes->ProcessEnterKey();
    EXPECT_EQ(sheet.GetEditEnterAction(), c.action) << c.col << "," << c.row << (c.edit ? " editing" : "");
    if (c.edit) sheet.SetEditMode(false);
    QApplication::processEvents();
  }
}

TEST_F(ListPanes, InsertOnTheEmptyRowAddsThroughTheLayerDialog) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  show(*layers);
  layers->Sheet().SetActiveCell(2, 2);
  // The second function opens the dialog and does not return until it closes; the first one works
  // on the dialog meanwhile. The result tells whether the dialog came up at all.
  const bool ran = testsupport::whileModal<CDlgLayer>(
      [](CDlgLayer& dialog) {
        CPicEdit* edit = dialog.PicEdit(CDlgLayer::IDC_LAYER_NAME);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "L2");
        dialog.OkButton()->click();
      },
      [&] {
        short key = 45;
        emit layers->Sheet().KeyDown(key, 0);
      });
  EXPECT_TRUE(ran);
  EXPECT_EQ(manager->GetCountOfLayer(), 2u);
  EXPECT_EQ(manager->GetLayer(1u), "L2");
  EXPECT_EQ(column(*layers, 2), (std::vector<std::string>{"L1", "L2", ""}));
  EXPECT_EQ(tree->calls, (std::vector<std::string>{"AddLayerItem L2"}));
}

TEST_F(ListPanes, ARightClickAtThousandTwipsShowsTheMenuAtTheScaledPoint) {
  build();
  show(*codelists);
  emit codelists->Sheet().RightClick(1, 2, 1, 1000, 1000);
  ASSERT_EQ(codelists->menus.size(), 1u);
  // 1000 twips less 50 across and less 90 down, scaled from 1440 twips an inch to pixels with the
  // fraction cut. At 96 dpi that is 950 * 96 / 1440 = 63 and 910 * 96 / 1440 = 60.
  const QPoint expected = codelists->mapToGlobal(
      QPoint(950 * codelists->logicalDpiX() / 1440, 910 * codelists->logicalDpiY() / 1440));
  EXPECT_EQ(codelists->menus[0].at, expected);
  EXPECT_EQ(codelists->menus[0].ids, (std::vector<int>{41008}));
}

TEST_F(ListPanes, SingleCodelistModeTrimsTheMenusAndHidesTheContextMenu) {
  struct Case {
    bool single;
    unsigned menu;
    std::vector<int> ids;
  } cases[] = {
      {true, 175, {41010, 0, 41037, 0, 41012}},
      {true, 192, {41036, 0, 41037, 0, 41012}},
      {true, 176, {}},
      {false, 175, {41008, 41024, 41009, 41010, 0, 41037, 0, 41012}},
      {false, 176, {41008}},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, so the menus counted below are those of this case alone.
    build(c.single);
    codelists->ShowMenu(c.menu, 0, 0);
    ASSERT_EQ(codelists->menus.size(), 1u);
    EXPECT_EQ(codelists->menus[0].ids, c.ids) << c.menu << (c.single ? " single" : "");
    // Outside single mode this adds a second menu; in single mode the count stays at 1.
    codelists->OnContextMenu(QPoint(-1, -1));
    EXPECT_EQ(codelists->menus.size(), c.single ? 1u : 2u);
  }
}

TEST_F(ListPanes, InsertAndDeleteKeysAreIgnoredInASingleCodelistExplorer) {
  build(true);
  manager->AddCodelist("Roads");
  show(*codelists);
  codelists->Sheet().SetActiveCell(2, 1);
  short key = 46;
  emit codelists->Sheet().KeyDown(key, 0);
  // The count alone would also hold after a question that was answered with Cancel. No question at
  // all shows that the key was dropped before the delete began.
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(manager->GetCountOfCodelist(), 1u);
}

TEST_F(ListPanes, ShiftTabGivesTheFocusToTheTree) {
  build();
  show(*codelists);
  tree->show();
  short tab = 9;
  // 9 is the Tab key and the second argument, 1, marks Shift. The pane acts on the release of the
  // key.
  emit codelists->Sheet().KeyUp(tab, 1);
  EXPECT_TRUE(tree->GetTreeCtrl().hasFocus() || QApplication::focusWidget() == &tree->GetTreeCtrl());
}

}  // namespace
}  // namespace kdrtest

namespace kdrtest {
namespace {

// Writes a template text with one template for the given id. The id runs through all of it: it is
// listed for the class, mapped to a name in Template_IDs, and the section of that name holds the
// settings. For 2000 that gives "2000=OstraD_2000" and a section OstraD_2000 with ID=2000.
std::string pointRuleTemplate(int id) {
  const std::string name = "OstraD_" + std::to_string(id);
  return "[InstrumentClasses]\nList=OstraD\n\n[Template_OstraD]\nList=" + std::to_string(id) + "\n\n[Template_IDs]\n" +
         std::to_string(id) + "=" + name + "\n\n[" + name + "]\nID=" + std::to_string(id) +
         "\nLayerOn=1\nCodeObjectType=1\nCodeObjectTypeList=1,2,3,0\nCodeShortCutOn=1\n";
}

class PointRule : public PaneTest {
 protected:
  // Leaves one code, 1001, as a line with short cut 7, in layer L1 of Roads. Each level is made
  // current before the next is added, because the later calls work on the current one. The pane is
  // shown last so that its grid takes in the finished state.
  void buildWith(int templateId) {
    build(false, pointRuleTemplate(templateId), templateId);
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    manager->AddLayer("L1");
    manager->SetCurrentLayer("L1");
    manager->AddCode("1001", nullptr);
    manager->SetCurrentCode("1001");
    std::string line = manager->GetCodeObjectType(CKDRDefaultValues::Line);
    manager->UpdateCurrentCodeObjectType(line);
    std::string seven = "7";
    manager->UpdateCurrentCodeShortCut(seven);
    show(*codes);
  }
  std::string point() { return utf8(manager->GetCodeObjectType(CKDRDefaultValues::Point)); }
  // Plays a choice from the combo as the grid reports it: the edit begins, the cell gets its text,
  // and the edit ends with the changed flag set. The text is converted first, as it goes into the
  // cell in GBK.
  void chooseType(const std::string& type) {
    CKDRSpreadSheet& sheet = codes->Sheet();
    sheet.SetActiveCell(5, 1);
    emit sheet.EditMode(5, 1, 1, false);
    sheet.SetCellText(5, 1, gbk(type));
    emit sheet.EditMode(5, 1, 0, true);
  }
};

// The question depends on the template id: 2000 and 2998 ask, 1999 and 3000 do not. Ok makes the
// code a point and removes short cut 7; Cancel brings back the line with its 7. Where nothing is
// asked, the point keeps the 7.
TEST_F(PointRule, ChangingToPointUnderOldTemplatesAsksAndRemovesTheShortCut) {
  struct Case {
    int templateId;
    platform::prompt::Answer answer;
    bool asked;
    std::string type;  // "point" or "line" afterwards
    std::string shortCut;
  } cases[] = {
      {2000, platform::prompt::Answer::Cancel, true, "line", "7"},
      {2000, platform::prompt::Answer::Ok, true, "point", ""},
      {2998, platform::prompt::Answer::Ok, true, "point", ""},
      {3000, platform::prompt::Answer::Ok, false, "point", "7"},
      {1999, platform::prompt::Answer::Ok, false, "point", "7"},
  };
  for (const Case& c : cases) {
    buildWith(c.templateId);
    prompt_.clear();
    prompt_.queue(c.answer);
    chooseType(point());
    const std::string expectedType =
        c.type == "point" ? point() : utf8(manager->GetCodeObjectType(CKDRDefaultValues::Line));
    EXPECT_EQ(prompt_.shown().size(), c.asked ? 1u : 0u) << c.templateId;
    EXPECT_EQ(utf8(manager->GetCurrentCodeObjectType()), expectedType) << c.templateId;
    EXPECT_EQ(cell(*codes, 5, 1), expectedType) << c.templateId;
    EXPECT_EQ(manager->GetCurrentCodeShortCut(), c.shortCut) << c.templateId;
    EXPECT_EQ(cell(*codes, 3, 1), c.shortCut) << c.templateId;
    if (c.asked) EXPECT_EQ(prompt_.shown()[0].name, "KDR_DeleteShortCutWarning");
  }
}

TEST_F(PointRule, AShortCutTypedOnAPointCodeUnderAnOldTemplateIsRemovedOnOk) {
  // 2500 lies among the ids that ask. buildWith leaves a line with short cut 7, so the model is
  // changed to a point without one and shown again before the typing.
  buildWith(2500);
  std::string pointText = gbk(point());
  manager->UpdateCurrentCodeObjectType(pointText);
  std::string none;
  manager->UpdateCurrentCodeShortCut(none);
  show(*codes);
  prompt_.clear();
  type(*codes, 3, 1, "5");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(manager->GetCodeShortCut(0u), "");
  EXPECT_EQ(cell(*codes, 3, 1), "");
}

// Kept in a function because a Qt message handler is a plain function pointer and cannot carry a
// list of its own.
std::vector<std::string>& editorWarnings() {
  static std::vector<std::string> heard;
  return heard;
}

void hearEditorWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Without its first letter the word matches both "Editor" and "editor". Other messages are
  // dropped while the handler is installed.
  if (type == QtWarningMsg && message.contains(QStringLiteral("ditor"))) editorWarnings().push_back(message.toStdString());
}

// The same with the warning as a real box over the pane, answered with Enter where the
// keyboard is: the pane lives, the cell's editor closes once, the cell is empty, and the list
// saves without the hot key.
TEST_F(PointRule, AShortCutRefusedInABoxAnsweredWithEnterLeavesTheCellEmptyAndTheListSaves) {
  buildWith(2500);
  std::string pointText = gbk(point());
  manager->UpdateCurrentCodeObjectType(pointText);
  std::string none;
  manager->UpdateCurrentCodeShortCut(none);
  show(*codes);
  // The pane's window is the active one and its grid has the keyboard, as in the program.
  QApplication::setActiveWindow(codes->window());
  codes->Sheet().setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(codes->Sheet().hasFocus());
  // While this exists, the warning comes up as a real message box and not in prompt_.
  const platform::ui::QtPromptPort boxes;
  testsupport::ModalScripts dialogs;
  std::string said;
  // Set up before the typing, since the box blocks type() until it is answered.
  dialogs.add([&](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(box, nullptr) << window.metaObject()->className();
    said = box->text().toStdString();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Return);
    // If the first key left the box open, the box itself gets the Return, rather than leaving the
    // test waiting in it.
    if (window.isVisible()) QTest::keyClick(&window, Qt::Key_Return);
  });
  editorWarnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(&hearEditorWarnings);
  type(*codes, 3, 1, "9");
  QApplication::processEvents();
  // processEvents can leave deletions asked for with deleteLater pending. This carries them out
  // while the handler is still there to hear a second closing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qInstallMessageHandler(previous);
  EXPECT_EQ(editorWarnings(), std::vector<std::string>{}) << "an editor closed twice";
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_EQ(dialogs.unexpected(), 0);
  EXPECT_NE(said.find("hot key"), std::string::npos) << said;
  EXPECT_FALSE(codes->Sheet().GetEditMode());
  EXPECT_EQ(cell(*codes, 3, 1), "");
  EXPECT_EQ(manager->GetCodeShortCut(0u), "");
  saveCurrentInFolder(*manager);
  const std::string listing = dump("Roads.crf");
  // Shows that the dump does list the code; otherwise the missing short cut in the next check
  // would prove nothing.
  EXPECT_NE(listing.find("\"1001\""), std::string::npos) << listing;
  EXPECT_EQ(listing.find("shortcut 9"), std::string::npos) << listing;
}

// The export converts the list's file: a save asked for and cancelled stops it, and says so.
TEST_F(ListPanes, ACancelledSaveBeforeTheExportStopsItAndSaysSo) {
  build();
  show(*codelists);
  // A list that was just typed has no file yet, so saving it opens Save As.
  type(*codelists, 2, 1, "One");
  manager->SetCurrentCodelist("One");
  FileDialogScripts dialogs;
  dialogs.cancel();  // Save As of the new list
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Ok);
  codelists->RunCommand(41037);
  EXPECT_EQ(dialogs.shown(), 1) << "no export file dialog";
  ASSERT_EQ(prompt_.shown().size(), 2u);
  EXPECT_EQ(prompt_.shown()[0].text, "\"Save the code block before output Ivra format, or not?\"");
  EXPECT_EQ(prompt_.shown()[1].text, "The code list was not saved, so it was not output to Ivra.");

  // Cancel to the question: nothing follows.
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Cancel);
  codelists->RunCommand(41037);
  // The count runs on from the first attempt, so 1 means that no further file dialog opened.
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_EQ(prompt_.shown().size(), 1u);
}

}  // namespace
}  // namespace kdrtest

namespace kdrtest {
namespace {

TEST_F(ListPanes, AllCodePaneClipboardAndItsLayerCommandThatFindsNoLayerPane) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("A");
  manager->SetCurrentLayer("A");
  manager->AddCode("a1", nullptr);
  show(*allCodes);
  // 41045: the all-code pane has no layer pane among its peers.
  EXPECT_TRUE(allCodes->RunCommand(41045));
  EXPECT_TRUE(allCodes->isVisible());
  EXPECT_EQ(tree->current, nullptr);

  CKDRSpreadSheet& sheet = allCodes->Sheet();
  sheet.SetActiveCell(4, 1);
  sheet.SetCellEditMode(4, 1, true);
  auto* editor = sheet.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "  Main road ");
  editor->selectAll();
  platform::ui::CmdUI copy(0);
  // Switched off first, so that a true afterwards must come from the handler.
  copy.enabled = false;
  allCodes->OnUpdateCopy(copy);
  EXPECT_TRUE(copy.enabled);
  allCodes->OnEditCopy();
  // The selected text has blanks at both ends and the copy trims them, so the paste after the cut
  // brings back the trimmed text too.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Main road");
  allCodes->OnEditCut();
  EXPECT_EQ(editor->text(), "");
  allCodes->OnEditPaste();
  EXPECT_EQ(editor->text(), "Main road");
  sheet.SetEditMode(false);

  // Nothing in the button column.
  QGuiApplication::clipboard()->setText("kept");
  sheet.SetActiveCell(1, 1);
  allCodes->OnEditCopy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

}  // namespace
}  // namespace kdrtest

namespace kdrtest {
namespace {

TEST_F(ListPanes, AddTakesTheAuthorOfTheLastListAndCancelLeavesTheListsAsTheyWere) {
  build();
  for (const char* name : {"One", "Two", "Three"}) {
    manager->AddCodelist(name);
    manager->SetCurrentCodelist(name);
    manager->UpdateCurrentCodelistAuthor(std::string("Author of ") + name);
  }
  show(*codelists);
  ASSERT_EQ(codelists->Sheet().GetMaxRows(), 4);
  std::string placeholderAuthor;
  bool ran = testsupport::whileModal<CPSCodelist>(
      [&](CPSCodelist& sheet) {
        // Read while the dialog is open: the new list is already in the model and current at that
        // point, with the author of the last list. Cancel takes it out again, which leaves three.
        placeholderAuthor = manager->GetCurrentCodelistAuthor();
        sheet.EndDialog(platform::ui::IDCANCEL);
      },
      [&] { codelists->RunCommand(41008); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(placeholderAuthor, "Author of Three");
  EXPECT_EQ(manager->GetCountOfCodelist(), 3u);

  // OK: the new list gets its row and its tree item.
  ran = testsupport::whileModal<CPSCodelist>(
      [&](CPSCodelist& sheet) {
        CPicEdit* name = sheet.GetPPCodelistGeneral().PicEdit(CPPCodelistGeneral::IDC_NAME);
        ASSERT_NE(name, nullptr);
        name->setText("Four");
        sheet.OkButton()->click();
      },
      [&] { codelists->RunCommand(41008); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(column(*codelists, 2), (std::vector<std::string>{"One", "Two", "Three", "Four", ""}));
  // The lists added directly to the model and the cancelled one made no tree calls.
  EXPECT_EQ(tree->calls, (std::vector<std::string>{"AddCodelistItem Four"}));
}

}  // namespace
}  // namespace kdrtest
