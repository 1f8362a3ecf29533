/*
 * Prints a list control page by page through the painter of the print job. OnBeginPrinting
 * measures fonts, images and columns once and stores the frames, the column order and the pages
 * across; OnPrint then maps a page number to its rows and columns and draws from that stored
 * state, so it prints nothing until a job has begun. Screen sizes reach the paper through one
 * scale factor, the ratio of a sample text's widths in the printed and the screen font. The list
 * and the painter are borrowed and have to outlive the job's drawing, while the info object is
 * owned.
 */
#include "Nvx/Dll/views/NvxListViewPrinting.h"

#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxTextFit.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PrintInfo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QStandardItemModel>

#include <algorithm>

// Creation by run-time class lets the view make a derived printing object from its
// m_pPrintingClass.
IMPLEMENT_DYNCREATE(CNvxListViewPrinting, CObject)

namespace {

constexpr int kTaLeft = 0, kTaRight = 2, kTaCenter = 6;
constexpr std::size_t kCellLimit = 1024;
constexpr std::size_t kTitleLimit = 260;
// Measured in the screen font and in the printed font to get the scale, so changing this text
// changes the width of the printed columns.
const char kScaleSample[] = "Bla BLA 123456789 BlaBLA";

struct PageSetup {
  CRect margins{0, 0, 0, 0};
  BOOL metric = TRUE;
};

// One setup shared by all printing objects of the process, built on first use. OnBeginPrinting
// reads it, so a change does not touch the layout of a job already begun.
PageSetup& pageSetup() {
  static PageSetup setup;
  return setup;
}

// Windows' text metrics of a font given by its character height.
struct Metrics {
  int height = 0;
  int mid = 0;
  int descent = 0;
  int ascent = 0;
};

// mid is the distance from the top of a line to the middle of its characters, leaving out the
// leading above them. With height 84, ascent 66 and character height 70 the internal leading is 14
// and mid is (66 - 14) / 2 + 14 = 40. Subtracting mid from the middle of a row gives the top of
// centred text.
Metrics metricsOf(const QFont& font, QPaintDevice* device, int characterHeight) {
  const QFontMetrics fm(font, device);
  Metrics m;
  m.height = fm.height();
  m.ascent = fm.ascent();
  // A font whose line is lower than the character height asked for counts as having no leading.
  const int internalLeading = std::max(0, m.height - characterHeight);
  m.mid = (m.ascent - internalLeading) / 2 + internalLeading;
  m.descent = fm.descent() + fm.leading();
  return m;
}

QImage checkImage(bool checked) {
  QImage image(16, 16, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before the box is drawn.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawRect(1, 1, 13, 13);
  if (checked) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 4);
  }
  return image;
}

int alignOf(int format) {
  // The low two bits of an LVCFMT_ value hold the justification; masking keeps flags such as
  // LVCFMT_IMAGE from hiding it.
  switch (format & 3) {
    case 2: return kTaCenter;
    case 1: return kTaRight;
    default: return kTaLeft;
  }
}

CString libraryString(UINT id) {
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

}  // namespace

CNvxListViewPrintingInfo::CNvxListViewPrintingInfo(CNvxListCtrlQuickDraw* list, QPainter* dc, HINSTANCE module,
                                                   UINT formatMulti, UINT formatSingle)
    : m_pListCtrl(list),
      m_pDC(dc),
      m_hResource(module),
      m_nIDPageFormatMulti(formatMulti),
      m_nIDPageFormatSingle(formatSingle) {}

// Deletes nothing: the list and the painter belong to whoever started the job.
CNvxListViewPrintingInfo::~CNvxListViewPrintingInfo() {
  m_pListCtrl = nullptr;
  m_pDC = nullptr;
  m_hResource = nullptr;
}

CNvxListViewPrinting::CNvxListViewPrinting() {
  m_checkImages[0] = checkImage(false);
  m_checkImages[1] = checkImage(true);
}

CNvxListViewPrinting::~CNvxListViewPrinting() { delete m_pInfo; }

void CNvxListViewPrinting::SetPageSetup(const CRect& margins, BOOL metric) {
  pageSetup().margins = margins;
  pageSetup().metric = metric;
}

CNvxListCtrlQuickDraw* CNvxListViewPrinting::ListCtrl() const { return m_pInfo ? m_pInfo->m_pListCtrl : nullptr; }
QPainter* CNvxListViewPrinting::DC() const { return m_pInfo ? m_pInfo->m_pDC : nullptr; }

// Takes ownership of info and deletes the one of an earlier job. The order of the steps matters:
// the row height needs the fonts and the images, the frames need the row height, and the pages
// across need both the column widths and the edges of the data frame.
void CNvxListViewPrinting::OnBeginPrinting(CNvxListViewPrintingInfo* info, platform::ui::PrintInfo* printInfo) {
  delete m_pInfo;
  m_pInfo = info;
  CNvxListCtrlQuickDraw* list = ListCtrl();
  QPainter* painter = DC();
  const int rows = list ? list->GetItemCount() : 0;
  // Without rows or a device the page count becomes 0, which makes OnPrint return before it
  // touches the list.
  if (rows <= 0 || !painter || !painter->device()) {
    m_nPages = 0;
    if (printInfo) printInfo->SetMaxPage(0);
    return;
  }
  QPaintDevice* device = painter->device();
  const int h = NvxPrintFontHeight(device->logicalDpiY());

  m_fontDeco = QFont(platform::text::fromGbk(m_pInfo->m_strFontFaceNameDeco));
  // Qt wants a positive pixel size and the height is negative; the lower bound of 1 covers a very
  // low resolution, where the division gives 0.
  m_fontDeco.setPixelSize(std::max(-h, 1));
  m_fontDeco.setWeight(QFont::Normal);
  const Metrics deco = metricsOf(m_fontDeco, device, -h);
  m_nDecoHeight = deco.height;
  m_nDecoMid = deco.mid;

  QWidget* listWidget = list->itemView();
  const QFont screenFont = listWidget ? listWidget->font() : QFont();
  // Starts from the list's own font, so weight and slant carry over to paper; only family and size
  // are replaced.
  m_fontData = screenFont;
  m_fontData.setFamily(platform::text::fromGbk(platform::text::gbkLeft(m_pInfo->m_strFontFaceNameData, 32)));
  m_fontData.setPixelSize(std::max(-h, 1));
  const Metrics data = metricsOf(m_fontData, device, -h);
  m_nDataHeight = data.height;
  m_nDataMid = data.mid;
  m_nDataDescent = data.descent;
  m_nDataBlank = QFontMetrics(m_fontData, device).horizontalAdvance(' ');
  // 1.3 blanks in integer arithmetic: a blank of 20 units gives an indent of 26.
  m_nIndent = m_nDataBlank * 13 / 10;
  m_nRowHeight = m_nDataHeight + m_nDataDescent;

  const int printed = QFontMetrics(m_fontData, device).horizontalAdvance(kScaleSample);
  const int screen = listWidget ? QFontMetrics(screenFont, listWidget).horizontalAdvance(kScaleSample)
                                : QFontMetrics(screenFont).horizontalAdvance(kScaleSample);
  // A sample 1400 units wide in print and 160 on screen gives 8.75. A column then holds about as
  // much text on paper as on screen.
  m_dScale = screen > 0 ? static_cast<double>(printed) / screen : 1.0;

  m_dwExStyle = list->GetExtendedStyle();
  auto* stateList = dynamic_cast<CNvxListViewListCtrl*>(list);
  // Check states and images exist only in CNvxListViewListCtrl; another list prints without
  // pictures and with empty check boxes.
  m_pImageList = stateList ? stateList->GetSmallImageList() : nullptr;
  if (m_pImageList && m_pImageList->GetImageCount() > 0) {
    m_nImageCount = m_pImageList->GetImageCount();
    const QImage first = m_pImageList->image(0);
    // The first image sets the size for the whole list, including the check boxes. Without images,
    // a list with check boxes reserves 16 by 16.
    m_szImage = CSize(first.width(), first.height());
  } else {
    m_nImageCount = 0;
    m_szImage = (m_dwExStyle & LVS_EX_CHECKBOXES) ? CSize(16, 16) : CSize(0, 0);
  }
  m_szImagePrint = CSize(static_cast<int>(m_szImage.cx * m_dScale), static_cast<int>(m_szImage.cy * m_dScale));
  // Images can raise the row: 16 pixels at scale 8.75 are 140 units, and with a descent of 18 a
  // row of 102 becomes 158. This has to be settled before the frames are laid out.
  if (m_nImageCount > 0 && m_nDataDescent + m_szImagePrint.cy > m_nRowHeight)
    m_nRowHeight = m_nDataDescent + m_szImagePrint.cy;

  // QRect's right and bottom are the last pixels inside, CRect's lie one past them, hence the + 1.
  CRect area(printInfo ? printInfo->m_rectDraw.left() : 0, printInfo ? printInfo->m_rectDraw.top() : 0,
             printInfo ? printInfo->m_rectDraw.right() + 1 : device->width(),
             printInfo ? printInfo->m_rectDraw.bottom() + 1 : device->height());
  double paperWidth = 0, paperHeight = 0;
  // The margins of SetPageSetup come in only here; when the paper size is not known, the drawing
  // area is used without them.
  if (CNvxCDCHelper::GetPaperSizeInInches(printInfo, paperWidth, paperHeight)) {
    CDC dc(painter);
    dc.SetDeviceCaps(LOGPIXELSX, device->logicalDpiX());
    dc.SetDeviceCaps(LOGPIXELSY, device->logicalDpiY());
    dc.SetDeviceCaps(HORZRES, area.Width());
    dc.SetDeviceCaps(VERTRES, area.Height());
    area = CNvxCDCHelper::CalculatePrintArea(&dc, paperWidth, paperHeight, pageSetup().margins,
                                             pageSetup().metric);
  }
  m_layout = NvxLayoutPrintedPage(area, m_nDecoHeight, m_nRowHeight, !m_pInfo->m_strTitle2.empty(),
                                  !m_pInfo->m_strFooter.empty(), static_cast<UINT>(rows));
  m_nRowsPerPage = m_layout.nRowsPerPage;
  m_nRowPages = m_layout.nRowPages;

  m_vecColumns.clear();
  platform::ui::ControlTreeView* view = list->treeView();
  // A list without a tree view has no columns, so there are no pages across and the page count
  // ends up 0.
  const int columns = view ? view->itemModel()->columnCount() : 0;
  for (int i = 0; i < columns; ++i) {
    PRINT_COL column;
    column.nCol = i;
    column.nOrder = view->header()->visualIndex(i);
    // A column of 80 pixels at scale 8.75 becomes 700 units, plus three blanks of 20 to make 760.
    // The extra blanks cover the indents on both sides, which take 2.6 blanks together.
    column.nWidth = static_cast<int>(view->columnWidth(i) * m_dScale + 0.5) + 3 * m_nDataBlank;
    column.strText = platform::text::gbkLeft(NvxListColumnTitle(*list, i), kTitleLimit);
    column.nAlign =
        alignOf(view->itemModel()->headerData(i, Qt::Horizontal, platform::ui::HeaderFormatRole).toInt());
    // Column 0 may show images in any case, others only with LVS_EX_SUBITEMIMAGES, and a non-zero
    // answer to the message turns them off for that column.
    column.bImage = m_nImageCount > 0 && (i == 0 || (m_dwExStyle & LVS_EX_SUBITEMIMAGES)) &&
                    list->SendMessage(WM_NVX_LISTVIEW_NO_SUBITEM_IMAGES, static_cast<WPARAM>(i), 0) == 0;
    m_vecColumns.push_back(column);
  }
  // From here on an index into m_vecColumns is a display position, and the page ranges count in
  // it; nCol keeps the model column for fetching cells.
  std::stable_sort(m_vecColumns.begin(), m_vecColumns.end(),
                   [](const PRINT_COL& a, const PRINT_COL& b) { return a.nOrder < b.nOrder; });
  m_vecPages = NvxPrintPagesAcross(m_vecColumns, m_layout.rcData.left, m_layout.rcData.right);

  // Has to agree with NvxPrintedPageOf, which counts across first: 4 pages across and 4 down make
  // 16.
  m_nPages = static_cast<UINT>(m_vecPages.size()) * m_nRowPages;
  if (printInfo) {
    printInfo->SetMaxPage(static_cast<int>(m_nPages));
    QPrinter* printer = printInfo->m_pPrinter;
    // The page count is not known before this point. The message only informs the user that the
    // first page asked for lies past the end; the job is not ended here.
    if (printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > static_cast<int>(m_nPages)) {
      platform::prompt::Message message;
      message.text = platform::text::gbkToUtf8(libraryString(IDS_RANGE_AFTER_LAST));
      message.stringId = IDS_RANGE_AFTER_LAST;
      platform::prompt::show(message);
    }
  }
}

void CNvxListViewPrinting::OnPrint(platform::ui::PrintInfo* printInfo) {
  QPainter* painter = DC();
  if (!printInfo || !painter || m_nPages == 0 || m_vecPages.empty()) return;
  // The rows are counted again for each page, while the frames and the page count stay as they
  // were at the start of the job.
  const UINT rows = static_cast<UINT>(ListCtrl()->GetItemCount());
  const NvxPrintedPage page = NvxPrintedPageOf(static_cast<UINT>(printInfo->m_nCurPage),
                                               static_cast<UINT>(m_vecPages.size()), m_nRowsPerPage, rows);
  if (page.nRowPage == 0 || page.nColPage > m_vecPages.size()) return;
  painter->save();
  painter->setPen(QPen(Qt::black, 0));
  OnPrintPageHeader();
  OnPrintData(page.nRowPage, page.nColPage, page.nFirstRow, page.nLastRow);
  // Drawn after the cells, so that the grid lines lie on top of texts and images.
  OnPrintDataBk(page.nRowPage, page.nColPage, page.nFirstRow, page.nLastRow);
  OnPrintPageFooter(page.nRowPage, page.nColPage);
  painter->restore();
}

// x is the left edge, the right edge or the middle of the text, depending on align, and y is the
// top of the line; drawText wants the baseline, hence the ascent. The font and pen set here stay
// in the painter, so callers set their line pen again.
void CNvxListViewPrinting::Text(const QFont& font, int x, int y, int align, const CString& text) {
  QPainter* painter = DC();
  const QFontMetrics fm(font, painter->device());
  const QString shown = platform::text::fromGbk(text);
  const int width = fm.horizontalAdvance(shown);
  const int left = align == kTaRight ? x - width : align == kTaCenter ? x - width / 2 : x;
  painter->setFont(font);
  painter->setPen(Qt::black);
  painter->drawText(left, y + fm.ascent(), shown);
}

void CNvxListViewPrinting::PrintImage(const QImage& image, int x, int y) {
  if (image.isNull()) return;
  // Brings each picture to the common screen size first, so images of different sizes and the
  // check boxes fill the same space in print.
  const QImage sized = image.scaled(m_szImage.cx, m_szImage.cy);
  DC()->drawImage(QRect(x, y, m_szImagePrint.cx, m_szImagePrint.cy), sized);
}

void CNvxListViewPrinting::OnPrintPageHeader() {
  QPainter* painter = DC();
  const CRect& rc = m_layout.rcHeader;
  painter->drawRect(rc.left, rc.top, rc.Width(), rc.Height());
  const QFontMetrics fm(m_fontDeco, painter->device());
  const auto centred = [&](const CString& text, int y) {
    const int width = fm.horizontalAdvance(platform::text::fromGbk(text));
    Text(m_fontDeco, CenterHorz(rc, width), y, kTaLeft, text);
  };
  if (m_pInfo->m_strTitle2.empty()) {
    centred(m_pInfo->m_strTitle, CenterVert(rc, m_nDecoMid));
  } else {
    // Two lines sit half a line above and below the middle. In a frame 336 high from top 1, with
    // line height 84 and mid 40, they start at 87 and 171, exactly one line apart.
    centred(m_pInfo->m_strTitle, rc.Height() / 2 - m_nDecoHeight / 2 - m_nDecoMid + rc.top);
    centred(m_pInfo->m_strTitle2, rc.Height() / 2 + m_nDecoHeight / 2 - m_nDecoMid + rc.top);
  }
}

void CNvxListViewPrinting::OnPrintData(UINT, UINT colPage, int first, int last) {
  QPainter* painter = DC();
  CNvxListCtrlQuickDraw* list = ListCtrl();
  auto* stateList = dynamic_cast<CNvxListViewListCtrl*>(list);
  const CRect& data = m_layout.rcData;
  const PRINT_PAGE& page = m_vecPages[colPage - 1];
  painter->save();
  // Cuts off what runs past the frame: the rest of a column wider than the page, and a row higher
  // than the room left.
  painter->setClipRect(QRect(data.left, data.top, data.Width(), data.Height()));
  CDC dc(painter);
  // The fitting of texts measures with this device context, so it needs the printed font.
  dc.SelectFont(m_fontData);
  const bool checkBoxes = (m_dwExStyle & LVS_EX_CHECKBOXES) != 0;
  for (int k = 0; k <= last - first; ++k) {
    const int row = first + k;
    const int textY = m_nRowHeight / 2 - m_nDataMid + k * m_nRowHeight + data.top;
    const int imageY = (m_nRowHeight - m_szImagePrint.cy) / 2 + k * m_nRowHeight + data.top;
    // On a continued column the start lies left of the frame: with offset 100 the clip shows the
    // column from its unit 100 on.
    int x = data.left - page.nOffset;
    for (UINT j = page.nFirst; j <= page.nLast && j < m_vecColumns.size(); ++j) {
      const PRINT_COL& column = m_vecColumns[j];
      int used = 0;
      // The test is on the model column, so the check box moves with column 0 when the user
      // reorders the columns.
      if (column.nCol == 0 && checkBoxes) {
        const bool checked = stateList && stateList->GetCheck(row);
        PrintImage(m_checkImages[checked ? 1 : 0], x + m_nIndent, imageY);
        used = m_szImagePrint.cx + m_nIndent;
      }
      if (column.bImage) {
        const int image = stateList ? stateList->GetItemImage(row, column.nCol) : -1;
        if (image >= 0 && image < m_nImageCount) PrintImage(m_pImageList->image(image), x + used + m_nIndent, imageY);
        // The room is taken even when the row has no valid image, which keeps the texts of a
        // column in line.
        used += m_szImagePrint.cx + m_nIndent;
      }
      const int textX = column.nAlign == kTaLeft     ? x + m_nIndent + used
                        : column.nAlign == kTaCenter ? x + used + (column.nWidth - used) / 2
                                                     : x + column.nWidth - m_nIndent;
      const CString cell = platform::text::gbkLeft(NvxListCellText(*list, row, column.nCol), kCellLimit);
      // The text gets what is left after the indents and pictures: 760 - 2 * 26 - 166 = 542 units
      // for a column with a check box 140 wide and its indent.
      const CString shown = NvxAdjustString(&dc, column.nWidth - 2 * m_nIndent - used, cell);
      Text(m_fontData, textX, textY, column.nAlign, shown);
      x += column.nWidth;
    }
  }
  painter->restore();
}

void CNvxListViewPrinting::OnPrintDataBk(UINT, UINT colPage, int first, int last) {
  QPainter* painter = DC();
  const CRect& head = m_layout.rcColHeader;
  const CRect& data = m_layout.rcData;
  const PRINT_PAGE& page = m_vecPages[colPage - 1];
  // Ends with the last printed row rather than the frame, so a final page with 3 rows of 102 has a
  // grid 306 units high.
  const int clipBottom = data.top + (last - first + 1) * m_nRowHeight;
  painter->save();
  painter->setClipRect(QRect(head.left, head.top, head.Width(), clipBottom - head.top));
  CDC dc(painter);
  dc.SelectFont(m_fontData);
  const int textY = head.Height() / 2 - m_nDataMid + head.top;
  const int x0 = data.left - page.nOffset;
  int xEnd = x0;
  // xEnd can lie beyond the page when a column continues on the next one; the clip cuts the fill
  // and the lines there.
  for (UINT j = page.nFirst; j <= page.nLast && j < m_vecColumns.size(); ++j) xEnd += m_vecColumns[j].nWidth;
  painter->fillRect(QRect(x0, head.top, xEnd - x0, data.top - head.top), QColor(210, 210, 210));
  painter->setPen(QPen(Qt::black, 0));
  painter->drawLine(x0, head.top, x0, data.top);
  int x = x0;
  for (UINT j = page.nFirst; j <= page.nLast && j < m_vecColumns.size(); ++j) {
    const PRINT_COL& column = m_vecColumns[j];
    const int textX = column.nAlign == kTaLeft     ? x + m_nIndent
                      : column.nAlign == kTaCenter ? x + column.nWidth / 2
                                                   : x + column.nWidth - m_nIndent;
    Text(m_fontData, textX, textY, column.nAlign, NvxAdjustString(&dc, column.nWidth - 2 * m_nIndent, column.strText));
    x += column.nWidth;
    // Text has just replaced the pen, so the thin line pen is set again for each column edge.
    painter->setPen(QPen(Qt::black, 0));
    painter->drawLine(x - 1, head.top, x - 1, data.top);
  }
  painter->drawLine(head.left, head.top, xEnd, head.top);
  painter->drawLine(head.left, data.top, xEnd, data.top);
  if (m_dwExStyle & LVS_EX_GRIDLINES) {
    painter->drawLine(x0, data.top, x0, clipBottom - 1);
    int edge = x0;
    for (UINT j = page.nFirst; j <= page.nLast && j < m_vecColumns.size(); ++j) {
      edge += m_vecColumns[j].nWidth;
      painter->drawLine(edge - 1, data.top, edge - 1, clipBottom - 1);
    }
    // Each line takes the last unit of its row, so rows keep their height and the bottom line
    // stays inside the clip.
    for (int y = data.top + m_nRowHeight - 1; y < clipBottom; y += m_nRowHeight)
      painter->drawLine(head.left, y, xEnd, y);
    painter->drawLine(head.left, clipBottom - 1, xEnd, clipBottom - 1);
  }
  painter->restore();
}

void CNvxListViewPrinting::OnPrintPageFooter(UINT rowPage, UINT colPage) {
  QPainter* painter = DC();
  const CRect& rc = m_layout.rcFooter;
  // Needed because the page header's texts left their own pen behind.
  painter->setPen(QPen(Qt::black, 0));
  painter->drawRect(rc.left, rc.top, rc.Width(), rc.Height());
  // Read once per page, so date and time on a page agree, while later pages of a long job can show
  // a later time.
  const CNvxTime now;
  const CString date = now.FormatDate(0);
  const CString time = now.FormatTime(0);
  const auto callerFormat = [&](UINT id) {
    CString text;
    // Without an id or a module the text stays empty, fails the format check and so selects the
    // library's line.
    if (id != static_cast<UINT>(-1) && m_pInfo->m_hResource) NvxLoadString(m_pInfo->m_hResource, id, text);
    return text;
  };
  // With one page across, m_nPages equals the pages down and serves as the total. Otherwise the
  // line names both positions: page 6 with 3 across and 2 down passes 2, 3 and 2.
  const CString line =
      m_vecPages.size() == 1
          ? NvxPrintPageLineSingle(callerFormat(m_pInfo->m_nIDPageFormatSingle), libraryString(IDS_PAGE_SINGLE),
                                   rowPage, m_nPages, date, time)
          : NvxPrintPageLineMulti(callerFormat(m_pInfo->m_nIDPageFormatMulti), libraryString(IDS_PAGE_MULTI), rowPage,
                                  colPage, m_nRowPages, date, time);
  const QFontMetrics fm(m_fontDeco, painter->device());
  const auto centred = [&](const CString& text, int y) {
    Text(m_fontDeco, CenterHorz(rc, fm.horizontalAdvance(platform::text::fromGbk(text))), y, kTaLeft, text);
  };
  if (m_pInfo->m_strFooter.empty()) {
    centred(line, CenterVert(rc, m_nDecoMid));
  } else {
    centred(m_pInfo->m_strFooter, rc.Height() / 2 - m_nDecoHeight / 2 - m_nDecoMid + rc.top);
    centred(line, rc.Height() / 2 + m_nDecoHeight / 2 - m_nDecoMid + rc.top);
  }
}
