// The view mix-in's services: context help, the popup-menu pass and printing a view with
// or without a frame.

#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/winapi/CurrentMessage.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ui = platform::ui;

// Takes the place of the help system for as long as it lives and writes down each request. The
// destructor sets the port to null and not to an earlier one, so two of these must not overlap.
class RecordingHelp : public INvxHelpPort {
 public:
  RecordingHelp() { NvxSetHelpPort(this); }
  ~RecordingHelp() { NvxSetHelpPort(nullptr); }
  void WinHelp(DWORD data, UINT command) override { requests.emplace_back(data, command); }
  std::vector<std::pair<DWORD, UINT>> requests;
};

// The requests are compared as a whole list, so an unwanted extra call fails a row just as a
// missing one does.
struct HelpCase {
  const char* name;
  UINT helpId;
  LPARAM context;
  LRESULT answer;
  std::vector<std::pair<DWORD, UINT>> requests;
};

class ViewHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ViewHelpTest, CommandHelpShowsTheContextOfTheView) {
  const HelpCase& c = GetParam();
  RecordingHelp help;
  CNvxView view;
  view.SetHelpID(c.helpId);
  // The context travels in the last message argument; 0 means that none is given and the view has
  // to use its own help ID.
  EXPECT_EQ(c.answer, ui::SendMessage(ui::windowHandle(&view), WM_COMMANDHELP, 0, c.context));
  EXPECT_EQ(c.requests, help.requests);
}

// The view's own ID 100 is 0x64, which with 0x20000 added gives the request 0x20064. A given
// context is passed on as it is and goes before the view's own ID. With no help ID the view
// answers FALSE and asks for nothing, even if a context came with the message.
INSTANTIATE_TEST_SUITE_P(
    Contexts, ViewHelpTest,
    ::testing::Values(HelpCase{"NoHelpId", 0, 0, FALSE, {}}, HelpCase{"NoHelpIdButAContext", 0, 0x30005, FALSE, {}},
                      HelpCase{"OwnHelpId", 100, 0, TRUE, {{0x20064, 1}}},
                      HelpCase{"GivenContext", 100, 0x30005, TRUE, {{0x30005, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 has an update function that disables it, 101 a handler, 102 nothing, 0xF060 is a
// system command.
class MenuView : public CNvxView {
 public:
  MenuView() {
    OnUpdateCommand(100, [](CCmdUI& ui) { ui.Enable(false); });
    OnCommand(101, [] {});
  }
};

// The expected states are in the order in which the items are appended, 0 meaning enabled.
struct PopupCase {
  const char* name;
  BOOL systemMenu;
  std::vector<UINT> grayed;  // MF_GRAYED of 100, 101, 102, 0xF060
};

class ViewPopupMenuTest : public ::testing::TestWithParam<PopupCase> {};

TEST_P(ViewPopupMenuTest, InitMenuPopupUpdatesTheItemsOfAWindowThatIsNoFrame) {
  MenuView view;
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  for (UINT id : {100u, 101u, 102u, 0xF060u}) popup.AppendMenu(MF_STRING, id, "item");
  // The high word of the last argument tells whether the popup is the system menu.
  ui::SendMessage(ui::windowHandle(&view), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.GetSafeHmenu()),
                  MAKELPARAM(0, GetParam().systemMenu));
  std::vector<UINT> grayed;
  // GetMenuState answers several flags at once, so the value is masked down to the grayed bit.
  for (UINT id : {100u, 101u, 102u, 0xF060u}) grayed.push_back(popup.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetParam().grayed, grayed);
}

// In a normal popup, 100 is grayed by its update function and 102 because nothing handles it,
// while the system command stays as it was. For a system menu the whole pass is left out, so even
// 100 and 102 stay enabled.
INSTANTIATE_TEST_SUITE_P(Menus, ViewPopupMenuTest,
                         ::testing::Values(PopupCase{"Popup", FALSE, {MF_GRAYED, 0, MF_GRAYED, 0}},
                                           PopupCase{"SystemMenu", TRUE, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-page view that notes whether the main window was enabled while it printed.
class PageView : public CNvxView {
 public:
  void OnBeginPrinting(QPainter&, ui::PrintInfo&) override {
    ui::MainFrame* main = ui::Application::Instance()->GetMainWnd();
    // No main window is noted as false as well, so false alone does not prove that a window was
    // disabled.
    mainEnabledWhilePrinting.push_back(main && main->isEnabled());
  }
  void OnPrint(QPainter& painter, ui::PrintInfo&) override { painter.drawText(100, 100, "P1 100.000 200.000"); }
  std::vector<bool> mainEnabledWhilePrinting;
};

class ViewPrintTest : public ::testing::Test {
 protected:
  // Points the fixture's printer at a PDF in the temporary folder and hands it out by reference.
  // It is one object, so a second call redirects the same printer.
  QPrinter& pdfPrinter(const std::string& name) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(files.path() + "/" + name));
    return printer;
  }

  // Members are destroyed in reverse order, so the printer goes before the folder its file is in,
  // and the application before the prompt and the registry.
  testsupport::ScopedRegistry registry;
  testsupport::TempDir files;
  platform::prompt::ScriptedPrompt prompt;
  ui::Application app{"ViewPrintProbe"};
  QPrinter printer{QPrinter::HighResolution};
};

// The view has neither a document nor a frame to take a name from, so the job name is empty, and
// that must not stop the print. The main window is disabled during the job and enabled again after
// it.
TEST_F(ViewPrintTest, AViewInADialogPrintsWithAnEmptyNameAndTheMainWindowComesBack) {
  ui::MainFrame main(0, false);
  app.SetMainWnd(&main);
  QDialog dialog;
  auto* view = new PageView;
  view->setParent(&dialog);
  EXPECT_EQ("", CNvxViewExtensions::PrintDocumentName(view));
  ASSERT_TRUE(CNvxViewExtensions::OnFilePrint(view, &pdfPrinter("dialog.pdf")));
  EXPECT_EQ("", printer.docName().toStdString());
  EXPECT_EQ(std::vector<bool>{false}, view->mainEnabledWhilePrinting);
  EXPECT_TRUE(main.isEnabled());
  EXPECT_GT(QFile(QString::fromStdString(files.path() + "/dialog.pdf")).size(), 0);
  // The application outlives the main window, which is on this test's stack, so the pointer is
  // taken back before the window goes.
  app.SetMainWnd(nullptr);
}

// Printing has to restore the state it found and not simply enable the window at the end.
TEST_F(ViewPrintTest, AMainWindowThatWasDisabledStaysDisabled) {
  ui::MainFrame main(0, false);
  app.SetMainWnd(&main);
  main.setEnabled(false);
  PageView view;
  ASSERT_TRUE(CNvxViewExtensions::OnFilePrint(&view, &pdfPrinter("disabled.pdf")));
  EXPECT_FALSE(main.isEnabled());
  app.SetMainWnd(nullptr);
}

TEST_F(ViewPrintTest, WithoutAMainWindowTheViewPrintsAll) {
  PageView view;
  ASSERT_TRUE(CNvxViewExtensions::OnFilePrint(&view, &pdfPrinter("alone.pdf")));
  // The one entry is false here because there is no main window at all; it also shows that
  // printing began exactly once.
  EXPECT_EQ(std::vector<bool>{false}, view.mainEnabledWhilePrinting);
}

// The folder of the output file does not exist, so the PDF cannot be opened and the job fails at
// its start. The answer queued beforehand is for the message the user gets, which must be shown
// exactly once.
TEST_F(ViewPrintTest, AFailedStartIsToldAndAnswersFalse) {
  PageView view;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(files.path() + "/no-such-folder/x.pdf"));
  prompt.queue(platform::prompt::Answer::Ok);
  EXPECT_FALSE(CNvxViewExtensions::OnFilePrint(&view, &printer));
  EXPECT_EQ(1u, prompt.shown().size());
}

// Null and empty differ here: a null title means that the document or the frame is not there at
// all.
struct NameCase {
  const char* name;
  const char* documentTitle;  // null: no document
  const char* frameTitle;     // null: no frame
  std::string expected;
};

class PrintNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PrintNameTest, TheDocumentTitleElseTheFrameCaptionAtMost31Bytes) {
  const NameCase& c = GetParam();
  QMainWindow frame;
  auto* view = new CNvxView;
  if (c.frameTitle) {
    frame.setWindowTitle(QString::fromUtf8(c.frameTitle));
    // The frame becomes the owner of the view here; without a frame the test has to delete the
    // view itself at the end.
    frame.setCentralWidget(view);
  }
  ui::Document document;
  if (c.documentTitle) {
    document.SetTitle(QString::fromUtf8(c.documentTitle));
    view->SetDocument(&document);
  }
  EXPECT_EQ(c.expected, CNvxViewExtensions::PrintDocumentName(view));
  // The document is destroyed before the frame that may own the view, so the view must let go of
  // it first.
  view->SetDocument(nullptr);
  if (!c.frameTitle) delete view;
}

// When both titles are there, the document's goes before the frame's. The limit counts bytes and
// not characters: 40 digits are cut to 31. In the last row the first Chinese character would need
// bytes 30 to 32, so it is dropped whole and 29 bytes remain, since half a character would be
// broken UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Names, PrintNameTest,
    ::testing::Values(NameCase{"Document", "Rilievo.tesk", "Vexa", "Rilievo.tesk"},
                      NameCase{"Frame", nullptr, "Vexa - Stazioni", "Vexa - Stazioni"},
                      NameCase{"Nothing", nullptr, nullptr, ""},
                      NameCase{"LongName", "0123456789012345678901234567890123456789", nullptr,
                               "0123456789012345678901234567890"},
                      // 29 ASCII bytes, then a 3-byte character that would end at byte 32.
                      NameCase{"CutOnACharacter", "01234567890123456789012345678测量", nullptr,
                               "01234567890123456789012345678"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the modal windows that come up while a print runs: the print-to-file prompt gets
// fileName (or is cancelled when it is empty); any other (the print dialog) is noted and
// cancelled.
class ModalAnswers {
 public:
  // A timer of 0 ms fires whenever the event loop has nothing else to do, also in the loop a modal
  // dialog runs. That is how the answers come while the test is still inside the print call. The
  // connection keeps a pointer to this object, so it must stay where it was made.
  explicit ModalAnswers(QString fileName) : m_fileName(std::move(fileName)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(0);
  }
  bool filePromptShown = false;
  bool otherDialogShown = false;

 private:
  // Runs on every tick. With no modal window up, both casts give null and nothing happens.
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<ui::FileDialog*>(modal)) {
      filePromptShown = true;
      if (m_fileName.isEmpty()) {
        files->reject();
      } else {
        const std::filesystem::path chosen = m_fileName.toStdString();
        // The dialog takes folder and file name separately, so the path is split before the prompt
        // is accepted.
        files->setFolder(chosen.parent_path());
        files->setFileName(chosen.filename());
        files->accept();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      otherDialogShown = true;
      dialog->reject();
    }
  }
  QString m_fileName;
  QTimer m_timer;
};

// Three pages; presses Cancel of the printing-status dialog on page cancelAt (0: never).
class StatusPagesView : public CNvxView {
 public:
  // Pages are counted from 1, so a cancelAt of 0 matches none of them.
  explicit StatusPagesView(int cancelAt = 0) : m_cancelAt(cancelAt) {}
  bool OnPreparePrinting(ui::PrintInfo& info) override {
    info.SetMaxPage(3);
    return true;
  }
  void OnBeginPrinting(QPainter&, ui::PrintInfo&) override { events += "begin;"; }
  void OnPrint(QPainter& painter, ui::PrintInfo& info) override {
    painter.drawText(100, 100, QStringLiteral("Stazione %1").arg(info.m_nCurPage));
    events += "page" + std::to_string(info.m_nCurPage) + ";";
    // The view is given no pointer to the status dialog and has to look for it among the top-level
    // windows.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* status = dynamic_cast<ui::PrintStatusDialog*>(window);
      if (!status) continue;
      statusPages.push_back(status->pageText().toStdString());
      // click runs the dialog's handler at once, in the middle of the page. The page is already in
      // events by then, so a cancelled page still appears there.
      if (info.m_nCurPage == m_cancelAt) status->cancelButton()->click();
    }
  }
  void OnEndPrinting(QPainter&, ui::PrintInfo&) override { events += "end;"; }
  std::string events;
  std::vector<std::string> statusPages;

 private:
  int m_cancelAt;
};

// Waits for the tool and returns what it printed. If the tool cannot be started the result is
// empty, which makes the callers' text checks fail.
std::string runPdfTool(const char* tool, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromUtf8(tool), arguments);
  process.waitForFinished();
  return process.readAllStandardOutput().toStdString();
}

std::string pdfText(const std::string& pdf) {
  // The dash makes pdftotext write to standard output, where runPdfTool reads it, and not to a
  // file.
  return runPdfTool("/usr/bin/pdftotext", {QString::fromStdString(pdf), QStringLiteral("-")});
}

class ViewPrintJobTest : public ViewPrintTest {
 protected:
  ~ViewPrintJobTest() override {
    // The application's printer is the process's: leave it as found.
    ui::applicationPrinter().setOutputFileName(QString());
  }
};

// Cancel is pressed on page 2 of 3. Page 3 is then left out, but OnEndPrinting still runs, so a
// view can free there what it set up at the beginning. The print answers false without a message,
// leaves no PDF behind and enables the main window again.
TEST_F(ViewPrintJobTest, TheStatusDialogShowsEachPageAndItsCancelAbortsTheJob) {
  ui::MainFrame main(0, false);
  app.SetMainWnd(&main);
  StatusPagesView view(2);
  const std::string pdf = files.path() + "/cancelled.pdf";
  EXPECT_FALSE(CNvxViewExtensions::OnFilePrint(&view, &pdfPrinter("cancelled.pdf")));
  EXPECT_EQ("begin;page1;page2;end;", view.events);
  EXPECT_EQ((std::vector<std::string>{"Page 1", "Page 2"}), view.statusPages);
  EXPECT_TRUE(prompt.shown().empty());  // a cancel is no failure
  EXPECT_TRUE(main.isEnabled());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  // The status dialog must be destroyed and not just hidden, as hidden windows are in this list
  // too.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_EQ(nullptr, dynamic_cast<ui::PrintStatusDialog*>(window));
  app.SetMainWnd(nullptr);
}

TEST_F(ViewPrintJobTest, AJobNotCancelledPrintsEveryPage) {
  StatusPagesView view;
  ASSERT_TRUE(CNvxViewExtensions::OnFilePrint(&view, &pdfPrinter("whole.pdf")));
  EXPECT_EQ("begin;page1;page2;page3;end;", view.events);
  EXPECT_EQ((std::vector<std::string>{"Page 1", "Page 2", "Page 3"}), view.statusPages);
  const std::string info = runPdfTool("/usr/bin/pdfinfo", {QString::fromStdString(files.path() + "/whole.pdf")});
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(std::string::npos, pages) << info;
  // The number follows the 6 characters of "Pages:"; atoi skips the blanks in front of it and
  // stops after the digits.
  EXPECT_EQ(3, std::atoi(info.c_str() + pages + 6)) << info;
  const std::string text = pdfText(files.path() + "/whole.pdf");
  for (const char* line : {"Stazione 1", "Stazione 2", "Stazione 3"})
    EXPECT_NE(std::string::npos, text.find(line)) << text;
}

struct DirectCase {
  const char* name;
  WPARAM command;            // the current WM_COMMAND
  const char* printerFile;   // the application printer's PDF file; "" a PDF printer without one
  const char* promptAnswer;  // the print-to-file prompt's answer; "" cancels it
  BOOL printed;
  bool printDialog;
  bool filePrompt;
  const char* writtenFile;  // "" none
};

// Lets GoogleTest print a row by its name instead of its raw bytes. It is found through the type
// of its argument, so it has to stay in the same namespace as DirectCase.
void PrintTo(const DirectCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from ViewPrintJobTest.
class ViewPrintDirectTest : public ViewPrintJobTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(ViewPrintDirectTest, PrintDirectSkipsThePrintDialogAndAFileIsAskedForWhenUnnamed) {
  const DirectCase& c = GetParam();
  // This local name hides the fixture's printer: the print call below is given none and uses the
  // application's printer.
  QPrinter& printer = ui::applicationPrinter();
  // The name is cleared before the format is set, because an empty file name puts a QPrinter back
  // to its native format.
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::PdfFormat);
  if (*c.printerFile) printer.setOutputFileName(QString::fromStdString(files.path() + "/" + c.printerFile));
  // Has to exist before the print starts, as the call does not return until its modal windows are
  // answered.
  ModalAnswers answers(*c.promptAnswer ? QString::fromStdString(files.path() + "/" + c.promptAnswer) : QString());
  StatusPagesView view;
  // OnFilePrint takes no command as an argument; the message set here as the current one tells
  // direct printing from the normal print command.
  ui::CurrentMessageScope command(nullptr, WM_COMMAND, c.command, 0);
  EXPECT_EQ(c.printed, CNvxViewExtensions::OnFilePrint(&view));
  EXPECT_EQ(c.printDialog, answers.otherDialogShown);
  EXPECT_EQ(c.filePrompt, answers.filePromptShown);
  // A cancelled dialog or prompt ends the job before OnBeginPrinting, so the view has logged
  // nothing.
  EXPECT_EQ(c.printed ? "begin;page1;page2;page3;end;" : "", view.events);
  // Lists the whole folder, so a file under a wrong name or one left over from a cancelled job is
  // noticed too.
  const QStringList written = QDir(QString::fromStdString(files.path())).entryList(QDir::Files);
  EXPECT_EQ(*c.writtenFile ? QStringList{QString::fromUtf8(c.writtenFile)} : QStringList{}, written);
  if (*c.writtenFile) {
    // Finding the text of the last page shows that the job was written to its end.
    EXPECT_NE(std::string::npos, pdfText(files.path() + "/" + c.writtenFile).find("Stazione 3"));
  }
}

// Direct printing never brings up the print dialog; the file prompt comes only when the PDF
// printer has no file name. In the last row the printer has a name, dialog.pdf, yet no such file
// may appear, since the print dialog was cancelled.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewPrintDirectTest,
    ::testing::Values(
        DirectCase{"DirectToTheNamedFile", ui::ID_FILE_PRINT_DIRECT, "direct.pdf", "", TRUE, false, false,
                   "direct.pdf"},
        DirectCase{"DirectAsksForTheFile", ui::ID_FILE_PRINT_DIRECT, "", "asked.pdf", TRUE, false, true, "asked.pdf"},
        DirectCase{"DirectFilePromptCancelled", ui::ID_FILE_PRINT_DIRECT, "", "", FALSE, false, true, ""},
        // The print command shows the print dialog; cancelling it prints nothing.
        DirectCase{"PrintShowsTheDialog", ui::ID_FILE_PRINT, "dialog.pdf", "", FALSE, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
