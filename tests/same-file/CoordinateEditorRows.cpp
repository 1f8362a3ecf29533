// Mirel: a point file picked in the file dialog (a row chosen, Return) is the file whose
// points the document reads, Save writes that very file, and the folder and the file Mirel
// keeps for its next run lead back to it.

#include "tests/same-file/SameFileRow.h"

#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/PointRecord.h"
#include "coordinate-editor/program/MirelDoc.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RecentFileList.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>

namespace samefile {
namespace {

namespace stdfs = std::filesystem;
using platform::ui::FileDialog;

std::string readAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each zoo file a Tesk file of one point of its own number: 100 + the file's index.
std::string teskContent(std::size_t index) {
  const std::string number = std::to_string(100 + index);
  return "110001+" + std::string(8 - number.size(), '0') + number + " 81..10+00001000 82..10+00002000 \r\n";
}

// The zoo bytes of the file whose point the document read: its number tells the index.
std::string bytesOfRead(const Zoo& zoo, CMirelDoc& document) {
  if (document.GetPoints().size() != 1) return {};
  const std::string number(mirel::fieldText(document.GetPoints().front().pointNumber));
  const std::vector<std::string> names = allNames();
  for (std::size_t index = 0; index < names.size(); ++index)
    if (std::stoi(number) == static_cast<int>(100 + index)) return zoo.bytesOf(names[index]);
  return {};
}

// The row of the picked file chosen in the file dialog showing its folder, Return pressed:
// the path the dialog hands back, empty when it handed back none.
std::string pickedInTheDialog(const Zoo& zoo, const std::string& name) {
  const stdfs::path file = zoo.path(name);
  FileDialog dialog(nullptr, FileDialog::Mode::Open);
  dialog.setFolder(file.parent_path());
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        if (testsupport::listedFileDialog(shown) == nullptr) return;
        QListWidget* list = shown.list();
        for (int row = 0; row < list->count(); ++row)
          if (FileDialog::itemBytes(list->item(row)) == file.filename().string()) {
            list->setFocus();
            list->setCurrentItem(list->item(row));
            QTest::keyClick(list, Qt::Key_Return);
          }
        QApplication::processEvents();
        if (shown.isVisible()) shown.reject();
      },
      [&] { dialog.exec(); });
  if (dialog.result() != QDialog::Accepted || dialog.selectedPaths().empty()) return {};
  return dialog.selectedPath().string();
}

// The document of a file opened from the dialog's pick; none when it opened nothing.
std::unique_ptr<CMirelDoc> opened(const Zoo& zoo, const std::string& name) {
  platform::registry::setProfileName("Mirel");
  platform::strings::setCurrentModule("Mirel");
  const std::string path = pickedInTheDialog(zoo, name);
  if (path.empty()) return nullptr;
  auto document = std::make_unique<CMirelDoc>(nullptr);
  if (!document->OnOpenDocument(path)) return nullptr;
  return document;
}

Row openRow() {
  Row row;
  row.surface = "Mirel: a point file picked in Open, a row chosen and Return";
  row.content = teskContent;
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    const std::unique_ptr<CMirelDoc> document = opened(zoo, name);
    if (!document) return Outcome{};
    return Outcome{Act::Read, bytesOfRead(zoo, *document), {}, {}};
  };
  return row;
}

Row saveRow() {
  Row row;
  row.surface = "Mirel: Save of a point file picked in Open, a point added";
  row.content = teskContent;
  row.act = Act::Wrote;
  row.run = [](const Zoo& zoo, const std::string& name) {
    const std::unique_ptr<CMirelDoc> document = opened(zoo, name);
    if (!document || document->GetPoints().empty()) return Outcome{};
    mirel::PointRecord added = document->GetPoints().front();
    mirel::setFieldText(added.pointNumber, "999");
    document->GetPoints().push_back(added);
    if (!document->SaveToFile()) return Outcome{};
    return Outcome{Act::Wrote, {}, {}, {}};
  };
  return row;
}

// What Mirel keeps of a file between runs, written as it writes it and read back as its next
// run reads it: the file's folder (where Open and Save As start), and the file in the
// recent-file list. Each leads back to the picked file.
Row keptFolderRow() {
  Row row;
  row.surface = "Mirel: the folder of the picked file kept as LastUsedDirectory, read back";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir windows;
    testsupport::ScopedEnv windowsFolder("TERRAK_WINDOWS_DIR", windows.path());
    const stdfs::path picked = zoo.path(name);
    makeUtf8TwinOfItsFolder(picked.string());
    if (!mirel::WriteLastUsedDirectory(picked.parent_path().string())) return Outcome{};
    const std::string folder = mirel::ReadLastUsedDirectory();
    if (folder.empty()) return Outcome{};
    return Outcome{Act::Read, readAll(stdfs::path(folder) / picked.filename()), {}, {}};
  };
  return row;
}

Row recentFileRow() {
  Row row;
  row.surface = "Mirel: the picked file in the recent-file list, read back";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    platform::registry::setRegistryKey("Terrak\\Gradia");
    platform::registry::setProfileName("Mirel");
    platform::ui::RecentFileList kept;
    kept.ReadList();
    kept.Add(zoo.path(name));
    kept.WriteList();
    platform::ui::RecentFileList next;
    next.ReadList();
    platform::registry::setRegistryKey("");
    if (next.Files().empty()) return Outcome{};
    return Outcome{Act::Read, readAll(next.Files().front()), {}, {}};
  };
  return row;
}

}  // namespace

std::vector<Row> coordinateEditorRows() { return {openRow(), saveRow(), keptFolderRow(), recentFileRow()}; }

}  // namespace samefile
