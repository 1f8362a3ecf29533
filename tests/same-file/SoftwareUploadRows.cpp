// Fenlo: a file dropped on its main window is the document it opens, 保存配置 saves the
// instrument's configuration into the folder the folder dialog chose, as the dialog hands it
// back (the disk's bytes): the picked entry's own folder, never one its name could also mean;
// each page of the install wizard keeps the folder it scanned so that the next run reads
// that very folder back; and a file a package names (GBK text) in the transfer dialog, or in
// a folder of the install wizard, is the entry of those bytes, which the upload then reads;
// the wizard's scan lists its folder's own files, never files beside it named like them.

#include "tests/same-file/SameFileRow.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "settings/tests/UlmIniFixture.h"
#include "software-upload/application/document/EngineSession.h"
#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/FenloView.h"
#include "software-upload/application/program/MainFrame.h"
#include "software-upload/application/sheets/tests/SimulatedOlderInstrument.h"
#include "software-upload/application/sheets/TransferFileDialog.h"
#include "software-upload/application/wizard/WizardLastFolder.h"
#include "software-upload/application/wizard/WizardScan.h"
#include "software-upload/engine/DlInfoList.h"
#include "software-upload/engine/InstrumentFamily.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/tests/SimulatedUpload.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace samefile {
namespace {

namespace stdfs = std::filesystem;

std::string readAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}


// The program in this process, on a run-time and program folder of its own.
class Program {
 public:
  Program() {
    fenlo::setProgramFolder(programFolder_.path());
    started = app.InitInstance({});
  }
  ~Program() {
    fenlo::setProgramFolder(std::string());
    platform::registry::setRegistryKey("");
  }
  CFenloDoc* document() {
    auto* view = app.Frame() != nullptr ? qobject_cast<CFenloView*>(app.Frame()->GetActiveView()) : nullptr;
    return view != nullptr ? view->GetDocument() : nullptr;
  }

  SuiteWithoutInstrument suite;
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir programFolder_;
  CFenloApp app;
  bool started = false;
};

Row dropped() {
  Row row;
  row.surface = "Fenlo: a file dropped on the main window";
  row.extension = ".frt";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    Program program;
    if (!program.started || program.app.Frame() == nullptr) return Outcome{Act::Refused, {}, {}, "Fenlo did not start"};
    const std::string path = zoo.path(name);
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.app.Frame(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.app.Frame(), &drop);
    CFenloDoc* document = program.document();
    if (document == nullptr || document->GetPathName().empty()) return Outcome{};
    return Outcome{Act::Read, readAll(document->GetPathName()), {}, {}};
  };
  return row;
}

// A document whose folder dialog answers with the folder the user chose, as the dialog hands
// it back: the folder's bytes.
class ChosenFolderDoc : public CFenloDoc {
 public:
  std::string folder;

 protected:
  bool ChooseConfigurationFolder(std::string& chosen) override {
    chosen = folder;
    return true;
  }
};

// Where the saved configuration file stands below the zoo folder, by relative path.
std::vector<std::string> savedConfigurations(const Zoo& zoo) {
  std::vector<std::string> found;
  for (const auto& [relative, kept] : zoo.files())
    if (stdfs::path(relative).filename() == "CONFIG1.TLF") found.push_back(relative);
  return found;
}

// The configuration went into the picked file's own folder (and only there): the folder the
// save acted on is the picked entry's, so what it "read" is the picked file, untouched.
Row configurationSaved() {
  Row row;
  row.surface = "Fenlo: 保存配置 into the folder of the picked file";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    platform::process::ManualClock clock;
    platform::process::ScopedClock useClock(clock);
    testsupport::TempDir internal;
    stdfs::create_directories(internal.path() + "/CONF");
    stdfs::copy_file(upload::testing::fixture("CONFIG1.TLF"), internal.path() + "/CONF/CONFIG1.TLF");
    simulator::testing::InstrumentPeer peer(nlohmann::json{{"version", {2, 20, 0}}, {"parameters", "P=1"}},
                                            nlohmann::json{{"internal", internal.path()}});
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer.slavePath(), "COM3");
    upload::testing::StepSink sink;
    fenlo::setProgressSink(&sink);
    ChosenFolderDoc document;
    document.m_nPort = 3;
    document.m_nBaudRate = 19200;
    document.m_nInstrumentFamily = 1;
    const stdfs::path picked = zoo.path(name);
    document.folder = picked.parent_path().string();
    document.SaveConfiguration();
    fenlo::setProgressSink(nullptr);
    platform::registry::deleteValue(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer.slavePath());
    const std::vector<std::string> saved = savedConfigurations(zoo);
    const std::string own = stdfs::relative(picked.parent_path() / "CONFIG1.TLF", zoo.folder()).string();
    if (saved.size() != 1 || saved.front() != own) return Outcome{};
    return Outcome{Act::Read, readAll(picked), {}, {}};
  };
  return row;
}

// A directory page of the install wizard keeps the folder of the picked file, as the browse
// dialog hands it back (the drive path of its bytes), in Fenlo's profile; the next run reads
// the picked file's own folder back.
Row wizardFolderKept(fenlo::wizard::WizardPage page) {
  Row row;
  row.surface = "Fenlo: the install wizard's folder of the picked file kept as " +
                fenlo::wizard::LastFolderSection(page, "OstraF") + ", read back";
  row.act = Act::Read;
  // The browse dialog hands back no folder its drive path could also mean another by (x\y
  // beside x/y): those are refused there.
  for (const std::string& name : allNames())
    if (name != kInBackslashFolder && name != kInSlashFolder) row.names.push_back(name);
  row.run = [page](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir settings;
    const std::string profile = settings.file("Fenlo");
    const stdfs::path picked = zoo.path(name);
    makeUtf8TwinOfItsFolder(picked.string());
    const std::string chosen = platform::fs::nativeToDrive(picked.parent_path().string());
    if (!fenlo::wizard::KeepLastFolder(profile, page, "OstraF", chosen)) return Outcome{};
    const std::string folder = upload::NativeUploadPath(fenlo::wizard::KeptLastFolder(profile, page, "OstraF"));
    if (folder.empty()) return Outcome{};
    return Outcome{Act::Read, readAll(stdfs::path(folder) / picked.filename()), {}, {}};
  };
  return row;
}

// A sensor software package (upload object type 220) of version 1.00 naming one file: its
// name stored with every byte inverted in an entry of 14 bytes.
std::string sensorPackageNaming(const std::string& gbkName) {
  std::string bytes(48, '\0');
  bytes[2] = static_cast<char>(220);
  bytes[4] = 1;
  bytes.replace(10, 3, "PKG");
  bytes += std::string("\x01\0\0\0", 4) + std::string(8, '\0');
  std::string entry = gbkName;
  entry.resize(14, '\0');
  for (char& byte : entry) byte = static_cast<char>(~byte);
  return bytes + entry;
}

// The instrument the transfer dialog checks and connects to before it lists anything.
class OlderInstrument : public fenlo::testing::SimulatedOlderInstrument {
 public:
  OlderInstrument() {
    writeSettings("Levra");
    startInstrument(nlohmann::json{{"version", {2, 20, 0}}, {"limits", {2, 0, 0, 2, 99, 0}}});
  }
  std::string profile() const { return registry.windowsDir() + "/Fenlo"; }
  std::string shownText() const {
    std::string text;
    for (const platform::prompt::Message& message : prompt.shown()) text += message.text + "\n";
    return text;
  }

 private:
  void TestBody() override {}
};

// What the upload reads for the first file of selection: the disk path carried beside its
// text, else the file the text names.
Outcome uploadRead(const std::string& selection, const upload::UploadDiskPaths& diskPaths) {
  std::string refusal;
  const std::string read =
      upload::UploadDiskPath(upload::CDlInfoList::GetFilePathAt(selection, 1), diskPaths, &refusal);
  if (read.empty()) return Outcome{Act::Refused, {}, {}, refusal};
  return Outcome{Act::Read, readAll(read), {}, {}};
}

// The names a package's GBK text can name: a UTF-8 name beside its GBK twin has the twin's
// text; names GBK cannot hold, or holding a '\', are no package entry. The text of b.BIN in
// the folder a joined to its folder reads as a\b.BIN too.
std::vector<std::string> packageNames() { return {kGbkTwin, kEndsIn5C, kInFolderA, kInGbkFolder, kLoneGbkTwin}; }

// 传输文件's dialog on the picked file's folder, where a package names the file by its GBK
// text (a name in GBK bytes by those bytes): the package picked in its list, 传输; what the
// upload reads is the file its selection carries beside the text it shows.
Row sensorPackageFile() {
  Row row;
  row.surface = "Fenlo: a file a sensor package names, picked in 传输文件's dialog and uploaded";
  row.extension = ".BIN";
  row.act = Act::Read;
  // A folder whose drive path names two folders (x\y beside x/y) is refused by the dialog.
  row.names = packageNames();
  row.run = [](const Zoo& zoo, const std::string& name) {
    const stdfs::path picked = zoo.path(name);
    std::ofstream(picked.parent_path() / "PKG.PKG", std::ios::binary)
        << sensorPackageNaming(picked.filename().native());
    OlderInstrument instrument;
    fenlo::CFenloCurrentFolder folder(picked.parent_path());
    fenlo::CTransferFileDialog dialog(folder, instrument.profile(),
                                      fenlo::InstrumentLink{3, 19200, 5});
    const bool shown = testsupport::whileModal<fenlo::CTransferFileDialog>(
        [](fenlo::CTransferFileDialog& open) {
          auto* packages = qobject_cast<QListWidget*>(open.GetDlgItem(fenlo::CTransferFileDialog::kPackageList));
          if (packages != nullptr && packages->count() == 1) packages->item(0)->setSelected(true);
          open.accept();
          if (open.isVisible()) open.reject();
        },
        [&dialog] { dialog.DoModal(); });
    if (!shown) return Outcome{Act::Refused, {}, {}, "the dialog did not open"};
    const std::string selection = dialog.GetSelection();
    if (upload::CDlInfoList::CountFiles(selection) != 1 || selection.find('>') == std::string::npos)
      return Outcome{Act::Refused, {}, {}, instrument.shownText()};
    return uploadRead(selection, dialog.GetSelectionDiskPaths());
  };
  return row;
}

// A slot of the install wizard on the picked file's folder, as its browse dialog hands the
// folder back (the drive path of its bytes), where a package of that folder names the file by
// its GBK text: what the slot's upload reads is the file the folder holds by that name.
Row wizardSlotFile() {
  Row row;
  row.surface = "Fenlo: a file a package names, in the install wizard's folder of the picked file, uploaded";
  row.extension = ".BIN";
  row.act = Act::Read;
  row.names = packageNames();
  row.run = [](const Zoo& zoo, const std::string& name) {
    const stdfs::path picked = zoo.path(name);
    const std::string selection =
        platform::fs::nativeToDrive(picked.parent_path().string()) + ">" + picked.filename().native();
    return uploadRead(selection, upload::FolderEntryPaths(selection));
  };
  return row;
}

// An upload file of the wizard's applications page: a text file (type 110) of an OstraF whose
// name is its own, so that each file of a folder is a line of its own.
std::string wizardTextFile(std::size_t index) {
  std::string body = {2, 0, 10, 0, 3, 0};
  std::string name = "T" + std::to_string(index);
  name.resize(20, '\0');
  body += name + std::string(16, '\0');
  const std::string length = {static_cast<char>(4 + body.size()), '\0', 110, '\0'};
  return length + body;
}

// The install wizard's applications page scans the picked file's folder (its drive path, as
// the page hands it over) and lists the file; what the slot's upload reads is the file the
// folder holds by the listed name. Beside the folder a stands a file a\b.BIN: it is none of
// the folder's files, and it is itself the file its folder lists by that name.
Row wizardScannedFile() {
  Row row;
  row.surface = "Fenlo: a file of the install wizard's scanned folder, listed and uploaded";
  row.extension = ".BIN";
  row.content = wizardTextFile;
  row.act = Act::Read;
  row.names = packageNames();
  row.names.push_back(kBackslash);
  row.run = [](const Zoo& zoo, const std::string& name) {
    const stdfs::path picked = zoo.path(name);
    const std::string folder = platform::fs::nativeToDrive(picked.parent_path().string());
    fenlo::wizard::ComponentList list;
    fenlo::wizard::ScanDirectory(fenlo::wizard::kApplicationsPage, folder, list, "", true, upload::kOstraF);
    const bool listed = std::any_of(list.begin(), list.end(), [&](const upload::CUploadComponent& c) {
      return c.fileList == picked.filename().native();
    });
    if (!listed) return Outcome{Act::Refused, {}, {}, "the scan did not list the file"};
    const std::string selection = folder + ">" + picked.filename().native();
    return uploadRead(selection, upload::FolderEntryPaths(selection));
  };
  return row;
}

}  // namespace

std::vector<Row> softwareUploadRows() {
  std::vector<Row> rows = {dropped(), configurationSaved(), sensorPackageFile(), wizardSlotFile(),
                          wizardScannedFile()};
  using fenlo::wizard::WizardPage;
  for (const WizardPage page : {WizardPage::SystemFirmware, WizardPage::Language, WizardPage::Edm, WizardPage::Krex,
                                WizardPage::Applications, WizardPage::Configuration, WizardPage::Sqr})
    rows.push_back(wizardFolderKept(page));
  return rows;
}

}  // namespace samefile
