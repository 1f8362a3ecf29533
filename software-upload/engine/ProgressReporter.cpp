/*
 * Translates the steps of an upload into calls on the progress dialog's sink. A step begins by
 * setting the total and item text, then ShowStepKind picks the panels, caption and Cancel state
 * for its kind, and StepTo moves the bar. OpenProgressWindow must come first, since without an
 * open window the step calls do nothing. Cancel only clears the running flag; no method here stops
 * on it, so the caller has to ask IsRunning.
 */
#include "software-upload/engine/ProgressReporter.h"

#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "software-upload/engine/UploadTexts.h"

namespace upload {

namespace {

constexpr unsigned kWaitText = 329;
constexpr unsigned kDownloadCaption = 61357;
constexpr unsigned kReinitialiseCaption = 61309;

// Searched in UTF-8, where a separator byte is always a character of its own.
std::string fileNamePart(const std::string& path) { return platform::fs::fileName(path); }

// A missing string must not leave an empty caption; the fallbacks are plain ASCII, which reads the
// same in the GBK that setCaption expects.
std::string textOr(unsigned id, const char* fallback) {
  std::string loaded = text(id);
  return loaded.empty() ? std::string(fallback) : loaded;
}

struct KindLook {
  bool cancel;
  bool connecting;
  bool erasing;
  bool bar;
};

// Connect, Delete, Memory and Reinitialise switch Cancel off; the other kinds get both Cancel and
// the bar.
KindLook lookOf(StepKind kind) {
  switch (kind) {
    case StepKind::Connect: return {false, true, false, false};
    case StepKind::Delete: return {false, false, true, false};
    case StepKind::Memory:
    case StepKind::Reinitialise: return {false, false, false, false};
    default: return {true, false, false, true};
  }
}

}  // namespace

// A window still open is closed through the sink, so the sink must outlive the reporter.
CProgressReporter::~CProgressReporter() { CloseProgressWindow(); }

void CProgressReporter::SetUploadParameters(int portNumber, int baudRate, int family,
                                            const std::string& fileList, UploadDiskPaths diskPaths) {
  portNumber_ = portNumber;
  baudRate_ = baudRate;
  family_ = family;
  fileList_ = fileList;
  diskPaths_ = std::move(diskPaths);
  running_.store(true);
  lastReturnCode = 0;
  // The sink is not told, so call this only while no window is open; otherwise a later
  // CloseProgressWindow would do nothing.
  windowOpen_ = false;
}

void CProgressReporter::OpenProgressWindow() {
  if (windowOpen_ || sink_ == nullptr) return;
  sink_->openWindow();
  sink_->showPanel(ProgressPanel::Connecting, false);
  sink_->showPanel(ProgressPanel::Erasing, false);
  sink_->showPanel(ProgressPanel::Bar, false);
  sink_->showPanel(ProgressPanel::Working, false);
  sink_->update();
  // Set only after the null test on sink_, so the step methods test this flag alone; the sink must
  // not be replaced by nullptr while the window is open.
  windowOpen_ = true;
}

void CProgressReporter::CloseProgressWindow() {
  if (!windowOpen_) return;
  sink_->closeWindow();
  windowOpen_ = false;
}

void CProgressReporter::BeginStep(StepKind kind, const char* text, int total) {
  if (!windowOpen_) return;
  // Decoding comes before the split because the second byte of a GBK character can be 0x5C, the
  // backslash, and would cut the name there. The parameter hides the function text, hence
  // upload::text.
  sink_->setProgress(total, fileNamePart(platform::text::gbkToUtf8(text != nullptr ? text : upload::text(kWaitText))));
  ShowStepKind(kind);
}

void CProgressReporter::BeginFileStep(StepKind kind, const std::string& shown, int total) {
  if (!windowOpen_) return;
  sink_->setProgress(total, fileNamePart(shown));
  ShowStepKind(kind);
}

void CProgressReporter::ShowStepKind(StepKind kind) {
  if (!windowOpen_) return;
  const KindLook look = lookOf(kind);
  sink_->enableCancel(look.cancel);
  sink_->showPanel(ProgressPanel::Connecting, look.connecting);
  sink_->showPanel(ProgressPanel::Erasing, look.erasing);
  // The bar panel comes last: every other panel shown switches the bar mode off.
  sink_->showPanel(ProgressPanel::Bar, look.bar);
  switch (kind) {
    case StepKind::Memory:
      sink_->showPanel(ProgressPanel::Working, true);
      break;
    case StepKind::Reinitialise:
      sink_->showPanel(ProgressPanel::Working, true);
      sink_->setCaption(textOr(kReinitialiseCaption, "Initialize: "));
      break;
    case StepKind::Connect:
    case StepKind::Delete:
    case StepKind::Transfer:
      sink_->showPanel(ProgressPanel::Working, false);
      break;
    case StepKind::Download:
      sink_->setCaption(textOr(kDownloadCaption, "Download in progress"));
      break;
    default:
      break;
  }
  sink_->update();
}

void CProgressReporter::StepTo(int position) {
  if (!windowOpen_) return;
  sink_->stepProgress(position);
}

void CProgressReporter::EnableCancel(bool enabled) {
  if (!windowOpen_) return;
  sink_->enableCancel(enabled);
}

int CProgressReporter::PumpMessages() {
  if (sink_ != nullptr) sink_->pumpOneMessage();
  return 0;
}

}  // namespace upload
