#pragma once
// The library's bitmaps by resource id (137 layer, 139 code, 141 attribute, 168 code list,
// 191 point, 193 polygon, 194 line, 195 value), loaded with the library's resources
// current; a null pixmap for an id the library has no bitmap for.

#include <QPixmap>

namespace kdr {

QPixmap loadBitmap(unsigned id);

}  // namespace kdr
