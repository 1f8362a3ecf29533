#pragma once
// What the colour, hatch, line-style and line-width combo boxes show, as plain functions:
// their fixed entry lists, the nearest of the 49 colours, the width text and pen width of
// a line width, and the sample each entry draws into its rectangle.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <string>
#include <vector>

class QPainter;

// Hatch styles and pen styles as the entries carry them; 16 is "no hatch".
enum : long { NVX_HATCH_NONE = 16, HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
enum : long { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4 };

// The 49 colours in list order: red to yellow, yellow to green, green to cyan, cyan to blue,
// blue to violet (eight each), black to grey (eight), white.
NVX_API const std::vector<COLORREF>& NvxComboColors();
// The index of the first entry nearest to the colour (squared distance over red, green and
// blue; only the low 24 bits count); -1 for no entries.
NVX_API int NvxNearestColorIndex(const std::vector<COLORREF>& colors, COLORREF color);
NVX_API const std::vector<long>& NvxComboHatchStyles();
NVX_API const std::vector<long>& NvxComboLineStyles();
// Widths in hundredths of a point, 0.25 pt to 6 pt.
NVX_API const std::vector<long>& NvxComboLineWidths();
// The width a line-width entry stands for: 0 means the first entry's.
NVX_API long NvxComboLineWidthValue(long width);
// Pen width in pixels of a width in hundredths of a point: pixels per inch x width / 7200.
NVX_API int NvxLineWidthPixels(int pixelsPerInch, long width);

// The texts a width is written with: a quarter, a half, three quarters and the unit.
struct NvxLineWidthTexts {
  std::string quarter;
  std::string half;
  std::string threeQuarters;
  std::string unit;
};
// Whole points, then the fraction's text (or the width in points with two decimals for any
// other remainder), then the unit: 150 -> "1" half unit, 110 -> "1.10" unit.
NVX_API std::string NvxLineWidthText(UINT width, const NvxLineWidthTexts& texts);

// The samples, drawn into rectangle r (the item rectangle shrunk by 2).
NVX_API void NvxDrawColorSample(QPainter& painter, const RECT& r, COLORREF color);
// Hatch 16 draws nothing.
NVX_API void NvxDrawHatchSample(QPainter& painter, const RECT& r, long hatch, COLORREF color);
NVX_API void NvxDrawLineStyleSample(QPainter& painter, const RECT& r, long style, COLORREF color);
// The width text at the top left, then a flat-ended line of the width's pen from left +
// textExtent to the right edge at the vertical middle.
NVX_API void NvxDrawLineWidthSample(QPainter& painter, const RECT& r, long width, const std::string& text,
                                    int textExtent, int pixelsPerInch, COLORREF color);
