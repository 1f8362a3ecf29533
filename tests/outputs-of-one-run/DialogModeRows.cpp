// Vexa's dialog mode as another program starts it: "/impdlg C:\out\" with the data kinds,
// the import dialog bound to the simulated instrument on COM3 (an OstraE with its memory
// card), the card's folder DATA picked and Confirm pressed. The answer is the dialog's closing
// button, which the program turns into its exit code; each card file's whole copy below the
// named folder is its output.

#include "tests/outputs-of-one-run/Row.h"

#include "AsciiDriverHarness.h"
#include "VexaFixture.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "platform/ui/MessageBoxType.h"

#include <filesystem>
#include <fstream>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

// The suite folder, registry, drive C: and prompt of the program, as its tests have them.
class DialogModeWorld : public VexaTest {
 public:
  explicit DialogModeWorld(const std::string& cFolder) {
    c_.reset();
    c_.emplace('C', cFolder);
  }
  void TestBody() override {}
  using VexaTest::assignWithSettings;
  using VexaTest::findBelow;
  using VexaTest::prompt_;
  using VexaTest::root;
};

std::string cardName(int i) { return "F" + std::to_string(i) + ".TXT"; }
std::string cardBytes(int i) { return "card file " + std::to_string(i) + std::string(200, '.') + "\r\n"; }

Row importDialogRow() {
  Row row;
  row.name = "VexaImportDialog";
  row.runsWindows = true;
  row.namesDrivePaths = true;
  // The import reads the instrument's card, no file of the PC: no PC target can be an input,
  // and two card names (8.3, one text each) never read as one PC name.
  row.conditions = {Condition::HeldTarget, Condition::FullFileSystem, Condition::FewDescriptors,
                    Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    const int files = condition == Condition::FewDescriptors ? 300 : 2;
    for (int i = 0; i < files; ++i) {
      const std::string path = folder + "/card/DATA/" + cardName(i);
      stdfs::create_directories(stdfs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << cardBytes(i);
      const std::string bytes = cardBytes(i);
      scene.outputs.push_back({cardName(i), [bytes](const std::string& at) { return bytesOf(at) == bytes; }});
    }
    stdfs::create_directories(folder + "/internal");
    stdfs::create_directories(folder + "/out/DATA");
    if (condition == Condition::HeldTarget || condition == Condition::FifoAtTarget) {
      scene.blockedTarget = folder + "/out/DATA/" + cardName(0);
      scene.refusalNames = {cardName(0)};
    }
    if (condition == Condition::FullFileSystem) scene.refusalNames = {cardName(0)};
    return scene;
  };
  row.run = [](const std::string& folder, const Scene&) {
    Answer answer;
    DialogModeWorld world(folder);
    nlohmann::json scenario = drivers::testing::newerScenario();
    scenario["fileService"] = {{"card", folder + "/card"}, {"internal", folder + "/internal"}};
    simulator::testing::SimulatedInstrument instrument(scenario, "COM3");
    if (!instrument.started()) return Answer{false, "the instrument did not start", {}};
    EnumerateComPorts(nullptr, true);
    world.assignWithSettings("COM3", "OstraE", "38400");
    CVEXACommandLineInfo info;
    info.ParseParam("impdlg", true, false);
    info.ParseParam("pnts", true, false);
    info.ParseParam("C:\\out\\", false, true);
    if (!info.CheckTarget()) return Answer{false, "the command line was refused", {}};
    CServerDlg dialog(info);
    if (!dialog.Create(CServerDlg::IDD)) return Answer{false, "no dialog", {}};
    QTreeWidgetItem* port = DialogModeWorld::root(*dialog.View(), "COM3");
    if (port == nullptr) return Answer{false, "no port", {}};
    port->setExpanded(true);
    QTreeWidgetItem* data = DialogModeWorld::findBelow(DialogModeWorld::findBelow(port, "Memory Card"), "DATA");
    if (data == nullptr) return Answer{false, "no card folder", {}};
    dialog.View()->Tree()->setCurrentItem(data);
    dialog.ConfirmButton()->click();
    answer.success = dialog.result() == platform::ui::IDOK;
    for (const auto& message : world.prompt_.shown()) answer.said += message.text + "\n";
    if (!answer.success) dialog.reject();
    return answer;
  };
  return row;
}

}  // namespace

std::vector<Row> dialogModeRows() { return {importDialogRow()}; }

std::vector<Row> rowsUnderTest() { return dialogModeRows(); }

}  // namespace outputsofonerun
