#pragma once
// The picture list's geometry as plain functions: caption boxes, rows, the total height,
// the scroll offset, the two 14-pixel scroll strips, the scrolling steps and how a caption
// is split into the lines of its box. Rectangles are in content coordinates (client
// coordinates with the scroll offset added; the first row starts at y = 0).
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"

#include <string>
#include <vector>

struct NvxPictureListMetrics {
  int clientWidth = 0;
  int clientHeight = 0;
  int outer = 4;   // outer margin
  int inner = 2;   // between picture and caption
  CSize image;     // picture size
  int lineHeight = 0;
  bool centred = true;
};

struct NvxPictureListRow {
  CRect item;
  CRect image;
  CRect text;
};

constexpr int kNvxPictureListStrip = 14;

// The width a caption may take: clientWidth - 2 outer, less inner + picture width when the
// caption stands beside the picture; never below 0.
NVX_API int NvxPictureListCaptionWidth(const NvxPictureListMetrics& metrics);
// The caption's box from its one-line text extent: centred, a wider text wraps to two lines
// of the usable width; beside the picture it is cut to one line of that width.
NVX_API CSize NvxPictureListCaptionBox(const NvxPictureListMetrics& metrics, CSize extent);
// The rows of the captions' boxes, top to bottom, touching. A centred picture wider than the
// client area starts at the outer margin, never left of it.
NVX_API std::vector<NvxPictureListRow> NvxPictureListRows(const NvxPictureListMetrics& metrics,
                                                          const std::vector<CSize>& captionBoxes);
// The bottom of the last row, at least the client height.
NVX_API int NvxPictureListTotalHeight(const std::vector<NvxPictureListRow>& rows, int clientHeight);
// The offset held within 0 .. total - client height.
NVX_API int NvxPictureListClampOffset(int offset, int totalHeight, int clientHeight);
// The strips at the visible top (while scrolled down) and bottom (while more lies below),
// empty when not shown; client is the client rectangle.
NVX_API void NvxPictureListScrollStrips(const CRect& client, int totalHeight, int offset, CRect& up, CRect& down);
// One step of a scroll strip: the picture height, not beyond either end.
NVX_API int NvxPictureListScrollUp(int offset, int imageHeight);
NVX_API int NvxPictureListScrollDown(int offset, int imageHeight, int totalHeight, int clientHeight);

// A caption in its box (x, y, width, height) with lines lineHeight high, measured in dc.
struct NvxCaptionLine {
  int x = 0;
  int y = 0;
  std::string text;  // GBK
};
struct NvxCaptionLayout {
  std::vector<NvxCaptionLine> lines;
  bool shortened = false;
};
NVX_API NvxCaptionLayout NvxLayoutCaption(CDC* dc, int lineHeight, const std::string& caption, const CRect& box,
                                          bool centred);
