// Halvo's alignment editor on the zoo's drive T:: an intersection-point table picked with 打开
// (the row chosen in the file dialog, Return) is the file whose points the table shows, and 保存
// of the changed table, the name the dialog offers taken with Return and the replacement
// answered 是, writes that very file.

#include "tests/same-file/PickInDialog.h"
#include "tests/same-file/SameFileRow.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/FileDialog.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoDoc.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <utility>

namespace samefile {
namespace {

namespace ui = platform::ui;
using halvo::CFixPtView;
using halvo::CHalvoDoc;
using halvo::CMainFrame;
using halvo::IDC_IP_ADD;
using halvo::IDC_IP_CHAINAGE;
using halvo::IDC_IP_DEFLECTION;
using halvo::IDC_IP_L1;
using halvo::IDC_IP_L2;
using halvo::IDC_IP_RADIUS;
using halvo::IDC_IP_LIST;
using halvo::IDC_IP_OPEN;
using halvo::IDC_IP_SAVE;
using halvo::IDC_IP_X;
using halvo::IDC_IP_Y;

// Each zoo file a table of one intersection point of its own easting: 4000 + the file's index.
std::string intersectionTable(std::size_t index) {
  return "0," + std::to_string(4000 + index) + ",5000,0,0,0,0\r\n";
}

// The editor in its frame, as the program shows it; its prompts scripted.
class HalvoEditor {
 public:
  HalvoEditor() {
    frame_ = std::make_unique<CMainFrame>();
    document_ = new CHalvoDoc;
    document_->setParent(frame_.get());
    frame_->CreateClient(document_, {});
    document_->OnNewDocument();
    for (ui::View* view : document_->Views()) view->OnInitialUpdate();
    frame_->ShowAlignmentEditor();
    view_ = frame_->alignmentEditor();
  }

  // 打开 answered with the picked file's row; the zoo file whose point the table shows.
  Outcome open(const Zoo& zoo, const std::string& name) {
    testsupport::ModalScripts dialogs;
    dialogs.add(pickRow(zoo.path(name)));
    click(IDC_IP_OPEN);
    QTest::qWait(20);
    const QAbstractItemModel& model = *static_cast<QTableView*>(view_->GetDlgItem(IDC_IP_LIST))->model();
    if (model.rowCount() != 1) return Outcome{Act::Refused, {}, {}, said()};
    const int easting = model.index(0, 2).data().toString().toInt();
    const std::vector<std::string> names = everyName();
    for (std::size_t index = 0; index < names.size(); ++index)
      if (easting == static_cast<int>(4000 + index)) return Outcome{Act::Read, zoo.bytesOf(names[index]), {}, {}};
    return Outcome{Act::Read, "a table of easting " + std::to_string(easting), {}, {}};
  }

  // A point added, then 保存 with the name the dialog offers and Return, its replacement
  // answered 是.
  Outcome saveChanged() {
    const std::pair<int, const char*> fields[] = {{IDC_IP_CHAINAGE, "500"}, {IDC_IP_X, "4500"}, {IDC_IP_Y, "5500"},
                                                  {IDC_IP_DEFLECTION, "0"}, {IDC_IP_RADIUS, "0"},  {IDC_IP_L1, "0"},
                                                  {IDC_IP_L2, "0"}};
    for (const auto& [id, text] : fields) ui::ControlMap::setTextOf(view_->GetDlgItem(id), QString::fromUtf8(text));
    click(IDC_IP_ADD);
    if (!view_->HasUnsavedChanges()) return Outcome{Act::Refused, {}, {}, "the point was not added: " + said()};
    prompt_.clear();
    prompt_.queue(platform::prompt::Answer::Yes);
    testsupport::ModalScripts dialogs;
    dialogs.add([](QWidget& window) {
      ui::FileDialog* dialog = testsupport::listedFileDialog(window);
      if (dialog == nullptr) return;
      dialog->nameEdit()->setFocus();
      testsupport::pressReturn(*dialog, false);
      QTest::qWait(20);
      if (window.isVisible()) QTest::keyClick(&window, Qt::Key_Escape);
    });
    click(IDC_IP_SAVE);
    QTest::qWait(20);
    if (view_->HasUnsavedChanges()) return Outcome{Act::Refused, {}, {}, said()};
    return Outcome{Act::Wrote, {}, {}, {}};
  }

  std::string said() const {
    std::string text;
    for (const platform::prompt::Message& message : prompt_.shown()) text += message.text + "\n";
    return text;
  }

 private:
  void click(int id) { static_cast<QPushButton*>(view_->GetDlgItem(id))->click(); }

  platform::prompt::ScriptedPrompt prompt_;
  std::unique_ptr<CMainFrame> frame_;
  CHalvoDoc* document_ = nullptr;
  CFixPtView* view_ = nullptr;
};

Row tableRow(std::string surface, Act act) {
  Row row;
  row.surface = std::move(surface);
  row.extension = ".ipt";
  row.content = intersectionTable;
  row.act = act;
  return row;
}

Row openRow() {
  Row row = tableRow("Halvo: the alignment editor's 打开, the picked table's row chosen and Return", Act::Read);
  row.run = [](const Zoo& zoo, const std::string& name) { return HalvoEditor().open(zoo, name); };
  return row;
}

Row saveRow() {
  Row row = tableRow("Halvo: the alignment editor's 保存 of the opened table, a point added, the offered name taken",
                     Act::Wrote);
  row.run = [](const Zoo& zoo, const std::string& name) {
    HalvoEditor editor;
    const Outcome opened = editor.open(zoo, name);
    if (opened.act != Act::Read || opened.seen != zoo.bytesOf(name)) return opened;
    return editor.saveChanged();
  };
  return row;
}

}  // namespace

std::vector<Row> halvoRows() { return {openRow(), saveRow()}; }

}  // namespace samefile
