#include "platform/text/qt/QtText.h"

#include "platform/text/Codepage.h"

namespace platform::text {

QString fromGbk(std::string_view gbk) { return QString::fromStdU16String(gbkToUtf16(gbk)); }

std::string toGbk(const QString& text) {
  return utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

std::optional<std::string> toGbkStrict(const QString& text) {
  return utf16ToGbkStrict(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size())));
}

}  // namespace platform::text
