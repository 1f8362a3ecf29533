// The view mix-in's services: context help, the popup-menu pass and printing a view with
// or without a frame.

#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace ui = platform::ui;

class RecordingHelp : public INvxHelpPort {
 public:
  RecordingHelp() { NvxSetHelpPort(this); }
  ~RecordingHelp() { NvxSetHelpPort(nullptr); }
  void WinHelp(DWORD data, UINT command) override { requests.emplace_back(data, command); }
  std::vector<std::pair<DWORD, UINT>> requests;
};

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
  EXPECT_EQ(c.answer, ui::SendMessage(ui::windowHandle(&view), WM_COMMANDHELP, 0, c.context));
  EXPECT_EQ(c.requests, help.requests);
}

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
  ui::SendMessage(ui::windowHandle(&view), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.GetSafeHmenu()),
                  MAKELPARAM(0, GetParam().systemMenu));
  std::vector<UINT> grayed;
  for (UINT id : {100u, 101u, 102u, 0xF060u}) grayed.push_back(popup.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetParam().grayed, grayed);
}

INSTANTIATE_TEST_SUITE_P(Menus, ViewPopupMenuTest,
                         ::testing::Values(PopupCase{"Popup", FALSE, {MF_GRAYED, 0, MF_GRAYED, 0}},
                                           PopupCase{"SystemMenu", TRUE, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-page view that notes whether the main window was enabled while it printed.
class PageView : public CNvxView {
 public:
  void OnBeginPrinting(QPainter&, ui::PrintInfo&) override {
    ui::MainFrame* main = ui::Application::Instance()->GetMainWnd();
    mainEnabledWhilePrinting.push_back(main && main->isEnabled());
  }
  void OnPrint(QPainter& painter, ui::PrintInfo&) override { painter.drawText(100, 100, "P1 100.000 200.000"); }
  std::vector<bool> mainEnabledWhilePrinting;
};

class ViewPrintTest : public ::testing::Test {
 protected:
  QPrinter& pdfPrinter(const std::string& name) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(files.path() + "/" + name));
    return printer;
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir files;
  platform::prompt::ScriptedPrompt prompt;
  ui::Application app{"ViewPrintProbe"};
  QPrinter printer{QPrinter::HighResolution};
};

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
  app.SetMainWnd(nullptr);
}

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
  EXPECT_EQ(std::vector<bool>{false}, view.mainEnabledWhilePrinting);
}

TEST_F(ViewPrintTest, AFailedStartIsToldAndAnswersFalse) {
  PageView view;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(files.path() + "/no-such-folder/x.pdf"));
  prompt.queue(platform::prompt::Answer::Ok);
  EXPECT_FALSE(CNvxViewExtensions::OnFilePrint(&view, &printer));
  EXPECT_EQ(1u, prompt.shown().size());
}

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
    frame.setCentralWidget(view);
  }
  ui::Document document;
  if (c.documentTitle) {
    document.SetTitle(QString::fromUtf8(c.documentTitle));
    view->SetDocument(&document);
  }
  EXPECT_EQ(c.expected, CNvxViewExtensions::PrintDocumentName(view));
  view->SetDocument(nullptr);
  if (!c.frameTitle) delete view;
}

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

}  // namespace
