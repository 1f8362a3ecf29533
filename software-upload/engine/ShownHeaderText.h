#pragma once
// What a list shows of a text read from an upload file's header (a package or component
// name, the line built from it): GBK, as the headers are, and the bytes that are no GBK text
// written as "\xFF", so a name of such bytes reads as it is instead of as '?' or a character it
// never held. The text is only shown: a list finds its component by the line's own bytes.

#include <string>
#include <string_view>

namespace upload {

// UTF-8.
std::string ShownHeaderText(std::string_view gbk);

}  // namespace upload
