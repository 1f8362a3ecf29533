#include "Tools/Ostrel/ServerText.h"

#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ostrel {

bool pathFromBstr(BSTR text, CString& path) {
  const std::u16string_view characters = platform::com::bstrView(text);
  if (characters.find(u'\0') != std::u16string_view::npos) return false;
  const auto utf8 = platform::text::utf16ToUtf8Strict(characters);
  if (!utf8) return false;
  path = *utf8;
  return true;
}

bool textFromBstr(BSTR text, CString& engineText) {
  std::u16string_view characters = platform::com::bstrView(text);
  characters = characters.substr(0, characters.find(u'\0'));
  const auto gbk = platform::text::utf16ToGbkStrict(characters);
  if (!gbk) return false;
  engineText = *gbk;
  return true;
}

namespace {

// The text of a path in bytes that are no UTF-8 (a folder a program of code page 936 named):
// its drive path, or where that would name its UTF-8 twin, the path with the twin's mark
// ("C:\测量 (GBK)\a.21o"), each only where it leads back to that very file.
std::optional<std::string> textLeadingBackTo(const std::filesystem::path& path) {
  if (const platform::fs::TextOfFile drivePath = platform::fs::drivePathText(path)) return drivePath.text;
  const std::string marked = platform::fs::shownPathMarked(path);
  const platform::fs::FileFromText found = platform::fs::fileFromText(marked, path.parent_path());
  if (found && found.file->path() == path) return marked;
  return std::nullopt;
}

}  // namespace

HRESULT bstrFromPath(const CString& path, BSTR* text) {
  auto utf16 = platform::text::utf8ToUtf16Strict(path);
  if (!utf16)
    if (const std::optional<std::string> leadingBack = textLeadingBackTo(std::string(path)))
      utf16 = platform::text::utf8ToUtf16Strict(*leadingBack);
  if (!utf16) return E_FAIL;
  *text = platform::com::allocBstr(*utf16);
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace ostrel
