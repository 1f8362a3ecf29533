// Quenta on the zoo's drive T:: a level data file picked with 打开数据 (the row chosen in the
// file dialog, Return) is the file whose routes the dialog lists.

#include "tests/same-file/PickInDialog.h"
#include "tests/same-file/SameFileRow.h"

#include "levelling-report/QuentaDlg.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

namespace samefile {
namespace {

using quenta::CQuentaDlg;

// The route name of each zoo file: R and its index in two digits.
std::string routeOf(std::size_t index) { return (index < 10 ? "R0" : "R") + std::to_string(index); }

// Each zoo file the suite's third- and fourth-order data, its first route named after its index.
std::string levelData(std::size_t index) {
  std::ifstream in(testsupport::testdataPath("levelling/third-fourth-order.mdt"), std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string bytes = read.str();
  if (const std::size_t at = bytes.find("@T01"); at != std::string::npos) bytes.replace(at + 1, 3, routeOf(index));
  return bytes;
}

Row openRow() {
  Row row;
  row.surface = "Quenta: 打开数据, the picked level data file's row chosen and Return";
  row.extension = ".mdt";
  row.content = levelData;
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    platform::prompt::ScriptedPrompt prompt;
    CQuentaDlg dialog;
    dialog.Create(CQuentaDlg::kTemplate);
    testsupport::ModalScripts dialogs;
    dialogs.add(pickRow(zoo.path(name)));
    qobject_cast<QPushButton*>(dialog.GetDlgItem(CQuentaDlg::kOpenData))->click();
    QTest::qWait(50);
    Outcome outcome{Act::Refused, {}, {}, {}};
    for (const platform::prompt::Message& message : prompt.shown()) outcome.refusal += message.text + "\n";
    QTreeWidget* routes = dialog.RouteList();
    const std::vector<std::string> names = everyName();
    for (int item = 0; item < routes->topLevelItemCount(); ++item)
      for (std::size_t index = 0; index < names.size(); ++index)
        if (routes->topLevelItem(item)->text(0).toStdString().find(routeOf(index)) != std::string::npos) {
          outcome.act = Act::Read;
          outcome.seen += zoo.bytesOf(names[index]);
        }
    dialog.close();
    return outcome;
  };
  return row;
}

}  // namespace

std::vector<Row> quentaRows() { return {openRow()}; }

}  // namespace samefile
