/*
 * Draws shadowed strings and shortens texts to a pixel width, measured with the font selected in
 * the DC. The functions for plain text collect the possible cut positions once and try them from
 * the longest head down, so the first that fits is the answer. The path function instead drops
 * folders from the front and measures again after each one.
 */
#include "Nvx/Dll/NvxTextFit.h"

#include "platform/text/Gbk.h"

#include <string_view>
#include <vector>

namespace {

bool fits(CDC* dc, int width, const std::string& text) { return dc->GetTextExtent(text).cx <= width; }

// The byte lengths at which a GBK text can be cut: after every whole character.
std::vector<std::size_t> characterEnds(const std::string& text) {
  std::vector<std::size_t> ends;
  const std::string_view rest(text);
  for (std::size_t end = 0; end < text.size();) {
    end += platform::text::gbkCharacterOffset(rest.substr(end), 1);
    ends.push_back(end);
  }
  return ends;
}

}  // namespace

void NvxDraw3dString(CDC* dc, int x, int y, const std::string& text, int upLeft, COLORREF textColor,
                     COLORREF shadowColor) {
  if (!dc) return;
  const COLORREF previous = dc->SetTextColor(shadowColor);
  const int d = upLeft ? -1 : 1;
  // The shadow goes first so that the text covers it where the two overlap.
  dc->TextOut(x + d, y + d, text);
  dc->SetTextColor(textColor);
  dc->TextOut(x, y, text);
  dc->SetTextColor(previous);
}

void NvxDraw3dString(CDC* dc, int x, int y, const std::string& text, int upLeft, COLORREF textColor) {
  NvxDraw3dString(dc, x, y, text, upLeft, textColor,
                  platform::ui::GetSysColor(upLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
}

int NvxGetMaxStringLen(CDC* dc, int width, const std::string& text) {
  if (!dc) return 0;
  if (fits(dc, width, text)) return static_cast<int>(text.size());
  const std::vector<std::size_t> ends = characterEnds(text);
  // The full length was measured above, so the search starts one character shorter.
  for (std::size_t k = ends.size(); k-- > 1;)
    if (fits(dc, width, text.substr(0, ends[k - 1]))) return static_cast<int>(ends[k - 1]);
  return 0;
}

std::string NvxAdjustString(CDC* dc, int width, const std::string& text) {
  if (!dc || fits(dc, width, text)) return text;
  const std::vector<std::size_t> ends = characterEnds(text);
  // An empty text has no cut positions, and size() - 1 would wrap round to a huge index.
  if (ends.size() >= 2)
    for (std::size_t k = ends.size() - 1; k >= 1; --k) {
      const std::string candidate = text.substr(0, ends[k - 1]) + "...";
      if (fits(dc, width, candidate)) return candidate;
    }
  for (const char* dots : {"...", "..", "."})
    if (fits(dc, width, dots)) return dots;
  return {};
}

// Counted in characters and searched for backslashes that are characters of their own: a
// GBK path is never cut inside a character, and 乗 (0x81 0x5C) is no separator.
std::string NvxAdjustPathString(const std::string& path, CWnd* window, UINT width) {
  using platform::text::gbkCharacterOffset;
  using platform::text::gbkFindFirstOf;
  if (gbkCharacterOffset(path, 3) >= path.size() || !window || !platform::ui::IsWindow(window->GetSafeHwnd()))
    return path;
  CClientDC dc(window);
  const std::string prefix = path.substr(0, gbkCharacterOffset(path, 3)) + " ...";
  std::string s = path;
  while (dc.GetTextExtent(s).cx > static_cast<int>(width)) {
    const std::size_t fifth = gbkCharacterOffset(s, 4);
    if (fifth < s.size() && s[fifth] == '.') s.erase(0, fifth);
    const std::size_t first = gbkFindFirstOf(s, "\\");
    if (first == std::string::npos) return prefix + s;
    s.erase(0, first + 1);
    const std::size_t next = gbkFindFirstOf(s, "\\");
    if (next == std::string::npos) return prefix + s;
    s.erase(0, next);
    s = prefix + s;
  }
  return s;
}
