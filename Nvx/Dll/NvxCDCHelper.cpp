/*
 * Draws on and measures device contexts through static functions that keep nothing between calls.
 * The drawing functions put back the brushes, colours and pens they change, while SelectClipRect
 * leaves its clip in force and hands the caller the old box. The paper functions build on each
 * other: the printer overload fills a DEVMODE for the other overload, which turns to the
 * paper-code table for a missing side. CalculatePrintArea takes its paper size in inches, the unit
 * they deliver.
 */
#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/NvxCompare.h"

#include "Nvx/Dll/NvxPaperSizes.h"

#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CNvxCDCHelper, CObject)

CRect CNvxCDCHelper::SelectClipRect(CDC* dc, CRect rectangle) {
  if (!dc) return {};
  CRect previous;
  // This must be read before the new clip replaces it; an error counts as no clip.
  if (!dc->HasClipRgn() || dc->GetClipBox(&previous) == RGN_ERROR) previous = CRect();
  if (dc->IsPrintPreview()) {
    const CPoint topLeft = dc->PrinterToScreen(rectangle.TopLeft());
    const CPoint bottomRight = dc->PrinterToScreen(rectangle.BottomRight());
    rectangle = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    rectangle.OffsetRect(dc->GetViewportOrg().x, dc->GetViewportOrg().y);
  }
  dc->SelectClipRect(&rectangle);
  return previous;
}

void CNvxCDCHelper::DrawFocusFrame(CDC* dc, const RECT& r) {
  QPainter* painter = dc ? dc->painter() : nullptr;
  if (!painter) return;
  painter->save();
  painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
  // A one-pixel pen covers one pixel more than the width given, hence the - 1: left 0 and right 10
  // paint columns 0 to 9.
  painter->drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  painter->restore();
}

void CNvxCDCHelper::DrawRubberBand(CDC* dc, CRect rectangle) {
  if (!dc) return;
  rectangle.NormalizeRect();
  if (rectangle.IsRectEmpty()) return;
  const CBrush previous = dc->SelectObject(CBrush::halftone());
  const int w = rectangle.Width(), h = rectangle.Height();
  dc->PatBlt(rectangle.left, rectangle.top, w, 1, PATINVERT);
  // The right and bottom strips lie on the coordinates right and bottom themselves, just outside
  // the rectangle's own pixels: for 0 to 10 the frame touches columns 0 and 10.
  dc->PatBlt(rectangle.right, rectangle.top, 1, h, PATINVERT);
  dc->PatBlt(rectangle.left, rectangle.bottom, w, 1, PATINVERT);
  dc->PatBlt(rectangle.left, rectangle.top, 1, h, PATINVERT);
  dc->SelectObject(previous);
}

void CNvxCDCHelper::MakeDlgDisabled(CDC* dc, CRect rectangle) {
  if (!dc) return;
  rectangle.NormalizeRect();
  const int w = rectangle.Width(), h = rectangle.Height();
  CDC memory;
  CBitmap mono;
  if (w <= 0 || h <= 0 || !memory.CreateCompatibleDC(dc) || !mono.CreateBitmap(w, h, 1, 1, nullptr)) return;
  const HBITMAP previousBitmap = memory.SelectObject(&mono);
  memory.PatBlt(0, 0, w, h, WHITENESS);
  // Copying to a monochrome bitmap turns pixels of the background colour into 1 and all others
  // into 0. The first copy marks the button face, the second adds the highlight by SRCPAINT (or),
  // so the zeros left are the text and lines to emboss.
  const COLORREF previousBk = dc->SetBkColor(platform::ui::GetSysColor(COLOR_BTNFACE));
  memory.BitBlt(0, 0, w, h, dc, rectangle.left, rectangle.top, SRCCOPY);
  dc->SetBkColor(platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT));
  memory.BitBlt(0, 0, w, h, dc, rectangle.left, rectangle.top, SRCPAINT);
  // Going back to colour, mask zeros take the text colour and ones the background colour, so black
  // and white are needed for the raster operation below.
  dc->SetBkColor(0xFFFFFF);
  const COLORREF previousText = dc->SetTextColor(0);
  // 0xB8074A: where the bitmap is black the brush is painted, where white the DC stays.
  const CBrush previousBrush = dc->SelectObject(CBrush::solid(platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT)));
  // The highlight goes first, one pixel right and down, so that the shadow drawn next covers it
  // where they overlap. The size shrinks by one to stay inside the rectangle.
  dc->BitBlt(rectangle.left + 1, rectangle.top + 1, w - 1, h - 1, &memory, 0, 0, 0x00B8074A);
  dc->SelectObject(CBrush::solid(platform::ui::GetSysColor(COLOR_BTNSHADOW)));
  dc->BitBlt(rectangle.left, rectangle.top, w, h, &memory, 0, 0, 0x00B8074A);
  dc->SelectObject(previousBrush);
  dc->SetBkColor(previousBk);
  dc->SetTextColor(previousText);
  memory.SelectBitmap(previousBitmap);
}

BOOL CNvxCDCHelper::PaperSizeOfCode(int code, double& width, double& height) {
  return nvx::paperSizeInInches(code, width, height);
}

BOOL CNvxCDCHelper::GetPaperSizeInInches(const DEVMODE* mode, double& width, double& height) {
  width = height = 0;
  if (!mode) return FALSE;
  // An inch has 254 tenths of a millimetre: 2100 gives about 8.27. Explicit sides take precedence
  // over the paper code.
  if (mode->dmFields & DM_PAPERLENGTH) height = mode->dmPaperLength / 254.0;
  if (mode->dmFields & DM_PAPERWIDTH) width = mode->dmPaperWidth / 254.0;
  if (!NvxIsEqual(width, 0.0) && !NvxIsEqual(height, 0.0)) return TRUE;
  if (!(mode->dmFields & DM_PAPERSIZE)) return FALSE;
  double tableWidth = 0, tableHeight = 0;
  nvx::paperSizeInInches(mode->dmPaperSize, tableWidth, tableHeight);
  if (width == 0.0) width = tableWidth;
  if (height == 0.0) height = tableHeight;
  // Decided before the defaults go in: the caller may get FALSE together with a side taken from A4
  // (210 x 297 mm).
  const BOOL found = width != 0.0 && height != 0.0;
  if (width == 0.0) width = 210.0 / 25.4;
  if (height == 0.0) height = 297.0 / 25.4;
  return found;
}

BOOL CNvxCDCHelper::GetPaperSizeInInches(platform::ui::PrintInfo* info, double& width, double& height) {
  width = height = 0;
  if (!info || !info->m_pPrinter) return FALSE;
  const QSizeF paper = info->m_pPrinter->pageLayout().pageSize().size(QPageSize::Millimeter);
  DEVMODE mode;
  // With only these two bits set, the paper code is not consulted.
  mode.dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
  mode.dmPaperWidth = static_cast<short>(std::lround(paper.width() * 10));
  mode.dmPaperLength = static_cast<short>(std::lround(paper.height() * 10));
  return GetPaperSizeInInches(&mode, width, height);
}

CRect CNvxCDCHelper::CalculatePrintArea(CDC* printer, double paperWidth, double paperHeight, CRect margins,
                                        int hundredthsOfMillimetre) {
  if (!printer) return {};
  const int dx = printer->GetDeviceCaps(LOGPIXELSX), dy = printer->GetDeviceCaps(LOGPIXELSY);
  const int rx = printer->GetDeviceCaps(HORZRES), ry = printer->GetDeviceCaps(VERTRES);
  // The paper in pixels less the printable pixels is the unprintable edge of both sides together;
  // it is split evenly below. At 600 dpi, 8.5 inches are 5100 pixels; with 4900 printable, nx is
  // 200 and ox 100.
  int nx = static_cast<int>(dx * paperWidth) - rx;
  int ny = static_cast<int>(dy * paperHeight) - ry;
  // An odd total is raised by one: toward plus infinity when positive, toward zero when not.
  if (nx % 2) nx += 1;
  if (ny % 2) ny += 1;
  const int ox = nx / 2, oy = ny / 2;
  const int u = hundredthsOfMillimetre ? 2540 : 1000;
  const int left = margins.left * dx / u, right = margins.right * dx / u;
  const int top = margins.top * dy / u, bottom = margins.bottom * dy / u;
  // A margin counts from the paper's edge, the result from the printable area's. With the numbers
  // above, margins of 1000 thousandths are 600 pixels: left is 600 - 100 = 500, right 100 - 600 +
  // 4900 = 4400. A margin narrower than the edge is raised to it, giving 0 and 4900.
  return CRect(std::max(left, ox) - ox, std::max(top, oy) - oy, ox - std::max(right, ox) + rx,
               oy - std::max(bottom, oy) + ry);
}
