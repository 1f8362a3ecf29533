// Quenta: the level data file opened with 打开 and its file dialog, named in the dialog's file
// field.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "levelling-report/QuentaDlg.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"

#include <QTest>

#include <filesystem>

namespace userreads {

// Supplies one row that copies a sample level file into place, presses the open button of a Quenta
// dialog created in this process, answers the file dialog with the drive path and returns the text
// of the file field.
std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Quenta",
              .place = "the data file field after 打开",
              .fileName = "二等.mdt",
              .run = [](const std::string& file, const std::string& drivePath) {
                std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/levelling/second-order.mdt", file);
                quenta::CQuentaDlg dialog;
                dialog.Create(quenta::CQuentaDlg::kTemplate);
                testsupport::ModalScripts dialogs;
                // Must be queued before the click, which returns only after the modal dialog is
                // answered.
                dialogs.add(testsupport::fileDialogStep(QString::fromStdString(drivePath), nullptr, true));
                QTest::mouseClick(dialog.GetDlgItem(quenta::CQuentaDlg::kOpenData), Qt::LeftButton);
                const std::string shown = dialog.GetDlgItemText(quenta::CQuentaDlg::kFileEdit).toStdString();
                dialog.close();
                // Any other count returns a sentence without the drive path, which fails the row.
                return dialogs.shown() == 1 ? shown : "the file dialog did not open";
              }}};
}

}  // namespace userreads
