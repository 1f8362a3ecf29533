/*
 * Turns menu commands and the upload window messages into operations on the instrument. The
 * selected port and instrument are read from the settings, and detectInstrument and
 * applyPortSettings pass family, port and baud rate to the document, from which each engine's link
 * is made. Handlers return at once while m_bBusy is set, and those that work with the instrument
 * hold it through a BusyScope; Cancel alone ignores it. The view also owns the progress sink the
 * engines report to, and withdraws it when destroyed.
 */
#include "software-upload/application/program/FenloView.h"

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/program/BusyScope.h"
#include "software-upload/application/program/CommandRules.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/program/MainFrame.h"
#include "software-upload/application/windows/DeleteLanguageDlg.h"
#include "software-upload/application/windows/DeleteProgramDlg.h"
#include "software-upload/application/windows/MemoryDlg.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/engine/UploadTexts.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"
#include "settings/UlmIni.h"
#include "settings/dialogs/ComSettingsPage.h"
#include "settings/dialogs/MySheet.h"

#include <QPainter>
#include <QPalette>

namespace {

constexpr unsigned kUnsupportedInstrument = 61353;
constexpr unsigned kOfflineQuestion = 61302;
constexpr unsigned kTitle = 57344;
constexpr unsigned kPortSettingsCaption = 372;
const char* const kBrand = "SolvarTerrak";

// The families for which a language can be deleted or the off-line mode set; 2 and 5 upload but
// are left out here.
bool talksUploadProtocol(int family) { return family == 0 || family == 1 || family == 4; }

// The off-line question's text names the OstraE; the instrument it asks about is the one chosen.
std::string offlineQuestion(int family) {
  std::string text = upload::textUtf8(kOfflineQuestion);
  const std::string named = fenlo::NameOfFamily(0);
  const std::string::size_type at = text.find(named);
  const std::string chosen = fenlo::NameOfFamily(family);
  // Swaps only the first mention: for family 1 "OstraE" becomes "OstraF". Family 100 has no name,
  // so the text then stays as it is.
  if (at != std::string::npos && !chosen.empty()) text.replace(at, named.size(), chosen);
  return text;
}

}  // namespace

using namespace fenlo;

CFenloView::CFenloView() : m_progressSink(this) {
  setAutoFillBackground(false);
  // The session stores just the pointer, so m_progressSink has to stay registered no longer than
  // this view lives.
  fenlo::setProgressSink(&m_progressSink);
  const HWND hwnd = platform::ui::windowHandle(this);
  platform::ui::setMessageHandler(hwnd, WM_START_UPLOAD, [this](WPARAM, LPARAM) { return OnStartUpload(); });
  platform::ui::setMessageHandler(hwnd, WM_CANCEL_UPLOAD, [this](WPARAM, LPARAM) { return OnCancelUpload(); });
  registerCommands();
}

CFenloView::~CFenloView() {
  // Withdraws the sink only if it is still this view's own; one that was registered later by
  // someone else stays.
  if (fenlo::progressSink() == &m_progressSink) fenlo::setProgressSink(nullptr);
}

CFenloDoc* CFenloView::GetDocument() const { return dynamic_cast<CFenloDoc*>(View::GetDocument()); }

// Null while the view's top-level window isn't a CMainFrame, so callers test it.
CMainFrame* CFenloView::frame() const { return qobject_cast<CMainFrame*>(window()); }

void CFenloView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Automatic background filling is off, so this fill is what covers the view's whole area.
  painter.fillRect(rect(), palette().color(QPalette::Button));
}

void CFenloView::registerCommands() {
  OnCommand(ID_TRANSFER_FILES, [this] { OnTransferFiles(); });
  OnCommand(ID_VIEW_SYSTEM, [this] { OnViewSystem(); });
  OnCommand(ID_SAVE_CONFIGURATION, [this] { OnSaveConfiguration(); });
  OnCommand(ID_DELETE_APPLICATION, [this] { OnDeleteApplication(); });
  OnCommand(ID_DELETE_LANGUAGE, [this] { OnDeleteSystemLanguage(); });
  OnCommand(ID_MEMORY, [this] { OnMemory(); });
  OnCommand(ID_OFFLINE_MODE, [this] { OnOfflineMode(); });
  OnCommand(ID_PORT_SETTINGS, [this] { OnPortSettings(); });
  int count = 0;
  const int* commands = InstrumentCommands(count);
  for (int i = 0; i < count; ++i) {
    const int id = commands[i];
    // Captures id by value because the loop variable is gone when this runs. Family and busy flag
    // are read through this at each call, so the state follows them without registering again.
    OnUpdateCommand(id, [this, id](platform::ui::CmdUI& ui) {
      ui.Enable(CommandEnabled(id, m_nInstrumentFamily, m_bBusy));
    });
  }
}

// Writes the family to the view, whose copy decides which commands are enabled, and to the
// document, whose copy the operations check; the two have to change together. An unknown name
// shows a message, sets family 100 and returns false. An empty name also gives family 100 but
// returns true, so callers that need an instrument test the name as well.
bool CFenloView::detectInstrument(unsigned& port, std::string& name) {
  CUlmIni::GetSelectedPortInstrument(port, name);
  const std::optional<int> family = FamilyOf(name);
  CFenloDoc* document = GetDocument();
  if (!family) {
    platform::prompt::showId(kUnsupportedInstrument);
    m_nInstrumentFamily = kNoFamily;
    document->m_nInstrumentFamily = kNoFamily;
    return false;
  }
  m_nInstrumentFamily = *family;
  document->m_nInstrumentFamily = *family;
  return true;
}

// The settings argument is the fallback, not the result: its baud rate is used only when the store
// has none.
void CFenloView::applyPortSettings(unsigned port, const std::string& name, SETTINGS settings) {
  CFenloDoc* document = GetDocument();
  document->m_nPort = static_cast<int>(port);
  if (CMainFrame* main = frame()) main->SetInstrumentPanes(platform::text::fromGbk(name), QString::fromUtf8(kBrand));
  // Nothing stored leaves the record's own baud rate: the store empties the text it misses.
  SETTINGS stored = settings;
  CUlmIni::GetSettings(name, stored);
  // atoi gives 0 for empty or non-numeric text, which selects the fallback: stored "9600" gives
  // 9600, stored "" with a fallback of "19200" gives 19200.
  const int baud = std::atoi(stored.m_csBaudrate.c_str());
  document->m_nBaudRate = baud > 0 ? baud : std::atoi(settings.m_csBaudrate.c_str());
}

void CFenloView::OnInitialUpdate() {
  m_bBusy = false;
  CFenloDoc* document = GetDocument();
  m_nInstrumentFamily = document->m_nInstrumentFamily;
  // The brand names the window whatever is attached: "SolvarTerrak - Fenlo".
  document->SetTitle(QString::fromUtf8(kBrand));
  if (QWidget* main = window()) {
    main->raise();
    main->activateWindow();
  }
  unsigned port = 0;
  std::string name;
  // With no instrument selected the family is already 100; the document keeps its port and baud
  // rate, and the application its placeholder name.
  if (!detectInstrument(port, name) || name.empty()) return;
  if (CFenloApp* app = CFenloApp::Instance()) app->m_strPortInstrument = name;
  applyPortSettings(port, name, SETTINGS());
}

void CFenloView::RunPortSettingsSheet() {
  const std::string caption = upload::text(kPortSettingsCaption);
  CMySheet sheet(caption.c_str());
  CComSettingsPage page;
  page.SetMode(1);
  sheet.AddPage(&page);
  sheet.RemoveApplyButton(true);
  sheet.DoModal();
}

// The sheet's outcome isn't looked at: the selection is read again from the settings however the
// sheet was closed.
void CFenloView::OnPortSettings() {
  if (m_bBusy) return;
  RunPortSettingsSheet();
  unsigned port = 0;
  std::string name;
  if (CMainFrame* main = frame()) main->setWindowTitle(QString::fromUtf8(kBrand) + QStringLiteral(" - Fenlo"));
  // Only an unknown name stops here. An empty one goes on, unlike in OnInitialUpdate, so the panes
  // and the stored name are updated for "no instrument" too.
  if (!detectInstrument(port, name)) return;
  if (CFenloApp* app = CFenloApp::Instance()) app->m_strPortInstrument = name;
  // The sheet's own defaults give way to 19200 baud and one stop bit when nothing is stored.
  SETTINGS settings;
  settings.m_csBaudrate = "19200";
  settings.m_csStopbits = "1";
  applyPortSettings(port, name, settings);
}

// Ignores a start message that arrives while a command runs. Family 2 is accepted by both upload
// calls and is sent to UploadToTeskInstrument here. The upload's result is dropped and the message
// is answered with 0 in each case.
long CFenloView::OnStartUpload() {
  if (m_bBusy) return 0;
  BusyScope busy(m_bBusy);
  CFenloDoc* document = GetDocument();
  switch (document->m_nInstrumentFamily) {
    case 0:
    case 1:
    case 4: document->UploadToInstrument(true); break;
    case 2:
    case 5: document->UploadToTeskInstrument(); break;
    default: break;
  }
  return 0;
}

// Has no busy check on purpose of its job: it is needed while an upload holds the flag, and it is
// handled then because runOnWorker keeps this thread's events going.
long CFenloView::OnCancelUpload() {
  GetDocument()->CancelUpload();
  return 0;
}

void CFenloView::OnSaveConfiguration() {
  if (m_bBusy) return;
  BusyScope busy(m_bBusy);
  CFenloDoc* document = GetDocument();
  // Narrower than the document's own check, which would also let families 0, 2 and 4 save.
  if (document->m_nInstrumentFamily == 1) document->SaveConfiguration();
}

void CFenloView::OnDeleteApplication() {
  if (m_bBusy) return;
  // Declared before the dialog, so the flag is cleared only after the dialog has been destroyed.
  BusyScope busy(m_bBusy);
  CDeleteProgramDlg dialog(nullptr, GetDocument());
  if (dialog.DoModal() == -1 && window() != nullptr) window()->setFocus();
}

void CFenloView::OnMemory() {
  if (m_bBusy) return;
  BusyScope busy(m_bBusy);
  CMemoryDlg dialog(nullptr, GetDocument());
  if (dialog.DoModal() == -1 && window() != nullptr) window()->setFocus();
}

// Connects, runs work on the calling thread and disconnects on a worker. When the connection fails
// it returns false, with neither work nor Disconnect called.
bool CFenloView::withConnectedEngine(const std::function<void()>& work) {
  auto engine = makeEngine(GetDocument()->Link());
  // Declared after engine so that it is destroyed first; the session never points to a destroyed
  // engine.
  RunningEngine running(*engine);
  if (connectBehindWaitBox(*window(), *engine) != 0) return false;
  work();
  runOnWorker([&engine] { return engine->Disconnect(); });
  return true;
}

void CFenloView::OnDeleteSystemLanguage() {
  if (m_bBusy) return;
  BusyScope busy(m_bBusy);
  // The engine would connect for any family, so the check comes before withConnectedEngine.
  if (!talksUploadProtocol(GetDocument()->m_nInstrumentFamily)) return;
  withConnectedEngine([] {
    CDeleteLanguageDlg dialog(nullptr);
    dialog.DoModal();
  });
}

void CFenloView::OnOfflineMode() {
  if (m_bBusy) return;
  BusyScope busy(m_bBusy);
  TERRAK_QUESTION(kOffline, "Fenlo", "61302", YesNo, Yes, System);
  // Any answer but Yes leaves the instrument untouched, as no engine exists yet.
  if (showMessage(kOffline, offlineQuestion(GetDocument()->m_nInstrumentFamily), kOfflineQuestion, kTitle,
                  platform::prompt::Icon::Warning) != platform::prompt::Answer::Yes)
    return;
  // The family is checked only after the question, so for other families a Yes ends here without a
  // connection.
  if (!talksUploadProtocol(GetDocument()->m_nInstrumentFamily)) return;
  auto engine = makeEngine(GetDocument()->Link());
  RunningEngine running(*engine);
  // Local mode and the disconnect are handed over as one piece of work, in that order, because the
  // mode has to be set while the link is still open.
  connectBehindWaitBox(*window(), *engine, [&engine] {
    engine->SetLocalMode();
    return engine->Disconnect();
  });
}
