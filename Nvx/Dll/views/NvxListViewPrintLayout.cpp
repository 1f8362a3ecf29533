/*
 * Arithmetic that divides a printed list into pages, with no drawing and no kept state. The frames
 * come first and give the rows per page; the column widths and the frames' left and right edges
 * then give the pages across. A running page number is turned back into one block of rows and one
 * page across. The page line is formatted only after the conversions in its text have been
 * compared with the arguments that will follow.
 */
#include "Nvx/Dll/views/NvxListViewPrintLayout.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

namespace {

// crtVFormat on a format already checked by NvxPrintFormatFits.
std::string formatChecked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = platform::text::crtVFormat(format, args);
  va_end(args);
  return text;
}

}  // namespace

// At 600 dpi 6000 / 85 gives -70. The sign follows the GDI convention for a character height, so a
// caller that needs a pixel size negates it.
int NvxPrintFontHeight(int dpiY) { return -(dpiY * 10 / 85); }

// The data frame ends on a whole row. For an area of 0,0,1000,1000 with deco 20, rowHeight 30, one
// title and no footer text, the header ends at 61, the column headers at 111 and the footer starts
// at 959; of the 828 units from 111 to 939 the odd 18 are dropped, which leaves 27 rows.
NvxPrintPageLayout NvxLayoutPrintedPage(const CRect& area, int deco, int rowHeight, BOOL secondTitle, BOOL footer,
                                        UINT rows) {
  NvxPrintPageLayout page;
  const int l = area.left, t = area.top, r = area.right, b = area.bottom;
  page.rcHeader = CRect(l + 1, t + 1, r - 1, t + 1 + (secondTitle ? 4 : 3) * deco);
  const int headerBottom = page.rcHeader.bottom;
  page.rcColHeader = CRect(l + 1, headerBottom + deco, r - 1, headerBottom + deco + rowHeight);
  page.rcFooter = CRect(l + 1, b - (footer ? 3 : 2) * deco - 1, r - 1, b - 1);
  const int top = page.rcColHeader.bottom;
  const int limit = page.rcFooter.top - deco;
  const int height = std::max(rowHeight, 1);
  int bottom = limit >= top ? limit - (limit - top) % height : top;
  page.nRowsPerPage = static_cast<UINT>((bottom - top) / height);
  if (page.nRowsPerPage == 0) {
    // Not one row fits: one row per page, clipped to what is left above the footer.
    page.nRowsPerPage = 1;
    bottom = std::max(limit, top);
  }
  page.rcData = CRect(l + 1, top, r - 1, bottom);
  page.nRowPages = (rows + page.nRowsPerPage - 1) / page.nRowsPerPage;
  return page;
}

// Widths 60, 30, 250 and 20 on a page 100 wide give {0,0,1}, {2,0,2}, {2,100,2} and {2,200,3}: the
// wide column starts a page of its own, and the next column follows its last strip.
std::vector<NvxPrintPageAcross> NvxPrintPagesAcross(const std::vector<NvxPrintColumn>& columns, int left, int right) {
  std::vector<NvxPrintPageAcross> pages;
  if (columns.empty()) return pages;
  // At least 1, because the inner loop advances by this width and would not end with 0.
  const int width = std::max(right - left, 1);
  NvxPrintPageAcross current;
  int x = left;
  for (UINT j = 0; j < columns.size(); ++j) {
    const int columnWidth = columns[j].nWidth;
    if (x + columnWidth > left + width) {
      if (j != 0) {
        current.nLast = j - 1;
        pages.push_back(current);
      }
      current = NvxPrintPageAcross{j, 0, j};
      x = left;
      while (x - current.nOffset + columnWidth > left + width) {
        pages.push_back(NvxPrintPageAcross{j, current.nOffset, j});
        current.nOffset += width;
      }
      // The part already printed lies left of the page, so the columns after it see only the room
      // its last strip leaves.
      x = left - current.nOffset;
    }
    x += columnWidth;
  }
  current.nLast = static_cast<UINT>(columns.size() - 1);
  pages.push_back(current);
  return pages;
}

// Page 5 with 3 pages across, 27 rows per page and 40 rows is row page 2, column page 2, rows 27
// to 39. A zero among the first three arguments leaves nRowPage at 0, which callers can test.
NvxPrintedPage NvxPrintedPageOf(UINT page, UINT pagesAcross, UINT rowsPerPage, UINT rows) {
  NvxPrintedPage printed;
  if (page == 0 || pagesAcross == 0 || rowsPerPage == 0) return printed;
  printed.nRowPage = (page + pagesAcross - 1) / pagesAcross;
  printed.nColPage = page - pagesAcross * (printed.nRowPage - 1);
  printed.nFirstRow = static_cast<int>((printed.nRowPage - 1) * rowsPerPage);
  printed.nLastRow = static_cast<int>(std::min(static_cast<UINT>(printed.nFirstRow) + rowsPerPage, rows)) - 1;
  return printed;
}

BOOL NvxPrintFormatFits(const CString& format, const char* kinds) {
  std::size_t next = 0;
  const std::size_t wanted = std::strlen(kinds);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i >= format.size()) return FALSE;
    if (format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    }
    // Also refuses one conversion too many, since it would read an argument that was not passed.
    if (i >= format.size() || next >= wanted) return FALSE;
    const char conversion = format[i];
    const bool number = conversion == 'd' || conversion == 'i' || conversion == 'u';
    if (kinds[next] == 'd' ? !number : conversion != 's') return FALSE;
    ++next;
  }
  return next == wanted;
}

CString NvxPrintPageLineSingle(const CString& callerFormat, const CString& libraryFormat, UINT rowPage, UINT pages,
                               const CString& date, const CString& time) {
  // An empty caller format has no conversions and so falls back to the library's.
  const CString& format = NvxPrintFormatFits(callerFormat, "ddss") ? callerFormat : libraryFormat;
  // The library's text is checked as well, as it is a loaded resource; an empty line is the result
  // when neither fits.
  if (!NvxPrintFormatFits(format, "ddss")) return CString();
  return formatChecked(format.c_str(), rowPage, pages, date.c_str(), time.c_str());
}

CString NvxPrintPageLineMulti(const CString& callerFormat, const CString& libraryFormat, UINT rowPage, UINT colPage,
                              UINT rowPages, const CString& date, const CString& time) {
  const CString& format = NvxPrintFormatFits(callerFormat, "dddss") ? callerFormat : libraryFormat;
  if (!NvxPrintFormatFits(format, "dddss")) return CString();
  return formatChecked(format.c_str(), rowPage, colPage, rowPages, date.c_str(), time.c_str());
}
