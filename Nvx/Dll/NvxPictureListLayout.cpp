/*
 * Turns caption extents and margins into row rectangles, scroll strips and caption lines, keeping
 * no state of its own. The usable width limits the caption boxes, the boxes place the rows, and
 * the last row gives the total height that the strips and offsets are worked out from. All these
 * steps must therefore be given the same metrics. Splitting a caption into lines is a separate
 * step, run when drawing, against a box made earlier.
 */
#include "Nvx/Dll/NvxPictureListLayout.h"

#include "Nvx/Dll/NvxTextFit.h"

#include <algorithm>

int NvxPictureListCaptionWidth(const NvxPictureListMetrics& m) {
  int width = m.clientWidth - 2 * m.outer;
  if (!m.centred) width -= m.inner + m.image.cx;
  return std::max(0, width);
}

// With clientWidth 100, outer 4 and centred, 92 is usable, so an extent of 150x12 becomes 92x24.
// Beside a picture 32 wide with inner 2 only 58 is left, and the same extent becomes 58x12.
CSize NvxPictureListCaptionBox(const NvxPictureListMetrics& m, CSize extent) {
  const int width = NvxPictureListCaptionWidth(m);
  if (m.centred) {
    if (extent.cx > width) return {width, 2 * extent.cy};
    return extent;
  }
  return {std::min<int>(extent.cx, width), extent.cy};
}

std::vector<NvxPictureListRow> NvxPictureListRows(const NvxPictureListMetrics& m, const std::vector<CSize>& boxes) {
  std::vector<NvxPictureListRow> rows;
  rows.reserve(boxes.size());
  const int o = m.outer, i = m.inner, W = m.clientWidth;
  const int iw = m.image.cx, ih = m.image.cy;
  int y = 0;
  for (const CSize& box : boxes) {
    NvxPictureListRow row;
    if (m.centred) {
      // With outer 4, inner 2, a picture 32 high and a caption 12 high the row is 8 + 2 + 32 + 12
      // = 54 high.
      const int bottom = y + 2 * o + i + ih + box.cy;
      row.item = CRect(0, y, W, bottom);
      const int imageLeft = o + std::max(0, (W - 2 * o - iw) / 2);
      row.image = CRect(imageLeft, y + o, imageLeft + iw, y + o + ih);
      const int textLeft = o + std::max(0, (W - 2 * o - static_cast<int>(box.cx)) / 2);
      row.text = CRect(textLeft, row.image.bottom + i, textLeft + box.cx, row.image.bottom + i + box.cy);
    } else {
      row.item = CRect(0, y, W, y + 2 * o + ih);
      row.image = CRect(o, y + o, o + iw, y + o + ih);
      // Centres the first line on the picture: 32 against a line height of 12 puts it 10 below the
      // picture's top.
      const int textTop = row.image.top + (ih - m.lineHeight) / 2;
      row.text = CRect(row.image.right + i, textTop, row.image.right + i + box.cx, textTop + box.cy);
    }
    y = row.item.bottom;
    rows.push_back(row);
  }
  return rows;
}

int NvxPictureListTotalHeight(const std::vector<NvxPictureListRow>& rows, int clientHeight) {
  return rows.empty() ? clientHeight : std::max<int>(rows.back().item.bottom, clientHeight);
}

int NvxPictureListClampOffset(int offset, int totalHeight, int clientHeight) {
  // The outer max has to come last: content shorter than the client gives a negative limit, which
  // then becomes 0.
  return std::max(0, std::min(offset, totalHeight - clientHeight));
}

void NvxPictureListScrollStrips(const CRect& client, int totalHeight, int offset, CRect& up, CRect& down) {
  up.SetRectEmpty();
  down.SetRectEmpty();
  const int H = client.Height();
  if (H >= totalHeight) return;
  // For a client of 0..200, a total of 500 and an offset of 100, the strips are 100..114 and
  // 286..300. At offset 300 nothing lies below and down stays empty.
  if (offset > 0) up = CRect(client.left, client.top + offset, client.right, client.top + offset + kNvxPictureListStrip);
  if (H < totalHeight - offset)
    down = CRect(client.left, client.bottom + offset - kNvxPictureListStrip, client.right, client.bottom + offset);
}

int NvxPictureListScrollUp(int offset, int imageHeight) { return std::max(0, offset - imageHeight); }

int NvxPictureListScrollDown(int offset, int imageHeight, int totalHeight, int clientHeight) {
  return std::max(0, std::min(offset + imageHeight, totalHeight - clientHeight));
}

namespace {

int lineLeft(CDC* dc, const std::string& text, const CRect& box, bool centred) {
  if (!centred) return box.left;
  return box.left + (box.Width() - static_cast<int>(dc->GetTextExtent(text).cx)) / 2;
}

}  // namespace

NvxCaptionLayout NvxLayoutCaption(CDC* dc, int lineHeight, const std::string& caption, const CRect& box,
                                  bool centred) {
  NvxCaptionLayout layout;
  if (caption.empty() || !dc) return layout;
  const int lines = lineHeight > 0 ? box.Height() / lineHeight : 0;
  if (lines <= 0) {
    layout.shortened = true;
    return layout;
  }
  const int width = box.Width();
  if (dc->GetTextExtent(caption).cx <= width) {
    layout.lines.push_back({lineLeft(dc, caption, box, centred), box.top, caption});
    return layout;
  }
  if (lines == 1) {
    const std::string shortText = NvxAdjustString(dc, width, caption);
    layout.lines.push_back({lineLeft(dc, shortText, box, centred), box.top, shortText});
    layout.shortened = true;
    return layout;
  }
  std::string rest = caption;
  int y = box.top;
  // The last line is held back from this loop, so that NvxAdjustString can fit whatever remains
  // into it.
  for (int line = 0; line < lines - 1; ++line) {
    // At least one character a line, so a box narrower than one character still ends.
    int n = NvxGetMaxStringLen(dc, width, rest);
    // A byte from 0x81 up starts a two-byte GBK character, so both bytes are taken together rather
    // than split over two lines.
    if (n <= 0) n = (static_cast<unsigned char>(rest[0]) >= 0x81 && rest.size() > 1) ? 2 : 1;
    const std::string head = rest.substr(0, static_cast<std::size_t>(n));
    layout.lines.push_back({lineLeft(dc, head, box, centred), y, head});
    y += lineHeight;
    rest.erase(0, static_cast<std::size_t>(n));
    if (rest.empty()) return layout;
  }
  const std::string last = NvxAdjustString(dc, width, rest);
  layout.lines.push_back({lineLeft(dc, last, box, centred), y, last});
  layout.shortened = last != rest;
  return layout;
}
