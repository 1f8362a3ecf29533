/*
 * Converts between LOGFONT records and Qt fonts, and lets CFont own a handle that holds both.
 * CreateFontIndirect fills the handle, DeleteObject frees it, and the getters read it.
 */
#include "platform/ui/Font.h"

#include <QFontInfo>
#include <cstring>

namespace platform::ui {

LOGFONT logFontOf(const QFont& font) {
  LOGFONT log;
  // pixelSize() is -1 for a font sized in points; QFontInfo then gives the resolved pixels.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  log.lfHeight = -pixels;
  log.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
  log.lfItalic = font.italic() ? 1 : 0;
  log.lfUnderline = font.underline() ? 1 : 0;
  // At most 31 bytes, so the last of the 32 stays zero.
  const QByteArray face = font.family().toUtf8().left(31);
  std::memcpy(log.lfFaceName, face.constData(), static_cast<std::size_t>(face.size()));
  return log;
}

QFont fontOf(const LOGFONT& log) {
  QFont font;
  // One byte longer than lfFaceName, so a name filling all 32 bytes still ends.
  char face[33] = {};
  std::memcpy(face, log.lfFaceName, sizeof log.lfFaceName);
  if (face[0] != '\0') font.setFamily(QString::fromUtf8(face));
  if (log.lfHeight != 0) font.setPixelSize(log.lfHeight < 0 ? -log.lfHeight : log.lfHeight);
  font.setBold(log.lfWeight >= FW_BOLD);
  font.setItalic(log.lfItalic != 0);
  font.setUnderline(log.lfUnderline != 0);
  return font;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CFont, CObject)

BOOL CFont::CreateFontIndirect(const LOGFONT* log) {
  // A held font is never replaced: call DeleteObject first.
  if (m_hObject || !log) return FALSE;
  m_hObject = new HFONT__{*log, platform::ui::fontOf(*log)};
  return TRUE;
}

BOOL CFont::DeleteObject() {
  if (!m_hObject) return FALSE;
  delete m_hObject;
  m_hObject = nullptr;
  return TRUE;
}

int CFont::GetLogFont(LOGFONT* log) const {
  if (!m_hObject || !log) return 0;
  *log = m_hObject->log;
  return static_cast<int>(sizeof(LOGFONT));
}

QFont CFont::qfont() const { return m_hObject ? m_hObject->font : QFont(); }
