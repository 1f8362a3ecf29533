/*
 * Draws combo entries as pictures of their own value and fills the lists behind them.
 * CNvxComboBoxGraphic::DrawItem supplies the frame: background, then the sample through the
 * derived DrawSample, then the focus rectangle. The derived classes decide what is painted and
 * which values are listed; their InitializeComboBox runs the base first and then a virtual fill
 * method. A value travels as item data, from AddString to the draw structure, because the entry
 * texts are empty.
 */
#include "Nvx/Dll/controls/NvxComboBoxGraphic.h"

#include "Nvx/Dll/NvxGraphicSamples.h"
#include "Nvx/Dll/NvxStringIds.h"
#include "platform/ui/Gdi.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxComboBoxGraphic, CNvxComboBoxOwnerDraw)
IMPLEMENT_DYNCREATE(CNvxComboBoxColor, CNvxComboBoxGraphic)
IMPLEMENT_DYNCREATE(CNvxComboBoxHatchStyle, CNvxComboBoxGraphic)
IMPLEMENT_DYNCREATE(CNvxComboBoxLineStyle, CNvxComboBoxGraphic)
IMPLEMENT_DYNCREATE(CNvxComboBoxLineWidth, CNvxComboBoxGraphic)

namespace {

namespace ui = platform::ui;

void drawFocus(QPainter& painter, const RECT& r) {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // A one pixel pen draws the far edges at left + width and top + height, so 1 is taken off. An
  // item from 0 to 20 gets width 19 and its last line at 19, still inside.
  painter.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  painter.restore();
}

void addAll(CNvxComboBox& combo, const std::vector<long>& values) {
  for (long value : values) combo.AddString(value, CString());
}

}  // namespace

long CNvxComboBoxGraphic::ItemDataAt(long index) const {
  return static_cast<long>(GetItemData(static_cast<int>(index)));
}

void CNvxComboBoxGraphic::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  QPainter* painter = dc ? dc->painter() : nullptr;
  if (!painter) return;
  const RECT& r = drawItem->rcItem;
  if (drawItem->itemAction == ODA_FOCUS) {
    drawFocus(*painter, r);
    return;
  }
  if (drawItem->itemAction != ODA_DRAWENTIRE && drawItem->itemAction != ODA_SELECT) return;
  const bool disabled = (widget() && !widget()->isEnabled()) || (drawItem->itemState & ODS_DISABLED);
  painter->fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                    ui::colorOf(ui::GetSysColor(disabled ? COLOR_MENU : COLOR_WINDOW)));
  // The id is -1 when there is no entry to show, as in a closed combo without a selection;
  // background and focus rectangle are still drawn.
  if (drawItem->itemID != static_cast<UINT>(-1)) {
    const CRect inner(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    // A sample may change the painter, as the line width sample does with the pen, so its state is
    // put back before the focus rectangle is drawn.
    painter->save();
    DrawSample(dc, inner, static_cast<long>(static_cast<std::intptr_t>(drawItem->itemData)),
               ui::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    painter->restore();
  }
  if (drawItem->itemState & ODS_FOCUS) drawFocus(*painter, r);
}

COLORREF CNvxComboBoxColor::GetColor() { return static_cast<COLORREF>(GetLong()); }

BOOL CNvxComboBoxColor::SetColor(COLORREF color) {
  std::vector<COLORREF> colors;
  // The candidates are read back from the entries, so the value passed to SetLong is one the list
  // holds now. Just an empty list, where the nearest index is negative, lets the given colour
  // through.
  for (int index = 0, count = GetCount(); index < count; ++index) colors.push_back(GetColorAt(index));
  const int nearest = NvxNearestColorIndex(colors, color);
  return SetLong(static_cast<long>(nearest < 0 ? color : colors[static_cast<size_t>(nearest)]));
}

void CNvxComboBoxColor::InitializeComboBox() {
  CNvxComboBoxOwnerDraw::InitializeComboBox();
  FillColors();
}

void CNvxComboBoxColor::FillColors() {
  // Emptying first lets this be called again without doubling the entries; the fill methods for
  // hatches, line styles and line widths only append.
  ResetContent();
  for (COLORREF color : NvxComboColors()) AddString(static_cast<long>(color), CString());
}

// The sample colour is left unused, because a swatch shows the entry's own colour; a disabled
// combo differs in its background alone.
void CNvxComboBoxColor::DrawSample(CDC* dc, const CRect& rect, long value, COLORREF) {
  NvxDrawColorSample(*dc->painter(), rect, static_cast<COLORREF>(value));
}

void CNvxComboBoxHatchStyle::InitializeComboBox() {
  CNvxComboBoxOwnerDraw::InitializeComboBox();
  FillHatches();
}

void CNvxComboBoxHatchStyle::FillHatches() { addAll(*this, NvxComboHatchStyles()); }

void CNvxComboBoxHatchStyle::DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) {
  NvxDrawHatchSample(*dc->painter(), rect, value, sampleColor);
}

void CNvxComboBoxLineStyle::InitializeComboBox() {
  CNvxComboBoxOwnerDraw::InitializeComboBox();
  FillLines();
}

void CNvxComboBoxLineStyle::FillLines() { addAll(*this, NvxComboLineStyles()); }

void CNvxComboBoxLineStyle::DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) {
  NvxDrawLineStyleSample(*dc->painter(), rect, value, sampleColor);
}

void CNvxComboBoxLineWidth::InitializeComboBox() {
  CNvxComboBoxOwnerDraw::InitializeComboBox();
  FillLines();
}

void CNvxComboBoxLineWidth::FillLines() { addAll(*this, NvxComboLineWidths()); }

int CNvxComboBoxLineWidth::SetLong(long width) { return CNvxComboBoxOwnerDraw::SetLong(NvxComboLineWidthValue(width)); }

QString CNvxComboBoxLineWidth::LineWidthAsString(UINT width) {
  // Pairs each cached text with its string id. A text is loaded on first use and kept; one that is
  // still empty after a failed load is tried again on the next call.
  const struct {
    std::string* text;
    UINT id;
  } texts[] = {{&m_strQuarter, IDS_NVX_LINE_WIDTH_QUARTER},
               {&m_strHalf, IDS_NVX_LINE_WIDTH_HALF},
               {&m_strThreeQuarters, IDS_NVX_LINE_WIDTH_THREE_QUARTERS},
               {&m_strUnit, IDS_NVX_LINE_WIDTH_UNIT}};
  for (const auto& t : texts)
    if (t.text->empty()) NvxLoadStringUtf8(NvxGetNvxResourceHandle(), t.id, *t.text);
  return QString::fromUtf8(NvxLineWidthText(width, {m_strQuarter, m_strHalf, m_strThreeQuarters, m_strUnit}));
}

UINT CNvxComboBoxLineWidth::GetTextExtentMax(CDC* dc) {
  QPainter* painter = dc ? dc->painter() : nullptr;
  // Without a painter the flag stays clear, so a later call can still measure. Once measured, the
  // width is kept, so the list has to be filled before the first entry is drawn.
  if (m_bTextExtentMeasured || !painter) return m_nTextExtentMax;
  const QFontMetrics metrics = painter->fontMetrics();
  for (int index = 0, count = GetCount(); index < count; ++index)
    m_nTextExtentMax = std::max(m_nTextExtentMax, static_cast<UINT>(metrics.horizontalAdvance(
                                                      LineWidthAsString(static_cast<UINT>(GetLineWidthAt(index))))));
  m_bTextExtentMeasured = TRUE;
  return m_nTextExtentMax;
}

void CNvxComboBoxLineWidth::DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) {
  QPainter* painter = dc->painter();
  painter->setPen(ui::colorOf(sampleColor));
  painter->drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, LineWidthAsString(static_cast<UINT>(value)));
  // The value is in hundredths of a point, so the resolution is needed to get pixels: 100 is 1/72
  // inch, about 1.33 pixels at 96 per inch. The text is already drawn above, hence the empty
  // string; the extent is the widest text's for each entry, so the lines can align.
  const int pixelsPerInch = painter->device() ? painter->device()->logicalDpiX() : 96;
  NvxDrawLineWidthSample(*painter, rect, value, std::string(), static_cast<int>(GetTextExtentMax(dc)), pixelsPerInch,
                         sampleColor);
}
