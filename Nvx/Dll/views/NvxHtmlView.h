#pragma once
// CNvxHtmlView: the HTML root view, a QTextBrowser filling a view with the view protocol
// of CNvxView. ShowGraphic writes a picture page into the page cache (NvxHtmlPages.h) and
// shows it, once the initial update is done: the picture found by its drive path, a centred
// one in the middle of the view both ways (NvxHtmlBrowser.h). Commands go to the view, its document and only
// then its route target. HideVScrollbar widens the browser by a scroll bar's width so its
// vertical scroll bar lies outside the view. The print-preview command (57609) previews
// the page shown in the suite's print preview (platform/ui PrintPreview.h), whose Print runs
// the suite's print (a PDF put in place only when whole, a failure told); without a page it
// does nothing.

#include "Nvx/Dll/views/NvxHtmlPages.h"
#include "Nvx/Dll/views/NvxView.h"

class CNvxSplitterView;
class NvxHtmlBrowser;
class QTextBrowser;
class QTextDocument;

class NVX_API CNvxHtmlView : public CNvxView {
  DECLARE_DYNCREATE(CNvxHtmlView)

 public:
  explicit CNvxHtmlView(QWidget* parent = nullptr);

  void HideVScrollbar(BOOL bHide) { m_bHideVScrollbar = bHide; }
  BOOL HideVScrollbar() const { return m_bHideVScrollbar; }
  virtual void ShowGraphic(const std::string& strFile, BOOL bCenter, const DWORD* pColor);
  void ShowEmpty(const DWORD* pColor);
  QTextBrowser* Browser() const;
  // The page shown last, empty for none.
  const std::string& CurrentPage() const { return m_strPage; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  void OnInitialUpdate() override;
  // The print-preview command: the page shown, previewed; nothing without a page.
  void OnPrintPreview();

 protected:
  // The nearest ancestor that is a splitter view (or derives from one), through every parent.
  CNvxSplitterView* GetParentSplitter() const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The preview window of a page (modal), printed through the suite's print run.
  virtual void ShowPrintPreview(QTextDocument& document);

 private:
  void PlaceBrowser();
  void Navigate(const std::string& path, bool centred);

  BOOL m_bHideVScrollbar = FALSE;
  NvxHtmlBrowser* m_pBrowser;
  std::string m_strPage;
};
