// The dialogs a program opens without a parent, in the HandTable: the main window at the
// screen's top-left corner under openbox, then the dialog: it belongs to the main window
// (the window manager keeps it above it), opens inside its frame, and asks for neither a
// minimise nor a maximise button. The about box of Kdr, Mirel and Fenlo,
// Dralo's 格式 › 属性, the browse dialog of Nvx220's file-name edit.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "format/editor/FormatPropertiesDlg.h"
#include "format/engine/FrtFormat.h"
#include "maker/uxk002/AboutDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using testsupport::WindowManager;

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

  // Runs a modal dialog and looks at it, as the window manager placed it, before it goes.
  struct Looked {
    bool shown = false;
    QRect frameRect;
    unsigned long owner = 0;
    WindowManager::Buttons buttons;
  };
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

std::vector<hand::Row> dialogRows() {
  return {
      {"AboutBox", "the about box of Kdr, Mirel and Fenlo (made without a parent)", "the frame at 0,0, then Help › About",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         CAboutDialog about(nullptr);
         desk.expectOwnedInside(desk.look([&] { about.DoModal(); }));
       }},
      {"DraloFormatProperties", "Dralo's 格式 › 属性 (made without a parent)", "the frame at 0,0, then 格式 › 属性",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         FrtFormat format;
         CFormatPropertiesDlg dialog(nullptr);
         dialog.SetContext(&format, "Model 7");
         desk.expectOwnedInside(desk.look([&] { dialog.DoModal(); }));
       }},
      {"FileNameEditBrowse", "the browse dialog of Nvx220's file-name edit (made without a parent)",
       "the frame at 0,0, then the edit's browse button",
       "it belongs to the main window, inside its frame, without minimise and maximise", [] {
         DialogDesk desk;
         CNvxDialogBrowseCV dialog;
         desk.expectOwnedInside(desk.look([&] { dialog.DoModal(NvxGetNvxResourceHandle()); }));
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Dialogs, dialogRows);
