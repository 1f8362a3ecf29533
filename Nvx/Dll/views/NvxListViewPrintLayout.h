#pragma once
// The page layout of a printed list, as plain arithmetic on printer units: the frames of a
// page (header, column headers, rows, footer), the rows per page and pages down, the pages
// across that the columns need (a column wider than a page continues shifted by one
// printable width), which rows and columns a page number shows, and the page line.
//
// Sound where the layout alone would fail: a page on which not one row fits prints one row
// per page, clipped; a caller's page-line format is used only when its conversions are the
// expected ones in order, else the library's own.

#include "platform/ui/winapi/GdiTypes.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <vector>

// One printed column (display order is the order of the vector).
struct NvxPrintColumn {
  int nCol = 0;
  int nOrder = 0;
  int nWidth = 0;
  BOOL bImage = FALSE;
  CString strText;
  int nAlign = 0;  // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
};

// One page across: the columns from nFirst to nLast, the first shifted left by nOffset.
struct NvxPrintPageAcross {
  UINT nFirst = 0;
  int nOffset = 0;
  UINT nLast = 0;
  bool operator==(const NvxPrintPageAcross& other) const {
    return nFirst == other.nFirst && nOffset == other.nOffset && nLast == other.nLast;
  }
};

struct NvxPrintPageLayout {
  CRect rcHeader;
  CRect rcColHeader;
  CRect rcData;
  CRect rcFooter;
  UINT nRowsPerPage = 0;
  UINT nRowPages = 0;
};

// The height of the printed fonts: -(dpi * 10 / 85).
NVX_API int NvxPrintFontHeight(int dpiY);

// The frames inside area (the printable area within the margins) for decoration lines of
// height deco, rows of height rowHeight, with or without a second title and a footer text.
NVX_API NvxPrintPageLayout NvxLayoutPrintedPage(const CRect& area, int deco, int rowHeight, BOOL secondTitle,
                                                BOOL footer, UINT rows);

// The pages across for the columns' widths between the data area's left and right edges.
NVX_API std::vector<NvxPrintPageAcross> NvxPrintPagesAcross(const std::vector<NvxPrintColumn>& columns, int left,
                                                            int right);

// Page numbers run across first: all column pages of the first block of rows, then the next.
struct NvxPrintedPage {
  UINT nRowPage = 0;  // from 1
  UINT nColPage = 0;  // from 1
  int nFirstRow = 0;
  int nLastRow = -1;
};
NVX_API NvxPrintedPage NvxPrintedPageOf(UINT page, UINT pagesAcross, UINT rowsPerPage, UINT rows);

// The page line: callerFormat when its conversions are exactly those of libraryFormat's
// kind (single: %d %d %s %s; multi: %d %d %d %s %s; d, i or u for the numbers, no widths
// taken from arguments, no length modifiers), else libraryFormat.
NVX_API CString NvxPrintPageLineSingle(const CString& callerFormat, const CString& libraryFormat, UINT rowPage,
                                       UINT pages, const CString& date, const CString& time);
NVX_API CString NvxPrintPageLineMulti(const CString& callerFormat, const CString& libraryFormat, UINT rowPage,
                                      UINT colPage, UINT rowPages, const CString& date, const CString& time);
// Whether format's conversions are exactly kinds ('d' for a number, 's' for a text).
NVX_API BOOL NvxPrintFormatFits(const CString& format, const char* kinds);
