// Halvo's rows of the HandTable for its alignment editor's width: the frame shown under openbox,
// points typed into the fields and added, a file of a very long number opened; the outcome read
// from the window.

#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/tests/HalvoTestHost.h"

#include "platform/ui/ControlMap.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"

#include <QTableView>

namespace {

using namespace halvo;

class HalvoEditorDesk : public halvo::testing::HalvoWindowTest {
 public:
  HalvoEditorDesk() {
    frame_->resize(850, 650);
    hand::activate(frame_.get());
    frame_->ShowAlignmentEditor();
    view_ = frame_->alignmentEditor();
    // The window manager gives the frame its size once it has mapped it.
    QTest::qWaitFor([&] { return view_->width() >= 800; }, 10000);
    QApplication::processEvents();
  }
  void TestBody() override {}
  // The fields typed into and 添加 clicked, as the hand does it.
  void addPoint(const std::vector<const char*>& values) {
    const int ids[] = {IDC_IP_CHAINAGE, IDC_IP_X, IDC_IP_Y, IDC_IP_DEFLECTION, IDC_IP_RADIUS, IDC_IP_L1, IDC_IP_L2};
    for (std::size_t i = 0; i < values.size(); ++i) {
      QWidget* field = view_->GetDlgItem(ids[i]);
      field->setFocus();
      hand::key(Qt::Key_A, Qt::ControlModifier);
      hand::type(QString::fromUtf8(values[i]));
    }
    QTest::mouseClick(view_->GetDlgItem(IDC_IP_ADD), Qt::LeftButton);
  }
  int computeX() { return view_->GetDlgItem(IDC_COMPUTE)->mapTo(view_, QPoint(0, 0)).x(); }
  std::string dir(const std::string& name, const std::string& bytes) { return dir_.write(name, bytes); }

  CFixPtView* view_ = nullptr;
};

// Three points added and "=>" clicked: the button stays under the hand all along.
void theComputeButtonStaysUnderTheHand() {
  HalvoEditorDesk desk;
  const int x = desk.computeX();
  desk.addPoint({"10000.000", "3456789.123", "38512345.678", "0", "0", "0", "0"});
  desk.addPoint({"11000.000", "3457789.123", "38512345.678", "35.2418", "-500.000", "60.000", "60.000"});
  desk.addPoint({"12000.000", "3458789.123", "38513345.678", "0", "0", "0", "0"});
  EXPECT_EQ(desk.computeX(), x) << "after the points were added";
  QTest::mouseClick(desk.view_->GetDlgItem(IDC_COMPUTE), Qt::LeftButton);
  ASSERT_GT(static_cast<QTableView*>(desk.view_->GetDlgItem(IDC_MP_LIST))->model()->rowCount(), 1);
  QApplication::processEvents();
  EXPECT_EQ(desk.computeX(), x) << "after the main points were computed";
}

// An intersection-point file holding a number of 300 digits, opened through 打开: the main
// points' fields and buttons keep the width they need.
void aLongNumberLeavesTheMainPointFieldsTheirWidth() {
  HalvoEditorDesk desk;
  const std::string file = desk.dir("长.ipt", "0,1" + std::string(300, '0') + ",5000,0,0,0,0\r\n");
  ASSERT_TRUE(halvo::testing::answerFileDialog(
      file, [&] { QTest::mouseClick(desk.view_->GetDlgItem(IDC_IP_OPEN), Qt::LeftButton); }));
  QApplication::processEvents();
  for (int id : {IDC_MP_CHAINAGE, IDC_MP_X, IDC_MP_Y, IDC_MP_TYPE, IDC_MP_RADIUS, IDC_MP_FILE, IDC_MP_OPEN, IDC_MP_SAVE,
                 IDC_MP_ADD, IDC_MP_DELETE}) {
    QWidget* field = desk.view_->GetDlgItem(id);
    EXPECT_GE(field->width(), field->minimumSizeHint().width()) << id;
  }
}

std::vector<hand::Row> halvoEditorRows() {
  return {
      {"TheComputeButtonStaysUnderTheHand", "Halvo's alignment editor", "three points typed and added, then =>",
       "=> where it was all along", theComputeButtonStaysUnderTheHand},
      {"ALongNumberLeavesTheMainPointFieldsTheirWidth", "Halvo's alignment editor",
       "打开 with a file of a 300-digit number", "the main points' fields and buttons keep their width",
       aLongNumberLeavesTheMainPointFieldsTheirWidth},
  };
}

}  // namespace

HAND_TABLE_ROWS(HalvoEditor, halvoEditorRows);
