/*
 * Turns a picture or an empty-page request into a page file and loads it into the child browser.
 * ShowGraphic and ShowEmpty both end in Navigate, which records the path that OnPrintPreview later
 * tests. Requests made before OnInitialUpdate has finished are dropped, not kept for later. The
 * browser has no layout manager here: PlaceBrowser sets its geometry at the initial update and
 * after WM_SIZE.
 */
#include "Nvx/Dll/views/NvxHtmlView.h"

#include "Nvx/Dll/views/NvxHtmlBrowser.h"
#include "Nvx/Dll/views/NvxSplitterView.h"

#include "platform/ui/PdfFileDialog.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/TextDocumentPrinting.h"

#include <QPrinter>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>


IMPLEMENT_DYNCREATE(CNvxHtmlView, CNvxView)

CNvxHtmlView::CNvxHtmlView(QWidget* parent) : CNvxView(parent), m_pBrowser(new NvxHtmlBrowser(this)) {
  // A clicked link must not load another page, or m_strPage would no longer name the page shown.
  m_pBrowser->setOpenLinks(false);
  OnCommand(platform::ui::ID_FILE_PRINT_PREVIEW, [this] { OnPrintPreview(); });
}

QTextBrowser* CNvxHtmlView::Browser() const { return m_pBrowser; }

void CNvxHtmlView::OnPrintPreview() {
  if (m_strPage.empty()) return;
  ShowPrintPreview(*m_pBrowser->document());
}

void CNvxHtmlView::ShowPrintPreview(QTextDocument& document) {
  const QString title = m_pBrowser->documentTitle().isEmpty() ? windowTitle() : m_pBrowser->documentTitle();
  // The callback holds the document by reference, so the document has to outlive this call.
  platform::ui::previewAndPrint(platform::ui::applicationPrinter(), title,
                                [&document](QPrinter& printer, bool preview, platform::ui::PrintStatusDialog* status) {
                                  return platform::ui::printTextDocument(document, printer, preview, status);
                                },
                                window(), platform::ui::documentFolderOf(this));
}

void CNvxHtmlView::PlaceBrowser() {
  int extra = 0;
  // In a view 300 wide with a scroll bar of 16 the browser becomes 316 wide, and the view clips
  // the last 16. The flag is read only here, so a change to it shows at the next placing.
  if (m_bHideVScrollbar) extra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_pBrowser->setGeometry(0, 0, width() + extra, height());
}

void CNvxHtmlView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  PlaceBrowser();
  InitialUpdateDone();
}

// An empty path, as when the page could not be written, clears both the browser and the recorded
// page. Centring is set after the source so that it is measured on the new page.
void CNvxHtmlView::Navigate(const std::string& path, bool centred) {
  m_strPage = path;
  m_pBrowser->setSource(path.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(path)));
  m_pBrowser->SetCentredDown(centred && !path.empty());
}

void CNvxHtmlView::ShowGraphic(const std::string& strFile, BOOL bCenter, const DWORD* pColor) {
  if (!IsInitialUpdateDone()) return;
  Navigate(NvxCreateHtmlFile(strFile, bCenter, pColor), bCenter);
}

void CNvxHtmlView::ShowEmpty(const DWORD* pColor) {
  if (!IsInitialUpdateDone()) return;
  Navigate(NvxCreateHtmlFileEmpty(pColor), false);
}

BOOL CNvxHtmlView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // The view and its document first, the route target last.
  CNvxCmdDispatchMark mark(*this);
  if (TargetCmdMsg(*this, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CDocument* document = GetDocument(); document && TargetCmdMsg(*document, nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return RouteCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CNvxSplitterView* CNvxHtmlView::GetParentSplitter() const {
  for (QWidget* at = parentWidget(); at; at = at->parentWidget())
    if (auto* splitter = dynamic_cast<CNvxSplitterView*>(at)) return splitter;
  return nullptr;
}

LRESULT CNvxHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the message first; the browser is then fitted to the view's size.
  const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceBrowser();
  return result;
}
