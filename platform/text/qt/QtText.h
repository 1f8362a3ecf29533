#pragma once
// The one place where widgets and engines meet: engine strings are GBK bytes,
// Qt strings are UTF-16.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);
// Empty when the text holds a character GBK cannot represent.
std::optional<std::string> toGbkStrict(const QString& text);

// A file name as the file system holds it (bytes, UTF-8 as a rule) shown and edited as
// text: each byte that is no part of a UTF-8 character becomes U+DC80 + the byte (a lone
// low surrogate, which no decoded name holds), so toFileName gives the same bytes back,
// also after the user edited other parts of the name.
QString fromFileName(std::string_view name);
std::string toFileName(const QString& text);

// A file name as a label edits it for renaming: a name in GBK bytes (named by a program of
// code page 936) as its characters, any other as fromFileName gives it. Unchanged, the caller
// keeps the name's bytes; changed, toFileName gives the new name, in UTF-8 where it was GBK.
QString editedFileName(std::string_view name);

// A file name or path read from the disk as a tree or list shows it (ShownName.h: UTF-8 as
// it is, a name that is no UTF-8 decoded as GBK). Only shown: the node keeps the bytes.
QString shownFileName(std::string_view name);
// The same among the names of one folder: a name in GBK bytes that reads as a name spelt so
// beside it (its UTF-8 twin) is told apart, "测量.tesk (GBK)". spelt answers whether a name
// beside it holds those bytes.
QString shownFileNameBeside(std::string_view name, const std::function<bool(const std::string&)>& spelt);

}  // namespace platform::text
