#pragma once
// Fonts as GDI made them from a LOGFONT record (HFONT, CFont): height in pixels (negative:
// character height), weight (400 normal, 700 bold), escapement in tenths of a degree
// (900: text runs upward), face name. A DC draws with the QFont of a handle
// (CDC::SelectFont(font.qfont())) and turns text by the escapement itself.

#include "platform/ui/winapi/RuntimeClass.h"
#include "platform/ui/winapi/WinTypes.h"

#include <QFont>

struct LOGFONT {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };

struct HFONT__ {
  LOGFONT log;
  QFont font;
};
using HFONT = HFONT__*;

namespace platform::ui {
// The LOGFONT of a Qt font (the escapement 0), and the QFont of a record.
LOGFONT logFontOf(const QFont& font);
QFont fontOf(const LOGFONT& log);
}  // namespace platform::ui

class CFont : public CObject {
  DECLARE_DYNAMIC(CFont)

 public:
  CFont() = default;
  ~CFont() override { DeleteObject(); }
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  HFONT m_hObject = nullptr;
  operator HFONT() const { return m_hObject; }
  HFONT GetSafeHandle() const { return m_hObject; }
  // FALSE when the object holds a font already or log is null.
  BOOL CreateFontIndirect(const LOGFONT* log);
  BOOL DeleteObject();
  // The record the font was made from; 0 without a font.
  int GetLogFont(LOGFONT* log) const;
  // The Qt font to draw with (the application font without a handle).
  QFont qfont() const;
};
