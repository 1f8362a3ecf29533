// Halvo's rows of the HandTable: the window with its alignment editor and its terminal,
// questions answered with Enter on the real box under openbox; the outcome read from the
// window (the rows and records still there).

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

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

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

std::vector<hand::Row> halvoRows() {
  return {
      {"AlignmentEditorLeftWithUnsavedRows", "Halvo's alignment editor, one intersection point typed and not saved",
       "预处理 › 串口通讯 (the switch), then Enter on \"表格数据已修改但尚未保存，是否放弃修改？\"",
       "the question Halvo asks of its own keeps the editor and its row on Enter", [] {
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
      {"AlignmentEditorLeftWithUnsavedRowsCloseBox", "Halvo's alignment editor, one intersection point typed and not saved",
       "the switch, then the question's close box", "the editor and its row stay", [] {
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
       "COM2 typed and Return pressed through the display", "the dialog ends as 确定 ends it, with the port of the box", [] {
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
