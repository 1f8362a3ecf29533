// The list view's side of printing: the print command and the job's hooks, which hand the
// layout and drawing to a printing object made for each job.

#include "Nvx/Dll/views/NvxListView.h"
#include "platform/ui/PrintInfo.h"

void CNvxListView::OnCmdFilePrint() {
  if (GetItemCount() > 0) CNvxViewExtensions::OnFilePrint(this);
}

bool CNvxListView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  delete m_pPrinting;
  m_pPrinting = nullptr;
  return CNvxView::OnPreparePrinting(info);
}

void CNvxListView::OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) {
  m_bPrinting = TRUE;
  auto* printInfo = new CNvxListViewPrintingInfo(m_pListCtrl, &painter, NvxGetNvxResourceHandle(),
                                                 static_cast<UINT>(-1), static_cast<UINT>(-1));
  if (!m_strPrintingFontFaceNameDeco.empty()) printInfo->m_strFontFaceNameDeco = m_strPrintingFontFaceNameDeco;
  if (!m_strPrintingFontFaceNameData.empty()) printInfo->m_strFontFaceNameData = m_strPrintingFontFaceNameData;
  printInfo->m_strTitle = OnGetPrintTitle();
  printInfo->m_strTitle2 = OnGetPrintTitle2();
  printInfo->m_strFooter = OnGetPrintFooter();
  delete m_pPrinting;
  CObject* made = m_pPrintingClass ? m_pPrintingClass->CreateObject() : nullptr;
  m_pPrinting = dynamic_cast<CNvxListViewPrinting*>(made);
  if (!m_pPrinting) {
    delete made;
    m_pPrinting = new CNvxListViewPrinting;
  }
  m_pPrinting->OnBeginPrinting(printInfo, &info);
}

void CNvxListView::OnPrepareDC(QPainter&, platform::ui::PrintInfo* info) {
  // The page count is known once the job has begun; pages past it end the run.
  if (info) info->m_bContinuePrinting = info->m_nCurPage <= info->GetMaxPage();
}

void CNvxListView::OnPrint(QPainter&, platform::ui::PrintInfo& info) {
  if (m_pPrinting) m_pPrinting->OnPrint(&info);
}

void CNvxListView::OnEndPrinting(QPainter&, platform::ui::PrintInfo&) {
  m_bPrinting = FALSE;
  delete m_pPrinting;
  m_pPrinting = nullptr;
}
