#pragma once
// Printing a list view as a table: CNvxListViewPrintingInfo says what to print (list,
// printer, fonts, titles, footer, page-line formats); CNvxListViewPrinting lays the pages
// out once (NvxListViewPrintLayout) and draws one page per OnPrint: a framed header with one
// or two titles, a grey row of column headers, the rows that fit, grid lines when the list
// shows them, and a framed footer with an optional text and the page line with date and
// time. Columns keep their screen widths scaled to the printer and their display order;
// those that do not fit continue on further pages across.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/views/NvxListViewPrintLayout.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QFont>
#include <QImage>

#include <vector>

class CImageList;
class CNvxListCtrlQuickDraw;
class QPainter;
namespace platform::ui {
struct PrintInfo;
}

class NVX_API CNvxListViewPrintingInfo : public CObject {
 public:
  CNvxListViewPrintingInfo(CNvxListCtrlQuickDraw* list, QPainter* dc, HINSTANCE module, UINT formatMulti,
                           UINT formatSingle);
  ~CNvxListViewPrintingInfo() override;
  CNvxListViewPrintingInfo(const CNvxListViewPrintingInfo&) = delete;
  CNvxListViewPrintingInfo& operator=(const CNvxListViewPrintingInfo&) = delete;

  CNvxListCtrlQuickDraw* m_pListCtrl = nullptr;
  QPainter* m_pDC = nullptr;
  CString m_strFontFaceNameDeco = "Arial";
  CString m_strFontFaceNameData = "Arial";
  CString m_strTitle;
  CString m_strTitle2;
  CString m_strFooter;
  HINSTANCE m_hResource = nullptr;
  UINT m_nIDPageFormatMulti = static_cast<UINT>(-1);
  UINT m_nIDPageFormatSingle = static_cast<UINT>(-1);
};

class NVX_API CNvxListViewPrinting : public CObject {
  DECLARE_DYNCREATE(CNvxListViewPrinting)

 public:
  using PRINT_COL = NvxPrintColumn;
  using PRINT_PAGE = NvxPrintPageAcross;
  enum : UINT { IDS_PAGE_MULTI = 26062, IDS_PAGE_SINGLE = 26063, IDS_RANGE_AFTER_LAST = 26064 };

  CNvxListViewPrinting();
  ~CNvxListViewPrinting() override;
  CNvxListViewPrinting(const CNvxListViewPrinting&) = delete;
  CNvxListViewPrinting& operator=(const CNvxListViewPrinting&) = delete;

  // The info passes to the printing object.
  virtual void OnBeginPrinting(CNvxListViewPrintingInfo* info, platform::ui::PrintInfo* printInfo);
  virtual void OnPrint(platform::ui::PrintInfo* printInfo);

  // Margins in hundredths of a millimetre (metric) or thousandths of an inch, for every job.
  static void SetPageSetup(const CRect& margins, BOOL metric);

  UINT Pages() const { return m_nPages; }
  UINT RowPages() const { return m_nRowPages; }
  UINT RowsPerPage() const { return m_nRowsPerPage; }
  int DecoHeight() const { return m_nDecoHeight; }
  int RowHeight() const { return m_nRowHeight; }
  const NvxPrintPageLayout& Layout() const { return m_layout; }
  const std::vector<PRINT_COL>& Columns() const { return m_vecColumns; }
  const std::vector<PRINT_PAGE>& PagesAcross() const { return m_vecPages; }

 protected:
  virtual void OnPrintPageHeader();
  virtual void OnPrintData(UINT rowPage, UINT colPage, int first, int last);
  virtual void OnPrintDataBk(UINT rowPage, UINT colPage, int first, int last);
  virtual void OnPrintPageFooter(UINT rowPage, UINT colPage);
  CNvxListCtrlQuickDraw* ListCtrl() const;
  QPainter* DC() const;
  void PrintImage(const QImage& image, int x, int y);
  static int CenterHorz(const CRect& rect, int width) { return (rect.Width() - width) / 2 + rect.left; }
  static int CenterVert(const CRect& rect, int middle) { return rect.Height() / 2 - middle + rect.top; }

  CNvxListViewPrintingInfo* m_pInfo = nullptr;
  double m_dScale = 1.0;
  UINT m_nPages = 0;
  UINT m_nRowPages = 0;
  UINT m_nRowsPerPage = 0;
  QFont m_fontDeco;
  int m_nDecoHeight = 0;
  int m_nDecoMid = 0;
  QFont m_fontData;
  int m_nDataHeight = 0;
  int m_nDataMid = 0;
  int m_nDataDescent = 0;
  int m_nDataBlank = 0;
  int m_nIndent = 0;
  int m_nRowHeight = 0;
  NvxPrintPageLayout m_layout;
  QImage m_checkImages[2];
  int m_nImageCount = 0;
  CImageList* m_pImageList = nullptr;
  CSize m_szImage;
  CSize m_szImagePrint;
  DWORD m_dwExStyle = 0;
  std::vector<PRINT_COL> m_vecColumns;
  std::vector<PRINT_PAGE> m_vecPages;

 private:
  void Text(const QFont& font, int x, int y, int align, const CString& text);
};
