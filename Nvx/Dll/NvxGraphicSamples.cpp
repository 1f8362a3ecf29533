/*
 * Supplies the choices for colour, hatch, line style and line width pickers and paints a sample of
 * each kind with QPainter. The lists are built on first use and shared by reference afterwards.
 * Widths are in hundredths of a point throughout, turned into pixels for drawing and into text for
 * labels. The drawing functions take Windows-style rectangles, colours and style codes and map
 * them to Qt, leaving the painter's state as they found it.
 */
#include "Nvx/Dll/NvxGraphicSamples.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QPainter>

#include <cstdio>
#include <limits>

namespace {

// Five runs of 8 go round the hues from red towards magenta, then 8 greys and white make 49.
// Rising runs give 0 to 224, falling ones 255 to 31; as the greys stop at 224, white is added by
// hand.
std::vector<COLORREF> makeColors() {
  std::vector<COLORREF> colors;
  for (int v = 0; v < 256; v += 32) colors.push_back(RGB(255, v, 0));
  for (int w = 255; w > 0; w -= 32) colors.push_back(RGB(w, 255, 0));
  for (int v = 0; v < 256; v += 32) colors.push_back(RGB(0, 255, v));
  for (int w = 255; w > 0; w -= 32) colors.push_back(RGB(0, w, 255));
  for (int v = 0; v < 256; v += 32) colors.push_back(RGB(v, 0, 255));
  for (int v = 0; v < 256; v += 32) colors.push_back(RGB(v, v, v));
  colors.push_back(RGB(255, 255, 255));
  return colors;
}

// An odd height rounds down: top 10 and bottom 21 give 15.
int middleOf(const RECT& r) { return (r.bottom - r.top) / 2 + r.top; }

Qt::BrushStyle brushOf(long hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

Qt::PenStyle penOf(long style) {
  switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

}  // namespace

const std::vector<COLORREF>& NvxComboColors() {
  static const std::vector<COLORREF> colors = makeColors();
  return colors;
}

// Compares squared RGB distances. The strict test keeps the first of equals: RGB(16,16,16) is 768
// from both black and RGB(32,32,32), so black at index 40 wins. An empty list gives -1.
int NvxNearestColorIndex(const std::vector<COLORREF>& colors, COLORREF color) {
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const long long dr = static_cast<long long>(GetRValue(colors[i])) - GetRValue(color);
    const long long dg = static_cast<long long>(GetGValue(colors[i])) - GetGValue(color);
    const long long db = static_cast<long long>(GetBValue(colors[i])) - GetBValue(color);
    const long long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

const std::vector<long>& NvxComboHatchStyles() {
  static const std::vector<long> hatches{NVX_HATCH_NONE, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                         HS_BDIAGONAL,   HS_CROSS,      HS_DIAGCROSS};
  return hatches;
}

const std::vector<long>& NvxComboLineStyles() {
  static const std::vector<long> styles{PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  return styles;
}

const std::vector<long>& NvxComboLineWidths() {
  static const std::vector<long> widths{25, 50, 75, 100, 150, 225, 300, 450, 600};
  return widths;
}

long NvxComboLineWidthValue(long width) { return width == 0 ? NvxComboLineWidths().front() : width; }

// 7200 is 72 points per inch times 100. At 96 pixels per inch, 150 gives 2 and 25 gives 0. The
// product is taken in long long so that it cannot overflow an int.
int NvxLineWidthPixels(int pixelsPerInch, long width) {
  return static_cast<int>((static_cast<long long>(pixelsPerInch) * width) / 7200);
}

// 225 gives "2" plus the quarter text, and 50 the half text with no leading 0. Other fractions
// replace the whole text, so 110 becomes "1.10".
std::string NvxLineWidthText(UINT width, const NvxLineWidthTexts& texts) {
  std::string text;
  if (width >= 100) text = std::to_string(width / 100);
  switch (width % 100) {
    case 0: break;
    case 25: text += texts.quarter; break;
    case 50: text += texts.half; break;
    case 75: text += texts.threeQuarters; break;
    default: {
      char points[32];
      std::snprintf(points, sizeof points, "%.2f", width / 100.0);
      text = points;
    }
  }
  return text + texts.unit;
}

void NvxDrawColorSample(QPainter& painter, const RECT& r, COLORREF color) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(platform::ui::colorOf(color));
  // A one-pixel outline covers one pixel more than the size passed, so the 1 taken off keeps it
  // inside r.
  painter.drawRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
  painter.restore();
}

void NvxDrawHatchSample(QPainter& painter, const RECT& r, long hatch, COLORREF color) {
  const Qt::BrushStyle style = brushOf(hatch);
  // NVX_HATCH_NONE and unknown codes end up here, and nothing is painted.
  if (style == Qt::NoBrush) return;
  painter.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, QBrush(platform::ui::colorOf(color), style));
}

void NvxDrawLineStyleSample(QPainter& painter, const RECT& r, long style, COLORREF color) {
  painter.save();
  painter.setPen(QPen(platform::ui::colorOf(color), 1, penOf(style)));
  painter.drawLine(r.left, middleOf(r), r.right, middleOf(r));
  painter.restore();
}

// The caller measures textExtent; one value for all rows lines up the starts of the lines.
void NvxDrawLineWidthSample(QPainter& painter, const RECT& r, long width, const std::string& text, int textExtent,
                            int pixelsPerInch, COLORREF color) {
  painter.save();
  painter.setPen(platform::ui::colorOf(color));
  painter.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   platform::text::fromGbk(text));
  // A flat cap ends the line at its endpoint, where QPen's default square cap would reach back
  // over the text by half the width. A width of 0 is drawn by Qt as one pixel.
  QPen pen(QBrush(platform::ui::colorOf(color)), NvxLineWidthPixels(pixelsPerInch, width), Qt::SolidLine, Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(r.left + textExtent, middleOf(r), r.right, middleOf(r));
  painter.restore();
}
