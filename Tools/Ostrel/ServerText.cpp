#include "Tools/Ostrel/ServerText.h"

#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"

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

HRESULT bstrFromPath(const CString& path, BSTR* text) {
  auto utf16 = platform::text::utf8ToUtf16Strict(path);
  // A path in other bytes (a folder a program of code page 936 named) goes out as its drive
  // path, which leads back to that very file.
  if (!utf16)
    if (const platform::fs::TextOfFile drivePath = platform::fs::drivePathText(path))
      utf16 = platform::text::utf8ToUtf16Strict(*drivePath.text);
  if (!utf16) return E_FAIL;
  *text = platform::com::allocBstr(*utf16);
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace ostrel
