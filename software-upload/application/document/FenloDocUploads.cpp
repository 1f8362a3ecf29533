// The document's operations on the instrument: each makes its own engine, makes it the
// running one, runs it on a worker thread and destroys it before returning.

#include "software-upload/application/document/FenloDoc.h"

#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/document/WorkerRun.h"
#include "maker/uxk002/BrowseDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBoxType.h"

#include <filesystem>

namespace {

constexpr unsigned kBrowseFlags = 0x30;

// Gates UploadToInstrument and SaveConfiguration. Family 5 is left out because only
// UploadToTeskInstrument takes it; 3 and 100 are in neither check, so nothing runs for them.
bool uploadsFamily(int family) { return family == 0 || family == 1 || family == 2 || family == 4; }

}  // namespace

// Shared by both upload calls, which check the family first. The inner block ends the
// RunningEngine registration before engine.reset(), so CancelUpload can't reach an engine that is
// already destroyed.
short CFenloDoc::runUpload(const std::string& fileList, bool showSuccessMessage) {
  auto engine = fenlo::makeEngine(Link(), fileList, m_uploadDiskPaths);
  int result = 0;
  {
    fenlo::RunningEngine running(*engine);
    // Capturing the local engine by reference holds because runOnWorker returns only after the
    // operation has ended.
    result = fenlo::runOnWorker([&engine, showSuccessMessage] { return engine->UploadFiles(showSuccessMessage); });
  }
  engine.reset();
  return static_cast<short>(result);
}

short CFenloDoc::UploadToInstrument(bool showSuccessMessage) {
  if (!uploadsFamily(m_nInstrumentFamily)) return 0;
  return runUpload(m_strUploadSelection, showSuccessMessage);
}

short CFenloDoc::UploadToTeskInstrument() {
  if (m_nInstrumentFamily != 2 && m_nInstrumentFamily != 5) return 0;
  return runUpload(m_strUploadSelection, true);
}

bool CFenloDoc::ChooseConfigurationFolder(std::string& folder) {
  std::error_code error;
  // The error_code overload doesn't throw when the working directory can't be had, for example
  // because it was removed; the dialog then starts in the program's folder.
  std::string initial = std::filesystem::current_path(error).string();
  if (error) initial = fenlo::programFolder();
  // Over the main window, not where the screen puts a window without an owner.
  platform::ui::Application* application = platform::ui::Application::Instance();
  CBrowseDialog dialog(initial, nullptr, kBrowseFlags, QStringLiteral("Select directory"),
                       application != nullptr ? application->GetMainWnd() : nullptr);
  if (dialog.DoModal() != platform::ui::IDOK) return false;
  folder = dialog.GetPath();
  return true;
}

// Returns 0 when no folder is chosen or the family has no upload, 8 when the path is shorter than
// two characters ("x" gives 8, "C:" goes on), else the engine's own result. The early returns come
// before an engine exists, so the instrument isn't contacted.
short CFenloDoc::SaveConfiguration() {
  std::string folder;
  if (!ChooseConfigurationFolder(folder)) return 0;
  if (folder.size() < 2) return 8;
  if (!uploadsFamily(m_nInstrumentFamily)) return 0;
  auto engine = fenlo::makeEngine(Link());
  int result = 0;
  {
    fenlo::RunningEngine running(*engine);
    result = fenlo::runOnWorker([&engine, &folder] { return engine->DownloadConfiguration(folder); });
  }
  engine.reset();
  return static_cast<short>(result);
}

void CFenloDoc::CancelUpload() { fenlo::cancelRunningEngine(); }
