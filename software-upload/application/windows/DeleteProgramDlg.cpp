#include "software-upload/application/windows/DeleteProgramDlg.h"

#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

namespace {

constexpr unsigned kNoPrograms = 61213;
constexpr unsigned kDeleteText = 61241;
constexpr unsigned kListCancelled = 61410;
constexpr unsigned kListUnanswered = 61411;

bool listsPrograms(int family) { return family == 0 || family == 1; }

}  // namespace

CDeleteProgramDlg::CDeleteProgramDlg(QWidget* parent, const CFenloDoc* document)
    : CDeletionDialog({IDD, "删除程序", "程序名:", IDC_PROGRAMS, IDC_DELETE, IDC_CANCEL}, parent, document) {}

std::string CDeleteProgramDlg::ProgramName(const std::string& entry) { return entry.substr(0, entry.find(' ')); }

bool CDeleteProgramDlg::OnInitDialog() {
  CDeletionDialog::OnInitDialog();
  upload::WaitCursor wait;
  const fenlo::InstrumentLink link = Link();
  if (!listsPrograms(link.family)) return true;
  std::string text;
  int listed = 0;
  bool cancelled = false;
  {
    auto engine = fenlo::makeEngine(link);
    fenlo::RunningEngine running(*engine);
    // The connection waits behind the wait box; the progress window's Cancel ends a reading
    // that takes long (an instrument gone silent).
    listed = fenlo::connectBehindWaitBox(*this, *engine);
    if (listed == 0)
      listed = fenlo::runOnWorker([&] {
        engine->OpenProgressWindow();
        const int result = engine->ListPrograms(text, false);
        cancelled = !engine->IsRunning();
        engine->CloseProgressWindow();
        return result;
      });
  }
  // A failed connection was shown by the engine, a cancelled one needs no word, nor does a
  // reading the user cancelled that found nothing: only a whole reading without programs says
  // so.
  if (text.empty()) {
    if (listed == 0)
      platform::prompt::showId(kNoPrograms, platform::prompt::Icon::Warning);
    EndAtInit(-1);
    return true;
  }
  // The caption says why the list holds only part of the programs: the user's Cancel, or an
  // instrument that stopped answering.
  if (listed == upload::CUploadEngine::kListCutShort)
    setWindowTitle(windowTitle() +
                   QString::fromStdString(upload::textUtf8(cancelled ? kListCancelled : kListUnanswered)));
  std::size_t start = 0;
  for (std::size_t end = text.find('|'); end != std::string::npos; start = end + 1, end = text.find('|', start))
    AddEntry(text.substr(start, end - start));
  return true;
}

void CDeleteProgramDlg::OnOK() {
  const std::vector<std::string> entries = SelectedEntries();
  const fenlo::InstrumentLink link = Link();
  if (!entries.empty() && listsPrograms(link.family)) {
    auto engine = fenlo::makeEngine(link);
    fenlo::RunningEngine running(*engine);
    // Each deletion connects behind the wait box, whose Cancel and Escape end the wait; the
    // progress window comes once the instrument answers, so that the box is the window the
    // keyboard reaches meanwhile.
    for (const std::string& entry : entries) {
      const std::string name = ProgramName(entry);
      if (fenlo::connectBehindWaitBox(*this, *engine) != 0) break;
      const int deleted = fenlo::runOnWorker([&] {
        engine->OpenProgressWindow();
        upload::WaitCursor wait;
        const std::string step = upload::text(kDeleteText) + name;
        engine->BeginStep(upload::StepKind::Delete, step.c_str(), 1);
        const int result = engine->DeleteProgram(name, false);
        engine->Disconnect();
        return result;
      });
      if (deleted != 0) break;
    }
    engine->CloseProgressWindow();
  }
  EndDialog(platform::ui::IDOK);
}
