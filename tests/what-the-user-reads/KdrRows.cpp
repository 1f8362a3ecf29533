// Kdr: a code-list file named on the command line that cannot be opened (a FIFO), named in
// the box that says so; an interchange file with a line its reader refuses, imported through
// 数据 › 导入… of a new code list's window, named in the listing Kdr writes beside it (.ERR).

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "StorageFixture.h"
#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "maker/uxk002/PicEdit.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace userreads {
namespace {

// The code-list program's surroundings (registry, shared folder with the template, office
// database) as its own tests make them.
struct KdrSuite : kdrtest::StorageTest {
  KdrSuite() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  void TestBody() override {}
  const platform::prompt::ScriptedPrompt& prompt() const { return prompt_; }
};

std::string boxesOf(const platform::prompt::ScriptedPrompt& prompt) {
  std::string read;
  for (const platform::prompt::Message& box : prompt.shown()) read += "\n" + box.caption + "\n" + box.text;
  return read;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The new code list a window of Kdr started without a file asks for, named 道路.
void nameTheNewList(QWidget& window) {
  auto* sheet = dynamic_cast<CPSCodelist*>(&window);
  if (sheet == nullptr) return;
  CPPCodelistGeneral& page = sheet->GetPPCodelistGeneral();
  qobject_cast<CPicEdit*>(page.GetDlgItem(CPPCodelistGeneral::IDC_NAME))->setText(QString::fromUtf8("道路"));
  page.OnChangeName();
  sheet->OkButton()->click();
}

// The entry of the frame's 数据 menu with the command id.
QAction* dataEntry(CMainFrame& frame, int id) {
  frame.OnInitMenu();
  for (QAction* top : frame.menuBar()->actions()) {
    if (top->menu() == nullptr || top->text() != QString::fromUtf8("数据")) continue;
    emit top->menu()->aboutToShow();
    for (QAction* action : top->menu()->actions())
      if (action->data().toInt() == id) return action;
  }
  return nullptr;
}

std::string importedListing(const std::string& file, const std::string& drivePath) {
  std::string text = readText(testsupport::testdataPath("codelist/sample-codelist.ivr"));
  text.replace(text.find("BLOCK,10,23,24;"), 15, "BLOCK,10,23,25;");
  std::ofstream(file, std::ios::binary) << text;
  KdrSuite suite;
  {
    CKDRNeskApp app;
    testsupport::ModalScripts dialogs;
    dialogs.add(nameTheNewList);
    if (!app.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"})) return "Kdr did not start";
    QTest::qWait(200);
    QAction* import = app.MainFrame() != nullptr ? dataEntry(*app.MainFrame(), kdrapp::ID_IMPORT) : nullptr;
    if (import == nullptr) return "no 数据 › 导入…";
    dialogs.add([&drivePath](QWidget& window) { testsupport::typeFileName(window, QString::fromStdString(drivePath)); });
    import->trigger();
    QTest::qWait(200);
    if (dialogs.shown() != 2) return "the import dialog did not open";
    if (CMainFrame* frame = app.MainFrame()) frame->close();
  }
  return readText(file + ".ERR");
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Kdr",
              .place = "the box of a code-list file on the command line that is a FIFO",
              .fileName = "管道.crf",
              .reason = "不是普通文件",
              .run = [](const std::string& file, const std::string&) {
                ::mkfifo(file.c_str(), 0600);
                KdrSuite suite;
                {
                  CKDRNeskApp app;
                  app.InitInstance({file}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"});
                  QTest::qWait(300);
                  if (CMainFrame* frame = app.MainFrame()) frame->close();
                }
                return boxesOf(suite.prompt());
              }},
          Row{.program = "Kdr",
              .place = "the listing written beside an interchange file with a line its reader refuses",
              .language = Language::English,
              .fileName = "坏.ivr",
              .reason = "unknown field 25",
              .run = importedListing}};
}

}  // namespace userreads
