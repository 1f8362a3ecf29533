// The suite's file dialog (platform/ui FileDialog): a row chosen and opened, its name typed as
// it shows, its drive path pasted as the dialog shows it, a Save As over it, Delete and F2.

#include "tests/same-file/SameFileRow.h"

#include "platform/fs/FileFromText.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/FileDialog.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace samefile {
namespace {

using platform::ui::FileDialog;
namespace stdfs = std::filesystem;

// Binary mode keeps every byte as stored, since the result is compared with zoo content. A file
// that cannot be opened reads as an empty string, not as an error.
std::string readAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The row of the picked file's name, in the dialog showing its folder.
QListWidgetItem* rowOf(FileDialog& dialog, const stdfs::path& file) {
  // Rows are matched by the bytes behind them and not by the text they show, because the shown
  // text may differ from the real name. A missing row records a test failure without stopping the
  // run, so callers must handle null.
  QListWidget* list = dialog.list();
  for (int row = 0; row < list->count(); ++row)
    if (FileDialog::itemBytes(list->item(row)) == file.filename().string()) return list->item(row);
  ADD_FAILURE() << "no row for " << file.filename().string();
  return nullptr;
}

// The dialog's folder and the file as the zoo holds them.
struct Picked {
  stdfs::path file;
  stdfs::path folder;
  // folder is computed from file, so file has to stay declared first: members are initialised in
  // declaration order. For a name inside a subfolder, folder is that subfolder, so the row is
  // listed directly.
  explicit Picked(const Zoo& zoo, const std::string& name) : file(zoo.path(name)), folder(file.parent_path()) {}
};

// What the user does once the listing is there; the dialog's answer read back.
Outcome runOpen(const Zoo& zoo, const std::string& name, FileDialog::Mode mode,
                const std::function<void(FileDialog&, QListWidgetItem*)>& pick) {
  const Picked picked(zoo, name);
  FileDialog dialog(nullptr, mode);
  dialog.setFolder(picked.folder);
  // exec() blocks until the dialog closes, so the user's steps run as a script inside it. A script
  // that finds no row must reject the dialog itself, or exec() would not return.
  testsupport::whileModal<FileDialog>(
      [&](FileDialog& shown) {
        if (testsupport::listedFileDialog(shown) == nullptr) return;
        QListWidgetItem* item = rowOf(shown, picked.file);
        if (item == nullptr) return shown.reject();
        pick(shown, item);
        // Lets events queued by the pick run before the dialog's visibility is judged.
        QApplication::processEvents();
        // Still open here means the pick was not accepted. Rejecting ends exec() and leaves the
        // outcome at its default.
        if (shown.isVisible()) shown.reject();
      },
      [&] { dialog.exec(); });
  Outcome outcome;
  if (dialog.result() != QDialog::Accepted || dialog.selectedPaths().empty()) return outcome;
  outcome.act = Act::Read;
  // Reads through the path the dialog answered, not through picked.file, so a dialog that leads to
  // the wrong file shows up as that file's bytes.
  outcome.seen = readAll(dialog.selectedPath());
  return outcome;
}

// The lambdas capture pick and ambiguous by value because the returned Row outlives this call's
// arguments.
Row openRow(std::string surface, std::function<void(FileDialog&, QListWidgetItem*)> pick,
            std::vector<std::string> ambiguous = {}) {
  Row row;
  row.surface = std::move(surface);
  // A text could name two files there: refused, naming it.
  row.refuses = [ambiguous](const std::string& name) {
    return std::find(ambiguous.begin(), ambiguous.end(), name) != ambiguous.end();
  };
  row.act = Act::Read;
  row.run = [pick](const Zoo& zoo, const std::string& name) { return runOpen(zoo, name, FileDialog::Mode::Open, pick); };
  return row;
}

void chooseAndPressReturn(FileDialog& dialog, QListWidgetItem* item) {
  dialog.list()->setFocus();
  dialog.list()->setCurrentItem(item);
  QTest::keyClick(dialog.list(), Qt::Key_Return);
}

void typeAsShown(FileDialog& dialog, QListWidgetItem* item) {
  // The text is taken as the list shows it, not from the file's bytes: turning it back into the
  // right file is what this row tests.
  const QString shown = item->text();
  dialog.nameEdit()->setFocus();
  // With the selection cleared before the text is set, Return has only the typed text to go on,
  // not a selected row.
  dialog.list()->clearSelection();
  dialog.nameEdit()->setText(shown);
  testsupport::pressReturn(dialog, false);
}

// The drive path of the folder as "Look in" shows it, the row's name as the list shows it.
void pasteDrivePath(FileDialog& dialog, QListWidgetItem* item) {
  auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
  // A combo text of T:\a and a row shown as b.tesk give T:\a\b.tesk. Both parts are display text,
  // so the folder's name has to be resolved as well as the file's.
  const QString typed = lookIn->currentText() + QLatin1Char('\\') + item->text();
  dialog.nameEdit()->setFocus();
  dialog.list()->clearSelection();
  dialog.nameEdit()->setText(typed);
  testsupport::pressReturn(dialog, false);
}

// filters: the types of file the dialog offers (with two or more the replace question says
// which one the file will be written as).
Row saveRow(std::string surface, QStringList filters = {}) {
  Row row;
  row.surface = std::move(surface);
  row.act = Act::Wrote;
  // Answers the replace question, which comes up because the chosen row is a file that already
  // exists.
  row.answers = {platform::prompt::Answer::Yes};
  row.run = [filters](const Zoo& zoo, const std::string& name) {
    const Picked picked(zoo, name);
    FileDialog dialog(nullptr, FileDialog::Mode::Save);
    // Without filters given, the dialog keeps its own, so the same code serves both Save As rows.
    if (!filters.isEmpty()) dialog.setFilters(filters);
    dialog.setFolder(picked.folder);
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          if (testsupport::listedFileDialog(shown) == nullptr) return;
          QListWidgetItem* item = rowOf(shown, picked.file);
          if (item == nullptr) return shown.reject();
          chooseAndPressReturn(shown, item);
          if (shown.isVisible()) shown.reject();
        },
        [&] { dialog.exec(); });
    Outcome outcome;
    if (dialog.result() != QDialog::Accepted || dialog.selectedPaths().empty()) return outcome;
    // The write goes to the path the dialog returned; a wrong path would leave the picked file
    // untouched and change another. The temporary stream closes at the end of the statement, so
    // the bytes are written out before the outcome is returned.
    std::ofstream(dialog.selectedPath(), std::ios::binary | std::ios::trunc) << "saved over";
    outcome.act = Act::Wrote;
    return outcome;
  };
  return row;
}

Row deleteRow() {
  Row row;
  row.surface = "file dialog: Delete on a row";
  row.act = Act::Deleted;
  row.run = [](const Zoo& zoo, const std::string& name) {
    const Picked picked(zoo, name);
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(picked.folder);
    // The delete handler fills this by reference while exec() runs; if the handler is not called,
    // the default outcome is returned.
    Outcome outcome;
    // As a program acts on the rows handed: each by its bytes, once it is still as listed.
    dialog.setDeleteRows([&](const platform::ui::ListedRows& rows) {
      for (std::size_t at = 0; at < rows.size(); ++at)
        if (const platform::fs::DiskFile row = rows.file(at); row.stillListed()) std::remove(row.path().c_str());
      // Records that the dialog asked for the deletion. Rows no longer as listed are skipped
      // above, so the file system tells which file went.
      outcome.act = Act::Deleted;
      return true;
    });
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          if (testsupport::listedFileDialog(shown) == nullptr) return;
          QListWidgetItem* item = rowOf(shown, picked.file);
          if (item != nullptr) {
            shown.list()->setFocus();
            shown.list()->setCurrentItem(item);
            QTest::keyClick(shown.list(), Qt::Key_Delete);
          }
          // Deleting a row is no answer to the dialog, so it is closed here whether or not the row
          // was found. The result is not looked at, unlike in runOpen.
          shown.reject();
        },
        [&] { dialog.exec(); });
    return outcome;
  };
  return row;
}

Row renameRow() {
  Row row;
  row.surface = "file dialog: F2 on a row, a new name typed";
  row.act = Act::Renamed;
  row.run = [](const Zoo& zoo, const std::string& name) {
    const Picked picked(zoo, name);
    FileDialog dialog(nullptr, FileDialog::Mode::Open);
    dialog.setFolder(picked.folder);
    Outcome outcome;
    dialog.setRenameRow([&](const stdfs::path& row, const std::string& newName) {
      const stdfs::path target = row.parent_path() / newName;
      // A failed rename answers false and leaves the outcome at its default, so Act::Renamed
      // stands only for a rename that took place.
      if (std::rename(row.c_str(), target.c_str()) != 0) return false;
      outcome.act = Act::Renamed;
      // Kept relative to the zoo's folder: a file in subfolder a becomes a/renamed.tesk, which
      // also shows that it stayed in its folder.
      outcome.renamedTo = stdfs::relative(target, zoo.folder()).string();
      return true;
    });
    testsupport::whileModal<FileDialog>(
        [&](FileDialog& shown) {
          if (testsupport::listedFileDialog(shown) == nullptr) return;
          QListWidgetItem* item = rowOf(shown, picked.file);
          if (item != nullptr) {
            shown.list()->setFocus();
            shown.list()->setCurrentItem(item);
            QTest::keyClick(shown.list(), Qt::Key_F2);
            // F2 is expected to put the focus in a line edit over the row. If the focus is
            // elsewhere, nothing is typed and the outcome stays at its default.
            if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
              // Selects the old name so that the typed keys replace it instead of adding to it.
              editor->selectAll();
              testsupport::typeKeys(editor, QStringLiteral("renamed.tesk"));
              QTest::keyClick(editor, Qt::Key_Return);
            }
          }
          shown.reject();
        },
        [&] { dialog.exec(); });
    return outcome;
  };
  return row;
}

}  // namespace

// The refused names differ by surface. Typing a name puts only the row's text at stake, so one
// name is ambiguous; pasting a path adds the folder's text, so names inside look-alike folders
// join it. Choosing a row involves no text and refuses none.
std::vector<Row> fileDialogRows() {
  return {
      openRow("file dialog: a row chosen, Return", chooseAndPressReturn),
      openRow("file dialog: the row's name typed as it shows", typeAsShown, {kBackslash}),
      openRow("file dialog: the drive path pasted as Look in and the row show it", pasteDrivePath,
              {kBackslash, kInFolderA, kInBackslashFolder, kInSlashFolder}),
      saveRow("file dialog: Save As onto a row chosen, Yes to replace"),
      saveRow("file dialog: Save As onto a row chosen where two types of file are offered, Yes to replace",
              {QStringLiteral("Tesk-8 Files (*.tesk)"), QStringLiteral("Tesk-16 Files (*.tesk)")}),
      deleteRow(),
      renameRow(),
  };
}

}  // namespace samefile
