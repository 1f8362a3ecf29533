// The coordinate editor as a surveyor uses it, through its main window: a Tesk file opened
// with File Open, a point edited in the grid by typing, the list saved with Save As, exported
// to user ASCII through the export sheet, and imported back through the wizard into a window
// of its own, whose points are compared with the edited ones. Every step goes through the
// frame's actions and the real dialogs; the menus' entries all carry their texts.
#include "coordinate-editor/program/tests/MirelFixture.h"

#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/PointRecord.h"
#include "coordinate-editor/program/ColumnAssignMenu.h"
#include "coordinate-editor/program/ExportAsciiSheet.h"
#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/PointCheck.h"
#include "coordinate-editor/program/UserAsciiWizard.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogTexts.h"
#include "tools/testsupport/CommandWalk.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidgetSelectionRange>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <sys/stat.h>

namespace {

namespace ui = platform::ui;
using testsupport::ModalScripts;

const orvik::CApplicationInfo kMirel{"/opt/suite/Mirel", "Terrak\\Gradia"};

class MirelJourney : public MirelTest {
 protected:
  MirelJourney() { platform::registry::setRegistryKey(""); }

  CMainFrame& frame() { return *app_.MainFrame(); }
  CMirelView* activeView() { return dynamic_cast<CMirelView*>(frame().GetActiveView()); }
  static void settle(int ms = 50) { QTest::qWait(ms); }

  void trigger(int id) {
    QApplication::setActiveWindow(&frame());
    frame().UpdateCommandUi();
    QAction* action = frame().CommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id << " " << action->text().toStdString();
    action->trigger();
    settle();
  }

  // A file dialog answered as the user answers it: the filter chosen from its list (1-based,
  // 0 leaves it), the file typed. Queued, its OK comes once the script has returned, so a
  // question the dialog asks (replace a file that exists?) comes while its own loop runs.
  static std::function<void(QWidget&)> fileDialog(const std::string& path, int filter = 0, bool queued = false) {
    return [path, filter, queued](QWidget& window) {
      platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
      ASSERT_NE(dialog, nullptr);
      if (filter > 0) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_LE(filter, types->count());
        types->setCurrentIndex(filter - 1);
        emit types->activated(filter - 1);
        emit types->textActivated(types->itemText(filter - 1));
      }
      testsupport::enterName(*dialog, QString::fromStdString(path));
      testsupport::pressReturn(*dialog, queued);
    };
  }

  // Tesk files of 16-character words chosen in the Save As dialog's types, wherever the
  // arrangement of the last kind saved puts them.
  static void chooseTesk16(QWidget& window) {
    auto* types = window.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    for (int index = 0; index < types->count(); ++index)
      if (types->itemText(index).contains(QStringLiteral("16"))) {
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
        return;
      }
    ADD_FAILURE() << "no Tesk-16 type";
  }

  // Save As through the point files' dialog onto a file its dialog refuses (open here, a
  // FIFO): the type chosen, the name typed, Return; the refusal comes before any question to
  // replace the file and the dialog stays, left with Escape.
  static void saveAsRefused(ModalScripts& dialogs, const std::string& path, int filter) {
    dialogs.add([path, filter](QWidget& window) {
      fileDialog(path, filter)(window);
      EXPECT_TRUE(window.isVisible()) << "the dialog keeps the user";
      QTest::keyClick(&window, Qt::Key_Escape);
    });
  }

  // The sample point file copied into the Chinese folder under name; its path.
  std::string samplePoints(const std::string& name) {
    std::filesystem::create_directories(folder());
    const std::string path = folder() + "/" + name;
    std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/codelist/points-metres.tesk", path);
    return path;
  }
  std::string folder() const { return work_.path() + "/测量"; }

  // File Open on path through the open dialog; the view it shows in.
  CMirelView* openThroughDialog(ModalScripts& dialogs, const std::string& path) {
    return openThroughDialog(dialogs, fileDialog(path));
  }

  // File Open with the file dialog answered by choose; the view it opened.
  CMirelView* openThroughDialog(ModalScripts& dialogs, std::function<void(QWidget&)> choose) {
    dialogs.add(std::move(choose));
    trigger(ui::ID_FILE_OPEN);
    settle(100);
    return activeView();
  }

  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Types text into the grid's cell as the user does: the cell made current, the keys, Enter.
  void typeIntoCell(CMirelView& view, long col, long row, const QString& text) {
    CSpreadSheet& grid = view.Grid();
    QApplication::setActiveWindow(&frame());
    grid.setFocus();
    grid.setCurrentCell(static_cast<int>(row - 1), static_cast<int>(col - 1));
    settle(10);
    // The first key opens the cell's editor, which takes the keys after it.
    for (const QChar c : text) {
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &grid;
      QTest::keyClicks(target, QString(c));
    }
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor != nullptr ? editor : &grid, Qt::Key_Return);
    settle(20);
  }

  static QString cellText(CMirelView& view, long col, long row) {
    view.Grid().SetCol(col);
    view.Grid().SetRow(row);
    return view.Grid().GetText();
  }

  static std::vector<std::string> describe(const std::vector<mirel::PointRecord>& points) {
    std::vector<std::string> rows;
    for (const mirel::PointRecord& p : points) {
      if (mirel::IsAllZero(p)) continue;
      std::string row = std::string(mirel::fieldText(p.pointNumber)) + " state " + std::to_string(p.state);
      if (mirel::hasPosition(p.state)) row += " x " + std::to_string(p.x) + " y " + std::to_string(p.y);
      if (mirel::hasHeight(p.state)) row += " h " + std::to_string(p.h);
      row += " code " + std::string(mirel::fieldText(p.code));
      rows.push_back(row);
    }
    return rows;
  }

  // Every entry of the bar's menus without a text, as "menu/#id".
  std::vector<std::string> untitledEntries() {
    std::vector<std::string> missing;
    std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu, const std::string& where) {
      emit menu->aboutToShow();
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->text().trimmed().isEmpty()) missing.push_back(where + "/#" + std::to_string(action->data().toInt()));
        if (action->menu() != nullptr) walk(action->menu(), where + "/" + action->text().toStdString());
      }
    };
    for (QAction* entry : frame().menuBar()->actions())
      if (entry->menu() != nullptr) walk(entry->menu(), entry->text().toStdString());
    return missing;
  }

  void shot(const std::string& name) {
    frame().resize(1100, 720);
    frame().CommandAction(ui::ID_WINDOW_TILE_HORZ)->trigger();
    settle(50);
    frame().grab().save(QString::fromStdString(testsupport::artifactPath(name)));
  }

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir work_;
  CMirelApp app_;
};

TEST_F(MirelJourney, OpenEditSaveExportToAsciiAndImportItBackThroughTheMainWindow) {
  const std::string folder = this->folder();
  const std::string source = samplePoints("点.tesk");
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  EXPECT_TRUE(untitledEntries().empty()) << testing::PrintToString(untitledEntries());

  // File Open on the Tesk file.
  ModalScripts dialogs;
  CMirelView* view = openThroughDialog(dialogs, source);
  ASSERT_NE(view, nullptr) << testing::PrintToString(dialogs.classes());
  auto* document = dynamic_cast<CMirelDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  ASSERT_GE(describe(document->GetPoints()).size(), 3u);
  EXPECT_TRUE(untitledEntries().empty()) << testing::PrintToString(untitledEntries());
  EXPECT_EQ(cellText(*view, 2, 1), "2000.250") << "X of the first point with the display's decimals";

  // Edit: the first point's X and its code typed into the grid.
  typeIntoCell(*view, 2, 1, QStringLiteral("1111.125"));
  typeIntoCell(*view, 5, 1, QStringLiteral("PFAHL"));
  EXPECT_DOUBLE_EQ(document->GetPoints()[0].x, 1111.125);
  EXPECT_EQ(mirel::fieldText(document->GetPoints()[0].code), "PFAHL");
  EXPECT_TRUE(view->IsChanged());
  const std::vector<std::string> edited = describe(document->GetPoints());
  shot("mirel-journey-edited.png");

  // Save As a Tesk file of 16-character words under a Chinese name.
  const std::string saved = folder + "/点编辑.tesk";
  dialogs.add(fileDialog(saved, 2));
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(saved)) << testing::PrintToString(dialogs.classes());
  EXPECT_FALSE(view->IsChanged());

  // Export to user ASCII: Save As with the ASCII filter, then the export sheet.
  const std::string ascii = folder + "/点.txt";
  dialogs.add(fileDialog(ascii, 3));
  dialogs.add([](QWidget& window) {
    auto* sheet = dynamic_cast<CExpASCIIPropSheet*>(&window);
    ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
    qobject_cast<QLineEdit*>(sheet->m_generalPage.GetDlgItem(mirel::IDC_EXPORT_HEAD_TEXT))->setText("工地 道路");
    sheet->OkButton()->click();
  });
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(ascii)) << testing::PrintToString(dialogs.classes());
  // The window now shows the text file, which a second open would only bring forward: it
  // closes (nothing to ask) before the file is imported back.
  EXPECT_EQ(document->GetPathName(), ascii);
  trigger(ui::ID_FILE_CLOSE);
  settle(100);
  ASSERT_TRUE(app_.DocTemplates().front()->Documents().empty());

  // Import it back: File Open on the text file; the unknown format is read by the wizard.
  prompt_.queue(platform::prompt::Answer::Yes);
  dialogs.add(fileDialog(ascii));
  dialogs.add([](QWidget& window) {
    auto* sheet = dynamic_cast<CUserAsciiWizardSheet*>(&window);
    ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
    auto next = [sheet] { qobject_cast<QPushButton*>(sheet->GetDlgItem(CPropertySheetEx::ID_WIZNEXT))->click(); };
    sheet->m_page1.PicEdit(mirel::IDC_START_ROW)->setText(QStringLiteral("3"));  // head line and headings
    sheet->m_page1.OnChangeStartRow();
    next();
    for (const auto& [id, on] : {std::pair{mirel::IDC_SEP_SEMICOLON, false}, std::pair{mirel::IDC_SEP_COMMA, false},
                                 std::pair{mirel::IDC_SEP_TAB, true}})
      qobject_cast<QCheckBox*>(sheet->m_page2.GetDlgItem(id))->setChecked(on);
    next();
    const int fields[] = {mirel::ID_ASSIGN_POINT_NUMBER, mirel::ID_ASSIGN_X, mirel::ID_ASSIGN_Y, mirel::ID_ASSIGN_H,
                          mirel::ID_ASSIGN_CODE};
    for (int column = 0; column < 5; ++column) sheet->m_page3.AssignColumn(column, fields[column]);
    next();
    qobject_cast<QPushButton*>(sheet->GetDlgItem(CPropertySheetEx::ID_WIZFINISH))->click();
  });
  trigger(ui::ID_FILE_OPEN);
  settle(100);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  EXPECT_EQ(dialogs.pending(), 0u);
  ASSERT_EQ(app_.DocTemplates().front()->Documents().size(), 1u);
  auto* imported = dynamic_cast<CMirelDoc*>(activeView()->GetDocument());
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(describe(imported->GetPoints()), edited);
  shot("mirel-journey-imported.png");
}

// Rows 12 to 14 of a list of 20 points chosen by a click on the row header of 12 and a
// Shift+click on that of 14, Edit > Delete Selected Rows, then "9" and Enter typed where the
// keyboard is: the current cell went onto the row above the removed ones, so point P11 is
// renumbered 9 and no other point changes; the file saved as Tesk-16 says so.
TEST_F(MirelJourney, AfterDeleteSelectedRowsTheNextTypedNumberGoesToThePointAboveThem) {
  std::filesystem::create_directories(folder());
  const std::string source = folder() + "/二十点.tesk";
  {
    std::ofstream out(source, std::ios::binary);
    for (int i = 1; i <= 20; ++i) {
      const std::string number = "P" + std::to_string(i);
      const std::string x = std::to_string(1000000 + i * 1000);
      out << "*11....+" << std::string(16 - number.size(), '0') << number << " 81...0+"
          << std::string(16 - x.size(), '0') << x << " 82...0+0000000002000250 \r\n";
    }
  }
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  ModalScripts dialogs;
  CMirelView* view = openThroughDialog(dialogs, source);
  ASSERT_NE(view, nullptr) << testing::PrintToString(dialogs.classes());
  auto* document = dynamic_cast<CMirelDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(cellText(*view, 1, 20), "P20");

  CSpreadSheet& grid = view->Grid();
  QApplication::setActiveWindow(&frame());
  grid.setFocus();
  QHeaderView* rows = grid.verticalHeader();
  const auto headerOf = [rows](int row) {
    return QPoint(rows->width() / 2, rows->sectionViewportPosition(row - 1) + rows->sectionSize(row - 1) / 2);
  };
  grid.scrollTo(grid.model()->index(13, 0));
  settle(20);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, headerOf(12));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, headerOf(14));
  settle(20);
  ASSERT_EQ(grid.GetActiveRow(), 14);
  trigger(mirel::ID_DELETE_ROWS);
  EXPECT_EQ(grid.GetActiveRow(), 11);

  grid.setFocus();
  QTest::keyClicks(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &grid, QStringLiteral("9"));
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClick(editor != nullptr ? editor : &grid, Qt::Key_Return);
  settle(20);

  const std::string saved = folder() + "/二十点编辑.tesk";
  dialogs.add(fileDialog(saved, 2));
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(saved)) << testing::PrintToString(dialogs.classes());
  const std::string text = readAll(saved);
  EXPECT_NE(text.find("+0000000000000009 "), std::string::npos) << text;
  for (const char* gone : {"P11 ", "P12 ", "P13 ", "P14 "})
    EXPECT_EQ(text.find(std::string("0") + gone), std::string::npos) << gone << " " << text;
  for (const char* kept : {"P10 ", "P15 ", "P16 ", "P17 ", "P20 "})
    EXPECT_NE(text.find(std::string("0") + kept), std::string::npos) << kept << " " << text;
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// Another program (a second Mirel, a text editor) writes the file after it was saved here:
// Save asks before it replaces that work; No keeps the other program's file and the edits
// here, Yes replaces it.
TEST_F(MirelJourney, SaveAsksBeforeItReplacesAFileAnotherProgramChanged) {
  const std::string folder = this->folder();
  const std::string source = samplePoints("点.tesk");
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  ModalScripts dialogs;
  CMirelView* view = openThroughDialog(dialogs, source);
  ASSERT_NE(view, nullptr) << testing::PrintToString(dialogs.classes());
  auto* document = dynamic_cast<CMirelDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  const std::string saved = folder + "/点编辑.tesk";
  dialogs.add(fileDialog(saved, 2));
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_TRUE(std::filesystem::exists(saved)) << testing::PrintToString(dialogs.classes());

  const std::string theirs = "written by another program\r\n";
  { std::ofstream(saved, std::ios::binary | std::ios::trunc) << theirs; }
  typeIntoCell(*view, 2, 1, QStringLiteral("1111.125"));
  ASSERT_TRUE(view->IsChanged());
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::No);
  trigger(ui::ID_FILE_SAVE);
  ASSERT_EQ(prompt_.shown().size(), 1u) << "the user is asked";
  EXPECT_NE(prompt_.shown()[0].text.find("点编辑.tesk"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_NE(prompt_.shown()[0].text.find("changed on disk"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(readAll(saved), theirs) << "No keeps the other program's file";
  EXPECT_TRUE(view->IsChanged()) << "and the edits here";
  EXPECT_EQ(document->GetPathName(), saved);

  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  trigger(ui::ID_FILE_SAVE);
  EXPECT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(readAll(saved), theirs) << "Yes replaces it";
  EXPECT_FALSE(view->IsChanged());
  // Saved here last: the next save asks nothing.
  typeIntoCell(*view, 2, 1, QStringLiteral("1112.125"));
  prompt_.clear();
  trigger(ui::ID_FILE_SAVE);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_FALSE(view->IsChanged());
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A point file named in GBK bytes (乗.tesk, whose second byte is 0x5C) in a folder named in
// GBK bytes (数据): found by the names the open dialog shows and opened, edited and saved;
// Save As starts in its folder offering its name as it reads, under the title without the
// menu's mnemonic, and keeps its bytes; Save As beside it under a typed name; reopened.
TEST_F(MirelJourney, AGbkNamedPointFileInAGbkFolderIsOpenedSavedAsBesideItAndReopened) {
  const std::string gbkFolder = folder() + "/\xCA\xFD\xBE\xDD";
  std::filesystem::create_directories(gbkFolder);
  const std::string path = samplePoints("\xCA\xFD\xBE\xDD/\x81\x5C.tesk");
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  ModalScripts dialogs;
  const QStringList walk = {QString::fromStdString(folder()), QStringLiteral("数据"), QStringLiteral("乗.tesk")};
  CMirelView* view = openThroughDialog(dialogs, testsupport::fileDialogWalk(walk));
  ASSERT_NE(view, nullptr) << testing::PrintToString(dialogs.classes());
  auto* document = dynamic_cast<CMirelDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetPathName(), path);
  typeIntoCell(*view, 2, 1, QStringLiteral("1111.125"));

  QString caption, offered;
  std::filesystem::path startedIn;
  dialogs.add([&](QWidget& window) {
    caption = window.windowTitle();
    chooseTesk16(window);
    testsupport::acceptOfferedName(&offered, &startedIn)(window);
  });
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  trigger(ui::ID_FILE_SAVE_AS);
  ASSERT_EQ(prompt_.shown().size(), 1u) << "no question whether to replace it";
  EXPECT_EQ(prompt_.shown()[0].text, platform::ui::texts::replaceExistingWith(path, "Tesk-16 Files"));
  EXPECT_EQ(caption, QStringLiteral("Save as"));
  EXPECT_EQ(offered, QStringLiteral("乗.tesk"));
  EXPECT_EQ(startedIn, gbkFolder) << "Save As starts in the document's folder";
  EXPECT_EQ(document->GetPathName(), path);
  EXPECT_FALSE(view->IsChanged()) << "saved under its own bytes";

  dialogs.add([](QWidget& window) {
    chooseTesk16(window);
    testsupport::fileDialogStep(QStringLiteral("乗二"))(window);
  });
  trigger(ui::ID_FILE_SAVE_AS);
  const std::string copy = gbkFolder + "/乗二.tesk";
  EXPECT_EQ(document->GetPathName(), copy);
  EXPECT_EQ(readAll(copy), readAll(path)) << "the same points beside it";

  trigger(ui::ID_FILE_CLOSE);
  settle(50);
  dialogs.add(testsupport::fileDialogWalk(walk));
  trigger(ui::ID_FILE_OPEN);
  settle(100);
  ASSERT_NE(activeView(), nullptr);
  auto* reopened = dynamic_cast<CMirelDoc*>(activeView()->GetDocument());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetPathName(), path);
  EXPECT_DOUBLE_EQ(reopened->GetPoints()[0].x, 1111.125);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  EXPECT_EQ(dialogs.pending(), 0u);
}

// Save As of a point list under each type: from an Ivra file (高程.ivr, a kind Save As does not
// write) and from an ASCII file (点.txt). The dialog starts on the document's own type where it
// offers it, the name offered is the document's with the extension of the type chosen, and
// after Enter the document's file keeps its bytes: the points go into a file of that name and
// type (Tesk-8 refuses them: a point lies beyond its words), or, where that name is the
// document's own, the question to replace it names the type and Enter keeps the file.
TEST_F(MirelJourney, SaveAsOffersTheDocumentsNameWithEachTypesExtensionAndKeepsItsFile) {
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  std::filesystem::create_directories(folder());
  const std::string ivra = folder() + "/高程.ivr";
  std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/codelist/points-metres.ivr", ivra);
  const std::string tesk = samplePoints("源.tesk");
  const std::string ascii = folder() + "/点.txt";
  const auto exportSheet = [](QWidget& window) {
    auto* sheet = dynamic_cast<CExpASCIIPropSheet*>(&window);
    ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
    sheet->OkButton()->click();
  };
  const auto chooseType = [](QWidget& window, const QString& type) {
    auto* types = window.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const int index = types->findText(type, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << type.toStdString();
    types->setCurrentIndex(index);
    emit types->activated(index);
  };
  struct Row {
    const char* document;   // "Ivra" or "ASCII"
    const char* type;       // as the dialog's list names it
    const char* offered;    // the name offered once the type is chosen
    int contentKind;        // of the file written (mirel::DetectFileKind); 0: the question
                            // to replace the document's own file; -1: refused, too big
  } rows[] = {
      {"Ivra", "Tesk-8 Files", "高程.tesk", -1},
      {"Ivra", "Tesk-16 Files", "高程.tesk", mirel::kKindTesk16},
      {"Ivra", "ASCII Files", "高程.txt", mirel::kKindNone},
      {"ASCII", "Tesk-8 Files", "点.tesk", -1},
      {"ASCII", "Tesk-16 Files", "点.tesk", mirel::kKindTesk16},
      {"ASCII", "ASCII Files", "点.txt", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.document) + " saved as " + row.type);
    ModalScripts dialogs;
    const bool fromIvra = std::string(row.document) == "Ivra";
    std::string original = ivra;
    if (fromIvra) {
      ASSERT_NE(openThroughDialog(dialogs, ivra), nullptr) << testing::PrintToString(dialogs.classes());
    } else {
      // The ASCII document: the Tesk file saved as ASCII, the window then showing the text file.
      ASSERT_NE(openThroughDialog(dialogs, tesk), nullptr) << testing::PrintToString(dialogs.classes());
      dialogs.add([&](QWidget& window) {
        chooseType(window, QStringLiteral("ASCII Files"));
        testsupport::fileDialogStep(QString::fromStdString(ascii), nullptr, true)(window);
      });
      dialogs.add(exportSheet);
      trigger(ui::ID_FILE_SAVE_AS);
      ASSERT_EQ(activeView()->GetDocument()->GetPathName(), ascii);
      original = ascii;
    }
    const std::string bytes = readAll(original);
    const std::string target = folder() + "/" + row.offered;
    QString typeAtFirst, offeredAtFirst, offered;
    bool stayed = false;
    prompt_.clear();
    dialogs.add([&](QWidget& window) {
      ASSERT_NE(testsupport::listedFileDialog(window), nullptr);
      auto* dialog = qobject_cast<ui::FileDialog*>(&window);
      typeAtFirst = window.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
      offeredAtFirst = dialog->nameEdit()->text();
      chooseType(window, QString::fromUtf8(row.type));
      offered = dialog->nameEdit()->text();
      testsupport::acceptOfferedName()(window);
      stayed = window.isVisible();
      if (stayed) QTest::keyClick(dialog->nameEdit(), Qt::Key_Escape);
    });
    if (row.contentKind == mirel::kKindNone) dialogs.add(exportSheet);
    trigger(ui::ID_FILE_SAVE_AS);
    EXPECT_EQ(dialogs.pending(), 0u) << testing::PrintToString(dialogs.classes());
    EXPECT_EQ(offered, QString::fromUtf8(row.offered));
    const QString extensionAtFirst = QString::fromStdString(ui::extensionOfFilter(typeAtFirst));
    EXPECT_TRUE(offeredAtFirst.endsWith(QLatin1Char('.') + extensionAtFirst))
        << offeredAtFirst.toStdString() << " offered under " << typeAtFirst.toStdString();
    if (!fromIvra) EXPECT_TRUE(typeAtFirst.startsWith(QStringLiteral("ASCII Files"))) << "the document's own type";
    EXPECT_EQ(readAll(original), bytes) << "the document's file keeps its bytes";
    if (row.contentKind == -1) {
      EXPECT_FALSE(stayed);
      EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{mirel::kMessageTesk8Scope});
      EXPECT_FALSE(std::filesystem::exists(target));
      EXPECT_EQ(activeView()->GetDocument()->GetPathName(), original);
    } else if (row.contentKind != 0) {
      EXPECT_FALSE(stayed);
      EXPECT_EQ(mirel::DetectFileKind(target), row.contentKind);
      EXPECT_EQ(activeView()->GetDocument()->GetPathName(), target);
    } else {
      EXPECT_TRUE(stayed) << "Enter at the question keeps the user in the dialog";
      ASSERT_EQ(prompt_.shown().size(), 1u);
      EXPECT_EQ(prompt_.shown()[0].text, ui::texts::replaceExistingWith(original, "ASCII Files"));
    }
    EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
    testsupport::questionsAsked({platform::prompt::Answer::No}, [&] { trigger(ui::ID_FILE_CLOSE); });
    settle(50);
    ASSERT_EQ(frame().MDIGetActive(), nullptr);
    for (const char* made : {"/高程.tesk", "/高程.txt", "/点.tesk", "/点.txt"}) std::filesystem::remove(folder() + made);
  }
}

// An Ivra file named in GBK bytes (高程 = B8 DF B3 CC, as a Chinese Windows machine leaves it)
// beside files of the same name in UTF-8 (another program's text, other points): Save As under
// each type offers the document's name in its own bytes with that type's extension, asks
// nothing (no file of those bytes is there) and writes the points into a new file of those
// bytes; the UTF-8 twin keeps its bytes.
TEST_F(MirelJourney, AGbkNamedDocumentsSaveAsKeepsItsBytesAndNeverWritesIntoItsUtf8Twin) {
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  std::filesystem::create_directories(folder());
  const std::string gbkName = "\xB8\xDF\xB3\xCC";
  const std::string ivra = folder() + "/" + gbkName + ".ivr";
  std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/codelist/points-metres.ivr", ivra);
  struct Row {
    const char* type;
    const char* extension;
    int contentKind;  // of the file written (mirel::DetectFileKind)
    bool exportSheet;
  } rows[] = {{"ASCII Files", "txt", mirel::kKindNone, true}, {"Tesk-16 Files", "tesk", mirel::kKindTesk16, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const std::string twin = folder() + "/高程." + row.extension;
    const std::string written = folder() + "/" + gbkName + "." + row.extension;
    {
      std::ofstream(twin, std::ios::binary) << "UTF8 twin, not points\r\n";
    }
    ModalScripts dialogs;
    const QStringList walk = {QString::fromStdString(folder()), QStringLiteral("高程.ivr")};
    ASSERT_NE(openThroughDialog(dialogs, testsupport::fileDialogWalk(walk)), nullptr)
        << testing::PrintToString(dialogs.classes());
    ASSERT_EQ(activeView()->GetDocument()->GetPathName(), ivra);
    QString offered;
    dialogs.add([&](QWidget& window) {
      auto* types = window.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      const int index = types->findText(QString::fromUtf8(row.type), Qt::MatchStartsWith);
      ASSERT_GE(index, 0);
      types->setCurrentIndex(index);
      emit types->activated(index);
      testsupport::acceptOfferedName(&offered)(window);
    });
    if (row.exportSheet)
      dialogs.add([](QWidget& window) {
        auto* sheet = dynamic_cast<CExpASCIIPropSheet*>(&window);
        ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
        sheet->OkButton()->click();
      });
    prompt_.clear();
    trigger(ui::ID_FILE_SAVE_AS);
    EXPECT_EQ(dialogs.pending(), 0u) << testing::PrintToString(dialogs.classes());
    EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
    EXPECT_EQ(offered, QString::fromUtf8("高程.") + QString::fromUtf8(row.extension));
    EXPECT_TRUE(prompt_.shown().empty()) << "a question to replace the twin";
    EXPECT_EQ(readAll(twin), "UTF8 twin, not points\r\n") << "the UTF-8 twin keeps its bytes";
    ASSERT_TRUE(std::filesystem::exists(written)) << "a file of the GBK bytes";
    EXPECT_EQ(mirel::DetectFileKind(written), row.contentKind);
    EXPECT_EQ(activeView()->GetDocument()->GetPathName(), written);
    trigger(ui::ID_FILE_CLOSE);
    settle(50);
    ASSERT_EQ(frame().MDIGetActive(), nullptr);
    std::filesystem::remove(written);
  }
}

// Where the program's file dialogs start, each opened twice with a folder changed between:
// the first opening walks to another folder ("其他") and chooses a file there. Open starts
// beside the active window's file (测量's, though the last Open chose in 其他), else where the
// last Open chose; Save As of a file opened from 测量 in 测量, its document's folder.
TEST_F(MirelJourney, EachFileDialogStartsInItsDocumentsFolderElseWhereTheLastOfItsKindChose) {
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  const std::string source = samplePoints("点.tesk");
  const std::string other = work_.path() + "/其他";
  std::filesystem::create_directories(other);
  std::filesystem::copy_file(source, other + "/别处.tesk");
  using Script = std::function<void(QWidget&)>;
  const auto run = [this](int command, Script script) {
    ModalScripts dialogs;
    dialogs.add(std::move(script));
    trigger(command);
    settle(100);
    EXPECT_EQ(dialogs.unexpected(), 0);
  };
  const auto activateWindowOf = [this](const std::string& file) {
    for (QMdiSubWindow* window : frame().MdiArea()->subWindowList())
      if (auto* child = dynamic_cast<ui::ChildFrame*>(window);
          child != nullptr && child->GetActiveView() != nullptr && child->GetActiveView()->GetDocument()->GetPathName() == file)
        frame().MdiArea()->setActiveSubWindow(window);
    settle();
    ASSERT_NE(activeView(), nullptr);
    ASSERT_EQ(activeView()->GetDocument()->GetPathName(), file);
  };
  struct Row {
    const char* dialog;
    std::function<void(Script)> first;
    std::function<void(Script)> second;
    QString chosen;
    std::string secondStart;
  } rows[] = {
      {"Open without a window", [&](Script script) { run(ui::ID_FILE_OPEN, std::move(script)); },
       [&](Script script) { run(ui::ID_FILE_OPEN, std::move(script)); }, QStringLiteral("别处.tesk"), other},
      {"Open with a window of 测量 active",
       [&](Script script) {
         {
           ModalScripts dialogs;
           ASSERT_NE(openThroughDialog(dialogs, source), nullptr);
         }
         run(ui::ID_FILE_OPEN, std::move(script));
       },
       [&](Script script) {
         activateWindowOf(source);
         run(ui::ID_FILE_OPEN, std::move(script));
       },
       QStringLiteral("别处.tesk"), folder()},
      {"Save As",
       // A new list saved in 其他 first; then the Save As of the file opened from 测量.
       [&](Script script) {
         trigger(ui::ID_FILE_NEW);
         run(ui::ID_FILE_SAVE_AS, [script](QWidget& window) {
           chooseTesk16(window);
           script(window);
         });
       },
       [&](Script script) {
         {
           ModalScripts dialogs;
           ASSERT_NE(openThroughDialog(dialogs, source), nullptr);
         }
         run(ui::ID_FILE_SAVE_AS, std::move(script));
       },
       QStringLiteral("新.tesk"), folder()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    std::filesystem::path first, second;
    row.first(testsupport::fileDialogWalk({QString::fromStdString(other), row.chosen}, &first));
    EXPECT_TRUE(std::filesystem::exists(other + "/" + row.chosen.toStdString())) << "chosen in 其他";
    row.second(testsupport::fileDialogStep(QString(), &second));
    EXPECT_NE(first, other);
    EXPECT_EQ(second, row.secondStart);
  }
}

// Save As onto a file another window of the program shows (by its name, or through a link
// to it), or onto a FIFO, is refused and said: that file, and this window's name, file and
// edits stay.
TEST_F(MirelJourney, SaveAsOntoAFileOpenInAnotherWindowIsRefusedAndSaid) {
  const std::string folder = this->folder();
  const std::string first = samplePoints("一.tesk"), second = samplePoints("二.tesk"), link = folder + "/链接.tesk";
  std::filesystem::create_symlink(first, link);
  const std::string fifo = folder + "/管道.tesk";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(first, std::ios::binary | std::ios::app) << "\r\n"; }
  const std::string firstBytes = readAll(first), secondBytes = readAll(second);
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  ModalScripts dialogs;
  ASSERT_NE(openThroughDialog(dialogs, first), nullptr) << testing::PrintToString(dialogs.classes());
  CMirelView* view = openThroughDialog(dialogs, second);
  ASSERT_NE(view, nullptr);
  auto* document = dynamic_cast<CMirelDoc*>(view->GetDocument());
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->GetPathName(), second);
  typeIntoCell(*view, 2, 1, QStringLiteral("1111.125"));

  const std::pair<std::string, std::string> refusals[] = {
      {first, "open in this program"}, {link, "open in this program"}, {fifo, "FIFO"}};
  for (const auto& [target, said] : refusals) {
    SCOPED_TRACE(target);
    prompt_.clear();
    saveAsRefused(dialogs, target, 2);
    trigger(ui::ID_FILE_SAVE_AS);
    EXPECT_EQ(dialogs.pending(), 0u) << testing::PrintToString(dialogs.classes());
    ASSERT_EQ(prompt_.shown().size(), 1u) << "the refusal is said";
    EXPECT_NE(prompt_.shown()[0].text.find(said), std::string::npos) << prompt_.shown()[0].text;
    EXPECT_EQ(readAll(first), firstBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(document->GetPathName(), second);
    EXPECT_EQ(document->GetFileName(), second);
    EXPECT_EQ(readAll(second), secondBytes);
    EXPECT_TRUE(view->IsChanged());
  }
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// A changed point file closed by File > 关闭 or by the window's close box asks once whether
// to save and does as answered: 取消 keeps the window and the file, 否 closes without saving,
// 是 saves (a file not yet saved here through Save As, under the name the user gives) and
// closes.
TEST_F(MirelJourney, ClosingAChangedPointFileAsksOnceAndDoesAsAnswered) {
  using platform::prompt::Answer;
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  const std::string source = samplePoints("点.tesk");
  const std::string original = readAll(source);
  const std::string copy = folder() + "/点存.tesk";
  // 是 by the menu would ask the same Save As as by the close box.
  for (const testsupport::ClosingCase& row : testsupport::closingCases(false)) {
    SCOPED_TRACE(row.label());
    std::filesystem::remove(copy);
    ModalScripts dialogs;
    CMirelView* view = openThroughDialog(dialogs, source);
    ASSERT_NE(view, nullptr);
    typeIntoCell(*view, 2, 1, QStringLiteral("1111.125"));
    ASSERT_TRUE(view->IsChanged());
    if (row.saved) dialogs.add(fileDialog(copy, 2));

    const std::vector<std::string> asked = testsupport::questionsAsked({row.answer}, [&] {
      if (row.byMenu)
        trigger(ui::ID_FILE_CLOSE);
      else
        frame().MDIGetActive()->close();
      settle(100);
    });
    EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
    EXPECT_EQ(app_.DocTemplates().front()->Documents().size(), row.windowStays ? 1u : 0u);
    EXPECT_EQ(frame().MDIGetActive() != nullptr, row.windowStays);
    EXPECT_EQ(readAll(source), original);
    EXPECT_EQ(std::filesystem::exists(copy), row.saved);
    EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
    EXPECT_EQ(dialogs.pending(), 0u);
    if (row.saved) {
      CMirelView* reopened = openThroughDialog(dialogs, copy);
      ASSERT_NE(reopened, nullptr);
      EXPECT_DOUBLE_EQ(reopened->GetDocument()->GetPoints()[0].x, 1111.125);
    }
    // The next case starts without a window.
    if (activeView() != nullptr) {
      testsupport::questionsAsked({Answer::No}, [&] { trigger(ui::ID_FILE_CLOSE); });
      settle(100);
    }
    ASSERT_EQ(frame().MDIGetActive(), nullptr);
  }
}

// The program's commands and the handlers they reach: its view's editing, saving and
// printing, the program object's open, About and print setup, the frame's tool bar, the
// framework's new, close, exit, status bar and window arrangement. Help, the pane keys and
// Undo reach nothing and stay disabled.
const testsupport::CommandTable& mirelCommands() {
  static const testsupport::CommandTable table = [] {
    testsupport::CommandTable rows = {
        {ui::ID_FILE_NEW, "platform/ui/Application.cpp"},
        {ui::ID_FILE_OPEN, "MirelApp.cpp"},
        {ui::ID_FILE_CLOSE, "platform/ui/Document.cpp"},
        {ui::ID_FILE_PRINT_PREVIEW, "platform/ui/Printing.cpp"},
        {ui::ID_FILE_PRINT, "platform/ui/Printing.cpp"},
        {ui::ID_FILE_PRINT_SETUP, "MirelApp.cpp"},
        {ui::ID_APP_EXIT, "platform/ui/Application.cpp"},
        {ui::ID_APP_ABOUT, "MirelApp.cpp"},
        {ui::ID_VIEW_TOOLBAR, "MirelFrames.cpp"},
        {ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_CASCADE, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_TILE_HORZ, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_ARRANGE, "platform/ui/MainFrame.cpp"},
        {mirel::ID_HELP, nullptr},
        {mirel::ID_CONTEXT_HELP, nullptr},
        {mirel::ID_NEXT_PANE, nullptr},
        {mirel::ID_PREV_PANE, nullptr},
        {mirel::ID_EDIT_UNDO, nullptr},
    };
    for (int id : {int(ui::ID_FILE_SAVE), int(ui::ID_FILE_SAVE_AS), int(ui::ID_EDIT_CUT), int(ui::ID_EDIT_COPY),
                   int(ui::ID_EDIT_PASTE), int(mirel::ID_INSERT_ROW), int(mirel::ID_DELETE_ROWS),
                   int(mirel::ID_CHECK_DATA), int(mirel::ID_SETTINGS), int(mirel::ID_COLUMNS),
                   int(mirel::ID_COLUMNS_CONTEXT)})
      rows.push_back({id, "MirelView.cpp"});
    return rows;
  }();
  return table;
}

// Every entry of the menu bar, of the grid's pop-up menu and every key reaches the handler
// of the program's table, without a window and with a point file's window, with and without
// rows selected.
TEST_F(MirelJourney, EveryMenuEntryAndKeyReachesItsOwnHandler) {
  const std::string source = samplePoints("点.tesk");
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  QApplication::setActiveWindow(&frame());
  // Every entry shows the text of the menu the bar shows now.
  const testsupport::MenuTexts texts{[this] { return *ui::findMenu(frame().ShownMenu()); }, ui::ID_FILE_MRU_FILE1};
  const testsupport::WalkState none{"no window", {ui::ID_FILE_NEW, ui::ID_FILE_OPEN, ui::ID_APP_EXIT}};
  testsupport::walkMenuBar(frame(), mirelCommands(), none, texts);
  testsupport::walkShortcuts(frame(), mirelCommands(), none);
  ModalScripts dialogs;
  dialogs.add(fileDialog(source));
  trigger(ui::ID_FILE_OPEN);
  settle(100);
  ASSERT_NE(activeView(), nullptr);
  activeView()->setFocus();
  settle();
  const testsupport::WalkState window{
      "a point file's window",
      {ui::ID_FILE_CLOSE, ui::ID_FILE_SAVE_AS, ui::ID_FILE_PRINT, mirel::ID_CHECK_DATA}};
  testsupport::walkMenuBar(frame(), mirelCommands(), window, texts);
  testsupport::walkShortcuts(frame(), mirelCommands(), window);
  const auto openGridMenu = [this] {
    CMirelView& view = *activeView();
    const QPoint at = view.rect().center();
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &press);
  };
  testsupport::walkPopupMenu(openGridMenu, mirelCommands(),
                             {"the grid's pop-up menu, nothing selected", {mirel::ID_INSERT_ROW, mirel::ID_COLUMNS_CONTEXT}});
  CSpreadSheet& grid = activeView()->Grid();
  grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, grid.columnCount() - 1), true);
  settle();
  testsupport::walkPopupMenu(openGridMenu, mirelCommands(),
                             {"the grid's pop-up menu, rows selected", {mirel::ID_DELETE_ROWS, ui::ID_EDIT_COPY}});
  testsupport::expectNoMenuIdCollisions();
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
}

// File Print into a file, onto every kind of target a user meets (PrintTarget.h).
class PrintToFileTarget : public MirelJourney, public ::testing::WithParamInterface<testsupport::PrintTargetCase> {};

TEST_P(PrintToFileTarget, ThePointListPrintsOnlyIntoAFileItMayReplace) {
  const std::string source = samplePoints("点.tesk");
  ASSERT_TRUE(app_.InitInstance({}, kMirel));
  {
    ModalScripts dialogs;
    ASSERT_NE(openThroughDialog(dialogs, source), nullptr) << testing::PrintToString(dialogs.classes());
  }
  prompt_.clear();
  testsupport::PrintTargetRun print(GetParam(), folder() + "/点 打印.pdf");
  QApplication::setActiveWindow(&frame());
  print.runFramePrint(frame(), prompt_);
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

}  // namespace
