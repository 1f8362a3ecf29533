// The dialogs a program opens without a parent, in the HandTable: the main window at the
// screen's top-left corner under openbox, then the dialog: it belongs to the main window
// (the window manager keeps it above it), opens inside its frame, and asks for neither a
// minimise nor a maximise button. The about box of Kdr, Mirel and Fenlo,
// Dralo's 格式 › 属性, the browse dialog of Nvx220's file-name edit.
//
// And the first dialog of a program's start-up, opened as soon as its main window is shown,
// before the window manager has placed that window where it found room: on every way a
// dialog is shown (a dialog with or without a parent, a property sheet over a view, Nvx220's
// dialogs, a message box of the prompt port) it opens centred on the frame where the window
// manager put it.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "format/editor/FormatPropertiesDlg.h"
#include "format/engine/FrtFormat.h"
#include "maker/uxk002/AboutDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using testsupport::WindowManager;

// A modal dialog as the window manager placed it, looked at before it goes.
struct Looked {
  bool shown = false;
  QRect frameRect;
  unsigned long owner = 0;
  WindowManager::Buttons buttons;
};

// Runs a modal dialog and looks at it once it is mapped and its frame has settled.
Looked look(const std::function<void()>& run) {
  Looked looked;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || looked.shown || !WindowManager::mapped(dialog)) return;
    // The frame settles once the window manager has placed and decorated it.
    QTest::qWait(300);
    looked.shown = true;
    looked.frameRect = dialog->frameGeometry();
    looked.owner = WindowManager::transientFor(dialog);
    looked.buttons = WindowManager::askedButtons(dialog);
    dialog->reject();
  });
  poll.start(50);
  run();
  return looked;
}

// A program's main window at 0,0, shown, active, as its main window.
class DialogDesk {
 public:
  DialogDesk() {
    frame_ = new platform::ui::MainFrame(128, false);
    frame_->setWindowTitle(QStringLiteral("Main window"));
    frame_->resize(760, 560);
    app_.SetMainWnd(frame_);
    hand::activate(frame_);
    frame_->move(0, 0);
    QTest::qWaitFor([&] { return frame_->frameGeometry().topLeft() == QPoint(0, 0); }, 5000);
  }
  QWidget& frame() { return *frame_; }

  void expectOwnedInside(const Looked& looked) {
    ASSERT_TRUE(looked.shown);
    EXPECT_EQ(looked.owner, static_cast<unsigned long>(frame_->winId())) << "the main window owns it";
    EXPECT_TRUE(frame_->frameGeometry().contains(looked.frameRect))
        << "the dialog at " << looked.frameRect.x() << "," << looked.frameRect.y() << " " << looked.frameRect.width()
        << "x" << looked.frameRect.height() << " inside the frame " << frame_->frameGeometry().width() << "x"
        << frame_->frameGeometry().height();
    EXPECT_FALSE(looked.buttons.minimise) << "it asks for a minimise button";
    EXPECT_FALSE(looked.buttons.maximise) << "it asks for a maximise button";
  }

 private:
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  platform::ui::Application app_{"Probe"};
  platform::ui::MainFrame* frame_ = nullptr;
};

// A program starting: another program's window holds the screen's top-left corner, the main
// window is shown without a place of its own (the window manager finds it room), and the
// program's first dialog comes at once, before the window manager has placed the frame.
class StartUpDesk {
 public:
  StartUpDesk() {
    // Another program's window: in front, never this program's active window.
    other_.setWindowTitle(QStringLiteral("Another program"));
    other_.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    other_.resize(560, 440);
    other_.show();
    WindowManager::waitMapped(&other_);
    other_.move(0, 0);
    QTest::qWaitFor([&] { return other_.frameGeometry().topLeft() == QPoint(0, 0); }, 5000);
    frame_ = new platform::ui::MainFrame(128, false);
    frame_->setWindowTitle(QStringLiteral("Main window"));
    frame_->resize(640, 480);
    app_.SetMainWnd(frame_);
  }
  ~StartUpDesk() { delete frame_; }
  platform::ui::MainFrame& frame() { return *frame_; }
  // A view of the main window, the parent a pane gives its dialogs.
  QWidget& view() {
    if (view_ == nullptr) {
      view_ = new QWidget(frame_);
      frame_->setCentralWidget(view_);
    }
    return *view_;
  }

  // Shows the main window and runs the first dialog at once.
  Looked startWith(const std::function<void()>& run) {
    frame_->show();
    return look(run);
  }
  void expectCentredOnTheFrame(const Looked& looked) {
    ASSERT_TRUE(looked.shown);
    const QRect frame = frame_->frameGeometry();
    ASSERT_FALSE(frame.intersects(other_.frameGeometry()))
        << "the window manager found the main window room beside the other program's: the main window at "
        << frame.x() << "," << frame.y();
    const QPoint off = looked.frameRect.center() - frame.center();
    EXPECT_LE(off.manhattanLength(), 40)
        << "the dialog at " << looked.frameRect.x() << "," << looked.frameRect.y() << " " << looked.frameRect.width()
        << "x" << looked.frameRect.height() << ", the main window at " << frame.x() << "," << frame.y() << " "
        << frame.width() << "x" << frame.height();
    EXPECT_EQ(looked.owner, static_cast<unsigned long>(frame_->winId())) << "the main window owns it";
  }

 private:
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  platform::ui::Application app_{"Probe"};
  QWidget other_;
  platform::ui::MainFrame* frame_ = nullptr;
  QWidget* view_ = nullptr;
};

// A sheet of one page with a name field, as a pane opens its item's properties.
class NamePage : public platform::ui::PropertyPage {
 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    layout->addWidget(new QLineEdit(TemplateArea()));
  }
};

std::vector<hand::Row> dialogRows() {
  return {
      {"AboutBox", "the about box of Kdr, Mirel and Fenlo (made without a parent)", "the frame at 0,0, then Help › About",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         CAboutDialog about(nullptr);
         desk.expectOwnedInside(look([&] { about.DoModal(); }));
       }},
      {"DraloFormatProperties", "Dralo's 格式 › 属性 (made without a parent)", "the frame at 0,0, then 格式 › 属性",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         FrtFormat format;
         CFormatPropertiesDlg dialog(nullptr);
         dialog.SetContext(&format, "Model 7");
         desk.expectOwnedInside(look([&] { dialog.DoModal(); }));
       }},
      {"FileNameEditBrowse", "the browse dialog of Nvx220's file-name edit (made without a parent)",
       "the frame at 0,0, then the edit's browse button",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         CNvxDialogBrowseCV dialog;
         desk.expectOwnedInside(look([&] { dialog.DoModal(NvxGetNvxResourceHandle()); }));
       }},
      {"DialogWithoutAParentAtStartUp", "a dialog made without a parent (the about box) as a program starts",
       "the main window shown where the window manager finds room, the dialog at once",
       "it opens centred on the main window where the window manager put it", [] {
         StartUpDesk desk;
         CAboutDialog about(nullptr);
         desk.expectCentredOnTheFrame(desk.startWith([&] { about.DoModal(); }));
       }},
      {"DialogOverTheMainWindowAtStartUp", "a dialog made over the main window (Dralo's 格式 › 属性) as a program starts",
       "the main window shown where the window manager finds room, the dialog at once",
       "it opens centred on the main window where the window manager put it", [] {
         StartUpDesk desk;
         FrtFormat format;
         CFormatPropertiesDlg dialog(&desk.frame());
         dialog.SetContext(&format, "Model 7");
         desk.expectCentredOnTheFrame(desk.startWith([&] { dialog.DoModal(); }));
       }},
      {"PropertySheetOverAViewAtStartUp", "a property sheet made over a pane (Kdr's \"New code block\") as it starts",
       "the main window shown where the window manager finds room, the sheet at once",
       "it opens centred on the main window where the window manager put it", [] {
         StartUpDesk desk;
         platform::ui::PropertySheet sheet(QStringLiteral("New code block"), &desk.view());
         NamePage page;
         sheet.AddPage(&page);
         desk.expectCentredOnTheFrame(desk.startWith([&] { sheet.DoModal(); }));
       }},
      {"Nvx220DialogAtStartUp", "a dialog of Nvx220 (the browse dialog) as a program starts",
       "the main window shown where the window manager finds room, the dialog at once",
       "it opens centred on the main window where the window manager put it", [] {
         StartUpDesk desk;
         CNvxDialogBrowseCV dialog;
         desk.expectCentredOnTheFrame(desk.startWith([&] { dialog.DoModal(NvxGetNvxResourceHandle()); }));
       }},
      {"MessageBoxAtStartUp", "a message box of the prompt port (Dralo's refusal at start-up) as a program starts",
       "the main window shown where the window manager finds room, the box at once",
       "it opens centred on the main window where the window manager put it", [] {
         StartUpDesk desk;
         platform::ui::QtPromptPort port;
         desk.expectCentredOnTheFrame(desk.startWith([] {
           platform::prompt::show("The file cannot be read.", "", platform::prompt::Icon::Error);
         }));
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Dialogs, dialogRows);
