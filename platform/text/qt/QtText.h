#pragma once
// The one place where widgets and engines meet: engine strings are GBK bytes,
// Qt strings are UTF-16.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);
// Empty when the text holds a character GBK cannot represent.
std::optional<std::string> toGbkStrict(const QString& text);

}  // namespace platform::text
