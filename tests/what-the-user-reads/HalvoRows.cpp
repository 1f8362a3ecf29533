// Halvo: an intersection-point table of the alignment editor named in the boxes of its 打开
// (a file too large to be one, a file with lines that are no intersection points) and of its
// 保存 onto a full disk.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoApp.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "platform/ui/ControlMap.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>

#include <unistd.h>

namespace userreads {
namespace {

// The entry of a menu of the bar, by the texts the user reads.
QAction* menuEntry(halvo::CMainFrame& frame, const QString& menu, const QString& entry) {
  for (QAction* top : frame.menuBar()->actions()) {
    if (!top->menu() || top->text() != menu) continue;
    emit top->menu()->aboutToShow();
    for (QAction* action : top->menu()->actions())
      if (action->text() == entry) return action;
  }
  return nullptr;
}

// The alignment editor of a started Halvo, as its menu 预处理 › 平面定线 shows it.
class AlignmentEditor {
 public:
  AlignmentEditor() : runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()} {
    if (!app_.InitInstance({})) return;
    QAction* editor = menuEntry(*app_.MainFrame(), QString::fromUtf8("预处理(&P)"), QString::fromUtf8("平面定线"));
    if (editor == nullptr) return;
    editor->trigger();
    view_ = app_.MainFrame()->alignmentEditor();
  }
  explicit operator bool() const { return view_ != nullptr; }

  // The intersection point typed into its fields and added with 添加.
  void addPoint(const char* chainage, const char* x, const char* y) {
    const std::pair<int, const char*> fields[] = {{halvo::IDC_IP_CHAINAGE, chainage}, {halvo::IDC_IP_X, x},
                                                   {halvo::IDC_IP_Y, y},
                                                   {halvo::IDC_IP_DEFLECTION, "0"},
                                                   {halvo::IDC_IP_RADIUS, "0"},
                                                   {halvo::IDC_IP_L1, "0"},
                                                   {halvo::IDC_IP_L2, "0"}};
    for (const auto& [id, text] : fields) platform::ui::ControlMap::setTextOf(view_->GetDlgItem(id), QString::fromUtf8(text));
    QTest::mouseClick(view_->GetDlgItem(halvo::IDC_IP_ADD), Qt::LeftButton);
  }

  // The button pressed and drivePath typed into the file dialog it opens.
  std::string pressWithFile(int button, const std::string& drivePath) {
    testsupport::ModalScripts dialogs;
    dialogs.add(testsupport::fileDialogStep(QString::fromStdString(drivePath), nullptr, true));
    QTest::mouseClick(view_->GetDlgItem(button), Qt::LeftButton);
    return dialogs.shown() == 1 ? std::string() : "the file dialog did not open";
  }

 private:
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_;
  halvo::CHalvoApp app_;
  halvo::CFixPtView* view_ = nullptr;
};

std::string openTooLarge(const std::string& file, const std::string& drivePath) {
  std::ofstream(file, std::ios::binary) << "0,4000,5000,0,0,0,0\r\n";
  if (::truncate(file.c_str(), static_cast<off_t>(halvo::kTableFileLimit) + 1) != 0) return "no file";
  AlignmentEditor editor;
  if (!editor) return "no 平面定线";
  return editor.pressWithFile(halvo::IDC_IP_OPEN, drivePath);
}

std::string openWithBadLines(const std::string& file, const std::string& drivePath) {
  std::ofstream(file, std::ios::binary) << "0,4000,5000,0,0,0,0\r\n1,2,3\r\n";
  AlignmentEditor editor;
  if (!editor) return "no 平面定线";
  return editor.pressWithFile(halvo::IDC_IP_OPEN, drivePath);
}

std::string saveOntoAFullDisk(const std::string&, const std::string& drivePath) {
  AlignmentEditor editor;
  if (!editor) return "no 平面定线";
  editor.addPoint("0", "4000", "5000");
  editor.addPoint("1000", "5000", "5000");
  testsupport::FileSizeLimit fullDisk(16);
  if (!fullDisk.ok()) return "no full disk";
  return editor.pressWithFile(halvo::IDC_IP_SAVE, drivePath);
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Halvo",
              .place = "the box of an intersection-point table too large to open",
              .fileName = "大.ipt",
              .reason = "大于此类文件最多可有的",
              .run = openTooLarge},
          Row{.program = "Halvo",
              .place = "the box of an intersection-point table with a line that is no point",
              .fileName = "交点.ipt",
              .reason = "行不是有效的交点数据",
              .run = openWithBadLines},
          Row{.program = "Halvo",
              .place = "the box of an intersection-point table saved onto a full disk",
              .fileName = "满盘.ipt",
              .reason = "文件过大",
              .run = saveOntoAFullDisk}};
}

}  // namespace userreads
