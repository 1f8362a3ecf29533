// The class library's surfaces: its file dialog (a row chosen and opened, saved over, Delete,
// F2, chosen with 3,000 more), a bitmap and a map picture loaded by their GBK paths, and the
// file list walking subfolders (its hits, its full file names).

#include "tests/same-file/SameFileRow.h"

#include "Nvx/Dll/NvxBitmap.h"
#include "Nvx/Dll/NvxFileList.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/ShownName.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

bool waitUntil(const std::function<bool()>& ready) {
  for (int round = 0; round < 2000 && !ready(); ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!ready()) QThread::msleep(5);
  }
  return ready();
}

// Names whose GBK drive path leads to another file (a UTF-8 name beside its GBK twin, a name
// holding a backslash, a file beside one whose name holds a backslash): a surface that hands
// back GBK text refuses them.
bool gbkTextNamesAnother(const std::string& name) {
  return name == kUtf8Twin || name == kBackslash || name == kInFolderA || name == kInBackslashFolder ||
         name == kInSlashFolder;
}

// The class library's file dialog on the picked file's folder; pick acts once the row is
// listed (the row passed), and the dialog ends.
int runDialog(CNvxDialogCustomFile& dialog, const Zoo& zoo, const std::string& name,
              const std::function<void(CNvxDialogCustomFile&, QListWidgetItem*)>& pick) {
  const stdfs::path file = zoo.path(name);
  dialog.SetInitialFolder(platform::fs::gbkDrivePath(zoo.folder()).text.value_or(CString()) + "\\");
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    // The user goes to the file's folder (one no text names too, "x\y").
    waitUntil([&] { return dialog.FileDialog() && dialog.FileDialog()->listed(); });
    if (dialog.FileDialog()) dialog.FileDialog()->setFolder(file.parent_path());
    QListWidgetItem* row = nullptr;
    waitUntil([&] {
      if (!dialog.FileDialog() || !dialog.FileDialog()->listed()) return false;
      QListWidget* list = dialog.FileDialog()->list();
      for (int at = 0; at < list->count(); ++at)
        if (platform::ui::FileDialog::itemBytes(list->item(at)) == file.filename().string()) row = list->item(at);
      return row != nullptr;
    });
    if (row != nullptr && dialog.FileDialog()->folder() == file.parent_path()) pick(dialog, row);
    QApplication::processEvents();
    if (dialog.isVisible()) dialog.EndDialog(2);
  });
  const int result = dialog.DoModal();
  if (!ran) ADD_FAILURE() << "the dialog never ran";
  return result;
}

void chooseAndPressReturn(CNvxDialogCustomFile& dialog, QListWidgetItem* row) {
  QListWidget* list = dialog.FileDialog()->list();
  QApplication::setActiveWindow(&dialog);
  list->setFocus();
  list->setCurrentItem(row);
  QTest::keyClick(list, Qt::Key_Return);
}

// The file the dialog's results name: a host opens or saves by GetPathName's text.
stdfs::path resultOf(const CNvxDialogCustomFile& dialog) { return CNvxDialogCustomFile::NativePathOf(dialog.GetPathName()); }

// What the dialog's text results cannot carry: a name whose GBK drive path leads to another
// file, and one GBK cannot hold (its '?' form names a decoy).
bool resultsCannotCarry(const std::string& name) { return gbkTextNamesAnother(name) || !gbkCanName(name); }

Row dialogOpenRow() {
  Row row;
  row.surface = "class library file dialog: a row chosen, Return, the results read";
  row.act = Act::Read;
  row.refuses = resultsCannotCarry;
  row.run = [](const Zoo& zoo, const std::string& name) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All|*.*||");
    Outcome outcome;
    if (runDialog(dialog, zoo, name, chooseAndPressReturn) != 1) return outcome;
    outcome.act = Act::Read;
    outcome.seen = readAll(resultOf(dialog));
    return outcome;
  };
  return row;
}

Row dialogSaveRow() {
  Row row;
  row.surface = "class library file dialog: saved over a row chosen, Yes to replace";
  row.act = Act::Wrote;
  row.answers = {platform::prompt::Answer::Yes};
  row.refuses = resultsCannotCarry;
  row.run = [](const Zoo& zoo, const std::string& name) {
    CNvxDialogCustomFile dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "All|*.*||");
    Outcome outcome;
    if (runDialog(dialog, zoo, name, chooseAndPressReturn) != 1) return outcome;
    std::ofstream(resultOf(dialog), std::ios::binary | std::ios::trunc) << "saved over";
    outcome.act = Act::Wrote;
    return outcome;
  };
  return row;
}

Row dialogDeleteRow() {
  Row row;
  row.surface = "class library file dialog: Delete on a row, Yes";
  row.act = Act::Deleted;
  row.answers = {platform::prompt::Answer::Yes};
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir trash;
    testsupport::ScopedEnv trashHome("XDG_DATA_HOME", trash.path());
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||");
    runDialog(dialog, zoo, name, [](CNvxDialogCustomFile& shown, QListWidgetItem* item) {
      QListWidget* list = shown.FileDialog()->list();
      QApplication::setActiveWindow(&shown);
      list->setFocus();
      list->setCurrentItem(item);
      QTest::keyClick(list, Qt::Key_Delete);
    });
    Outcome outcome;
    std::error_code error;
    if (!stdfs::exists(stdfs::symlink_status(zoo.path(name), error))) outcome.act = Act::Deleted;
    return outcome;
  };
  return row;
}

Row dialogRenameRow() {
  Row row;
  row.surface = "class library file dialog: F2 on a row, a new name typed";
  row.act = Act::Renamed;
  row.run = [](const Zoo& zoo, const std::string& name) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All|*.*||");
    runDialog(dialog, zoo, name, [](CNvxDialogCustomFile& shown, QListWidgetItem* item) {
      QListWidget* list = shown.FileDialog()->list();
      QApplication::setActiveWindow(&shown);
      list->setFocus();
      list->setCurrentItem(item);
      QTest::keyClick(list, Qt::Key_F2);
      if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        editor->setText(QStringLiteral("renamed.tesk"));
        QTest::keyClick(editor, Qt::Key_Return);
      }
    });
    Outcome outcome;
    const stdfs::path renamed = stdfs::path(zoo.path(name)).parent_path() / "renamed.tesk";
    std::error_code error;
    if (stdfs::exists(renamed, error)) {
      outcome.act = Act::Renamed;
      outcome.renamedTo = stdfs::relative(renamed, zoo.folder()).string();
    }
    return outcome;
  };
  return row;
}

// A 1 x 1 bitmap file whose one pixel tells which file of the zoo it is.
std::string bitmapOf(std::size_t index) {
  const int rowBytes = 4;
  std::string bytes = "BM";
  const auto put32 = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const auto put16 = [&](std::uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  };
  put32(14 + 40 + rowBytes);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(1);
  put32(1);
  put16(1);
  put16(24);
  put32(0);
  put32(rowBytes);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  bytes += static_cast<char>(200);                     // blue
  bytes += static_cast<char>(40);                      // green
  bytes += static_cast<char>(index * 20 + 10);         // red
  bytes += '\0';
  return bytes;
}

// The zoo file a loaded picture is, by its pixel's red.
std::string zooBytesOfRed(int red) {
  const std::size_t index = static_cast<std::size_t>((red - 10) / 20);
  return index < allNames().size() ? bitmapOf(index) : std::string();
}

Row bitmapRow() {
  Row row;
  row.surface = "bitmap loaded by its GBK drive path";
  row.extension = ".bmp";
  row.content = bitmapOf;
  row.act = Act::Read;
  row.refuses = [](const std::string& name) { return gbkTextNamesAnother(name) || !gbkCanName(name); };
  row.run = [](const Zoo& zoo, const std::string& name) {
    Outcome outcome;
    const platform::fs::TextOfFile text = platform::fs::gbkDrivePath(zoo.path(name));
    if (!text) {
      outcome.refusal = text.refusal;
      return outcome;
    }
    CNvxBitmap bitmap;
    if (!bitmap.LoadBitmap(text.text->c_str()) || bitmap.GetSafeHandle() == nullptr) {
      outcome.refusal = "not loaded";
      return outcome;
    }
    outcome.act = Act::Read;
    outcome.seen = zooBytesOfRed(qRed(bitmap.GetSafeHandle()->image.pixel(0, 0)));
    return outcome;
  };
  return row;
}

Row fileListRow() {
  Row row;
  row.surface = "file list through subfolders: the entry of the picked file read by its bytes";
  row.act = Act::Read;
  row.run = [](const Zoo& zoo, const std::string& name) {
    Outcome outcome;
    const platform::fs::TextOfFile folder = platform::fs::gbkDrivePath(zoo.folder());
    CNvxFileList list(folder.text.value_or(CString()) + "\\*.tesk", 1, 0, 1);
    int found = 0;
    for (UINT i = 0; i < list.Size(); ++i) {
      if (list[i]->GetDiskPath() != zoo.path(name)) continue;
      ++found;
      outcome.act = Act::Read;
      outcome.seen = readAll(list[i]->GetDiskPath());
    }
    if (found == 0) outcome.refusal = "not listed: " + zoo.relative(name);
    if (found > 1) {
      outcome.act = Act::Refused;
      outcome.refusal = "listed twice: " + zoo.relative(name);
    }
    // Every file of the zoo, each once.
    if (list.Size() != allNames().size() + decoyNames().size()) ADD_FAILURE() << "the list holds " << list.Size() << " files";
    return outcome;
  };
  return row;
}

// A caller acts on every full file name of the list: the picked file is read through the one
// text that leads back to it, or it has none there (its hit opens by its bytes).
Row fileListFullNamesRow() {
  Row row;
  row.surface = "file list through subfolders: every full file name read";
  row.act = Act::Read;
  row.refuses = resultsCannotCarry;
  row.run = [](const Zoo& zoo, const std::string& name) {
    Outcome outcome;
    const platform::fs::TextOfFile folder = platform::fs::gbkDrivePath(zoo.folder());
    CNvxFileList list(folder.text.value_or(CString()) + "\\*.tesk", 1, 0, 1);
    int read = 0;
    for (const CString& full : list.AllFullFilenames()) {
      if (platform::fs::pathOfGbkText(full) != stdfs::path(zoo.path(name))) continue;
      ++read;
      outcome.act = Act::Read;
      outcome.seen = readAll(platform::fs::pathOfGbkText(full));
    }
    if (read > 1) ADD_FAILURE() << "the picked file is read " << read << " times";
    if (read == 0)
      outcome.refusal = "not among the full file names: " +
                        platform::text::shownName(stdfs::path(zoo.relative(name)).filename().string());
    return outcome;
  };
  return row;
}

// The picked row and 3,000 files beside it chosen at once: more names than the file-name
// field holds. Every result names a file chosen, each once, and the picked one is read.
Row dialogManyChosenRow() {
  Row row;
  row.surface = "class library file dialog: the picked row and 3,000 more chosen, OK, every result read";
  row.act = Act::Read;
  row.refuses = resultsCannotCarry;
  // The names whose text the field and the results carry otherwise (3,000 files a name).
  row.names = {kUtf8Twin, kGbkTwin, kEndsIn5C, kPin, kNoText, kInGbkFolder};
  row.run = [](const Zoo& zoo, const std::string& name) {
    const int fillers = 3000;
    const stdfs::path folder = stdfs::path(zoo.path(name)).parent_path();
    std::set<stdfs::path> chosen = {zoo.path(name)};
    for (int at = 0; at < fillers; ++at) {
      const stdfs::path filler = folder / ("zz-levelling-line-record-" + std::to_string(10000 + at) + ".tesk");
      std::ofstream(filler, std::ios::binary) << "filler";
      chosen.insert(filler);
    }
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "All|*.*||");
    dialog.AllowMultiSelect(-1);
    Outcome outcome;
    const int result = runDialog(dialog, zoo, name, [&](CNvxDialogCustomFile& shown, QListWidgetItem* picked) {
      QListWidget* list = shown.FileDialog()->list();
      QApplication::setActiveWindow(&shown);
      list->setFocus();
      // The picked row, then the fillers beside it, which stand together: one range.
      int first = list->count();
      int last = -1;
      for (int at = 0; at < list->count(); ++at)
        if (platform::ui::FileDialog::itemBytes(list->item(at)).rfind("zz-", 0) == 0) {
          first = std::min(first, at);
          last = std::max(last, at);
        }
      list->selectionModel()->select(list->indexFromItem(picked), QItemSelectionModel::ClearAndSelect);
      list->selectionModel()->select(QItemSelection(list->model()->index(first, 0), list->model()->index(last, 0)),
                                     QItemSelectionModel::Select);
      QTest::mouseClick(shown.FileDialogOkButton(), Qt::LeftButton);
    });
    if (result != 1) return outcome;
    std::multiset<stdfs::path> named;
    for (int position = dialog.GetStartPosition(); position != 0;)
      named.insert(CNvxDialogCustomFile::NativePathOf(dialog.GetNextPathName(position)));
    if (named != std::multiset<stdfs::path>(chosen.begin(), chosen.end()))
      ADD_FAILURE() << named.size() << " results for the " << chosen.size() << " files chosen";
    outcome.act = Act::Read;
    outcome.seen = readAll(named.count(zoo.path(name)) == 1 ? stdfs::path(zoo.path(name)) : stdfs::path());
    return outcome;
  };
  return row;
}

}  // namespace

std::vector<Row> classLibraryRows() {
  return {dialogOpenRow(), dialogSaveRow(),  dialogDeleteRow(),      dialogRenameRow(),
          bitmapRow(),     fileListRow(),    fileListFullNamesRow(), dialogManyChosenRow()};
}

}  // namespace samefile
