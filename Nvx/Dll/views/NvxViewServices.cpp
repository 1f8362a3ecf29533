// The services the view mix-in offers its views: context help, the popup-menu pass and
// printing.

#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"
#include "Nvx/Dll/views/NvxViewExtensions.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printing.h"
#include "platform/ui/View.h"
#include "platform/ui/winapi/CurrentMessage.h"

#include <QPrinter>

namespace {

constexpr UINT kHelpContext = 0x0001;  // HELP_CONTEXT
// Added to a view's own help ID to form the help context: an ID of 0x81 asks for 0x20081.
constexpr DWORD kResourceHelpBase = 0x20000;
// Counted in bytes of UTF-8, not characters.
constexpr std::size_t kMaxDocumentName = 31;

// Enables the main window again when the print disabled it.
class MainWindowDisabled {
 public:
  // Keeps the pointer only when this object did the disabling; a window found disabled is left for
  // whoever disabled it, and the destructor then does nothing.
  MainWindowDisabled() {
    platform::ui::Application* application = platform::ui::Application::Instance();
    m_window = application ? application->GetMainWnd() : nullptr;
    if (m_window && m_window->isEnabled()) m_window->setEnabled(false);
    else m_window = nullptr;
  }
  ~MainWindowDisabled() {
    if (m_window) m_window->setEnabled(true);
  }
  MainWindowDisabled(const MainWindowDisabled&) = delete;
  MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

 private:
  // Becomes null by itself if the window is destroyed during the print, so the destructor does not
  // touch a dead window.
  QPointer<QWidget> m_window;
};

// Whether the command being run is print direct (the current message names it).
bool isPrintDirectCommand() {
  // The high word of wParam carries the notification code, so the low word alone is compared with
  // the command.
  const MSG& now = platform::ui::currentMessage();
  return now.message == WM_COMMAND && LOWORD(now.wParam) == platform::ui::ID_FILE_PRINT_DIRECT;
}

}  // namespace

BOOL CNvxViewExtensions::OnCommandHelp(LPARAM lParam) {
  // A view without a help ID answers FALSE even when lParam names a context.
  if (!m_nHelpID) return FALSE;
  const DWORD context = lParam ? static_cast<DWORD>(lParam) : m_nHelpID + kResourceHelpBase;
  NvxGetHelpApp().ShowHelp(context, kHelpContext);
  return TRUE;
}

void CNvxViewExtensions::InitMenuPopupFix(QWidget* pWnd, CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CNvxDialogExtensions::InitMenuPopupFix(pWnd, pPopupMenu, nIndex, bSysMenu);
}

std::string CNvxViewExtensions::PrintDocumentName(CView* pView) {
  if (!pView) return {};
  std::string name;
  // An empty title is kept: the frame's caption is asked just for a view with no document.
  if (platform::ui::Document* document = pView->GetDocument()) {
    name = document->GetTitle().toStdString();
  } else {
    if (QWidget* frame = NvxGetParentFrame(pView)) name = frame->windowTitle().toStdString();
  }
  // name[cut] is the first byte dropped. If it continues a character, cut moves back to that
  // character's first byte: a two-byte character at bytes 30 and 31 leaves 30 bytes.
  if (name.size() > kMaxDocumentName) {
    // Cut on a character boundary: the name is UTF-8.
    std::size_t cut = kMaxDocumentName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

BOOL CNvxViewExtensions::OnFilePrint(CView* pView, QPrinter* pPrinter) {
  if (!pView) return FALSE;
  QPrinter& printer = pPrinter ? *pPrinter : platform::ui::applicationPrinter();
  // Print direct: no print dialog, the application's printer as it stands.
  if (!pPrinter && !isPrintDirectCommand()) {
    platform::ui::PrintDialog dialog(&printer, pView->window());
    if (dialog.exec() != QDialog::Accepted) return FALSE;
  }
  if (!platform::ui::choosePrintFile(printer, pView->window())) return FALSE;
  const QString document = QString::fromStdString(PrintDocumentName(pView));
  printer.setDocName(document);
  platform::ui::PrintResult result;
  {
    // Declared before the status dialog, so it is destroyed after it: the dialog goes first, then
    // the main window is enabled, and both happen before the error message below.
    MainWindowDisabled disabled;
    const bool toFile = !printer.outputFileName().isEmpty();
    platform::ui::PrintStatusDialog status(document, toFile ? QStringLiteral("PDF") : printer.printerName(),
                                           toFile ? printer.outputFileName() : QString());
    status.show();
    result = platform::ui::printView(*pView, printer, false, &status);
  }
  if (!result.ok)
    platform::prompt::show(platform::ui::texts::printFailed(result.error), "", platform::prompt::Icon::Error);
  // A cancelled or aborted print answers FALSE too, without an error message when the result
  // itself is ok.
  return result.ok && !result.cancelled && !result.aborted ? TRUE : FALSE;
}
