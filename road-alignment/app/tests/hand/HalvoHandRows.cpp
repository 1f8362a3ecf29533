// Halvo's rows of the HandTable: the window with its alignment editor and its terminal,
// questions answered with Enter on the real box under openbox; the outcome read from the
// window (the rows and records still there).

#include "road-alignment/app/AboutDlg.h"
#include "road-alignment/app/CommSettingsDlg.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoView.h"
#include "road-alignment/app/tests/HalvoTestHost.h"

#include "platform/ui/ControlMap.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace halvo;

// Halvo's frame shown, its alignment editor holding one typed intersection point not saved.
class HalvoDesk : public halvo::testing::HalvoWindowTest {
 public:
  HalvoDesk() {
    frame_->resize(900, 640);
    hand::activate(frame_.get());
    frame_->ShowAlignmentEditor();
    CFixPtView* editor = frame_->alignmentEditor();
    const std::pair<int, const char*> fields[] = {{IDC_IP_CHAINAGE, "0"}, {IDC_IP_X, "4000"}, {IDC_IP_Y, "5000"},
                                                  {IDC_IP_DEFLECTION, "0"}, {IDC_IP_RADIUS, "0"}, {IDC_IP_L1, "0"},
                                                  {IDC_IP_L2, "0"}};
    for (const auto& [id, text] : fields) platform::ui::ControlMap::setTextOf(editor->GetDlgItem(id), text);
    halvo::testing::click(editor->GetDlgItem(IDC_IP_ADD));
  }
  void TestBody() override {}
  CMainFrame& frame() { return *frame_; }
};

// What the window manager made of a dialog shown modal over Halvo's window, once it has had
// its moment to frame it: whether the user may resize or maximise it (a resizable frame carries
// a grip strip under the buttons), its size as it showed and as it stands, and the controls
// not whole inside it.
struct FramedDialog {
  bool shown = false;
  bool resizable = true;
  bool maximisable = true;
  QSize showing;
  QSize standing;
  std::vector<std::string> cutControls;
};

FramedDialog frameOf(platform::ui::Dialog& dialog) {
  FramedDialog looked;
  QElapsedTimer sinceMapped;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &dialog || !testsupport::WindowManager::mapped(&dialog)) return;
    if (!looked.shown) {
      looked.shown = true;
      looked.showing = dialog.size();
      sinceMapped.start();
    }
    const std::vector<std::string> actions = testsupport::WindowManager::allowedActions(&dialog);
    looked.resizable = std::find(actions.begin(), actions.end(), "resize") != actions.end();
    looked.maximisable = std::find(actions.begin(), actions.end(), "maximize") != actions.end();
    if ((looked.resizable || looked.maximisable) && sinceMapped.elapsed() < 2000) return;
    poll.stop();
    looked.standing = dialog.size();
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
      if (!control->isVisible() || control->isWindow()) continue;
      const QRect inDialog(control->mapTo(&dialog, QPoint(0, 0)), control->size());
      if (!dialog.rect().contains(inDialog)) looked.cutControls.push_back(control->metaObject()->className());
    }
    dialog.reject();
  });
  poll.start(50);
  // A dialog that never shows ends the row instead of holding it.
  QTimer::singleShot(20000, &dialog, [&dialog] { dialog.reject(); });
  dialog.DoModal();
  return looked;
}

// A dialog of Halvo's opens in a fixed frame at the size its template gives it: no grip strip,
// no maximise, every control whole inside.
hand::Row fixedFrameRow(const char* name, const char* place,
                        std::function<std::unique_ptr<platform::ui::Dialog>(CMainFrame&)> make) {
  return {name, place, "none: the dialog as it opens",
          "a fixed frame at the dialog's own size round the whole of its controls, no grip strip under the buttons",
          [make = std::move(make)] {
            HalvoDesk desk;
            const std::unique_ptr<platform::ui::Dialog> dialog = make(desk.frame());
            const FramedDialog looked = frameOf(*dialog);
            ASSERT_TRUE(looked.shown) << "the dialog never showed";
            EXPECT_FALSE(looked.resizable) << "the window manager gives it a resizable frame with a grip strip";
            EXPECT_FALSE(looked.maximisable) << "the window manager offers to maximise it";
            EXPECT_EQ(looked.standing, looked.showing) << "the frame did not keep the dialog's size";
            EXPECT_TRUE(looked.standing.width() >= dialog->minimumSizeHint().width() &&
                        looked.standing.height() >= dialog->minimumSizeHint().height())
                << "squeezed to " << looked.standing.width() << " x " << looked.standing.height();
            for (const std::string& cut : looked.cutControls) ADD_FAILURE() << "cut by the frame: " << cut;
          }};
}

std::vector<hand::Row> halvoRows() {
  return {
      fixedFrameRow("AboutBoxFrame", "Halvo's 关于 Halvo",
                    [](CMainFrame& frame) { return std::make_unique<CAboutDlg>(&frame); }),
      fixedFrameRow("PortSettingsFrame", "Halvo's 设置通讯参数",
                    [](CMainFrame& frame) { return std::make_unique<CCommSettingsDlg>(&frame); }),
      {"AlignmentEditorLeftWithUnsavedRows", "Halvo's alignment editor, one intersection point typed and not saved",
       "预处理 › 串口通讯 (the switch), then Enter on \"表格数据已修改但尚未保存，是否放弃修改？\"",
       "the question Halvo asks of its own keeps the editor and its row on Enter",
       [] {
         HalvoDesk desk;
         platform::ui::QtPromptPort port;
         QPointer<CFixPtView> editor = desk.frame().alignmentEditor();
         ASSERT_TRUE(editor->HasUnsavedChanges());
         hand::NextBox box([](QMessageBox& shown) { hand::pressOn(shown, Qt::Key_Return); });
         desk.frame().ShowTerminal();
         EXPECT_TRUE(box.shown());
         ASSERT_TRUE(editor) << "the editor stays";
         EXPECT_EQ(editor.data(), desk.frame().alignmentEditor());
         EXPECT_EQ(1u, editor->rows(TableKind::IntersectionPoints).size());
       }},
      {"AlignmentEditorLeftWithUnsavedRowsCloseBox",
       "Halvo's alignment editor, one intersection point typed and not saved",
       "the switch, then the question's close box", "the editor and its row stay",
       [] {
         HalvoDesk desk;
         platform::ui::QtPromptPort port;
         QPointer<CFixPtView> editor = desk.frame().alignmentEditor();
         hand::NextBox box([](QMessageBox& shown) { hand::closeBox(shown); });
         desk.frame().ShowTerminal();
         EXPECT_TRUE(box.shown());
         ASSERT_TRUE(editor) << "the editor stays";
         EXPECT_EQ(editor.data(), desk.frame().alignmentEditor());
         EXPECT_EQ(1u, editor->rows(TableKind::IntersectionPoints).size());
       }},
      {"PortSettingsReturnInThePortBox", "Halvo's 设置通讯参数, the focus in the port box (端口号)",
       "COM2 typed and Return pressed through the display", "the dialog ends as 确定 ends it, with the port of the box",
       [] {
         HalvoDesk desk;
         CCommSettingsDlg settings(&desk.frame());
         bool focused = false;
         bool pressed = false;
         QTimer hand;
         QObject::connect(&hand, &QTimer::timeout, [&] {
           if (QApplication::activeModalWidget() != &settings || !settings.isActiveWindow()) return;
           hand.stop();
           auto* port = static_cast<QComboBox*>(settings.GetDlgItem(IDC_PORT));
           port->setFocus(Qt::TabFocusReason);
           focused = QTest::qWaitFor([&] { return port->lineEdit() != nullptr && port->lineEdit()->hasFocus(); }, 5000);
           port->lineEdit()->selectAll();
           pressed = testsupport::typeOnDisplay(QStringLiteral("COM2")) && testsupport::pressOnDisplay(Qt::Key_Return);
           // A Return the dialog did not take leaves it open: Escape ends the row.
           QTimer::singleShot(5000, &settings, [&settings] { settings.reject(); });
         });
         hand.start(50);
         const int answer = settings.DoModal();
         EXPECT_TRUE(focused) << "the port box never had the focus";
         EXPECT_TRUE(pressed) << "the display did not take the key";
         EXPECT_EQ(platform::ui::IDOK, answer);
         EXPECT_EQ("COM2", settings.settings().portName);
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Halvo, halvoRows);
