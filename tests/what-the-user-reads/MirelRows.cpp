// Mirel: the printed page's "File:" header of a point file opened with File Open. Mirel speaks
// English.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/MirelView.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include <filesystem>

namespace userreads {
namespace {

// Opens a copy of a sample point file through File Open in a Mirel run in this process, prints the
// active view to a PDF and returns the "File:" line that pdftotext finds there. A step that fails
// returns a short sentence without the drive path instead, so the search for that path in check()
// fails and prints the sentence.
std::string printedHeader(const std::string& file, const std::string& drivePath) {
  std::filesystem::copy_file(TERRAK_TESTDATA_DIR "/codelist/points-metres.tesk", file);
  platform::registry::setProfileName("Mirel");
  platform::registry::setRegistryKey("");
  platform::strings::setCurrentModule("Mirel");
  testsupport::TempDir output;
  const std::string pdf = output.file("list.pdf");
  {
    CMirelApp app;
    if (!app.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Mirel", "Terrak\\Gradia"}))
      return "Mirel did not start";
    // File Open, the file's drive path typed into the open dialog.
    testsupport::ModalScripts dialogs;
    // Queued before the trigger, because a modal dialog holds up trigger() until something answers
    // it.
    dialogs.add(testsupport::fileDialogStep(QString::fromStdString(drivePath), nullptr, true));
    QApplication::setActiveWindow(app.MainFrame());
    app.MainFrame()->UpdateCommandUi();
    app.MainFrame()->CommandAction(platform::ui::ID_FILE_OPEN)->trigger();
    QTest::qWait(100);
    auto* view = dynamic_cast<CMirelView*>(app.MainFrame()->GetActiveView());
    if (view == nullptr) return "no point list opened";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    if (!platform::ui::printView(*view, printer)) return "not printed";
    app.MainFrame()->close();
  }
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  // Also false when pdftotext could not be started, not just after 30 seconds.
  if (!process.waitForFinished(30000)) return "pdftotext did not finish";
  const std::string text = process.readAllStandardOutput().toStdString();
  // The header's line.
  const std::size_t at = text.find("File:");
  // With no "File:" the whole text goes back, so the failure shows what was printed. In "  File:
  // a\n" the word starts at 2 and the newline is at 9, so 7 characters are kept.
  return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  // No reason is set: the empty string is found in whatever was read, so that check passes.
  return {Row{.program = "Mirel",
              .place = "the printed page's header",
              .language = Language::English,
              .fileName = "job.tesk",
              .run = printedHeader}};
}

}  // namespace userreads
